// New file groups: header record and free-space map written byte by byte,
// independently of the library's readers, so that the two cannot drift
// together.
#include "dbbuild/groupfile.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string_view>

#include "platform/units.h"

namespace dbbuild {

namespace {

// Read as a block key this would be group 99, file 0; files count from 1, so no key written to the
// map can equal it.
constexpr int32_t kNoBlock = 990000000;
constexpr int32_t kKeyFactor = 1000000;
constexpr int32_t kLastRecord = 999999;
constexpr int kMapSlots = 62;
constexpr int kFileSlots = 9;  // map slots kept one per file

using Record = std::vector<unsigned char>;

// Stores the low byte first whatever the host's byte order; word counts from 0. The unsigned copy
// lets negative values be shifted like any other.
void put_word(Record& r, int word, int32_t value) {
  const auto u = static_cast<uint32_t>(value);
  for (int b = 0; b < 4; ++b) r[static_cast<std::size_t>(4 * word + b)] = static_cast<unsigned char>(u >> (8 * b));
}

void put_text(Record& r, int word, int words, std::string_view text) {
  if (text.size() > static_cast<std::size_t>(4 * words)) throw std::invalid_argument("header text too long");
  const auto at = r.begin() + 4 * word;
  std::fill(at, at + 4 * words, static_cast<unsigned char>(' '));
  std::copy(text.begin(), text.end(), at);
}

void check(const GroupOptions& o) {
  const auto n = o.recsizes.size();
  // Keeps block keys within int32: group 213, file 9 reaches at most 2139999999, while group 214,
  // file 7 could reach 2147999999, past the limit of 2147483647.
  if (o.groupid < 1 || o.groupid > 213) throw std::invalid_argument("group id outside 1 to 213");
  if (n < 1 || n > kFileSlots) throw std::invalid_argument("a group has 1 to 9 files");
  for (const int32_t rs : o.recsizes) {
    if (rs != 125 && rs != 250 && rs != 500 && rs != 1000) throw std::invalid_argument("bad record size");
  }
}

void write_file(const std::string& name, const std::vector<Record>& records) {
  std::ofstream out(platform::native_name(name), std::ios::binary | std::ios::trunc);
  for (const Record& r : records) out.write(reinterpret_cast<const char*>(r.data()), static_cast<std::streamsize>(r.size()));
  // Closing before the test flushes the buffer, so a failure in the last write shows too.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + name);
}

}  // namespace

void create_group(const GroupOptions& o) {
  check(o);
  const auto n = static_cast<int32_t>(o.recsizes.size());
  const auto bytes = static_cast<std::size_t>(4 * o.recsizes[0]);

  Record header(bytes, 0);
  put_word(header, 0, o.groupid);
  put_word(header, 1, n);
  put_word(header, 2, o.readonly);
  put_word(header, 4, 0);
  put_word(header, 5, kNoBlock);
  for (int32_t j = 1; j <= n; ++j) {
    put_word(header, 9 + j, 1);
    put_word(header, 19 + j, o.recsizes[static_cast<std::size_t>(j - 1)]);
  }
  put_text(header, 30, 3, o.file);
  put_text(header, 33, 3, o.levl);
  put_text(header, 40, 25, o.desc);

  Record map(bytes, 0);
  put_word(map, 0, kFileSlots);
  for (int32_t j = 1; j <= n; ++j) {
    // The header and this map occupy records 1 and 2 of file 1, so its free space starts at 3 and
    // counts 999997 records, against 999999 in the other files. For group 12, file 1 the key below
    // is 121 * 1000000 + 3 = 121000003.
    const int32_t first = j == 1 ? 3 : 1;
    put_word(map, j, kLastRecord - first + 1);
    put_word(map, kMapSlots + j, (o.groupid * 10 + j) * kKeyFactor + first);
  }

  // Only file 1 has contents; the others are created empty. One digit is enough for the suffix
  // because check allows at most nine files.
  for (int32_t j = 1; j <= n; ++j) {
    write_file(o.fullname + static_cast<char>('0' + j), j == 1 ? std::vector<Record>{header, map} : std::vector<Record>{});
  }
}

}  // namespace dbbuild
