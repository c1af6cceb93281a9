#pragma once
// engine::Event<Args...>: an event with two kinds of listeners.
//  - Persistent listeners are authored in scene and prefab files (field "m_PersistentCalls"): a target
//    object (a game object or component by local id), the name of a method registered for its type
//    with PersistentMethods::Register, and how it is called: with the event's own argument (mode 0,
//    events of one argument), with no argument (1), or with an authored int (3), float (4), string (5)
//    or bool (6).
//        "onClick": { "m_PersistentCalls": [ { "m_Target": 12, "m_MethodName": "SetActive",
//                                                "m_Mode": 6, "m_BoolArgument": false } ] }
//  - Runtime listeners are added in code; RemoveAllListeners removes those only.
// Invoke calls the persistent listeners in order, then the runtime ones in the order added. A listener
// that throws is logged and the rest still run; listeners added while invoking run from the next
// Invoke on, and listeners removed while invoking do not run.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Reflector.h"
#include "engine/core/Vector2.h"

namespace engine {

enum class PersistentListenerMode : int32_t { EventDefined = 0, Void = 1, Int = 3, Float = 4, String = 5, Bool = 6 };

// A value handed to a persistent method.
struct PersistentValue {
  enum class Kind { None, Bool, Int, Float, String, Vector2 } kind = Kind::None;
  bool b = false;
  int i = 0;
  float f = 0;
  std::string s;
  engine::Vector2 v;
  static PersistentValue From() { return {}; }
  static PersistentValue From(bool x) { PersistentValue p; p.kind = Kind::Bool; p.b = x; return p; }
  static PersistentValue From(int x) { PersistentValue p; p.kind = Kind::Int; p.i = x; return p; }
  static PersistentValue From(float x) { PersistentValue p; p.kind = Kind::Float; p.f = x; return p; }
  static PersistentValue From(const std::string& x) { PersistentValue p; p.kind = Kind::String; p.s = x; return p; }
  static PersistentValue From(engine::Vector2 x) { PersistentValue p; p.kind = Kind::Vector2; p.v = x; return p; }
};

struct PersistentCall {
  Ref<Object> m_Target;
  std::string m_MethodName;
  PersistentListenerMode m_Mode = PersistentListenerMode::EventDefined;
  int32_t m_IntArgument = 0;
  float m_FloatArgument = 0;
  std::string m_StringArgument;
  bool m_BoolArgument = false;
  void Reflect(Reflector& r) {
    r.Field("m_Target", m_Target);
    r.Field("m_MethodName", m_MethodName);
    r.Field("m_Mode", m_Mode);
    r.Field("m_IntArgument", m_IntArgument);
    r.Field("m_FloatArgument", m_FloatArgument);
    r.Field("m_StringArgument", m_StringArgument);
    r.Field("m_BoolArgument", m_BoolArgument);
  }
};

// Methods that persistent listeners may name, by target type and method name.
class PersistentMethods {
 public:
  using Invoker = void (*)(Object* target, const PersistentValue& value, const void* method);
  // Registers `method` of T under name: a method with no parameter, or one bool, int, float,
  // const std::string& or Vector2 parameter.
  template <class T, class R>
  static void Register(std::string name, R (T::*method)()) {
    Add(std::move(name), Matcher<T>(), PersistentValue::Kind::None, Store(method),
        [](Object* o, const PersistentValue&, const void* m) { (static_cast<T*>(o)->**static_cast<R (T::* const*)()>(m))(); });
  }
  template <class T, class R, class P>
  static void Register(std::string name, R (T::*method)(P)) {
    using V = std::remove_cvref_t<P>;
    Add(std::move(name), Matcher<T>(), KindOf<V>(), Store(method), [](Object* o, const PersistentValue& v, const void* m) {
      (static_cast<T*>(o)->**static_cast<R (T::* const*)(P)>(m))(Get<V>(v));
    });
  }
  // Calls the method registered under name for target's type with value; false (and an error in the
  // log naming both) when there is none or the value's kind does not fit.
  static bool Invoke(Object* target, std::string_view name, const PersistentValue& value, bool valueFromEvent);

 private:
  using Match = Object* (*)(Object*);
  template <class T>
  static Match Matcher() {
    return [](Object* o) -> Object* { return dynamic_cast<T*>(o); };
  }
  template <class M>
  static std::shared_ptr<const void> Store(M method) {
    return std::shared_ptr<const void>(new M(method), [](const void* p) { delete static_cast<const M*>(p); });
  }
  template <class V>
  static constexpr PersistentValue::Kind KindOf() {
    if constexpr (std::is_same_v<V, bool>) return PersistentValue::Kind::Bool;
    else if constexpr (std::is_same_v<V, int>) return PersistentValue::Kind::Int;
    else if constexpr (std::is_same_v<V, float>) return PersistentValue::Kind::Float;
    else if constexpr (std::is_same_v<V, std::string> || std::is_same_v<V, std::string_view>) return PersistentValue::Kind::String;
    else if constexpr (std::is_same_v<V, engine::Vector2>) return PersistentValue::Kind::Vector2;
    else static_assert(sizeof(V) == 0, "persistent methods take bool, int, float, a string or a Vector2");
  }
  template <class V>
  static V Get(const PersistentValue& v) {
    if constexpr (std::is_same_v<V, bool>) return v.b;
    else if constexpr (std::is_same_v<V, int>) return v.i;
    else if constexpr (std::is_same_v<V, float>) return v.f;
    else if constexpr (std::is_same_v<V, std::string> || std::is_same_v<V, std::string_view>) return V(v.s);
    else return v.v;
  }
  static void Add(std::string name, Match match, PersistentValue::Kind kind, std::shared_ptr<const void> method, Invoker invoker);
};

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  // Adds a runtime listener; returns its id for RemoveListener.
  int AddListener(Listener listener) {
    m_listeners.push_back({m_nextId, std::move(listener), false});
    return m_nextId++;
  }
  void RemoveListener(int id) {
    for (auto& l : m_listeners) {
      if (l.id == id) l.removed = true;
    }
    Compact();
  }
  // Removes every runtime listener; the persistent ones stay.
  void RemoveAllListeners() {
    for (auto& l : m_listeners) l.removed = true;
    Compact();
  }
  int RuntimeListenerCount() const {
    int n = 0;
    for (const auto& l : m_listeners) n += l.removed ? 0 : 1;
    return n;
  }
  int PersistentListenerCount() const noexcept { return static_cast<int>(m_persistentCalls.size()); }
  std::vector<PersistentCall>& PersistentCalls() noexcept { return m_persistentCalls; }

  void Invoke(Args... args) {
    for (const PersistentCall& call : m_persistentCalls) {
      Object* target = call.m_Target.Get();
      if (!target) continue;  // a destroyed target is skipped
      PersistentValue value;
      bool fromEvent = false;
      switch (call.m_Mode) {
        case PersistentListenerMode::EventDefined:
          if constexpr (sizeof...(Args) == 1 && requires { PersistentValue::From(args...); }) value = PersistentValue::From(args...);
          fromEvent = true;
          break;
        case PersistentListenerMode::Void: break;
        case PersistentListenerMode::Int: value = PersistentValue::From(static_cast<int>(call.m_IntArgument)); break;
        case PersistentListenerMode::Float: value = PersistentValue::From(call.m_FloatArgument); break;
        case PersistentListenerMode::String: value = PersistentValue::From(call.m_StringArgument); break;
        case PersistentListenerMode::Bool: value = PersistentValue::From(call.m_BoolArgument); break;
      }
      Guard([&] { PersistentMethods::Invoke(target, call.m_MethodName, value, fromEvent); });
    }
    ++m_invoking;
    const size_t count = m_listeners.size();  // listeners added now run from the next Invoke
    for (size_t i = 0; i < count; ++i) {
      if (m_listeners[i].removed) continue;
      Listener fn = m_listeners[i].fn;  // the listener may remove itself
      Guard([&] { fn(args...); });
    }
    --m_invoking;
    Compact();
  }

  void Reflect(Reflector& r) { r.Field("m_PersistentCalls", m_persistentCalls); }

 private:
  struct Entry {
    int id;
    Listener fn;
    bool removed;
  };
  template <class F>
  static void Guard(F&& f) {
    try {
      f();
    } catch (const std::exception& e) {
      LogListenerException(e);
    }
  }
  static void LogListenerException(const std::exception& e);
  void Compact() {
    if (m_invoking > 0) return;
    std::erase_if(m_listeners, [](const Entry& e) { return e.removed; });
  }
  std::vector<PersistentCall> m_persistentCalls;
  std::vector<Entry> m_listeners;
  int m_nextId = 1;
  int m_invoking = 0;
};

void LogEventListenerException(const std::exception& e);
template <class... Args>
void Event<Args...>::LogListenerException(const std::exception& e) {
  LogEventListenerException(e);
}

}  // namespace engine
