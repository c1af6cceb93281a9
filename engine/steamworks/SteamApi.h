#pragma once
// The store client's life and callback pump. SteamAPI_Init starts the local stand-in: it reads the
// player's store folder (Paths::DataDir()/store: config.json, stats.json, leaderboards.json,
// remote/) and the fault switches, and succeeds unless the "offline" switch is on. Every call
// result is queued and handed out by the manual-dispatch pump at the earliest in a later frame
// than the call's, in call order; the wrapper's pump (SteamCallbacks::RunFrame) drives it.

#include "engine/steamworks/SteamTypes.h"

namespace engine::steamworks {

// Starts the client; false when it cannot (offline). A second call while running returns true.
bool SteamAPI_Init();
// Stops the client: pending results are dropped, later calls fail until the next SteamAPI_Init.
void SteamAPI_Shutdown();
// True between a successful SteamAPI_Init and SteamAPI_Shutdown.
bool SteamAPI_IsInitialized();

// Hands the client's warnings to hook (null: they go to the engine log as warnings).
void SteamAPI_ISteamClient_SetWarningMessageHook(SteamAPIWarningMessageHook_t hook);

// Manual dispatch: RunFrame moves every result that is due into the message queue;
// GetNextCallback hands out the next message (false when none), valid until FreeLastCallback;
// GetAPICallResult copies a completed call's result structure (false when the handle, the callback id
// or the size does not match) and tells whether the call failed for IO.
void SteamAPI_ManualDispatch_Init();
void SteamAPI_ManualDispatch_RunFrame();
bool SteamAPI_ManualDispatch_GetNextCallback(CallbackMsg_t* message);
void SteamAPI_ManualDispatch_FreeLastCallback();
bool SteamAPI_ManualDispatch_GetAPICallResult(SteamAPICall_t call, void* result, int32_t resultSize,
                                              int32_t expectedCallback, bool* ioFailure);

}  // namespace engine::steamworks
