#pragma once
// Frame time, as the engine the game was designed for keeps it. Read anywhere on the main thread;
// the engine updates it at the start of each frame (and around fixed steps).

namespace engine::Time {

// Seconds of scaled game time at the start of this frame (inside a fixed step: the fixed time).
float Time();
// Scaled frame delta, clamped by MaximumDeltaTime (inside a fixed step: FixedDeltaTime).
float DeltaTime();
// Scaled seconds since the last single scene load finished (inside a fixed step: from the fixed time).
float TimeSinceLevelLoad();
float UnscaledTime();
float UnscaledDeltaTime();
// Frames begun since play started (the first frame is 1).
int FrameCount();
float TimeScale();
// Negative values throw ArgumentOutOfRangeException.
void SetTimeScale(float scale);
// Seconds per fixed step; 0.02 by default. Non-positive values throw ArgumentOutOfRangeException.
float FixedDeltaTime();
void SetFixedDeltaTime(float seconds);
// Scaled time of the last fixed step.
float FixedTime();
// Largest scaled delta a frame may have; 1/3 s by default.
float MaximumDeltaTime();
void SetMaximumDeltaTime(float seconds);
// True while fixed-step work runs.
bool InFixedTimeStep();
// Wall-clock seconds since play started (for readouts only; game logic uses the frame clock).
double RealtimeSinceStartup();

}  // namespace engine::Time
