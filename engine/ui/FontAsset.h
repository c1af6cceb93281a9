#pragma once
// FontAsset: a font face from the system's fonts with glyph atlases that grow on demand, and a
// fallback chain. A font asset file in content/ names the face by its file name, found at run time
// in the system font directories (fonts are never copied into the project):
//
//   { "type": "FontAsset", "fields": { "m_SourceFontFile": "DejaVuSans.ttf", "m_FaceIndex": 0,
//                                      "m_FallbackFontAssetTable": ["fonts/noto-sans-cjk-jp"] } }
//
// Glyphs are rasterised by FreeType (hinted, anti-aliased) at the pixel size a text needs and packed
// into atlas textures (white, coverage in alpha). An atlas page doubles up to 2048 x 2048, then a new
// page starts; every growth moves texture coordinates, so every graphic is rebuilt then.
// A character the face lacks is looked up along the fallback chain (depth first, each asset once);
// one that no face has is logged once per asset and drawn as the face's missing-glyph box.
//
// Font directories searched, in order: $TM_FONT_DIRS (colon separated), $XDG_DATA_HOME/fonts,
// ~/.local/share/fonts, then <dir>/fonts for each of $XDG_DATA_DIRS (/usr/local/share:/usr/share).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/AssetRef.h"
#include "engine/render/Texture2D.h"

namespace engine::ui {

// One rasterised glyph at one pixel size.
struct Glyph {
  int page = 0;                 // atlas page
  int x = 0, y = 0, width = 0, height = 0;  // pixel rectangle in the page (y from the bottom)
  int bearingX = 0, bearingY = 0;  // from the pen position on the baseline to the bitmap's left and top
  float advance = 0;               // pixels
};

// Line metrics at one pixel size, in pixels.
struct FaceMetrics {
  float ascender = 0;   // above the baseline
  float descender = 0;  // below it (negative)
  float lineHeight = 0;  // baseline to baseline
};

class FontAsset final : public ScriptableObject {
 public:
  FontAsset();
  ~FontAsset() override;
  std::string_view TypeName() const override { return "FontAsset"; }
  void Reflect(Reflector& r) override;

  // A font asset over a system font file (by file name or path), without fallbacks.
  static Ref<FontAsset> Create(std::string sourceFontFile, int faceIndex = 0, std::string name = {});
  // The asset texts use when they name none: the "fonts/default" asset of content/, else null.
  static FontAsset* Default();

  const std::string& SourceFontFile() const noexcept { return m_sourceFontFile; }
  int FaceIndex() const noexcept { return m_faceIndex; }
  std::vector<FontAsset*> FallbackFontAssets() const;
  void AddFallback(FontAsset* fallback);

  // True when the face file was found and opened.
  bool HasFace();
  // The face's family name ("DejaVu Sans"), empty without a face.
  std::string FamilyName();
  // True when this face (and, when asked, a fallback) has a glyph for the code point.
  bool HasCharacter(uint32_t codePoint, bool searchFallbacks = true);
  // The code points of utf8 that neither this face nor its fallbacks can show.
  std::vector<uint32_t> MissingCharacters(std::string_view utf8);

  // The glyph for a code point at a pixel size, from this face or the first fallback that has it
  // (that asset in *owner), or the missing-glyph box of this face (logged once). Null only when no
  // face in the chain could be opened.
  const Glyph* GetGlyph(uint32_t codePoint, int pixelSize, FontAsset** owner);
  FaceMetrics Metrics(int pixelSize);
  // Atlas pages (their count and sizes change as glyphs are added).
  const std::vector<Ref<Texture2D>>& AtlasTextures() const noexcept { return m_pages; }
  // Changes whenever an atlas page grows or is added (texture coordinates move).
  static uint64_t AtlasGeneration();

  // Engine use: the path of a font file found in the font directories (empty when absent).
  static std::filesystem::path FindFontFile(std::string_view fileName);

 private:
  struct Face;
  bool OpenFace();
  const Glyph* Rasterise(uint32_t glyphIndex, int pixelSize, uint64_t key);
  bool Pack(int width, int height, int& page, int& x, int& y);
  struct Visited {
    FontAsset* assets[16];
    int count = 0;
  };
  const Glyph* Find(uint32_t codePoint, int pixelSize, FontAsset** owner, Visited& visited);
  struct CharEntry {
    FontAsset* owner;
    const Glyph* glyph;
  };

  std::string m_sourceFontFile;
  int m_faceIndex = 0;
  std::vector<AssetRef<FontAsset>> m_fallbackFontAssetTable;
  std::vector<Ref<FontAsset>> m_runtimeFallbacks;

  std::unique_ptr<Face> m_face;
  bool m_faceTried = false;
  std::unordered_map<uint64_t, Glyph> m_glyphs;  // (pixel size << 32 | glyph index) -> glyph
  std::unordered_map<uint64_t, CharEntry> m_chars;  // (pixel size << 32 | code point) -> where its glyph is
  std::unordered_set<uint32_t> m_loggedMissing;
  std::vector<Ref<Texture2D>> m_pages;
  // Shelf packing of the last page.
  int m_shelfX = 0, m_shelfY = 0, m_shelfHeight = 0;
};

}  // namespace engine::ui
