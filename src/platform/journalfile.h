// The bytes of a rollback journal: building its header and entries, and
// reading a journal back (layout in journal.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform {

struct JournalEntry {
  std::size_t file;                  // index into the header's files
  int64_t at;                        // byte offset of the saved bytes
  std::span<const std::byte> bytes;  // original bytes, within the journal image
};

struct JournalImage {
  bool valid = false;  // the header is complete and checks
  std::vector<std::string> names;
  std::vector<int64_t> sizes;
  std::vector<uint64_t> hashes;  // content hashes of the files before the update
  std::vector<JournalEntry> entries;  // the complete, checking ones, in order
};

// The content hash of a journal (layout in journal.h): content_hash of a
// file's bytes piece after piece (pieces of a fixed size, the last one
// shorter), each piece hashed on from the hash of those before it, starting
// from kContentHashStart.
inline constexpr uint64_t kContentHashStart = 0xcbf29ce484222325u;
inline constexpr uint64_t kContentHashFactor = 0x9e3779b97f4a7c15u;
uint64_t content_hash(std::span<const std::byte> bytes, uint64_t hash = kContentHashStart);

// Header of a journal of files names with original sizes and content
// hashes; seed receives the CRC that the entries continue from.
std::vector<std::byte> journal_header(std::span<const std::string> names, std::span<const int64_t> sizes,
                                      std::span<const uint64_t> hashes, uint32_t& seed);

// Entry saving the original bytes of record (record_bytes a record) of file.
std::vector<std::byte> journal_entry(std::size_t file, int64_t record_bytes, int64_t record,
                                     std::span<const std::byte> original, uint32_t seed);

// Reads a journal image: its header, then its entries up to the first
// incomplete, inconsistent or failing one.
JournalImage read_journal(std::span<const std::byte> image);

}  // namespace platform
