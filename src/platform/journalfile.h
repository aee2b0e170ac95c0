// The bytes of a rollback journal: building its header and entries, and
// reading a journal back (layout in journal.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform {

// Bytes the update read from a file, by their content hash.
struct JournalRead {
  std::size_t file;  // index into the header's files
  int64_t at;        // byte offset
  int64_t bytes;     // how many
  uint64_t hash;     // content_hash of them
};

struct JournalEntry {
  std::size_t file;                     // index into the header's files
  int64_t at;                           // byte offset of the saved bytes
  std::span<const std::byte> original;  // the bytes before the update, within the journal image
  std::span<const std::byte> updated;   // the bytes the update writes there, as many
};

struct JournalImage {
  bool valid = false;  // the header is complete and checks
  std::vector<std::string> names;
  std::vector<int64_t> sizes;  // sizes before the update
  std::vector<int64_t> ends;   // sizes once the update is written, none below its size before
  std::vector<JournalRead> reads;
  std::vector<JournalEntry> entries;  // the complete, checking ones, in order
};

// The content hash of a journal (layout in journal.h).
inline constexpr uint64_t kContentHashStart = 0xcbf29ce484222325u;
inline constexpr uint64_t kContentHashFactor = 0x9e3779b97f4a7c15u;
uint64_t content_hash(std::span<const std::byte> bytes);

// Header of a journal of files names with their sizes before and after the
// update and the bytes it read; seed receives the CRC that the entries
// continue from.
std::vector<std::byte> journal_header(std::span<const std::string> names, std::span<const int64_t> sizes,
                                      std::span<const int64_t> ends, std::span<const JournalRead> reads,
                                      uint32_t& seed);

// Entry saving the original bytes of record (record_bytes a record) of file
// and the bytes the update writes over them (as many).
std::vector<std::byte> journal_entry(std::size_t file, int64_t record_bytes, int64_t record,
                                     std::span<const std::byte> original, std::span<const std::byte> updated,
                                     uint32_t seed);

// Reads a journal image: its header, then its entries up to the first
// incomplete, inconsistent or failing one.
JournalImage read_journal(std::span<const std::byte> image);

}  // namespace platform
