#pragma once
// CommitHashText: marks the text object that shows the build's commit hash. The text is stored with
// the object in the scene when the build is made; at run time the component only gives access to it.

#include "engine/core/MonoBehaviour.h"
#include "engine/ui/Text.h"

namespace game {

class CommitHashText final : public engine::MonoBehaviour {
 public:
  std::string_view TypeName() const override { return "CommitHashText"; }
  // The text component on the same object (looked up on every call), or null.
  engine::ui::Text* TextComponent() const { return GetComponent<engine::ui::Text>(); }
};

}  // namespace game
