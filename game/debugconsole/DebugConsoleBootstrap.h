#pragma once
// DebugConsoleBootstrap: the developer console. At its first start-up (Awake) it hides its own object,
// makes sure the host exists, and sets up each built-in module once (an exception in a module's setup
// ends the start-up). Modules open pages: OpenPage makes a page from the page prefab under the
// console, or gives the existing one unchanged; a destroyed page is replaced.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Dictionary.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "game/debugconsole/DebugMenuBuilder.h"
#include "game/debugconsole/DebugModuleBase.h"
#include "game/debugconsole/DebugPage.h"

namespace game::debugconsole {

class DebugConsoleBootstrap final : public engine::MonoBehaviour {
 public:
  std::string_view TypeName() const override { return "DebugConsoleBootstrap"; }
  void Reflect(engine::Reflector& r) override;

  // Only the first call has an effect.
  void Initialize();
  bool IsInitialized() const noexcept { return m_initialized; }
  // A new instance of each built-in module, in a fixed order: frame rate, memory, title.
  static std::vector<std::unique_ptr<DebugModuleBase>> DiscoverModules();
  // The page under key, made when missing (then shown or hidden by show); an existing page is
  // returned unchanged. Null, with an error logged, when the console has no menu builder.
  DebugPage* OpenPage(const std::string& key, bool show);
  // Destroys the page under key and forgets the key (nothing for an unknown key).
  void ClosePage(const std::string& key);
  void SetShown(bool shown);
  DebugMenuBuilder* MenuBuilder() const { return m_menuBuilder.Get(); }

  engine::Ref<engine::GameObject> m_pagePrefab;
  engine::Ref<DebugMenuBuilder> m_menuBuilder;

 protected:
  void Awake() override;

 private:
  bool m_initialized = false;
  // The modules' rows and streams end with the console's object, so the console keeps the modules.
  std::vector<std::unique_ptr<DebugModuleBase>> m_modules;
  engine::Dictionary<std::string, engine::Ref<DebugPage>> m_pages;
};

}  // namespace game::debugconsole
