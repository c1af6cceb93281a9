#pragma once
// TestWorld: a headless engine for tests. Fixed frame delta (1/60 s by default), its own temporary
// data directory (config, data and state paths point inside it), static state reset at start,
// and every log message captured for assertions.

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

namespace engine::testing {

class TestWorld {
 public:
  explicit TestWorld(float frameDelta = 1.0f / 60.0f);
  ~TestWorld();
  TestWorld(const TestWorld&) = delete;
  TestWorld& operator=(const TestWorld&) = delete;

  Engine& GetEngine() noexcept { return *m_engine; }
  float FrameDelta() const noexcept { return m_frameDelta; }

  // Runs `frames` frames.
  void Step(int frames = 1);
  // Steps until predicate holds (checked before each frame); false when maxFrames ran out first.
  bool StepUntil(const std::function<bool()>& predicate, int maxFrames = 600);
  // Steps the frames that cover `seconds` of unscaled time (rounded up).
  void StepSeconds(float seconds);

  // Loads an empty scene named `name` without reading content (SceneManager::LoadScene with no
  // scene loader), for tests of what survives single and additive loads.
  Scene* LoadEmptyScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);

  // The temporary data directory, removed with the world.
  const std::filesystem::path& DataDir() const noexcept { return m_dataDir; }

  // Log messages since the world started (or the last ClearLogs).
  std::vector<LogMessage> Logs() const;
  // How many captured messages have this type.
  int CountLogs(LogType type) const;
  // True when some captured message of this type contains `text`.
  bool HasLog(LogType type, const std::string& text) const;
  void ClearLogs();

 private:
  float m_frameDelta;
  std::filesystem::path m_dataDir;
  std::unique_ptr<Engine> m_engine;
  int m_listener = 0;
  mutable std::mutex m_logMutex;
  std::vector<LogMessage> m_logs;
};

}  // namespace engine::testing
