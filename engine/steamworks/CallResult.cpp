/*
 * Matches finished store calls to the registrations waiting for them. Attach files a registration
 * under its call handle in one shared multimap and Detach takes it out; in between the map holds a
 * bare pointer that it does not own. RunFrame drains the client's messages and, for a finished
 * call, removes each registration with that handle and callback id, fetches the result into a
 * buffer and runs it.
 */
#include "engine/steamworks/CallResult.h"

#include <cstring>
#include <map>
#include <vector>

#include "engine/steamworks/SteamApi.h"

namespace engine::steamworks {
namespace {

std::multimap<SteamAPICall_t, CallResultBase*>& Registry() {
  static std::multimap<SteamAPICall_t, CallResultBase*> registry;
  return registry;
}

}  // namespace

void CallResultBase::Attach(SteamAPICall_t call) {
  m_call = call;
  SteamCallbacks::Register(this);
}

void CallResultBase::Detach() {
  if (m_call == k_uAPICallInvalid) return;
  SteamCallbacks::Unregister(this);
  m_call = k_uAPICallInvalid;
}

void SteamCallbacks::Register(CallResultBase* registration) { Registry().emplace(registration->m_call, registration); }

void SteamCallbacks::Unregister(CallResultBase* registration) {
  // Registrations may share a handle, so the right one is found by its pointer. m_call must still
  // be the handle it was filed under, hence Detach clears it only afterwards.
  auto [first, last] = Registry().equal_range(registration->m_call);
  for (auto it = first; it != last; ++it) {
    if (it->second == registration) {
      Registry().erase(it);
      return;
    }
  }
}

int SteamCallbacks::RegisteredCount() { return static_cast<int>(Registry().size()); }

void SteamCallbacks::RunFrame() {
  SteamAPI_ManualDispatch_RunFrame();
  CallbackMsg_t message;
  while (SteamAPI_ManualDispatch_GetNextCallback(&message)) {
    if (message.m_iCallback == SteamAPICallCompleted_t::k_iCallback &&
        message.m_cubParam == static_cast<int32_t>(sizeof(SteamAPICallCompleted_t))) {
      SteamAPICallCompleted_t done;
      // Copied out, because a handler that shuts the client down destroys the message.
      std::memcpy(&done, message.m_pubParam, sizeof done);
      // One registration at a time: a handler may dispose or make others.
      for (;;) {
        auto [first, last] = Registry().equal_range(done.m_hAsyncCall);
        auto it = first;
        while (it != last && it->second->CallbackId() != done.m_iCallback) ++it;
        if (it == last) break;
        CallResultBase* registration = it->second;
        Registry().erase(it);
        // Cleared before Run, so the handler may Set this registration again or destroy it; the
        // loop does not touch it afterwards.
        registration->m_call = k_uAPICallInvalid;
        std::vector<uint8_t> buffer(static_cast<size_t>(registration->ResultSize()));
        bool ioFailure = false;
        if (SteamAPI_ManualDispatch_GetAPICallResult(done.m_hAsyncCall, buffer.data(), registration->ResultSize(),
                                                     done.m_iCallback, &ioFailure)) {
          registration->Run(buffer.data(), ioFailure);
        }
      }
    }
    SteamAPI_ManualDispatch_FreeLastCallback();
  }
}

}  // namespace engine::steamworks
