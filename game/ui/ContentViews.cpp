/*
 * Implements four views that keep run-time state beside their reflected references. The content
 * panel maps a number to a slot of key, load handle and mark, awaits the sprite and puts it into
 * one shared image. The dual view routes commands to one of two lists, so SetActiveMenu has to run
 * before Execute; its icons combine the save, the object table and the preloaded assets. The video
 * panel follows its directors' stopped event to know when playing ends, and the sequence view
 * steps an index that Reset brings back to 0.
 */
#include "game/ui/ContentViews.h"

#include <fmt/format.h>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/task/Waits.h"
#include "game/audio/SoundManager.h"
#include "game/masterdata/MasterDataStore.h"
#include "game/masterdata/ObjectAssetCache.h"
#include "game/presentation/AnimatorTriggerHelper.h"
#include "game/services/save/SaveManager.h"

namespace game {

// ---- AddressableContentPanel ----

void AddressableContentPanel::Reflect(engine::Reflector& r) {
  MenuPanel::Reflect(r);
  // The load handles are not reflected: they are run-time state that LoadAsync fills in.
  r.Field("m_image", m_image);
  r.Field("m_pictureA", m_pictureA);
  r.Field("m_pictureB", m_pictureB);
  r.Field("m_pictureC", m_pictureC);
  r.Field("m_markA", m_markA);
  r.Field("m_markB", m_markB);
  r.Field("m_markC", m_markC);
}

void AddressableContentPanel::SetPictures(std::string a, std::string b, std::string c) {
  m_pictureA = std::move(a);
  m_pictureB = std::move(b);
  m_pictureC = std::move(c);
}

void AddressableContentPanel::SetMarks(engine::GameObject* a, engine::GameObject* b, engine::GameObject* c) {
  m_markA = a;
  m_markB = b;
  m_markC = c;
}

// Groups the members of one picture so that LoadAsync can treat the three alike. The pointers lead
// into this panel, so a Slot must not outlive it. 2 and 3 share one slot: LoadAsync(3) after
// LoadAsync(2) reuses the same handle. 1 falls through to picture C, as do 4 and negative numbers.
AddressableContentPanel::Slot AddressableContentPanel::SlotOf(int32_t n) {
  if (n == 0) return {&m_pictureA, &m_handleA, &m_markA};
  if (n == 2 || n == 3) return {&m_pictureB, &m_handleB, &m_markB};
  return {&m_pictureC, &m_handleC, &m_markC};
}

// The token is tied to the panel's destruction, because the code after each wait touches the
// panel's image and the slot's members.
engine::Task<> AddressableContentPanel::LoadAsync(int32_t n) {
  const engine::CancellationToken token = GetCancellationTokenOnDestroy();
  const Slot slot = SlotOf(n);
  if (slot.handle->IsValid()) {
    // Loaded (or loading) before: the same handle, the mark untouched.
    const engine::AsyncOperationHandle<engine::Sprite> handle = *slot.handle;
    engine::Sprite* sprite = co_await handle.ToTask(token);
    m_image->SetSprite(sprite);
    co_return;
  }
  *slot.handle = engine::Addressables::LoadAssetAsync<engine::Sprite>(*slot.key);
  const engine::AsyncOperationHandle<engine::Sprite> handle = *slot.handle;
  engine::Sprite* sprite = co_await handle.ToTask(token);
  m_image->SetSprite(sprite);
  // Reached after a successful first load; the branch above returns earlier, so a mark that was
  // hidden since is not shown again by later calls.
  if (*slot.mark) (*slot.mark)->SetActive(true);
}

void AddressableContentPanel::ReleasePictures() {
  for (engine::AsyncOperationHandle<engine::Sprite>* handle : {&m_handleA, &m_handleB, &m_handleC}) {
    if (handle->IsValid()) handle->Release();
  }
}

void AddressableContentPanel::OnDestroy() {
  ReleasePictures();
  MenuPanel::OnDestroy();
}

// ---- DualMenuView ----

void DualMenuView::Reflect(engine::Reflector& r) {
  MenuListView::Reflect(r);
  // The icons and the active and inactive lists are not reflected; Refresh and SetActiveMenu set
  // them at run time.
  r.Field("m_animator", m_animator);
  r.Field("m_menuA", m_menuA);
  r.Field("m_menuB", m_menuB);
  r.Field("m_iconRoot", m_iconRoot);
  r.Field("m_backEntry", m_backEntry);
  r.Field("m_reference", m_reference);
  r.Field("m_extraObject", m_extraObject);
}

void DualMenuView::SetParts(engine::Animator* animator, MenuListController* a, MenuListController* b, engine::GameObject* iconRoot,
                            ButtonMenuItem* backEntry, engine::GameObject* extraObject) {
  m_animator = animator;
  m_menuA = a;
  m_menuB = b;
  m_iconRoot = iconRoot;
  m_backEntry = backEntry;
  m_extraObject = extraObject;
}

// Both lists get the handler, so it is in place whichever one SetActiveMenu picks later.
void DualMenuView::AttachHandler(MenuItem::Listener handler) {
  const std::vector<MenuItem::Listener> entries{handler};
  m_menuA->AddEntries(entries);
  m_menuB->AddEntries(entries);
  m_menuA->RebindItemEvents();
  m_menuB->RebindItemEvents();
}

// Sets both list references together, which is why Execute needs to check just one of them. With
// false, list B becomes the active one and A is closed. Both lists must be assigned by then, as
// they are used unchecked.
void DualMenuView::SetActiveMenu(bool first) {
  m_firstActive = first;
  m_activeMenu = first ? m_menuA : m_menuB;
  m_inactiveMenu = first ? m_menuB : m_menuA;
  m_inactiveMenu->Close();
  m_activeMenu->Show();
}

void DualMenuView::Execute(const ViewCommand& command) {
  if (!m_activeMenu) throw engine::NullReferenceException("DualMenuView: no active list chosen yet");
  switch (command.Kind) {
    case 0:
      m_inactiveMenu->Close();
      m_activeMenu->Show();
      break;
    case 1:
      m_activeMenu->Close();
      break;
    // Differs from command 0 by the Reset, which comes after the list is shown.
    case 2:
      m_inactiveMenu->Close();
      m_activeMenu->Show();
      m_activeMenu->Reset();
      break;
    case 3:
      m_activeMenu->Select(command.Index);
      break;
    case 5:
      m_activeMenu->Submit(command.Index);
      break;
    // Other kinds, 4 among them, are ignored without an error, though the check for an active list
    // above still applies to them.
    default:
      break;
  }
}

// Opening spans a frame: the trigger and the extra object come at once, SetJustOpened on the next
// update. Closing has no wait and finishes within the call. m_firstActive starts as false, so
// before a list is chosen the extra object is treated as it is for the second list.
engine::Task<> DualMenuView::PlayAsync(bool open, engine::CancellationToken token) {
  if (open) {
    AnimatorTriggerHelper::SetTrigger(*m_animator, true);
    if (!m_firstActive && m_extraObject) m_extraObject->SetActive(true);
    co_await engine::NextFrame(engine::PlayerLoopTiming::Update, token);
    SetJustOpened();
  } else {
    AnimatorTriggerHelper::SetTrigger(*m_animator, false);
    // Checked here because the view can be closed before SetActiveMenu has chosen a list.
    if (m_activeMenu) m_activeMenu->Reset();
    if (!m_firstActive && m_extraObject) m_extraObject->SetActive(false);
  }
}

// Icon i shows lineup entry i, so the order of the images under the icon root decides which entry
// each one gets. The icon list is rebuilt on each call.
void DualMenuView::Refresh() {
  m_icons.clear();
  if (m_iconRoot) {
    for (engine::ui::Image* image : m_iconRoot->GetComponentsInChildren<engine::ui::Image>(false)) m_icons.emplace_back(image);
  }
  const ObjectMasterTable& objects = MasterDataStore::ObjectTable();
  const ObjectAssetCache::AssetMap& assets = ObjectAssetCache::Instance().Assets();
  for (size_t i = 0; i < m_icons.size(); ++i) {
    int row = -1;
    if (!SaveManager::Instance().TryGetLineupEntry(static_cast<int>(i), row)) continue;
    // The row comes from saved data, so it is checked before it is used as an index: with 40 rows,
    // 39 passes while 40 and -1 are skipped. m_warned is shared with the missing-icon case below,
    // so the view logs just the first problem of either kind.
    if (row < 0 || row >= objects.Count()) {
      if (!m_warned) engine::Log::Warning(fmt::format("DualMenuView: lineup entry {} names object row {}, past the object table", i, row));
      m_warned = true;
      continue;
    }
    const auto found = assets.find(objects.Rows()[static_cast<size_t>(row)]->ID().View());
    if (found == assets.end()) {
      if (!m_warned) engine::Log::Warning(fmt::format("DualMenuView: object row {} has no preloaded icon", row));
      m_warned = true;
      continue;
    }
    m_icons[i]->SetSprite(found->second.Sprite());
  }
  m_menuA->Open();
  m_menuB->Open();
}

// ---- TimelineVideoPanel ----

void TimelineVideoPanel::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_root", m_root);
  r.Field("m_directors", m_directors);
  r.Field("m_videoPlayer", m_videoPlayer);
  r.Field("m_reference", m_reference);
}

void TimelineVideoPanel::SetParts(engine::GameObject* root, std::vector<engine::Ref<engine::PlayableDirector>> directors,
                                  engine::VideoPlayer* player) {
  m_root = root;
  m_directors = std::move(directors);
  m_videoPlayer = player;
}

// With three directors, indexes 0 to 2 play, while -1 and 3 throw before any state changes.
void TimelineVideoPanel::PlayDirector(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(m_directors.size())) {
    throw engine::ArgumentOutOfRangeException(fmt::format("TimelineVideoPanel: no director {}", index));
  }
  engine::PlayableDirector& director = *m_directors[static_cast<size_t>(index)];
  director.Play();
  m_isPlaying = true;
  // The listener holds a Ref and tests it, so a director that stops after the panel is gone does
  // not write to it.
  engine::Ref<TimelineVideoPanel> self(this);
  director.Stopped().AddListener([self](engine::PlayableDirector&) {
    if (self) self->m_isPlaying = false;
  });
}

engine::Task<> TimelineVideoPanel::PlayAsync(bool open, engine::CancellationToken) {
  m_root->SetActive(open);
  // The sound is routed on closing as well as on opening. Without a sound manager the video
  // player's track 0 gets a null source.
  SoundManager* sound = SoundManager::RawInstance();
  m_videoPlayer->SetTargetAudioSource(0, sound ? sound->VideoAudioSource() : nullptr);
  co_return;
}

// ---- ImageSequenceView ----

void ImageSequenceView::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_animator", m_animator);
  r.Field("m_image", m_image);
  r.Field("m_sprites", m_sprites);
}

void ImageSequenceView::SetParts(engine::Animator* animator, engine::ui::Image* image, std::vector<engine::Ref<engine::Sprite>> sprites) {
  m_animator = animator;
  m_image = image;
  m_sprites = std::move(sprites);
}

void ImageSequenceView::Reset() {
  // Checked first because front() on an empty vector is undefined behaviour.
  if (m_sprites.empty()) throw engine::InvalidOperationException("ImageSequenceView: the sprite list is empty");
  m_image->SetSprite(m_sprites.front().Get());
  m_index = 0;
}

bool ImageSequenceView::Next() {
  // The index moves before the bounds check. With three sprites, after Reset two calls show
  // sprites 1 and 2 and return true; the third sets the index to 3 and returns false. Only Reset
  // sets it back.
  m_index += 1;
  if (m_index >= static_cast<int32_t>(m_sprites.size())) return false;
  m_image->SetSprite(m_sprites[static_cast<size_t>(m_index)].Get());
  return true;
}

engine::Task<> ImageSequenceView::PlayAsync(bool open, engine::CancellationToken) {
  if (open) {
    // The size comes from the sprite showing at this moment; Next swaps sprites without sizing the
    // image again.
    m_image->SetNativeSize();
    AnimatorTriggerHelper::SetTrigger(*m_animator, true);
  }
  co_return;
}

}  // namespace game
