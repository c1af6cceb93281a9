#pragma once
// Screen views with behaviour beyond opening and closing.
//   AddressableContentPanel: the main menu's view. Beside its menu it shows one of three pictures,
//     each loaded by its addressable key at most once per panel (the handle is kept and reused):
//     LoadAsync(0) picture A, 2 or 3 picture B, anything else picture C. A first load activates the
//     picture's mark; a failed or cancelled load reaches the caller and leaves the image as it was.
//     The pictures are released when the panel is destroyed. Opens and closes as a MenuPanel.
//   DualMenuView: two menu lists of which one is active (true: the first), and a row of icons of the
//     saved lineup, filled at start (a lineup entry without a row or without preloaded assets leaves
//     its icon, logged once; both lists are opened in every case). Handed a DualMenuFlagValue to
//     choose the list; commands go to the active list (select plays no cue). Opening shows the
//     extra object while the second list is active.
//   TimelineVideoPanel: the movie's view: directors to play and a video player whose sound goes to
//     the sound manager's video source.
//   ImageSequenceView: the splash's view: one image stepping through a list of sprites (reset to
//     the first when it wakes).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/anim/VideoPlayer.h"
#include "engine/assets/Addressables.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/task/Task.h"
#include "engine/ui/Image.h"
#include "game/ui/AnimatedPanels.h"
#include "game/ui/ButtonMenuItem.h"
#include "game/ui/IAnimatedView.h"
#include "game/ui/MenuListController.h"
#include "game/ui/MenuListView.h"
#include "game/ui/ViewInterfaces.h"

namespace game {

class AddressableContentPanel final : public MenuPanel {
 public:
  ENGINE_TYPE_NAME(AddressableContentPanel)
  void Reflect(engine::Reflector& r) override;

  // Shows picture n (see above), loading it on first use.
  engine::Task<> LoadAsync(int32_t n);
  // Releases each picture whose load is held (A, B, C).
  void ReleasePictures();

  engine::ui::Image* Image() const { return m_image.Get(); }
  void SetImage(engine::ui::Image* image) { m_image = image; }
  void SetPictures(std::string a, std::string b, std::string c);
  void SetMarks(engine::GameObject* a, engine::GameObject* b, engine::GameObject* c);

 protected:
  void OnDestroy() override;

 private:
  struct Slot {
    std::string* key;
    engine::AsyncOperationHandle<engine::Sprite>* handle;
    engine::Ref<engine::GameObject>* mark;
  };
  Slot SlotOf(int32_t n);

  engine::Ref<engine::ui::Image> m_image;
  std::string m_pictureA, m_pictureB, m_pictureC;
  engine::Ref<engine::GameObject> m_markA, m_markB, m_markC;
  engine::AsyncOperationHandle<engine::Sprite> m_handleA, m_handleB, m_handleC;
};

// Which list of a DualMenuView is active: true the first.
struct DualMenuFlagValue {
  bool Value = false;
};

class DualMenuView final : public MenuListView, public IValueView<DualMenuFlagValue> {
 public:
  ENGINE_TYPE_NAME(DualMenuView)
  void Reflect(engine::Reflector& r) override;

  // Adds handler as one entry to both lists and rebinds their item events.
  void AttachHandler(MenuItem::Listener handler);
  // Chooses the active list, closes the other and shows it.
  void SetValue(const DualMenuFlagValue& value) override { SetActiveMenu(value.Value); }
  void SetActiveMenu(bool first);
  // Commands go to the active list: 0 show, 1 close, 2 reset, 3 select (no cue), 5 submit.
  // NullReferenceException before the active list is chosen.
  void Execute(const ViewCommand& command) override;
  engine::Task<> PlayAsync(bool open, engine::CancellationToken token) override;
  // Fills the lineup icons, then opens both lists.
  void Refresh();

  // The entry that leaves the view (the screens wire its submit).
  ButtonMenuItem* BackEntry() const { return m_backEntry.Get(); }
  MenuListController* MenuA() const { return m_menuA.Get(); }
  MenuListController* MenuB() const { return m_menuB.Get(); }
  MenuListController* ActiveMenu() const { return m_activeMenu.Get(); }
  bool FirstActive() const noexcept { return m_firstActive; }
  const std::vector<engine::Ref<engine::ui::Image>>& Icons() const noexcept { return m_icons; }
  void SetParts(engine::Animator* animator, MenuListController* a, MenuListController* b, engine::GameObject* iconRoot,
                ButtonMenuItem* backEntry, engine::GameObject* extraObject);

 protected:
  void Start() override { Refresh(); }

 private:
  engine::Ref<engine::Animator> m_animator;
  engine::Ref<MenuListController> m_menuA;
  engine::Ref<MenuListController> m_menuB;
  engine::Ref<engine::GameObject> m_iconRoot;
  engine::Ref<ButtonMenuItem> m_backEntry;
  engine::Ref<engine::Object> m_reference;
  engine::Ref<engine::GameObject> m_extraObject;
  std::vector<engine::Ref<engine::ui::Image>> m_icons;
  engine::Ref<MenuListController> m_activeMenu;
  engine::Ref<MenuListController> m_inactiveMenu;
  bool m_firstActive = false;
  bool m_warned = false;
};

class TimelineVideoPanel final : public engine::MonoBehaviour, public IAnimatedView {
 public:
  ENGINE_TYPE_NAME(TimelineVideoPanel)
  void Reflect(engine::Reflector& r) override;

  // Plays director index (ArgumentOutOfRangeException outside the list); IsPlaying until it stops.
  void PlayDirector(int32_t index);
  bool IsPlaying() const noexcept { return m_isPlaying; }
  void SetIsPlaying(bool playing) noexcept { m_isPlaying = playing; }
  // Shows or hides the root and routes the movie's sound to the sound manager; completes at once.
  engine::Task<> PlayAsync(bool open, engine::CancellationToken token) override;

  engine::VideoPlayer* Player() const { return m_videoPlayer.Get(); }
  engine::Object* Reference() const { return m_reference.Get(); }
  void SetParts(engine::GameObject* root, std::vector<engine::Ref<engine::PlayableDirector>> directors, engine::VideoPlayer* player);

 private:
  engine::Ref<engine::GameObject> m_root;
  std::vector<engine::Ref<engine::PlayableDirector>> m_directors;
  engine::Ref<engine::VideoPlayer> m_videoPlayer;
  engine::Ref<engine::Object> m_reference;
  bool m_isPlaying = false;
};

class ImageSequenceView final : public engine::MonoBehaviour, public IAnimatedView {
 public:
  ENGINE_TYPE_NAME(ImageSequenceView)
  void Reflect(engine::Reflector& r) override;

  // The first sprite (InvalidOperationException for an empty list), index 0.
  void Reset();
  // The next sprite and true; false (and the image unchanged) once past the last.
  bool Next();
  // Opening sizes the image to its sprite and fires the show trigger; closing does nothing.
  engine::Task<> PlayAsync(bool open, engine::CancellationToken token) override;

  int32_t Index() const noexcept { return m_index; }
  engine::ui::Image* Image() const { return m_image.Get(); }
  void SetParts(engine::Animator* animator, engine::ui::Image* image, std::vector<engine::Ref<engine::Sprite>> sprites);

 protected:
  void Awake() override { Reset(); }

 private:
  engine::Ref<engine::Animator> m_animator;
  engine::Ref<engine::ui::Image> m_image;
  std::vector<engine::Ref<engine::Sprite>> m_sprites;
  int32_t m_index = 0;
};

}  // namespace game
