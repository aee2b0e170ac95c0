/*
 * Returns the version as a string literal, which callers must not free.
 */
#include "mevlon511.h"

extern "C" const char* mevlon511_version(void) { return "5.11"; }
