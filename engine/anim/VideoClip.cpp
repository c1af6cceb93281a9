/*
 * Probes a movie file once and hands back a clip named after its stem.
 */
#include "engine/anim/VideoClip.h"

namespace engine {

Ref<VideoClip> VideoClip::Open(const std::filesystem::path& file) {
  Ref<VideoClip> clip = MakeObject<VideoClip>();
  clip->m_info = VideoDecoder::Probe(file);
  clip->m_path = file;
  clip->SetName(file.stem().string());
  return clip;
}

}  // namespace engine
