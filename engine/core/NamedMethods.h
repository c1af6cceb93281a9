#pragma once
// Methods callable by name: animation events, Invoke and timeline signals call a component's method
// by its name. A type lists the methods it offers (no argument, or one string, float or int), usually
// in its module's RegisterTypes_<library>():
//   NamedMethods::Register<Door>("Open", &Door::Open);
// A method registered for a type is found on every object of that type or of a type derived from it.
// Registering the same type and name again replaces the earlier entry.

#include <cstring>
#include <string>
#include <type_traits>
#include <string_view>
#include <typeinfo>

namespace engine {

class Object;

// The argument a named call carries; which of the values the method receives follows its signature.
struct MethodArguments {
  std::string stringParameter;
  float floatParameter = 0.0f;
  int intParameter = 0;
};

enum class MethodSignature { NoArgument, String, Float, Int };

class NamedMethods {
 public:
  using Invoker = void (*)(Object& target, const void* method, const MethodArguments& args);

  template <class T>
  static void Register(std::string name, void (T::*fn)()) {
    Add<T>(std::move(name), MethodSignature::NoArgument, fn,
           [](T& t, void (T::*f)(), const MethodArguments&) { (t.*f)(); });
  }
  template <class T>
  static void Register(std::string name, void (T::*fn)(const std::string&)) {
    Add<T>(std::move(name), MethodSignature::String, fn,
           [](T& t, void (T::*f)(const std::string&), const MethodArguments& a) { (t.*f)(a.stringParameter); });
  }
  template <class T>
  static void Register(std::string name, void (T::*fn)(std::string)) {
    Add<T>(std::move(name), MethodSignature::String, fn,
           [](T& t, void (T::*f)(std::string), const MethodArguments& a) { (t.*f)(a.stringParameter); });
  }
  template <class T>
  static void Register(std::string name, void (T::*fn)(float)) {
    Add<T>(std::move(name), MethodSignature::Float, fn,
           [](T& t, void (T::*f)(float), const MethodArguments& a) { (t.*f)(a.floatParameter); });
  }
  template <class T>
  static void Register(std::string name, void (T::*fn)(int)) {
    Add<T>(std::move(name), MethodSignature::Int, fn,
           [](T& t, void (T::*f)(int), const MethodArguments& a) { (t.*f)(a.intParameter); });
  }

  // True when target's type offers a method of that name.
  static bool Has(Object& target, std::string_view name);
  // The signature of target's method of that name; false when there is none.
  static bool Find(Object& target, std::string_view name, MethodSignature& signature);
  // Calls target's method of that name with the argument its signature takes; false (nothing
  // called) when there is none. An exception from the method reaches the caller.
  static bool Call(Object& target, std::string_view name, const MethodArguments& args = {});

 struct Entry;  // one registration (opaque)

 private:
  using Matcher = bool (*)(Object& target);
  static void AddEntry(std::string name, const std::type_info& type, MethodSignature signature, Matcher matches,
                       const void* method, size_t methodSize, Invoker invoke);

  template <class T, class Fn, class Call>
  static void Add(std::string name, MethodSignature signature, Fn fn, Call) {
    static_assert(std::is_empty_v<Call>, "the call adapter holds no state");
    AddEntry(
        std::move(name), typeid(T), signature, [](Object& o) { return dynamic_cast<T*>(&o) != nullptr; }, &fn,
        sizeof(Fn), [](Object& o, const void* m, const MethodArguments& a) {
          Fn f;
          std::memcpy(&f, m, sizeof(Fn));
          Call{}(*dynamic_cast<T*>(&o), f, a);
        });
  }
};

}  // namespace engine
