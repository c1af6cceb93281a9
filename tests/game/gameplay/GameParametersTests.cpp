// The tuning assets' multipliers.

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/assets/JsonUtility.h"
#include "engine/core/Exceptions.h"
#include "game/gameplay/GameParameterAsset.h"
#include "game/gameplay/GameParameters.h"

namespace game {
namespace {

// Loads the same table into a plain and a timed asset and compares their multipliers: past the end
// the plain one repeats the last entry, while the timed one keeps growing.
TEST(GameParametersTest, MultipliersPastTheTable) {
  struct Case {
    int32_t index;
    float plain;
    float timed;
  };
  // Table (1, 1.5, 2); the timed asset grows by its 0.4 step per position past the end.
  const Case cases[] = {{0, 1.0f, 1.0f}, {2, 2.0f, 2.0f}, {3, 2.0f, 2.4f}, {5, 2.0f, 3.2f}};
  GameParameters plain;
  GameParameterAsset timed;
  // Has to run before the load: with the table still empty, even index 0 is out of range.
  EXPECT_THROW(plain.GetMultiplier(0), engine::ArgumentOutOfRangeException);
  const char* table = R"({"m_multiplierTable": [1.0, 1.5, 2.0]})";
  engine::JsonUtility::FromJsonOverwrite(table, plain);
  engine::JsonUtility::FromJsonOverwrite(table, timed);
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(plain.GetMultiplier(c.index), c.plain) << c.index;
    // Index 5 lies three past the last position, 2, so the timed asset gives 2 + 3 * 0.4 = 3.2.
    EXPECT_FLOAT_EQ(timed.GetMultiplier(c.index), c.timed) << c.index;
  }
  EXPECT_FLOAT_EQ(timed.TimeLimitSeconds(), 180.0f);
}

}  // namespace
}  // namespace game
