/*
 * Drives small visual effects through texture offsets, transforms and animator triggers. The
 * flipbook's Start prepares the renderer, cell size and frame count that its Update relies on, and
 * the bob effect likewise needs Start to record its base position. The scroll effect keeps no
 * state between frames and derives its offset from the clock alone.
 */
#include "game/presentation/SurfaceEffects.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"

namespace game {

void MaterialFlipbookEffect::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_columns", m_columns);
  r.Field("m_rows", m_rows);
  r.Field("m_framesPerSecond", m_framesPerSecond);
  r.Field("m_startDelay", m_startDelay);
  r.Field("m_loopStartFrame", m_loopStartFrame);
}

void MaterialFlipbookEffect::Start() {
  m_delayTimer = m_startDelay;
  if (m_columns < 1 || m_rows < 1) {
    // Each step divides by the sheet's size.
    engine::Log::Error(BadSheetError);
    SetEnabled(false);
    return;
  }
  m_cellSize = {1.0f / static_cast<float>(m_columns), 1.0f / static_cast<float>(m_rows)};
  m_renderer = engine::Ref<engine::Renderer>(GetComponent<engine::Renderer>());
  if (!m_renderer) {
    SetEnabled(false);
    return;
  }
  engine::Material* m = m_renderer->GetMaterial();
  if (m) {
    m->SetTextureScale(TextureProperty, m_cellSize);
    // Offsets count up from the texture's bottom edge, so the top row begins one cell height below
    // 1: with 4 rows that is 0.75.
    m->SetTextureOffset(TextureProperty, {0, 1.0f - m_cellSize.y});
  }
  m_totalFrames = m_rows * m_columns;
  // The default start of 3 is already outside a sheet of three cells or fewer.
  if (m_loopStartFrame >= m_totalFrames) {
    engine::Log::Error(BadLoopStartError);
    m_loopStartFrame = 0;
  }
  m_frameCounter = 0;
}

void MaterialFlipbookEffect::Update() {
  if (!m_renderer || m_totalFrames <= 0) return;
  if (m_delayTimer > 0) {
    m_delayTimer -= engine::Time::DeltaTime();
    // The frame that takes the timer below zero does not return and goes on to step the sheet.
    if (m_delayTimer >= 0) return;
    m_delayTimer = 0;
  }
  // The tick only detects a change; the cell comes from m_frameCounter, so a slow frame that skips
  // several ticks still advances one cell. At 10 frames per second and 0.25 s the tick is 2.
  const int tick = static_cast<int>(static_cast<float>(m_framesPerSecond) * engine::Time::TimeSinceLevelLoad()) % m_totalFrames;
  if (tick == m_lastTick) return;
  const int column = m_frameCounter % m_columns;
  // The row runs one ahead because the offset names a cell's bottom edge. On a 4 x 2 sheet frame 0
  // gives row 1 and offset 0.5, the top row; frame 4 gives row 0 and offset 1, which a repeating
  // texture shows as the bottom row.
  const int row = (m_frameCounter / m_columns + 1) % m_rows;
  m_currentColumn = static_cast<float>(column);
  m_currentRow = static_cast<float>(row);
  if (engine::Material* m = m_renderer->GetMaterial())
    m->SetTextureOffset(TextureProperty, {m_currentColumn * m_cellSize.x, 1.0f - m_currentRow * m_cellSize.y});
  if (++m_frameCounter >= m_totalFrames) m_frameCounter = m_loopStartFrame;
  m_lastTick = tick;
}

void MaterialScrollEffect::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_speed", m_speed);
  r.Field("m_xOnly", m_xOnly);
  r.Field("m_yOnly", m_yOnly);
}

void MaterialScrollEffect::Update() {
  engine::Renderer* renderer = GetComponent<engine::Renderer>();
  if (!renderer) return;
  // fmod keeps the sign of a negative speed: after 3 s, 0.5 gives 0.5 and -0.5 gives -0.5.
  const float v = std::fmod(engine::Time::Time() * m_speed, 1.0f);
  const engine::Vector2 offset = m_xOnly ? engine::Vector2{v, 0} : m_yOnly ? engine::Vector2{0, v} : engine::Vector2{v, v};
  if (engine::Material* m = renderer->GetMaterial()) m->SetTextureOffset(MaterialFlipbookEffect::TextureProperty, offset);
}

void FloatBobEffect::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_spinSpeed", m_spinSpeed);
  r.Field("m_amplitude", m_amplitude);
  r.Field("m_frequency", m_frequency);
}

void FloatBobEffect::Start() {
  m_basePosition = GetTransform()->Position();
  m_started = true;
}

void FloatBobEffect::Update() {
  if (!m_started) return;
  engine::Transform* t = GetTransform();
  t->Rotate(engine::Vector3{0, engine::Time::DeltaTime() * m_spinSpeed, 0}, engine::Space::World);
  m_position = m_basePosition;
  // The height is computed from the stored base, so no error builds up over frames. At frequency 1
  // a full cycle takes 2 s, with the peak of one amplitude at 0.5 s.
  m_position.y = m_basePosition.y + std::sin(engine::Time::FixedTime() * 3.1415927f * m_frequency) * m_amplitude;
  t->SetPosition(m_position);
}

void AnimatorTriggerRelay::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_animator", m_animator);
}

void AnimatorTriggerRelay::SetTrigger(const std::string& name) {
  if (m_animator) m_animator->SetTrigger(name);
}

}  // namespace game
