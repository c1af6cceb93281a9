#pragma once
// PairLookup links the cursor positions of two menus: each side names its menu (Target) and the
// entries it covers (one value, or a range). A menu's current index is the current index of the
// menu list it holds; menus compare by engine object identity (a destroyed one equals none).

#include <memory>
#include <utility>

#include "engine/core/Object.h"

namespace game {

class PairLookupEntry {
 public:
  virtual ~PairLookupEntry() = default;
  engine::Ref<engine::Object> Target;

  virtual int Max() const { return 0; }
  virtual int Min() const { return 0; }
  virtual bool Accepts(int index) const { (void)index; return false; }
  virtual int ToOffset(int index) const { (void)index; return 0; }
  virtual int FromOffset(int offset) const { (void)offset; return 0; }
};

class PairLookupValueEntry : public PairLookupEntry {
 public:
  int Value = 0;
  int Max() const override { return Value; }
  int Min() const override { return Value; }
  bool Accepts(int index) const override { return index == Value; }
  int FromOffset(int) const override { return Value; }
};

class PairLookupRangeEntry : public PairLookupEntry {
 public:
  int MinIndex = 0;
  int MaxIndex = 0;
  int Max() const override { return MaxIndex; }
  int Min() const override { return MinIndex; }
  bool Accepts(int index) const override { return MinIndex <= index && index <= MaxIndex; }
  int ToOffset(int index) const override { return index - MinIndex; }
  int FromOffset(int offset) const override { return offset + MinIndex; }
};

class PairLookup {
 public:
  PairLookup();

  std::shared_ptr<PairLookupEntry> First;
  std::shared_ptr<PairLookupEntry> Second;

  // (matched entry, partner entry) for the source menu x, or (none, none).
  std::pair<PairLookupEntry*, PairLookupEntry*> Resolve(const engine::Object* x) const;
  bool Matches(const engine::Object* x, const engine::Object* y) const;
  // 0 unless Matches(x, y); otherwise the partner's Min.
  int TryGetPartner(const engine::Object* x, const engine::Object* y) const;
  PairLookupEntry* GetPartner(const engine::Object* x) const { return Resolve(x).second; }
  // 0 unless Matches(x, y); otherwise y's current index clamped to the partner's Min..Max
  // (ArgumentException when Min > Max).
  int ClampToPartner(const engine::Object* x, const engine::Object* y) const;
  // 0 unless Resolve(x) finds both; otherwise partner.FromOffset(matched.ToOffset(x's index)).
  int MapToPartner(const engine::Object* x) const;

  // The partner entry when Matches(x, y), else null.
  const PairLookupEntry* MatchedPartner(const engine::Object* x, const engine::Object* y) const;

  // The current index of the menu list a menu holds (the menu itself when it is a list), 0 for none.
  static int CurrentIndexOf(const engine::Object* menu);
};

}  // namespace game
