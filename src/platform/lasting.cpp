// The finaliser that releases the state made through lasting().
#include "platform/lasting.h"

#include <array>
#include <cstddef>

namespace platform {

namespace {

struct Made {
  void* slot = nullptr;
  void (*release)(void*) = nullptr;
};

// Trivially destructible, so that nothing here goes with the static objects;
// room for every lasting object of the library (it makes five).
std::array<Made, 16> g_made{};
std::size_t g_count = 0;

// A finaliser of the library's image, not a static object's destructor: it
// runs at the unload, or once every exit handler of the process has run.
[[gnu::destructor]] void release_lasting() {
  while (g_count > 0) {
    const Made m = g_made[--g_count];
    m.release(m.slot);
  }
}

}  // namespace

void lasting_made(void* slot, void (*release)(void* slot)) {
  if (g_count < g_made.size()) g_made[g_count++] = {slot, release};
}

}  // namespace platform
