/*
 * Keeps texts in the player preferences and puts off the costly write to disk. SaveText changes
 * memory and goes through MarkDirty, which raises the dirty flag and feeds the change stream; once
 * that stream goes quiet, its subscription calls Flush. Flush and FlushPending share WriteAll, and
 * the flag falls only when the write succeeded, so a failed one stays pending. Initialize has to
 * run before the delayed flush can work.
 */
#include "game/services/save/PlayerPrefsSaveHandler.h"


#include <fmt/format.h>

#include "engine/assets/PlayerPrefs.h"
#include "engine/core/FileAside.h"
#include "engine/core/Log.h"

namespace game {

std::string DamagedCopyName(std::string_view name) { return fmt::format("{}.damaged-{}", name, engine::UtcFileStamp()); }

PlayerPrefsSaveHandler::PlayerPrefsSaveHandler() = default;

PlayerPrefsSaveHandler::~PlayerPrefsSaveHandler() { Dispose(); }

void PlayerPrefsSaveHandler::Initialize() {
  // A second call would otherwise replace the stream and subscribe a second flush.
  if (m_changes) return;
  m_changes.emplace();
  m_flushSubscription = m_changes->AsObservable()
                            .Throttle(static_cast<float>(FlushDelaySeconds), engine::rx::FrameClock::Unscaled)
                            .Subscribe([this](const engine::rx::Unit&) { Flush(); });
}

bool PlayerPrefsSaveHandler::HasKey(std::string_view key) { return engine::PlayerPrefs::HasKey(key); }

void PlayerPrefsSaveHandler::SaveText(std::string_view key, const std::string& text) {
  engine::PlayerPrefs::SetString(key, text);
  MarkDirty();
}

std::string PlayerPrefsSaveHandler::LoadText(std::string_view key) { return engine::PlayerPrefs::GetString(key, ""); }

void PlayerPrefsSaveHandler::DeleteKey(std::string_view key) { engine::PlayerPrefs::DeleteKey(key); }

bool PlayerPrefsSaveHandler::KeepUnreadable(std::string_view key, std::string_view problem) {
  const std::string kept = DamagedCopyName(key);
  // The copy is stored before the original is removed, so the text is under at least one key at
  // each step.
  engine::PlayerPrefs::SetString(kept, engine::PlayerPrefs::GetString(key, ""));
  engine::PlayerPrefs::DeleteKey(key);
  engine::Log::Error(fmt::format("Save: the stored settings '{}' cannot be read ({}); they were kept as '{}' and the "
                                 "settings start from their defaults",
                                 key, problem, kept));
  return true;
}

bool PlayerPrefsSaveHandler::WriteAll() {
  try {
    engine::PlayerPrefs::Save();
    return true;
  } catch (const std::exception& e) {
    engine::Log::Warning(fmt::format("Save: the settings could not be written and stay pending: {}", e.what()));
    return false;
  }
}

void PlayerPrefsSaveHandler::MarkDirty() {
  m_isDirty.SetValue(true);
  // Without Initialize there is no stream: the flag alone records the change, and FlushPending or
  // Dispose writes it.
  if (m_changes) m_changes->OnNext(engine::rx::Unit{});
}

void PlayerPrefsSaveHandler::Flush() {
  if (WriteAll()) m_isDirty.SetValue(false);
}

bool PlayerPrefsSaveHandler::FlushPending() {
  if (m_isDirty.Value()) Flush();
  return !m_isDirty.Value();
}

void PlayerPrefsSaveHandler::Dispose() {
  if (m_disposed) return;
  m_disposed = true;
  // Comes first because Flush still sets m_isDirty, which is disposed last.
  FlushPending();
  if (m_flushSubscription) std::exchange(m_flushSubscription, nullptr)->Dispose();
  if (m_changes) {
    m_changes->OnCompleted();
    m_changes.reset();
  }
  m_isDirty.Dispose();
}

}  // namespace game
