#pragma once
// VideoClip: a movie file in content ("movies/showcase" for movies/showcase.mkv), with what it
// holds (size, frame rate, length, audio tracks) read when it is loaded. Players decode the file.

#include <filesystem>
#include <string>

#include "engine/anim/VideoDecoder.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class VideoClip final : public Object {
 public:
  ENGINE_TYPE_NAME(VideoClip)
  // Probes the file; throws as VideoDecoder's constructor does.
  static Ref<VideoClip> Open(const std::filesystem::path& file);

  const std::filesystem::path& Path() const noexcept { return m_path; }
  int Width() const noexcept { return m_info.width; }
  int Height() const noexcept { return m_info.height; }
  double FrameRate() const noexcept { return m_info.frameRate; }
  double Length() const noexcept { return m_info.length; }
  uint64_t FrameCount() const noexcept { return m_info.frameCount; }
  int AudioTrackCount() const noexcept { return m_info.audioTrackCount; }

 private:
  std::filesystem::path m_path;
  VideoInfo m_info;
};

}  // namespace engine
