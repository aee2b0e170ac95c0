// External file units: the layer that stands in for the run-time library's
// numbered units. Units 1..100; unit 5 reads standard input, unit 6 and any
// unit below 1 write to standard output while no file is open on them.
// Names: leading and trailing blanks are trimmed, inner blanks kept, and '\'
// is taken as '/'.
//
// Every operation returns an I/O status: 0 success, kIoEnd at the end of a
// sequential file, kIoNoFile when the file does not exist, any other positive
// value the system error number of the failing call (kIoBadRequest for a
// request the layer refuses: a bad unit, record number or length).
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform {

inline constexpr int kIoEnd = -1;
inline constexpr int kIoNoFile = ENOENT;
inline constexpr int kIoBadRequest = EINVAL;
inline constexpr int kMaxUnit = 100;
// The longest file name, in characters, that the file calls of this layer
// take: Windows' MAX_PATH (260) less its terminating NUL; elsewhere
// PATH_MAX (4096) less its NUL.
#if defined(_WIN32)
inline constexpr std::size_t kMaxFileName = 259;
#else
inline constexpr std::size_t kMaxFileName = 4095;
#endif

enum class FileStatus { Old, Unknown, Scratch };
enum class FileForm { Formatted, Unformatted };

// Normalised file name: trimmed, backslashes turned into slashes.
std::string native_name(std::string_view name);
bool file_exists(std::string_view name);
bool unit_open(int unit);

// Sequential files, kept as lines whatever the form (the library writes no
// unformatted sequential file). Status Old requires the file; Unknown opens
// it, creating it when missing, positioned at its start; Scratch makes an
// anonymous file. read_only opens for reading only (shared). The file ends
// after the last record written: the first write after the open, a rewind
// or a read cuts off whatever followed.
int open_sequential(int unit, std::string_view name, FileStatus status, FileForm form,
                    bool read_only);
// Writes one formatted record (a line) exactly as given.
int write_record(int unit, std::string_view text);
// Writes text without a line end (a prompt) and flushes it.
int write_text(int unit, std::string_view text);
// Reads the next formatted record into record, without its line end (LF or
// CR LF), blank-padded or cut.
int read_record(int unit, std::span<char> record);
int rewind_unit(int unit);

// Creates the file, or empties an existing one, for writing; false with the
// system error number in error when that is not possible.
bool create_empty(std::string_view name, int& error);

// Direct-access unformatted files: record r occupies bytes (r-1)*RS*4 to
// r*RS*4-1, RS = record_words. Status Scratch makes an anonymous file that
// disappears at close. A read or write moves bytes from the start of the
// record and may move fewer than the record holds; a write fills the rest of
// the record with zeros. Reading past the end of the file is an error.
// While a protected update is active (journal.h), a write to one of its files
// is held until the update's commit, and a read of one sees the held writes.
int open_direct(int unit, std::string_view name, FileStatus status, int record_words);
int read_direct(int unit, int64_t record, std::span<std::byte> dst);
int write_direct(int unit, int64_t record, std::span<const std::byte> src);

// Closes a unit, keeping or deleting its file. Closing a unit that is not
// open does nothing and succeeds.
int close_unit(int unit, bool keep);
// Closes every open unit, keeping the files, and rolls back a protected
// update still in progress (the stop path).
void close_all_units();

// The report file unit, which receives the lines of a fatal report besides
// standard error; 0 or less for none.
void set_report_unit(int unit);
int report_unit();

}  // namespace platform
