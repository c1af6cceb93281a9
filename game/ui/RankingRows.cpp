/*
 * Turns ranking entries into visible rows and recycles those rows. A row travels in a loop: the
 * host rents it from the pool, Set writes its texts and icon, and Return blanks it, moves it under
 * the idle parent and pools it again. Since rows are reused, whatever an earlier entry changed has
 * to be overwritten by Set or undone by Return. Highlighted text is composed in one string shared
 * by all rows.
 */
#include "game/ui/RankingRows.h"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>

#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/ui/TextLayout.h"
#include "game/masterdata/MasterDataStore.h"
#include "game/masterdata/ObjectAssetCache.h"

namespace game {
namespace {

constexpr int32_t MaxShownScore = 999999;
// The highlight format's parts around its decoration (first argument) and text (second).
constexpr std::string_view HighlightOpen = "<color=";
constexpr std::string_view HighlightDecoration = "#FFD84A";
constexpr std::string_view HighlightMiddle = ">";
constexpr std::string_view HighlightClose = "</color>";

// Decimal text of value in buffer (no allocation).
std::string_view Decimal(int32_t value, char (&buffer)[16]) {
  // The longest int32_t text, "-2147483648", has 11 characters, so 16 always suffice and the error
  // code need not be checked.
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  return std::string_view(buffer, static_cast<size_t>(result.ptr - buffer));
}

// One string serves every highlighted row without a lock, so Highlight must stay on one thread.
std::string& Builder() {
  static std::string builder = [] {
    std::string text;
    text.reserve(256);
    return text;
  }();
  return builder;
}

}  // namespace

void RankingRowView::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_rankText", m_rankText);
  r.Field("m_nameText", m_nameText);
  r.Field("m_scoreText", m_scoreText);
  r.Field("m_icon", m_icon);
}

void RankingRowView::SetParts(engine::ui::Text* rank, engine::ui::Text* name, engine::ui::Text* score, engine::ui::Image* icon) {
  m_rankText = rank;
  m_nameText = name;
  m_scoreText = score;
  m_icon = icon;
}

std::string_view RankingRowView::Highlight(std::string_view text) {
  std::string& builder = Builder();
  builder.clear();
  builder.append(HighlightOpen).append(HighlightDecoration).append(HighlightMiddle);
  // A plain append would let a name containing "</color>" end the colour early.
  engine::ui::TextLayout::AppendLiteral(builder, text);
  builder.append(HighlightClose);
  return builder;
}

void RankingRowView::Set(std::string_view name, int32_t rank, int32_t score, bool highlight, int32_t extra) {
  score = std::clamp(score, 0, MaxShownScore);
  const ObjectMasterTable& objects = MasterDataStore::ObjectTable();
  const ObjectMaster* row = nullptr;
  // A negative extra passes silently; with 50 objects, 49 is the last usable index and 50 is
  // warned about. A row whose ID is none is also skipped silently.
  if (extra >= 0 && extra < objects.Count()) {
    const ObjectMaster& found = *objects.Rows()[static_cast<size_t>(extra)];
    if (!found.ID().IsNone()) row = &found;
  } else if (extra >= 0) {
    WarnOnce("an object row index past the object table", extra);
  }

  char buffer[16];
  // The buffer is reused for the score below, so each text is handed over before the next is
  // written.
  m_rankText->SetText(Decimal(rank, buffer));
  if (highlight) {
    // Set in both branches because a pooled row may still carry the other setting from its last
    // entry.
    m_nameText->SetRichText(true);
    m_nameText->SetText(Highlight(name));
    m_scoreText->SetText(Highlight(Decimal(score, buffer)));
  } else {
    // A name shows as written: its markup never takes effect.
    m_nameText->SetRichText(false);
    m_nameText->SetText(name);
    m_scoreText->SetText(Decimal(score, buffer));
  }
  if (row) SetIcon(row);
}

void RankingRowView::SetIcon(const ObjectMaster* row) {
  if (!row) return;
  const ObjectAssetCache::AssetMap& assets = ObjectAssetCache::Instance().Assets();
  const auto found = assets.find(row->ID().View());
  if (found == assets.end()) {
    WarnOnce("an object without preloaded assets", MasterDataStore::ObjectTable().FindIndexById(TextKey(row->ID().View())));
    return;
  }
  ApplyIcon(found->second.Sprite());
}

// The flag covers both kinds of warning and is not reset on return to the pool, so a row logs at
// most once in its lifetime.
void RankingRowView::WarnOnce(std::string_view what, int32_t extra) {
  if (m_warned) return;
  m_warned = true;
  engine::Log::Warning(fmt::format("RankingRowView: the entry names {} ({}); its icon is left as it was", what, extra));
}

void RankingRowView::ApplyIcon(engine::Sprite* sprite) {
  if (!m_icon) return;
  m_icon->SetSprite(sprite);
  // Without a sprite the icon is not drawn (an image without one would show a plain square).
  m_icon->SetEnabled(sprite != nullptr);
}

void RankingRowView::DropIcon() { ApplyIcon(nullptr); }

void RankingRowView::Clear() {
  if (IsActiveAndEnabled()) GetGameObject()->SetActive(false);
  m_rankText->SetText("");
  m_scoreText->SetText("");
  m_nameText->SetText("");
}

void RankingRowPool::Reflect(engine::Reflector& r) {
  r.Field("m_prefab", m_prefab);
  r.Field("m_preloadCount", m_preloadCount);
  r.Field("m_parent", m_parent);
}

RankingRowView* RankingRowPool::CreateInstance() {
  if (!m_prefab) throw engine::NullReferenceException("RankingRowPool: no row prefab");
  engine::GameObject* made = engine::Instantiate(m_prefab.Get(), m_parent.Get(), true);
  auto* row = made->GetComponent<RankingRowView>();
  if (!row) throw engine::NullReferenceException("RankingRowPool: the row prefab has no RankingRowView");
  return row;
}

// Takes the row off its page before it is pooled, so that destroying the page later cannot destroy
// an idle row with it.
void RankingRowPool::OnBeforeReturn(RankingRowView* row) {
  row->GetTransform()->SetParent(m_parent.Get(), false);
  ComponentPool::OnBeforeReturn(row);
}

void RankingRowPoolHost::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_pool", m_pool);
  r.Field("m_idleParent", m_idleParent);
  r.Field("m_hiddenParent", m_hiddenParent);
}

void RankingRowPoolHost::SetParents(engine::Transform* idle, engine::Transform* hidden) {
  m_idleParent = idle;
  m_hiddenParent = hidden;
}

void RankingRowPoolHost::Start() { RunAsync(GetCancellationTokenOnDestroy()).Forget(); }

engine::Task<> RankingRowPoolHost::RunAsync(engine::CancellationToken token) {
  // m_running is not reset, so a second call does nothing, whether the first is still waiting, has
  // finished or was cancelled.
  if (m_preloaded || m_running) co_return;
  m_running = true;
  // Needed before the preload: CreateInstance makes new rows under this parent and OnBeforeReturn
  // brings them back to it.
  m_pool.m_parent = m_idleParent;
  co_await m_pool.PreloadAsync(m_pool.m_preloadCount, 1, token);
  m_preloaded = true;
}

void RankingRowPoolHost::OnReleased() {
  // The idle rows go with the host; rows still on pages go with their pages.
  m_pool.Clear();
}

RankingRowView* RankingRowPoolHost::Rent() { return m_pool.Rent(); }

void RankingRowPoolHost::Return(RankingRowView* row) {
  row->Clear();
  // Set leaves the icon alone for an entry without a usable object, so without this a reused row
  // would show the previous entry's icon.
  row->DropIcon();
  row->GetTransform()->SetParent(m_idleParent.Get(), false);
  m_pool.Return(row);
}

void RankingRowPoolHost::Park(engine::Transform* page) { page->SetParent(m_hiddenParent.Get(), false); }

void RankingOwnEntryView::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_row", m_row);
}

void RankingOwnEntryView::SetEntry(std::string_view name, int32_t rank, int32_t score, int32_t extra) {
  m_row->Set(name, rank, score, false, extra);
}

void RankingOwnEntryView::SetVisibleForCategory(int32_t category) { GetGameObject()->SetActive(category != 0); }

}  // namespace game
