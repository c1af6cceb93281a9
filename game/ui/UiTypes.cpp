/*
 * Fills the type registry with the components of the game's user interface. Each call pairs a C++
 * class with a string equal to its class name without the namespace, so a renamed class needs its
 * string looked at as well. Besides the types, one method is registered by name: MenuItem's
 * Submit, given as a pointer to the base class's member, which therefore applies to derived
 * entries too. No component is created here.
 */
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Event.h"
#include "game/ui/AnimatedPanels.h"
#include "game/ui/AnimatorFlagPanel.h"
#include "game/ui/ContentViews.h"
#include "game/ui/RankingBoardView.h"
#include "game/ui/RankingRows.h"
#include "game/ui/RankingWindows.h"
#include "game/ui/ButtonMenuItem.h"
#include "game/ui/CommitHashText.h"
#include "game/ui/CutsceneAttach.h"
#include "game/ui/ItemDataBinding.h"
#include "game/ui/LanguageSwitchKey.h"
#include "game/ui/LocalizedFontSwitcher.h"
#include "game/ui/LocalizedLabel.h"
#include "game/ui/LocalizedTextMarker.h"
#include "game/ui/MenuCursor.h"
#include "game/ui/MenuListController.h"
#include "game/ui/MenuListView.h"
#include "game/ui/AnimatedMenuPanel.h"
#include "game/ui/DisplayObjectViewer.h"
#include "game/ui/MenuPages.h"
#include "game/ui/OptionsViews.h"
#include "game/ui/ScrollWidgets.h"
#include "game/ui/TargetFollowMarker.h"
#include "game/ui/EntryPanels.h"
#include "game/ui/LineupPanel.h"
#include "game/ui/TweenPanel.h"
#include "game/ui/CollectionCountText.h"
#include "game/ui/DataListViews.h"
#include "game/ui/DataPanels.h"
#include "game/ui/GridSelectView.h"
#include "game/ui/SpawnedListView.h"
#include "game/ui/ViewLinkTable.h"
#include "game/ui/ValueSelectorMenuItem.h"
#include "game/ui/DisplayStage.h"
#include "game/ui/ItemRecordPanel.h"
#include "game/ui/MasterDataItemList.h"

namespace engine {

// These entries are made when the function is called, not during static initialisation, so a
// look-up that depends on them has to come after the call. A further component needs its header
// included above and a line of its own here.
void RegisterTypes_game_ui() {
  // The base of the selector entries: ValueSelectorMenuItem passes its Reflect and Select calls on
  // to this class before adding its own part.
  TypeRegistry::Register<game::MenuItem>("MenuItem");
  TypeRegistry::Register<game::MenuCursor>("MenuCursor");
  TypeRegistry::Register<game::MenuListController>("MenuListController");
  TypeRegistry::Register<game::ObjectListPanel>("ObjectListPanel");
  // SpawnedListView derives from this class and calls its Reflect first, so a field added to the
  // base shows up in the derived view as well.
  TypeRegistry::Register<game::MenuListView>("MenuListView");
  TypeRegistry::Register<game::AnimatedMenuPanel>("AnimatedMenuPanel");
  TypeRegistry::Register<game::DisplayObjectViewer>("DisplayObjectViewer");
  // SpawnedListView looks for this component in each clone of its item prefab, inactive children
  // included, and uses it as the entry.
  TypeRegistry::Register<game::ButtonMenuItem>("ButtonMenuItem");
  // This selector and the next two share ChangeValue and differ in what Apply shows: the label of
  // a labelled value, a plain text or a localisation reference. Their common base
  // ValueSelectorMenuItem gets no entry in this function, and neither does LabeledValue, although
  // it has a Reflect of its own.
  TypeRegistry::Register<game::LabeledValueSelectorMenuItem>("LabeledValueSelectorMenuItem");
  TypeRegistry::Register<game::TextValueSelectorMenuItem>("TextValueSelectorMenuItem");
  TypeRegistry::Register<game::LocalizedValueSelectorMenuItem>("LocalizedValueSelectorMenuItem");
  // The display target of LocalizedValueSelectorMenuItem, which hands it a reference where the
  // other two selectors set a text.
  TypeRegistry::Register<game::LocalizedLabel>("LocalizedLabel");
  TypeRegistry::Register<game::AnimatedPanel>("AnimatedPanel");
  TypeRegistry::Register<game::ModeBAnimatedPanel>("ModeBAnimatedPanel");
  TypeRegistry::Register<game::TriggerPanel>("TriggerPanel");
  TypeRegistry::Register<game::LoadingView>("LoadingView");
  TypeRegistry::Register<game::MenuPanel>("MenuPanel");
  TypeRegistry::Register<game::ContinueMenuPanel>("ContinueMenuPanel");
  TypeRegistry::Register<game::ResetMenuPanel>("ResetMenuPanel");
  TypeRegistry::Register<game::ValueListView>("ValueListView");
  TypeRegistry::Register<game::WrappingListView>("WrappingListView");
  TypeRegistry::Register<game::TriggerListView>("TriggerListView");
  // The in-session volume rows pass this type as the context of their selector callbacks.
  TypeRegistry::Register<game::SessionHud>("SessionHud");
  TypeRegistry::Register<game::AnimatorFlagPanel>("AnimatorFlagPanel");
  TypeRegistry::Register<game::AddressableContentPanel>("AddressableContentPanel");
  TypeRegistry::Register<game::DualMenuView>("DualMenuView");
  TypeRegistry::Register<game::TimelineVideoPanel>("TimelineVideoPanel");
  TypeRegistry::Register<game::ImageSequenceView>("ImageSequenceView");
  TypeRegistry::Register<game::RankingRowView>("RankingRowView");
  TypeRegistry::Register<game::RankingRowPoolHost>("RankingRowPoolHost");
  TypeRegistry::Register<game::RankingOwnEntryView>("RankingOwnEntryView");
  TypeRegistry::Register<game::RankingBoardPage>("RankingBoardPage");
  TypeRegistry::Register<game::RankingBoardView>("RankingBoardView");
  TypeRegistry::Register<game::RankingCategoryTabs>("RankingCategoryTabs");
  TypeRegistry::Register<game::RankingBoardPanel>("RankingBoardPanel");
  TypeRegistry::Register<game::DualRankingBoardPanel>("DualRankingBoardPanel");
  TypeRegistry::Register<game::MenuPageA>("MenuPageA");
  TypeRegistry::Register<game::MenuPageB>("MenuPageB");
  TypeRegistry::Register<game::MenuPageC>("MenuPageC");
  TypeRegistry::Register<game::RectLayoutWidgets>("RectLayoutWidgets");
  TypeRegistry::Register<game::ScrollContentFitter>("ScrollContentFitter");
  TypeRegistry::Register<game::ScrollPageSwitcher>("ScrollPageSwitcher");
  // The concrete class is registered because its Reflect lists the fields; the interface
  // ITweenPanel, through which the flow states use it, gets no entry here.
  TypeRegistry::Register<game::TweenPanel>("TweenPanel");
  TypeRegistry::Register<game::CommitHashText>("CommitHashText");
  TypeRegistry::Register<game::LocalizedFontSwitcher>("LocalizedFontSwitcher");
  TypeRegistry::Register<game::LocalizedTextReceiver>("LocalizedTextReceiver");
  TypeRegistry::Register<game::LanguageSwitchKey>("LanguageSwitchKey");
  // The card type that TargetFollowMarker follows.
  TypeRegistry::Register<game::ItemDataBinding>("ItemDataBinding");
  TypeRegistry::Register<game::CutsceneAttach>("CutsceneAttach");
  // Its Reflect adds the marker but not the followed card, so a card has to be given through
  // SetTarget at run time.
  TypeRegistry::Register<game::TargetFollowMarker>("TargetFollowMarker");
  TypeRegistry::Register<game::BackEntryPanel>("BackEntryPanel");
  TypeRegistry::Register<game::SortEntryPanel>("SortEntryPanel");
  TypeRegistry::Register<game::LineupPanel>("LineupPanel");
  TypeRegistry::Register<game::LineupSwapPlayer>("LineupSwapPlayer");
  TypeRegistry::Register<game::DisplayArea>("DisplayArea");
  TypeRegistry::Register<game::DisplayStage>("DisplayStage");
  TypeRegistry::Register<game::ItemRecordPanel>("ItemRecordPanel");
  TypeRegistry::Register<game::MasterDataItemList>("MasterDataItemList");
  // An on-screen button that stands for a menu entry (a view's extra back button) submits it.
  PersistentMethods::Register("Submit", &game::MenuItem::Submit);
  TypeRegistry::Register<game::GridSelectView>("GridSelectView");
  // The view's own Reflect adds the animator, the item prefab and the container. The entries are
  // not among these fields; they come from a call to Rebuild.
  TypeRegistry::Register<game::SpawnedListView>("SpawnedListView");
  TypeRegistry::Register<game::ViewLinkTable>("ViewLinkTable");
  TypeRegistry::Register<game::CollectionCountText>("CollectionCountText");
  TypeRegistry::Register<game::DataInfoPanel>("DataInfoPanel");
  TypeRegistry::Register<game::RelayMenuPanel>("RelayMenuPanel");
  TypeRegistry::Register<game::LineupListView>("LineupListView");
  TypeRegistry::Register<game::ItemPreviewView>("ItemPreviewView");
  TypeRegistry::Register<game::FrameDelayListView>("FrameDelayListView");
  TypeRegistry::Register<game::OptionValueSelectorMenuItem>("OptionValueSelectorMenuItem");
  TypeRegistry::Register<game::OptionsView>("OptionsView");
  TypeRegistry::Register<game::CommonOptionsView>("CommonOptionsView");
  TypeRegistry::Register<game::DesktopOptionsView>("DesktopOptionsView");
}

}  // namespace engine
