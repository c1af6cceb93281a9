#pragma once
// Cancellation: a CancellationTokenSource signals, its CancellationToken is observed. Main thread
// only. Registrations run once, when the source is cancelled (at once if it already was), newest
// first. Waits poll IsCancellationRequested and surface cancellation as OperationCanceledException.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace engine {

namespace detail {
struct CancellationState;
}

class CancellationTokenRegistration;

class CancellationToken {
 public:
  // The token that is never cancelled.
  CancellationToken() noexcept = default;
  static CancellationToken None() noexcept { return {}; }

  // True once the source has been cancelled.
  bool IsCancellationRequested() const noexcept;
  // False for None: such a token can never be cancelled.
  bool CanBeCanceled() const noexcept { return m_state != nullptr; }
  // Throws OperationCanceledException when cancelled.
  void ThrowIfCancellationRequested() const;
  // Runs callback once on cancellation; at once (before returning) when already cancelled.
  CancellationTokenRegistration Register(std::function<void()> callback) const;
  // Registrations waiting for the cancellation (for readouts and tests).
  int RegistrationCount() const noexcept;

  friend bool operator==(const CancellationToken& a, const CancellationToken& b) noexcept {
    return a.m_state == b.m_state;
  }

 private:
  friend class CancellationTokenSource;
  explicit CancellationToken(std::shared_ptr<detail::CancellationState> state) noexcept : m_state(std::move(state)) {}
  std::shared_ptr<detail::CancellationState> m_state;
};

// Handle of one registration; Dispose removes the callback if it has not run yet.
class CancellationTokenRegistration {
 public:
  CancellationTokenRegistration() noexcept = default;
  void Dispose() noexcept;

 private:
  friend class CancellationToken;
  CancellationTokenRegistration(std::weak_ptr<detail::CancellationState> state, uint64_t id) noexcept
      : m_state(std::move(state)), m_id(id) {}
  std::weak_ptr<detail::CancellationState> m_state;
  uint64_t m_id = 0;
};

// The signalling side. Copies share one source (as references to it would).
class CancellationTokenSource {
 public:
  CancellationTokenSource();
  ~CancellationTokenSource();
  CancellationTokenSource(const CancellationTokenSource&) = default;
  CancellationTokenSource& operator=(const CancellationTokenSource&) = default;
  CancellationTokenSource(CancellationTokenSource&&) noexcept = default;
  CancellationTokenSource& operator=(CancellationTokenSource&&) noexcept = default;

  // A source cancelled when any of the given tokens is (at once if one already is).
  static CancellationTokenSource CreateLinkedTokenSource(std::initializer_list<CancellationToken> tokens);
  static CancellationTokenSource CreateLinkedTokenSource(const CancellationToken& a, const CancellationToken& b) {
    return CreateLinkedTokenSource({a, b});
  }

  CancellationToken Token() const noexcept { return CancellationToken(m_state); }
  bool IsCancellationRequested() const noexcept;
  // Cancels and runs the registrations (newest first). A second call does nothing.
  void Cancel();
  // Cancels after `seconds` of scaled game time, checked once per frame at Update timing.
  // Outside play it cancels at once when seconds <= 0 and otherwise does nothing.
  void CancelAfter(float seconds);
  // Unlinks from the tokens this source was linked to; the source stays usable.
  void Dispose() noexcept;

 private:
  std::shared_ptr<detail::CancellationState> m_state;
  // Links to parent tokens, held by the state so that copies share them.
};

namespace detail {
struct CancellationState {
  ~CancellationState();
  bool cancelled = false;
  uint64_t nextId = 1;
  std::vector<std::pair<uint64_t, std::function<void()>>> callbacks;
  std::vector<CancellationTokenRegistration> links;  // registrations on parent tokens
  void Cancel();
};
}  // namespace detail

}  // namespace engine
