#pragma once
// VideoDecoder: one movie file read through FFmpeg (libavformat demuxing, libavcodec decoding,
// libswscale to RGBA, libswresample to the mixer's float stereo). Not thread-safe: one thread uses
// a decoder at a time (the video player's worker).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Color32.h"

namespace engine {

// A decoded picture: its presentation time and RGBA pixels, rows from the bottom.
struct DecodedFrame {
  double time = 0;
  std::shared_ptr<std::vector<Color32>> pixels;
};

// What a file holds, read when it is opened.
struct VideoInfo {
  int width = 0, height = 0;
  double frameRate = 0;    // frames per second
  double length = 0;       // seconds
  uint64_t frameCount = 0;  // length x frame rate, rounded
  int audioTrackCount = 0;
};

class VideoDecoder {
 public:
  // Opens the file's first video stream; throws IOException when the file cannot be read and
  // FormatException when it holds no decodable video.
  explicit VideoDecoder(const std::filesystem::path& file);
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  const VideoInfo& Info() const noexcept { return m_info; }
  // Positions the decoder so that the next frame is the one showing at time (seconds, clamped
  // into the movie).
  void Seek(double time);
  // The next frame in order; false at the end of the movie.
  bool Next(DecodedFrame& out);
  // The whole of audio track `track` as interleaved float stereo at the mixer's rate (empty when
  // the track does not exist).
  static std::vector<float> DecodeAudio(const std::filesystem::path& file, int track);
  // Reads only what a file holds (same errors as the constructor).
  static VideoInfo Probe(const std::filesystem::path& file);

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
  VideoInfo m_info;
};

}  // namespace engine
