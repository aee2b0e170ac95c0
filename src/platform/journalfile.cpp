/*
 * Turns the parts of a rollback journal into bytes and turns such bytes back into a checked
 * JournalImage. A writer builds the header first, because its CRC is the seed that each entry's
 * CRC continues from. Reading goes the other way: the header must pass as a whole before entries
 * are looked at, and entries are then taken in order until one fails. The content hash stands
 * apart from this path: the header carries hashes handed to it, and reading returns them without
 * comparing them to any file.
 */
#include "platform/journalfile.h"

#include <array>
#include <bit>
#include <cstring>
#include <string_view>

static_assert(std::endian::native == std::endian::little, "the content hash reads little-endian words");

namespace platform {

namespace {

constexpr std::string_view kMagic = "DBJRNL03";
constexpr uint64_t kMaxFiles = 64;  // a header naming more is not a journal's

// Entry i is the CRC register after shifting byte i through eight bit steps, low bit first, so
// crc32 can take a whole byte per lookup.
constexpr std::array<uint32_t, 256> kCrcTable = [] {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}();

// CRC-32 (the zip polynomial) of data, continuing from crc.
uint32_t crc32(std::span<const std::byte> data, uint32_t crc = 0) {
  // The inversion here undoes the one at the previous return, so crc32(b, crc32(a)) equals the CRC
  // of a followed by b. Entries rely on this to continue from the header.
  crc = ~crc;
  for (const std::byte b : data) crc = kCrcTable[(crc ^ static_cast<uint32_t>(b)) & 0xFFu] ^ (crc >> 8);
  return ~crc;
}

// Appends the low bytes of value, lowest first, and drops the rest: put(out, 0x0102, 4) adds 02 01
// 00 00.
void put(std::vector<std::byte>& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::byte>(value >> (8 * i)));
}

void put_bytes(std::vector<std::byte>& out, std::span<const std::byte> bytes) {
  out.insert(out.end(), bytes.begin(), bytes.end());
}

// Reads little-endian integers from a journal image; the caller checks has().
struct Reader {
  std::span<const std::byte> data;
  std::size_t pos = 0;
  // Subtracting from the size, instead of adding n to pos, cannot overflow for a huge n, provided
  // pos never passes the end.
  bool has(uint64_t n) const { return data.size() - pos >= n; }
  uint64_t get(int bytes) {
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= static_cast<uint64_t>(data[pos + i]) << (8 * i);
    pos += static_cast<std::size_t>(bytes);
    return value;
  }
};

// Reads the entries that follow a valid header, up to the first incomplete,
// inconsistent or failing one.
void read_entries(Reader& r, uint32_t seed, JournalImage& j) {
  while (true) {
    const std::size_t start = r.pos;
    if (!r.has(4 + 8 + 8 + 8)) return;
    const uint64_t file = r.get(4);
    const uint64_t length = r.get(8);
    const uint64_t record = r.get(8);
    const uint64_t count = r.get(8);
    if (file >= j.names.size() || length == 0 || record == 0 || count == 0 || count > length) return;
    const auto size = static_cast<uint64_t>(j.sizes[file]);
    // The division bounds the record's start without overflow: with size 250 and length 100,
    // record 3 (offset 200) passes and record 4 does not. It also keeps the later product (record
    // - 1) * length within size.
    if (record - 1 > size / length || !r.has(2 * count + 4)) return;  // saved bytes start inside the file
    const std::span<const std::byte> original = r.data.subspan(r.pos, count);
    const std::span<const std::byte> updated = r.data.subspan(r.pos + count, count);
    r.pos += 2 * count;
    const uint32_t crc = crc32(r.data.subspan(start, r.pos - start), seed);
    if (r.get(4) != crc) return;
    // The two spans point into the journal image, so the image's bytes must outlive the entries.
    j.entries.push_back(
        {static_cast<std::size_t>(file), static_cast<int64_t>((record - 1) * length), original, updated});
  }
}

}  // namespace

uint64_t content_hash(std::span<const std::byte> bytes) {
  // Four lanes take the words in turn, so that their multiplications do not
  // wait on one another; the lanes and the length fold into the hash at the
  // end.
  const auto mix = [](uint64_t h, uint64_t word) {
    // Multiplication carries changes only towards higher bits; the shift below brings the high
    // half back down.
    h = (h ^ word) * kContentHashFactor;
    return h ^ (h >> 32);
  };
  // A word of the bytes, little-endian as the host is; the last one filled
  // up with zeros.
  const auto word_at = [&](std::size_t i) {
    uint64_t word = 0;
    if (i + 8 <= bytes.size()) {
      std::memcpy(&word, bytes.data() + i, 8);
    } else {
      std::memcpy(&word, bytes.data() + i, bytes.size() - i);
    }
    return word;
  };
  uint64_t hash = kContentHashStart;
  uint64_t lane[4] = {hash, hash + kContentHashFactor, hash + 2 * kContentHashFactor, hash + 3 * kContentHashFactor};
  std::size_t i = 0;
  // For 40 bytes, this loop takes the first 32, one word per lane, and the next loop gives the
  // last 8 to lane 0.
  for (; i + 32 <= bytes.size(); i += 32) {
    for (std::size_t k = 0; k < 4; ++k) lane[k] = mix(lane[k], word_at(i + 8 * k));
  }
  for (; i < bytes.size(); i += 8) lane[0] = mix(lane[0], word_at(i));
  for (const uint64_t l : lane) hash = mix(hash, l);
  // The length tells apart inputs that zero filling makes alike, such as three bytes and the same
  // three followed by a zero.
  return mix(hash, bytes.size());
}

// sizes and ends are indexed by the position in names, so both need at least as many elements.
std::vector<std::byte> journal_header(std::span<const std::string> names, std::span<const int64_t> sizes,
                                      std::span<const int64_t> ends, std::span<const JournalRead> reads,
                                      uint32_t& seed) {
  std::vector<std::byte> out;
  put_bytes(out, std::as_bytes(std::span(kMagic)));
  put(out, names.size(), 4);
  for (std::size_t i = 0; i < names.size(); ++i) {
    put(out, names[i].size(), 4);
    put_bytes(out, std::as_bytes(std::span(names[i])));
    put(out, static_cast<uint64_t>(sizes[i]), 8);
    put(out, static_cast<uint64_t>(ends[i]), 8);
  }
  put(out, reads.size(), 4);
  for (const JournalRead& read : reads) {
    put(out, read.file, 4);
    put(out, static_cast<uint64_t>(read.at), 8);
    put(out, static_cast<uint64_t>(read.bytes), 8);
    put(out, read.hash, 8);
  }
  // The CRC is taken before it is appended, so it covers all bytes but its own.
  seed = crc32(out);
  put(out, seed, 4);
  return out;
}

// Only the length of original is stored and the reader splits the bytes in half, so updated must
// be equally long. Saving 100 bytes gives 28 + 200 + 4 = 232.
std::vector<std::byte> journal_entry(std::size_t file, int64_t record_bytes, int64_t record,
                                     std::span<const std::byte> original, std::span<const std::byte> updated,
                                     uint32_t seed) {
  std::vector<std::byte> out;
  put(out, file, 4);
  put(out, static_cast<uint64_t>(record_bytes), 8);
  put(out, static_cast<uint64_t>(record), 8);
  put(out, original.size(), 8);
  put_bytes(out, original);
  put_bytes(out, updated);
  put(out, crc32(out, seed), 4);
  return out;
}

// An early return leaves valid false but may leave names, sizes or reads partly filled, so check
// valid before using them.
JournalImage read_journal(std::span<const std::byte> image) {
  JournalImage j;
  Reader r{image};
  if (!r.has(kMagic.size() + 4)) return j;
  for (const char c : kMagic) {
    if (r.get(1) != static_cast<unsigned char>(c)) return j;
  }
  const uint64_t nfiles = r.get(4);
  if (nfiles == 0 || nfiles > kMaxFiles) return j;
  for (uint64_t i = 0; i < nfiles; ++i) {
    if (!r.has(4)) return j;
    const uint64_t length = r.get(4);
    // Covers the name and both 8-byte sizes at once; length came from four bytes, so the sum
    // cannot wrap.
    if (!r.has(length + 16)) return j;
    const auto* text = reinterpret_cast<const char*>(image.data() + r.pos);
    j.names.emplace_back(text, static_cast<std::size_t>(length));
    r.pos += static_cast<std::size_t>(length);
    j.sizes.push_back(static_cast<int64_t>(r.get(8)));
    j.ends.push_back(static_cast<int64_t>(r.get(8)));
    if (j.sizes.back() < 0 || j.ends.back() < j.sizes.back()) return j;
  }
  if (!r.has(4)) return j;
  const uint64_t nreads = r.get(4);
  for (uint64_t k = 0; k < nreads; ++k) {
    if (!r.has(4 + 8 + 8 + 8)) return j;
    const uint64_t file = r.get(4);
    const auto at = static_cast<int64_t>(r.get(8));
    const auto bytes = static_cast<int64_t>(r.get(8));
    const uint64_t hash = r.get(8);
    // The update read them from the file as it was.
    if (file >= nfiles || at < 0 || bytes <= 0 || bytes > j.sizes[file] - at) return j;
    j.reads.push_back({static_cast<std::size_t>(file), at, bytes, hash});
  }
  // Must come before the stored CRC is read, while pos still marks the end of the bytes it covers.
  const uint32_t seed = crc32(image.first(r.pos));
  if (!r.has(4) || r.get(4) != seed) return j;
  j.valid = true;
  // A failing entry ends the list but leaves the image valid, with the entries before it kept.
  read_entries(r, seed, j);
  return j;
}

}  // namespace platform
