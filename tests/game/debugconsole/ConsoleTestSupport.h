/*
 * Assembles a DebugMenuBuilder with its prefabs in code, so console tests need no asset files. The
 * templates sit under one inactive parent, apart from the root that the builder is given for its
 * menu. The constructor works in a fixed order: parents first, then templates, then ResetToRoot
 * once the builder has its references.
 */
#pragma once
// A console menu built in code: a canvas, the menu root, and inactive templates of the line, group and
// nine row prefabs, each row with a DebugMenuItem labelled by a child text.

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/debugconsole/DebugMenuBuilder.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace game::debugconsole::testsupport {

using namespace engine::ui::testsupport;

// Holds plain pointers and has no destructor, so it does not own the objects. Declare it after the
// test world.
struct MenuFixture {
  engine::GameObject* canvas = nullptr;
  engine::GameObject* templates = nullptr;
  engine::GameObject* root = nullptr;
  DebugMenuBuilder* builder = nullptr;

  // Builds one row under templates, which must already be set. Most controls share the row with a
  // background image and have their label in a child.
  template <class Control>
  engine::GameObject* RowTemplate(const char* name) {
    engine::GameObject* row = MakeBox(name, templates, {200, 30});
    auto* item = row->AddComponent<DebugMenuItem>();
    if constexpr (std::is_same_v<Control, engine::ui::Text>) {
      item->m_label = row->AddComponent<engine::ui::Text>();  // the label row's text is its control
    } else {
      item->m_background = row->AddComponent<engine::ui::Image>();
      item->m_label = MakeBox("Label", row, {100, 30})->AddComponent<engine::ui::Text>();
      row->AddComponent<Control>();
    }
    return row;
  }

  MenuFixture() {
    canvas = MakeCanvas()->GetGameObject();
    templates = MakeUi("Templates", canvas);
    // Switched off before it is filled, so everything added beneath it is inactive from the start.
    templates->SetActive(false);
    root = MakeBox("Root", canvas, {400, 600});
    root->AddComponent<engine::ui::VerticalLayoutGroup>();
    engine::GameObject* menu = MakeUi("Menu", canvas);
    builder = menu->AddComponent<DebugMenuBuilder>();
    builder->m_root = root->GetTransform();

    engine::GameObject* line = MakeBox("Line", templates, {400, 30});
    line->AddComponent<engine::ui::HorizontalLayoutGroup>();
    line->AddComponent<DebugMenuItem>();
    builder->m_linePrefab = line;
    engine::GameObject* group = MakeBox("Group", templates, {400, 30});
    group->AddComponent<engine::ui::VerticalLayoutGroup>();
    group->AddComponent<engine::ui::Image>();
    group->AddComponent<engine::ui::Button>();
    // The button sits on the group itself, while the title is a child text that the item refers
    // to.
    auto* groupItem = group->AddComponent<DebugMenuItem>();
    groupItem->m_label = MakeBox("Title", group, {400, 30})->AddComponent<engine::ui::Text>();
    builder->m_groupPrefab = group;

    builder->m_sliderPrefab = RowTemplate<engine::ui::Slider>("Slider");
    builder->m_buttonPrefab = RowTemplate<engine::ui::Button>("Button");
    builder->m_togglePrefab = RowTemplate<engine::ui::Toggle>("Toggle");
    builder->m_inputFieldPrefab = RowTemplate<engine::ui::InputField>("Input");
    builder->m_dropdownPrefab = RowTemplate<engine::ui::Dropdown>("Dropdown");
    builder->m_labelPrefab = RowTemplate<engine::ui::Text>("Label");
    // Built by hand because this widget refers to two child controls, whereas RowTemplate places a
    // single control on the row.
    engine::GameObject* search = MakeBox("Search", templates, {300, 30});
    search->AddComponent<DebugMenuItem>();
    auto* widget = search->AddComponent<SearchableDropdown>();
    widget->m_inputField = MakeBox("Field", search, {100, 30})->AddComponent<engine::ui::InputField>();
    widget->m_dropdown = MakeBox("Dropdown", search, {100, 30})->AddComponent<engine::ui::Dropdown>();
    builder->m_searchableDropdownPrefab = search;
    // Runs last, when the root and the prefabs are assigned.
    builder->ResetToRoot();
  }
};

}  // namespace game::debugconsole::testsupport
