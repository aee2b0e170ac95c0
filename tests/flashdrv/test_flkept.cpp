// The flash driver's storage kept per nesting level: a flash inside a flash
// works on a set of its own and leaves the outer one as it was, a level is
// given back when a stop unwinds the call, and a level reached again takes
// the set it had.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "flashdrv/flkept.h"

namespace {

using flashdrv::FlKept;
using flashdrv::FlKeptLevels;

struct Vectors {
  std::vector<double> v;
};

TEST(FlKept, NestedLevelsWorkOnSetsOfTheirOwn) {
  FlKeptLevels<Vectors> levels;
  const Vectors* inner = nullptr;
  {
    const FlKept<Vectors> outer(levels);
    outer->v.assign(3, 1.0);
    for (int call = 0; call < 2; ++call) {
      const FlKept<Vectors> nested(levels);
      EXPECT_NE(&*nested, &*outer);
      if (inner != nullptr) {
        EXPECT_EQ(&*nested, inner);  // the level's set again, not a new one
      }
      inner = &*nested;
      nested->v.assign(5, 2.0);
      EXPECT_EQ(levels.depth, 2u);
    }
    EXPECT_EQ(outer->v, std::vector<double>(3, 1.0));
    EXPECT_EQ(levels.depth, 1u);
  }
  EXPECT_EQ(levels.depth, 0u);
  // A stop inside a nested call gives both levels back.
  try {
    const FlKept<Vectors> outer(levels);
    const FlKept<Vectors> nested(levels);
    throw std::runtime_error("stop");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(levels.depth, 0u);
  const FlKept<Vectors> again(levels);
  EXPECT_EQ(levels.sets.size(), 2u);
}

}  // namespace
