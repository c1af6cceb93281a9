#pragma once
// Per-type static state (channels, registries, singletons) registers a reset here, so that each
// play and each test world starts clean. The engine calls ResetStaticState() when play starts.

namespace engine {

using StaticResetFn = void (*)();

// Registers fn to run whenever play starts. Registering the same fn twice keeps one entry.
void RegisterStaticReset(StaticResetFn fn);

// Runs every registered reset, in registration order.
void ResetStaticState();

}  // namespace engine
