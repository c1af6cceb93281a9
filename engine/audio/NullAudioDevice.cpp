#include "engine/audio/NullAudioDevice.h"

#include <cmath>

#include "engine/audio/AudioFormat.h"

namespace engine::audio {

void NullAudioDevice::Advance(float seconds) {
  if (m_closed || !(seconds > 0)) return;
  m_pending += static_cast<double>(seconds) * OutputSampleRate;
  // The tolerance keeps 1/60 s at 48 kHz at exactly 800 frames despite float rounding.
  const double whole = std::floor(m_pending + 1e-3);
  m_pending -= whole;
  if (m_pending < 0) m_pending = 0;
  const int frames = static_cast<int>(whole);
  if (frames <= 0) return;
  m_voices.Render(nullptr, frames);
  m_frames += static_cast<uint64_t>(frames);
}

}  // namespace engine::audio
