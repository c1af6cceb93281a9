// Per-frame cost of evaluating 200 animators and 200 constraints (target: <= 0.5 ms a frame), and
// decoding the generated 1280x720 25 fps movie to RGBA (target: faster than real time, a realtime
// factor above 1: seconds of movie decoded per second).

#include <benchmark/benchmark.h>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Constraint.h"
#include "engine/anim/VideoDecoder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/testing/TestWorld.h"

namespace {

// Two looping states of four transform curves each, a trigger between them, and a cross-fade.
constexpr const char* Controller = R"({
  "parameters": [ { "name": "Go", "type": "Trigger" } ],
  "layers": [ { "name": "Base Layer",
    "states": [
      { "name": "Bob", "clip": { "loop": true, "curves": [
          { "type": "Transform", "property": "m_LocalPosition.y", "keys": [[0, 0], [0.5, 1], [1, 0]] },
          { "type": "Transform", "property": "m_LocalScale.x", "keys": [[0, 1], [1, 2]] },
          { "type": "Transform", "property": "m_LocalScale.y", "keys": [[0, 1], [1, 2]] },
          { "path": "Tip", "type": "Transform", "property": "m_LocalPosition.z", "keys": [[0, 0], [1, 3]] } ] } },
      { "name": "Sway", "clip": { "loop": true, "curves": [
          { "type": "Transform", "property": "m_LocalPosition.x", "keys": [[0, -1], [0.5, 1], [1, -1]] },
          { "type": "Transform", "property": "m_LocalScale.x", "keys": [[0, 2], [1, 1]] } ] } } ],
    "transitions": [ { "from": "Bob", "to": "Sway", "duration": 0.25,
                       "conditions": [ { "parameter": "Go", "mode": "If" } ] },
                     { "from": "Sway", "to": "Bob", "hasExitTime": true, "exitTime": 2, "duration": 0.25 } ] } ] })";

// Calls the two evaluation passes directly instead of stepping the world, so the rest of a frame
// is not in the figure.
void BM_Animators200Constraints200(benchmark::State& state) {
  engine::testing::TestWorld world;
  engine::Ref<engine::AnimatorController> controller = engine::AnimatorController::FromJson(Controller);
  std::vector<engine::Animator*> animators;
  for (int i = 0; i < 200; ++i) {
    engine::GameObject* go = engine::GameObject::Create("animated");
    // The Bob clip has a curve with the path "Tip", so each animated object needs a child of that
    // name.
    engine::GameObject::Create("Tip")->GetTransform()->SetParent(go->GetTransform());
    auto* a = go->AddComponent<engine::Animator>();
    a->SetRuntimeAnimatorController(controller.Get());
    animators.push_back(a);
  }
  // Follower i sits halfway between animators i and i + 1, at weight 0.5 each. The modulo closes
  // the ring: follower 199 uses animators 199 and 0.
  for (int i = 0; i < 200; ++i) {
    auto* c = engine::GameObject::Create("follower")->AddComponent<engine::PositionConstraint>();
    c->AddSource({engine::Ref<engine::Transform>(animators[static_cast<size_t>(i)]->GetTransform()), 0.5f});
    c->AddSource({engine::Ref<engine::Transform>(animators[static_cast<size_t>((i + 1) % 200)]->GetTransform()), 0.5f});
  }
  // One untimed step lets the new components start before measuring.
  world.Step();
  int frame = 0;
  for (auto _ : state) {
    // On every 30th iteration the trigger is set on every third animator (0, 3, ... 198, which
    // makes 67), so the timing includes cross-fades as well as steady looping.
    if (++frame % 30 == 0) {
      for (size_t i = 0; i < animators.size(); i += 3) animators[i]->SetTrigger("Go");
    }
    // Animators go first because the constraints read the positions they write.
    engine::AnimationSystem::EvaluateAnimators();
    engine::AnimationSystem::EvaluateConstraints();
  }
}
BENCHMARK(BM_Animators200Constraints200)->Unit(benchmark::kMicrosecond);

// One decoded frame per iteration, from the start again at the end of the movie.
void BM_Decode720p(benchmark::State& state) {
  engine::VideoDecoder decoder(TM_MOVIE_DIR "/bench720.mkv");
  engine::DecodedFrame frame;
  // Length of one frame in seconds; at 25 fps this is 0.04.
  const double frameSeconds = 1.0 / decoder.Info().frameRate;
  double movieSeconds = 0;
  for (auto _ : state) {
    // Next returns false at the end of the movie. The iteration that wraps also pays for the seek,
    // and still yields one frame.
    if (!decoder.Next(frame)) {
      decoder.Seek(0);
      decoder.Next(frame);
    }
    movieSeconds += frameSeconds;
    benchmark::DoNotOptimize(frame.pixels->data());
  }
  // kIsRate divides the total by the measured time: 250 frames of 0.04 s are 10 s of movie, and
  // decoding them in 2 s reports 5.
  state.counters["realtime"] = benchmark::Counter(movieSeconds, benchmark::Counter::kIsRate);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Decode720p)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
