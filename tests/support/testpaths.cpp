// The folders and files of testpaths.h, from the build's definitions.
#include "testpaths.h"

namespace testpaths {

const char* const kSourceDir = MEVLON_TESTPATHS_SOURCE;
const char* const kBuildDir = MEVLON_TESTPATHS_BUILD;
const char* const kSharedLibrary = MEVLON_TESTPATHS_LIBRARY;

}  // namespace testpaths
