#pragma once
// Helpers on cameras.

namespace engine {
class Camera;
}

namespace game::CameraExtensions {

// The first enabled camera, in the engine's order, whose culling mask holds the bit of
// (layer modulo 32); null when none does. The camera list is read again at each step.
engine::Camera* FindCameraForLayer(int layer);

}  // namespace game::CameraExtensions
