#pragma once
// The "demo" scene, built in code: a lit arrangement of every built-in primitive under a gradient sky,
// with a throw arc drawn by a line renderer. It shows that the window and the renderer work before any
// authored scene is at hand (`throwmerge --scene demo`).

namespace engine {

class Scene;

// The key that selects the demo scene.
inline constexpr const char* DemoSceneKey = "demo";

// Creates the demo scene, makes it the active scene and fills it.
Scene* BuildDemoScene();

}  // namespace engine
