#pragma once
// AnimationSystem: after the scripts' Update of every frame it evaluates the enabled animators,
// then the timeline directors, then the video players, then the constraints, in the order they were enabled (the frame's
// PreLateUpdate phase, before LateUpdate). It joins each engine's player loop the first time one of
// them is enabled.

namespace engine {

class Animator;
class Constraint;
class PlayableDirector;
class VideoPlayer;

class AnimationSystem {
 public:
  static void Add(Animator* animator);
  static void Remove(Animator* animator);
  static void Add(Constraint* constraint);
  static void Remove(Constraint* constraint);
  static void Add(PlayableDirector* director);
  static void Remove(PlayableDirector* director);
  static void Add(VideoPlayer* player);
  static void Remove(VideoPlayer* player);

  // The frame's work, callable directly (benchmarks): every enabled animator with the scaled delta,
  // every playing director, every active constraint.
  static void EvaluateAnimators();
  static void EvaluateDirectors();
  static void EvaluateConstraints();
  // Every enabled video player, after the directors (a timeline sets its clock first).
  static void UpdateVideoPlayers();
};

}  // namespace engine
