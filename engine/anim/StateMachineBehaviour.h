#pragma once
// StateMachineBehaviour: code attached to an animator state by its registered type name (with
// fields read as a data asset's). Every animator gets its own instances when it binds its controller.
// Register types with ENGINE_ASSET in the module's RegisterTypes_<library>().

#include <string>

#include "engine/anim/AnimatorStateInfo.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class Animator;
struct StateBehaviourDefinition;

class StateMachineBehaviour : public Object {
 public:
  // The state was entered, is being evaluated (once per animator evaluation), was left.
  virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) {
    (void)animator, (void)stateInfo, (void)layerIndex;
  }
  virtual void OnStateUpdate(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) {
    (void)animator, (void)stateInfo, (void)layerIndex;
  }
  virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) {
    (void)animator, (void)stateInfo, (void)layerIndex;
  }

 protected:
  StateMachineBehaviour() = default;
};

// A new instance of a state behaviour with its fields read; throws JsonFieldError (at pointer) when
// the type is not a state behaviour or a field cannot be read.
Ref<StateMachineBehaviour> InstantiateStateBehaviour(const StateBehaviourDefinition& definition,
                                                     const std::string& pointer = "/fields");

}  // namespace engine
