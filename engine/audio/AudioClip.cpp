/*
 * Turns WAV data or ready-made frames into immutable stereo clips at the output rate. A file is
 * read whole and handed to the in-memory decoder, where SDL unpacks the container and converts
 * samples to stereo floats at the source rate; Resample then runs only if that rate differs from
 * the output. Both routes end in the private constructor, which moves the frames into a shared
 * const vector, so whoever holds that pointer can outlive the clip.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/audio/AudioFormat.h"
#include "engine/core/Exceptions.h"

namespace engine {

using audio::OutputChannels;
using audio::OutputSampleRate;

namespace {

// Linear-interpolation resampling of interleaved stereo to OutputSampleRate; keeps the length in time.
std::vector<float> Resample(const std::vector<float>& in, int rate) {
  const int64_t inFrames = static_cast<int64_t>(in.size() / 2);
  if (inFrames == 0 || rate <= 0) return {};
  // Adding rate / 2 rounds to the nearest frame instead of down.
  const int64_t outFrames = (inFrames * OutputSampleRate + rate / 2) / rate;
  std::vector<float> out(static_cast<size_t>(outFrames) * 2);
  const double step = static_cast<double>(rate) / OutputSampleRate;
  for (int64_t i = 0; i < outFrames; ++i) {
    const double pos = static_cast<double>(i) * step;
    // At half the output rate step is 0.5, so output frame 3 reads position 1.5: halfway between
    // source frames 1 and 2. Near the end both indices clamp to the last frame, which is then
    // held, since the difference it is blended with is zero.
    const int64_t i0 = std::min<int64_t>(static_cast<int64_t>(pos), inFrames - 1);
    const int64_t i1 = std::min<int64_t>(i0 + 1, inFrames - 1);
    const float t = static_cast<float>(pos - static_cast<double>(i0));
    for (int c = 0; c < 2; ++c) out[2 * i + c] = in[2 * i0 + c] + (in[2 * i1 + c] - in[2 * i0 + c]) * t;
  }
  return out;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> frames, int sourceChannels)
    : m_frames(std::make_shared<const std::vector<float>>(std::move(frames))), m_sourceChannels(sourceChannels) {
  SetName(std::move(name));
}

int AudioClip::Frequency() const noexcept { return OutputSampleRate; }

float AudioClip::Length() const noexcept {
  return static_cast<float>(static_cast<double>(SampleFrames()) / OutputSampleRate);
}

Ref<AudioClip> AudioClip::LoadWav(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw IOException(fmt::format("AudioClip: cannot read '{}'", path.string()));
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return FromWavBytes(path.stem().string(), bytes);
}

Ref<AudioClip> AudioClip::FromWavBytes(std::string name, std::span<const uint8_t> bytes) {
  // SDL decodes the WAV container and converts formats and rates; neither needs SDL_Init.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) throw ArgumentException(fmt::format("AudioClip '{}': {}", name, SDL_GetError()));
  SDL_AudioSpec spec{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  // The argument 1 makes SDL close rw, on failure as well, so no path here has to.
  if (!SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) {
    throw ArgumentException(fmt::format("AudioClip '{}': not a readable WAV: {}", name, SDL_GetError()));
  }
  // Frees SDL's sample buffer on every way out from here, including the throws below.
  struct Freer {
    Uint8* p;
    ~Freer() { SDL_FreeWAV(p); }
  } freer{buffer};
  if (spec.channels != 1 && spec.channels != 2) {
    throw ArgumentException(fmt::format("AudioClip '{}': {} channels; only mono or stereo is supported", name,
                                        static_cast<int>(spec.channels)));
  }
  // SDL converts sample format and channels; the rate is converted below, because SDL 2.26's
  // stream resampler drops the tail of a flushed stream.
  SDL_AudioStream* stream =
      SDL_NewAudioStream(spec.format, spec.channels, spec.freq, AUDIO_F32SYS, OutputChannels, spec.freq);
  if (!stream) throw ArgumentException(fmt::format("AudioClip '{}': {}", name, SDL_GetError()));
  std::vector<float> frames;
  // The flush makes SDL convert input it would otherwise hold back while waiting for more.
  const bool ok = SDL_AudioStreamPut(stream, buffer, static_cast<int>(length)) == 0 && SDL_AudioStreamFlush(stream) == 0;
  if (ok) {
    // The stream hands out its converted data in pieces; read until it has none left.
    std::vector<float> chunk(16384);
    for (;;) {
      const int got = SDL_AudioStreamGet(stream, chunk.data(), static_cast<int>(chunk.size() * sizeof(float)));
      if (got <= 0) break;
      // SDL counts in bytes, so got is divided by the size of a float: 65536 bytes are 16384
      // samples, a full chunk.
      frames.insert(frames.end(), chunk.begin(), chunk.begin() + got / static_cast<int>(sizeof(float)));
    }
  }
  SDL_FreeAudioStream(stream);
  if (!ok) throw ArgumentException(fmt::format("AudioClip '{}': conversion failed: {}", name, SDL_GetError()));
  // Drops a trailing partial frame, as Resample and SampleFrames count in left and right pairs: 7
  // samples become 6.
  frames.resize(frames.size() - frames.size() % OutputChannels);
  if (spec.freq != OutputSampleRate) frames = Resample(frames, spec.freq);
  // Records the channel count of the WAV itself, so a mono source still reports 1 although its
  // frames are stereo.
  return Ref<AudioClip>(new AudioClip(std::move(name), std::move(frames), spec.channels));
}

Ref<AudioClip> AudioClip::FromFrames(std::string name, std::vector<float> interleavedStereo, int sourceChannels) {
  // An empty vector passes and gives a clip of length 0. The frames are taken as already at the
  // output rate; nothing here resamples them.
  if (interleavedStereo.size() % OutputChannels != 0) {
    throw ArgumentException(fmt::format("AudioClip '{}': stereo data needs an even sample count", name));
  }
  if (sourceChannels != 1 && sourceChannels != 2) {
    throw ArgumentOutOfRangeException(fmt::format("AudioClip '{}': source channels must be 1 or 2", name));
  }
  return Ref<AudioClip>(new AudioClip(std::move(name), std::move(interleavedStereo), sourceChannels));
}

}  // namespace engine
