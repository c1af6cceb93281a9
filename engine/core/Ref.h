#pragma once
// Ref<T>: the reference type for engine objects in fields, captures and containers.
// It keeps the object's memory alive (intrusive count) and reads as null once the object is
// destroyed, as references did in the engine the game was designed for. Raw T* only for the
// duration of a call.

#include <compare>
#include <concepts>
#include <cstddef>
#include <functional>
#include <typeinfo>
#include <utility>

namespace engine {

class Object;

[[noreturn]] void ThrowNullReference(const char* typeName);

template <class T>
class Ref {
 public:
  Ref() noexcept = default;
  Ref(std::nullptr_t) noexcept {}
  Ref(T* ptr) noexcept : m_ptr(ptr) {
    if (m_ptr) m_ptr->AddRef();
  }
  Ref(const Ref& other) noexcept : Ref(other.m_ptr) {}
  Ref(Ref&& other) noexcept : m_ptr(std::exchange(other.m_ptr, nullptr)) {}
  template <class U>
    requires std::convertible_to<U*, T*>
  Ref(const Ref<U>& other) noexcept : Ref(static_cast<T*>(other.Raw())) {}
  ~Ref() { Reset(); }

  Ref& operator=(const Ref& other) noexcept {
    Ref(other).Swap(*this);
    return *this;
  }
  Ref& operator=(Ref&& other) noexcept {
    Ref(std::move(other)).Swap(*this);
    return *this;
  }
  Ref& operator=(std::nullptr_t) noexcept {
    Reset();
    return *this;
  }

  // The object, or nullptr when there is none or it has been destroyed.
  T* Get() const noexcept { return (m_ptr && !IsDestroyedObject(m_ptr)) ? m_ptr : nullptr; }
  // The object even when destroyed (its memory is alive while this Ref exists). Engine use only.
  T* Raw() const noexcept { return m_ptr; }

  // Member access; throws NullReferenceException on a null or destroyed object.
  T* operator->() const {
    T* p = Get();
    if (!p) ThrowNullReference(typeid(T).name());
    return p;
  }
  T& operator*() const { return *operator->(); }

  explicit operator bool() const noexcept { return Get() != nullptr; }

  void Reset() noexcept {
    if (T* p = std::exchange(m_ptr, nullptr)) ReleaseObject(p);
  }
  void Swap(Ref& other) noexcept { std::swap(m_ptr, other.m_ptr); }

  // Identity comparison; a destroyed object still equals itself but equals nullptr too.
  friend bool operator==(const Ref& a, const Ref& b) noexcept { return a.m_ptr == b.m_ptr; }
  friend bool operator==(const Ref& a, std::nullptr_t) noexcept { return a.Get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) noexcept { return a.m_ptr == b; }

 private:
  // Dependent on T, so T need only be complete where a Ref<T> is used, not where it is declared.
  static bool IsDestroyedObject(const T* p) noexcept { return p->IsDestroyed(); }
  static void ReleaseObject(T* p) noexcept { p->Release(); }

  T* m_ptr = nullptr;
};

template <class T>
Ref(T*) -> Ref<T>;

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
  size_t operator()(const engine::Ref<T>& r) const noexcept { return std::hash<const void*>()(r.Raw()); }
};
