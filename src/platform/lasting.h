// State of the library that lasts until the library is unloaded or the
// process ends: made at its first use and not destroyed with the static
// objects, so that a client may still close its database from a static
// object's destructor or an exit handler, which can run after the
// destructors of the library's own static objects.
#pragma once

namespace platform {

// Registers the release of a made object with the library's finaliser, which
// runs when the library is unloaded, or after the last exit handler of the
// process: it destroys the object and empties slot.
void lasting_made(void* slot, void (*release)(void* slot));

// The object that slot (a pointer of static storage, null at the start)
// points to, made on the first call and after a release. The library is
// single-threaded.
template <typename T>
T& lasting(T*& slot) {
  if (slot == nullptr) {
    slot = new T();
    lasting_made(&slot, [](void* s) {
      T*& made = *static_cast<T**>(s);
      delete made;
      made = nullptr;
    });
  }
  return *slot;
}

}  // namespace platform
