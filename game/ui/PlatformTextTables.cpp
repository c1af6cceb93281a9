/*
 * Joins folder prefixes and fixed names into prefab keys and hands them out as references to
 * function-local statics. The first call for a table builds it, reading the handheld prefix where
 * a key needs one, and later calls return the same object, so callers may keep the references. The
 * tables are filled by position: an initialiser moved or left out shifts the keys into the wrong
 * fields without a compile error.
 */
#include "game/ui/PlatformTextTables.h"

#include "game/ui/StorePlatform.h"

namespace game::PlatformTextTables {
namespace {
constexpr const char* UiPrefix = "prefabs/ui/";
constexpr const char* ModePrefix = "prefabs/ui/modes/";
std::string Ui(const char* name) { return std::string(UiPrefix) + name; }
}  // namespace

const std::string& DeckPrefix() {
  static const std::string prefix = StorePlatform::IsHandheld() ? "handheld/" : "";
  return prefix;
}

const std::string& DeckPrefixB() {
  static const std::string prefix = StorePlatform::IsHandheld() ? "handheld-layout/" : "";
  return prefix;
}

const DialogViewKeys& Dialog() {
  static const DialogViewKeys keys{Ui("ChoiceDialog"), Ui("Loading")};
  return keys;
}

const SessionViewKeys& Session() {
  static const SessionViewKeys keys{Ui("RankingResult"), Ui("PlayStart"), Ui("Caption"), Ui("SessionPanel"), Ui("Selection")};
  return keys;
}

// On the handheld the options key becomes "handheld-layout/prefabs/ui/ResetMenuPanel": the prefix
// goes before the whole path.
const FrontEndViewKeys& FrontEnd() {
  static const FrontEndViewKeys keys{Ui("Splash"),     Ui("MainMenu"),  Ui("Ranking"),
                                     Ui("RankingAlt"), Ui("MenuPanel"), DeckPrefixB() + Ui("ResetMenuPanel"),
                                     Ui("InfoPages"),  Ui("QuitConfirm"), Ui("Extras"),
                                     Ui("ItemGrid"),   Ui("ItemViewer"), Ui("Reserved11"),
                                     Ui("Reserved12"), Ui("Movie")};
  return keys;
}

const ModeAViewKeys& ModeA() {
  static const ModeAViewKeys keys = [] {
    const std::string folder = "ModeA";
    const std::string base = ModePrefix + folder;
    // With base "prefabs/ui/modes/ModeA", the start key is "handheld/prefabs/ui/modes/ModeA/Start"
    // on the handheld.
    return ModeAViewKeys{folder,          DeckPrefix() + base + "/Start", DeckPrefix() + base + "/Start",
                         base + "/Hud",    base + "/Overlay",             base + "/Reserved5",
                         base + "/Reserved6", base + "/RankingBoard",     base + "/Continue"};
  }();
  return keys;
}

const ModeBViewKeys& ModeB() {
  static const ModeBViewKeys keys = [] {
    const std::string folder = "ModeB";
    const std::string base = ModePrefix + folder;
    // AltResult at position 3 pushes the later names one field down, so "/Reserved5" fills
    // ModeBReservedKey6.
    return ModeBViewKeys{folder,           DeckPrefix() + base + "/Start", DeckPrefix() + base + "/Start",
                         base + "/AltResult", base + "/Hud",              base + "/Overlay",
                         base + "/Reserved5", base + "/Reserved6",        base + "/RankingBoard",
                         base + "/Continue"};
  }();
  return keys;
}

}  // namespace game::PlatformTextTables
