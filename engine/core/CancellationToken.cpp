/*
 * Sources and tokens share one CancellationState, while registrations refer to it weakly. Register
 * queues a callback there, Cancel sets the flag and drains the queue, and Dispose takes an entry
 * out. A linked source is built from the same parts: it registers a callback on each parent token
 * that cancels the child.
 */
#include "engine/core/CancellationToken.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"

namespace engine {

namespace detail {
// The last copy of a linked source going away unhooks it from its parents.
CancellationState::~CancellationState() {
  for (auto& link : links) link.Dispose();
}

void CancellationState::Cancel() {
  if (cancelled) return;
  cancelled = true;
  // The flag is set and the list moved out before any callback runs, so a callback that registers
  // another runs it at once and cannot disturb this loop.
  auto pending = std::move(callbacks);
  callbacks.clear();
  for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
    try {
      it->second();
    } catch (const OperationCanceledException&) {
    } catch (const std::exception& e) {
      Log::Exception(e);
    } catch (...) {
      // Each registration is guarded alone: the others run and the owner's destruction completes.
      Log::Exception(std::current_exception());
    }
  }
}
}  // namespace detail

bool CancellationToken::IsCancellationRequested() const noexcept { return m_state && m_state->cancelled; }

void CancellationToken::ThrowIfCancellationRequested() const {
  if (IsCancellationRequested()) throw OperationCanceledException();
}

int CancellationToken::RegistrationCount() const noexcept {
  return m_state ? static_cast<int>(m_state->callbacks.size()) : 0;
}

CancellationTokenRegistration CancellationToken::Register(std::function<void()> callback) const {
  // A token without a source drops the callback and returns an empty handle, whose Dispose does
  // nothing.
  if (!m_state) return {};
  if (m_state->cancelled) {
    callback();
    return {};
  }
  // Entries shift when others are erased, so handles find theirs by id rather than position.
  const uint64_t id = m_state->nextId++;
  m_state->callbacks.emplace_back(id, std::move(callback));
  return CancellationTokenRegistration(m_state, id);
}

void CancellationTokenRegistration::Dispose() noexcept {
  if (auto state = m_state.lock()) {
    auto& cbs = state->callbacks;
    cbs.erase(std::remove_if(cbs.begin(), cbs.end(), [this](const auto& p) { return p.first == m_id; }), cbs.end());
  }
  m_state.reset();
}

CancellationTokenSource::CancellationTokenSource() : m_state(std::make_shared<detail::CancellationState>()) {}

CancellationTokenSource::~CancellationTokenSource() = default;

CancellationTokenSource CancellationTokenSource::CreateLinkedTokenSource(std::initializer_list<CancellationToken> tokens) {
  CancellationTokenSource source;
  // A strong pointer here would let a parent keep the child state alive, and its unhooking
  // destructor would not run.
  std::weak_ptr<detail::CancellationState> weak = source.m_state;
  for (const auto& token : tokens) {
    if (token.IsCancellationRequested()) {
      source.Cancel();
      break;
    }
    source.m_state->links.push_back(token.Register([weak] {
      if (auto s = weak.lock()) s->Cancel();
    }));
  }
  return source;
}

bool CancellationTokenSource::IsCancellationRequested() const noexcept { return m_state->cancelled; }

void CancellationTokenSource::Cancel() {
  // A callback may destroy this source, so a local copy keeps the state alive until Cancel
  // returns.
  auto keepAlive = m_state;
  keepAlive->Cancel();
}

void CancellationTokenSource::CancelAfter(float seconds) {
  Engine* engine = Engine::Current();
  if (!engine) {
    if (seconds <= 0) Cancel();
    return;
  }
  engine->ScheduleCancel(m_state, seconds);
}

void CancellationTokenSource::Dispose() noexcept {
  // Copies share these links, so this unlinks them all; registrations on this source's own tokens
  // remain.
  for (auto& link : m_state->links) link.Dispose();
  m_state->links.clear();
}

}  // namespace engine
