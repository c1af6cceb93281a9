// The aim: pitch limits, the reset, drag locks and the overrides of input mode 0, the aim cue, and the
// predicted arc against the real flight and the landing marker's first ray.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/CueKit.h"
#include "engine/core/Time.h"
#include "engine/input/InputAction.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/audio/SoundApi.h"
#include "game/audio/SoundCueNames.h"
#include "game/audio/SoundManager.h"
#include "game/gameplay/AimDragSource.h"
#include "tests/game/presentation/ThrowLoopWorld.h"

namespace game::testing {
namespace {

using engine::Vector3;

class AimTest : public ThrowLoopWorld {
 protected:
  void Aiming() {
    BeginAndHold();
    controller->SetPaused(false);
    ASSERT_TRUE(m_world.StepUntil([&] { return FlowIndex() == 3; }, 10));
  }
  // The shipped sound manager with the play sheet, which holds the aim cue.
  SoundManager* WithSound() {
    engine::GameObject* go = engine::GameObject::Create("Sound");
    go->SetActive(false);
    auto* manager = go->AddComponent<SoundManager>();
    manager->SetMixer(engine::AssetDatabase::Load<engine::AudioMixer>("audio/GameMixer"));
    manager->SetKitSettings(engine::AssetDatabase::Load<engine::CueKitSettings>("audio/CueKitSettings"));
    go->SetActive(true);
    engine::Task<> load = SoundApi::InitializeAsync({"Play"});
    EXPECT_TRUE(m_world.StepUntil([&] { return load.IsCompleted(); }, 10));
    return manager;
  }
  // One aim frame whose yaw reads exactly `yawValue` (a one-pixel mouse move through the yaw lock's
  // override scale) and whose pitch stays.
  void YawFrame(float yawValue) {
    AimState& aim = controller->Aim();
    aim.SetInputMode(1);
    aim.m_lockedAxis = 1;
    aim.m_invertYawInMode1 = false;
    aim.m_yawOverrideScale = yawValue;
    controller->Actions().Yaw()->ApplyParameterOverride(AimState::OverrideParameterName, yawValue);
    m_mouseX += 1.0f;
    engine::ScriptedInput::MoveMouse(*m_mouse, {m_mouseX, 0});
    m_world.Step();
  }
  float PivotAngle() const {
    float x = launch->LocalEulerAngles().x;
    return x > 180.0f ? x - 360.0f : x;
  }
  engine::Mouse* m_mouse = nullptr;
  float m_mouseX = 0.0f;
};

TEST_F(AimTest, TheAimCueStartsAboveHalfAYawAndStopsOnItsOwnSlot) {
  SoundManager* manager = WithSound();
  m_mouse = &engine::ScriptedInput::AddMouse();
  Aiming();
  AimState& aim = controller->Aim();
  // Another cue holds a slot first: the aim cue must take its own and leave that one playing.
  const int other = SoundApi::PlaySoundCue(SoundCueNames::Throw, true, true);
  ASSERT_GE(other, 0);
  YawFrame(0.5f);
  EXPECT_EQ(aim.AimCueSlot(), -1) << "exactly 0.5 with the pitch unchanged is not a move";
  YawFrame(0.51f);
  const int slot = aim.AimCueSlot();
  ASSERT_GE(slot, 0);
  EXPECT_NE(slot, other);
  YawFrame(0.51f);
  EXPECT_EQ(aim.AimCueSlot(), slot) << "a moving aim keeps its one cue";
  YawFrame(0.0f);
  EXPECT_EQ(aim.AimCueSlot(), -1);
  EXPECT_FALSE(manager->Slots(SlotList::Se).at(slot).IsValid()) << "the stop frees the cue's slot";
  EXPECT_EQ(manager->Slots(SlotList::Se).at(other).State(), engine::audio::VoiceState::Playing);
}

TEST_F(AimTest, PitchOneTiltsTheLaunchPivotToMinus65AndZeroToZero) {
  Aiming();
  AimState& aim = controller->Aim();
  aim.m_pitch = 1.0f;
  aim.ApplyPitch();
  EXPECT_NEAR(PivotAngle(), -65.0f, 0.01f);
  aim.m_pitch = 0.0f;
  aim.ApplyPitch();
  EXPECT_NEAR(PivotAngle(), 0.0f, 0.01f);
}

TEST_F(AimTest, TheResetRestoresTheYawAndTheInitialPitchAndRedrawsTheArc) {
  Aiming();
  AimState& aim = controller->Aim();
  const Vector3 firstPoint = line->GetPosition(5);
  yaw->Rotate(Vector3::Up(), 40.0f);
  aim.m_pitch = 0.8f;
  aim.ApplyPitch();
  EXPECT_GT((line->GetPosition(5) - firstPoint).Magnitude(), 0.01f);
  aim.ResetForLoop();
  EXPECT_NEAR(yaw->EulerAngles().y, 0.0f, 0.01f);
  EXPECT_FLOAT_EQ(aim.Pitch(), 0.0f);
  EXPECT_NEAR((line->GetPosition(5) - firstPoint).Magnitude(), 0.0f, 1e-5f);
}

TEST_F(AimTest, DragsLockOneAxisByTheirThresholdsAndTheLockEndsAfterTheDelay) {
  Aiming();
  AimState& aim = controller->Aim();
  const struct {
    engine::Vector2 delta;
    int locked;
  } cases[] = {{{5, 1}, 1}, {{1, 3}, 2}, {{3, 1}, 0}};
  for (const auto& c : cases) {
    aim.PushDrag(c.delta);
    EXPECT_EQ(aim.LockedAxis(), c.locked) << c.delta.x << "," << c.delta.y;
    m_world.StepSeconds(0.2f);  // past the 0.1 s release
    EXPECT_EQ(aim.LockedAxis(), 0);
  }
  aim.SetInputMode(1);
  aim.PushDrag({5, 1});
  aim.ResetDrag();
  EXPECT_EQ(aim.LockedAxis(), 0);
  EXPECT_EQ(aim.InputMode(), 0);
}

TEST_F(AimTest, ARightButtonDragLocksYawAndTurnsThroughTheMouseDeltaUntilTheRelease) {
  Aiming();
  engine::GameObject::Create("Drag")->AddComponent<AimDragSource>()->m_controller =
      engine::Ref<ThrowPhaseController>(controller);
  engine::Mouse& mouse = engine::ScriptedInput::AddMouse();
  engine::ScriptedInput::Press(mouse.RightButton());
  m_world.Step();
  EXPECT_EQ(controller->Aim().InputMode(), 1);
  const float before = yaw->EulerAngles().y;
  for (int i = 1; i <= 5; ++i) {
    engine::ScriptedInput::MoveMouse(mouse, {10.0f * static_cast<float>(i), 0});
    m_world.Step();
  }
  EXPECT_EQ(controller->Aim().LockedAxis(), 1);
  EXPECT_GT(std::fabs(yaw->EulerAngles().y - before), 0.01f);
  engine::ScriptedInput::Release(mouse.RightButton());
  m_world.Step();
  EXPECT_EQ(controller->Aim().InputMode(), 0);
  EXPECT_EQ(controller->Aim().LockedAxis(), 0);
}

TEST_F(AimTest, InInputModeZeroBothAxesGetTheOverrideZeroEveryFrame) {
  Aiming();
  engine::InputAction* yawAction = controller->Actions().Yaw();
  ASSERT_NE(yawAction, nullptr);
  yawAction->ApplyParameterOverride(AimState::OverrideParameterName, 3.0f);
  controller->Actions().Pitch()->ApplyParameterOverride(AimState::OverrideParameterName, 3.0f);
  m_world.Step();
  // The mouse's delta binding is scaled by the override: with 0 a mouse move turns nothing.
  engine::Mouse& mouse = engine::ScriptedInput::AddMouse();
  const Vector3 before = yaw->EulerAngles();
  engine::ScriptedInput::MoveMouse(mouse, {40, 30});
  m_world.Step();
  EXPECT_NEAR((yaw->EulerAngles() - before).Magnitude(), 0.0f, 1e-4f);
}

TEST_F(AimTest, ThePredictedArcFollowsTheRealFlightOverSixteenSteps) {
  Aiming();
  controller->Aim().m_pitch = 0.6f;
  controller->Aim().ApplyPitch();
  m_world.Step();
  ThrowableObject* thrown = Held();
  ASSERT_NE(thrown, nullptr);
  const Vector3 start = thrown->GetTransform()->Position();
  // The line's points in world space (the line sits at the yaw pivot's origin).
  std::vector<Vector3> arc;
  for (int i = 0; i < 16; ++i) arc.push_back(line->GetTransform()->TransformPoint(line->GetPosition(i)));
  EXPECT_NEAR((arc[0] - start).Magnitude(), 0.0f, 1e-4f);
  engine::ScriptedInput::PressKey(engine::Key::Space);
  int64_t launchStep = -1;
  float worst = 0;
  int compared = 0;
  int64_t lastStep = 0;
  // Point i is i physics steps after the step that applies the impulse; compared at each step count.
  for (int frame = 0; frame < 120 && compared < 15; ++frame) {
    m_world.Step();
    if (launchStep < 0) {
      if (Held() == nullptr) launchStep = engine::Physics::StepCount();
      continue;
    }
    const int64_t k = engine::Physics::StepCount() - launchStep;
    if (k < 1 || k > 15 || k == lastStep) continue;
    lastStep = k;
    worst = std::max(worst, (thrown->GetTransform()->Position() - arc[static_cast<size_t>(k)]).Magnitude());
    ++compared;
  }
  EXPECT_EQ(compared, 15);
  EXPECT_LT(worst, 0.04f) << "within a few centimetres";
}

TEST_F(AimTest, TheMarkerLandsOnTheFirstHitAndNoRayIsCastBeforePointThree) {
  Aiming();
  preview->UpdateLandingMarker();
  // The arc from 0.3 m up lands on the ground: the marker lies on it, facing up.
  EXPECT_NEAR(marker->Position().y, 0.0f, 1e-3f);
  EXPECT_NEAR(marker->Up().y, 1.0f, 1e-3f);
  // A wall across the arc between points 2 and 3 is not seen; one between points 3 and 4 is.
  std::vector<Vector3> arc;
  for (int i = 0; i < 16; ++i) arc.push_back(line->GetTransform()->TransformPoint(line->GetPosition(i)));
  const auto wallAt = [&](float z) {
    return Box("Wall", Vector3(0, 0.3f, z), Vector3(1, 1, 0.002f));
  };
  engine::GameObject* early = wallAt((arc[2].z + arc[3].z) / 2);
  m_world.Step(2);
  EXPECT_NEAR(marker->Position().y, 0.0f, 1e-3f) << "the marker stays on the ground";
  engine::Object::Destroy(early);
  const float z = (arc[3].z + arc[4].z) / 2;
  wallAt(z);
  m_world.Step(2);
  EXPECT_NEAR(marker->Position().z, z - 0.001f, 2e-3f);
}

}  // namespace
}  // namespace game::testing
