#include "game/rootflow/QuitState.h"

#include "engine/core/Application.h"
#include "engine/task/Waits.h"

namespace game {

engine::Task<> QuitState::RunAsync(engine::CancellationToken token) {
  Flow()->Finish();
  co_await engine::NextFrame(token);
  engine::Application::Quit(0);
}

}  // namespace game
