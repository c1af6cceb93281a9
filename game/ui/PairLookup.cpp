/*
 * Relates the current indices of two menus through a pair of entries, each with a target menu and
 * a range of indices. A menu is matched by its target and its current index, and the other entry
 * of the pair then supplies the result. Resolve needs one menu, MatchedPartner needs both, and the
 * public queries build on these two.
 */
#include "game/ui/PairLookup.h"

#include "engine/core/Exceptions.h"
#include "game/ui/IMenuView.h"
#include "game/ui/MenuListController.h"

namespace game {
namespace {
const PairLookupEntry& Need(const std::shared_ptr<PairLookupEntry>& e) {
  if (!e) throw engine::NullReferenceException("PairLookup entry missing");
  return *e;
}

bool Is(const engine::Ref<engine::Object>& target, const engine::Object* menu) {
  const engine::Object* t = target.Get();
  // A destroyed menu counts as no menu, and no menu matches an entry whose target is null.
  const bool menuAlive = menu && !menu->IsDestroyed();
  return menuAlive ? t == menu : t == nullptr;
}
}  // namespace

PairLookup::PairLookup() : First(std::make_shared<PairLookupEntry>()), Second(std::make_shared<PairLookupEntry>()) {}

// Index 0 is also the answer for a null or destroyed menu, another type of object or a view
// without a list, so callers cannot tell these from a first entry.
int PairLookup::CurrentIndexOf(const engine::Object* menu) {
  if (!menu || menu->IsDestroyed()) return 0;
  if (auto* list = dynamic_cast<const MenuListController*>(menu)) return list->CurrentIndex();
  if (auto* view = dynamic_cast<const IMenuView*>(menu)) {
    if (MenuListController* list = view->MenuList()) return list->CurrentIndex();
  }
  return 0;
}

std::pair<PairLookupEntry*, PairLookupEntry*> PairLookup::Resolve(const engine::Object* x) const {
  const PairLookupEntry& first = Need(First);
  const PairLookupEntry& second = Need(Second);
  const int index = CurrentIndexOf(x);
  // First is tried before Second, so it wins when both entries match.
  if (Is(first.Target, x) && first.Accepts(index)) return {First.get(), Second.get()};
  if (Is(second.Target, x) && second.Accepts(index)) return {Second.get(), First.get()};
  return {nullptr, nullptr};
}

const PairLookupEntry* PairLookup::MatchedPartner(const engine::Object* x, const engine::Object* y) const {
  const PairLookupEntry& first = Need(First);
  const PairLookupEntry& second = Need(Second);
  const int index = CurrentIndexOf(x);
  // Only the index of x is tested against its entry; y has to match by target alone.
  if (Is(first.Target, x) && Is(second.Target, y) && first.Accepts(index)) return &second;
  if (Is(second.Target, x) && Is(first.Target, y) && second.Accepts(index)) return &first;
  return nullptr;
}

bool PairLookup::Matches(const engine::Object* x, const engine::Object* y) const { return MatchedPartner(x, y) != nullptr; }

int PairLookup::TryGetPartner(const engine::Object* x, const engine::Object* y) const {
  const PairLookupEntry* partner = MatchedPartner(x, y);
  // 0 can mean no match or a partner whose minimum is 0; Matches tells the two apart.
  return partner ? partner->Min() : 0;
}

int PairLookup::ClampToPartner(const engine::Object* x, const engine::Object* y) const {
  const PairLookupEntry* partner = MatchedPartner(x, y);
  if (!partner) return 0;
  if (partner->Min() > partner->Max()) throw engine::ArgumentException("The partner's minimum exceeds its maximum");
  const int index = CurrentIndexOf(y);
  // Clamps the index of y, not of x: for a partner range of 2 to 5, index 1 gives 2, 3 stays 3 and
  // 7 gives 5.
  return index < partner->Min() ? partner->Min() : (index > partner->Max() ? partner->Max() : index);
}

int PairLookup::MapToPartner(const engine::Object* x) const {
  auto [matched, partner] = Resolve(x);
  if (!matched || !partner) return 0;
  // The index passes through the matched entry's ToOffset and the partner's FromOffset, so the
  // position carries over between ranges.
  return partner->FromOffset(matched->ToOffset(CurrentIndexOf(x)));
}

}  // namespace game
