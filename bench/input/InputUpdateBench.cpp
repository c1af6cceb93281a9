// One input update with the game's action map enabled: a frame of typical play input (a key
// press and release, a stick move, a mouse move) over keyboard, mouse and one pad.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/input/InputActionAsset.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/testing/TestWorld.h"

namespace {

void InputUpdateWithTheGameMap(benchmark::State& state) {
  engine::testing::TestWorld world;
  engine::ScriptedInput::AddKeyboard();
  engine::Mouse& mouse = engine::ScriptedInput::AddMouse();
  engine::Gamepad& pad = engine::ScriptedInput::AddGamepad();
  auto asset = engine::InputActionAsset::LoadFromFile(std::filesystem::path(TM_CONTENT_DIR) / "input/GameInput.json");
  asset->FindActionMap("Game", true)->Enable();
  float x = 0.0f;
  for (auto _ : state) {
    x = x > 0.9f ? -0.9f : x + 0.1f;
    engine::ScriptedInput::PressKey(engine::Key::Space);
    engine::ScriptedInput::ReleaseKey(engine::Key::Space);
    engine::ScriptedInput::Move(pad.LeftStick(), {x, 0.0f});
    engine::ScriptedInput::MoveMouse(mouse, {x * 100.0f, 10.0f});
    engine::InputSystem::Update();
    benchmark::DoNotOptimize(asset->FindAction("Game/Yaw")->ReadValue<float>());
  }
}
BENCHMARK(InputUpdateWithTheGameMap);

}  // namespace

BENCHMARK_MAIN();
