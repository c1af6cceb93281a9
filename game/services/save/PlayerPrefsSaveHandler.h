#pragma once
// PlayerPrefsSaveHandler: the save back end over the engine's player preferences (the settings).
// Every save stores its text in memory at once and marks the back end dirty; the flush writes the
// whole store 1 second (unscaled time, so a paused game still saves) after the last save of a
// burst. A flush whose write fails keeps IsDirty set, logs a warning and is retried at the next
// flush and by FlushPending; Dispose flushes what is pending, then ends the subscription.

#include <memory>
#include <optional>

#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"
#include "game/services/save/ISaveHandler.h"

namespace game {

class PlayerPrefsSaveHandler : public ISaveHandler {
 public:
  // Seconds without a further save before the flush.
  static constexpr double FlushDelaySeconds = 1.0;

  PlayerPrefsSaveHandler();
  ~PlayerPrefsSaveHandler() override;
  PlayerPrefsSaveHandler(const PlayerPrefsSaveHandler&) = delete;
  PlayerPrefsSaveHandler& operator=(const PlayerPrefsSaveHandler&) = delete;

  const engine::rx::ReactiveProperty<bool>& IsDirty() const override { return m_isDirty; }
  // Creates the change stream and subscribes the debounced flush to it (once).
  void Initialize() override;
  bool HasKey(std::string_view key) override;
  void DeleteKey(std::string_view key) override;
  bool FlushPending() override;
  // Copies the text to "<key>.damaged-<UTC time>" in the preferences and removes key.
  bool KeepUnreadable(std::string_view key, std::string_view problem) override;

  // Flushes what is pending, then disposes IsDirty, the change stream and the flush subscription.
  void Dispose();

 protected:
  void SaveText(std::string_view key, const std::string& text) override;
  std::string LoadText(std::string_view key) override;
  // Writes the store durably: the player preferences' Save. False (a warning logged) on failure.
  virtual bool WriteAll();
  // Sets IsDirty and emits one change event.
  void MarkDirty();

 private:
  // WriteAll; lowers IsDirty when it succeeded.
  void Flush();

  engine::rx::ReactiveProperty<bool> m_isDirty{false};
  std::optional<engine::rx::Subject<engine::rx::Unit>> m_changes;
  engine::rx::DisposablePtr m_flushSubscription;
  bool m_disposed = false;
};

// "<name>.damaged-<UTC time>" (20261227T170300Z): the name a damaged text or file is kept under.
std::string DamagedCopyName(std::string_view name);

}  // namespace game
