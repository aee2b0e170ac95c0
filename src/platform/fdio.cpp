#include "platform/fdio.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {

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

int read_at(int fd, std::span<std::byte> dst, int64_t at) {
  return transfer_all(fd, dst.data(), dst.size(), at, ::pread);
}

int write_at(int fd, std::span<const std::byte> src, int64_t at) {
  return transfer_all(fd, src.data(), src.size(), at, ::pwrite);
}

int sync_folder_of(const std::string& path) {
  const auto slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string(".")
                             : slash == 0               ? std::string("/")
                                                        : path.substr(0, slash);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return io_error();
  const int status = ::fsync(fd) == 0 ? 0 : io_error();
  ::close(fd);
  return status;
}

}  // namespace platform
