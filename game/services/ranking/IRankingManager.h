#pragma once
// IRankingManager: the face of the ranking manager that every flow state receives. Its reading and
// submitting operations come with the ranking issue.

namespace game {

class IRankingManager {
 public:
  virtual ~IRankingManager() = default;
};

}  // namespace game
