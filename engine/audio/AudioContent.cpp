/*
 * Turns content keys into loaded audio objects. Resolve maps a key and an extension to a file
 * under one of the roots, and the loading functions pass that file or its text to the parser of
 * the wanted type. Clips go through a cache, so sheets that name the same clip share one object,
 * while sheets, mixers and kit settings are built anew on each call. Asynchronous sheet requests
 * wait in a queue that a player loop callback drains on a later frame.
 */
#include "engine/audio/AudioContent.h"

#include <fmt/format.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Exceptions.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

// Built on the first call, so code running during static initialization can use it too. Order
// matters: a file present in both folders is taken from the generated one.
std::vector<std::filesystem::path>& RootList() {
  static std::vector<std::filesystem::path> roots{TM_AUDIO_GENERATED_CONTENT_DIR, TM_AUDIO_CONTENT_DIR};
  return roots;
}

// The transparent comparator lets LoadClip search with a string_view without building a
// std::string.
std::map<std::string, Ref<AudioClip>, std::less<>>& ClipCache() {
  static std::map<std::string, Ref<AudioClip>, std::less<>> cache;
  return cache;
}

struct PendingLoad {
  std::string key;
  int requestFrame;
  AudioContent::CueSheetCallback callback;
};
// The generation tells which engine's loop already holds the drain callback.
struct AsyncLoads {
  uint64_t generation = 0;
  std::vector<PendingLoad> pending;
};
AsyncLoads& Loads() {
  static AsyncLoads loads;
  return loads;
}

// Leaves the generation alone: forgetting it could register a second drain callback in the same
// loop.
void ResetAudioContent() {
  ClipCache().clear();
  Loads().pending.clear();
}

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw IOException(fmt::format("AudioContent: cannot read '{}'", file.string()));
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void RunPendingLoads() {
  AsyncLoads& loads = Loads();
  const int frame = Time::FrameCount();
  std::vector<PendingLoad> due;
  std::erase_if(loads.pending, [&](PendingLoad& p) {
    // A request made in frame 10 stays while the count is 10 and is loaded at 11 or later.
    if (p.requestFrame >= frame) return false;
    due.push_back(std::move(p));
    return true;
  });
  // Due requests have left the queue by now, so a callback may queue another load without
  // disturbing this loop.
  for (PendingLoad& p : due) {
    Ref<CueSheetAsset> sheet;
    std::exception_ptr error;
    try {
      sheet = AudioContent::LoadCueSheet(p.key);
    } catch (...) {
      // A failed load reaches its own callback as an error with a null sheet, and the requests
      // after it still run.
      error = std::current_exception();
    }
    p.callback(std::move(sheet), error);
  }
}

}  // namespace

void AudioContent::SetRoots(std::vector<std::filesystem::path> roots) { RootList() = std::move(roots); }
const std::vector<std::filesystem::path>& AudioContent::Roots() { return RootList(); }

std::filesystem::path AudioContent::Resolve(std::string_view key, std::string_view extension) {
  const std::filesystem::path relative(key);
  // On Windows "C:x" and "/x" are not absolute, hence the separate root checks; joining such a
  // path to a root would discard the root.
  bool unsafe = key.empty() || relative.is_absolute() || relative.has_root_name() || relative.has_root_directory();
  // Compares whole path components: "a/../b" is refused, while "a..b" passes.
  for (const auto& part : relative) unsafe = unsafe || part == "..";
  if (unsafe) throw ArgumentException(fmt::format("AudioContent: '{}' is not a content key", key));
  // The extension is appended, not substituted, so "v1.2" gives "v1.2.wav".
  const std::string file = fmt::format("{}{}", key, extension);
  for (const auto& root : RootList()) {
    std::filesystem::path candidate = root / file;
    std::error_code ec;
    // With the error_code overload a missing or unreadable root counts as a miss and the search
    // goes on.
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  throw IOException(fmt::format("AudioContent: no content at key '{}' ({})", key, file));
}

Ref<AudioClip> AudioContent::LoadClip(std::string_view key) {
  auto& cache = ClipCache();
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  Ref<AudioClip> clip = AudioClip::LoadWav(Resolve(key, ".wav"));
  clip->SetName(std::string(key));
  // Reached only after a successful decode, so a failed key is tried again on the next call.
  cache.emplace(std::string(key), clip);
  return clip;
}

Ref<CueSheetAsset> AudioContent::LoadCueSheet(std::string_view key) {
  const std::string text = ReadText(Resolve(key, ".json"));
  return CueSheetAsset::FromJson(text, [](std::string_view clipKey) { return LoadClip(clipKey); });
}

Ref<AudioMixer> AudioContent::LoadMixer(std::string_view key) {
  return AudioMixer::FromJson(ReadText(Resolve(key, ".json")));
}

Ref<CueKitSettings> AudioContent::LoadKitSettings(std::string_view key, Ref<AudioMixer> mixer) {
  return CueKitSettings::FromJson(ReadText(Resolve(key, ".json")), std::move(mixer));
}

void AudioContent::LoadCueSheetAsync(std::string_view key, CueSheetCallback callback) {
  Engine* engine = Engine::Current();
  if (!engine) {
    callback(nullptr, std::make_exception_ptr(InvalidOperationException("AudioContent: no running engine")));
    return;
  }
  AsyncLoads& loads = Loads();
  // Registers the drain once per engine; requests left from an earlier engine are dropped without
  // a callback.
  if (loads.generation != engine->Generation()) {
    loads.pending.clear();
    loads.generation = engine->Generation();
    engine->Loop().Add(LoopPhase::Update, LoopOrder::Continuations, [] { RunPendingLoads(); });
  }
  loads.pending.push_back(PendingLoad{std::string(key), Time::FrameCount(), std::move(callback)});
}

void AudioContent::ClearCache() { ClipCache().clear(); }

namespace {
// Registered when this file is linked, so every play starts with an empty cache.
[[maybe_unused]] const bool g_registered = [] {
  RegisterStaticReset(&ResetAudioContent);
  return true;
}();
}  // namespace

}  // namespace engine
