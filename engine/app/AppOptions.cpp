/*
 * Turns the command-line words into an options struct or one error sentence, and holds the help
 * text. A single pass walks the words by index, and an option with a value moves that index past
 * the word it takes. The first problem ends the pass, so a result with an error may still carry
 * options read before it. Rules that tie two options together are checked after the pass, so the
 * order in which they were given does not matter.
 */
#include "engine/app/AppOptions.h"

#include <charconv>
#include <fmt/format.h>

namespace engine {
namespace {
// Accepts only a word that is a number from end to end: "12" passes, "12x" stops short of the end,
// and "", "+5" or " 5" fail at the first character. A number too large for int fails too and
// leaves out unchanged.
bool ParseInt(const std::string& text, int& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}
}  // namespace

ParsedOptions ParseCommandLine(const std::vector<std::string>& args) {
  ParsedOptions result;
  AppOptions& o = result.options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the next word whatever it looks like, so "--log --headless" names a log file
    // "--headless". arg still refers to the option's own word after i has moved on.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        result.error = fmt::format("option {} needs a value", arg);
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--frames") {
      if (!value(v)) return result;
      if (!ParseInt(v, o.frames) || o.frames < 1) {
        result.error = fmt::format("--frames needs a whole number of at least 1, not '{}'", v);
        return result;
      }
    } else if (arg == "--seed") {
      if (!value(v)) return result;
      // Parsed into a local first, so the optional is filled only by a valid number; zero and
      // negative seeds count.
      int seed = 0;
      if (!ParseInt(v, seed)) {
        result.error = fmt::format("--seed needs a whole number, not '{}'", v);
        return result;
      }
      o.seed = seed;
    } else if (arg == "--data-dir") {
      if (!value(o.dataDir)) return result;
      if (o.dataDir.empty()) {
        result.error = "--data-dir needs a directory";
        return result;
      }
    } else if (arg == "--log") {
      if (!value(o.logFile)) return result;
      if (o.logFile.empty()) {
        result.error = "--log needs a file";
        return result;
      }
    } else if (arg == "--scene") {
      if (!value(o.scene)) return result;
      if (o.scene.empty()) {
        result.error = "--scene needs a scene key";
        return result;
      }
    } else if (arg == "--screenshot") {
      if (!value(o.screenshot)) return result;
      if (o.screenshot.empty()) {
        result.error = "--screenshot needs a file";
        return result;
      }
    } else if (arg == "--input-script") {
      if (!value(o.inputScript)) return result;
      if (o.inputScript.empty()) {
        result.error = "--input-script needs a file";
        return result;
      }
    } else {
      result.error = fmt::format("unknown option '{}'", arg);
      return result;
    }
  }
  // A parsed frame count is at least 1, so a negative one here means --frames was not given.
  if (!o.screenshot.empty() && o.frames < 0) {
    result.error = "--screenshot needs --frames N (the picture is taken at the last frame)";
  } else if (!o.screenshot.empty() && o.headless) {
    result.error = "--screenshot needs the window: run without --headless (under a virtual display: xvfb-run -a)";
  }
  return result;
}

std::string Usage(const std::string& program) {
  return fmt::format(
      "usage: {} [options]\n"
      "  --headless          run without a window or sound device\n"
      "  --frames N          stop after N frames\n"
      "  --data-dir DIR      keep settings, saved progress and logs under DIR\n"
      "  --seed N            seed the random generator\n"
      "  --log FILE          also write the log to FILE\n"
      "  --scene KEY         start from another scene than the boot scene\n"
      "  --screenshot FILE   write the last frame's picture to FILE (PNG; with --frames N)\n"
      "  --input-script FILE play the input events of FILE (one '<frame> <device> ...' a line)\n"
      "  --help              print this text\n",
      program);
}

}  // namespace engine
