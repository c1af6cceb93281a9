/*
 * Turns JSON text into an AnimatorController or an AnimationClip and hashes names to ints. The
 * text is parsed into a tree first, then Build or ReadClip walks it from the root, passing down a
 * JSON pointer that grows with each nested member so that a failure names its exact place. Reading
 * order matters: parameters come before layers, and a layer's states before its default state and
 * transitions, because names are resolved to vector indices along the way. The first problem
 * throws and abandons the half-built object, so a caller gets a complete result or an exception.
 * Name hashes are filled in last.
 */
#include "engine/anim/AnimatorController.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/JsonText.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

// Marked noreturn so that functions with a result, such as ReadMode and the stateIndex lambda, may
// end in a call to it without a return statement.
[[noreturn]] void Fail(const std::string& pointer, std::string problem) {
  throw JsonFieldError(pointer, std::move(problem));
}

// The two overloads extend a pointer by a member name or by an array index: At(At("/layers", 0),
// "states") gives "/layers/0/states".
std::string At(const std::string& pointer, std::string_view member) { return JsonPointerAppend(pointer, member); }
std::string At(const std::string& pointer, size_t index) { return JsonPointerAppend(pointer, index); }

// Fails on a member that none of the allowed names claims.
void CheckMembers(const Json& object, const std::string& pointer, std::initializer_list<std::string_view> allowed) {
  // This check also lets callers use find and contains on the value afterwards without testing its
  // kind again.
  if (!object.is_object()) Fail(pointer, "must be a JSON object");
  for (auto it = object.begin(); it != object.end(); ++it) {
    // Without this a misspelt optional member would silently take its default. A newly supported
    // member must therefore also be added to its caller's list, or files using it fail to load.
    if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) {
      Fail(At(pointer, it.key()), "unknown member");
    }
  }
}

// The fallback covers only an absent member. One that is present with the wrong kind of value, an
// explicit null included, throws; Integer and Boolean follow the same rule.
float Number(const Json& object, const std::string& pointer, std::string_view member, float fallback) {
  auto it = object.find(std::string(member));
  if (it == object.end()) return fallback;
  if (!it->is_number()) Fail(At(pointer, member), "must be a number");
  return it->get<float>();
}

int Integer(const Json& object, const std::string& pointer, std::string_view member, int fallback) {
  auto it = object.find(std::string(member));
  if (it == object.end()) return fallback;
  // Tests how the number is written, not its value: 2 passes, 2.0 is stored as floating point and
  // fails.
  if (!it->is_number_integer()) Fail(At(pointer, member), "must be a whole number");
  return it->get<int>();
}

bool Boolean(const Json& object, const std::string& pointer, std::string_view member, bool fallback) {
  auto it = object.find(std::string(member));
  if (it == object.end()) return fallback;
  if (!it->is_boolean()) Fail(At(pointer, member), "must be true or false");
  return it->get<bool>();
}

// The required flag concerns presence only: a member holding an empty text counts as present and
// is returned as it is.
std::string Text(const Json& object, const std::string& pointer, std::string_view member, bool required,
                 std::string fallback = {}) {
  auto it = object.find(std::string(member));
  if (it == object.end()) {
    if (required) Fail(At(pointer, member), "is required");
    return fallback;
  }
  if (!it->is_string()) Fail(At(pointer, member), "must be a text");
  return it->get<std::string>();
}

// Works in two passes, since the outgoing slope of a key needs the key after it. The linear vector
// runs parallel to frames and marks the keys that came without tangents.
AnimationCurve ReadKeys(const Json& keys, const std::string& pointer) {
  if (!keys.is_array() || keys.empty()) Fail(pointer, "must be a non-empty array of keys");
  std::vector<Keyframe> frames;
  std::vector<bool> linear;
  for (size_t i = 0; i < keys.size(); ++i) {
    const Json& k = keys[i];
    const std::string p = At(pointer, i);
    if (!k.is_array() || (k.size() != 2 && k.size() != 4)) Fail(p, "a key is [time, value] or [time, value, in, out]");
    for (const Json& n : k) {
      if (!n.is_number()) Fail(p, "key members must be numbers");
    }
    Keyframe f;
    f.time = k[0].get<float>();
    f.value = k[1].get<float>();
    if (k.size() == 4) {
      f.inTangent = k[2].get<float>();
      f.outTangent = k[3].get<float>();
    }
    // Strictly increasing times keep the divisions in the slope pass below from having a zero
    // denominator. The comparison uses the converted floats, so two times that round to the same
    // float are refused as well.
    if (!frames.empty() && f.time <= frames.back().time) Fail(p, "key times must increase");
    frames.push_back(f);
    linear.push_back(k.size() == 2);
  }
  // [time, value] keys take the slopes of the straight lines to their neighbours.
  for (size_t i = 0; i < frames.size(); ++i) {
    if (!linear[i]) continue;
    // For the keys [0,0], [1,2], [3,2] the middle one gets an incoming slope of (2-0)/(1-0) = 2
    // and an outgoing slope of (2-2)/(3-1) = 0. The first key's incoming and the last key's
    // outgoing tangent have no neighbour and keep the Keyframe defaults.
    if (i > 0) {
      frames[i].inTangent = (frames[i].value - frames[i - 1].value) / (frames[i].time - frames[i - 1].time);
    }
    if (i + 1 < frames.size()) {
      frames[i].outTangent = (frames[i + 1].value - frames[i].value) / (frames[i + 1].time - frames[i].time);
    }
  }
  return AnimationCurve(frames);
}

// Serves both a clip document of its own, with an empty pointer, and a clip written inline in a
// state, with the pointer of that state's "clip" member.
Ref<AnimationClip> ReadClip(const Json& doc, const std::string& pointer) {
  CheckMembers(doc, pointer, {"length", "loop", "curves", "events"});
  Ref<AnimationClip> clip = MakeObject<AnimationClip>();
  if (auto it = doc.find("curves"); it != doc.end()) {
    const std::string cp = At(pointer, "curves");
    if (!it->is_array()) Fail(cp, "must be an array of curves");
    for (size_t i = 0; i < it->size(); ++i) {
      const Json& c = (*it)[i];
      const std::string p = At(cp, i);
      CheckMembers(c, p, {"path", "type", "property", "keys"});
      // Must come before c["keys"]: indexing a const JSON object by a missing key is undefined
      // instead of yielding null.
      if (!c.contains("keys")) Fail(At(p, "keys"), "is required");
      clip->SetCurve(Text(c, p, "path", false), Text(c, p, "type", true), Text(c, p, "property", true),
                     ReadKeys(c["keys"], At(p, "keys")));
    }
  }
  if (auto it = doc.find("events"); it != doc.end()) {
    const std::string ep = At(pointer, "events");
    if (!it->is_array()) Fail(ep, "must be an array of events");
    for (size_t i = 0; i < it->size(); ++i) {
      const Json& e = (*it)[i];
      const std::string p = At(ep, i);
      CheckMembers(e, p, {"time", "function", "string", "float", "int"});
      AnimationEvent event;
      event.time = Number(e, p, "time", 0);
      event.functionName = Text(e, p, "function", true);
      event.arguments.stringParameter = Text(e, p, "string", false);
      event.arguments.floatParameter = Number(e, p, "float", 0);
      event.arguments.intParameter = Integer(e, p, "int", 0);
      clip->AddEvent(std::move(event));
    }
  }
  // An absent length leaves the clip's own length alone, whereas an explicit 0 is passed on. The
  // fallback of 0 given to Number is therefore never used.
  if (doc.contains("length")) {
    const float length = Number(doc, pointer, "length", 0);
    if (length < 0) Fail(At(pointer, "length"), "must not be negative");
    clip->SetLength(length);
  }
  clip->SetLooping(Boolean(doc, pointer, "loop", false));
  return clip;
}

// Matches the exact spelling and case, so "greater" is refused.
AnimatorConditionMode ReadMode(const std::string& name, const std::string& pointer) {
  static const std::pair<const char*, AnimatorConditionMode> modes[] = {
      {"If", AnimatorConditionMode::If},         {"IfNot", AnimatorConditionMode::IfNot},
      {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
      {"Equals", AnimatorConditionMode::Equals},   {"NotEqual", AnimatorConditionMode::NotEqual}};
  for (const auto& [n, m] : modes) {
    if (name == n) return m;
  }
  Fail(pointer, fmt::format("unknown condition mode '{}' (If, IfNot, Greater, Less, Equals, NotEqual)", name));
}

// Everything is checked here by name, and conditions and transitions then hold plain indices.
// Reordering or removing parameters or states in the finished controller would leave those indices
// pointing at the wrong entries.
Ref<AnimatorController> Build(const Json& doc) {
  CheckMembers(doc, "", {"parameters", "layers"});
  Ref<AnimatorController> controller = MakeObject<AnimatorController>();
  auto& params = controller->Parameters();
  if (auto it = doc.find("parameters"); it != doc.end()) {
    if (!it->is_array()) Fail("/parameters", "must be an array of parameters");
    for (size_t i = 0; i < it->size(); ++i) {
      const Json& j = (*it)[i];
      const std::string p = At("/parameters", i);
      CheckMembers(j, p, {"name", "type", "default"});
      AnimatorControllerParameter param;
      param.name = Text(j, p, "name", true);
      const std::string type = Text(j, p, "type", true);
      // The type decides which default field is read and what kind of value it accepts: "default":
      // true suits a Bool but fails for a Float. The other default fields keep their initial
      // values.
      if (type == "Float") {
        param.type = AnimatorControllerParameterType::Float;
        param.defaultFloat = Number(j, p, "default", 0);
      } else if (type == "Int") {
        param.type = AnimatorControllerParameterType::Int;
        param.defaultInt = Integer(j, p, "default", 0);
      } else if (type == "Bool") {
        param.type = AnimatorControllerParameterType::Bool;
        param.defaultBool = Boolean(j, p, "default", false);
      } else if (type == "Trigger") {
        param.type = AnimatorControllerParameterType::Trigger;
        if (j.contains("default")) Fail(At(p, "default"), "a trigger has no default");
      } else {
        Fail(At(p, "type"), fmt::format("unknown parameter type '{}' (Trigger, Bool, Int, Float)", type));
      }
      // Conditions look parameters up by name and take the first match, so a second one of the
      // same name could not be reached from them.
      for (const auto& other : params) {
        if (other.name == param.name) Fail(At(p, "name"), fmt::format("parameter '{}' is named twice", param.name));
      }
      params.push_back(std::move(param));
    }
  }
  auto it = doc.find("layers");
  if (it == doc.end() || !it->is_array() || it->empty()) Fail("/layers", "must be a non-empty array of layers");
  for (size_t li = 0; li < it->size(); ++li) {
    const Json& lj = (*it)[li];
    const std::string lp = At("/layers", li);
    CheckMembers(lj, lp, {"name", "weight", "defaultState", "states", "transitions"});
    AnimatorControllerLayer layer;
    layer.name = Text(lj, lp, "name", true);
    // Layer 0 is the base and starts at full weight. A further layer without a "weight" starts at
    // 0 and so adds nothing until its weight is raised.
    layer.defaultWeight = Number(lj, lp, "weight", li == 0 ? 1.0f : 0.0f);
    auto states = lj.find("states");
    if (states == lj.end() || !states->is_array() || states->empty()) {
      Fail(At(lp, "states"), "must be a non-empty array of states");
    }
    for (size_t si = 0; si < states->size(); ++si) {
      const Json& sj = (*states)[si];
      const std::string sp = At(At(lp, "states"), si);
      CheckMembers(sj, sp, {"name", "clip", "speed", "loop", "length", "behaviours"});
      AnimatorState state;
      state.name = Text(sj, sp, "name", true);
      // Names need to be unique within their own layer only; two layers may both have an "Idle".
      for (const auto& other : layer.states) {
        if (other.name == state.name) Fail(At(sp, "name"), fmt::format("state '{}' is named twice", state.name));
      }
      // A text is the key of a clip asset, anything else is read as an inline clip, and an absent
      // member leaves the clip null.
      if (auto c = sj.find("clip"); c != sj.end()) {
        if (c->is_string()) {
          const std::string key = c->get<std::string>();
          // Rethrown as a field error so that the message points at the state naming the clip and
          // still carries the loader's reason.
          try {
            state.clip = AssetDatabase::Load<AnimationClip>(key);
          } catch (const std::exception& e) {
            Fail(At(sp, "clip"), fmt::format("clip '{}' cannot be loaded: {}", key, e.what()));
          }
        } else {
          state.clip = ReadClip(*c, At(sp, "clip"));
        }
      }
      state.speed = Number(sj, sp, "speed", 1);
      // Has to follow the clip, which supplies the defaults here and for the length. With a
      // looping 2 s clip and "loop": false, the state plays once and keeps the length 2; without a
      // clip it does not loop and lasts 1 s.
      state.loop = Boolean(sj, sp, "loop", state.clip ? state.clip->IsLooping() : false);
      state.length = Number(sj, sp, "length", state.clip ? state.clip->Length() : 1.0f);
      if (state.length < 0) Fail(At(sp, "length"), "must not be negative");
      if (auto b = sj.find("behaviours"); b != sj.end()) {
        const std::string bp = At(sp, "behaviours");
        if (!b->is_array()) Fail(bp, "must be an array of state behaviours");
        for (size_t bi = 0; bi < b->size(); ++bi) {
          const Json& bj = (*b)[bi];
          const std::string p = At(bp, bi);
          CheckMembers(bj, p, {"type", "fields"});
          StateBehaviourDefinition def;
          def.type = Text(bj, p, "type", true);
          // A throwaway instance that proves the name is registered and derives from
          // StateMachineBehaviour. The controller keeps only the definition, from which behaviours
          // are created later.
          Ref<Object> probe(TypeRegistry::Create(def.type));
          if (!probe || !dynamic_cast<StateMachineBehaviour*>(probe.Raw())) {
            Fail(At(p, "type"), fmt::format("'{}' is not a registered state behaviour type", def.type));
          }
          def.fieldsJson = bj.contains("fields") ? bj["fields"].dump() : "{}";
          // The fields must read into the type now, not when an animator first binds.
          InstantiateStateBehaviour(def, At(p, "fields"));
          state.behaviours.push_back(std::move(def));
        }
      }
      layer.states.push_back(std::move(state));
    }
    // Defined once all states of the layer are read, so a transition may name any of them whatever
    // the file order. It captures layer by reference and must not be called after layer is moved
    // into the controller.
    auto stateIndex = [&](const std::string& name, const std::string& pointer) {
      for (size_t i = 0; i < layer.states.size(); ++i) {
        if (layer.states[i].name == name) return static_cast<int>(i);
      }
      Fail(pointer, fmt::format("no state '{}' in layer '{}'", name, layer.name));
    };
    // When absent, defaultState stays 0, the first state, which exists because an empty list was
    // refused above.
    if (lj.contains("defaultState")) {
      layer.defaultState = stateIndex(Text(lj, lp, "defaultState", true), At(lp, "defaultState"));
    }
    if (auto t = lj.find("transitions"); t != lj.end()) {
      const std::string tp = At(lp, "transitions");
      if (!t->is_array()) Fail(tp, "must be an array of transitions");
      for (size_t ti = 0; ti < t->size(); ++ti) {
        const Json& tj = (*t)[ti];
        const std::string p = At(tp, ti);
        CheckMembers(tj, p, {"from", "to", "conditions", "hasExitTime", "exitTime", "duration", "offset",
                             "canTransitionToSelf"});
        AnimatorStateTransition tr;
        // "Any State" is a reserved source name: it gives -1 before the states are searched. It
        // has no such meaning for "to", which must name a state of this layer.
        const std::string from = Text(tj, p, "from", false, "Any State");
        tr.from = from == "Any State" ? -1 : stateIndex(from, At(p, "from"));
        tr.to = stateIndex(Text(tj, p, "to", true), At(p, "to"));
        tr.hasExitTime = Boolean(tj, p, "hasExitTime", false);
        tr.exitTime = Number(tj, p, "exitTime", 1);
        tr.duration = Number(tj, p, "duration", 0);
        if (tr.duration < 0) Fail(At(p, "duration"), "must not be negative");
        tr.offset = Number(tj, p, "offset", 0);
        tr.canTransitionToSelf = Boolean(tj, p, "canTransitionToSelf", true);
        if (auto c = tj.find("conditions"); c != tj.end()) {
          const std::string cp = At(p, "conditions");
          if (!c->is_array()) Fail(cp, "must be an array of conditions");
          for (size_t ci = 0; ci < c->size(); ++ci) {
            const Json& cj = (*c)[ci];
            const std::string q = At(cp, ci);
            CheckMembers(cj, q, {"parameter", "mode", "threshold"});
            const std::string name = Text(cj, q, "parameter", true);
            // The position found becomes the stored index. It stays valid because the parameter
            // list is complete before the first layer is read.
            auto found = std::find_if(params.begin(), params.end(), [&](const auto& pr) { return pr.name == name; });
            if (found == params.end()) Fail(At(q, "parameter"), fmt::format("no parameter '{}'", name));
            AnimatorCondition cond;
            cond.parameter = static_cast<int>(found - params.begin());
            cond.mode = ReadMode(Text(cj, q, "mode", true), At(q, "mode"));
            cond.threshold = Number(cj, q, "threshold", 0);
            const bool flag = found->type == AnimatorControllerParameterType::Trigger ||
                              found->type == AnimatorControllerParameterType::Bool;
            const bool flagMode = cond.mode == AnimatorConditionMode::If || cond.mode == AnimatorConditionMode::IfNot;
            // The mode must suit the parameter's type. A Bool with Greater gives flag true and
            // flagMode false and fails, a Float with If gives the reverse and fails, and an Int
            // with Less gives false for both and passes.
            if (flag != flagMode) {
              Fail(At(q, "mode"), flag ? "triggers and bools take If or IfNot"
                                       : "ints and floats take Greater, Less, Equals or NotEqual");
            }
            tr.conditions.push_back(cond);
          }
        }
        // Such a transition would have nothing to wait for. An "exitTime" value alone does not
        // count, hasExitTime must be true; with it, an empty condition list is allowed.
        if (!tr.hasExitTime && tr.conditions.empty()) {
          Fail(p, "a transition without exit time needs a condition");
        }
        layer.transitions.push_back(std::move(tr));
      }
    }
    controller->Layers().push_back(std::move(layer));
  }
  // Runs after the last name is in place; nothing above reads the hashes.
  controller->ComputeHashes();
  return controller;
}

}  // namespace

// Overwrites all hashes from the current names, so it can be repeated and has to be after a name
// changes. State "Idle" in layer "Base Layer" gets the hashes of "Idle" and of "Base Layer.Idle";
// only the second tells it from an "Idle" in another layer.
void AnimatorController::ComputeHashes() {
  for (auto& p : m_parameters) p.nameHash = AnimatorStringToHash(p.name);
  for (auto& layer : m_layers) {
    for (auto& s : layer.states) {
      s.nameHash = AnimatorStringToHash(s.name);
      s.fullPathHash = AnimatorStringToHash(layer.name + "." + s.name);
    }
  }
}

Ref<AnimatorController> AnimatorController::FromJson(std::string_view text, std::string_view what) {
  return Build(ParseJsonText(text, what));
}

// Field errors are relative to the clip itself, such as "/curves/0/keys", while the same clip
// inline in a controller reports "/layers/0/states/0/clip/curves/0/keys".
Ref<AnimationClip> AnimationClipFromJson(std::string_view text, std::string_view what) {
  return ReadClip(ParseJsonText(text, what), "");
}

// Standard CRC-32 over the bytes of the name, so case matters. The result is reinterpreted as a
// signed int and may be negative: "123456789" gives 0xCBF43926, which is -873187034.
int AnimatorStringToHash(std::string_view name) {
  // Built on the first call and kept; initialisation of a function-local static is thread-safe.
  static const auto table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      // Eight shift steps, one per bit, work out in advance what one input byte does to the
      // checksum, so the loop over the name needs a single lookup per byte.
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char ch : name) crc = table[(crc ^ ch) & 0xFFu] ^ (crc >> 8);
  return static_cast<int>(crc ^ 0xFFFFFFFFu);
}

}  // namespace engine
