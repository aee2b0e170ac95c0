// Protected updates of a set of direct-access files (the three files of a
// database): after any interruption - a fatal stop, a kill at any instant, a
// failed write, a full disk - the files read exactly as before journal_begin
// or exactly as after journal_commit.
//
// While an update is active, the record writes to its files are held in
// memory, and the record layer's reads of those files see them; a write
// that leaves a record's bytes as they are is dropped. Nothing reaches the
// disk before the commit, which, when some record really changes:
//   1. writes a rollback journal beside the first file (named by
//      journal_name): the names of the files, their sizes before and after
//      the update, the content hash of the bytes the update read from them,
//      and of every changed record inside the files' original sizes its
//      original bytes and the bytes the update writes over them (records
//      past an original end are not saved: the rollback cuts the file back
//      to its original size); one sync of the journal, one of its folder;
//   2. writes the changed records, then syncs each file written;
//   3. removes the journal and syncs its folder.
// An update that changes nothing touches no file and syncs nothing.
// Rolling back writes the saved bytes back (last saved first, so the
// earliest copy of any byte wins), cuts every file to its original size,
// syncs the files and removes the journal. Every step can be repeated, so
// an interrupted rollback is simply rolled back again by the next open.
//
// The caller:
//   - at every open of the database, before reading it: journal_recover,
//     which takes the database's lock (filelock.h) on the first file and
//     keeps it, so that no other process's session is running, and then
//     replays a journal when it finds one;
//   - at an open for update, before any write: journal_begin (which recovers
//     first);
//   - after the complete close has written and closed every file:
//     journal_commit.
// A stop (platform::stop, which calls close_all_units) during an update rolls
// it back on the spot (one that ends only a call, inside a StopReturn
// scope, leaves it to the scope's owner); when that rollback cannot finish,
// or the process is killed, the journal stays and the next open replays it.
//
// A journal is replayed only onto the files it was made for, told by what
// the update touched: the names (compared without their folders, so a moved
// database still recovers) and number of files; every file's size between
// its sizes before and after the update; every saved byte on disk either
// its original or its updated value (so a record half written, or half put
// back, still belongs); and the bytes the update read, with the saved bytes
// put back, hashing as they did. Otherwise journal and files are left as
// they are. Bytes the update neither read nor wrote are not compared: the
// commit and the check cost what the update touched, not the size of the
// files. The layer removes or replays only a file whose name, as the system
// reads it (up to a NUL byte), ends in "-journal" and is none of the files'
// names.
//
// Status values: 0 success; kIoJournalActive from journal_begin or
// journal_recover while an update is active; kIoLocked when another
// process holds the lock of the files (nothing is touched); kIoJournalForeign when the
// journal found was made for other files (the journal is left untouched);
// kIoJournalName when the journal's name is refused (nothing is touched);
// kIoJournalKept when a replay has put the files back as they were before
// the update but its journal could not be removed, or its removal not made
// durable;
// kIoJournalUnconfirmed from journal_commit when the update is complete but
// the last sync of the folder failed, so that its durability is not
// confirmed; kIoBadRequest for an empty list of files or a transfer whose
// record length differs from that of the records held for its file; any
// other value is the system error number of the failing call - notably
// EACCES, EPERM or EROFS when a file or the folder is read-only, ENOENT when
// a file is missing, ENOSPC when the disk is full. journal_failure tells
// which file failed, and how.
//
// Journal format (integers little-endian):
//   header:  8 bytes "DBJRNL03"; u32 number of files; for each file: u32
//            name length, the name (as native_name gives it), i64 size in
//            bytes before the update, i64 size once the update is written
//            (not below the first); u32 number of reads; for each read (the
//            longest read at each offset, by file and offset): u32 file
//            index (0-based), u64 byte offset, u64 number of bytes (all
//            inside the file's size before the update), u64 content hash of
//            those bytes as they were; u32 CRC-32 of all header bytes before
//            it.
//            The content hash of bytes: h starts at 0xcbf29ce484222325. With
//            mix(h, w) = g xor (g >> 32), g = (h xor w) x 0x9e3779b97f4a7c15
//            modulo 2^64, the bytes' 8-byte little-endian words w (the last
//            one filled up with zeros) go in turn to four lanes started at
//            h + k x 0x9e3779b97f4a7c15 (k = 0 to 3; words past the last full
//            group of four to lane 0), each lane l := mix(l, w); then h :=
//            mix(h, lane k) for k = 0 to 3, and h := mix(h, the number of
//            bytes).
//   entries, one per changed record inside its file's original size:
//            u32 file index; u64 record length in bytes; u64 record number
//            (1-based: the record starts at (number - 1) x length); u64
//            number n of bytes saved (the record length, less for a record
//            running past the original end of its file); the n original
//            bytes; the n bytes the update writes there; u32 CRC-32
//            continued from the header's CRC over the entry's bytes before it
//            (the CRC of the header without its CRC followed by those bytes),
//            so no stray bytes of another journal can pass.
// A journal whose header is incomplete or fails its check was cut off while
// being created, before any database write: it is removed. Entries are read
// up to the first incomplete or failing one; a torn tail is an entry whose
// database write never happened, and is ignored.
#pragma once

#include <cerrno>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/fdio.h"

namespace platform {

inline constexpr int kIoJournalActive = 1001;
inline constexpr int kIoJournalForeign = 1002;
inline constexpr int kIoJournalName = 1003;
inline constexpr int kIoJournalUnconfirmed = 1004;
inline constexpr int kIoJournalKept = 1006;

// Name of the journal of the files whose first file is first_file: that
// file's name followed by kJournalSuffix.
inline constexpr std::string_view kJournalSuffix = "-journal";
std::string journal_name(std::string_view first_file);

// Starts a protected update of files: takes their lock and replays a
// journal left by an interrupted update (journal_recover), checks that every file exists and is writable and
// that their folder is writable. Writes nothing. On failure no update is
// active.
int journal_begin(std::span<const std::string_view> files);

// Ends the active update for good (the steps above). A failure before the
// journal's removal leaves the update active, and the stop that follows
// rolls it back; kIoJournalUnconfirmed leaves it final (unless a system
// crash undoes the removal: then the next open rolls it back). Without an
// active update it does nothing.
int journal_commit();

// Undoes the active update (the stop path calls it): drops the held writes
// and replays the journal when the commit had written one; without an
// update it does nothing. Nonzero: the journal stays for the next open to
// replay. Either way the update is no longer active.
int journal_rollback();

// Takes the lock of files (held until unlock_file, another lock_file or the
// end of the process), then replays and removes their journal when one is
// found.
int journal_recover(std::span<const std::string_view> files);

// The record layer's only transfers of direct-access records (record_bytes
// a record, record from 1): a read of dst.size() bytes, and a write of a
// whole record image, through fd, open on the file id. During an update a
// write to one of its files is held, and a read of one sees the held writes
// (a record never written past a held one reads as zeros); what a read takes
// from the disk is noted for the journal's identity of the files.
int journal_read(FileId id, int fd, int64_t record_bytes, int64_t record, std::span<std::byte> dst);
int journal_write(FileId id, int fd, int64_t record_bytes, int64_t record, std::span<const std::byte> image);

// What the last failing step of journal_begin, journal_commit,
// journal_rollback or journal_recover did: "open", "read", "write",
// "sync", "remove", "create" ...; the file or folder it did it on (as the
// system reads the name); the status it failed with.
struct JournalFailure {
  std::string action;
  std::string file;
  int error = 0;
};
const JournalFailure& journal_failure();

// Fault injection for tests. The steps of a protected update are counted
// from each call of set_write_fault: each record write to a file of the
// update (held), then at commit the journal's write, each changed record's
// write and the removal of the journal. At step n, Fail writes half of the
// bytes and fails the step with error, Stop makes a fatal stop
// (platform::stop with code 15) before the step, Kill writes half of the
// bytes and kills the process (SIGKILL), Pause stops the process (SIGSTOP)
// before the step, which goes on when the process is continued. None
// disarms.
enum class WriteFault { None, Fail, Stop, Kill, Pause };
void set_write_fault(int64_t n, WriteFault action, int error = EIO);
// Steps counted since the last set_write_fault.
int64_t write_steps();

}  // namespace platform
