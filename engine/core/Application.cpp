/*
 * Holds the application-wide state in one static object shared by the Application accessors, the
 * detail setters and Engine::HandleQuit. Quit only records the request; HandleQuit later acts on
 * it, first notifying behaviours and then cancelling the exit token.
 */
#include "engine/core/Application.h"

#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/MonoBehaviour.h"

namespace engine {
namespace {
struct AppState {
  int targetFrameRate = 60;
  bool quitRequested = false;
  int exitCode = 0;
  bool focused = true;
  bool paused = false;
  std::optional<CancellationTokenSource> exitCts;
};
AppState& State() {
  static AppState state;
  return state;
}
}  // namespace

namespace detail {
void ResetApplicationState() {
  auto& s = State();
  s.quitRequested = false;
  s.exitCode = 0;
  s.focused = true;
  s.paused = false;
  s.targetFrameRate = 60;
  // Tokens already handed out stay tied to the old source; the next request creates a new one.
  s.exitCts.reset();
}
void SetApplicationFocus(bool focused) { State().focused = focused; }
void SetApplicationPaused(bool paused) { State().paused = paused; }
}  // namespace detail

bool Application::IsPlaying() { return Engine::Current() != nullptr; }
int Application::TargetFrameRate() { return State().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { State().targetFrameRate = fps; }

void Application::Quit(int exitCode) {
  auto& s = State();
  // The first request wins: Quit(2) followed by Quit(0) leaves the exit code at 2.
  if (s.quitRequested) return;
  s.quitRequested = true;
  s.exitCode = exitCode;
}

bool Application::IsQuitRequested() { return State().quitRequested; }
int Application::ExitCode() { return State().exitCode; }

CancellationToken Application::ExitCancellationToken() {
  auto& s = State();
  if (!s.exitCts) s.exitCts.emplace();
  return s.exitCts->Token();
}

bool Application::IsFocused() { return State().focused; }
bool Application::IsPaused() { return State().paused; }

void Engine::HandleQuit() {
  auto& s = State();
  if (!s.quitRequested || m_quitHandled) return;
  // Set before the callbacks run, so a nested call returns at once.
  m_quitHandled = true;
  SendToBehaviours([](MonoBehaviour& b) { b.OnApplicationQuit(); });
  // Created even if nobody asked for a token, so one requested later is already cancelled.
  if (!s.exitCts) s.exitCts.emplace();
  s.exitCts->Cancel();
}

std::string Application::Version() { return TM_APP_VERSION; }

}  // namespace engine
