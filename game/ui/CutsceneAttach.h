#pragma once
// CutsceneAttach: plays a short timeline in which two holder cards take the places, sizes and items
// of two target cards, crosswise: while the director plays the targets are hidden and holder A
// shows target B's item at target A's place (and the other way round); when it stops the targets
// show again, the holders hide and the anchors return under this object.

#include "engine/anim/PlayableDirector.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "game/ui/ItemDataBinding.h"

namespace game {

class CutsceneAttach : public engine::MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(CutsceneAttach)
  void Reflect(engine::Reflector& r) override;

  // Stops the director, stores the targets, puts both anchors under parent (when given, keeping
  // their world positions) and plays the director.
  void Play(ItemDataBinding* targetA, ItemDataBinding* targetB, engine::Transform* parent);
  void Stop();

  ItemDataBinding* TargetA() const noexcept { return m_targetA.Get(); }
  ItemDataBinding* TargetB() const noexcept { return m_targetB.Get(); }
  void Set(engine::PlayableDirector* director, engine::Transform* anchorA, ItemDataBinding* holderA,
           engine::Transform* anchorB, ItemDataBinding* holderB);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void OnPlayed();
  void OnStopped();

  engine::Ref<engine::PlayableDirector> m_director;
  engine::Ref<engine::Transform> m_anchorA;
  engine::Ref<ItemDataBinding> m_holderA;
  engine::Ref<engine::Transform> m_anchorB;
  engine::Ref<ItemDataBinding> m_holderB;
  engine::Ref<ItemDataBinding> m_targetA;
  engine::Ref<ItemDataBinding> m_targetB;
  int m_playedListener = -1;
  int m_stoppedListener = -1;
};

}  // namespace game
