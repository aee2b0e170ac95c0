// Whole transfers on file descriptors at given offsets, and the syncs of the
// record layer. Each returns 0 or the system error number of the failing call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace platform {

// The current errno, or EIO when the failing call left none.
int io_error();

// Moves all of dst / src at byte offset at, retrying interrupted and short
// transfers. A read that meets the end of the file fails with EIO.
int read_at(int fd, std::span<std::byte> dst, int64_t at);
int write_at(int fd, std::span<const std::byte> src, int64_t at);

// Makes the directory entries of the folder holding path durable (a file
// created or removed there survives a crash once this returns 0).
int sync_folder_of(const std::string& path);

}  // namespace platform
