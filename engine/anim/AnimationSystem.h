#pragma once
// AnimationSystem: after the scripts' Update of every frame it evaluates the enabled animators,
// then the timeline directors, then the constraints, in the order they were enabled (the frame's
// PreLateUpdate phase, before LateUpdate). It joins each engine's player loop the first time one of
// them is enabled.

namespace engine {

class Animator;
class Constraint;

class AnimationSystem {
 public:
  static void Add(Animator* animator);
  static void Remove(Animator* animator);
  static void Add(Constraint* constraint);
  static void Remove(Constraint* constraint);

  // The frame's work, callable directly (benchmarks): every enabled animator with the scaled delta,
  // every active constraint.
  static void EvaluateAnimators();
  static void EvaluateConstraints();
};

}  // namespace engine
