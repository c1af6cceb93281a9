#pragma once
// Per-object streams: collision and trigger messages, Update and destruction of one game object.
// Physics feeds the collision and trigger streams by calling the Publish functions after it has
// delivered the matching OnCollision*/OnTrigger* messages; the value is valid only during the call.
// A game object's streams complete when it is destroyed.

#include "engine/rx/Observable.h"

namespace engine {
class Collision;
class Collider;
class GameObject;
}  // namespace engine

namespace engine::rx {

// Messages for a game object's collisions with other bodies.
Observable<const Collision*> OnCollisionEnterAsObservable(GameObject* go);
Observable<const Collision*> OnCollisionStayAsObservable(GameObject* go);
Observable<const Collision*> OnCollisionExitAsObservable(GameObject* go);
// Messages for other colliders inside a game object's trigger.
Observable<Collider*> OnTriggerEnterAsObservable(GameObject* go);
Observable<Collider*> OnTriggerStayAsObservable(GameObject* go);
Observable<Collider*> OnTriggerExitAsObservable(GameObject* go);
// Unit once per frame at Update timing while go lives and is active in the hierarchy.
Observable<Unit> UpdateAsObservable(GameObject* go);

// For physics: publish one message to go's stream (nothing happens when nobody listens).
void PublishCollisionEnter(GameObject* go, const Collision& collision);
void PublishCollisionStay(GameObject* go, const Collision& collision);
void PublishCollisionExit(GameObject* go, const Collision& collision);
void PublishTriggerEnter(GameObject* go, Collider& other);
void PublishTriggerStay(GameObject* go, Collider& other);
void PublishTriggerExit(GameObject* go, Collider& other);

}  // namespace engine::rx
