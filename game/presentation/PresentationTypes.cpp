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
#include "game/presentation/TextSwapTrack.h"
#include "game/presentation/StageProps.h"
#include "game/presentation/StageZones.h"

namespace engine {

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
  TypeRegistry::Register<game::PoseTweenClip>("PoseTweenClip");
  TypeRegistry::Register<game::PoseTweenTrack>("PoseTweenTrack");
  TypeRegistry::Register<game::PoseScaleTweenClip>("PoseScaleTweenClip");
  TypeRegistry::Register<game::PoseScaleTweenTrack>("PoseScaleTweenTrack");
  TypeRegistry::Register<game::VideoTimelineClip>("VideoTimelineClip");
  TypeRegistry::Register<game::VideoTimelineTrack>("VideoTimelineTrack");
  TypeRegistry::Register<game::PlayEndZone>("PlayEndZone");
  TypeRegistry::Register<game::MaskedTriggerZone>("MaskedTriggerZone");
  TypeRegistry::Register<game::CameraFollowZone>("CameraFollowZone");
  TypeRegistry::Register<game::ToggleableSceneObject>("ToggleableSceneObject");
  TypeRegistry::Register<game::NextObjectDisplay>("NextObjectDisplay");
  TypeRegistry::Register<game::AnimatedStageProp>("AnimatedStageProp");
  TypeRegistry::Register<game::RandomTriggerState>("RandomTriggerState");
}

}  // namespace engine
