#pragma once
// The one sample format the audio module mixes in: 32-bit float, interleaved stereo, at a fixed
// rate. Clips are converted to it once at load, so the mixing path never converts.

namespace engine::audio {

// Frames per second of every decoded clip and of the output device.
constexpr int OutputSampleRate = 48000;
// Interleaved channels of every decoded clip and of the output device.
constexpr int OutputChannels = 2;

}  // namespace engine::audio
