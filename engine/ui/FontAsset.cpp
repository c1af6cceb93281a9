/*
 * Turns a character and a pixel size into a rectangle in an atlas texture, together with the asset
 * that owns it. GetGlyph looks in its per-character cache, Find walks this face and its fallbacks,
 * Rasterise renders a glyph seen for the first time, and Pack reserves its place on the last page.
 * The font file is located and opened on first need, and a failed attempt is final for that asset.
 * The FreeType library and the atlas generation are shared by all assets, while pages and caches
 * belong to each one.
 */
#include "engine/ui/FontAsset.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdlib>
#include <fmt/format.h>
#include <mutex>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/core/StaticState.h"
#include "engine/core/Text.h"

namespace engine::ui {
namespace fs = std::filesystem;
namespace {

constexpr int FirstPageSize = 256;
constexpr int MaxPageSize = 2048;
constexpr int GlyphPadding = 1;

// The function-local static starts FreeType once. A failure is kept as null, so it is logged once
// and OpenFace then returns false.
FT_Library Library() {
  static FT_Library library = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) {
      Log::Error("the font engine (FreeType) could not start: no text will be drawn");
      return static_cast<FT_Library>(nullptr);
    }
    return l;
  }();
  return library;
}

uint64_t& Generation() {
  static uint64_t g = 1;
  return g;
}

// Builds the list in search order from the environment. Empty list entries are dropped: "/a::/b"
// with the suffix "fonts" gives /a/fonts and /b/fonts.
std::vector<fs::path> FontDirectories() {
  std::vector<fs::path> dirs;
  auto addList = [&](const char* list, const char* suffix) {
    std::string_view rest(list);
    while (!rest.empty()) {
      const size_t colon = rest.find(':');
      const std::string_view part = rest.substr(0, colon);
      if (!part.empty()) dirs.push_back(fs::path(std::string(part)) / suffix);
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  };
  if (const char* own = std::getenv("TM_FONT_DIRS")) addList(own, "");
  if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && *dataHome) {
    dirs.push_back(fs::path(dataHome) / "fonts");
  } else if (const char* home = std::getenv("HOME")) {
    dirs.push_back(fs::path(home) / ".local/share/fonts");
  }
  const char* dataDirs = std::getenv("XDG_DATA_DIRS");
  addList(dataDirs && *dataDirs ? dataDirs : "/usr/local/share:/usr/share", "fonts");
  return dirs;
}

FontAsset* g_default = nullptr;
bool g_defaultTried = false;
// Clears both together so the next Default() looks the asset up again; clearing the pointer alone
// would leave it null.
void ResetDefault() {
  g_default = nullptr;
  g_defaultTried = false;
}
const bool g_reset = (RegisterStaticReset(&ResetDefault), true);

}  // namespace

// Owns the FreeType handle and remembers its current size. One face serves all sizes, so SetSize
// must come before size metrics are read or a glyph is loaded.
struct FontAsset::Face {
  FT_Face face = nullptr;
  int pixelSize = 0;
  ~Face() {
    if (face) FT_Done_Face(face);
  }
  void SetSize(int px) {
    if (px == pixelSize) return;
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px));
    pixelSize = px;
  }
};

// Defined here because the header only declares Face, and unique_ptr needs the complete type to
// delete it.
FontAsset::FontAsset() = default;
FontAsset::~FontAsset() = default;

void FontAsset::Reflect(Reflector& r) {
  r.Field("m_SourceFontFile", m_sourceFontFile);
  r.Field("m_FaceIndex", m_faceIndex);
  r.Field("m_FallbackFontAssetTable", m_fallbackFontAssetTable);
}

Ref<FontAsset> FontAsset::Create(std::string sourceFontFile, int faceIndex, std::string name) {
  Ref<FontAsset> f = MakeObject<FontAsset>();
  f->m_sourceFontFile = std::move(sourceFontFile);
  f->m_faceIndex = faceIndex;
  f->SetName(name.empty() ? fs::path(f->m_sourceFontFile).stem().string() : std::move(name));
  return f;
}

FontAsset* FontAsset::Default() {
  if (!g_defaultTried) {
    // Set before the load, so an absent or broken asset is not tried again and a call made during
    // the load returns null.
    g_defaultTried = true;
    try {
      if (AssetDatabase::Exists("fonts/default")) g_default = AssetDatabase::Load<FontAsset>("fonts/default").Get();
    } catch (const std::exception& e) {
      Log::Error(fmt::format("the default font asset fonts/default could not be loaded: {}", e.what()));
    }
  }
  return g_default;
}

std::vector<FontAsset*> FontAsset::FallbackFontAssets() const {
  std::vector<FontAsset*> out;
  for (const auto& f : m_fallbackFontAssetTable) {
    if (f.Asset()) out.push_back(f.Asset());
  }
  for (const auto& f : m_runtimeFallbacks) {
    if (f) out.push_back(f.Get());
  }
  return out;
}

void FontAsset::AddFallback(FontAsset* fallback) {
  if (fallback && fallback != this) m_runtimeFallbacks.push_back(Ref<FontAsset>(fallback));
}

// Checks an absolute path directly. Other names are searched once and the result is kept, even an
// empty one, so a font installed later is not noticed by the running process. The lock guards that
// shared map.
fs::path FontAsset::FindFontFile(std::string_view fileName) {
  const fs::path name{std::string(fileName)};
  std::error_code ec;
  if (name.is_absolute()) return fs::is_regular_file(name, ec) ? name : fs::path();
  static std::mutex mutex;
  static std::unordered_map<std::string, fs::path> found;
  std::lock_guard lock(mutex);
  if (auto it = found.find(name.string()); it != found.end()) return it->second;
  fs::path result;
  for (const fs::path& dir : FontDirectories()) {
    if (!fs::is_directory(dir, ec)) continue;
    if (fs::is_regular_file(dir / name, ec)) {
      result = dir / name;
      break;
    }
    // An error ends the walk of this directory without throwing, and the next directory is tried.
    // Only the last path component is compared, so a name with a folder in it can match only in
    // the direct check above.
    for (auto it = fs::recursive_directory_iterator(dir, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (it->path().filename() == name && it->is_regular_file(ec)) {
        result = it->path();
        break;
      }
    }
    if (!result.empty()) break;
  }
  found[name.string()] = result;
  return result;
}

// Must succeed before m_face is used; Rasterise relies on its callers for that. The flag is set
// before the checks, so a failure is logged once and not retried.
bool FontAsset::OpenFace() {
  if (m_faceTried) return m_face != nullptr;
  m_faceTried = true;
  FT_Library lib = Library();
  if (!lib) return false;
  if (m_sourceFontFile.empty()) {
    Log::Error(fmt::format("the font asset '{}' names no font file", Name()));
    return false;
  }
  const fs::path path = FindFontFile(m_sourceFontFile);
  if (path.empty()) {
    Log::Error(fmt::format("the font asset '{}' needs the font file {}, which is in none of the font directories "
                           "(install the project's packages: make deps)", Name(), m_sourceFontFile));
    return false;
  }
  auto face = std::make_unique<Face>();
  if (FT_New_Face(lib, path.c_str(), m_faceIndex, &face->face) != 0) {
    Log::Error(fmt::format("the font asset '{}' could not open face {} of {}", Name(), m_faceIndex, path.string()));
    return false;
  }
  m_face = std::move(face);
  return true;
}

bool FontAsset::HasFace() { return OpenFace(); }

std::string FontAsset::FamilyName() {
  if (!OpenFace() || !m_face->face->family_name) return {};
  return m_face->face->family_name;
}

// FreeType gives index 0 for a character the face lacks. Each fallback is asked without its own
// fallbacks, since this loop pushes those itself, and the visited list stops it from going round a
// cycle.
bool FontAsset::HasCharacter(uint32_t codePoint, bool searchFallbacks) {
  if (OpenFace() && FT_Get_Char_Index(m_face->face, codePoint) != 0) return true;
  if (!searchFallbacks) return false;
  std::vector<FontAsset*> visited{this};
  std::vector<FontAsset*> stack = FallbackFontAssets();
  while (!stack.empty()) {
    FontAsset* f = stack.back();
    stack.pop_back();
    if (std::find(visited.begin(), visited.end(), f) != visited.end()) continue;
    visited.push_back(f);
    if (f->HasCharacter(codePoint, false)) return true;
    for (FontAsset* next : f->FallbackFontAssets()) stack.push_back(next);
  }
  return false;
}

FaceMetrics FontAsset::Metrics(int pixelSize) {
  FaceMetrics m;
  if (!OpenFace()) {
    // Proportions stand in for a face that did not open: 20 pixels give 16, -4 and 24.
    m.ascender = static_cast<float>(pixelSize) * 0.8f;
    m.descender = -static_cast<float>(pixelSize) * 0.2f;
    m.lineHeight = static_cast<float>(pixelSize) * 1.2f;
    return m;
  }
  m_face->SetSize(pixelSize);
  const FT_Size_Metrics& sm = m_face->face->size->metrics;
  // FreeType counts these in 1/64 pixel: 960 becomes 15.
  m.ascender = static_cast<float>(sm.ascender) / 64.0f;
  m.descender = static_cast<float>(sm.descender) / 64.0f;
  m.lineHeight = static_cast<float>(sm.height) / 64.0f;
  return m;
}

uint64_t FontAsset::AtlasGeneration() { return Generation(); }

// Fills the last page in shelves from the bottom up, each as tall as its tallest glyph. The
// padding leaves a gap to the right of and above each glyph. Returns false, with the outputs
// untouched, when the padded size exceeds the largest page.
bool FontAsset::Pack(int width, int height, int& page, int& x, int& y) {
  const int w = width + GlyphPadding, h = height + GlyphPadding;
  if (w > MaxPageSize || h > MaxPageSize) return false;
  auto newPage = [&](int size) {
    Ref<Texture2D> tex = MakeObject<Texture2D>(size, size);
    tex->SetPixels(std::vector<Color32>(static_cast<size_t>(size) * static_cast<size_t>(size), Color32(255, 255, 255, 0)));
    tex->SetWrapMode(TextureWrapMode::Clamp);
    tex->SetName(fmt::format("{} Atlas {}", Name(), m_pages.size()));
    m_pages.push_back(tex);
    m_shelfX = m_shelfY = m_shelfHeight = 0;
    ++Generation();
  };
  if (m_pages.empty()) newPage(FirstPageSize);
  // Repeats until the glyph fits. One 300 wide and 40 high on a fresh 256 page needs 301, so the
  // page grows to 512 and the next pass places it. The size check above ensures that an empty page
  // of full size is enough, which ends the loop.
  for (;;) {
    Texture2D& tex = *m_pages.back();
    if (m_shelfX + w > tex.Width()) {  // next shelf
      m_shelfY += m_shelfHeight;
      m_shelfX = 0;
      m_shelfHeight = 0;
    }
    if (m_shelfY + h <= tex.Height() && m_shelfX + w <= tex.Width()) break;
    if (tex.Width() < MaxPageSize) {
      // Grow: double the page, keeping every glyph's pixels where they are (rows count from the
      // bottom, so the old image is the new one's lower left part).
      const int size = tex.Width() * 2;
      std::vector<Color32> pixels(static_cast<size_t>(size) * static_cast<size_t>(size), Color32(255, 255, 255, 0));
      const auto& old = tex.Pixels();
      for (int row = 0; row < tex.Height(); ++row) {
        std::copy_n(old.begin() + static_cast<std::ptrdiff_t>(row) * tex.Width(), tex.Width(),
                    pixels.begin() + static_cast<std::ptrdiff_t>(row) * size);
      }
      Ref<Texture2D> grown = MakeObject<Texture2D>(size, size);
      grown->SetPixels(std::move(pixels));
      grown->SetWrapMode(TextureWrapMode::Clamp);
      grown->SetName(tex.Name());
      // This can free the old texture, so tex and old must not be used past this point; the next
      // pass fetches the page again. Glyph pixel positions still hold, but dividing them by the
      // new size gives other texture coordinates.
      m_pages.back() = grown;
      // The shelves continue: a wider page leaves room to the right of every shelf, used from the next one on.
      ++Generation();
      continue;
    }
    newPage(FirstPageSize);
  }
  page = static_cast<int>(m_pages.size()) - 1;
  x = m_shelfX;
  y = m_shelfY;
  m_shelfX += w;
  m_shelfHeight = std::max(m_shelfHeight, h);
  return true;
}

// Needs an open face and a key not yet in m_glyphs. The returned pointer survives later insertions
// because unordered_map does not move its elements, and m_chars depends on that.
const Glyph* FontAsset::Rasterise(uint32_t glyphIndex, int pixelSize, uint64_t key) {
  m_face->SetSize(pixelSize);
  Glyph g;
  if (FT_Load_Glyph(m_face->face, glyphIndex, FT_LOAD_DEFAULT | FT_LOAD_RENDER) != 0) {
    return &m_glyphs.emplace(key, g).first->second;
  }
  const FT_GlyphSlot slot = m_face->face->glyph;
  const FT_Bitmap& bm = slot->bitmap;
  g.advance = static_cast<float>(slot->advance.x) / 64.0f;
  g.bearingX = slot->bitmap_left;
  g.bearingY = slot->bitmap_top;
  g.width = static_cast<int>(bm.width);
  g.height = static_cast<int>(bm.rows);
  // A space has no bitmap but keeps its advance. A glyph too large to pack also keeps its advance,
  // with an empty rectangle.
  if (g.width > 0 && g.height > 0 && Pack(g.width, g.height, g.page, g.x, g.y)) {
    // The page's rows count from the bottom, the bitmap's from the top.
    Texture2D& tex = *m_pages[static_cast<size_t>(g.page)];
    for (int row = 0; row < g.height; ++row) {
      const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(row) * bm.pitch;
      // With y 10 and height 4, bitmap row 0 lands on page row 13 and row 3 on row 10.
      const int dy = g.y + g.height - 1 - row;
      for (int col = 0; col < g.width; ++col) {
        // Monochrome bitmaps hold eight pixels per byte, highest bit first: column 10 is bit 5 of
        // byte 1.
        uint8_t a = bm.pixel_mode == FT_PIXEL_MODE_MONO ? ((src[col >> 3] >> (7 - (col & 7))) & 1 ? 255 : 0) : src[col];
        tex.SetPixel(g.x + col, dy, Color32(255, 255, 255, a));
      }
    }
  } else {
    g.width = g.height = 0;
  }
  return &m_glyphs.emplace(key, g).first->second;
}

// The visited list is shared by the whole recursion, so an asset reached by two routes is asked
// once. *owner is written only when a face has the character.
const Glyph* FontAsset::Find(uint32_t codePoint, int pixelSize, FontAsset** owner, Visited& visited) {
  if (std::find(visited.assets, visited.assets + visited.count, this) != visited.assets + visited.count) return nullptr;
  if (visited.count == 16) return nullptr;  // a chain this long is a loop in all but name
  visited.assets[visited.count++] = this;
  if (OpenFace()) {
    if (const FT_UInt index = FT_Get_Char_Index(m_face->face, codePoint); index != 0) {
      // Keyed by glyph index, not character, so characters that map to the same glyph share one
      // rectangle per size.
      const uint64_t key = (static_cast<uint64_t>(pixelSize) << 32) | index;
      *owner = this;
      if (auto it = m_glyphs.find(key); it != m_glyphs.end()) return &it->second;
      return Rasterise(index, pixelSize, key);
    }
  }
  for (const auto& f : m_fallbackFontAssetTable) {
    if (FontAsset* a = f.Asset()) {
      if (const Glyph* g = a->Find(codePoint, pixelSize, owner, visited)) return g;
    }
  }
  for (const auto& f : m_runtimeFallbacks) {
    if (FontAsset* a = f.Get()) {
      if (const Glyph* g = a->Find(codePoint, pixelSize, owner, visited)) return g;
    }
  }
  return nullptr;
}

// m_chars also holds characters answered with the box, so they do not walk the chain again. The
// size is clamped before the key is made: 0 is looked up as 1 and 5000 as 1024.
const Glyph* FontAsset::GetGlyph(uint32_t codePoint, int pixelSize, FontAsset** owner) {
  pixelSize = std::clamp(pixelSize, 1, 1024);
  const uint64_t charKey = (static_cast<uint64_t>(pixelSize) << 32) | codePoint;
  if (auto it = m_chars.find(charKey); it != m_chars.end()) {
    *owner = it->second.owner;
    return it->second.glyph;
  }
  Visited visited;
  if (const Glyph* g = Find(codePoint, pixelSize, owner, visited)) {
    m_chars.emplace(charKey, CharEntry{*owner, g});
    return g;
  }
  // insert reports whether the code point is new, so asking for it at another size does not warn
  // again.
  if (m_loggedMissing.insert(codePoint).second) {
    Log::Warning(fmt::format("the font asset '{}' and its fallbacks have no glyph for U+{:04X}: it is drawn as a box",
                             Name(), codePoint));
  }
  for (FontAsset* f = this; f;) {  // the missing-glyph box of the first face that opens
    if (f->OpenFace()) {
      const uint64_t key = static_cast<uint64_t>(pixelSize) << 32;
      *owner = f;
      auto it = f->m_glyphs.find(key);
      const Glyph* box = it != f->m_glyphs.end() ? &it->second : f->Rasterise(0, pixelSize, key);
      m_chars.emplace(charKey, CharEntry{f, box});
      return box;
    }
    const auto next = f->FallbackFontAssets();
    f = next.empty() ? nullptr : next.front();
  }
  return nullptr;
}

std::vector<uint32_t> FontAsset::MissingCharacters(std::string_view utf8) {
  std::vector<uint32_t> missing;
  const std::u16string u16 = engine::Text::ToUtf16(utf8);
  for (size_t i = 0; i < u16.size(); ++i) {
    uint32_t cp = u16[i];
    // Joins a surrogate pair and steps over its second half: D83D DE00 gives 0x1F600.
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < u16.size()) cp = 0x10000 + ((cp - 0xD800) << 10) + (u16[++i] - 0xDC00);
    if (cp == '\n' || cp == '\r' || cp == '\t') continue;
    if (!HasCharacter(cp) && std::find(missing.begin(), missing.end(), cp) == missing.end()) missing.push_back(cp);
  }
  return missing;
}

}  // namespace engine::ui
