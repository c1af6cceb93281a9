#pragma once
// AnimatorController: the state machines an Animator runs, authored as JSON under content/:
//   { "parameters": [ { "name": "Show", "type": "Trigger" },          (Trigger, Bool, Int, Float)
//                     { "name": "Speed", "type": "Float", "default": 1 } ],
//     "layers": [ { "name": "Base Layer", "weight": 1, "defaultState": "Idle",   (default: the first)
//       "states": [ { "name": "Idle",
//                     "clip": "anim/idle" | { ...clip JSON as in AnimationClip.h... },   (optional)
//                     "speed": 1, "loop": true, "length": 1,   (loop and length default to the clip's;
//                                                               a state without a clip lasts 1 s)
//                     "behaviours": [ { "type": "MyStateBehaviour", "fields": { ... } } ] } ],
//       "transitions": [ { "from": "Idle",           ("Any State", or left out: from any state)
//                          "to": "Shown",
//                          "conditions": [ { "parameter": "Show", "mode": "If" } ],
//                              (If, IfNot for triggers and bools; Greater, Less, Equals, NotEqual
//                               with "threshold" for ints and floats)
//                          "hasExitTime": false, "exitTime": 1,   (normalised time)
//                          "duration": 0.25,                      (seconds of cross-fade)
//                          "offset": 0,                           (normalised start of the target)
//                          "canTransitionToSelf": true } ] } ] }  (any-state transitions only)
// Every name is checked when the file loads: an unknown state, parameter, mode or behaviour type
// fails the load naming the file and the member.

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class AnimationClip;

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

struct AnimatorControllerParameter {
  std::string name;
  int nameHash = 0;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  int parameter = 0;  // index into the parameters
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0;
};

struct AnimatorStateTransition {
  int from = -1;  // state index, -1 for any state
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;
  float duration = 0;
  float offset = 0;
  bool canTransitionToSelf = true;
};

struct StateBehaviourDefinition {
  std::string type;
  std::string fieldsJson;  // the "fields" object as JSON text ("{}" when absent)
};

struct AnimatorState {
  std::string name;
  int nameHash = 0;       // of the short name
  int fullPathHash = 0;   // of "<layer>.<state>"
  Ref<AnimationClip> clip;
  float speed = 1;
  bool loop = false;
  float length = 1;
  std::vector<StateBehaviourDefinition> behaviours;
};

struct AnimatorControllerLayer {
  std::string name;
  float defaultWeight = 1;
  int defaultState = 0;
  std::vector<AnimatorState> states;
  std::vector<AnimatorStateTransition> transitions;  // in file order
};

class AnimatorController : public Object {
 public:
  std::string_view TypeName() const override { return "AnimatorController"; }

  std::vector<AnimatorControllerParameter>& Parameters() noexcept { return m_parameters; }
  const std::vector<AnimatorControllerParameter>& Parameters() const noexcept { return m_parameters; }
  std::vector<AnimatorControllerLayer>& Layers() noexcept { return m_layers; }
  const std::vector<AnimatorControllerLayer>& Layers() const noexcept { return m_layers; }

  // Builds a controller from its JSON text; throws JsonFieldError (pointer and problem) or
  // JsonSyntaxError. `what` names the source in syntax errors.
  static Ref<AnimatorController> FromJson(std::string_view text, std::string_view what = "controller");
  // Fills in the name hashes and full-path hashes after a controller was built in code.
  void ComputeHashes();

 private:
  std::vector<AnimatorControllerParameter> m_parameters;
  std::vector<AnimatorControllerLayer> m_layers;
};

// The JSON form of a clip (AnimationClip.h); throws JsonFieldError or JsonSyntaxError.
Ref<AnimationClip> AnimationClipFromJson(std::string_view text, std::string_view what = "clip");

}  // namespace engine
