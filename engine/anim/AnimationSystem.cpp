/*
 * Keeps the lists of live animators, directors, video players and constraints, and runs each list
 * once per frame from the engine's loop. Every Add goes through Joined, which registers the four
 * frame steps when it first meets a new engine. Remove works on the lists alone and never joins a
 * loop.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/Constraint.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/anim/VideoPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// The offsets put constraints last, so they see the poses that animators and directors wrote in
// the same frame.
constexpr int DirectorOrder = LoopOrder::Animators + 10;
constexpr int VideoOrder = LoopOrder::Animators + 15;
constexpr int ConstraintOrder = LoopOrder::Animators + 20;

template <class T>
struct LiveList {
  std::vector<T*> items;
  std::vector<Ref<T>> snapshot;  // reused every frame: callbacks may enable, disable or destroy
  void Add(T* item) {
    // Adding an item twice keeps one entry, so it is not run twice a frame.
    if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
  }
  void Remove(T* item) { std::erase(items, item); }
  template <class F>
  void ForEach(F&& f) {
    // Walks a copy, so callbacks may change items. An item removed earlier in the pass is skipped,
    // and one added now waits for the next frame. An exception is logged and the rest still run.
    // The callback must not start ForEach on the same list, as that would overwrite the copy being
    // walked.
    snapshot.assign(items.begin(), items.end());
    for (Ref<T>& item : snapshot) {
      if (!item || std::find(items.begin(), items.end(), item.Raw()) == items.end()) continue;
      try {
        f(*item);
      } catch (const std::exception& e) {
        Log::Exception(e);
      }
    }
    // Gives up the references between frames while the vector keeps its capacity.
    snapshot.clear();
  }
};

struct SystemState {
  uint64_t generation = 0;
  LiveList<Animator> animators;
  LiveList<PlayableDirector> directors;
  LiveList<Constraint> constraints;
  LiveList<VideoPlayer> videoPlayers;
};

SystemState& S() {
  static SystemState state;
  return state;
}

// Joins the running engine's loop once; another engine's leftovers are dropped.
SystemState& Joined() {
  SystemState& s = S();
  Engine* engine = Engine::Current();
  if (engine && s.generation != engine->Generation()) {
    // Resetting also clears the generation, so it is set again right after; otherwise each Add
    // would register the steps once more.
    s = SystemState{};
    s.generation = engine->Generation();
    engine->Loop().Add(LoopPhase::PreLateUpdate, LoopOrder::Animators, &AnimationSystem::EvaluateAnimators);
    engine->Loop().Add(LoopPhase::PreLateUpdate, DirectorOrder, &AnimationSystem::EvaluateDirectors);
    engine->Loop().Add(LoopPhase::PreLateUpdate, VideoOrder, &AnimationSystem::UpdateVideoPlayers);
    engine->Loop().Add(LoopPhase::PreLateUpdate, ConstraintOrder, &AnimationSystem::EvaluateConstraints);
    // Empties the lists but keeps the generation, so an Add during shutdown does not join the same
    // engine again.
    engine->AddShutdownHook([] { S() = SystemState{S().generation}; });
  }
  return s;
}

}  // namespace

void AnimationSystem::Add(Animator* animator) { Joined().animators.Add(animator); }
void AnimationSystem::Remove(Animator* animator) { S().animators.Remove(animator); }
void AnimationSystem::Add(Constraint* constraint) { Joined().constraints.Add(constraint); }
void AnimationSystem::Remove(Constraint* constraint) { S().constraints.Remove(constraint); }

void AnimationSystem::Add(PlayableDirector* director) { Joined().directors.Add(director); }
void AnimationSystem::Remove(PlayableDirector* director) { S().directors.Remove(director); }

void AnimationSystem::Add(VideoPlayer* player) { Joined().videoPlayers.Add(player); }
void AnimationSystem::Remove(VideoPlayer* player) { S().videoPlayers.Remove(player); }

void AnimationSystem::UpdateVideoPlayers() {
  const float dt = Time::DeltaTime();
  S().videoPlayers.ForEach([dt](VideoPlayer& p) { p.UpdateFrame(dt); });
}

void AnimationSystem::EvaluateDirectors() {
  S().directors.ForEach([](PlayableDirector& d) { d.EvaluateFrame(); });
}

void AnimationSystem::EvaluateAnimators() {
  const float dt = Time::DeltaTime();
  S().animators.ForEach([dt](Animator& a) { a.Update(dt); });
}

void AnimationSystem::EvaluateConstraints() {
  S().constraints.ForEach([](Constraint& c) {
    // An inactive constraint stays in the list and is asked again every frame.
    if (c.ConstraintActive()) c.Evaluate();
  });
}

}  // namespace engine
