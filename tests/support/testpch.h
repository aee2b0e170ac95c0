// The headers that nearly every test file includes, compiled once per build
// and shared by every test program (GoogleTest parses in seconds what the
// test code itself compiles in a fraction of that). It also stands in for
// the forced include of testpaths.h, which must come after it.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "testpaths.h"
