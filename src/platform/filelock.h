// The advisory lock that keeps a database to one process at a time: a
// session holds it on the database's first file from its open to its
// close, and the rollback journal replays or removes a journal only while
// holding it. A process holds at most one such lock; it ends with the
// process, however the process ends. A child process made by fork shares
// the lock its parent holds, as it shares the parent's descriptors, until
// the child releases its share.
#pragma once

#include <string_view>

namespace platform {

// Status of lock_file when another process holds the lock.
inline constexpr int kIoLocked = 1005;

// Takes the lock on the file name without waiting, releasing a lock this
// process holds on another file; a lock it already holds on that file (by
// any name) is kept. 0 when held; kIoLocked when another process holds it;
// any other value the system error number of the failing call (the file
// missing or unreadable, locks not supported where it lies).
int lock_file(std::string_view name);

// Fault injection for tests: while error is nonzero every lock the system
// would be asked for fails with error (ENOLCK: a file system without locks);
// 0 disarms.
void set_lock_fault(int error);

// Releases the lock this process holds (a child's share: its own); nothing
// when it holds none.
void unlock_file();

}  // namespace platform
