/*
 * Looks up fixed texts by 1-based number: entry 8 reads the key at index 7, while 0 and 9 throw
 * before any lookup.
 */
#include "game/ui/LocalizedTexts.h"

#include "engine/core/Exceptions.h"
#include "engine/localization/LocalizationSettings.h"

namespace game {

std::string LocalizedTexts::Entry1() { return Entry(1); }

std::string LocalizedTexts::Entry(int n) {
  if (n < 1 || n > static_cast<int>(EntryKeys.size())) throw engine::ArgumentOutOfRangeException("LocalizedTexts: entries are 1 to 8");
  return engine::LocalizationSettings::GetLocalizedString(TableName, EntryKeys[static_cast<size_t>(n - 1)]);
}

}  // namespace game
