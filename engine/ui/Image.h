#pragma once
// Image: draws a sprite (or plain colour without one) tinted by the graphic's colour. Simple: the
// sprite over the rectangle (keeping the sprite's aspect when asked); sliced: nine slices, the
// sprite's border kept at its size and the middle stretched (tiled images draw sliced); filled: a
// part of the sprite by fill amount, horizontally, vertically or radially (90, 180, 360 degrees) from
// a fill origin. As a layout element it prefers the sprite's size.

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine::ui {

class Image final : public Graphic, public ILayoutElement {
 public:
  enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
  enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

  std::string_view TypeName() const override { return "Image"; }
  void Reflect(Reflector& r) override;

  Sprite* GetSprite() const noexcept { return m_sprite.Get(); }
  void SetSprite(Sprite* sprite);
  Type GetType() const noexcept { return m_type; }
  void SetType(Type type);
  bool PreserveAspect() const noexcept { return m_preserveAspect; }
  void SetPreserveAspect(bool value);
  bool FillCenter() const noexcept { return m_fillCenter; }
  void SetFillCenter(bool value);
  FillMethod GetFillMethod() const noexcept { return m_fillMethod; }
  void SetFillMethod(FillMethod method);
  float FillAmount() const noexcept { return m_fillAmount; }
  void SetFillAmount(float amount);
  bool FillClockwise() const noexcept { return m_fillClockwise; }
  void SetFillClockwise(bool value);
  int FillOrigin() const noexcept { return m_fillOrigin; }
  void SetFillOrigin(int origin);

  // Sizes the rectangle to the sprite's pixel size (in canvas units).
  void SetNativeSize();

  const Texture2D* MainTexture() const override { return m_sprite ? m_sprite->Texture() : nullptr; }
  float PreferredWidth() const override;
  float PreferredHeight() const override;

 protected:
  void OnPopulateMesh(VertexHelper& vh, const engine::Rect& rect) override;

 private:
  engine::Rect SpriteUv() const;
  float PixelsPerUnit() const;
  void Sliced(VertexHelper& vh, const engine::Rect& rect) const;
  void Filled(VertexHelper& vh, const engine::Rect& rect) const;

  Ref<Sprite> m_sprite;
  Type m_type = Type::Simple;
  bool m_preserveAspect = false;
  bool m_fillCenter = true;
  FillMethod m_fillMethod = FillMethod::Radial360;
  float m_fillAmount = 1;
  bool m_fillClockwise = true;
  int m_fillOrigin = 0;
};

}  // namespace engine::ui
