#pragma once
// IRankingManager: the face of the ranking manager that every flow state receives. Its reading and
// submitting operations are not built yet.

namespace game {

class IRankingManager {
 public:
  virtual ~IRankingManager() = default;
};

}  // namespace game
