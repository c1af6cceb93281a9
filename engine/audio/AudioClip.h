#pragma once
// AudioClip: a sound decoded once, at load, into the mixing format (float stereo at
// OutputSampleRate). Sources may be mono or stereo WAV (PCM 8/16/24/32 or float); other channel
// counts are refused. The decoded frames are shared read-only with the audio thread.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class AudioClip final : public Object {
 public:
  ENGINE_TYPE_NAME(AudioClip)

  // Decodes a WAV file; throws IOException when unreadable, ArgumentException when not a mono or
  // stereo WAV. The clip is named after the file's stem.
  static Ref<AudioClip> LoadWav(const std::filesystem::path& path);
  // Decodes WAV bytes held in memory (same errors as LoadWav).
  static Ref<AudioClip> FromWavBytes(std::string name, std::span<const uint8_t> bytes);
  // Wraps frames already in the mixing format (interleaved stereo at OutputSampleRate);
  // sourceChannels records what the clip was made from (1 or 2).
  static Ref<AudioClip> FromFrames(std::string name, std::vector<float> interleavedStereo, int sourceChannels = 2);

  // Frames per second of the decoded data (always OutputSampleRate).
  int Frequency() const noexcept;
  // Channels of the source (1 or 2); the decoded data is always stereo.
  int Channels() const noexcept { return m_sourceChannels; }
  // Number of frames of the decoded data.
  int SampleFrames() const noexcept { return static_cast<int>(m_frames->size() / 2); }
  // Length in seconds.
  float Length() const noexcept;
  // The decoded frames, interleaved stereo (shared with voices on the audio thread).
  const std::shared_ptr<const std::vector<float>>& Frames() const noexcept { return m_frames; }

 private:
  AudioClip(std::string name, std::vector<float> frames, int sourceChannels);

  std::shared_ptr<const std::vector<float>> m_frames;
  int m_sourceChannels;
};

}  // namespace engine
