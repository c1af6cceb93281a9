#pragma once
// StageEventMessage: the stage code the screens and play modes set (1, 2, 4, 6, 9, 11 to 16, 17),
// read by the stage presentation through IStageEvent. One instance. The value setter publishes only
// when the code differs from the last code set through it; Publish always publishes.

#include <cstdint>

#include "game/framework/ObservableValue.h"

namespace game {

using StageEventCode = int32_t;

class IStageEvent {
 public:
  virtual ~IStageEvent() = default;
  virtual StageEventCode Code() const = 0;
};

class StageEventMessage final : public IStageEvent, public ObservableValue<IStageEvent, StageEventCode> {
 public:
  // The one instance, made on first use.
  static StageEventMessage& Instance();

  StageEventCode Code() const override { return Value(); }
  // The code last published through the value setter (0 at start).
  StageEventCode LastCode() const noexcept { return m_lastCode; }

  // Stores the code and publishes unconditionally; the last code set through the setter stays.
  static void Publish(StageEventCode code);

  // The result presentation's code of a result value: below 800 gives 11, below 1700 12, below
  // 2700 13, below 3700 14, below 4700 15, otherwise 16.
  static StageEventCode ResultBandCode(int32_t resultValue) noexcept;

 protected:
  void OnValueChanged(const StageEventCode& code) override;

 private:
  StageEventCode m_lastCode = 0;
};

}  // namespace game
