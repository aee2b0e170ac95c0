// The flags every open of a file by descriptor carries: not inherited by a
// child process, and on Windows in binary mode, so that record bytes reach
// the disk as they are (the text mode would turn LF into CR LF).
#pragma once

#include <fcntl.h>

namespace platform {

#if defined(_WIN32)
inline constexpr int kOpenFlags = O_BINARY | O_NOINHERIT;
#else
inline constexpr int kOpenFlags = O_CLOEXEC;
#endif

}  // namespace platform
