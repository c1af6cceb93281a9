#pragma once
// The stage's props:
//   NextObjectDisplay    shows the next kind, a pooled object on a stand of a slowly turning turntable;
//                        the throw loop's spawn step sends each next kind to it by request channel
//   AnimatedStageProp    a second prop with show and hide animations and named triggers
//   RandomTriggerState   an animator state behaviour that fires one weighted random trigger per loop of
//                        its state, once the loop is at least m_threshold through
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/task/Task.h"
#include "game/framework/ChannelRequest.h"
#include "game/framework/IRequestHandler.h"
#include "game/framework/MessageListener.h"
#include "game/framework/MessageSubscriberList.h"
#include "game/framework/RequestListener.h"
#include "game/framework/SceneComponentProvider.h"
#include "game/gameplay/ThrowLoopStates.h"
#include "game/gameplay/ThrowableSpawnRequest.h"

namespace game {

class ThrowableObject;

class NextObjectDisplay final : public SceneComponentProvider<NextObjectDisplay>,
                                public IRequestHandler<SpawnState, NextObjectDisplay, SpawnState::NextKindRequest> {
 public:
  ENGINE_TYPE_NAME(NextObjectDisplay)
  NextObjectDisplay();
  ~NextObjectDisplay() override;
  void Reflect(engine::Reflector& r) override;

  // Shows an object of the requested kind (a negative kind keeps the current one).
  engine::Task<> HandleRequestAsync(SpawnState::NextKindRequest& request) override;
  engine::Task<> SetShownAsync(bool shown);
  ThrowableObject* ShownObject() const noexcept;

  engine::Ref<engine::Animator> m_animator;
  engine::Ref<engine::Transform> m_turntable;
  engine::Ref<engine::Transform> m_stand;
  float m_turnSpeed = 0.5f;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  ThrowableSpawnRequest m_request;
  engine::Ref<ThrowableObject> m_shownObject;
  engine::Quaternion m_turntableRotation = engine::Quaternion::Identity();
  MessageListener m_resetListener;
  RequestListener m_registration;
};

class AnimatedStageProp final
    : public SceneComponentProvider<AnimatedStageProp>,
      public IRequestHandler<SpawnState, AnimatedStageProp, ChannelRequest<SpawnState, AnimatedStageProp, int32_t>> {
 public:
  using Request = ChannelRequest<SpawnState, AnimatedStageProp, int32_t>;
  ENGINE_TYPE_NAME(AnimatedStageProp)
  AnimatedStageProp();
  ~AnimatedStageProp() override;
  void Reflect(engine::Reflector& r) override;

  engine::Task<> SetShownAsync(bool shown);
  void SetTrigger(std::string_view name);
  // Completes at once: the prop holds no object.
  engine::Task<> HandleRequestAsync(Request& request) override;

  engine::Ref<engine::Animator> m_animator;
  engine::Ref<engine::Animator> m_secondAnimator;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  ThrowableSpawnRequest m_request;
  engine::Ref<ThrowableObject> m_heldObject;
  MessageListener m_resetListener;
  RequestListener m_registration;
};

struct WeightedTrigger {
  std::string m_name = "Random";
  int32_t m_weight = 50;
  int32_t m_roll = 0;
  void Reflect(engine::Reflector& r);
};

class RandomTriggerState final : public engine::StateMachineBehaviour {
 public:
  ENGINE_TYPE_NAME(RandomTriggerState)
  RandomTriggerState() : m_triggers{WeightedTrigger{}} {}
  void Reflect(engine::Reflector& r) override;
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
  void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;

  float m_threshold = 0.97f;
  std::vector<WeightedTrigger> m_triggers;
  bool m_fired = false;
};

}  // namespace game
