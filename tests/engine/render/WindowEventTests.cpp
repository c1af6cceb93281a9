// Window events reaching the game: focus, minimise and close, through the window's event pump.

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/app/Window.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/testing/TestWorld.h"
#include "tests/engine/render/GlTestSupport.h"

namespace engine {
namespace {

// Pushes made-up SDL window events at a real window and checks what the game hears. The probe logs
// each application callback as a word, so a single comparison at the end covers both content and
// order. Events wait in SDL's queue until the pump in the loop's Events phase hands them to the
// engine, so they take effect in the next Step.
class ApplicationEvents : public MonoBehaviour {
 public:
  void OnApplicationFocus(bool hasFocus) override { events.push_back(hasFocus ? "focus" : "blur"); }
  void OnApplicationPause(bool paused) override { events.push_back(paused ? "pause" : "resume"); }
  void OnApplicationQuit() override { events.push_back("quit"); }
  std::vector<std::string> events;
};

void PushWindowEvent(Uint8 which) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = which;
  // The event has to carry the id of the test's window, found through the current GL context, to
  // be matched to it.
  e.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

TEST(WindowEventTest, FocusMinimiseAndCloseReachTheGameInOrder) {
  std::string error;
  std::unique_ptr<Window> window = Window::Open(WindowSettings{}, error);
  ASSERT_NE(window, nullptr) << error;
  KeepGlDriversLoaded();
  {
    // The inner scope destroys the world before the window, because the loop's callback holds
    // references to both.
    testing::TestWorld world;
    // Empties the queue before the probe exists; otherwise a focus event from opening would end up
    // in the log.
    window->PumpEvents(nullptr);  // whatever the window manager sent on opening
    auto* probe = GameObject::Create("Probe")->AddComponent<ApplicationEvents>();
    world.GetEngine().Loop().Add(LoopPhase::Events, 0, [&] { window->PumpEvents(&world.GetEngine()); });

    // Both events are handled in one step, and the log must keep their order: blur, then pause.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    world.Step(1);
    EXPECT_TRUE(window->Minimized());
    EXPECT_FALSE(Application::IsFocused());
    EXPECT_TRUE(Application::IsPaused());

    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    world.Step(1);
    EXPECT_FALSE(window->Minimized());
    EXPECT_TRUE(Application::IsFocused());
    EXPECT_FALSE(Application::IsPaused());
    // Checked before the close event, so that the quit seen below can only come from that event.
    EXPECT_FALSE(Application::IsQuitRequested());

    // Closing the window quits as the game's own quit does: OnApplicationQuit at the end of the frame.
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    world.Step(1);
    EXPECT_TRUE(Application::IsQuitRequested());
    EXPECT_EQ(Application::ExitCode(), 0);
    EXPECT_TRUE(Application::ExitCancellationToken().IsCancellationRequested());
    // One word for each event pushed; none is reported twice, though several steps ran.
    EXPECT_EQ(probe->events, (std::vector<std::string>{"blur", "pause", "resume", "focus", "quit"}));
  }
  window.reset();
}

}  // namespace
}  // namespace engine
