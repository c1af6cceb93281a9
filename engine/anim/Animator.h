#pragma once
// Animator: runs an AnimatorController's state machines on its game object. Every frame, after the
// scripts' Update (the animators' place in the frame), each layer advances its state by the scaled
// frame delta times the state's and the animator's speed, takes the first transition whose
// conditions hold (any-state transitions first, then the current state's, in file order; triggers a
// transition uses are consumed), calls the state behaviours, fires the clip events crossed, and
// writes every bound property: layer 0's value (an unanimated property takes the value it had when
// the animator bound), then each further layer over it by its weight; a cross-fade blends the two
// states by its progress. A change requested in one frame (a trigger, a parameter) therefore shows
// in the state information on the next frame.
// Enabling the animator (and Rebind) binds the controller afresh (unless it keeps its state on
// disable, see KeepAnimatorStateOnDisable; Rebind always does): default states, default
// parameter values, new state behaviours, properties resolved again below the game object.
// Parameter names that the controller lacks log a warning and change nothing.

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationChannel.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/AssetRef.h"
#include "engine/core/Behaviour.h"

namespace engine {

class AnimationClip;

class Animator : public Behaviour {
 public:
  std::string_view TypeName() const override { return "Animator"; }
  void Reflect(Reflector& r) override;

  static int StringToHash(std::string_view name) { return AnimatorStringToHash(name); }

  AnimatorController* RuntimeAnimatorController() const noexcept { return m_controller.Asset(); }
  // Sets the controller and binds it afresh.
  void SetRuntimeAnimatorController(AnimatorController* controller);

  // Whether enabling the animator again keeps its states and parameters (true) or binds the
  // controller afresh (false, the default).
  bool KeepAnimatorStateOnDisable() const noexcept { return m_keepStateOnDisable; }
  void SetKeepAnimatorStateOnDisable(bool keep) noexcept { m_keepStateOnDisable = keep; }

  float Speed() const noexcept { return m_speed; }
  void SetSpeed(float speed) { m_speed = speed; }

  // Parameters by name or by StringToHash of the name. A trigger stays set until a transition
  // uses it or ResetTrigger clears it.
  void SetTrigger(std::string_view name);
  void SetTrigger(int id);
  void ResetTrigger(std::string_view name);
  void ResetTrigger(int id);
  void SetBool(std::string_view name, bool value);
  void SetBool(int id, bool value);
  bool GetBool(std::string_view name);
  bool GetBool(int id);
  void SetInteger(std::string_view name, int value);
  void SetInteger(int id, int value);
  int GetInteger(std::string_view name);
  int GetInteger(int id);
  void SetFloat(std::string_view name, float value);
  void SetFloat(int id, float value);
  float GetFloat(std::string_view name);
  float GetFloat(int id);

  int LayerCount();
  // Throws ArgumentOutOfRangeException for a layer the controller lacks.
  std::string GetLayerName(int layerIndex);
  // The index of the named layer, or -1.
  int GetLayerIndex(std::string_view name);
  float GetLayerWeight(int layerIndex);
  void SetLayerWeight(int layerIndex, float weight);
  // The state the layer is in (during a cross-fade: the state it leaves); without a controller, a
  // default state information. Throws ArgumentOutOfRangeException for a layer the controller lacks.
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex);
  bool IsInTransition(int layerIndex);

  // Binds the controller afresh (after the hierarchy below the animator changed).
  void Rebind();
  // Advances and applies by deltaSeconds now (the frame does this with the scaled delta).
  void Update(float deltaSeconds);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Parameter {
    int hash;
    AnimatorControllerParameterType type;
    float f;
    int i;
    bool b;
  };
  struct CurveBinding {
    const AnimationCurve* curve;
    int channel;
  };
  struct StateRuntime {
    std::vector<CurveBinding> curves;
    std::vector<Ref<StateMachineBehaviour>> behaviours;
  };
  struct LayerRuntime {
    std::vector<StateRuntime> states;
    std::vector<int> channels;  // channels any state of the layer animates
    float weight = 1;
    int current = 0;
    double time = 0, previousTime = 0;
    int next = -1;
    double nextTime = 0, nextPreviousTime = 0;
    float fadeElapsed = 0, fadeDuration = 0;
    bool entered = false;  // the current state's enter callbacks ran
    bool fresh = true;     // the current state began this frame: events at its start fire
    bool nextFresh = false;
  };

  void EnsureBound();
  void Bind();
  // The parameter, or null after a warning naming it (name, or the hash when name is empty).
  Parameter* FindParameter(int id, std::string_view name, AnimatorControllerParameterType type);
  AnimatorStateInfo StateInfo(int layer, int state, double time) const;
  const AnimatorStateTransition* FindTransition(int layerIndex);
  // previousTime and time are normalised; a looping state passes an exit time below 1 once per loop.
  bool ConditionsHold(const AnimatorStateTransition& t, double previousTime, double time, bool loops) const;
  void ConsumeTriggers(const AnimatorStateTransition& t);
  void StartTransition(int layerIndex, const AnimatorStateTransition& t);
  void FinishTransition(int layerIndex);
  void FireEvents(int layerIndex, int state, double previousTime, double time);
  void Sample(int layerIndex, int state, double time, std::vector<float>& values) const;
  float StateLength(int layerIndex, int state) const;

  AssetRef<AnimatorController> m_controller;
  float m_speed = 1;

  // Bound state.
  AnimatorController* m_bound = nullptr;
  bool m_dirty = true;
  bool m_keepStateOnDisable = false;
  std::vector<Parameter> m_parameters;
  std::vector<LayerRuntime> m_layers;
  std::vector<AnimationChannel> m_channels;
  std::vector<float> m_defaults;
  std::vector<float> m_values, m_layerValues, m_nextValues;
  std::vector<Transform*> m_rotationOwners;
};

}  // namespace engine
