#pragma once
// LocalizedString: a reference to one entry of a string table (table name and entry key, both
// serialised: "m_TableReference", "m_TableEntryReference") with optional format arguments.
//
// GetLocalizedString() looks the entry up in the selected locale now (LocalizationSettings rules:
// fallback to english, the key when missing, never an exception). A change handler added with
// AddStringChanged is called at once with the current string, again after every change of the
// selected locale, and on RefreshString() (after new arguments or references). The string follows
// the locale only while it has handlers. Copies share no handlers; a string with handlers stays
// where it is (it is not moved).

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Reflector.h"
#include "engine/localization/StringFormatter.h"

namespace engine {

class LocalizedString {
 public:
  using ChangeHandler = std::function<void(const std::string&)>;

  LocalizedString() = default;
  LocalizedString(std::string table, std::string key) : m_TableReference(std::move(table)), m_TableEntryReference(std::move(key)) {}
  LocalizedString(const LocalizedString& other);
  LocalizedString& operator=(const LocalizedString& other);
  ~LocalizedString();

  const std::string& TableReference() const noexcept { return m_TableReference; }
  const std::string& TableEntryReference() const noexcept { return m_TableEntryReference; }
  void SetReference(std::string table, std::string key);
  // True when the table or the key is empty.
  bool IsEmpty() const noexcept { return m_TableReference.empty() || m_TableEntryReference.empty(); }

  const std::vector<FormatArgument>& Arguments() const noexcept { return m_arguments; }
  void SetArguments(std::vector<FormatArgument> arguments) { m_arguments = std::move(arguments); }

  // The entry in the selected locale, formatted with the arguments; empty for an empty reference.
  std::string GetLocalizedString() const;

  int AddStringChanged(ChangeHandler handler);
  void RemoveStringChanged(int id);
  void ClearStringChanged();
  bool HasChangeHandler() const noexcept { return !m_handlers.empty(); }
  // Calls every handler with the current string.
  void RefreshString();

  void Reflect(Reflector& r) {
    r.Field("m_TableReference", m_TableReference);
    r.Field("m_TableEntryReference", m_TableEntryReference);
  }

 private:
  void Follow(bool follow);

  std::string m_TableReference;
  std::string m_TableEntryReference;
  std::vector<FormatArgument> m_arguments;
  std::vector<std::pair<int, ChangeHandler>> m_handlers;
  int m_nextHandler = 1;
  int m_localeListener = 0;
};

}  // namespace engine
