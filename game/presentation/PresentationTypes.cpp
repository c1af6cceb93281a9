/*
 * Enters the presentation components, timeline clips and tracks in the engine's type registry,
 * each under a string equal to its class name without the namespace. Two member functions are also
 * registered by name, so that they can be reached through a string instead of a direct call.
 * Everything happens in one function, which has to run before anything looks these names up. The
 * function keeps no state of its own.
 */
#include "engine/core/TypeRegistry.h"
#include "game/presentation/AgentDestinationTrack.h"
#include "game/presentation/CameraAspectFitter.h"
#include "game/presentation/GraphicColorTrack.h"
#include "game/presentation/LightBlendTrack.h"
#include "game/presentation/PoseScaleTweenTrack.h"
#include "game/presentation/PoseTweenTrack.h"
#include "game/presentation/TimeScaleTrack.h"
#include "game/presentation/VideoTimelineTrack.h"
#include "game/presentation/SceneProviderA.h"
#include "game/presentation/SceneProviderB.h"
#include "engine/core/NamedMethods.h"
#include "game/presentation/ConstraintAttacher.h"
#include "game/presentation/ParticleEffects.h"
#include "game/presentation/StagePresenters.h"
#include "game/presentation/PooledParticleEffect.h"
#include "game/presentation/Rotators.h"
#include "game/presentation/SurfaceEffects.h"
#include "game/presentation/TextCurveWarp.h"
#include "game/presentation/ValueEffects.h"
#include "game/presentation/TextSwapTrack.h"
#include "game/presentation/StageProps.h"
#include "game/presentation/StageZones.h"

namespace engine {

// A new type needs both its header included above and a line here. The string is written out by
// hand and is separate from the C++ name, so renaming a class leaves its registered name as it was
// until the string is changed too, and the compiler does not notice a difference between them.
void RegisterTypes_game_presentation() {
  TypeRegistry::Register<game::SceneProviderA>("SceneProviderA");
  TypeRegistry::Register<game::SceneProviderB>("SceneProviderB");
  TypeRegistry::Register<game::CameraAspectFitter>("CameraAspectFitter");
  TypeRegistry::Register<game::LightBlendClip>("LightBlendClip");
  TypeRegistry::Register<game::LightBlendTrack>("LightBlendTrack");
  TypeRegistry::Register<game::AgentDestinationClip>("AgentDestinationClip");
  TypeRegistry::Register<game::AgentDestinationTrack>("AgentDestinationTrack");
  TypeRegistry::Register<game::GraphicColorClip>("GraphicColorClip");
  TypeRegistry::Register<game::GraphicColorTrack>("GraphicColorTrack");
  TypeRegistry::Register<game::TextSwapClip>("TextSwapClip");
  TypeRegistry::Register<game::TextSwapTrack>("TextSwapTrack");
  TypeRegistry::Register<game::TimeScaleClip>("TimeScaleClip");
  TypeRegistry::Register<game::TimeScaleTrack>("TimeScaleTrack");
  // The clip and the track are registered, but the behaviour and the mixer they work with are not:
  // CreatePlayable copies the behaviour from the clip's template and CreateTrackMixer constructs
  // the mixer directly, so neither has to be created from a name.
  TypeRegistry::Register<game::PoseTweenClip>("PoseTweenClip");
  TypeRegistry::Register<game::PoseTweenTrack>("PoseTweenTrack");
  TypeRegistry::Register<game::PoseScaleTweenClip>("PoseScaleTweenClip");
  TypeRegistry::Register<game::PoseScaleTweenTrack>("PoseScaleTweenTrack");
  TypeRegistry::Register<game::ParticleHomingEffect>("ParticleHomingEffect");
  TypeRegistry::Register<game::ParticleMoveTowardsEffect>("ParticleMoveTowardsEffect");
  TypeRegistry::Register<game::ParticleSlerpHomingEffect>("ParticleSlerpHomingEffect");
  TypeRegistry::Register<game::ParticleChainEffect>("ParticleChainEffect");
  TypeRegistry::Register<game::PooledParticleEffect>("PooledParticleEffect");
  TypeRegistry::Register<game::ConstraintAttacher>("ConstraintAttacher");
  TypeRegistry::Register<game::FacingIndicator>("FacingIndicator");
  TypeRegistry::Register<game::MaskedZonePresenter>("MaskedZonePresenter");
  TypeRegistry::Register<game::ResultPhaseHider>("ResultPhaseHider");
  TypeRegistry::Register<game::LocalRotator>("LocalRotator");
  // LocalRotator::OnEnable passes this same string to InvokeRepeating, so the two spellings must
  // stay equal for the repeating step to find its method.
  NamedMethods::Register<game::LocalRotator>("Step", &game::LocalRotator::Step);
  TypeRegistry::Register<game::TurntableRotator>("TurntableRotator");
  TypeRegistry::Register<game::PositionBlendEffect>("PositionBlendEffect");
  TypeRegistry::Register<game::MaterialFadeEffect>("MaterialFadeEffect");
  TypeRegistry::Register<game::SpriteColorEffect>("SpriteColorEffect");
  TypeRegistry::Register<game::MaterialFlipbookEffect>("MaterialFlipbookEffect");
  TypeRegistry::Register<game::MaterialScrollEffect>("MaterialScrollEffect");
  TypeRegistry::Register<game::FloatBobEffect>("FloatBobEffect");
  TypeRegistry::Register<game::TextCurveWarp>("TextCurveWarp");
  TypeRegistry::Register<game::AnimatorTriggerRelay>("AnimatorTriggerRelay");
  // Makes the relay's method reachable by name; the string must match what callers use, as no
  // compiler check ties the two together.
  NamedMethods::Register<game::AnimatorTriggerRelay>("SetTrigger", &game::AnimatorTriggerRelay::SetTrigger);
  TypeRegistry::Register<game::VideoTimelineClip>("VideoTimelineClip");
  TypeRegistry::Register<game::VideoTimelineTrack>("VideoTimelineTrack");
  TypeRegistry::Register<game::PlayEndZone>("PlayEndZone");
  TypeRegistry::Register<game::MaskedTriggerZone>("MaskedTriggerZone");
  TypeRegistry::Register<game::CameraFollowZone>("CameraFollowZone");
  TypeRegistry::Register<game::ToggleableSceneObject>("ToggleableSceneObject");
  TypeRegistry::Register<game::NextObjectDisplay>("NextObjectDisplay");
  TypeRegistry::Register<game::AnimatedStageProp>("AnimatedStageProp");
  // Unlike the components above that run on Start and Update, this one is driven by the animator's
  // state callbacks. Its WeightedTrigger entries are reflected as part of its own fields and have
  // no line here.
  TypeRegistry::Register<game::RandomTriggerState>("RandomTriggerState");
}

}  // namespace engine
