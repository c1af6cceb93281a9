#pragma once
// ChannelRequest<TSender, THandler, TValue>: a request object that carries one value from its sender
// to the handler of RequestChannel<TSender, THandler, ChannelRequest>. The sender makes it once,
// waits for a handler, then sends each new value.

#include <utility>

#include "engine/core/CancellationToken.h"
#include "engine/core/Component.h"
#include "engine/task/Task.h"
#include "engine/task/Waits.h"
#include "game/framework/RequestChannel.h"

namespace game {

template <class TSender, class THandler, class TValue>
class ChannelRequest {
 public:
  using Channel = RequestChannel<TSender, THandler, ChannelRequest>;

  ChannelRequest() = default;
  explicit ChannelRequest(TValue value) : m_value(std::move(value)) {}

  const TValue& Value() const noexcept { return m_value; }
  void SetValue(TValue value) { m_value = std::move(value); }

  // True when the channel has a handler.
  bool HasHandler() const { return Channel::HasHandler(); }
  // Completes once the channel has a handler, tested at every update tick (first on the next one);
  // OperationCanceledException when owner is destroyed first.
  engine::Task<> WaitForHandlerAsync(engine::Component& owner) {
    co_await engine::WaitUntil([] { return Channel::HasHandler(); }, engine::PlayerLoopTiming::Update,
                               owner.GetCancellationTokenOnDestroy());
  }
  // Sends this request and awaits the handler.
  engine::Task<> SendAsync() { co_await Channel::SendAsync(*this); }
  // Value = value, then SendAsync.
  engine::Task<> SendWithValueAsync(TValue value) {
    m_value = std::move(value);
    co_await Channel::SendAsync(*this);
  }

 private:
  TValue m_value{};
};

}  // namespace game
