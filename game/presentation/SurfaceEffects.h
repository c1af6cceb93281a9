#pragma once
// Per-frame surface and motion effects.
//   MaterialFlipbookEffect  steps "_MainTex" through a columns x rows sheet, top row first, at most
//                           one cell per frame at frames-per-second ticks of the time since the
//                           level loaded; after the last cell it continues at the loop start frame.
//                           A sheet below 1 x 1 or a missing renderer disables it (logged); a loop
//                           start outside the sheet is logged and becomes 0.
//   MaterialScrollEffect    "_MainTex" offset (v, 0), (0, v) or (v, v), v = (time x speed) mod 1;
//                           x only wins over y only.
//   FloatBobEffect          spins about world up and bobs around its start height (sine of fixed
//                           time), keeping its start x and z.
//   AnimatorTriggerRelay    sets a named trigger on its animator (wired to UI or animation events).

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/Renderer.h"

namespace game {

class MaterialFlipbookEffect final : public engine::MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(MaterialFlipbookEffect)
  void Reflect(engine::Reflector& r) override;
  static constexpr const char* TextureProperty = "_MainTex";
  static constexpr const char* BadLoopStartError = "MaterialFlipbookEffect: loop start frame outside the sheet, using 0";
  static constexpr const char* BadSheetError = "MaterialFlipbookEffect: columns and rows must be at least 1";

  void SetSheet(int columns, int rows, int framesPerSecond, int loopStartFrame) noexcept {
    m_columns = columns; m_rows = rows; m_framesPerSecond = framesPerSecond; m_loopStartFrame = loopStartFrame;
  }
  void SetStartDelay(float seconds) noexcept { m_startDelay = seconds; }
  int LoopStartFrame() const noexcept { return m_loopStartFrame; }
  int FrameCounter() const noexcept { return m_frameCounter; }

  void Start() override;
  void Update() override;

 private:
  int m_columns = 1;
  int m_rows = 1;
  int m_framesPerSecond = 10;
  float m_startDelay = 0;
  int m_loopStartFrame = 3;
  float m_delayTimer = 0;
  float m_currentColumn = 0;
  float m_currentRow = 1.0f;
  int m_totalFrames = 0;
  int m_frameCounter = 0;
  engine::Vector2 m_cellSize;
  engine::Ref<engine::Renderer> m_renderer;
  int m_lastTick = -1;
};

class MaterialScrollEffect final : public engine::MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(MaterialScrollEffect)
  void Reflect(engine::Reflector& r) override;

  void SetScroll(float speed, bool xOnly, bool yOnly) noexcept { m_speed = speed; m_xOnly = xOnly; m_yOnly = yOnly; }
  void Update() override;

 private:
  float m_speed = 0.5f;
  bool m_xOnly = false;
  bool m_yOnly = false;
};

class FloatBobEffect final : public engine::MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(FloatBobEffect)
  void Reflect(engine::Reflector& r) override;

  void Start() override;
  void Update() override;

 private:
  float m_spinSpeed = 15;
  float m_amplitude = 0.5f;
  float m_frequency = 1.0f;
  engine::Vector3 m_basePosition;
  engine::Vector3 m_position;
  bool m_started = false;
};

class AnimatorTriggerRelay final : public engine::MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(AnimatorTriggerRelay)
  void Reflect(engine::Reflector& r) override;

  void SetAnimator(engine::Animator* animator) { m_animator = engine::Ref<engine::Animator>(animator); }
  void SetTrigger(const std::string& name);

 private:
  engine::Ref<engine::Animator> m_animator;
};

}  // namespace game
