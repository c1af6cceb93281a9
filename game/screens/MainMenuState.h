#pragma once
// MainMenuState: the front end's main menu (placeholder until the menu itself lands): its run
// finishes the front-end flow.

#include "game/flow/RootFlow.h"

namespace game {

class MainMenuState : public RootFlowState {
 public:
  engine::Task<> RunAsync(engine::CancellationToken token) override {
    (void)token;
    Flow()->Finish();
    co_return;
  }
};

}  // namespace game
