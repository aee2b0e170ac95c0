#include "platform/fdio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

int64_t g_syncs = 0;
int64_t g_sync_fault = 0;  // the value of g_syncs at which a sync fails; 0: none
int g_sync_error = 0;

// Counts a sync; true when it is the one armed to fail.
bool sync_fails() { return ++g_syncs == g_sync_fault; }

// Moves n bytes at offset at with op (pread or pwrite) until all are moved.
template <typename Byte, typename Op>
int transfer_all(int fd, Byte* data, std::size_t n, int64_t at, Op op) {
  std::size_t done = 0;
  while (done < n) {
    const ssize_t k = op(fd, data + done, n - done, static_cast<off_t>(at + static_cast<int64_t>(done)));
    if (k < 0) {
      if (errno == EINTR) continue;
      return io_error();
    }
    if (k == 0) return EIO;  // the range lies beyond the end of the file
    done += static_cast<std::size_t>(k);
  }
  return 0;
}

}  // namespace

int io_error() { return errno > 0 ? errno : EIO; }

std::string error_text(int error) { return std::strerror(error); }

int read_at(int fd, std::span<std::byte> dst, int64_t at) {
  return transfer_all(fd, dst.data(), dst.size(), at, ::pread);
}

int write_at(int fd, std::span<const std::byte> src, int64_t at) {
  return transfer_all(fd, src.data(), src.size(), at, ::pwrite);
}

FileId file_id(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return {};
  return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

int sync_data(int fd) {
  if (sync_fails()) return g_sync_error;
  return ::fdatasync(fd) == 0 ? 0 : io_error();
}

std::string folder_of(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
}

int sync_folder_of(const std::string& path) {
  const int fd = ::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return io_error();
  const int status = sync_fails() ? g_sync_error : ::fsync(fd) == 0 ? 0 : io_error();
  ::close(fd);
  return status;
}

int64_t sync_count() { return g_syncs; }

void set_sync_fault(int64_t n, int error) {
  g_sync_fault = n > 0 ? g_syncs + n : 0;
  g_sync_error = error;
}

}  // namespace platform
