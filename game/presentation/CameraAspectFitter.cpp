/*
 * Letterboxes a camera and its stack to a fixed aspect and keeps that up to date. Start launches
 * RunAsync unawaited; it waits for the Steam client, applies the viewport once, then subscribes to
 * per-frame updates that call Apply when the screen ratio changes. CalculateViewport does the
 * arithmetic, and Apply records its result in the static LastViewport, which all instances share.
 */
#include "game/presentation/CameraAspectFitter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/UniversalAdditionalCameraData.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ObjectStreams.h"
#include "engine/task/Waits.h"
#include "game/services/steam/SteamClientHost.h"

namespace game {

std::optional<engine::Rect> CameraAspectFitter::LastViewport;
const engine::Rect CameraAspectFitter::FullViewport(0, 0, 1, 1);

void CameraAspectFitter::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_camera", m_camera);
}

engine::Rect CameraAspectFitter::CalculateViewport() {
  const float r = static_cast<float>(engine::Screen::Height()) / static_cast<float>(engine::Screen::Width());
  // Wider screen: 2560x1080 gives r = 0.421875, width 0.75 and x = 0.125, so bars stand left and
  // right.
  if (r < TargetRatio) {
    const float width = r / TargetRatio;
    return {0.5f - width * 0.5f, 0, width, 1};
  }
  // Taller screen: 1024x768 gives r = 0.75, height 0.75 and y = 0.125. An exact 1920x1080 also
  // comes here and yields the full viewport.
  const float height = TargetRatio / r;
  return {0, 0.5f - height * 0.5f, 1, height};
}

void CameraAspectFitter::Apply(engine::Camera& camera) {
  const engine::Rect rect = CalculateViewport();
  LastViewport = rect;
  camera.SetRect(rect);
  auto* data = camera.GetComponent<engine::UniversalAdditionalCameraData>();
  // The stack is reached through this component, so a camera without one gets it here.
  if (!data) data = camera.GetGameObject()->AddComponent<engine::UniversalAdditionalCameraData>();
  if (std::vector<engine::Ref<engine::Camera>>* stack = data->CameraStack()) {
    for (const auto& stacked : *stack) {
      if (stacked) stacked->SetRect(rect);
    }
  }
}

void CameraAspectFitter::Start() {
  auto run = RunAsync();
  run.Forget();
}

engine::Task<> CameraAspectFitter::RunAsync() {
  std::function<bool()> initialised = [] { return SteamClientHost::Initialized(); };
  // The destroy token ends the wait if this object goes away before the client is ready.
  auto wait = engine::WaitUntil(std::move(initialised), engine::PlayerLoopTiming::Update, GetCancellationTokenOnDestroy());
  co_await wait;
  if (!m_camera) co_return;
  Apply(*m_camera);
  engine::Ref<engine::Camera> camera = m_camera;
  // DistinctUntilChanged lets the first ratio through, and Skip(1) drops it because Apply has just
  // run. Going from 1280x720 to 1920x1080 keeps the ratio and triggers nothing.
  auto subscription = engine::rx::UpdateAsObservable(GetGameObject())
                          .Select([](const engine::rx::Unit&) {
                            return static_cast<float>(engine::Screen::Height()) / static_cast<float>(engine::Screen::Width());
                          })
                          .DistinctUntilChanged()
                          .Skip(1)
                          .Subscribe([camera](const float&) {
                            if (camera) Apply(*camera);
                          });
  // Ties the subscription to the camera's object, which may differ from the one whose updates
  // drive it.
  engine::rx::AddTo(subscription, camera->GetGameObject());
}

}  // namespace game
