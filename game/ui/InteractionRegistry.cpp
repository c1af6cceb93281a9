/*
 * Sends polled menu input to the callbacks of the one list that holds the focus. Register files a
 * callback record under each list, and PollInput turns presses into calls on the record of
 * m_current. FocusMatchingAsync moves m_current, and ChangeFocusAsync then locks input for a
 * frame, closes the old list and opens the new one. Both coroutines share an alive flag that tells
 * them after a wait whether the registry still exists.
 */
#include "game/ui/InteractionRegistry.h"

#include "engine/rx/Sources.h"
#include "engine/task/Waits.h"
#include "game/framework/Sequencer.h"
#include "game/ui/InputBinder.h"

namespace game {

InteractionRegistry::InteractionRegistry() = default;

// Suspended focus changes share ownership of the flag, so they can still read it afterwards and
// leave without touching the destroyed members.
InteractionRegistry::~InteractionRegistry() {
  Clear();
  *m_alive = false;
}

void InteractionRegistry::Register(MenuListView* target, MoveCallback onUp, MoveCallback onDown, MoveCallback onLeft,
                                   MoveCallback onRight, ItemCallback onSubmit, MenuItem::Listener pointerSelect,
                                   MenuItem::Listener pointerSubmit, ItemCallback onCancel, engine::CancellationToken token,
                                   ItemCallback onAction7, ItemCallback onAction12, std::function<void()> onFocused,
                                   std::function<void()> whileCurrent) {
  m_targets.emplace_back(target);
  auto record = std::make_shared<InteractionCallbacks>(InteractionCallbacks{std::move(onUp), std::move(onDown), std::move(onLeft),
                                                                            std::move(onRight), std::move(onSubmit), std::move(onCancel),
                                                                            std::move(onAction7), std::move(onAction12), std::move(onFocused)});
  if (whileCurrent) {
    // Held through unique_ptr because the sequence keeps the raw address, which must not move when
    // the vector grows; the record pointer serves only for comparing identity.
    m_whileCurrent.push_back(std::make_unique<WhileCurrent>(WhileCurrent{this, record.get(), std::move(whileCurrent)}));
    m_whileSequences.push_back(Sequencer::WaitUntil<WhileCurrent>(m_whileCurrent.back().get(), &InteractionRegistry::RunWhileCurrent));
  }
  m_callbacks[target] = record;
  target->SubscribeFlag();
  target->BindHandlers(token, std::move(pointerSelect), std::move(pointerSubmit));
}

// The constant false keeps the wait from completing, so this repeats until Clear kills it.
// m_locked is not tested, so the callback also runs during a focus change.
bool InteractionRegistry::RunWhileCurrent(WhileCurrent* state) {
  if (state->registry->RecordOfCurrent() == state->record && state->callback) state->callback();
  return false;
}

const InteractionCallbacks* InteractionRegistry::RecordOfCurrent() const {
  MenuListView* current = m_current.Get();
  if (!current) return nullptr;
  const auto it = m_callbacks.find(current);
  return it == m_callbacks.end() ? nullptr : it->second.get();
}

void InteractionRegistry::RegisterDelayed(const InputActionSet& actions) {
  m_actions = actions;
  // PollInput also returns false throughout, so after the 0.5 s delay the last step keeps polling
  // until Clear ends the sequence.
  m_inputSequence = Sequencer::Start(m_inputSequence, nullptr)
                        .AppendDelay(0.5f)
                        .AppendCallback<InteractionRegistry>(this, &InteractionRegistry::Nothing)
                        .AppendWaitUntil<InteractionRegistry>(this, &InteractionRegistry::PollInput);
}

bool InteractionRegistry::PollInput(InteractionRegistry* r) {
  if (r->m_locked) return false;
  const MenuListView* start = r->m_current.Get();
  // Tested between operations because a callback may move the focus. If the submit on button 3
  // switches from list A to B, polling stops and a button 4 press in the same frame does not
  // cancel B.
  const auto steady = [r, start] { return !r->m_locked && r->m_current.Get() == start; };
  using Binder = InputBinder<InteractionRegistry*>;
  const Binder binder = Binder::Create(r->m_actions, r);
  binder.OnAxis2Positive([](InteractionRegistry* x) { x->MoveUp(); });
  if (!steady()) return false;
  binder.OnAxis2Negative([](InteractionRegistry* x) { x->MoveDown(); });
  if (!steady()) return false;
  binder.OnAxis1Negative([](InteractionRegistry* x) { x->MoveLeft(); });
  if (!steady()) return false;
  binder.OnAxis1Positive([](InteractionRegistry* x) { x->MoveRight(); });
  if (!steady()) return false;
  binder.OnButton3([](InteractionRegistry* x) { x->SubmitCurrent(); });
  if (!steady()) return false;
  binder.OnButton4([](InteractionRegistry* x) { x->CancelCurrent(); });
  if (!steady()) return false;
  binder.OnButton7([](InteractionRegistry* x) { x->Action7Current(); });
  if (!steady()) return false;
  binder.OnButton12([](InteractionRegistry* x) { x->Action12Current(); });
  return false;
}

namespace {
template <class F, class... A>
void CallIf(const F& f, A... args) {
  // Calling an empty std::function would throw, and callbacks may be left out.
  if (f) f(args...);
}
}  // namespace

void InteractionRegistry::MoveUp() {
  if (const InteractionCallbacks* r = RecordOfCurrent()) CallIf(r->OnUp, m_current.Get());
}
void InteractionRegistry::MoveDown() {
  if (const InteractionCallbacks* r = RecordOfCurrent()) CallIf(r->OnDown, m_current.Get());
}
void InteractionRegistry::MoveLeft() {
  if (const InteractionCallbacks* r = RecordOfCurrent()) CallIf(r->OnLeft, m_current.Get());
}
void InteractionRegistry::MoveRight() {
  if (const InteractionCallbacks* r = RecordOfCurrent()) CallIf(r->OnRight, m_current.Get());
}
void InteractionRegistry::SubmitCurrent() {
  if (const InteractionCallbacks* r = RecordOfCurrent()) CallIf(r->OnSubmit, m_current->CurrentItem());
}
void InteractionRegistry::CancelCurrent() {
  if (const InteractionCallbacks* r = RecordOfCurrent()) CallIf(r->OnCancel, m_current->CurrentItem());
}
void InteractionRegistry::Action7Current() {
  if (const InteractionCallbacks* r = RecordOfCurrent()) CallIf(r->OnAction7, m_current->CurrentItem());
}
void InteractionRegistry::Action12Current() {
  if (const InteractionCallbacks* r = RecordOfCurrent()) CallIf(r->OnAction12, m_current->CurrentItem());
}

// Focuses the matching lists in registration order, so the last match keeps the focus. completion
// runs per match, even for a list already current: with A current and A and C matching, it runs
// for A at once and for C after C has opened.
engine::Task<> InteractionRegistry::FocusMatchingAsync(InteractionRegistry* self, std::function<bool(MenuListView*)> isType,
                                                       MenuListView* filter, std::function<void()> completion,
                                                       std::shared_ptr<bool> alive) {
  // A copy, because m_targets may change while the loop is suspended.
  std::vector<engine::Ref<MenuListView>> targets = self->m_targets;
  for (size_t i = 0; i < targets.size(); ++i) {
    MenuListView* element = targets[i].Get();
    if (!element || !isType(element)) continue;
    if (filter && element != filter) continue;
    if (element != self->m_current.Get()) {
      self->m_previous = self->m_current;
      self->m_current = element;
      co_await ChangeFocusAsync(self, alive);
      if (!*alive) break;
    }
    if (completion) completion();
  }
}

engine::Task<> InteractionRegistry::ChangeFocusAsync(InteractionRegistry* self, std::shared_ptr<bool> alive) {
  // An older timer left running would release the new lock too early.
  if (self->m_unlock) self->m_unlock->Dispose();
  self->m_locked = true;
  MenuListView* now = self->m_current.Get();
  // The unlock ends with Clear (and so with the registry); the wait ends with this focus change.
  self->m_unlock = engine::rx::TimerFrame(1, now ? static_cast<engine::Object*>(now->GetGameObject()) : nullptr)
                       .Subscribe([self](const long&) { self->m_locked = false; });
  bool* const live = alive.get();
  // The flag is tested first so that self is not read after destruction; the alive parameter keeps
  // the bool behind live allocated.
  co_await engine::WaitUntil([self, live] { return !*live || !self->m_locked; });
  if (!*alive) co_return;
  // The close is awaited before the open starts; on a first focus m_previous is null and only the
  // open plays.
  if (MenuListView* previous = self->m_previous.Get()) co_await previous->PlayAsync(false, {});
  if (!*alive) co_return;
  if (MenuListView* current = self->m_current.Get()) {
    co_await current->PlayAsync(true, {});
    if (!*alive) co_return;
    if (const InteractionCallbacks* r = self->RecordOfCurrent()) CallIf(r->OnFocused);
  }
}

// Without the null test, a null object would equal an unset m_current. During the lock no list
// counts as current.
bool InteractionRegistry::IsCurrent(const engine::Object* object) const {
  return object && !m_locked && m_current.Get() == object;
}

void InteractionRegistry::Clear() {
  // Killed before m_whileCurrent is emptied, because these sequences hold raw pointers to its
  // elements.
  for (SequenceHandle& h : m_whileSequences) h.Kill();
  m_whileSequences.clear();
  m_whileCurrent.clear();
  m_inputSequence.KillAndClear();
  if (m_unlock) m_unlock->Dispose();
  m_unlock = nullptr;
  // With the timer disposed, nothing else would release the lock. A focus change still waiting
  // then goes on and plays nothing unless a new focus was set meanwhile.
  m_locked = false;
  m_targets.clear();
  m_callbacks.clear();
  m_current = nullptr;
  m_previous = nullptr;
}

}  // namespace game
