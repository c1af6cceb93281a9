/*
 * Sets up a self-contained engine for a test, with its own temporary data directory, a fixed
 * random seed and a captured log, and steps it by a constant frame time. The log list is guarded
 * by a mutex because messages can come from other threads, such as the pool's workers.
 */
#include "engine/testing/TestWorld.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "engine/core/Paths.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Random.h"
#include "engine/steamworks/StoreTestApi.h"

namespace engine::testing {

TestWorld::TestWorld(float frameDelta) : m_frameDelta(frameDelta) {
  std::string pattern = (std::filesystem::temp_directory_path() / "throwmerge-test-XXXXXX").string();
  // mkdtemp creates the directory and writes its final name over the X characters in pattern.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("TestWorld: cannot create a temporary data directory");
  m_dataDir = pattern;
  Paths::SetDataDirOverride(m_dataDir);
  // Added before the engine is built, so messages logged during its construction are captured too.
  m_listener = Log::AddListener([this](const LogMessage& m) {
    std::lock_guard lock(m_logMutex);
    m_logs.push_back(m);
  });
  Random::InitState(12345);
  m_engine = std::make_unique<Engine>();
  // The store stand-in starts with no faults, whatever the environment holds.
  steamworks::testing::ResetForTestWorld();
}

TestWorld::~TestWorld() {
  // The engine goes first, while the listener and the data directory it may use in shutting down
  // are still in place.
  m_engine.reset();
  Log::RemoveListener(m_listener);
  Paths::ClearDataDirOverride();
  std::error_code ec;
  // The error_code overload reports a failed removal without throwing out of the destructor.
  std::filesystem::remove_all(m_dataDir, ec);
}

void TestWorld::Step(int frames) {
  for (int i = 0; i < frames; ++i) m_engine->RunFrame(m_frameDelta);
}

// Tests predicate before each frame and once after the last, so a condition that already holds
// runs no frame, and maxFrames of 3 allows four tests.
bool TestWorld::StepUntil(const std::function<bool()>& predicate, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (predicate()) return true;
    m_engine->RunFrame(m_frameDelta);
  }
  return predicate();
}

void TestWorld::StepSeconds(float seconds) {
  // Rounds up to whole frames: 0.05 s at 0.02 s per frame is 2.5, so 3 frames. The small
  // subtraction stops float error just above a whole number from adding a frame.
  const int frames = static_cast<int>(std::ceil(seconds / m_frameDelta - 1e-4f));
  Step(frames);
}

Scene* TestWorld::LoadEmptyScene(const std::string& name, LoadSceneMode mode) {
  // Registration installs the content loader; let it run first, then set the loader aside.
  TypeRegistry::EnsureRegistered();
  SceneManager::SceneLoader contentLoader = SceneManager::GetSceneLoader();
  SceneManager::SetSceneLoader(nullptr);
  struct Restore {
    SceneManager::SceneLoader& loader;
    ~Restore() { SceneManager::SetSceneLoader(std::move(loader)); }
  } restore{contentLoader};
  // The guard puts the content loader back after LoadScene returns or throws, so later loads use
  // it again.
  return SceneManager::LoadScene(name, mode);
}

std::vector<LogMessage> TestWorld::Logs() const {
  std::lock_guard lock(m_logMutex);
  return m_logs;
}

int TestWorld::CountLogs(LogType type) const {
  std::lock_guard lock(m_logMutex);
  int n = 0;
  for (const auto& m : m_logs) n += m.type == type;
  return n;
}

bool TestWorld::HasLog(LogType type, const std::string& text) const {
  std::lock_guard lock(m_logMutex);
  for (const auto& m : m_logs) {
    if (m.type == type && m.text.find(text) != std::string::npos) return true;
  }
  return false;
}

void TestWorld::ClearLogs() {
  std::lock_guard lock(m_logMutex);
  m_logs.clear();
}

}  // namespace engine::testing
