// Address space without memory behind it: reserved once, made usable in
// pieces and given back, for the work array of core memory.
#pragma once

#include <cstddef>

namespace platform {

// Reserves bytes of address space that cannot be used yet; nullptr when the
// system has no room for them (a 32-bit process may not).
void* space_reserve(std::size_t bytes);
// Releases a whole reservation: at and bytes as space_reserve made it.
void space_release(void* at, std::size_t bytes);
// Asks that large pages back the range where the system can (a hint).
void space_prefer_large_pages(void* at, std::size_t bytes);
// Makes the range, inside a reservation, readable and writable; pages not
// used before read as zeros. False when the system refuses.
bool space_commit(void* at, std::size_t bytes);
// Gives the memory behind the range back to the system and makes it unusable
// again; a later commit reads zeros there. False when the system refuses.
bool space_decommit(void* at, std::size_t bytes);

}  // namespace platform
