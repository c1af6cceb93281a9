#pragma once
// LineRenderer: a polyline through its points, drawn as a band that faces the camera, its width and
// colour going from the start values to the end values along the line. Points are in world space, or
// in the object's local space when UseWorldSpace is false. Unlit; the material's colour tints it.

#include <vector>

#include "engine/core/Vector3.h"
#include "engine/render/Renderer.h"

namespace engine {

class LineRenderer final : public Renderer {
 public:
  ENGINE_TYPE_NAME(LineRenderer)
  void Reflect(Reflector& r) override;

  int PositionCount() const noexcept { return static_cast<int>(m_positions.size()); }
  // Grows with zero points or drops the tail; a negative count throws ArgumentOutOfRangeException.
  void SetPositionCount(int count);
  // Point index (0..PositionCount()-1); outside that throws ArgumentOutOfRangeException.
  Vector3 GetPosition(int index) const;
  void SetPosition(int index, const Vector3& position);
  // Replaces every point (the count follows).
  void SetPositions(std::vector<Vector3> positions) { m_positions = std::move(positions); }
  const std::vector<Vector3>& Positions() const noexcept { return m_positions; }

  bool UseWorldSpace() const noexcept { return m_useWorldSpace; }
  void SetUseWorldSpace(bool world) { m_useWorldSpace = world; }
  // Joins the last point back to the first.
  bool Loop() const noexcept { return m_loop; }
  void SetLoop(bool loop) { m_loop = loop; }
  float StartWidth() const noexcept { return m_startWidth; }
  void SetStartWidth(float w) { m_startWidth = w; }
  float EndWidth() const noexcept { return m_endWidth; }
  void SetEndWidth(float w) { m_endWidth = w; }
  // Sets both widths.
  void SetWidth(float w) { m_startWidth = m_endWidth = w; }
  const engine::Color& StartColor() const noexcept { return m_startColor; }
  void SetStartColor(const engine::Color& c) { m_startColor = c; }
  const engine::Color& EndColor() const noexcept { return m_endColor; }
  void SetEndColor(const engine::Color& c) { m_endColor = c; }
  // Sets both colours.
  void SetColor(const engine::Color& c) { m_startColor = m_endColor = c; }

  // Point index in world space.
  Vector3 WorldPosition(int index) const;

 private:
  std::vector<Vector3> m_positions;
  bool m_useWorldSpace = true;
  bool m_loop = false;
  float m_startWidth = 1.0f;
  float m_endWidth = 1.0f;
  engine::Color m_startColor = engine::Color::White();
  engine::Color m_endColor = engine::Color::White();
};

}  // namespace engine
