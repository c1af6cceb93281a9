#pragma once
// AnonymousPair<A, B>: an immutable pair of two members used in reactive pipelines.

#include <cstdint>
#include <fmt/format.h>
#include <functional>
#include <string>
#include <type_traits>

#include "engine/core/Object.h"

namespace game {

namespace detail {
template <class T>
int32_t DefaultHash(const T& v) {
  if constexpr (requires { v.Get(); v.Raw(); }) {
    return v.Get() ? v.Get()->GetInstanceID() : 0;  // engine objects hash by identity
  } else if constexpr (std::is_pointer_v<T>) {
    return v ? static_cast<int32_t>(std::hash<const void*>()(v)) : 0;
  } else {
    return static_cast<int32_t>(std::hash<T>()(v));
  }
}

template <class T>
std::string DefaultText(const T& v) {
  if constexpr (std::is_same_v<std::remove_cv_t<std::remove_pointer_t<T>>, char> && std::is_pointer_v<T>) {
    return v ? std::string(v) : std::string();  // a none text gives the empty text
  } else if constexpr (requires { v.Get(); v.Raw(); }) {
    return v.Get() ? v.Get()->Name() : std::string();
  } else if constexpr (std::is_convertible_v<T, std::string>) {
    return std::string(v);
  } else if constexpr (std::is_pointer_v<T>) {
    return v ? fmt::format("{}", static_cast<const void*>(v)) : std::string();
  } else {
    return fmt::format("{}", v);
  }
}
}  // namespace detail

template <class A, class B>
class AnonymousPair {
 public:
  AnonymousPair(A first, B second) : m_first(std::move(first)), m_second(std::move(second)) {}

  const A& First() const noexcept { return m_first; }
  const B& Second() const noexcept { return m_second; }

  // Equal when both members are equal under their types' equality.
  bool Equals(const AnonymousPair& other) const { return this == &other || (m_first == other.m_first && m_second == other.m_second); }
  friend bool operator==(const AnonymousPair& a, const AnonymousPair& b) { return a.Equals(b); }

  // h2 - 1521134295 * h1 - 385272175 in wrapping 32-bit arithmetic.
  int32_t GetHashCode() const {
    const uint32_t h1 = static_cast<uint32_t>(detail::DefaultHash(m_first));
    const uint32_t h2 = static_cast<uint32_t>(detail::DefaultHash(m_second));
    return static_cast<int32_t>(h2 - 1521134295u * h1 - 385272175u);
  }

  std::string ToString() const {
    return fmt::format("{{ First = {}, Second = {} }}", detail::DefaultText(m_first), detail::DefaultText(m_second));
  }

 private:
  A m_first;
  B m_second;
};

}  // namespace game
