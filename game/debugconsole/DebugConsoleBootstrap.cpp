/*
 * Starts the developer console once and keeps its pages by key. Awake runs Initialize, which hides
 * the console's object, starts log capture and the host, then hands the console to each module's
 * setup. A page is built only for a key that has no live page in m_pages, and closing a page frees
 * its key again.
 */
#include "game/debugconsole/DebugConsoleBootstrap.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "game/debugconsole/BuiltInModules.h"
#include "game/debugconsole/DebugConsoleHost.h"
#include "game/debugconsole/LogCapture.h"

namespace game::debugconsole {

void DebugConsoleBootstrap::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_pagePrefab", m_pagePrefab);
  r.Field("m_menuBuilder", m_menuBuilder);
}

void DebugConsoleBootstrap::Awake() { Initialize(); }

std::vector<std::unique_ptr<DebugModuleBase>> DebugConsoleBootstrap::DiscoverModules() {
  // The console library's modules, fresh for every call.
  std::vector<std::unique_ptr<DebugModuleBase>> modules;
  modules.push_back(std::make_unique<PerformanceHud>());
  modules.push_back(std::make_unique<MemoryReadoutModule>());
  modules.push_back(std::make_unique<TitlePageModule>());
  return modules;
}

void DebugConsoleBootstrap::Initialize() {
  if (m_initialized) return;
  // Set before the work, so a repeated call returns at once, even while the modules are being set
  // up or after one of them threw.
  m_initialized = true;
  GetGameObject()->SetActive(false);
  // The log window shows what was logged since the console started, not only since it was opened.
  LogCapture::Instance();
  DebugConsoleHost::Instance()->AddPage([](DebugMenuBuilder&) {});
  m_modules = DiscoverModules();
  for (const auto& module : m_modules) module->SetupOnce(*this);
}

DebugPage* DebugConsoleBootstrap::OpenPage(const std::string& key, bool show) {
  engine::Ref<DebugPage> existing;
  if (m_pages.TryGetValue(key, existing)) {
    if (existing) return existing.Get();
    // The key can outlast its page when the page was destroyed elsewhere; the stale entry goes so
    // that the key is free for the Add below.
    m_pages.Remove(key);
  }
  if (!m_menuBuilder) {
    engine::Log::Error("DebugConsoleBootstrap: no menu builder, so the page '" + key + "' cannot open");
    return nullptr;
  }
  if (!m_pagePrefab) throw engine::NullReferenceException("DebugConsoleBootstrap has no page prefab");
  engine::GameObject* made = engine::Instantiate(m_pagePrefab.Get(), GetTransform(), false);
  auto* page = made->GetComponent<DebugPage>();
  if (!page) {
    // The copy already sits under the console, so it is destroyed before the throw; otherwise it
    // would stay there without a key.
    engine::Object::Destroy(made);
    throw engine::NullReferenceException("The console's page prefab carries no DebugPage");
  }
  m_pages.Add(key, engine::Ref<DebugPage>(page));
  page->Initialize(this, key, m_menuBuilder.Get());
  made->SetActive(show);
  return page;
}

void DebugConsoleBootstrap::ClosePage(const std::string& key) {
  engine::Ref<DebugPage> page;
  if (!m_pages.TryGetValue(key, page)) return;
  if (page) engine::Object::Destroy(page->GetGameObject());
  m_pages.Remove(key);
}

void DebugConsoleBootstrap::SetShown(bool shown) { GetGameObject()->SetActive(shown); }

}  // namespace game::debugconsole
