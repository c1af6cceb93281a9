/*
 * Demuxes and decodes movies with FFmpeg, turning the first video stream into bottom-up RGBA
 * pictures and an audio stream into interleaved stereo floats. A decoder keeps its demuxer, codec,
 * scaler and reusable frames in Impl for its whole life. Seek moves the demuxer and sets a skip
 * time; Next then pulls frames from the codec and feeds it packets when it asks for more. Probe
 * and DecodeAudio open the file for themselves, so they don't disturb a running decoder's
 * position.
 */
#include "engine/anim/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>

#include "engine/audio/AudioFormat.h"
#include "engine/core/Exceptions.h"

namespace engine {
namespace {

std::string AvError(int rc) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(rc, text, sizeof text);
  return text;
}

// Owns the demuxer context. A failed avformat_open_input frees the context itself, but a failure
// after it must close by hand, because a destructor does not run when its constructor throws.
struct Input {
  AVFormatContext* format = nullptr;
  explicit Input(const std::filesystem::path& file) {
    const int rc = avformat_open_input(&format, file.c_str(), nullptr, nullptr);
    if (rc < 0) throw IOException(fmt::format("{}: the movie cannot be read ({})", file.string(), AvError(rc)));
    if (avformat_find_stream_info(format, nullptr) < 0) {
      avformat_close_input(&format);
      throw FormatException(fmt::format("{}: not a readable movie", file.string()));
    }
  }
  ~Input() { avformat_close_input(&format); }
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;
};

// The index-th stream of a kind, or -1.
int StreamOf(AVFormatContext* f, AVMediaType type, int index) {
  for (unsigned i = 0; i < f->nb_streams; ++i) {
    // The type is tested first, so index counts down only on streams of that type. With streams
    // video, audio, audio and index 1 for audio, stream 1 lowers it to 0 and stream 2 is returned.
    if (f->streams[i]->codecpar->codec_type == type && index-- == 0) return static_cast<int>(i);
  }
  return -1;
}

// The caller owns the returned context and must free it; on failure it is freed here before the
// throw.
AVCodecContext* OpenDecoder(AVStream* stream, const std::filesystem::path& file) {
  const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
  if (!codec) throw FormatException(fmt::format("{}: no decoder for {}", file.string(), avcodec_get_name(stream->codecpar->codec_id)));
  AVCodecContext* c = avcodec_alloc_context3(codec);
  if (avcodec_parameters_to_context(c, stream->codecpar) < 0 || avcodec_open2(c, codec, nullptr) < 0) {
    avcodec_free_context(&c);
    throw FormatException(fmt::format("{}: the {} stream cannot be decoded", file.string(), avcodec_get_name(stream->codecpar->codec_id)));
  }
  return c;
}

VideoInfo InfoOf(AVFormatContext* f, int video, const std::filesystem::path& file) {
  // StreamOf's -1 is caught here, so callers can pass its result on untested.
  if (video < 0) throw FormatException(fmt::format("{}: the file holds no video", file.string()));
  AVStream* s = f->streams[video];
  VideoInfo info;
  info.width = s->codecpar->width;
  info.height = s->codecpar->height;
  // The average rate is preferred, then the stream's base rate, then 25, so frameRate is above
  // zero and Next can divide by it.
  const AVRational rate = s->avg_frame_rate.num > 0 ? s->avg_frame_rate : s->r_frame_rate;
  info.frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 25.0;
  // Stream durations count in the stream's own time base: 90000 ticks of 1/1000 are 90 s. The
  // container's duration, used as a fallback, counts in AV_TIME_BASE units. With neither known,
  // length stays 0.
  if (s->duration != AV_NOPTS_VALUE && s->duration > 0) info.length = static_cast<double>(s->duration) * av_q2d(s->time_base);
  else if (f->duration != AV_NOPTS_VALUE && f->duration > 0) info.length = static_cast<double>(f->duration) / AV_TIME_BASE;
  // Halves round up: 2.5 s at 25 frames per second is 62.5, stored as 63.
  info.frameCount = static_cast<uint64_t>(std::llround(info.length * info.frameRate));
  for (unsigned i = 0; i < f->nb_streams; ++i) {
    if (f->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) ++info.audioTrackCount;
  }
  if (info.width <= 0 || info.height <= 0) throw FormatException(fmt::format("{}: the video has no picture size", file.string()));
  return info;
}

}  // namespace

// The destructor body frees the codec before the input member closes the demuxer.
struct VideoDecoder::Impl {
  explicit Impl(const std::filesystem::path& file) : input(file) {}
  Input input;
  int stream = -1;
  AVCodecContext* codec = nullptr;
  SwsContext* scale = nullptr;
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  AVFrame* rgba = av_frame_alloc();
  double skipBefore = -1;  // after a seek: frames that end at or before this are dropped
  bool drained = false;    // the demuxer is at its end and the decoder has been flushed
  ~Impl() {
    sws_freeContext(scale);
    av_frame_free(&rgba);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
  }
};

// m_impl is complete before this body runs, so a throw from any step below still frees what was
// opened.
VideoDecoder::VideoDecoder(const std::filesystem::path& file) : m_impl(std::make_unique<Impl>(file)) {
  Impl& d = *m_impl;
  d.stream = StreamOf(d.input.format, AVMEDIA_TYPE_VIDEO, 0);
  m_info = InfoOf(d.input.format, d.stream, file);
  d.codec = OpenDecoder(d.input.format->streams[d.stream], file);
  d.rgba->format = AV_PIX_FMT_RGBA;
  d.rgba->width = m_info.width;
  d.rgba->height = m_info.height;
  if (av_frame_get_buffer(d.rgba, 0) < 0) throw FormatException(fmt::format("{}: out of memory for the picture", file.string()));
}

// Defined here because unique_ptr needs the complete Impl to delete it.
VideoDecoder::~VideoDecoder() = default;

VideoInfo VideoDecoder::Probe(const std::filesystem::path& file) {
  Input input(file);
  return InfoOf(input.format, StreamOf(input.format, AVMEDIA_TYPE_VIDEO, 0), file);
}

void VideoDecoder::Seek(double time) {
  Impl& d = *m_impl;
  time = std::fmax(0.0, std::fmin(time, m_info.length));
  AVStream* s = d.input.format->streams[d.stream];
  // Seconds become stream ticks: 2.5 s at a time base of 1/1000 is 2500.
  const auto ts = static_cast<int64_t>(time / av_q2d(s->time_base));
  av_seek_frame(d.input.format, d.stream, ts, AVSEEK_FLAG_BACKWARD);
  // The codec still holds frames from the old position, and once drained it takes no packets until
  // it is flushed.
  avcodec_flush_buffers(d.codec);
  d.drained = false;
  d.skipBefore = time;
}

bool VideoDecoder::Next(DecodedFrame& out) {
  Impl& d = *m_impl;
  AVStream* s = d.input.format->streams[d.stream];
  const double frameSeconds = 1.0 / m_info.frameRate;
  for (;;) {
    int rc = avcodec_receive_frame(d.codec, d.frame);
    if (rc == 0) {
      const int64_t pts = d.frame->best_effort_timestamp != AV_NOPTS_VALUE ? d.frame->best_effort_timestamp : d.frame->pts;
      // Times count from the stream's first timestamp: pts 1400 with a start of 400 and a time
      // base of 1/1000 is 1.0 s.
      const double t = pts == AV_NOPTS_VALUE ? 0.0 : static_cast<double>(pts - (s->start_time != AV_NOPTS_VALUE ? s->start_time : 0)) * av_q2d(s->time_base);
      // A seek lands on the key frame before the target: decode through to the target's frame.
      if (t + frameSeconds <= d.skipBefore + 1e-6 && t + frameSeconds < m_info.length - 1e-6) {
        // At 25 frames per second and a target of 1.0, the frame at 0.96 ends at 1.0 and is
        // dropped, while the one at 1.0 is kept. A frame that reaches the movie's end is kept
        // regardless, so a seek to the very end still yields a picture.
        av_frame_unref(d.frame);
        continue;
      }
      d.skipBefore = -1;
      // The scaler is rebuilt only when the source size or format changes, so a stream that
      // changes size midway still fills pictures of the size in m_info.
      d.scale = sws_getCachedContext(d.scale, d.frame->width, d.frame->height, static_cast<AVPixelFormat>(d.frame->format),
                                     m_info.width, m_info.height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
      if (!d.scale || av_frame_make_writable(d.rgba) < 0) return false;
      sws_scale(d.scale, d.frame->data, d.frame->linesize, 0, d.frame->height, d.rgba->data, d.rgba->linesize);
      av_frame_unref(d.frame);
      // The caller's buffer is reused only when nobody else holds it; otherwise a new one is made,
      // so a picture still on show is not overwritten.
      auto pixels = out.pixels && out.pixels.use_count() == 1 ? out.pixels : std::make_shared<std::vector<Color32>>();
      pixels->resize(static_cast<size_t>(m_info.width) * static_cast<size_t>(m_info.height));
      // Rows from the bottom, as textures hold them.
      for (int y = 0; y < m_info.height; ++y) {
        // For a height of 1080, y = 0 copies source row 1079. FFmpeg may pad its rows, so each is
        // found by linesize and copied alone.
        const uint8_t* row = d.rgba->data[0] + static_cast<ptrdiff_t>(m_info.height - 1 - y) * d.rgba->linesize[0];
        std::memcpy(pixels->data() + static_cast<size_t>(y) * static_cast<size_t>(m_info.width), row,
                    static_cast<size_t>(m_info.width) * 4);
      }
      out.time = t;
      out.pixels = std::move(pixels);
      return true;
    }
    if (rc == AVERROR_EOF) return false;
    if (rc != AVERROR(EAGAIN)) return false;
    if (d.drained) return false;
    // Feed the decoder the next packet of the stream (or flush it at the end).
    for (;;) {
      rc = av_read_frame(d.input.format, d.packet);
      // The null packet tells the codec that no more input comes, so later passes receive the
      // frames it was still holding back.
      if (rc < 0) {
        avcodec_send_packet(d.codec, nullptr);
        d.drained = true;
        break;
      }
      // Remembered before the unref, which resets the packet's fields. Packets of other streams
      // are dropped and reading goes on.
      const bool ours = d.packet->stream_index == d.stream;
      if (ours) avcodec_send_packet(d.codec, d.packet);
      av_packet_unref(d.packet);
      if (ours) break;
    }
  }
}

std::vector<float> VideoDecoder::DecodeAudio(const std::filesystem::path& file, int track) {
  std::vector<float> out;
  Input input(file);
  const int stream = StreamOf(input.format, AVMEDIA_TYPE_AUDIO, track);
  // A missing track is not an error, unlike one that cannot be decoded, which throws.
  if (stream < 0) return out;
  AVCodecContext* codec = OpenDecoder(input.format->streams[stream], file);
  SwrContext* swr = nullptr;
  AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
  if (swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_FLT, audio::OutputSampleRate, &codec->ch_layout, codec->sample_fmt,
                          codec->sample_rate, 0, nullptr) < 0 || swr_init(swr) < 0) {
    swr_free(&swr);
    avcodec_free_context(&codec);
    throw FormatException(fmt::format("{}: the sound cannot be converted", file.string()));
  }
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  auto convert = [&](const AVFrame* f) {
    // room is an upper bound that counts samples the resampler still holds. The output grows by it
    // and is then cut to what arrived: room 1100 with 1024 converted leaves 2048 new floats.
    const int room = swr_get_out_samples(swr, f ? f->nb_samples : 0);
    if (room <= 0) return;
    const size_t at = out.size();
    out.resize(at + 2 * static_cast<size_t>(room));
    uint8_t* dst = reinterpret_cast<uint8_t*>(out.data() + at);
    const int got = swr_convert(swr, &dst, room, f ? const_cast<const uint8_t**>(f->extended_data) : nullptr, f ? f->nb_samples : 0);
    out.resize(at + 2 * static_cast<size_t>(std::max(got, 0)));
  };
  auto drain = [&] {
    while (avcodec_receive_frame(codec, frame) == 0) {
      convert(frame);
      av_frame_unref(frame);
    }
  };
  while (av_read_frame(input.format, packet) >= 0) {
    // Taking all ready frames after each packet leaves the codec room for the next one.
    if (packet->stream_index == stream && avcodec_send_packet(codec, packet) >= 0) drain();
    av_packet_unref(packet);
  }
  // The codec is emptied first, because its last frames still pass through the resampler; the null
  // convert then fetches the resampler's own remainder.
  avcodec_send_packet(codec, nullptr);
  drain();
  convert(nullptr);
  av_frame_free(&frame);
  av_packet_free(&packet);
  swr_free(&swr);
  avcodec_free_context(&codec);
  return out;
}

}  // namespace engine
