/*
 * Ends the program: the root flow is finished first, then the engine is asked to quit.
 */
#include "game/rootflow/QuitState.h"

#include "engine/core/Application.h"

namespace game {

engine::Task<> QuitState::RunAsync(engine::CancellationToken token) {
  Flow()->LogState("run");
  (void)token;
  Flow()->Finish();
  engine::Application::Quit(0);
  co_return;
}

}  // namespace game
