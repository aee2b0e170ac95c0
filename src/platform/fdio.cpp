#include "platform/fdio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#endif

#include "platform/openflags.h"

namespace platform {

namespace {

int64_t g_syncs = 0;
int64_t g_sync_fault = 0;  // the value of g_syncs at which a sync fails; 0: none
int g_sync_error = 0;

// Counts a sync; true when it is the one armed to fail.
bool sync_fails() { return ++g_syncs == g_sync_fault; }

#if defined(_WIN32)

// pread and pwrite: one transfer at an offset through the file's handle;
// -1 with errno set on failure, 0 at the end of the file.
template <bool kWrite, typename Byte>
int64_t transfer_at(int fd, Byte* data, std::size_t n, int64_t at) {
  const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  if (handle == INVALID_HANDLE_VALUE) {
    errno = EBADF;
    return -1;
  }
  OVERLAPPED where{};
  where.Offset = static_cast<DWORD>(static_cast<uint64_t>(at));
  where.OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(at) >> 32);
  const auto count = static_cast<DWORD>(n < (std::size_t{1} << 30) ? n : std::size_t{1} << 30);
  DWORD moved = 0;
  BOOL done = FALSE;
  if constexpr (kWrite) {
    done = ::WriteFile(handle, data, count, &moved, &where);
  } else {
    done = ::ReadFile(handle, data, count, &moved, &where);
  }
  if (done) return moved;
  if (!kWrite && ::GetLastError() == ERROR_HANDLE_EOF) return 0;
  errno = windows_error();
  return -1;
}

int64_t read_op(int fd, std::byte* data, std::size_t n, int64_t at) { return transfer_at<false>(fd, data, n, at); }
int64_t write_op(int fd, const std::byte* data, std::size_t n, int64_t at) {
  return transfer_at<true>(fd, data, n, at);
}

#else

int64_t read_op(int fd, std::byte* data, std::size_t n, int64_t at) {
  return ::pread(fd, data, n, static_cast<off_t>(at));
}
int64_t write_op(int fd, const std::byte* data, std::size_t n, int64_t at) {
  return ::pwrite(fd, data, n, static_cast<off_t>(at));
}

#endif

// Moves n bytes at offset at with op (read_op or write_op) until all are moved.
template <typename Byte, typename Op>
int transfer_all(int fd, Byte* data, std::size_t n, int64_t at, Op op) {
  std::size_t done = 0;
  while (done < n) {
    const int64_t k = op(fd, data + done, n - done, at + static_cast<int64_t>(done));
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
  return transfer_all(fd, dst.data(), dst.size(), at, read_op);
}

int write_at(int fd, std::span<const std::byte> src, int64_t at) {
  return transfer_all(fd, src.data(), src.size(), at, write_op);
}

#if defined(_WIN32)

int windows_error() {
  switch (::GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EACCES;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_INVALID_HANDLE:
      return EBADF;
    default:
      return EIO;
  }
}

FileId file_id(int fd) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(reinterpret_cast<HANDLE>(::_get_osfhandle(fd)), &info)) return {};
  return {info.dwVolumeSerialNumber, (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

int file_size(int fd, int64_t& size) {
  struct _stat64 st {};
  if (::_fstat64(fd, &st) != 0) return io_error();
  size = st.st_size;
  return 0;
}

int cut_file(int fd, int64_t size) { return ::_chsize_s(fd, size); }

int sync_data(int fd) {
  if (sync_fails()) return g_sync_error;
  return ::_commit(fd) == 0 ? 0 : io_error();
}

// The folder's entries are flushed through a handle on the folder itself,
// which Windows opens for backup semantics only.
int sync_folder_of(const std::string& path) {
  const HANDLE folder = ::CreateFileA(folder_of(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (folder == INVALID_HANDLE_VALUE) return windows_error();
  const int status = sync_fails() ? g_sync_error : ::FlushFileBuffers(folder) ? 0 : windows_error();
  ::CloseHandle(folder);
  return status;
}

// A folder has no execute right on Windows; its read-only attribute does
// not keep files from being created in it, so only its existence is asked.
int folder_writable(const std::string& folder) { return ::_access(folder.c_str(), 0) == 0 ? 0 : io_error(); }

#else

FileId file_id(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return {};
  return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

int file_size(int fd, int64_t& size) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return io_error();
  size = st.st_size;
  return 0;
}

int cut_file(int fd, int64_t size) { return ::ftruncate(fd, static_cast<off_t>(size)) == 0 ? 0 : io_error(); }

int sync_data(int fd) {
  if (sync_fails()) return g_sync_error;
  return ::fdatasync(fd) == 0 ? 0 : io_error();
}

int sync_folder_of(const std::string& path) {
  const int fd = ::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | kOpenFlags);
  if (fd < 0) return io_error();
  const int status = sync_fails() ? g_sync_error : ::fsync(fd) == 0 ? 0 : io_error();
  ::close(fd);
  return status;
}

int folder_writable(const std::string& folder) {
  return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0 ? 0 : io_error();
}

#endif

std::string folder_of(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
}

int64_t sync_count() { return g_syncs; }

void set_sync_fault(int64_t n, int error) {
  g_sync_fault = n > 0 ? g_syncs + n : 0;
  g_sync_error = error;
}

}  // namespace platform
