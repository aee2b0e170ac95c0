#include "platform/journal.h"

#include <fcntl.h>
#include <unistd.h>

#if defined(_WIN32)
#include <windows.h>
#endif

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <map>
#include <utility>
#include <vector>

#include "platform/filelock.h"
#include "platform/journalfile.h"
#include "platform/lasting.h"
#include "platform/openflags.h"
#include "platform/stop.h"
#include "platform/units.h"

namespace platform {

namespace {

constexpr int kFaultStopCode = 15;

// A file of the update, held open for reading and writing while it lasts.
struct ProtectedFile {
  std::string name;  // as native_name gives it
  int fd = -1;
  FileId id;
  int64_t size = 0;          // original size in bytes (the disk's until the commit writes)
  int64_t record_bytes = 0;  // record length of its held writes; 0 while none is held
  int64_t end = 0;           // its size once the held writes are made
  bool written = false;      // the commit wrote into it
};

// A record write held until the commit, with the bytes the file held there
// at the first write (fewer where the record runs past the file's end).
struct Held {
  std::vector<std::byte> image;
  std::vector<std::byte> original;
  bool changes() const { return !std::ranges::equal(image, original); }
};

// Bytes read from a file during the update, by their content hash.
struct Seen {
  int64_t bytes = 0;
  uint64_t hash = 0;
};

struct Journal {
  bool active = false;
  bool created = false;  // the commit created the journal file
  std::string path;
  int fd = -1;
  std::vector<ProtectedFile> files;
  std::map<std::pair<std::size_t, int64_t>, Held> held;  // by file index and record number
  std::map<std::pair<std::size_t, int64_t>, Seen> seen;  // by file index and byte offset
};

struct Fault {
  int64_t steps = 0;
  int64_t at = 0;
  WriteFault action = WriteFault::None;
  int error = EIO;
};

// The update and the last failure last as long as the process (platform/lasting.h).
Journal* g_journal = nullptr;
JournalFailure* g_failure = nullptr;
Journal& journal() { return lasting(g_journal); }
JournalFailure& failure() { return lasting(g_failure); }
Fault g_fault;

// A name as the system reads it: up to the first NUL byte.
std::string_view system_name(std::string_view name) { return name.substr(0, name.find('\0')); }

std::string_view base_name(std::string_view path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Records a failing step and returns its status.
int fail(std::string_view action, std::string_view file, int error) {
  failure() = {std::string(action), std::string(system_name(file)), error};
  return error;
}

// Counts a step of the update and carries out the fault armed for it: a stop
// or a kill ends the process here; true tells the caller to fail the step.
// A torn step first moves half of bytes.
bool fault_strikes(int fd, std::span<const std::byte> bytes, int64_t at) {
  if (++g_fault.steps != g_fault.at || g_fault.action == WriteFault::None) return false;
  if (g_fault.action == WriteFault::Stop) stop(kFaultStopCode, "WRITE FAULT");
  if (g_fault.action == WriteFault::Pause) {
#if defined(_WIN32)
    ::SuspendThread(::GetCurrentThread());
#else
    ::raise(SIGSTOP);
#endif
    return false;
  }
  if (!bytes.empty()) write_at(fd, bytes.first(bytes.size() / 2), at);
#if defined(_WIN32)
  if (g_fault.action == WriteFault::Kill) ::TerminateProcess(::GetCurrentProcess(), 9);
#else
  if (g_fault.action == WriteFault::Kill) ::raise(SIGKILL);
#endif
  return true;
}

int checked_write(int fd, std::span<const std::byte> bytes, int64_t at) {
  return fault_strikes(fd, bytes, at) ? g_fault.error : write_at(fd, bytes, at);
}

// Closes the descriptors of the update and forgets it.
void end_update() {
  Journal& j = journal();
  if (j.fd >= 0) ::close(j.fd);
  for (const ProtectedFile& f : j.files) ::close(f.fd);
  j = Journal{};
}

// A journal's name is taken only when, as the system reads the names, it
// ends in "-journal" and is none of the files' names.
bool journal_name_taken(std::string_view journal, const std::vector<std::string>& files) {
  const std::string_view j = system_name(journal);
  return j.ends_with(kJournalSuffix) &&
         std::none_of(files.begin(), files.end(), [&](const std::string& f) { return system_name(f) == j; });
}

// Whether the files fds are open on are in a state that the update of the
// journal p, or its rollback, can leave them in: every size between the
// size before the update and the size after it, every saved byte either its
// original or its updated value (a record written in part, or put back in
// part, passes), and the bytes the update read, with the saved bytes put
// back, as they were. Otherwise the journal was made for other files.
int files_match(const JournalImage& p, const std::vector<int>& fds, const std::vector<std::string>& files,
                bool& match) {
  match = false;
  for (std::size_t i = 0; i < fds.size(); ++i) {
    int64_t size = 0;
    if (const int status = file_size(fds[i], size); status != 0) return fail("read", files[i], status);
    if (size < p.sizes[i] || size > p.ends[i]) return 0;
  }
  std::vector<std::byte> disk;
  for (const JournalEntry& e : p.entries) {
    disk.resize(e.original.size());
    const int status = read_at(fds[e.file], disk, e.at);
    if (status != 0) return fail("read", files[e.file], status);
    for (std::size_t k = 0; k < disk.size(); ++k) {
      if (disk[k] != e.original[k] && disk[k] != e.updated[k]) return 0;
    }
  }
  for (const JournalRead& r : p.reads) {
    disk.resize(static_cast<std::size_t>(r.bytes));
    const int status = read_at(fds[r.file], disk, r.at);
    if (status != 0) return fail("read", files[r.file], status);
    for (const JournalEntry& e : p.entries) {
      const int64_t from = std::max(r.at, e.at);
      const int64_t to = std::min(r.at + r.bytes, e.at + static_cast<int64_t>(e.original.size()));
      if (e.file != r.file || from >= to) continue;
      std::copy(e.original.begin() + (from - e.at), e.original.begin() + (to - e.at), disk.begin() + (from - r.at));
    }
    if (content_hash(disk) != r.hash) return 0;
  }
  match = true;
  return 0;
}

// Puts the saved bytes of a valid journal back into the files it was made
// for (the last saved first), cuts them to their original sizes and syncs
// them, once every file is found to be one the journal was made for.
int put_back(const JournalImage& p, const std::string& path, const std::vector<std::string>& files) {
  const bool named = p.names.size() == files.size() &&
                     std::equal(files.begin(), files.end(), p.names.begin(),
                                [](const std::string& a, const std::string& b) { return base_name(a) == base_name(b); });
  if (!named) return fail("match", path, kIoJournalForeign);
  std::vector<int> fds;
  int status = 0;
  for (const std::string& name : files) {
    const int fd = status == 0 ? ::open(name.c_str(), O_RDWR | kOpenFlags) : -1;
    if (fd < 0 && status == 0) status = fail("open", name, io_error());
    fds.push_back(fd);
  }
  bool match = false;
  if (status == 0) status = files_match(p, fds, files, match);
  if (status == 0 && !match) status = fail("match", path, kIoJournalForeign);
  for (auto e = p.entries.rbegin(); e != p.entries.rend() && status == 0; ++e) {
    status = write_at(fds[e->file], e->original, e->at);
    if (status != 0) status = fail("write", files[e->file], status);
  }
  for (std::size_t i = 0; i < fds.size() && status == 0; ++i) {
    if ((status = cut_file(fds[i], p.sizes[i])) != 0) status = fail("cut", files[i], status);
    if (status == 0 && sync_data(fds[i]) != 0) status = fail("sync", files[i], io_error());
  }
  for (const int fd : fds) {
    if (fd >= 0) ::close(fd);
  }
  return status;
}

// Replays and removes the journal at path of files. No journal: nothing to
// do. A journal cut off inside its header is removed.
int replay(const std::string& path, const std::vector<std::string>& files) {
  const int jfd = ::open(path.c_str(), O_RDONLY | kOpenFlags);
  if (jfd < 0) return errno == ENOENT ? 0 : fail("open", path, io_error());
  int64_t size = 0;
  int status = file_size(jfd, size);
  std::vector<std::byte> image(status == 0 ? static_cast<std::size_t>(size) : 0);
  if (status == 0) status = read_at(jfd, image, 0);
  ::close(jfd);
  if (status != 0) return fail("read", path, status);

  const JournalImage p = read_journal(image);
  if (p.valid && (status = put_back(p, path, files)) != 0) return status;
  if (::unlink(path.c_str()) != 0) {
    fail("remove", path, io_error());
    return kIoJournalKept;
  }
  if ((status = sync_folder_of(path)) != 0) {
    fail("sync", folder_of(path), status);
    return kIoJournalKept;
  }
  return 0;
}

std::vector<std::string> native_names(std::span<const std::string_view> files) {
  std::vector<std::string> names;
  for (const std::string_view f : files) names.push_back(native_name(f));
  return names;
}

std::vector<std::string> file_names() {
  std::vector<std::string> names;
  for (const ProtectedFile& f : journal().files) names.push_back(f.name);
  return names;
}

// Index of the protected file with identity id, or npos.
std::size_t protected_index(FileId id) {
  if (!journal().active) return std::string::npos;
  for (std::size_t i = 0; i < journal().files.size(); ++i) {
    if (journal().files[i].id == id) return i;
  }
  return std::string::npos;
}

// Creates the journal of the held writes that change records, and makes it
// and its name durable.
int write_journal() {
  Journal& j = journal();
  std::vector<int64_t> sizes, ends;
  for (const ProtectedFile& f : j.files) {
    sizes.push_back(f.size);
    ends.push_back(f.end);
  }
  std::vector<JournalRead> reads;
  for (const auto& [key, seen] : j.seen) reads.push_back({key.first, key.second, seen.bytes, seen.hash});
  uint32_t seed = 0;
  std::vector<std::byte> bytes = journal_header(file_names(), sizes, ends, reads, seed);
  for (const auto& [key, h] : j.held) {
    if (!h.changes() || h.original.empty()) continue;
    const std::vector<std::byte> entry =
        journal_entry(key.first, j.files[key.first].record_bytes, key.second, h.original,
                      std::span(h.image).first(h.original.size()), seed);
    bytes.insert(bytes.end(), entry.begin(), entry.end());
  }
  j.fd = ::open(j.path.c_str(), O_RDWR | O_CREAT | O_EXCL | kOpenFlags, 0644);
  if (j.fd < 0) return fail("create", j.path, io_error());
  // From here a rollback replays the journal, which removes it.
  j.created = true;
  int status = checked_write(j.fd, bytes, 0);
  if (status != 0) return fail("write", j.path, status);
  if ((status = sync_data(j.fd)) != 0) return fail("sync", j.path, status);
  if ((status = sync_folder_of(j.path)) != 0) return fail("sync", folder_of(j.path), status);
  return 0;
}

}  // namespace

std::string journal_name(std::string_view first_file) { return native_name(first_file).append(kJournalSuffix); }

int journal_begin(std::span<const std::string_view> files) {
  if (journal().active) return kIoJournalActive;
  if (files.empty()) return kIoBadRequest;
  int status = journal_recover(files);
  if (status != 0) return status;

  Journal& j = journal();
  j.path = journal_name(files[0]);
  for (const std::string& name : native_names(files)) {
    const int fd = ::open(name.c_str(), O_RDWR | kOpenFlags);
    int64_t size = 0;
    if (fd < 0 || file_size(fd, size) != 0) {
      status = fail("open", name, io_error());
      if (fd >= 0) ::close(fd);
      break;
    }
    j.files.push_back({name, fd, file_id(fd), size, 0, size, false});
  }
  // The commit creates the journal here: the folder must let it.
  const std::string folder = folder_of(j.path);
  if (status == 0 && (status = folder_writable(folder)) != 0) status = fail("write in", folder, status);
  if (status != 0) {
    end_update();
    return status;
  }
  j.active = true;
  return 0;
}

int journal_commit() {
  Journal& j = journal();
  if (!j.active) return 0;
  if (std::none_of(j.held.begin(), j.held.end(), [](const auto& h) { return h.second.changes(); })) {
    end_update();
    return 0;
  }
  int status = write_journal();
  if (status != 0) return status;
  for (const auto& [key, h] : j.held) {
    if (!h.changes()) continue;
    ProtectedFile& f = j.files[key.first];
    status = checked_write(f.fd, h.image, (key.second - 1) * f.record_bytes);
    if (status != 0) return fail("write", f.name, status);
    f.written = true;
  }
  for (const ProtectedFile& f : j.files) {
    if (f.written && (status = sync_data(f.fd)) != 0) return fail("sync", f.name, status);
  }
  if (fault_strikes(-1, {}, 0)) return fail("remove", j.path, g_fault.error);
  // Windows removes no file that is open: the journal, made durable before
  // the first record write, is closed first.
  ::close(j.fd);
  j.fd = -1;
  if (::unlink(j.path.c_str()) != 0) return fail("remove", j.path, io_error());
  // The update is final once the removal is durable.
  const std::string path = j.path;
  end_update();
  status = sync_folder_of(path);
  if (status != 0) {
    fail("sync", folder_of(path), status);
    return kIoJournalUnconfirmed;
  }
  return 0;
}

int journal_rollback() {
  if (!journal().active) return 0;
  const bool created = journal().created;
  const std::string path = journal().path;
  const std::vector<std::string> names = file_names();
  end_update();
  return created ? replay(path, names) : 0;
}

int journal_recover(std::span<const std::string_view> files) {
  if (journal().active) return kIoJournalActive;
  if (files.empty()) return kIoBadRequest;
  const std::string path = journal_name(files[0]);
  const std::vector<std::string> names = native_names(files);
  if (!journal_name_taken(path, names)) return fail("take as a journal", path, kIoJournalName);
  // Another process's journal may be the live one of its session.
  const int status = lock_file(names[0]);
  if (status != 0) return fail("lock", names[0], status);
  return replay(path, names);
}

int journal_read(FileId id, int fd, int64_t record_bytes, int64_t record, std::span<std::byte> dst) {
  const int64_t at = (record - 1) * record_bytes;
  const std::size_t i = protected_index(id);
  if (i == std::string::npos) return read_at(fd, dst, at);
  const ProtectedFile& f = journal().files[i];
  if (f.record_bytes != 0 && f.record_bytes != record_bytes) return kIoBadRequest;
  if (const auto h = journal().held.find({i, record}); h != journal().held.end()) {
    std::copy_n(h->second.image.begin(), dst.size(), dst.begin());
    return 0;
  }
  const auto n = static_cast<int64_t>(dst.size());
  if (at + n > f.end) return EIO;  // beyond the end, as the file would read
  const int64_t on_disk = std::clamp<int64_t>(f.size - at, 0, n);
  std::fill(dst.begin() + on_disk, dst.end(), std::byte{0});
  if (on_disk == 0) return 0;
  const std::span<std::byte> read = dst.first(static_cast<std::size_t>(on_disk));
  const int status = read_at(fd, read, at);
  if (status != 0) return status;
  // The longest read at each offset goes into the journal's identity of the
  // files (the disk's bytes do not change before the commit).
  if (Seen& s = journal().seen[{i, at}]; s.bytes < on_disk) s = {on_disk, content_hash(read)};
  return 0;
}

int journal_write(FileId id, int fd, int64_t record_bytes, int64_t record, std::span<const std::byte> image) {
  const int64_t at = (record - 1) * record_bytes;
  const std::size_t i = protected_index(id);
  if (i == std::string::npos) return write_at(fd, image, at);
  ProtectedFile& f = journal().files[i];
  if (f.record_bytes != 0 && f.record_bytes != record_bytes) return kIoBadRequest;
  if (fault_strikes(-1, {}, 0)) return g_fault.error;
  const auto key = std::pair(i, record);
  if (const auto h = journal().held.find(key); h != journal().held.end()) {
    h->second.image.assign(image.begin(), image.end());
    return 0;
  }
  Held h;
  h.original.resize(static_cast<std::size_t>(std::clamp<int64_t>(f.size - at, 0, record_bytes)));
  const int status = read_at(f.fd, h.original, at);
  if (status != 0) return status;
  h.image.assign(image.begin(), image.end());
  if (!h.changes()) return 0;
  f.record_bytes = record_bytes;
  f.end = std::max(f.end, at + record_bytes);
  journal().held.emplace(key, std::move(h));
  return 0;
}

const JournalFailure& journal_failure() { return failure(); }

void set_write_fault(int64_t n, WriteFault action, int error) { g_fault = Fault{0, n, action, error}; }

int64_t write_steps() { return g_fault.steps; }

}  // namespace platform
