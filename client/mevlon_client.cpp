// Example client of the library: opens a simulation database and prints what
// the library can tell about it. The database exports are not in this build
// yet, so for now it reports the library version and what it can do.
#include <cstdio>

#include "mevlon511.h"

int main(int argc, char** argv) {
  std::printf("mevlon511 library version %s\n", mevlon511_version());
  if (argc > 1) {
    std::printf("database %s: reading databases is not available in this build yet\n", argv[1]);
  }
  std::printf("available: core-memory work array, error reports, text utilities\n");
  return 0;
}
