#include "platform/journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <set>
#include <tuple>
#include <vector>

#include "platform/fdio.h"
#include "platform/journalfile.h"
#include "platform/stop.h"
#include "platform/units.h"

namespace platform {

namespace {

constexpr int kFaultStopCode = 15;

// A file of the update, held open for reading and writing while it lasts.
struct ProtectedFile {
  int fd = -1;
  dev_t dev = 0;
  ino_t ino = 0;
};

struct Journal {
  bool active = false;
  std::string path;
  int fd = -1;
  int64_t end = 0;    // offset of the next entry
  uint32_t seed = 0;  // header CRC, the start of every entry CRC
  std::vector<std::string> names;
  std::vector<int64_t> sizes;  // original sizes in bytes
  std::vector<ProtectedFile> files;
  std::set<std::tuple<std::size_t, int64_t, int64_t>> saved;  // (file, record length, record)
};

struct Fault {
  int64_t steps = 0;
  int64_t at = 0;
  WriteFault action = WriteFault::None;
};

Journal g_journal;
Fault g_fault;

std::string_view base_name(std::string_view path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Counts a step of the update and carries out the fault armed for it: a stop
// or a kill ends the process here; true tells the caller to fail the step.
// A torn step first moves half of bytes.
bool fault_strikes(int fd, std::span<const std::byte> bytes, int64_t at) {
  if (++g_fault.steps != g_fault.at || g_fault.action == WriteFault::None) return false;
  if (g_fault.action == WriteFault::Stop) stop(kFaultStopCode, "WRITE FAULT");
  if (!bytes.empty()) write_at(fd, bytes.first(bytes.size() / 2), at);
  if (g_fault.action == WriteFault::Kill) ::raise(SIGKILL);
  return true;
}

int checked_write(int fd, std::span<const std::byte> bytes, int64_t at) {
  return fault_strikes(fd, bytes, at) ? EIO : write_at(fd, bytes, at);
}

// Closes the descriptors of the update and forgets it.
void end_update() {
  if (g_journal.fd >= 0) ::close(g_journal.fd);
  for (const ProtectedFile& f : g_journal.files) ::close(f.fd);
  g_journal = Journal{};
}

// Writes the saved bytes of the journal at path back into files (the last
// saved first), cuts every file to its original size, syncs them and
// removes the journal. No journal: nothing to do. A journal cut off inside
// its header is removed.
int replay(const std::string& path, const std::vector<std::string>& files) {
  const int jfd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (jfd < 0) return errno == ENOENT ? 0 : io_error();
  struct stat st {};
  int status = ::fstat(jfd, &st) == 0 ? 0 : io_error();
  std::vector<std::byte> image(status == 0 ? static_cast<std::size_t>(st.st_size) : 0);
  if (status == 0) status = read_at(jfd, image, 0);
  ::close(jfd);
  if (status != 0) return status;

  const JournalImage p = read_journal(image);
  if (p.valid) {
    const bool ours = p.names.size() == files.size() &&
                      std::equal(files.begin(), files.end(), p.names.begin(),
                                 [](const std::string& a, const std::string& b) { return base_name(a) == base_name(b); });
    if (!ours) return kIoJournalForeign;
    std::vector<int> fds;
    for (const std::string& name : files) {
      const int fd = status == 0 ? ::open(name.c_str(), O_RDWR | O_CLOEXEC) : -1;
      if (fd < 0 && status == 0) status = io_error();
      fds.push_back(fd);
    }
    for (auto e = p.entries.rbegin(); e != p.entries.rend() && status == 0; ++e) {
      status = write_at(fds[e->file], e->bytes, e->at);
    }
    for (std::size_t i = 0; i < fds.size() && status == 0; ++i) {
      if (::ftruncate(fds[i], static_cast<off_t>(p.sizes[i])) != 0 || ::fsync(fds[i]) != 0) status = io_error();
    }
    for (const int fd : fds) {
      if (fd >= 0) ::close(fd);
    }
    if (status != 0) return status;
  }
  if (::unlink(path.c_str()) != 0) return io_error();
  return sync_folder_of(path);
}

std::vector<std::string> native_names(std::span<const std::string_view> files) {
  std::vector<std::string> names;
  for (const std::string_view f : files) names.push_back(native_name(f));
  return names;
}

// Index of the protected file that fd is open on, or npos.
std::size_t protected_index(int fd) {
  struct stat st {};
  if (!g_journal.active || ::fstat(fd, &st) != 0) return std::string::npos;
  for (std::size_t i = 0; i < g_journal.files.size(); ++i) {
    const ProtectedFile& f = g_journal.files[i];
    if (f.dev == st.st_dev && f.ino == st.st_ino) return i;
  }
  return std::string::npos;
}

// Appends the original bytes of a record to the journal and makes them durable.
int save_record(std::size_t file, int64_t record_bytes, int64_t record) {
  const int64_t at = (record - 1) * record_bytes;
  std::vector<std::byte> original(static_cast<std::size_t>(std::min(record_bytes, g_journal.sizes[file] - at)));
  int status = read_at(g_journal.files[file].fd, original, at);
  if (status != 0) return status;
  const std::vector<std::byte> entry = journal_entry(file, record_bytes, record, original, g_journal.seed);
  status = checked_write(g_journal.fd, entry, g_journal.end);
  if (status == 0 && ::fdatasync(g_journal.fd) != 0) status = io_error();
  if (status == 0) g_journal.end += static_cast<int64_t>(entry.size());
  return status;
}

}  // namespace

std::string journal_name(std::string_view first_file) { return native_name(first_file) + "-journal"; }

int journal_begin(std::span<const std::string_view> files) {
  if (g_journal.active) return kIoJournalActive;
  if (files.empty()) return kIoBadRequest;
  int status = journal_recover(files);
  if (status != 0) return status;

  Journal j;
  j.path = journal_name(files[0]);
  j.names = native_names(files);
  for (const std::string& name : j.names) {
    const int fd = ::open(name.c_str(), O_RDWR | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
      status = io_error();
      if (fd >= 0) ::close(fd);
      break;
    }
    j.files.push_back({fd, st.st_dev, st.st_ino});
    j.sizes.push_back(st.st_size);
  }
  if (status == 0) {
    j.fd = ::open(j.path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (j.fd < 0) status = io_error();
  }
  g_journal = std::move(j);
  if (status != 0) {
    end_update();
    return status;
  }

  // From here a stop rolls back, which removes the journal.
  g_journal.active = true;
  const std::vector<std::byte> header = journal_header(g_journal.names, g_journal.sizes, g_journal.seed);
  status = checked_write(g_journal.fd, header, 0);
  if (status == 0 && ::fsync(g_journal.fd) != 0) status = io_error();
  if (status == 0) status = sync_folder_of(g_journal.path);
  if (status != 0) {
    journal_rollback();
    return status;
  }
  g_journal.end = static_cast<int64_t>(header.size());
  return 0;
}

int journal_commit() {
  if (!g_journal.active) return 0;
  for (const ProtectedFile& f : g_journal.files) {
    if (::fsync(f.fd) != 0) return io_error();
  }
  if (fault_strikes(-1, {}, 0)) return EIO;
  if (::unlink(g_journal.path.c_str()) != 0) return io_error();
  // The update is final once the removal is durable.
  const std::string path = g_journal.path;
  end_update();
  return sync_folder_of(path);
}

int journal_rollback() {
  if (!g_journal.active) return 0;
  const std::string path = g_journal.path;
  const std::vector<std::string> names = g_journal.names;
  end_update();
  return replay(path, names);
}

int journal_recover(std::span<const std::string_view> files) {
  if (g_journal.active) return kIoJournalActive;
  if (files.empty()) return kIoBadRequest;
  return replay(journal_name(files[0]), native_names(files));
}

int journal_write(int fd, int64_t record_bytes, int64_t record, std::span<const std::byte> image) {
  const int64_t at = (record - 1) * record_bytes;
  const std::size_t file = protected_index(fd);
  if (file == std::string::npos) return write_at(fd, image, at);
  const auto key = std::tuple(file, record_bytes, record);
  if (at < g_journal.sizes[file] && !g_journal.saved.contains(key)) {
    const int status = save_record(file, record_bytes, record);
    if (status != 0) return status;
    g_journal.saved.insert(key);
  }
  return checked_write(fd, image, at);
}

void set_write_fault(int64_t n, WriteFault action) { g_fault = Fault{0, n, action}; }

int64_t write_steps() { return g_fault.steps; }

}  // namespace platform
