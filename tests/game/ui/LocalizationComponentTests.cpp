// The localize-string event, the localized font switcher, the item record texts and the localized
// text receiver of timelines.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/LocalizeStringEvent.h"
#include "engine/ui/Text.h"
#include "engine/core/SceneManager.h"
#include "game/services/language/LanguageManager.h"
#include "game/ui/LanguageSwitchKey.h"
#include "game/ui/LocalizedFontSwitcher.h"
#include "game/ui/LocalizedLabel.h"
#include "game/ui/LocalizedTextMarker.h"
#include "game/ui/LocalizedTexts.h"

namespace game {
namespace {

using engine::LocalizationSettings;
using engine::ui::FontAsset;
using engine::ui::LocalizeStringEvent;
using engine::ui::Text;
namespace fs = std::filesystem;

// Runs the localized text components against small string tables written into the test world's
// data folder, then switches the locale to see which texts follow. Labels are built switched off,
// so a test can add listeners before the first update. A new locale reaches a text straight
// through its string event or, when a font switcher is present, through the switcher, which can
// hold the string back until the matching font is there. The timeline receiver instead writes only
// when notified. The last test does without the fixture and loads a shipped scene under a chosen
// system language.
class LocalizedComponentsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::TypeRegistry::EnsureRegistered();  // the persistent methods
    const fs::path root = m_world.DataDir() / "content";
    Write(root / "localization/test/en.json", R"({"start": "Start", "quit": "Quit", "line": "Hello"})");
    Write(root / "localization/test/ja.json", R"({"start": "スタート", "quit": "終了", "line": "こんにちは"})");
    std::vector<fs::path> roots = engine::AssetDatabase::ContentRoots();
    // The test's folder goes in front and the existing roots stay in the list, because the fonts
    // and the item record table are not among the files written here.
    roots.insert(roots.begin(), root);
    engine::AssetDatabase::SetContentRoots(roots);
  }
  static void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the next line can read it.
    std::ofstream(file) << text;
  }
  static void Select(const char* code) { LocalizationSettings::SetSelectedLocale(LocalizationSettings::LocaleFromCode(code)); }

  // A label: a text, its string event (with persistent SetText listeners) and, when asked, a font
  // switcher whose font event sets the text's font.
  struct Label {
    // The pointers are borrowed from the game object. The list of fonts stays empty unless a test
    // adds a listener that fills it.
    engine::GameObject* go;
    Text* text;
    LocalizeStringEvent* strings;
    LocalizedFontSwitcher* fonts = nullptr;
    std::vector<std::string> fontsSeen;
  };
  // Returns the label still switched off; the caller activates it once its own listeners are in
  // place. Asking for several persistent listeners lets a test check that each of them gets
  // disabled.
  Label MakeLabel(const char* key, bool withSwitcher, int persistentListeners = 1) {
    Label label;
    label.go = engine::GameObject::Create("Label");
    // Off before any component is added, so the string event first runs with its reference and
    // listeners already set.
    label.go->SetActive(false);
    label.text = label.go->AddComponent<Text>();
    label.strings = label.go->AddComponent<LocalizeStringEvent>();
    label.strings->StringReference().SetReference("test", key);
    for (int i = 0; i < persistentListeners; ++i) {
      engine::PersistentCall call;
      call.m_Target = engine::Ref<engine::Object>(label.text);
      // The listener is stored as a target and a method name, which is why SetUp registers the
      // types first.
      call.m_MethodName = "SetText";
      label.strings->OnUpdateString().PersistentCalls().push_back(call);
    }
    if (withSwitcher) {
      label.fonts = label.go->AddComponent<LocalizedFontSwitcher>();
      // Each language has a different font file, so a test can tell from the file name which font
      // arrived.
      label.fonts->AssetReference().SetAssetKey("en", "fonts/default");
      label.fonts->AssetReference().SetAssetKey("ja", "fonts/noto-sans-cjk-jp");
    }
    return label;
  }

  engine::testing::TestWorld m_world;
};

// No frame is stepped anywhere in this test: activation and locale switches must both write the
// text within the call itself.
TEST_F(LocalizedComponentsTest, StringEventsUpdateEveryLiveLabelInTheFrameOfTheSwitch) {
  Label a = MakeLabel("start", false);
  Label b = MakeLabel("quit", false);
  a.go->SetActive(true);
  b.go->SetActive(true);
  EXPECT_EQ(a.text->GetText(), "Start");
  Select("ja");
  EXPECT_EQ(a.text->GetText(), "スタート");
  EXPECT_EQ(b.text->GetText(), "終了");
  b.go->SetActive(false);
  Select("en");
  EXPECT_EQ(a.text->GetText(), "Start");
  EXPECT_EQ(b.text->GetText(), "終了") << "a disabled label does not follow";
  // The reference changes while the label is off. On activation it must use the new key in the
  // current language, not the Japanese text it still shows.
  b.strings->SetStringReference("test", "start");
  b.go->SetActive(true);
  EXPECT_EQ(b.text->GetText(), "Start");
}

// Walks a label through its sources in order: the selected language, then English, then the
// fallback given with the reference.
TEST_F(LocalizedComponentsTest, LabelsReadTheStringTablesAndFollowTheLanguage) {
  Select("ja");
  auto* go = engine::GameObject::Create("Label");
  go->SetActive(false);
  go->AddComponent<Text>();
  auto* label = go->AddComponent<LocalizedLabel>();
  label->SetReference({"test", "start", ""});
  go->SetActive(true);
  EXPECT_EQ(go->GetComponent<Text>()->GetText(), "スタート");
  // Only an English file is written for this table while Japanese is selected, so the lookup has
  // to fall back.
  Write(m_world.DataDir() / "content/localization/test2/en.json", R"({"only": "English only"})");
  label->SetReference({"test2", "only", ""});
  EXPECT_EQ(go->GetComponent<Text>()->GetText(), "English only") << "a missing entry falls back to English";
  // This key is in neither language file, so the third value of the reference is shown.
  label->SetReference({"test", "none", "Fallback"});
  EXPECT_EQ(go->GetComponent<Text>()->GetText(), "Fallback");
  label->SetReference({"test", "quit", ""});
  go->SetActive(false);
  Select("en");
  go->SetActive(true);
  EXPECT_EQ(go->GetComponent<Text>()->GetText(), "Quit") << "a change while off shows when on again";
  Select("ja");
  EXPECT_EQ(go->GetComponent<Text>()->GetText(), "終了");
  engine::Object::DestroyImmediate(go);
  Select("en");  // a destroyed label no longer listens
}

TEST_F(LocalizedComponentsTest, TheFontSwitcherTakesOverTheStringEventAndShowsTextOnlyInTheNewFont) {
  Label label = MakeLabel("start", true, 3);
  // Records which font arrived and then applies it, as a font event wired in a scene would. The
  // label is captured by reference and must outlive the last font event.
  label.fonts->OnUpdateAsset().AddListener([&](FontAsset* font) {
    label.fontsSeen.push_back(font ? font->SourceFontFile() : "null");
    label.text->SetFont(font);
  });
  label.go->SetActive(true);
  auto& event = label.strings->OnUpdateString();
  // The three persistent listeners are switched off, not removed, and one runtime listener takes
  // their place. Were they still on, a new string would reach the text before its font.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(event.PersistentListenerOn(i)) << i;
  EXPECT_EQ(event.RuntimeListenerCount(), 1);
  const std::string first = label.text->GetText();  // written by the persistent listeners before the switcher hooked in

  // The first font arrives with no string received yet: the event runs and the text stays.
  m_world.Step(2);
  EXPECT_EQ(label.fontsSeen, std::vector<std::string>{"DejaVuSans.ttf"});
  EXPECT_EQ(label.text->GetText(), first);

  // The first string through the switcher is shown at once.
  Select("ja");
  EXPECT_EQ(label.text->GetText(), "スタート");
  // Both conditions are needed: the count rises inside the font event, while the change may still
  // be pending at that moment. Ten is the limit for the wait.
  EXPECT_TRUE(m_world.StepUntil([&] { return label.fontsSeen.size() == 2 && !label.fonts->FontChangePending(); }, 10));
  EXPECT_EQ(label.fontsSeen.back(), "NotoSansCJK-Regular.ttc");
  EXPECT_EQ(label.text->GetText(), "スタート");

  // A later string of the same reference waits for its font: old text, then blank, then the new
  // text in the new font.
  Select("en");
  // The switcher already holds the English string but the text still shows the Japanese one,
  // because no frame has passed and the new font has not been applied.
  EXPECT_EQ(label.text->GetText(), "スタート");
  EXPECT_EQ(label.fonts->LatestText(), std::optional<std::string>("Start"));
  bool sawBlank = false;
  EXPECT_TRUE(m_world.StepUntil([&] {
    sawBlank = sawBlank || label.text->GetText().empty();
    return label.fontsSeen.size() == 3 && !label.fonts->FontChangePending();
  }, 10));
  EXPECT_EQ(label.text->GetText(), "Start");
  EXPECT_EQ(label.text->Font()->SourceFontFile(), "DejaVuSans.ttf");

  // Waiting for completion: the font changes within the switch, the text in the next update.
  label.fonts->AssetReference().SetWaitForCompletion(true);
  Select("ja");
  EXPECT_EQ(label.fontsSeen.back(), "NotoSansCJK-Regular.ttc");
  m_world.Step();
  EXPECT_FALSE(label.fonts->FontChangePending());
  EXPECT_EQ(label.text->GetText(), "スタート");
  EXPECT_EQ(label.fontsSeen.back(), "NotoSansCJK-Regular.ttc");
  EXPECT_EQ(m_world.CountLogs(engine::LogType::Error), 0);
}

// The first half gives a material key that leads nowhere, the second a switcher on an object
// without a string event.
TEST_F(LocalizedComponentsTest, AMissingMaterialIsLoggedAndRaisesNothing) {
  Label label = MakeLabel("start", true);
  label.fonts->LocalizedMaterial().SetAssetKey("en", "materials/none");
  // Makes the load finish within the activation below, so the error can be checked without
  // stepping.
  label.fonts->LocalizedMaterial().SetWaitForCompletion(true);
  int raised = 0;
  label.fonts->OnUpdateMaterial().AddListener([&](engine::Material*) { ++raised; });
  label.go->SetActive(true);
  EXPECT_EQ(raised, 0);
  EXPECT_TRUE(m_world.HasLog(engine::LogType::Error, std::string(LocalizedFontSwitcher::MissingMaterialText)));
  m_world.ClearLogs();
  // Without a string component the switcher only relays fonts.
  engine::GameObject* bare = engine::GameObject::Create("Bare");
  auto* text = bare->AddComponent<Text>();
  text->SetText("kept");
  auto* fonts = bare->AddComponent<LocalizedFontSwitcher>();
  fonts->AssetReference().SetAssetKey("en", "fonts/default");
  fonts->AssetReference().SetWaitForCompletion(true);
  // The object is live from its creation, so the switcher is turned off first. The listener can
  // then be added in time to count the single font event that enabling raises.
  fonts->SetEnabled(false);
  int relayed = 0;
  fonts->OnUpdateAsset().AddListener([&](FontAsset*) { ++relayed; });
  fonts->SetEnabled(true);
  EXPECT_EQ(relayed, 1);
  EXPECT_EQ(text->GetText(), "kept");
}

// A notification of an unrelated type, used to show that the receiver reacts only to its own
// markers. The id is returned by reference to a member, so it lasts as long as the object.
class OtherNotification final : public engine::INotification {
 public:
  const std::string& Id() const override { return m_id; }
  std::string m_id = "other";
};

TEST_F(LocalizedComponentsTest, TheReceiverWritesTheMarkersLineUnlessTheLocaleIsSkipped) {
  engine::GameObject* go = engine::GameObject::Create("Caption");
  auto* text = go->AddComponent<Text>();
  auto* receiver = go->AddComponent<LocalizedTextReceiver>();
  receiver->TableName = "test";
  receiver->Text = engine::Ref<Text>(text);
  // This is compared with the locale's display name, code in brackets included, and not with the
  // bare code "ja".
  receiver->SkipLocaleName = "Japanese (ja)";
  text->SetText("before");

  LocalizedTextMarker marker("line");
  OtherNotification other;
  // A foreign notification and a null one must both leave the text as it was.
  receiver->OnNotify(nullptr, &other, nullptr);
  receiver->OnNotify(nullptr, nullptr, nullptr);
  EXPECT_EQ(text->GetText(), "before");
  receiver->OnNotify(nullptr, &marker, nullptr);
  EXPECT_EQ(text->GetText(), "Hello");
  Select("ja");
  // Resets the text from "Hello", so that a wrong write and a skipped one can be told apart.
  text->SetText("before");
  receiver->OnNotify(nullptr, &marker, nullptr);
  EXPECT_EQ(text->GetText(), "before") << "the skip locale writes nothing";
  receiver->SkipLocaleName = "";
  // Unlike the label component, the receiver has no fallback of its own: a missing entry puts the
  // key itself on screen.
  LocalizedTextMarker missing("no_such_line");
  receiver->OnNotify(nullptr, &missing, nullptr);
  EXPECT_EQ(text->GetText(), "no_such_line") << "what a lookup of a missing entry gives";
  receiver->OnNotify(nullptr, &marker, nullptr);
  EXPECT_EQ(text->GetText(), "こんにちは");
}

TEST_F(LocalizedComponentsTest, ItemRecordEntriesComeFromTheirTable) {
  Select("ja");
  // Compared with a table lookup instead of a literal, so a reworded translation does not break
  // the test.
  EXPECT_EQ(LocalizedTexts::Entry1(), LocalizationSettings::GetLocalizedString("item_record", "record.set_suffix"));
  for (int n = 1; n <= 8; ++n) {
    // Entries are numbered from 1 but the key array starts at 0, so entry 8 uses index 7.
    EXPECT_TRUE(LocalizationSettings::FindEntry("item_record", LocalizedTexts::EntryKeys[static_cast<size_t>(n - 1)], "ja"))
        << n;
  }
  // One past the last entry must throw instead of reading beyond the key array.
  EXPECT_THROW(LocalizedTexts::Entry(9), engine::ArgumentOutOfRangeException);
}

// LC_ALL and LC_MESSAGES take precedence over LANG under POSIX, so both are cleared; otherwise the
// locale of the machine running the test would decide. All three are set before the world and
// scene exist, because the language is chosen at startup.
TEST(LocalizationTestSceneTest, StartsInTheSystemLanguageAndTheKeySwitchesToTheNext) {
  ::unsetenv("LC_ALL");
  ::unsetenv("LC_MESSAGES");
  ::setenv("LANG", "ko_KR.UTF-8", 1);
  engine::testing::TestWorld world;
  engine::SceneManager::LoadScene("scenes/localization-test");
  world.Step(5);
  EXPECT_EQ(LanguageManager::Instance().CurrentLanguage(), GameLanguage::koreana);
  std::vector<std::string> texts;
  for (auto* label : engine::FindObjectsOfType<LocalizeStringEvent>()) texts.push_back(label->GetComponent<Text>()->GetText());
  // Guards the fixed index used next, and fails when a label is added to the scene or removed from
  // it.
  ASSERT_EQ(texts.size(), 7u);
  // The lookup shows that the label uses the right entry, and the literal below shows that the
  // table really answered in Korean.
  EXPECT_EQ(texts[1], LocalizationSettings::GetLocalizedString("ui", "menu.play"));
  EXPECT_EQ(texts[1], "플레이");
  LanguageSwitchKey::SwitchToNextLanguage();
  world.Step(5);
  EXPECT_EQ(LanguageManager::Instance().CurrentLanguage(), GameLanguage::portuguese);
  // Finds the labels afresh and takes index 1 again, which relies on the search returning them in
  // the same order as before.
  EXPECT_EQ(engine::FindObjectsOfType<LocalizeStringEvent>()[1]->GetComponent<Text>()->GetText(), "Jogar");
  // The status is read without stepping, so the change has to be complete when the call returns.
  // Starting from italian lets the next switch check what follows it.
  ASSERT_TRUE(LanguageManager::Instance().ChangeLanguageAsync("italian").Status() == engine::TaskStatus::Succeeded);
  LanguageSwitchKey::SwitchToNextLanguage();
  EXPECT_EQ(LanguageManager::Instance().CurrentLanguage(), GameLanguage::japanese) << "after italian comes japanese";
  EXPECT_EQ(world.CountLogs(engine::LogType::Error), 0);
  ::unsetenv("LANG");
}

}  // namespace
}  // namespace game
