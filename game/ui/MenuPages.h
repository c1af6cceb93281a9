#pragma once
// Menu pages: the views of small screens that are one menu (the choice dialog, MenuPageA; the
// ranking result window, MenuPageB; the quit confirmation, MenuPageC). Each pairs a menu list with
// an animator: opening resets the list to its first entry, then plays the show animation to its
// end; closing plays the hide animation (the list is not reset). Commands go to the list.
//   MenuPageA/B::AddListener: learns which entry was submitted (the list's SubmittedEvent).
//   MenuPageC::AddEntries: one entry pair per listener, bound by position, then Open.
//   MenuPageB::ShowValues: up to three formatted numbers. The formats are looked up again in the
//   "RankingResult" string table (the serialized formats stand when no lookup answers); all three
//   lines hide, then kind 3 fills the first line, 2 the second, 1 the third (records without a value
//   and other kinds are skipped, a later record of a kind wins). No record array: all three lines
//   show again with their previous text.

#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/ui/IAnimatedView.h"
#include "game/ui/IMenuView.h"
#include "game/ui/MenuListController.h"
#include "game/ui/ViewInterfaces.h"

namespace game {

class MenuPageBase : public engine::MonoBehaviour, public IMenuView, public IAnimatedView {
 public:
  void Reflect(engine::Reflector& r) override;
  MenuListController* Menu() const { return m_menu.Get(); }
  int CurrentIndex() const override { return m_menu->CurrentIndex(); }
  MenuListController* MenuList() const override { return m_menu.Get(); }
  void Execute(const ViewCommand& command) override { m_menu->Execute(command); }
  engine::Task<> PlayAsync(bool open, engine::CancellationToken token) override;
  void Set(engine::Animator* animator, MenuListController* menu) {
    m_animator = animator;
    m_menu = menu;
  }

 protected:
  engine::Ref<engine::Animator> m_animator;
  engine::Ref<MenuListController> m_menu;
};

class MenuPageA final : public MenuPageBase {
 public:
  ENGINE_TYPE_NAME(MenuPageA)
  void AddListener(MenuItem::Listener listener) { m_menu->SubmittedEvent().AddListener(std::move(listener)); }
  void Open() { m_menu->Open(); }
};

// One number of the result window: its line (Kind) and the number, when there is one.
struct NumberRecord {
  int Kind = 0;
  OptionalValue<int> Value;
};

struct NumberRecordSet {
  std::optional<std::vector<NumberRecord>> Records;
};

class MenuPageB final : public MenuPageBase, public IValueView<NumberRecordSet> {
 public:
  ENGINE_TYPE_NAME(MenuPageB)
  void Reflect(engine::Reflector& r) override;
  static constexpr const char* FormatTable = "RankingResult";
  static constexpr const char* DefaultKey = "ResultFormat";

  void AddListener(MenuItem::Listener listener) { m_menu->SubmittedEvent().AddListener(std::move(listener)); }
  void Open() { m_menu->Open(); }
  void ShowValues(const NumberRecordSet& values);
  void SetValue(const NumberRecordSet& values) override { ShowValues(values); }
  // The text shows format applied to the record's value and becomes active.
  static void SetFormatted(engine::ui::Text& text, const std::string& format, const NumberRecord& record);

  void SetLines(engine::ui::Text* first, engine::ui::Text* second, engine::ui::Text* third) {
    m_firstText = first;
    m_secondText = second;
    m_thirdText = third;
  }
  void SetFormats(std::string first, std::string second, std::string third) {
    m_firstFormat = std::move(first);
    m_secondFormat = std::move(second);
    m_thirdFormat = std::move(third);
  }

 private:
  engine::Ref<engine::ui::Text> m_firstText;
  std::string m_firstKey = DefaultKey;
  engine::Ref<engine::ui::Text> m_secondText;
  std::string m_secondKey = DefaultKey;
  engine::Ref<engine::ui::Text> m_thirdText;
  std::string m_thirdKey = DefaultKey;
  std::string m_firstFormat = "{0}", m_secondFormat = "{0}", m_thirdFormat = "{0}";
};

class MenuPageC final : public MenuPageBase {
 public:
  ENGINE_TYPE_NAME(MenuPageC)
  // One entry pair per listener, then Open. Pairs are added on every call (the page is loaded anew
  // per visit) and each forwards once.
  void AddEntries(const std::vector<MenuItem::Listener>& listeners) {
    m_menu->AddEntries(listeners);
    m_menu->Open();
  }
};

}  // namespace game
