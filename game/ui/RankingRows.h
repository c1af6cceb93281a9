#pragma once
// The rows of the ranking boards and the shared pool they come from.
//   RankingRowView: one row (rank, name, score, the icon of the object the score was made with).
//     Names are outside input and always show as written (markup in them has no effect); the
//     highlighted row shows its name and score in the highlight colour. Scores show clamped to
//     0..999999. The icon comes from the object assets preloaded at start-up: an extra value that
//     is negative, past the object table, or names an object without preloaded assets leaves the
//     icon as it was (logged once per row); a row without an icon sprite does not draw its icon.
//   RankingRowPool: the pool of rows (made from the row prefab under the pool's parent).
//   RankingRowPoolHost: the scene's one pool host. At start it preloads 20 rows, one per frame;
//     rented rows are active; a returned row is hidden, loses its texts and its icon and waits
//     under the idle parent. Pages that are not shown are parked under the hidden parent.
//   RankingOwnEntryView: the separate row of the player's own entry, hidden for the local ranking.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/CancellationToken.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/rx/ComponentPool.h"
#include "engine/task/Task.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/framework/SceneSingleton.h"

namespace game {

class ObjectMaster;

class RankingRowView final : public engine::MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(RankingRowView)
  void Reflect(engine::Reflector& r) override;

  // Shows one entry; with highlight the name and score are drawn in the highlight colour.
  void Set(std::string_view name, int32_t rank, int32_t score, bool highlight, int32_t extra);
  // Shows the preloaded icon of row (nothing for null).
  void SetIcon(const ObjectMaster* row);
  // Hides the row when it is active and enabled, then empties its texts.
  void Clear();
  // Empties the icon (a returned row shows no earlier entry's object).
  void DropIcon();
  // Shows sprite in the icon; null hides the icon.
  void ApplyIcon(engine::Sprite* sprite);

  // text in the highlight colour, shown as written. The view stays valid until the next call; the
  // shared builder keeps its storage, so this allocates nothing once it has grown.
  static std::string_view Highlight(std::string_view text);

  engine::ui::Text* RankText() const { return m_rankText.Get(); }
  engine::ui::Text* NameText() const { return m_nameText.Get(); }
  engine::ui::Text* ScoreText() const { return m_scoreText.Get(); }
  engine::ui::Image* Icon() const { return m_icon.Get(); }
  void SetParts(engine::ui::Text* rank, engine::ui::Text* name, engine::ui::Text* score, engine::ui::Image* icon);

 private:
  void WarnOnce(std::string_view what, int32_t extra);

  engine::Ref<engine::ui::Text> m_rankText;
  engine::Ref<engine::ui::Text> m_nameText;
  engine::Ref<engine::ui::Text> m_scoreText;
  engine::Ref<engine::ui::Image> m_icon;
  bool m_warned = false;
};

class RankingRowPool final : public engine::rx::ComponentPool<RankingRowView> {
 public:
  void Reflect(engine::Reflector& r);

  engine::Ref<engine::GameObject> m_prefab;  // the row prefab (its root carries the RankingRowView)
  int32_t m_preloadCount = 20;
  engine::Ref<engine::Transform> m_parent;

 protected:
  RankingRowView* CreateInstance() override;
  void OnBeforeReturn(RankingRowView* row) override;
};

class RankingRowPoolHost final : public SceneSingleton<RankingRowPoolHost> {
 public:
  ENGINE_TYPE_NAME(RankingRowPoolHost)
  void Reflect(engine::Reflector& r) override;

  // An active row from the pool.
  RankingRowView* Rent();
  // Hides the row, empties its texts and icon and keeps it for the next Rent.
  void Return(RankingRowView* row);
  // Moves a page that is not shown under the hidden parent (keeping its local placement).
  void Park(engine::Transform* page);
  int PreloadCount() const noexcept { return m_pool.m_preloadCount; }
  // Rows idle in the pool.
  int IdleCount() const noexcept { return m_pool.Count(); }
  bool Preloaded() const noexcept { return m_preloaded; }

  RankingRowPool& Pool() noexcept { return m_pool; }
  void SetParents(engine::Transform* idle, engine::Transform* hidden);

  // Preloads the rows once (one per frame); the pool is emptied when the host is destroyed.
  engine::Task<> RunAsync(engine::CancellationToken token);

 protected:
  void OnRegistered() override {}
  void Start() override;
  void OnReleased() override;

 private:
  RankingRowPool m_pool;
  engine::Ref<engine::Transform> m_idleParent;
  engine::Ref<engine::Transform> m_hiddenParent;
  bool m_preloaded = false;
  bool m_running = false;
};

class RankingOwnEntryView final : public engine::MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(RankingOwnEntryView)
  void Reflect(engine::Reflector& r) override;

  // The player's own entry, never highlighted.
  void SetEntry(std::string_view name, int32_t rank, int32_t score, int32_t extra);
  // Shown for the online categories, hidden for the local ranking (category 0).
  void SetVisibleForCategory(int32_t category);
  RankingRowView* Row() const { return m_row.Get(); }
  void SetRow(RankingRowView* row) { m_row = row; }

 private:
  engine::Ref<RankingRowView> m_row;
};

}  // namespace game
