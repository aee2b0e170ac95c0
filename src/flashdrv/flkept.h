// Work storage of the flash driver kept between calls, one set per nesting
// level: a flash may run inside another (a specification evaluated during
// a flash flashes a stream of its own), and each level works on its own
// set. The sets are reused, so that a call allocates nothing once its
// level has been reached before.
#pragma once

#include <cstddef>
#include <deque>

namespace flashdrv {

// The sets of storage T, one per level reached, and the level in use.
template <typename T>
struct FlKeptLevels {
  std::deque<T> sets;  // a deque: a set stays where it is when a deeper one is added
  std::size_t depth = 0;
};

// The set of the next level for the life of the object (the level is given
// back when it ends, also when a stop unwinds the call).
template <typename T>
class FlKept {
 public:
  explicit FlKept(FlKeptLevels<T>& levels) : levels_(levels) {
    if (levels.depth == levels.sets.size()) levels.sets.emplace_back();
    set_ = &levels.sets[levels.depth++];
  }
  ~FlKept() { --levels_.depth; }
  FlKept(const FlKept&) = delete;
  FlKept& operator=(const FlKept&) = delete;
  T& operator*() const { return *set_; }
  T* operator->() const { return set_; }

 private:
  FlKeptLevels<T>& levels_;
  T* set_;
};

}  // namespace flashdrv
