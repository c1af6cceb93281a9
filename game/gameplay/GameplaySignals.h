#pragma once
// The gameplay signals: marker types without fields, published with MessageChannel<T>::PublishSignal.
//   GroundContactMessage   a thrown object's first contact was the ground
//   KindContactMessage     a thrown object's first contact was a wall or another kind's object
//   PlayfieldResetMessage  every object in use returns to its pool
//   SpawnerRebuildMessage  the spawner rebuilds its pools from the current lineup

namespace game {

struct GroundContactMessage {};
struct KindContactMessage {};
struct PlayfieldResetMessage {};
struct SpawnerRebuildMessage {};

}  // namespace game
