// The database lock: one descriptor, open on the locked file, holds it.
#include "platform/filelock.h"

#include <fcntl.h>
#include <unistd.h>

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#else
#include <sys/file.h>
#endif

#include <cerrno>
#include <string>

#include "platform/fdio.h"
#include "platform/openflags.h"
#include "platform/units.h"

namespace platform {

namespace {

struct Lock {
  int fd = -1;
  FileId id;
};

Lock g_lock;
int g_lock_fault = 0;

// The system's lock: exclusive, on the whole file fd is open on, refused at
// once when another holder has it. It belongs to the open file, so the
// record layer's own descriptors on the same file, opened and closed at
// will, leave it alone; a Windows build takes LockFileEx (exclusive, failing
// immediately) on a byte range beyond any data, where it blocks no reads or
// writes.
#if defined(_WIN32)
int try_lock(int fd) {
  OVERLAPPED where{};
  where.OffsetHigh = 0x7fffffff;
  if (::LockFileEx(reinterpret_cast<HANDLE>(::_get_osfhandle(fd)), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY,
                   0, 1, 0, &where)) {
    return 0;
  }
  return ::GetLastError() == ERROR_LOCK_VIOLATION ? kIoLocked : windows_error();
}
#else
int try_lock(int fd) {
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return 0;
  return errno == EWOULDBLOCK ? kIoLocked : io_error();
}
#endif

}  // namespace

int lock_file(std::string_view name) {
  const std::string path = native_name(name);
  const int fd = ::open(path.c_str(), O_RDONLY | kOpenFlags);
  if (fd < 0) return io_error();
  const FileId id = file_id(fd);
  if (g_lock.fd >= 0 && id == g_lock.id) {
    ::close(fd);
    return 0;
  }
  const int status = g_lock_fault != 0 ? g_lock_fault : try_lock(fd);
  if (status != 0) {
    ::close(fd);
    return status;
  }
  unlock_file();
  g_lock = {fd, id};
  return 0;
}

void set_lock_fault(int error) { g_lock_fault = error; }

void unlock_file() {
  // Closing the descriptor releases the lock; unlocking it outright would
  // also release it for a child process that shares the descriptor.
  if (g_lock.fd >= 0) ::close(g_lock.fd);
  g_lock = Lock{};
}

}  // namespace platform
