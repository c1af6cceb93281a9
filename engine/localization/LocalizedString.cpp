/*
 * Turns a table reference into text on demand and pushes fresh text to the handlers when the
 * selected locale changes. Adding a handler subscribes through Follow, and removing the last one
 * unsubscribes. The subscription calls RefreshString, which resolves the text once and passes it
 * to each handler.
 */
#include "engine/localization/LocalizedString.h"

#include "engine/localization/LocalizationSettings.h"

namespace engine {

// Handlers and listener id stay behind: the listener captures the source's this, and a copied id
// would make the copy's destructor unsubscribe the source.
LocalizedString::LocalizedString(const LocalizedString& other)
    : m_TableReference(other.m_TableReference),
      m_TableEntryReference(other.m_TableEntryReference),
      m_arguments(other.m_arguments) {}

// The target keeps its own handlers, which are not called here; RefreshString passes them the new
// text.
LocalizedString& LocalizedString::operator=(const LocalizedString& other) {
  m_TableReference = other.m_TableReference;
  m_TableEntryReference = other.m_TableEntryReference;
  m_arguments = other.m_arguments;
  return *this;
}

LocalizedString::~LocalizedString() { Follow(false); }

void LocalizedString::SetReference(std::string table, std::string key) {
  m_TableReference = std::move(table);
  m_TableEntryReference = std::move(key);
}

std::string LocalizedString::GetLocalizedString() const {
  if (IsEmpty()) return {};
  return LocalizationSettings::GetLocalizedString(m_TableReference, m_TableEntryReference, m_arguments);
}

int LocalizedString::AddStringChanged(ChangeHandler handler) {
  const int id = m_nextHandler++;
  m_handlers.emplace_back(id, handler);
  Follow(true);
  handler(GetLocalizedString());
  return id;
}

void LocalizedString::RemoveStringChanged(int id) {
  std::erase_if(m_handlers, [id](const auto& h) { return h.first == id; });
  if (m_handlers.empty()) Follow(false);
}

void LocalizedString::ClearStringChanged() {
  m_handlers.clear();
  Follow(false);
}

void LocalizedString::RefreshString() {
  if (m_handlers.empty()) return;
  const std::string text = GetLocalizedString();
  auto handlers = m_handlers;  // a handler may remove itself
  for (const auto& [id, handler] : handlers) handler(text);
}

// A listener id of 0 means not subscribed, so repeated calls in the same direction do nothing.
void LocalizedString::Follow(bool follow) {
  if (follow && m_localeListener == 0) {
    m_localeListener = LocalizationSettings::AddSelectedLocaleChanged([this](const Locale&) { RefreshString(); });
  } else if (!follow && m_localeListener != 0) {
    LocalizationSettings::RemoveSelectedLocaleChanged(m_localeListener);
    m_localeListener = 0;
  }
}

}  // namespace engine
