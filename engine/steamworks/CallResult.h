#pragma once
// The wrapper's call-result registration and callback pump. A CallResult<T> is made empty; Set ties
// it to a call handle and a handler, which SteamCallbacks::RunFrame (the pump, run once a frame by
// the client host) calls exactly once, on the main thread, with the call's result structure and
// whether the call failed for IO. Dispose (or destruction) unregisters it: the handler is then never
// called. Set with k_uAPICallInvalid registers nothing. Main thread only.

#include <cstdint>
#include <functional>
#include <utility>

#include "engine/steamworks/SteamTypes.h"

namespace engine::steamworks {

class CallResultBase;

// The callback pump: moves due results out of the client and hands each to its registration.
class SteamCallbacks {
 public:
  static void RunFrame();
  // Registrations waiting for a result (for tests).
  static int RegisteredCount();

 private:
  friend class CallResultBase;
  static void Register(CallResultBase* registration);
  static void Unregister(CallResultBase* registration);
};

// The part of a registration the pump sees.
class CallResultBase {
 public:
  CallResultBase() = default;
  CallResultBase(const CallResultBase&) = delete;
  CallResultBase& operator=(const CallResultBase&) = delete;
  virtual ~CallResultBase() = default;

  // True while set to a call whose result has not come.
  bool IsActive() const noexcept { return m_call != k_uAPICallInvalid; }
  SteamAPICall_t Call() const noexcept { return m_call; }

 protected:
  friend class SteamCallbacks;
  void Attach(SteamAPICall_t call);
  void Detach();
  virtual int32_t CallbackId() const noexcept = 0;
  virtual int32_t ResultSize() const noexcept = 0;
  // Called once by the pump, after the registration was removed.
  virtual void Run(void* result, bool ioFailure) = 0;

  SteamAPICall_t m_call = k_uAPICallInvalid;
};

// A registration for result structure T (which names its k_iCallback).
template <class T>
class CallResult final : public CallResultBase {
 public:
  using Handler = std::function<void(T& result, bool ioFailure)>;

  CallResult() = default;
  ~CallResult() override { Dispose(); }

  // Ties the registration to call (replacing an earlier one); the invalid handle registers nothing.
  void Set(SteamAPICall_t call, Handler handler) {
    Dispose();
    if (call == k_uAPICallInvalid) return;
    m_handler = std::move(handler);
    Attach(call);
  }
  // Unregisters: the handler is never called.
  void Dispose() {
    Detach();
    m_handler = nullptr;
  }

 private:
  int32_t CallbackId() const noexcept override { return T::k_iCallback; }
  int32_t ResultSize() const noexcept override { return static_cast<int32_t>(sizeof(T)); }
  void Run(void* result, bool ioFailure) override {
    Handler handler = std::move(m_handler);
    m_handler = nullptr;
    if (handler) handler(*static_cast<T*>(result), ioFailure);
  }

  Handler m_handler;
};

}  // namespace engine::steamworks
