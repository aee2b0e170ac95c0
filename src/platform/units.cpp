#include "platform/units.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(_WIN32)
#include <windows.h>
#endif

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/fdio.h"
#include "platform/journal.h"
#include "platform/lasting.h"
#include "platform/openflags.h"

namespace platform {

namespace {

enum class Kind { None, Sequential, Direct };
// Last transfer on a sequential file; stdio needs a positioning call between
// a read and a write, and the first write of a run cuts the file there.
enum class Last { None, Read, Write };

struct Unit {
  Kind kind = Kind::None;
  std::FILE* file = nullptr;  // sequential
  Last last = Last::None;     // sequential
  int fd = -1;                // direct access
  int64_t record_bytes = 0;   // direct access
  FileId id;                  // direct access
  std::string name;           // empty for scratch files
};

// The units and the record image of write_direct last as long as the
// process (platform/lasting.h).
std::array<Unit, kMaxUnit + 1>* g_units = nullptr;
std::vector<std::byte>* g_image = nullptr;
int g_report_unit = 0;

Unit* unit_at(int unit) { return unit >= 1 && unit <= kMaxUnit ? &lasting(g_units)[unit] : nullptr; }

#if defined(_WIN32)

// An anonymous read-write file that disappears when closed; -1 on failure.
// Windows removes no open file: the file is made in the temporary folder
// and opened as temporary, which removes it at its close.
int scratch_fd() {
  char dir[MAX_PATH + 1];
  char path[MAX_PATH + 1];
  const DWORD n = ::GetTempPathA(sizeof dir, dir);
  if (n == 0 || n > MAX_PATH || ::GetTempFileNameA(dir, "mev", 0, path) == 0) {
    errno = windows_error();
    return -1;
  }
  const int fd = ::open(path, O_RDWR | O_TEMPORARY | kOpenFlags);
  if (fd < 0) ::DeleteFileA(path);
  return fd;
}

#else

// Directory of anonymous scratch files.
std::string scratch_dir() {
  const char* dir = std::getenv("TMPDIR");
  return dir != nullptr && *dir != '\0' ? std::string(dir) : std::string("/tmp");
}

// An anonymous read-write file that disappears when closed; -1 on failure.
int scratch_fd() {
  std::string path = scratch_dir() + "/mevlon-scratch-XXXXXX";
  const int fd = ::mkstemp(path.data());
  if (fd >= 0) ::unlink(path.c_str());
  return fd;
}

#endif

// Offset of a record of a direct-access unit, or -1 for a refused request.
int64_t record_offset(const Unit& u, int64_t record, std::size_t bytes) {
  if (record < 1 || record - 1 > INT64_MAX / u.record_bytes || static_cast<int64_t>(bytes) > u.record_bytes) {
    return -1;
  }
  return (record - 1) * u.record_bytes;
}

}  // namespace

std::string native_name(std::string_view name) {
  const auto first = name.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = name.find_last_not_of(' ');
  std::string out(name.substr(first, last - first + 1));
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

bool file_exists(std::string_view name) {
  const std::string n = native_name(name);
  struct stat st {};
  return !n.empty() && ::stat(n.c_str(), &st) == 0;
}

bool unit_open(int unit) {
  const Unit* u = unit_at(unit);
  return u != nullptr && u->kind != Kind::None;
}

int open_sequential(int unit, std::string_view name, FileStatus status, FileForm,
                    bool read_only) {
  Unit* u = unit_at(unit);
  if (u == nullptr) return kIoBadRequest;
  if (u->kind != Kind::None) close_unit(unit, true);
  const std::string n = native_name(name);
  std::FILE* f = nullptr;
  if (status == FileStatus::Scratch) {
    const int fd = scratch_fd();
    f = fd >= 0 ? ::fdopen(fd, "w+b") : nullptr;
    if (f == nullptr && fd >= 0) ::close(fd);
  } else if (read_only) {
    f = std::fopen(n.c_str(), "rb");
  } else {
    f = std::fopen(n.c_str(), "r+b");
    if (f == nullptr && errno == ENOENT && status == FileStatus::Unknown) {
      f = std::fopen(n.c_str(), "w+b");
    } else if (f == nullptr && (errno == EACCES || errno == EROFS)) {
      f = std::fopen(n.c_str(), "rb");
    }
  }
  if (f == nullptr) return io_error();
  *u = Unit{};
  u->kind = Kind::Sequential;
  u->file = f;
  u->name = status == FileStatus::Scratch ? std::string() : n;
  return 0;
}

bool create_empty(std::string_view name, int& error) {
  const std::string n = native_name(name);
  const int fd = ::open(n.c_str(), O_WRONLY | O_CREAT | O_TRUNC | kOpenFlags, 0644);
  if (fd < 0) {
    error = io_error();
    return false;
  }
  ::close(fd);
  error = 0;
  return true;
}

namespace {

// Writes text, and a line end when asked, to a sequential unit, or to
// standard output for unit 6 and units below 1 while no file is open there.
int write_sequential(int unit, std::string_view text, bool line_end) {
  Unit* u = unit_at(unit);
  std::FILE* f = nullptr;
  if (u != nullptr && u->kind == Kind::Sequential) {
    f = u->file;
    if (u->last != Last::Write) {
      // The file ends after the record about to be written.
      if (std::fseek(f, 0, SEEK_CUR) != 0) return io_error();
      const long pos = std::ftell(f);
      if (pos < 0) return io_error();
      if (const int status = cut_file(::fileno(f), pos); status != 0) return status;
      u->last = Last::Write;
    }
  } else if (u != nullptr && u->kind == Kind::Direct) {
    return kIoBadRequest;
  } else if (unit == 6 || unit < 1) {
    f = stdout;
  } else {
    return kIoBadRequest;
  }
  if (std::fwrite(text.data(), 1, text.size(), f) != text.size() || (line_end && std::fputc('\n', f) == EOF)) {
    return io_error();
  }
  if (!line_end && std::fflush(f) != 0) return io_error();
  return 0;
}

}  // namespace

int write_record(int unit, std::string_view text) { return write_sequential(unit, text, true); }

int write_text(int unit, std::string_view text) { return write_sequential(unit, text, false); }

int read_record(int unit, std::span<char> record) {
  Unit* u = unit_at(unit);
  std::FILE* f = nullptr;
  if (u != nullptr && u->kind == Kind::Sequential) {
    f = u->file;
    if (u->last == Last::Write && std::fflush(f) != 0) return io_error();
    u->last = Last::Read;
  } else if (unit == 5 && u->kind == Kind::None) {
    f = stdin;
  } else {
    return kIoBadRequest;
  }
  std::size_t n = 0;      // characters stored
  std::size_t total = 0;  // characters of the line
  int c = 0;
  int prev = 0;
  while ((c = std::fgetc(f)) != EOF && c != '\n') {
    if (n < record.size()) record[n++] = static_cast<char>(c);
    ++total;
    prev = c;
  }
  // A last line without a line end is still a record; nothing at all is the end.
  if (c == EOF && std::ferror(f)) return io_error();
  if (c == EOF && total == 0) return kIoEnd;
  // A carriage return before the line end belongs to the line end.
  if (prev == '\r' && total <= record.size()) --n;
  std::fill(record.begin() + static_cast<std::ptrdiff_t>(n), record.end(), ' ');
  return 0;
}

int rewind_unit(int unit) {
  Unit* u = unit_at(unit);
  if (u == nullptr || u->kind != Kind::Sequential) return kIoBadRequest;
  if (u->last == Last::Write && std::fflush(u->file) != 0) return io_error();
  std::rewind(u->file);
  u->last = Last::None;
  return 0;
}

int open_direct(int unit, std::string_view name, FileStatus status, int record_words) {
  Unit* u = unit_at(unit);
  if (u == nullptr || record_words <= 0) return kIoBadRequest;
  if (u->kind != Kind::None) close_unit(unit, true);
  const std::string n = native_name(name);
  int fd = -1;
  if (status == FileStatus::Scratch) {
    fd = scratch_fd();
  } else {
    const int create = status == FileStatus::Unknown ? O_CREAT : 0;
    fd = ::open(n.c_str(), O_RDWR | create | kOpenFlags, 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS) && status == FileStatus::Old) {
      fd = ::open(n.c_str(), O_RDONLY | kOpenFlags);
    }
  }
  if (fd < 0) return io_error();
  *u = Unit{};
  u->kind = Kind::Direct;
  u->fd = fd;
  u->record_bytes = int64_t{4} * record_words;
  u->id = file_id(fd);
  u->name = status == FileStatus::Scratch ? std::string() : n;
  return 0;
}

int read_direct(int unit, int64_t record, std::span<std::byte> dst) {
  Unit* u = unit_at(unit);
  if (u == nullptr || u->kind != Kind::Direct) return kIoBadRequest;
  if (record_offset(*u, record, dst.size()) < 0) return kIoBadRequest;
  return journal_read(u->id, u->fd, u->record_bytes, record, dst);
}

int write_direct(int unit, int64_t record, std::span<const std::byte> src) {
  Unit* u = unit_at(unit);
  if (u == nullptr || u->kind != Kind::Direct) return kIoBadRequest;
  if (record_offset(*u, record, src.size()) < 0) return kIoBadRequest;
  // The whole record goes out in one write: the data, then zeros. The image
  // buffer is kept between calls (the library is single-threaded).
  std::vector<std::byte>& image = lasting(g_image);
  image.assign(static_cast<std::size_t>(u->record_bytes), std::byte{0});
  std::copy(src.begin(), src.end(), image.begin());
  return journal_write(u->id, u->fd, u->record_bytes, record, image);
}

int close_unit(int unit, bool keep) {
  Unit* u = unit_at(unit);
  if (u == nullptr || u->kind == Kind::None) return 0;
  int status = 0;
  if (u->kind == Kind::Sequential) {
    if (std::fclose(u->file) != 0) status = io_error();
  } else if (::close(u->fd) != 0) {
    status = io_error();
  }
  if (!keep && !u->name.empty() && ::unlink(u->name.c_str()) != 0 && status == 0) status = io_error();
  if (unit == g_report_unit) g_report_unit = 0;
  *u = Unit{};
  return status;
}

void close_all_units() {
  for (int unit = 1; unit <= kMaxUnit; ++unit) close_unit(unit, true);
  std::fflush(stdout);
  // An update still in progress is unfinished: undo it. Should that fail,
  // its journal stays for the next open to replay.
  journal_rollback();
}

void set_report_unit(int unit) { g_report_unit = unit; }

int report_unit() { return unit_open(g_report_unit) ? g_report_unit : 0; }

}  // namespace platform
