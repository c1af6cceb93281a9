/*
 * Holds the points and the style of a line, and turns point indices into world positions on
 * request. Index checks live in GetPosition and SetPosition; WorldPosition relies on the first of
 * them.
 */
#include "engine/render/LineRenderer.h"

#include <fmt/format.h>

#include "engine/core/Exceptions.h"
#include "engine/core/Reflector.h"
#include "engine/core/Transform.h"

namespace engine {

void LineRenderer::Reflect(Reflector& r) {
  Renderer::Reflect(r);
  r.Field("m_positions", m_positions);
  r.Field("m_useWorldSpace", m_useWorldSpace);
  r.Field("m_loop", m_loop);
  r.Field("m_startWidth", m_startWidth);
  r.Field("m_endWidth", m_endWidth);
  r.Field("m_startColor", m_startColor);
  r.Field("m_endColor", m_endColor);
}

void LineRenderer::SetPositionCount(int count) {
  if (count < 0) throw ArgumentOutOfRangeException(fmt::format("position count {} is negative", count));
  // Points that survive the resize keep their values: going from 2 to 4 leaves 0 and 1 as they
  // were and adds two at the origin.
  m_positions.resize(static_cast<size_t>(count), Vector3::Zero());
}

Vector3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= PositionCount()) {
    throw ArgumentOutOfRangeException(fmt::format("line point {} is outside 0..{}", index, PositionCount() - 1));
  }
  return m_positions[static_cast<size_t>(index)];
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
  if (index < 0 || index >= PositionCount()) {
    throw ArgumentOutOfRangeException(fmt::format("line point {} is outside 0..{}", index, PositionCount() - 1));
  }
  m_positions[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::WorldPosition(int index) const {
  const Vector3 p = GetPosition(index);
  // Local points go through the transform at each call, so the result follows the object when it
  // moves.
  return m_useWorldSpace ? p : GetTransform()->TransformPoint(p);
}

}  // namespace engine
