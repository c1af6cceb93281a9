// The animation module's registered types and asset loaders.

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Constraint.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/anim/TimelineTracks.h"
#include "engine/anim/VideoClip.h"
#include "engine/anim/VideoPlayer.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetErrors.h"
#include "engine/assets/JsonText.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

// A JSON content file read by build; errors name the file, the position and the problem.
template <class T, class Build>
Ref<Object> LoadJsonAsset(const std::filesystem::path& file, Build build) {
  // Read outside the try, so an error from reading the file itself passes through unchanged.
  const std::string text = AssetDatabase::ReadContentFile(file);
  try {
    // The builder also gets the file's path as text, beside the content it parses.
    Ref<T> asset = build(text, file.string());
    // The asset is named after the file without folder or extension: "anim/walk.json" gives
    // "walk".
    asset->SetName(file.stem().string());
    return asset;
  } catch (const JsonSyntaxError& e) {
    // Text that is not valid JSON is reported by its position in the text.
    throw ContentException(file.string(), e.Position(), e.Problem());
  } catch (const JsonFieldError& e) {
    // Valid JSON with a bad field is reported by the pointer to that field instead of a text
    // position.
    throw ContentException(file.string(), e.Pointer(), e.Problem());
  }
}

}  // namespace

void RegisterTypes_engine_anim() {
  // The JSON loaders ignore the key they are given, since LoadJsonAsset takes the name from the
  // file.
  AssetDatabase::RegisterLoader<AnimationClip>([](const std::filesystem::path& file, std::string_view) {
    return LoadJsonAsset<AnimationClip>(file, [](std::string_view t, std::string_view w) { return AnimationClipFromJson(t, w); });
  });
  AssetDatabase::RegisterLoader<AnimatorController>([](const std::filesystem::path& file, std::string_view) {
    return LoadJsonAsset<AnimatorController>(file, [](std::string_view t, std::string_view w) {
      return AnimatorController::FromJson(t, w);
    });
  });
  AssetDatabase::RegisterLoader<TimelineAsset>([](const std::filesystem::path& file, std::string_view) {
    return LoadJsonAsset<TimelineAsset>(file, [](std::string_view t, std::string_view w) { return TimelineAsset::FromJson(t, w); });
  });
  // Movies: "<key>.mkv" (or any container FFmpeg reads), probed at load, decoded by the players.
  AssetDatabase::RegisterLoader<VideoClip>([](const std::filesystem::path& file, std::string_view key) {
    try {
      Ref<VideoClip> clip = VideoClip::Open(file);
      // Unlike the JSON assets, a clip carries its whole key as its name, folders included.
      clip->SetName(std::string(key));
      // Converted here so that the lambda returns Ref<Object>, as the JSON loaders do.
      return Ref<Object>(clip);
    } catch (const std::exception& e) {
      // The failure concerns the movie as a whole, so the position stays empty and only the
      // message tells the cause.
      throw ContentException(file.string(), "", e.what());
    }
  });
  ENGINE_COMPONENT(Animator);
  ENGINE_COMPONENT(VideoPlayer);
  ENGINE_COMPONENT(PlayableDirector);
  ENGINE_ASSET(ActivationTrack);
  ENGINE_ASSET(ActivationPlayableAsset);
  ENGINE_ASSET(AnimationTrack);
  ENGINE_ASSET(AnimationPlayableAsset);
  ENGINE_ASSET(SignalTrack);
  ENGINE_COMPONENT(PositionConstraint);
  ENGINE_COMPONENT(ScaleConstraint);
  ENGINE_COMPONENT(ParentConstraint);
}

}  // namespace engine
