#pragma once
// ISaveHandler: a save back end. It keeps JSON texts of plain data objects under string keys and
// writes them durably a moment after the last change (the flush). Save<T> and Load<T> are
// templates over the back end's virtual text operations.
//
// Load<T> of a key whose text cannot be read throws the JSON reader's error; the caller decides
// what becomes of the text (KeepUnreadable).

#include <string>
#include <string_view>

#include "engine/assets/JsonUtility.h"
#include "engine/rx/ReactiveProperty.h"

namespace game {

class ISaveHandler {
 public:
  virtual ~ISaveHandler() = default;

  // True from a save until a flush has written the stored texts.
  virtual const engine::rx::ReactiveProperty<bool>& IsDirty() const = 0;
  // Prepares the back end; called once before any other operation (a second call does nothing).
  virtual void Initialize() = 0;
  // True when a text is stored under key.
  virtual bool HasKey(std::string_view key) = 0;
  // Stores the compact JSON text of value under key and marks the back end dirty.
  template <class T>
  void Save(std::string_view key, const T& value) {
    SaveText(key, engine::JsonUtility::ToJson(value));
  }
  // A new T read from the text under key; when there is none, a new default T, stored under key.
  // Throws engine::ArgumentException when the text cannot be read.
  template <class T>
  T Load(std::string_view key) {
    if (HasKey(key)) return engine::JsonUtility::FromJson<T>(LoadText(key));
    T value{};
    Save(key, value);
    return value;
  }
  // Removes key; the back end is not marked dirty.
  virtual void DeleteKey(std::string_view key) = 0;

  // Writes what is pending now (quit, engine stop). True when nothing is left pending.
  virtual bool FlushPending() = 0;
  // Keeps the unreadable text under key where nothing overwrites it and removes key, logging an
  // error that names both; false when it could not be kept (writes are then refused for the run).
  virtual bool KeepUnreadable(std::string_view key, std::string_view problem) = 0;

 protected:
  virtual void SaveText(std::string_view key, const std::string& text) = 0;
  virtual std::string LoadText(std::string_view key) = 0;
};

}  // namespace game
