#pragma once
// Helpers for the user-interface tests: a canvas and children built in code.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui::testsupport {

inline RectTransform* Rt(GameObject* go) { return static_cast<RectTransform*>(go->GetTransform()); }

// A game object with a RectTransform under parent (null: a root).
inline GameObject* MakeUi(const std::string& name, GameObject* parent = nullptr) {
  GameObject* go = GameObject::CreateWithTransform(name, new RectTransform());
  if (parent) go->GetTransform()->SetParent(parent->GetTransform(), false);
  return go;
}

// A screen-space overlay canvas.
inline Canvas* MakeCanvas(const std::string& name = "Canvas") {
  GameObject* go = MakeUi(name);
  return go->AddComponent<Canvas>();
}

// A child of fixed size (anchors at the centre).
inline GameObject* MakeBox(const std::string& name, GameObject* parent, Vector2 size) {
  GameObject* go = MakeUi(name, parent);
  Rt(go)->SetSizeDelta(size);
  return go;
}

}  // namespace engine::ui::testsupport
