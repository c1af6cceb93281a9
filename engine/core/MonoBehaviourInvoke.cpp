// MonoBehaviour's delayed calls by name (Invoke, InvokeRepeating, CancelInvoke, IsInvoking).

#include <fmt/format.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/NamedMethods.h"
#include "engine/core/Text.h"

namespace engine {
namespace {

// Delayed calls run after the scripts' Update.
constexpr int InvokeOrder = LoopOrder::Scripts + 100;

struct PendingCall {
  Ref<MonoBehaviour> target;
  std::string method;
  // An absolute time on the engine's frame clock, not a remaining delay.
  double due;
  float repeatRate;  // 0: once
  // Cancelling only sets this flag; the entry is erased at the end of a pass, so a called method
  // can cancel without shifting the entries RunDueCalls is indexing.
  bool cancelled = false;
};

struct InvokeState {
  uint64_t generation = 0;
  std::vector<PendingCall> calls;
};

InvokeState& State() {
  static InvokeState state;
  return state;
}

// The pending calls of the running engine (empty for another engine's leftovers).
std::vector<PendingCall>& Calls() {
  InvokeState& s = State();
  Engine* engine = Engine::Current();
  // The static list outlives an engine, so the first access under a new generation empties it.
  // With no engine running, the list is returned as it stands.
  if (engine && s.generation != engine->Generation()) {
    s.generation = engine->Generation();
    s.calls.clear();
  }
  return s.calls;
}

void RunDueCalls() {
  Engine* engine = Engine::Current();
  if (!engine) return;
  const double now = engine->FrameClock().time;
  // Calls scheduled while this pass runs wait for the next frame's pass.
  const size_t count = Calls().size();
  // The size is read again on each turn because a called method can empty the list; the fixed
  // count keeps newly added calls out.
  for (size_t i = 0; i < count && i < Calls().size(); ++i) {
    PendingCall& call = Calls()[i];
    if (call.cancelled || !call.target) {
      call.cancelled = true;
      continue;
    }
    if (call.due > now + 1e-6) continue;
    if (call.repeatRate > 0) {
      // Advances from the due time, not from now, so late frames cause no drift. With due 1.0,
      // rate 0.5 and now 2.2 this pass calls once and sets 1.5; the following passes catch up one
      // call each.
      call.due += call.repeatRate;
    } else {
      // Set before the call, so IsInvoking inside a one-shot method no longer counts this entry.
      call.cancelled = true;
    }
    // Copies are needed because the method may schedule another call, and the growing vector would
    // leave the reference dangling. The Ref also keeps the target's memory alive if the method
    // destroys it.
    Ref<MonoBehaviour> target = call.target;
    const std::string method = call.method;
    try {
      NamedMethods::Call(*target, method);
    } catch (const std::exception& e) {
      Log::Exception(e);
    }
  }
  std::erase_if(Calls(), [](const PendingCall& c) { return c.cancelled || !c.target; });
}

void EnsureRegistered() {
  Engine* engine = Engine::Current();
  if (!engine) throw InvalidOperationException("Invoke needs a running engine");
  static uint64_t registeredGeneration = 0;
  Calls();
  // One loop entry and one shutdown hook per engine generation; without this check every Invoke
  // would add another pass.
  if (registeredGeneration == engine->Generation()) return;
  registeredGeneration = engine->Generation();
  engine->Loop().Add(LoopPhase::Update, InvokeOrder, &RunDueCalls);
  engine->AddShutdownHook([] { State().calls.clear(); });
}

void Schedule(MonoBehaviour& target, std::string_view methodName, float time, float repeatRate) {
  if (repeatRate < 0) throw ArgumentOutOfRangeException("repeatRate must not be negative");
  EnsureRegistered();
  if (!NamedMethods::Has(target, methodName)) {
    Log::Error(fmt::format("Trying to Invoke method: {}.{} couldn't be called.", DemangleTypeName(typeid(target).name()),
                           methodName));
    return;
  }
  const double now = Engine::Current()->FrameClock().time;
  // A negative delay counts as zero: at time 10, a delay of -2 gives due 10. Even then the call
  // waits for a pass and never runs inside Invoke.
  Calls().push_back(PendingCall{Ref<MonoBehaviour>(&target), std::string(methodName),
                                now + static_cast<double>(time < 0 ? 0 : time), repeatRate});
}

}  // namespace

void MonoBehaviour::Invoke(std::string_view methodName, float time) { Schedule(*this, methodName, time, 0); }

void MonoBehaviour::InvokeRepeating(std::string_view methodName, float time, float repeatRate) {
  Schedule(*this, methodName, time, repeatRate);
}

void MonoBehaviour::CancelInvoke() {
  for (PendingCall& c : Calls()) {
    if (c.target.Raw() == this) c.cancelled = true;
  }
}

void MonoBehaviour::CancelInvoke(std::string_view methodName) {
  for (PendingCall& c : Calls()) {
    if (c.target.Raw() == this && c.method == methodName) c.cancelled = true;
  }
}

bool MonoBehaviour::IsInvoking() const {
  // Entries of a destroyed behaviour stay listed until the next pass sweeps them, so they must not
  // count as pending.
  if (IsDestroyed()) return false;
  for (const PendingCall& c : Calls()) {
    if (c.target.Raw() == this && !c.cancelled) return true;
  }
  return false;
}

bool MonoBehaviour::IsInvoking(std::string_view methodName) const {
  if (IsDestroyed()) return false;
  for (const PendingCall& c : Calls()) {
    if (c.target.Raw() == this && !c.cancelled && c.method == methodName) return true;
  }
  return false;
}

}  // namespace engine
