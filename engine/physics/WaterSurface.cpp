/*
 * Computes the height and normal of a waving water rectangle from a formula, with no simulation
 * state between calls. Enabled surfaces enter themselves in a shared list, which Under searches
 * with Covers to find the one at a position; SampleHeight then gives the level there. The waves
 * depend only on position, settings and time, so equal inputs give equal results.
 */
#include "engine/physics/WaterSurface.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
// The list doesn't own its surfaces. OnDisable must take each one out before it is destroyed, or
// Under would follow a dangling pointer.
std::vector<WaterSurface*>& EnabledSurfaces() {
  static std::vector<WaterSurface*> list;
  return list;
}
bool Usable(float v) { return std::isfinite(v) && v >= 0; }
}  // namespace

void WaterSurface::Reflect(Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_Size", m_size);
  r.Field("m_WaveHeight", m_waveHeight);
  r.Field("m_WaveLength", m_waveLength);
  r.Field("m_WaveSpeed", m_waveSpeed);
}

void WaterSurface::SetSize(const Vector2& size) {
  if (!Usable(size.x) || !Usable(size.y)) {
    Log::Warning(fmt::format("WaterSurface: size ({}, {}) rejected", size.x, size.y));
    return;
  }
  m_size = size;
}

void WaterSurface::SetWaveHeight(float height) {
  if (!Usable(height)) {
    Log::Warning(fmt::format("WaterSurface: wave height {} rejected", height));
    return;
  }
  m_waveHeight = height;
}

void WaterSurface::SetWaveLength(float length) {
  if (!(std::isfinite(length) && length > 0)) {
    Log::Warning(fmt::format("WaterSurface: wave length {} rejected", length));
    return;
  }
  m_waveLength = length;
}

void WaterSurface::SetWaveSpeed(float speed) {
  if (!std::isfinite(speed)) {
    Log::Warning(fmt::format("WaterSurface: wave speed {} rejected", speed));
    return;
  }
  m_waveSpeed = speed;
}

bool WaterSurface::Covers(const Vector3& position) const {
  const Vector3 c = GetTransform()->Position();
  // Only position counts: the object's rotation and scale are ignored, and so is the height of the
  // point. Edges are included, and m_size.y is the extent along z.
  return std::fabs(position.x - c.x) <= m_size.x * 0.5f && std::fabs(position.z - c.z) <= m_size.y * 0.5f;
}

float WaterSurface::SampleHeight(const Vector3& position, float waveStrength, bool animated, Vector3& normal) const {
  const float level = GetTransform()->Position().y;
  // Set before the early return, so the caller gets a valid normal on either path.
  normal = Vector3::Up();
  const float amplitude = m_waveHeight * (std::isfinite(waveStrength) ? waveStrength : 0.0f);
  // The wave length is tested here as well as in its setter because Reflect can store a zero,
  // which would divide by zero below.
  if (!Covers(position) || amplitude == 0 || !(m_waveLength > 0) || !std::isfinite(position.x) ||
      !std::isfinite(position.z)) {
    return level;
  }
  // Two crossing sine waves; half the amplitude each keeps the crest at WaveHeight.
  const float k = 2.0f * Mathf::PI / m_waveLength;
  const float t = animated ? Time::Time() : 0.0f;
  const float w = k * (std::isfinite(m_waveSpeed) ? m_waveSpeed : 0.0f);
  // Phases use world coordinates, not offsets from the centre, so neighbouring surfaces with equal
  // settings have matching waves where they meet.
  const float p1 = k * position.x + w * t;
  // (0.6, 0.8) has length 1, so this slanted wave has the same wave length as the first; the
  // factor 1.3 makes it run faster, so the pattern doesn't just slide along.
  const float p2 = k * (0.6f * position.x + 0.8f * position.z) + 1.3f * w * t;
  const float h = 0.5f * amplitude * (std::sin(p1) + std::sin(p2));
  // Slopes of h along x and z, by the chain rule; they must change together with p1 and p2. With
  // amplitude 0.02, wave length 2 and both phases 0, dx is about 0.050 and dz about 0.025.
  const float dx = 0.5f * amplitude * k * (std::cos(p1) + 0.6f * std::cos(p2));
  const float dz = 0.5f * amplitude * k * (0.8f * std::cos(p2));
  normal = Vector3(-dx, 1.0f, -dz).Normalized();
  return level + h;
}

float WaterSurface::SampleHeight(const Vector3& position, float waveStrength, bool animated) const {
  Vector3 normal;
  return SampleHeight(position, waveStrength, animated, normal);
}

WaterSurface* WaterSurface::Under(const Vector3& position) {
  for (WaterSurface* w : EnabledSurfaces()) {
    if (w->Covers(position)) return w;
  }
  return nullptr;
}

void WaterSurface::OnEnable() {
  auto& list = EnabledSurfaces();
  // Enabling twice keeps one entry and its place in the order; disabling and enabling again moves
  // the surface to the end.
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void WaterSurface::OnDisable() {
  auto& list = EnabledSurfaces();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

}  // namespace engine
