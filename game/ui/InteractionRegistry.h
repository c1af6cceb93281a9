#pragma once
// InteractionRegistry: routes the pad and buttons to one of several panels on screen (the targets,
// MenuListViews), one of them current, with one record of callbacks per target. Moving the focus
// plays the old target's close animation and the new one's open animation while the registry is
// locked for at least one frame (input ignored, IsCurrent false).
//
// Register adds a target (a target registered twice is listed twice; its record is replaced),
// starts its while-current step when given, then calls the target's SubscribeFlag and BindHandlers
// (token, pointer select, pointer submit). RegisterDelayed starts the input poll 0.5 s later: per
// frame, axis 2 up/down and axis 1 left/right to the moves, buttons 3, 4, 7 and 12 to submit,
// cancel, action 7 and action 12 (with the current target's current entry), stopping for the frame
// when the focus changed or the registry locked. FocusAsync<T>(filter, completion) walks the
// targets in order (only T, only the filter when given, destroyed ones skipped): the current one
// just runs the completion, any other becomes current through a focus change first.
// Dispatchers do nothing without a current registered target. Owners call Clear when their run or
// visit ends: it drops targets, records, focus and lock and ends every sequence the registry began.

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/CancellationToken.h"
#include "engine/rx/Disposable.h"
#include "engine/task/Task.h"
#include "game/framework/SequenceHandle.h"
#include "game/services/input/InputActionSet.h"
#include "game/ui/MenuListView.h"

namespace game {

struct InteractionCallbacks {
  std::function<void(MenuListView*)> OnUp, OnDown, OnLeft, OnRight;
  std::function<void(MenuItem*)> OnSubmit, OnCancel, OnAction7, OnAction12;
  std::function<void()> OnFocused;
};

class InteractionRegistry {
 public:
  using MoveCallback = std::function<void(MenuListView*)>;
  using ItemCallback = std::function<void(MenuItem*)>;

  InteractionRegistry();
  ~InteractionRegistry();
  InteractionRegistry(const InteractionRegistry&) = delete;
  InteractionRegistry& operator=(const InteractionRegistry&) = delete;

  void Register(MenuListView* target, MoveCallback onUp, MoveCallback onDown, MoveCallback onLeft, MoveCallback onRight,
                ItemCallback onSubmit, MenuItem::Listener pointerSelect, MenuItem::Listener pointerSubmit, ItemCallback onCancel,
                engine::CancellationToken token, ItemCallback onAction7 = {}, ItemCallback onAction12 = {},
                std::function<void()> onFocused = {}, std::function<void()> whileCurrent = {});
  void RegisterDelayed(const InputActionSet& actions);

  void MoveUp();
  void MoveDown();
  void MoveLeft();
  void MoveRight();
  void SubmitCurrent();
  void CancelCurrent();
  void Action7Current();
  void Action12Current();

  template <class T>
  engine::Task<> FocusAsync(MenuListView* filter = nullptr, std::function<void()> completion = {}) {
    return FocusMatchingAsync(this, [](MenuListView* v) { return dynamic_cast<T*>(v) != nullptr; }, filter, std::move(completion),
                              m_alive);
  }

  bool IsCurrent(const engine::Object* object) const;
  void Clear();

  MenuListView* Current() const { return m_current.Get(); }
  MenuListView* Previous() const { return m_previous.Get(); }
  bool Locked() const noexcept { return m_locked; }
  int TargetCount() const noexcept { return static_cast<int>(m_targets.size()); }

 private:
  struct WhileCurrent {
    InteractionRegistry* registry;
    const InteractionCallbacks* record;
    std::function<void()> callback;
  };
  static bool RunWhileCurrent(WhileCurrent* state);
  static bool PollInput(InteractionRegistry* registry);
  static void Nothing(InteractionRegistry*) {}
  const InteractionCallbacks* RecordOfCurrent() const;
  static engine::Task<> ChangeFocusAsync(InteractionRegistry* self, std::shared_ptr<bool> alive);
  static engine::Task<> FocusMatchingAsync(InteractionRegistry* self, std::function<bool(MenuListView*)> isType, MenuListView* filter,
                                           std::function<void()> completion, std::shared_ptr<bool> alive);

  std::vector<engine::Ref<MenuListView>> m_targets;
  engine::Ref<MenuListView> m_current;
  engine::Ref<MenuListView> m_previous;
  std::map<const MenuListView*, std::shared_ptr<InteractionCallbacks>> m_callbacks;
  std::vector<std::unique_ptr<WhileCurrent>> m_whileCurrent;
  std::vector<SequenceHandle> m_whileSequences;
  SequenceHandle m_inputSequence;
  InputActionSet m_actions;
  bool m_locked = false;
  engine::rx::DisposablePtr m_unlock;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace game
