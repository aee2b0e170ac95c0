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

// The system's text for an error number.
std::string error_text(int error);

// Moves all of dst / src at byte offset at, retrying interrupted and short
// transfers. A read that meets the end of the file fails with EIO.
int read_at(int fd, std::span<std::byte> dst, int64_t at);
int write_at(int fd, std::span<const std::byte> src, int64_t at);

// Identity of an open file: its device and inode (on Windows its volume's
// serial number and its file index, as the run-time's inode is always 0).
struct FileId {
  uint64_t dev = 0;
  uint64_t ino = 0;
  bool operator==(const FileId&) const = default;
};
// The identity of the file fd is open on; a zero identity when fstat fails.
FileId file_id(int fd);

// The size in bytes of the file fd is open on.
int file_size(int fd, int64_t& size);
// Cuts or extends the file fd is open on to size bytes.
int cut_file(int fd, int64_t size);

// Makes the data of the file fd is open on durable (its size included).
int sync_data(int fd);

// The folder that holds path ("." for a bare name).
std::string folder_of(const std::string& path);
// Makes the directory entries of the folder holding path durable (a file
// created or removed there survives a crash once this returns 0).
int sync_folder_of(const std::string& path);
// 0 when this process may create and remove files in folder.
int folder_writable(const std::string& folder);

#if defined(_WIN32)
// The errno value that stands for the error of the last failing Windows call.
int windows_error();
#endif

// Syncs made through sync_data and sync_folder_of since the process started.
int64_t sync_count();
// Fault injection for tests: the n-th sync counted from this call fails
// with error, syncing nothing; 0 disarms.
void set_sync_fault(int64_t n, int error);

}  // namespace platform
