// soundgen: synthesises the game's sound effects and music loops as WAV files under
// <output>/audio/clips/, one per clip key of the cue sheets. Deterministic: the noise generator
// is seeded per clip, so a build writes the same bytes every time.
//
// usage: soundgen <output-content-dir>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int Rate = 44100;  // sources at 44.1 kHz; the game resamples them at load
constexpr double Pi = std::numbers::pi;

enum class Wave { Sine, Triangle, Square, Saw, Noise };

// One voice of a clip: a tone gliding from f0 to f1 (or noise) with a linear attack and an
// exponential decay, placed at `start` for `length` seconds.
struct Tone {
  // The clip tables fill these fields by position, so reordering them would silently change the
  // sounds. Times are in seconds and frequencies in Hz.
  double start, length, f0, f1;
  Wave wave;
  double amp = 0.5;
  double attack = 0.005;
  double decay = 8.0;   // exponential decay rate per second (0: flat)
  double pan = 0.0;     // -1 left .. 1 right (stereo clips only)
};

// seconds fixes the length of the output; the part of a tone that reaches past it is cut off.
struct Clip {
  std::string name;
  double seconds;
  bool stereo = false;
  std::vector<Tone> tones;
};

// A xorshift generator. A state of zero would stay zero for good, so the seed must be non-zero.
// Results run from just above -1 to just below 1.
struct Noise {
  uint32_t state;
  double Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<double>(state) / 2147483648.0 - 1.0;
  }
};

// phase counts whole cycles, not radians, and only its fraction matters. Noise ignores it and
// draws the next random value.
double Osc(Wave wave, double phase, Noise& noise) {
  const double p = phase - std::floor(phase);
  switch (wave) {
    case Wave::Sine: return std::sin(2 * Pi * p);
    // Starts at 1, falls to -1 at half a cycle and climbs back.
    case Wave::Triangle: return 4 * std::abs(p - 0.5) - 1;
    case Wave::Square: return p < 0.5 ? 0.6 : -0.6;
    case Wave::Saw: return 2 * p - 1;
    case Wave::Noise: return noise.Next();
  }
  return 0;
}

// Adds every tone into one buffer, so overlapping tones mix, and limits the sum at the end. Stereo
// samples are interleaved left, right.
std::vector<float> Render(const Clip& clip, uint32_t seed) {
  const int frames = static_cast<int>(clip.seconds * Rate);
  const int channels = clip.stereo ? 2 : 1;
  std::vector<float> out(static_cast<size_t>(frames) * channels, 0.0f);
  // Setting the lowest bit guarantees the non-zero state the generator needs. One generator serves
  // all tones of the clip, so their order affects the noise.
  Noise noise{seed | 1u};
  for (const Tone& t : clip.tones) {
    const int first = static_cast<int>(t.start * Rate);
    const int count = static_cast<int>(t.length * Rate);
    double phase = 0;
    double lowpass = 0;
    for (int i = 0; i < count && first + i < frames; ++i) {
      const double time = static_cast<double>(i) / Rate;
      const double progress = static_cast<double>(i) / count;
      const double freq = t.f0 + (t.f1 - t.f0) * progress;
      // Accumulating the phase keeps the wave continuous while the frequency glides; computing it
      // as freq * time would bend the pitch wrongly.
      phase += freq / Rate;
      double s = Osc(t.wave, phase, noise);
      if (t.wave == Wave::Noise) {
        // A one-pole low-pass whose cutoff follows the glide gives noise a pitch.
        const double a = std::min(1.0, 2 * Pi * freq / Rate);
        // At 1000 Hz a is about 0.14, and from roughly 7019 Hz it is capped at 1, which lets the
        // noise through unfiltered. The filter lowers the level, and the doubling below raises it
        // again.
        lowpass += a * (s - lowpass);
        s = lowpass * 2.0;
      }
      // With the default decay of 8, the level is down to about 0.45 after 0.1 s.
      double env = t.decay > 0 ? std::exp(-t.decay * time) : 1.0;
      // An attack of 0 never enters this branch, so there is no division by zero.
      if (time < t.attack) env *= time / t.attack;
      const double tail = t.length - time;  // a short release so no tone ends with a click
      if (tail < 0.01) env *= tail / 0.01;
      const double v = s * env * t.amp;
      if (channels == 1) {
        out[first + i] += static_cast<float>(v);
      } else {
        // Equal-power panning: the squares of both gains add up to 1. A pan of -0.4 gives about
        // 0.84 left and 0.55 right, and the centre gives 0.71 on each side.
        out[2 * (first + i)] += static_cast<float>(v * std::sqrt(0.5 * (1 - t.pan)));
        out[2 * (first + i) + 1] += static_cast<float>(v * std::sqrt(0.5 * (1 + t.pan)));
      }
    }
  }
  // Overlapping tones can add up beyond 1; a sum of 2.0 comes out as about 0.96 instead of being
  // clipped hard.
  for (float& s : out) s = std::tanh(s);  // soft limit
  return out;
}

// Writes a 44-byte header and then 16-bit samples. Integers go out in the host's byte order, which
// is the one WAV expects on a little-endian machine.
void WriteWav(const std::filesystem::path& file, const std::vector<float>& samples, int channels) {
  std::vector<int16_t> pcm(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    pcm[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
  }
  const uint32_t dataBytes = static_cast<uint32_t>(pcm.size() * sizeof(int16_t));
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // Counts everything after this field: 4 bytes for "WAVE", 24 for the format chunk, 8 for the
  // data chunk's header, then the samples.
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  // Size of the format chunk's body; the 1 that follows marks uncompressed PCM.
  u32(16);
  u16(1);
  u16(static_cast<uint16_t>(channels));
  u32(Rate);
  // Bytes per second, for stereo 44100 * 2 * 2 = 176400. The next field is the size of one frame
  // over all channels.
  u32(static_cast<uint32_t>(Rate * channels * 2));
  u16(static_cast<uint16_t>(channels * 2));
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  out.write(reinterpret_cast<const char*>(pcm.data()), dataBytes);
  // Stream errors stick, so this one test catches a failed open as well as a write error seen so
  // far.
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

// Twelve semitones double the frequency: Note(-12) is 220 Hz and Note(3) about 523 Hz.
double Note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// A music loop: arpeggiated chords over a bass line, every tone inside the loop so the seam is clean.
Clip MusicLoop(std::string name, double bpm, const std::vector<std::vector<int>>& chords, Wave lead, int octave) {
  Clip clip{std::move(name), 0, true, {}};
  const double beat = 60.0 / bpm;
  const double bar = 4 * beat;
  // At 100 bpm a bar lasts 2.4 s, so eight chords make a loop of 19.2 s.
  clip.seconds = bar * static_cast<double>(chords.size());
  for (size_t c = 0; c < chords.size(); ++c) {
    const double barStart = bar * static_cast<double>(c);
    const auto& chord = chords[c];
    // The bass holds the chord's first note two octaves down and stops 20 ms before the bar ends.
    clip.tones.push_back({barStart, bar - 0.02, Note(chord[0] - 24), Note(chord[0] - 24), Wave::Triangle, 0.35, 0.01, 1.5, 0});
    for (int step = 0; step < 8; ++step) {
      // Eight half-beat steps cycle through the chord, so four notes are played twice per bar.
      // Alternate steps are panned to opposite sides.
      const int pitch = chord[static_cast<size_t>(step) % chord.size()] + 12 * octave;
      const double pan = (step % 2 == 0) ? -0.4 : 0.4;
      clip.tones.push_back({barStart + step * beat / 2, beat / 2 - 0.01, Note(pitch), Note(pitch), lead, 0.18, 0.005, 6.0, pan});
    }
    // Short noise bursts mark the beat: a dull one on the first beat and a brighter one, with a
    // higher cutoff, on the third.
    clip.tones.push_back({barStart, 0.08, 60, 40, Wave::Noise, 0.25, 0.001, 30.0, 0});
    clip.tones.push_back({barStart + 2 * beat, 0.08, 3000, 2000, Wave::Noise, 0.12, 0.001, 40.0, 0.2});
  }
  return clip;
}

std::vector<Clip> AllClips() {
  using W = Wave;
  std::vector<Clip> c;
  // Effects made here are mono, so a pan value in their tones would have no effect.
  auto fx = [&](std::string name, double seconds, std::vector<Tone> tones) {
    c.push_back(Clip{std::move(name), seconds, false, std::move(tones)});
  };
  // Menus.
  fx("switch", 0.05, {{0, 0.05, 1200, 1250, W::Square, 0.3, 0.002, 40}});
  fx("select", 0.10, {{0, 0.04, 880, 880, W::Square, 0.3}, {0.045, 0.05, 1320, 1320, W::Square, 0.3}});
  fx("decide", 0.20, {{0, 0.06, 660, 660, W::Triangle, 0.5}, {0.06, 0.06, 880, 880, W::Triangle, 0.5}, {0.12, 0.08, 1320, 1320, W::Triangle, 0.5}});
  fx("enter", 0.30, {{0, 0.3, 400, 1600, W::Saw, 0.35, 0.005, 5}});
  fx("panel_open", 0.22, {{0, 0.22, 300, 2500, W::Noise, 0.5, 0.03, 6}});
  fx("panel_close", 0.22, {{0, 0.22, 2500, 300, W::Noise, 0.5, 0.01, 6}});
  fx("session_menu", 0.20, {{0, 0.09, Note(3), Note(3), W::Sine, 0.5}, {0.09, 0.11, Note(10), Note(10), W::Sine, 0.5}});
  fx("volume_check", 0.15, {{0, 0.15, 1000, 1000, W::Sine, 0.5, 0.005, 10}});
  fx("pick", 0.07, {{0, 0.07, 1500, 1400, W::Triangle, 0.5, 0.001, 30}});
  fx("swap", 0.14, {{0, 0.06, 700, 700, W::Square, 0.3}, {0.07, 0.07, 1400, 1400, W::Square, 0.3}});
  // Play.
  fx("play_start", 0.55, {{0, 0.15, Note(3), Note(3), W::Square, 0.3}, {0.15, 0.15, Note(7), Note(7), W::Square, 0.3}, {0.3, 0.25, Note(10), Note(10), W::Square, 0.35, 0.005, 3}});
  fx("in_play_start", 0.70, {{0, 0.25, Note(-2), Note(-2), W::Triangle, 0.5, 0.005, 2}, {0.35, 0.35, Note(10), Note(10), W::Triangle, 0.6, 0.005, 2}});
  fx("in_play_jingle", 0.80, {{0, 0.12, Note(3), Note(3), W::Triangle, 0.4}, {0.12, 0.12, Note(7), Note(7), W::Triangle, 0.4}, {0.24, 0.12, Note(10), Note(10), W::Triangle, 0.4}, {0.36, 0.12, Note(15), Note(15), W::Triangle, 0.4}, {0.48, 0.32, Note(19), Note(19), W::Triangle, 0.5, 0.005, 3}});
  // A decay of 0 holds each beep at full level between its attack and the short release.
  fx("time_warning", 0.65, {{0, 0.15, 1760, 1760, W::Square, 0.3, 0.002, 0}, {0.25, 0.15, 1760, 1760, W::Square, 0.3, 0.002, 0}, {0.5, 0.15, 1760, 1760, W::Square, 0.3, 0.002, 0}});
  fx("merge", 0.20, {{0, 0.2, 300, 900, W::Sine, 0.7, 0.002, 12}, {0, 0.05, 4000, 2000, W::Noise, 0.3, 0.001, 40}});
  for (int k = 1; k <= 5; ++k) {
    // Each step is two semitones higher, from Note(3) for chain1 to Note(11) for chain5. Above the
    // base sound its octave and, 50 ms later, its fifth.
    const double base = Note(3 + 2 * (k - 1));
    fx("chain" + std::to_string(k), 0.35, {{0, 0.35, base, base, W::Sine, 0.45, 0.002, 6}, {0, 0.35, base * 2, base * 2, W::Sine, 0.2, 0.002, 9}, {0.05, 0.3, base * 1.5, base * 1.5, W::Triangle, 0.2, 0.002, 8}});
  }
  fx("ground_contact", 0.14, {{0, 0.14, 120, 60, W::Sine, 0.8, 0.001, 25}, {0, 0.05, 800, 400, W::Noise, 0.4, 0.001, 50}});
  fx("kind_contact", 0.09, {{0, 0.09, 320, 280, W::Triangle, 0.6, 0.001, 40}});
  fx("water_splash", 0.45, {{0, 0.45, 3000, 600, W::Noise, 0.7, 0.005, 6}, {0.02, 0.2, 500, 1500, W::Sine, 0.15, 0.005, 15}});
  // The two glides lie 20 Hz apart at the start and 10 Hz at the end, which makes the sound waver.
  fx("poke", 0.28, {{0, 0.28, 500, 250, W::Sine, 0.6, 0.002, 8}, {0, 0.28, 520, 260, W::Triangle, 0.2, 0.002, 8}});
  fx("aim_move", 0.50, {{0, 0.5, 180, 180, W::Triangle, 0.12, 0.0, 0}, {0, 0.5, 270, 270, W::Sine, 0.08, 0.0, 0}});
  fx("throw", 0.28, {{0, 0.28, 600, 3500, W::Noise, 0.6, 0.02, 7}});
  // Results and end screens.
  fx("result_b", 0.60, {{0, 0.6, 200, 600, W::Noise, 0.5, 0.3, 0}});
  fx("result_a", 1.30, {{0, 1.3, Note(3), Note(3), W::Saw, 0.2, 0.01, 2}, {0, 1.3, Note(7), Note(7), W::Saw, 0.2, 0.01, 2}, {0, 1.3, Note(10), Note(10), W::Saw, 0.2, 0.01, 2}, {0, 1.3, Note(15), Note(15), W::Triangle, 0.2, 0.01, 2}});
  fx("screen_b", 0.50, {{0, 0.1, 2500, 2500, W::Sine, 0.3, 0.001, 20}, {0.1, 0.1, 3000, 3000, W::Sine, 0.3, 0.001, 20}, {0.2, 0.1, 3500, 3500, W::Sine, 0.3, 0.001, 20}, {0.3, 0.2, 4000, 4000, W::Sine, 0.3, 0.001, 15}});
  fx("screen_a", 1.00, {{0, 1.0, Note(-2), Note(-2), W::Triangle, 0.35, 0.01, 2.5}, {0, 1.0, Note(2), Note(2), W::Triangle, 0.3, 0.01, 2.5}, {0, 1.0, Note(5), Note(5), W::Triangle, 0.3, 0.01, 2.5}});
  fx("screen_c", 0.80, {{0, 0.8, Note(-5), Note(-17), W::Saw, 0.35, 0.005, 2}});
  fx("selection_screen", 0.90, {{0, 0.9, 1800, 2600, W::Sine, 0.25, 0.05, 3}, {0.1, 0.8, 2400, 3400, W::Sine, 0.2, 0.05, 3}, {0, 0.9, 6000, 6000, W::Noise, 0.1, 0.1, 3}});
  // Music loops (8 bars each).
  c.push_back(MusicLoop("front_end_bgm", 100, {{3, 7, 10, 15}, {0, 3, 7, 12}, {-4, 0, 3, 8}, {-2, 2, 5, 10}, {3, 7, 10, 15}, {0, 3, 7, 12}, {-4, 0, 3, 8}, {-2, 2, 5, 10}}, Wave::Triangle, 0));
  // An octave of 1 raises only the arpeggio by 12 semitones; the bass is unaffected. Eight bars at
  // 132 bpm last about 14.5 s.
  c.push_back(MusicLoop("session_bgm", 132, {{-3, 0, 4, 7}, {-3, 0, 4, 9}, {2, 5, 9, 12}, {4, 8, 11, 16}, {-3, 0, 4, 7}, {0, 4, 7, 12}, {2, 5, 9, 14}, {4, 8, 11, 14}}, Wave::Square, 1));
  return c;
}

// A voice cue: a few sung syllables whose pitches come from the cue name, so each voice sounds
// its own; a top-kind celebration ("..._top") rises and ends on a long note.
Clip VoiceClip(const std::string& cue) {
  // An FNV-1a hash, with the unsigned overflow intended. Unlike std::hash, its result does not
  // depend on the standard library, so a cue keeps its pitches on every build.
  uint32_t h = 2166136261u;
  for (char ch : cue) h = (h ^ static_cast<uint8_t>(ch)) * 16777619u;
  const bool top = cue.size() > 4 && cue.compare(cue.size() - 4, 4, "_top") == 0;
  // Ordinary cues get 2 to 4 syllables. The different shifts below take other bits of the hash for
  // pitch and length.
  const int syllables = top ? 4 : 2 + static_cast<int>(h % 3);
  const int base = -5 + static_cast<int>((h >> 4) % 12);
  Clip clip{"vo_" + cue, 0, false, {}};
  double t = 0;
  for (int i = 0; i < syllables; ++i) {
    // A celebration climbs by 0, 4, 8 and 12 semitones, a full octave; other cues move within 3
    // semitones of the base.
    const int step = top ? 4 * i : static_cast<int>((h >> (8 + 3 * i)) % 7) - 3;
    const double f = Note(base + step);
    // Ordinary syllables last 0.13, 0.16 or 0.19 s.
    const double len = top && i == syllables - 1 ? 0.45 : 0.13 + 0.03 * static_cast<double>((h >> (20 + i)) % 3);
    clip.tones.push_back(Tone{t, len, f * 0.97, f * 1.03, Wave::Triangle, 0.45, 0.01, 4});
    clip.tones.push_back(Tone{t, len, f * 2.0, f * 2.0, Wave::Sine, 0.12, 0.01, 6});
    t += len + 0.03;
  }
  // t already includes the gap after the last syllable, so the clip ends with 0.08 s of silence.
  clip.seconds = t + 0.05;
  return clip;
}

// Skips blank lines and those starting with '#'. Any other line is taken whole, as it becomes both
// the file name and the hash input.
std::vector<std::string> ReadVoiceCues(const std::filesystem::path& list) {
  std::ifstream in(list);
  if (!in) throw std::runtime_error("cannot read " + list.string());
  std::vector<std::string> cues;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line[0] != '#') cues.push_back(line);
  }
  return cues;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: soundgen <output-content-dir> [voice-cue-list]\n");
    return 2;
  }
  try {
    const std::filesystem::path dir = std::filesystem::path(argv[1]) / "audio" / "clips";
    std::filesystem::create_directories(dir);
    // Stepped once per clip, so a clip's noise depends on its place in the list: inserting one
    // changes the noise of those after it, but not their pitches.
    uint32_t seed = 0x9e3779b9u;
    for (const Clip& clip : AllClips()) {
      seed = seed * 1664525u + 1013904223u;
      // The channel count must agree with the layout Render chose from the same flag.
      WriteWav(dir / (clip.name + ".wav"), Render(clip, seed), clip.stereo ? 2 : 1);
    }
    if (argc == 3) {
      for (const std::string& cue : ReadVoiceCues(argv[2])) {
        seed = seed * 1664525u + 1013904223u;
        const Clip clip = VoiceClip(cue);
        WriteWav(dir / (clip.name + ".wav"), Render(clip, seed), 1);
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "soundgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
