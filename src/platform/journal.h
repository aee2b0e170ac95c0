// Protected updates of a set of direct-access files (the three files of a
// database): after any interruption - a fatal stop, a kill at any instant, a
// failed write - the files read exactly as before journal_begin or exactly as
// after journal_commit.
//
// The means is a rollback journal beside the first file, named by
// journal_name. While an update is active, write_direct saves the original
// bytes of each record of a protected file in the journal, and makes them
// durable, before the record's first overwrite; records beyond the original
// end of a file are not saved, since the rollback cuts the file back to its
// original size. Rolling back writes the saved bytes back (last saved first,
// so the earliest copy of any byte wins), cuts every file to its original
// size, syncs the files and removes the journal. Every step can be repeated,
// so an interrupted rollback is simply rolled back again by the next open.
//
// The caller:
//   - at every open of the database, before reading it: journal_recover (it
//     does nothing when no journal is found);
//   - at an open for update, before any write: journal_begin (which recovers
//     first);
//   - after the complete close has written and closed every file:
//     journal_commit.
// A stop (platform::stop, which calls close_all_units) during an update rolls
// it back on the spot; when that rollback cannot finish, or the process is
// killed, the journal stays and the next open replays it.
//
// Status values: 0 success; kIoJournalActive from journal_begin or
// journal_recover while an update is active; kIoJournalForeign when the
// journal found names other files (compared without their folders, so a
// moved database still recovers; the journal is left untouched);
// kIoBadRequest for an empty list of files; any other value is the system
// error number of the failing call - notably EACCES, EPERM or EROFS when a
// file or the folder is read-only, ENOENT when a file is missing.
//
// Journal format (integers little-endian):
//   header:  8 bytes "DBJRNL01"; u32 number of files; for each file: u32
//            name length, the name (as native_name gives it), i64 original
//            size in bytes; u32 CRC-32 of all header bytes before it.
//   entries, appended one per first overwrite of a record:
//            u32 file index (0-based); u64 record length in bytes; u64 record
//            number (1-based: the record starts at (number - 1) x length);
//            u64 number of original bytes saved (the record length, less for
//            a record running past the original end of its file); those
//            bytes; u32 CRC-32 continued from the header's CRC over the
//            entry's bytes before it (the CRC of the header without its CRC
//            followed by those bytes), so no stray bytes of another journal
//            can pass.
// A journal whose header is incomplete or fails its check was cut off while
// being created, before any database write: it is removed. Entries are read
// up to the first incomplete or failing one; a torn tail is an entry whose
// database write never happened, and is ignored.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform {

inline constexpr int kIoJournalActive = 1001;
inline constexpr int kIoJournalForeign = 1002;

// Name of the journal of the files whose first file is first_file.
std::string journal_name(std::string_view first_file);

// Starts a protected update of files: replays a journal left by an
// interrupted update, checks that every file exists and is writable, creates
// the journal and makes it durable. On failure nothing has been written and
// no update is active.
int journal_begin(std::span<const std::string_view> files);

// Ends the active update for good: syncs the files, removes the journal and
// syncs its folder. A failure before the removal leaves the update active,
// and the stop that follows rolls it back; a failure of the last sync leaves
// it final (unless a system crash undoes the removal: then the next open
// rolls it back). Without an active update it does nothing.
int journal_commit();

// Undoes the active update (the stop path calls it); without one it does
// nothing. Nonzero: the journal stays for the next open to replay. Either way
// the update is no longer active.
int journal_rollback();

// Replays and removes the journal of files when one is found.
int journal_recover(std::span<const std::string_view> files);

// Writes the record image of a direct-access file at record (record_bytes a
// record) through fd; the record layer's only write. During an update,
// journals the first overwrite of a record of a protected file first.
int journal_write(int fd, int64_t record_bytes, int64_t record, std::span<const std::byte> image);

// Fault injection for tests. The steps of a protected update are counted
// from each call of set_write_fault: the journal header, each journal entry,
// each database record write and the removal of the journal at commit. At
// step n, Fail writes half of the bytes and fails the step with EIO, Stop
// makes a fatal stop (platform::stop with code 15) before the step, Kill
// writes half of the bytes and kills the process (SIGKILL). None disarms.
enum class WriteFault { None, Fail, Stop, Kill };
void set_write_fault(int64_t n, WriteFault action);
// Steps counted since the last set_write_fault.
int64_t write_steps();

}  // namespace platform
