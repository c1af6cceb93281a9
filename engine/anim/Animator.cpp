/*
 * Plays an AnimatorController on the object: it advances each layer's state, fires clip events,
 * takes transitions and writes the blended curve values. Bind turns the controller into runtime
 * parameters, layers and channels, with layers, states and parameters at the same indexes as in
 * the controller. Public calls bind on demand through EnsureBound, so the animator can be used
 * before its first frame. Update first moves time and state for all layers, then samples and
 * blends them into shared value buffers, and writes each channel once at the end.
 */
#include "engine/anim/Animator.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/NamedMethods.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

void Animator::Reflect(Reflector& r) {
  Behaviour::Reflect(r);
  r.Field("m_Controller", m_controller);
  r.Field("m_Speed", m_speed);
  r.Field("m_KeepAnimatorStateOnDisable", m_keepStateOnDisable);
}

void Animator::SetRuntimeAnimatorController(AnimatorController* controller) {
  m_controller.SetAsset(Ref<AnimatorController>(controller));
  // Marked dirty even for the same controller, so setting it again restarts the layers and resets
  // the parameters.
  m_dirty = true;
  EnsureBound();
}

void Animator::OnEnable() {
  AnimationSystem::Add(this);
  // With m_keepStateOnDisable a bound animator goes on where it stopped. Otherwise the next use
  // binds again, back to the default states and parameter values.
  if (!m_keepStateOnDisable || !m_bound) m_dirty = true;
}

void Animator::OnDisable() { AnimationSystem::Remove(this); }

void Animator::Rebind() {
  m_dirty = true;
  EnsureBound();
}

void Animator::EnsureBound() {
  // Comparing the asset also catches a controller that was changed through the reflected field and
  // not through the setter.
  if (m_dirty || m_bound != m_controller.Asset()) Bind();
}

void Animator::Bind() {
  m_dirty = false;
  m_bound = m_controller.Asset();
  m_parameters.clear();
  m_layers.clear();
  m_channels.clear();
  m_defaults.clear();
  m_rotationOwners.clear();
  // Without a controller everything stays empty and Update returns at once.
  if (!m_bound) return;
  for (const auto& p : m_bound->Parameters()) {
    // The controller's order must be kept, because conditions refer to parameters by index.
    m_parameters.push_back({p.nameHash, p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
  }
  Transform* root = GetTransform();
  for (const auto& layerDef : m_bound->Layers()) {
    LayerRuntime layer;
    layer.weight = layerDef.defaultWeight;
    layer.current = layerDef.defaultState;
    for (const auto& stateDef : layerDef.states) {
      StateRuntime state;
      if (stateDef.clip) {
        for (const auto& curve : stateDef.clip->Curves()) {
          AnimationChannel channel;
          std::string error;
          // A curve that cannot be bound is logged and left out; the state's other curves still
          // play.
          if (!AnimationChannel::Resolve(*root, curve.path, curve.type, curve.property, channel, error)) {
            Log::Warning(fmt::format("Animator on '{}', state '{}': {}", Name(), stateDef.name, error));
            continue;
          }
          int index = -1;
          for (size_t i = 0; i < m_channels.size(); ++i) {
            // Curves of different states or layers that drive the same value share one channel.
            // That is what lets them blend instead of overwriting each other.
            if (m_channels[i].SameTarget(channel)) index = static_cast<int>(i);
          }
          if (index < 0) {
            index = static_cast<int>(m_channels.size());
            // The default is the value the object has at this moment, so a Rebind in the middle of
            // playing takes the animated pose as the new default. It is pushed together with the
            // channel, as both lists share one index.
            m_defaults.push_back(channel.Get());
            // Four channels for x, y, z and w of one rotation list their transform only once.
            if (Transform* owner = channel.RotationOwner();
                owner && std::find(m_rotationOwners.begin(), m_rotationOwners.end(), owner) == m_rotationOwners.end()) {
              m_rotationOwners.push_back(owner);
            }
            m_channels.push_back(std::move(channel));
          }
          // Holds a pointer into the clip's curve list, so no curve may be added to a clip while
          // an animator is bound to it.
          state.curves.push_back({&curve.curve, index});
          // The layer collects the channels of all its states, so a value that only some states
          // animate returns to its default in the others.
          if (std::find(layer.channels.begin(), layer.channels.end(), index) == layer.channels.end()) {
            layer.channels.push_back(index);
          }
        }
      }
      // Runtime instances made from the controller's definitions, so the callbacks run on objects
      // this animator holds.
      for (const auto& def : stateDef.behaviours) state.behaviours.push_back(InstantiateStateBehaviour(def));
      layer.states.push_back(std::move(state));
    }
    m_layers.push_back(std::move(layer));
  }
  // The buffers get their size here, one slot per channel, so that Update can fill them without
  // resizing.
  m_values.assign(m_channels.size(), 0.0f);
  m_layerValues.assign(m_channels.size(), 0.0f);
  m_nextValues.assign(m_channels.size(), 0.0f);
}

// Parameters.

Animator::Parameter* Animator::FindParameter(int id, std::string_view name, AnimatorControllerParameterType type) {
  // Binding comes first, because a later Bind would reset the parameter that is about to be set.
  EnsureBound();
  for (Parameter& p : m_parameters) {
    if (p.hash != id) continue;
    if (p.type == type) return &p;
    // A wrong type or an unknown parameter is only logged: setters then do nothing and getters
    // return their fallback.
    Log::Warning(fmt::format("Animator on '{}': parameter '{}' is of another type", Name(),
                             name.empty() ? std::to_string(id) : std::string(name)));
    return nullptr;
  }
  Log::Warning(fmt::format("Animator on '{}': parameter '{}' does not exist", Name(),
                           name.empty() ? std::to_string(id) : std::string(name)));
  return nullptr;
}

// Defines setter and getter by name and by id for one parameter type. SetFloat("Speed", 2) hashes
// the name, finds the Float parameter with that hash and stores 2 in its f. The name is passed
// along only for the warning text, so the id forms log the number.
#define TM_ANIMATOR_PARAMETER(Setter, Getter, Cpp, Member, Type, Fallback)                                 \
  void Animator::Setter(std::string_view name, Cpp value) {                                               \
    if (Parameter* p = FindParameter(StringToHash(name), name, AnimatorControllerParameterType::Type)) \
      p->Member = value;                                                                                  \
  }                                                                                                       \
  void Animator::Setter(int id, Cpp value) {                                                              \
    if (Parameter* p = FindParameter(id, {}, AnimatorControllerParameterType::Type)) p->Member = value;   \
  }                                                                                                       \
  Cpp Animator::Getter(std::string_view name) {                                                           \
    Parameter* p = FindParameter(StringToHash(name), name, AnimatorControllerParameterType::Type);        \
    return p ? p->Member : Fallback;                                                                      \
  }                                                                                                       \
  Cpp Animator::Getter(int id) {                                                                          \
    Parameter* p = FindParameter(id, {}, AnimatorControllerParameterType::Type);                          \
    return p ? p->Member : Fallback;                                                                      \
  }

TM_ANIMATOR_PARAMETER(SetBool, GetBool, bool, b, Bool, false)
TM_ANIMATOR_PARAMETER(SetInteger, GetInteger, int, i, Int, 0)
TM_ANIMATOR_PARAMETER(SetFloat, GetFloat, float, f, Float, 0.0f)
#undef TM_ANIMATOR_PARAMETER

void Animator::SetTrigger(std::string_view name) {
  // A trigger uses the same flag as a bool, but it stays set only until a transition with it as a
  // condition is taken or ResetTrigger is called.
  if (Parameter* p = FindParameter(StringToHash(name), name, AnimatorControllerParameterType::Trigger)) p->b = true;
}
void Animator::SetTrigger(int id) {
  if (Parameter* p = FindParameter(id, {}, AnimatorControllerParameterType::Trigger)) p->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (Parameter* p = FindParameter(StringToHash(name), name, AnimatorControllerParameterType::Trigger)) p->b = false;
}
void Animator::ResetTrigger(int id) {
  if (Parameter* p = FindParameter(id, {}, AnimatorControllerParameterType::Trigger)) p->b = false;
}

// Layers and states.

int Animator::LayerCount() {
  EnsureBound();
  return static_cast<int>(m_layers.size());
}

std::string Animator::GetLayerName(int layerIndex) {
  EnsureBound();
  // Without a controller there are no layers, so this check throws for every index before m_bound
  // is used.
  if (layerIndex < 0 || layerIndex >= static_cast<int>(m_layers.size())) {
    throw ArgumentOutOfRangeException(fmt::format("no animator layer {}", layerIndex));
  }
  return m_bound->Layers()[static_cast<size_t>(layerIndex)].name;
}

int Animator::GetLayerIndex(std::string_view name) {
  EnsureBound();
  if (!m_bound) return -1;
  const auto& layers = m_bound->Layers();
  for (size_t i = 0; i < layers.size(); ++i) {
    if (layers[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

float Animator::GetLayerWeight(int layerIndex) {
  // Called for its binding and range check; the name itself is not used.
  GetLayerName(layerIndex);
  return m_layers[static_cast<size_t>(layerIndex)].weight;
}

void Animator::SetLayerWeight(int layerIndex, float weight) {
  GetLayerName(layerIndex);
  // Stored as given. Update clamps it to 0..1 and always plays layer 0 at full weight.
  m_layers[static_cast<size_t>(layerIndex)].weight = weight;
}

float Animator::StateLength(int layerIndex, int state) const {
  // No checks here: the animator must be bound and both indexes valid.
  return m_bound->Layers()[static_cast<size_t>(layerIndex)].states[static_cast<size_t>(state)].length;
}

AnimatorStateInfo Animator::StateInfo(int layer, int state, double time) const {
  const AnimatorState& def = m_bound->Layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
  AnimatorStateInfo info;
  info.fullPathHash = def.fullPathHash;
  info.shortNameHash = def.nameHash;
  info.length = def.length;
  info.speed = def.speed;
  info.loop = def.loop;
  // Not wrapped for loops, so a state of length 2 at time 5 reports 2.5. A state without length
  // reports 0.
  info.normalizedTime = def.length > 0 ? static_cast<float>(time / def.length) : 0.0f;
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layerIndex) {
  EnsureBound();
  // Without a controller this returns an empty info, whereas the calls that go through
  // GetLayerName throw.
  if (!m_bound) return {};
  GetLayerName(layerIndex);
  const LayerRuntime& layer = m_layers[static_cast<size_t>(layerIndex)];
  // During a fade this is still the state being left, until FinishTransition makes the target
  // current.
  return StateInfo(layerIndex, layer.current, layer.time);
}

bool Animator::IsInTransition(int layerIndex) {
  GetLayerName(layerIndex);
  return m_layers[static_cast<size_t>(layerIndex)].next >= 0;
}

// Transitions.

bool Animator::ConditionsHold(const AnimatorStateTransition& t, double previousTime, double time, bool loops) const {
  if (t.hasExitTime) {
    const double e = t.exitTime;
    // Times are in units of the state's length. With exitTime 0.75, a step from 1.7 to 1.8 gives
    // floors 0 and 1, so it passes; a step from 1.8 to 1.9 gives 1 and 1 and does not. An exitTime
    // of 1 or more counts the total time played, so 2.5 holds from the middle of the third loop
    // on.
    if (loops && e < 1.0) {
      // A looping state passes exitTime once per loop.
      if (!(std::floor(time - e) >= 0 && std::floor(time - e) > std::floor(previousTime - e))) return false;
    } else if (time < e) {
      return false;
    }
  }
  for (const AnimatorCondition& c : t.conditions) {
    const Parameter& p = m_parameters[static_cast<size_t>(c.parameter)];
    // Ints are compared as floats, so one threshold serves both types; bools and triggers are read
    // through b.
    const float v = p.type == AnimatorControllerParameterType::Float ? p.f : static_cast<float>(p.i);
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::If: ok = p.b; break;
      case AnimatorConditionMode::IfNot: ok = !p.b; break;
      case AnimatorConditionMode::Greater: ok = v > c.threshold; break;
      case AnimatorConditionMode::Less: ok = v < c.threshold; break;
      case AnimatorConditionMode::Equals: ok = v == c.threshold; break;
      case AnimatorConditionMode::NotEqual: ok = v != c.threshold; break;
    }
    // All conditions must hold. A transition without any depends on its exit time alone, or holds
    // at once when it has none.
    if (!ok) return false;
  }
  return true;
}

const AnimatorStateTransition* Animator::FindTransition(int layerIndex) {
  const LayerRuntime& layer = m_layers[static_cast<size_t>(layerIndex)];
  const auto& def = m_bound->Layers()[static_cast<size_t>(layerIndex)];
  const float length = StateLength(layerIndex, layer.current);
  const bool loops = def.states[static_cast<size_t>(layer.current)].loop;
  // A state without length counts as played once, so if it does not loop, an exitTime of up to 1
  // is already reached.
  const double n = length > 0 ? layer.time / length : 1.0;
  const double prev = length > 0 ? layer.previousTime / length : 1.0;
  // The first pass tries the transitions from any state (from is -1), the second those of the
  // current state. Within a pass the first in the controller's order that holds is taken.
  for (int pass = 0; pass < 2; ++pass) {
    for (const AnimatorStateTransition& t : def.transitions) {
      if (pass == 0 && t.from != -1) continue;
      if (pass == 1 && t.from != layer.current) continue;
      // Without this, a transition from any state could restart its own target frame after frame
      // while its conditions hold.
      if (t.from == -1 && !t.canTransitionToSelf && t.to == layer.current) continue;
      if (ConditionsHold(t, prev, n, loops)) return &t;
    }
  }
  return nullptr;
}

void Animator::ConsumeTriggers(const AnimatorStateTransition& t) {
  for (const AnimatorCondition& c : t.conditions) {
    Parameter& p = m_parameters[static_cast<size_t>(c.parameter)];
    // Only triggers named in the conditions of the transition taken are reset; plain bools keep
    // their value.
    if (p.type == AnimatorControllerParameterType::Trigger) p.b = false;
  }
}

void Animator::StartTransition(int layerIndex, const AnimatorStateTransition& t) {
  LayerRuntime& layer = m_layers[static_cast<size_t>(layerIndex)];
  // Done before the callbacks, so a trigger that a callback sets again is kept for a later
  // transition.
  ConsumeTriggers(t);
  // The offset is a fraction of the target's length: 0.25 of a state 2 seconds long starts it at
  // 0.5 seconds.
  const double start = static_cast<double>(t.offset) * StateLength(layerIndex, t.to);
  // Without a duration there is no fade: the old state exits and the new one enters within this
  // call.
  if (t.duration <= 0) {
    const AnimatorStateInfo leaving = StateInfo(layerIndex, layer.current, layer.time);
    for (auto& b : layer.states[static_cast<size_t>(layer.current)].behaviours) b->OnStateExit(*this, leaving, layerIndex);
    layer.current = t.to;
    layer.time = layer.previousTime = start;
    // Makes the next Update move previousTime back by a tiny step. FireEvents excludes
    // previousTime itself, so an event exactly at the start time would otherwise not fire.
    layer.fresh = true;
    const AnimatorStateInfo entering = StateInfo(layerIndex, layer.current, layer.time);
    for (auto& b : layer.states[static_cast<size_t>(layer.current)].behaviours) b->OnStateEnter(*this, entering, layerIndex);
    return;
  }
  // With a fade the target enters now and runs beside the current state, whose OnStateExit waits
  // for FinishTransition.
  layer.next = t.to;
  layer.nextTime = layer.nextPreviousTime = start;
  layer.nextFresh = true;
  layer.fadeElapsed = 0;
  layer.fadeDuration = t.duration;
  const AnimatorStateInfo entering = StateInfo(layerIndex, layer.next, layer.nextTime);
  for (auto& b : layer.states[static_cast<size_t>(layer.next)].behaviours) b->OnStateEnter(*this, entering, layerIndex);
}

void Animator::FinishTransition(int layerIndex) {
  LayerRuntime& layer = m_layers[static_cast<size_t>(layerIndex)];
  const AnimatorStateInfo leaving = StateInfo(layerIndex, layer.current, layer.time);
  // Only the exit is reported here, as the target had its OnStateEnter when the fade began.
  for (auto& b : layer.states[static_cast<size_t>(layer.current)].behaviours) b->OnStateExit(*this, leaving, layerIndex);
  layer.current = layer.next;
  // The target keeps the time it reached during the fade, so the pose does not jump when it
  // becomes current.
  layer.time = layer.nextTime;
  layer.previousTime = layer.nextPreviousTime;
  layer.next = -1;
}

// Events and sampling.

void Animator::FireEvents(int layerIndex, int state, double previousTime, double time) {
  const AnimatorState& def = m_bound->Layers()[static_cast<size_t>(layerIndex)].states[static_cast<size_t>(state)];
  // Time that runs backwards, as with a negative speed, fires no events.
  if (!def.clip || def.clip->Events().empty() || time < previousTime) return;
  const double length = def.length;
  for (const AnimationEvent& e : def.clip->Events()) {
    int crossings = 0;
    if (def.loop && length > 0) {
      // Event times e + k * length for every k the frame passed.
      const double first = std::ceil((previousTime - e.time) / length);
      // With length 1, an event at 0.25 and a step from 0.9 to 2.3, k starts at 1 and the times
      // 1.25 and 2.25 are passed, so the event fires twice. Starting at 0 or above leaves out
      // loops before the state's beginning.
      for (double k = std::max(0.0, first); e.time + k * length <= time; k += 1.0) {
        // A time equal to previousTime belongs to the step before and must not fire again.
        if (e.time + k * length > previousTime) ++crossings;
      }
    } else if (e.time > previousTime && e.time <= time) {
      // Without looping the event fires once, in the step that reaches its time.
      crossings = 1;
    }
    for (int i = 0; i < crossings; ++i) {
      bool received = false;
      // Every MonoBehaviour on this object that has the method is called, not just the first;
      // parents and children are not searched.
      for (MonoBehaviour* mb : GetGameObject()->GetComponents<MonoBehaviour>()) {
        if (!NamedMethods::Has(*mb, e.functionName)) continue;
        received = true;
        try {
          // An exception in one receiver is logged and the remaining receivers are still called.
          NamedMethods::Call(*mb, e.functionName, e.arguments);
        } catch (const std::exception& ex) {
          Log::Exception(ex);
        }
      }
      if (!received) {
        Log::Error(fmt::format("AnimationEvent '{}' on animator '{}' has no receiver", e.functionName, Name()));
      }
    }
  }
}

void Animator::Sample(int layerIndex, int state, double time, std::vector<float>& values) const {
  const AnimatorState& def = m_bound->Layers()[static_cast<size_t>(layerIndex)].states[static_cast<size_t>(state)];
  const double length = def.length;
  double t = time;
  // A looping state of length 2 at time 5 is sampled at 1. One that does not loop holds its last
  // pose after the end, and times below 0 sample the start.
  if (length > 0) t = def.loop ? std::fmod(std::max(0.0, time), length) : std::clamp(time, 0.0, length);
  for (const CurveBinding& cb : m_layers[static_cast<size_t>(layerIndex)].states[static_cast<size_t>(state)].curves) {
    // Writes only the channels this state has curves for; the others keep the defaults the caller
    // put there.
    values[static_cast<size_t>(cb.channel)] = cb.curve->Evaluate(static_cast<float>(t));
  }
}

void Animator::Update(float deltaSeconds) {
  EnsureBound();
  if (!m_bound) return;
  Ref<Animator> keep(this);  // callbacks may destroy the animator
  for (size_t li = 0; li < m_layers.size() && !IsDestroyed(); ++li) {
    const int layerIndex = static_cast<int>(li);
    LayerRuntime& layer = m_layers[li];
    const auto& def = m_bound->Layers()[li];
    // The default state's OnStateEnter comes in the first Update after a Bind, not from Bind
    // itself.
    if (!layer.entered) {
      layer.entered = true;
      const AnimatorStateInfo info = StateInfo(layerIndex, layer.current, layer.time);
      for (auto& b : layer.states[static_cast<size_t>(layer.current)].behaviours) b->OnStateEnter(*this, info, layerIndex);
    }
    // Both speeds multiply: a state at 0.5 on an animator at 2 plays at normal speed.
    const double speed = static_cast<double>(def.states[static_cast<size_t>(layer.current)].speed) * m_speed;
    // A state that began this frame fires the events at its start.
    layer.previousTime = layer.fresh ? layer.time - 1e-9 : layer.time;
    layer.fresh = false;
    layer.time += deltaSeconds * speed;
    FireEvents(layerIndex, layer.current, layer.previousTime, layer.time);
    // While fading, the target also advances, at its own speed, and fires its own events.
    if (layer.next >= 0) {
      const double nextSpeed = static_cast<double>(def.states[static_cast<size_t>(layer.next)].speed) * m_speed;
      layer.nextPreviousTime = layer.nextFresh ? layer.nextTime - 1e-9 : layer.nextTime;
      layer.nextFresh = false;
      layer.nextTime += deltaSeconds * nextSpeed;
      FireEvents(layerIndex, layer.next, layer.nextPreviousTime, layer.nextTime);
      // The fade runs on the frame's delta alone, so neither speed makes it shorter or longer.
      layer.fadeElapsed += deltaSeconds;
    }
    const AnimatorStateInfo info = StateInfo(layerIndex, layer.current, layer.time);
    for (auto& b : layer.states[static_cast<size_t>(layer.current)].behaviours) b->OnStateUpdate(*this, info, layerIndex);
    // A running fade cannot be interrupted: transitions are searched only when none is active, and
    // after a fade ends the search starts again in the next Update.
    if (layer.next >= 0) {
      if (layer.fadeElapsed >= layer.fadeDuration) FinishTransition(layerIndex);
    } else if (const AnimatorStateTransition* t = FindTransition(layerIndex)) {
      StartTransition(layerIndex, *t);
    }
  }
  // Callbacks may have destroyed the animator or asked for a new binding, so nothing is written
  // then.
  if (IsDestroyed() || m_dirty) return;
  // Write defaults, then every layer over the one below by its weight.
  std::copy(m_defaults.begin(), m_defaults.end(), m_values.begin());
  // Each layer moves the result towards its own value by its weight: with 10 from the base layer
  // and 20 at weight 0.25 above it, the result is 12.5.
  for (size_t li = 0; li < m_layers.size(); ++li) {
    LayerRuntime& layer = m_layers[li];
    if (layer.channels.empty()) continue;
    // Starting from the defaults gives a value to channels that other states of the layer animate
    // but this one does not.
    for (int ch : layer.channels) m_layerValues[static_cast<size_t>(ch)] = m_defaults[static_cast<size_t>(ch)];
    Sample(static_cast<int>(li), layer.current, layer.time, m_layerValues);
    if (layer.next >= 0) {
      for (int ch : layer.channels) m_nextValues[static_cast<size_t>(ch)] = m_defaults[static_cast<size_t>(ch)];
      Sample(static_cast<int>(li), layer.next, layer.nextTime, m_nextValues);
      // The blend is linear: 0.1 seconds into a fade of 0.4 gives 0.25 of the target and 0.75 of
      // the current state.
      const float progress = layer.fadeDuration > 0 ? std::clamp(layer.fadeElapsed / layer.fadeDuration, 0.0f, 1.0f) : 1.0f;
      for (int ch : layer.channels) {
        const auto c = static_cast<size_t>(ch);
        m_layerValues[c] += (m_nextValues[c] - m_layerValues[c]) * progress;
      }
    }
    // The lowest layer ignores its weight, so there is always a full pose beneath the others.
    const float weight = li == 0 ? 1.0f : std::clamp(layer.weight, 0.0f, 1.0f);
    for (int ch : layer.channels) {
      const auto c = static_cast<size_t>(ch);
      // Channels the layer does not animate are not touched and keep the result of the layers
      // below.
      m_values[c] += (m_layerValues[c] - m_values[c]) * weight;
    }
  }
  // Each channel is written once, after all blending, so setters see only the final value and not
  // the steps between layers.
  for (size_t c = 0; c < m_channels.size(); ++c) m_channels[c].Set(m_values[c]);
  for (Transform* t : m_rotationOwners) {
    // The parts of a rotation were blended and written separately and may no longer form a unit
    // quaternion, so the whole value goes through the setter once more. This must follow the
    // channel writes. A transform destroyed since the binding is skipped.
    if (!t->IsDestroyed()) t->SetLocalRotation(t->LocalRotation());
  }
}

}  // namespace engine
