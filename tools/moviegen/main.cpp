// moviegen OUTDIR: encodes the game's movies into OUTDIR/movies/ with libavcodec (MPEG-4 video,
// 16-bit PCM stereo sound, Matroska files).
//   showcase.mkv  640x360, 25 fps, 8 s: one solid colour per second (the colours below, in order,
//                 twice)
//                 with a white bar sliding along the bottom eighth; a tone that rises each second.
//   bench720.mkv  1280x720, 25 fps, 4 s of moving gradients, no sound (the decoder benchmark).
// The showcase colours are part of the movie's contract: tests check a decoded frame against them.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>
#include <algorithm>

namespace {

struct Rgb {
  int r, g, b;
};
constexpr Rgb kShowcaseColours[4] = {{230, 60, 40}, {40, 180, 90}, {50, 90, 220}, {240, 220, 60}};
constexpr int kFps = 25;
constexpr int kSampleRate = 48000;

// libav calls report failure as a negative code; zero and positive results pass. Throwing here
// lets main print one message and exit 1.
void Check(int rc, const char* what) {
  if (rc < 0) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(rc, text, sizeof text);
    throw std::runtime_error(std::string(what) + ": " + text);
  }
}

// Limits the value before rounding, because casting an out-of-range number to uint8_t would wrap
// or be undefined.
uint8_t Clamp(double v) { return static_cast<uint8_t>(std::lround(std::fmin(255.0, std::fmax(0.0, v)))); }

// Limited-range BT.601, what the decoder's default conversion undoes.
void ToYuv(Rgb c, uint8_t& y, uint8_t& u, uint8_t& v) {
  // The three luma weights add up to 219, so white gives 16 + 219 = 235 and black gives 16. The
  // first showcase colour, {230, 60, 40}, gives 16 + 93.2, stored as 109.
  y = Clamp(16 + (65.481 * c.r + 128.553 * c.g + 24.966 * c.b) / 255.0);
  u = Clamp(128 + (-37.797 * c.r - 74.203 * c.g + 112.0 * c.b) / 255.0);
  v = Clamp(128 + (112.0 * c.r - 93.786 * c.g - 18.214 * c.b) / 255.0);
}

// Owns the muxer, the encoders and one reusable frame and packet. Construct it, call Picture and
// Sound with rising positions, then call Finish once. The destructor only releases memory and
// closes the file; it neither drains the encoders nor writes the trailer.
class Writer {
 public:
  Writer(const std::filesystem::path& file, int width, int height, bool sound) {
    Check(avformat_alloc_output_context2(&m_out, nullptr, "matroska", file.c_str()), "output");
    m_video = Open(AV_CODEC_ID_MPEG4, [&](AVCodecContext* c) {
      c->width = width;
      c->height = height;
      c->pix_fmt = AV_PIX_FMT_YUV420P;
      c->time_base = AVRational{1, kFps};
      c->framerate = AVRational{kFps, 1};
      c->gop_size = kFps;
      // Without B-frames, packets leave the encoder in display order.
      c->max_b_frames = 0;
      // Selects a constant quantiser of 2 instead of a target bitrate. FF_QP2LAMBDA converts it to
      // the encoder's lambda units, and Picture repeats the value on each frame.
      c->flags |= AV_CODEC_FLAG_QSCALE;
      c->global_quality = FF_QP2LAMBDA * 2;
    }, m_videoStream);
    if (sound) {
      m_audio = Open(AV_CODEC_ID_PCM_S16LE, [&](AVCodecContext* c) {
        c->sample_fmt = AV_SAMPLE_FMT_S16;
        c->sample_rate = kSampleRate;
        av_channel_layout_default(&c->ch_layout, 2);
        c->time_base = AVRational{1, kSampleRate};
      }, m_audioStream);
    }
    // The header describes the streams, so both Open calls must come first. Writing it may also
    // change a stream's time base, which is why Send rescales timestamps.
    Check(avio_open(&m_out->pb, file.c_str(), AVIO_FLAG_WRITE), "open file");
    Check(avformat_write_header(m_out, nullptr), "header");
    m_frame = av_frame_alloc();
    m_packet = av_packet_alloc();
  }

  ~Writer() {
    av_frame_free(&m_frame);
    av_packet_free(&m_packet);
    avcodec_free_context(&m_video);
    avcodec_free_context(&m_audio);
    if (m_out) {
      // The I/O handle is reached through m_out, so it has to be closed before the context is
      // freed.
      if (m_out->pb) avio_closep(&m_out->pb);
      avformat_free_context(m_out);
    }
  }

  AVCodecContext* Video() { return m_video; }

  // Encodes one picture; fill writes the Y, U and V planes.
  template <class Fill>
  void Picture(int64_t index, Fill fill) {
    // Drops the last buffer and resets the fields. The encoder may still hold a reference to the
    // old picture, so each call allocates a new buffer rather than drawing over it.
    av_frame_unref(m_frame);
    m_frame->format = m_video->pix_fmt;
    m_frame->width = m_video->width;
    m_frame->height = m_video->height;
    Check(av_frame_get_buffer(m_frame, 0), "picture buffer");
    fill(*m_frame);
    // Counted in ticks of the encoder's time base, so picture 25 is shown at one second.
    m_frame->pts = index;
    m_frame->quality = m_video->global_quality;
    Send(m_video, m_videoStream, m_frame);
  }

  // Encodes samples (interleaved stereo 16-bit) starting at sample index first.
  void Sound(int64_t first, const int16_t* samples, int count) {
    av_frame_unref(m_frame);
    m_frame->format = AV_SAMPLE_FMT_S16;
    m_frame->sample_rate = kSampleRate;
    av_channel_layout_default(&m_frame->ch_layout, 2);
    m_frame->nb_samples = count;
    Check(av_frame_get_buffer(m_frame, 0), "sound buffer");
    // count is per channel; packed stereo keeps both channels in data[0], hence twice as many
    // values.
    std::copy(samples, samples + 2 * count, reinterpret_cast<int16_t*>(m_frame->data[0]));
    m_frame->pts = first;
    Send(m_audio, m_audioStream, m_frame);
  }

  // A null frame tells an encoder that input has ended, so Send can collect what it still holds.
  // This must happen before the trailer closes the file.
  void Finish() {
    Send(m_video, m_videoStream, nullptr);
    if (m_audio) Send(m_audio, m_audioStream, nullptr);
    Check(av_write_trailer(m_out), "trailer");
  }

 private:
  template <class Setup>
  AVCodecContext* Open(AVCodecID id, Setup setup, AVStream*& stream) {
    const AVCodec* codec = avcodec_find_encoder(id);
    if (!codec) throw std::runtime_error(std::string("no encoder for ") + avcodec_get_name(id));
    AVCodecContext* c = avcodec_alloc_context3(codec);
    setup(c);
    // Has to be set before the encoder opens, so that its headers go into the codec parameters
    // copied below instead of into the packets.
    if (m_out->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    Check(avcodec_open2(c, codec, nullptr), "open encoder");
    stream = avformat_new_stream(m_out, nullptr);
    Check(avcodec_parameters_from_context(stream->codecpar, c), "stream parameters");
    stream->time_base = c->time_base;
    return c;
  }

  // One frame may yield no packet or several. EAGAIN means the encoder wants more input, and EOF
  // means a drain is complete; both end the loop normally.
  void Send(AVCodecContext* c, AVStream* stream, AVFrame* frame) {
    Check(avcodec_send_frame(c, frame), "encode");
    for (;;) {
      const int rc = avcodec_receive_packet(c, m_packet);
      if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return;
      Check(rc, "encoded packet");
      // Converts encoder ticks to the stream's. With a millisecond stream, picture 3 at 1/25 s
      // becomes 120.
      av_packet_rescale_ts(m_packet, c->time_base, stream->time_base);
      m_packet->stream_index = stream->index;
      // Takes over the packet's data and leaves m_packet blank, so it can be reused without an
      // unref.
      Check(av_interleaved_write_frame(m_out, m_packet), "write");
    }
  }

  AVFormatContext* m_out = nullptr;
  AVCodecContext* m_video = nullptr;
  AVCodecContext* m_audio = nullptr;
  AVStream* m_videoStream = nullptr;
  AVStream* m_audioStream = nullptr;
  AVFrame* m_frame = nullptr;
  AVPacket* m_packet = nullptr;
};

// Goes row by row because linesize may exceed w through padding.
void FillPlane(AVFrame& f, int plane, int w, int h, uint8_t value) {
  for (int y = 0; y < h; ++y) std::fill_n(f.data[plane] + y * f.linesize[plane], w, value);
}

void Showcase(const std::filesystem::path& file) {
  constexpr int W = 640, H = 360, Seconds = 8;
  Writer out(file, W, H, true);
  // 48000 / 25 divides exactly into 1920 samples, so sound and picture stay in step without a
  // remainder.
  const int samplesPerFrame = kSampleRate / kFps;
  std::vector<int16_t> samples(2 * samplesPerFrame);
  // Kept across pictures and seconds, so a change of pitch does not make the waveform jump.
  double phase = 0;
  for (int i = 0; i < Seconds * kFps; ++i) {
    const int second = i / kFps;
    out.Picture(i, [&](AVFrame& f) {
      uint8_t y, u, v;
      ToYuv(kShowcaseColours[second % 4], y, u, v);
      FillPlane(f, 0, W, H, y);
      FillPlane(f, 1, W / 2, H / 2, u);
      FillPlane(f, 2, W / 2, H / 2, v);
      // The bar: white, an eighth of the height, sliding left to right once a second.
      const int barW = W / 8, barX = (i % kFps) * (W - barW) / (kFps - 1);
      // Painted over the background in rows 315 to 359. barX goes from 0 to 560 within a second;
      // picture 12 puts it at 12 * 560 / 24 = 280. The value 235 is limited-range white.
      for (int row = H - H / 8; row < H; ++row) std::fill_n(f.data[0] + row * f.linesize[0] + barX, barW, 235);
      // The chroma planes have half the size in both directions, so every coordinate is halved;
      // 128 means no colour.
      for (int row = (H - H / 8) / 2; row < H / 2; ++row) {
        std::fill_n(f.data[1] + row * f.linesize[1] + barX / 2, barW / 2, 128);
        std::fill_n(f.data[2] + row * f.linesize[2] + barX / 2, barW / 2, 128);
      }
    });
    // Rises a quarter octave per second: about 330, 392, 467 and 555 Hz, then back to 330 together
    // with the first colour.
    const double hz = 330.0 * std::pow(2.0, (second % 4) / 4.0);
    for (int s = 0; s < samplesPerFrame; ++s) {
      const auto value = static_cast<int16_t>(std::lround(9000.0 * std::sin(phase)));
      phase += 2 * M_PI * hz / kSampleRate;
      samples[2 * s] = samples[2 * s + 1] = value;
    }
    out.Sound(static_cast<int64_t>(i) * samplesPerFrame, samples.data(), samplesPerFrame);
  }
  out.Finish();
}

void Bench720(const std::filesystem::path& file) {
  constexpr int W = 1280, H = 720, Seconds = 4;
  Writer out(file, W, H, false);
  for (int i = 0; i < Seconds * kFps; ++i) {
    out.Picture(i, [&](AVFrame& f) {
      for (int y = 0; y < H; ++y) {
        // The remainder is at most 219, which keeps luma within 16 to 235. The 8 * i term shifts
        // the diagonal pattern with each picture.
        for (int x = 0; x < W; ++x) f.data[0][y * f.linesize[0] + x] = static_cast<uint8_t>(16 + ((x + 2 * y + 8 * i) % 220));
      }
      for (int y = 0; y < H / 2; ++y) {
        for (int x = 0; x < W / 2; ++x) {
          // Chroma stays within 64 to 191, and the two planes move along different axes at
          // different speeds.
          f.data[1][y * f.linesize[1] + x] = static_cast<uint8_t>(64 + ((x + 3 * i) % 128));
          f.data[2][y * f.linesize[2] + x] = static_cast<uint8_t>(64 + ((y + 5 * i) % 128));
        }
      }
    });
  }
  out.Finish();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: moviegen OUTDIR\n");
    return 2;
  }
  try {
    const std::filesystem::path dir = std::filesystem::path(argv[1]) / "movies";
    std::filesystem::create_directories(dir);
    Showcase(dir / "showcase.mkv");
    Bench720(dir / "bench720.mkv");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "moviegen: %s\n", e.what());
    return 1;
  }
  return 0;
}
