/*
 * Turns the readable unit-of-measure tables into the library's dictionary and stores it in
 * database files. Each table is read line by line into fields, checked, and written into the
 * global tables, while the label index is gathered in a separate structure. Units are read before
 * sets, because a set may only name a unit already known. For a support file the dictionary is
 * loaded first, then the file group is created and attached, the records are entered in the master
 * block, and that block is stored before the group is detached. The database record is written
 * from the global tables alone, so they must be filled beforehand.
 */
#include "dbbuild/supportfile.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "datamgr/dmrecords.h"
#include "datamgr/fbflat.h"
#include "datamgr/fbindex.h"
#include "datamgr/fiattach.h"
#include "datamgr/masterblock.h"
#include "datamgr/sblayout.h"
#include "dbbuild/groupfile.h"
#include "dbbuild/masterblock.h"
#include "dbbuild/textnum.h"

namespace dbbuild {

namespace {

using namespace accessif;

// One table file read line by line into fields: blank-separated words or
// texts in double quotes; "#" outside quotes starts a comment.
class Table {
 public:
  Table(const std::string& dir, const std::string& name) : name_(name), in_(dir + "/" + name) {
    if (!in_) throw std::runtime_error("cannot read " + dir + "/" + name);
  }

  // The fields of the next line that has any; false at the end.
  bool next(std::vector<std::string>& fields) {
    std::string line;
    while (std::getline(in_, line)) {
      // Blank and comment lines count too, so the number in a message is the line's place in the
      // file.
      ++lineno_;
      fields.clear();
      std::size_t i = 0;
      while (i < line.size()) {
        const char c = line[i];
        if (c == '#') break;
        if (c == ' ' || c == '\t' || c == '\r') {
          ++i;
        } else if (c == '"') {
          // Quotes have no escape: the text runs to the next quote on the same line and may hold
          // blanks or "#". An empty pair of quotes still gives a field, an empty one, which lets a
          // table hold a blank label.
          const std::size_t end = line.find('"', i + 1);
          if (end == std::string::npos) fail("unterminated text");
          fields.push_back(line.substr(i + 1, end - i - 1));
          i = end + 1;
        } else {
          // A word also ends at a quote or "#" with no blank between, so ab"c d"#x gives the two
          // fields ab and c d. The min turns "not found" into the end of the line.
          const std::size_t end = std::min(line.find_first_of(" \t\r#\"", i), line.size());
          fields.push_back(line.substr(i, end - i));
          i = end;
        }
      }
      if (!fields.empty()) return true;
    }
    return false;
  }

  [[noreturn]] void fail(const std::string& what) const {
    throw std::runtime_error(name_ + ":" + std::to_string(lineno_) + ": " + what);
  }

  // An integer field within lo..hi.
  int32_t integer(const std::string& s, int32_t lo, int32_t hi, const char* what) const {
    // The range is tested on the long, before narrowing, so a value too large for 32 bits is
    // refused rather than cut.
    long v = 0;
    if (!whole_integer(s, v) || v < lo || v > hi) fail(std::string(what) + " '" + s + "' out of range");
    return static_cast<int32_t>(v);
  }

  // A number, or numbers joined by * and / worked from left to right.
  double number(const std::string& s) const {
    // Starting from 1 with "*" pending lets the first term go through the same step as the rest.
    // For "9/5*2" v becomes 9, then 1.8, then 3.6. A missing term, as in "9/", is an empty text
    // that whole_real refuses.
    double v = 1.0;
    char op = '*';
    std::size_t i = 0;
    while (true) {
      const std::size_t end = std::min(s.find_first_of("*/", i), s.size());
      const std::string term = s.substr(i, end - i);
      double x = 0.0;
      if (!whole_real(term, x)) fail("bad number '" + s + "'");
      v = op == '*' ? v * x : v / x;
      if (end == s.size()) return v;
      op = s[end];
      i = end + 1;
    }
  }

  // A text of at most n characters.
  const std::string& text(const std::string& s, std::size_t n, const char* what) const {
    if (s.size() > n) fail(std::string(what) + " '" + s + "' longer than " + std::to_string(n));
    return s;
  }

  void count(const std::vector<std::string>& f, std::size_t n) const {
    if (f.size() != n) fail("expected " + std::to_string(n) + " fields, found " + std::to_string(f.size()));
  }

 private:
  std::string name_;
  std::ifstream in_;
  int lineno_ = 0;
};

// Blank-fills the field, then copies the text to its start. The text must not be longer than the
// field, since the copy has no bound of its own; callers pass labels that Table::text has
// measured.
void put(std::span<char> dst, std::string_view src) {
  std::fill(dst.begin(), dst.end(), ' ');
  std::copy(src.begin(), src.end(), dst.begin());
}

// units.tsv: factors, offsets and the per-class labels; returns the labels by (class, code).
std::map<std::pair<int, int>, std::string> load_units(const std::string& dir, UomLabelIndex& index) {
  std::map<std::pair<int, int>, std::string> units;
  Table t(dir, "units.tsv");
  std::vector<std::string> f;
  while (t.next(f)) {
    t.count(f, 5);
    const int c = t.integer(f[0], 1, kUomClasses, "class");
    const int u = t.integer(f[1], kUomFirstCode, kUomFirstCode + kUomOffsetCodes - 1, "unit code");
    const double factor = t.number(f[2]), offset = t.number(f[3]);
    const std::string& label = t.text(f[4], kUomLabelWidth, "label");
    if (factor == 0.0) t.fail("a unit needs a factor");
    if (!units.emplace(std::pair{c, u}, label).second) t.fail("unit given twice");
    uomfactor(u, c) = static_cast<float>(factor);
    // Only classes 1 and 4 have an offset table, each its own; in other classes the offset column
    // must be 0.
    if (c == 1) {
      uomtempoffset(u) = static_cast<float>(offset);
    } else if (c == 4) {
      uompresoffset(u) = static_cast<float>(offset);
    } else if (offset != 0.0) {
      t.fail("offsets belong to classes 1 and 4");
    }
    // The block is created at the class's first unit, so a class without units keeps an empty
    // string, which write_support_file tests for. Labels sit by code, not by order read: code 10
    // starts at character 0, code 12 two label widths further on.
    std::string& block = index.labels[static_cast<std::size_t>(c - 1)];
    if (block.empty()) block.assign(kUomClassLabelChars, ' ');
    put(std::span(block).subspan(static_cast<std::size_t>((u - kUomFirstCode) * kUomLabelWidth), kUomLabelWidth),
        label);
  }
  return units;
}

void load_classes(const std::string& dir, UomLabelIndex& index) {
  Table t(dir, "classes.tsv");
  std::vector<std::string> f;
  int c = 0;
  while (t.next(f)) {
    t.count(f, 3);
    // Comparing with ++c accepts only 1, 2, 3 and so on, so a gap or a repeat stops here and the
    // check after the loop needs only the last number.
    if (t.integer(f[0], 1, kUomClasses, "class") != ++c) t.fail("classes must be listed in order from 1");
    index.key[static_cast<std::size_t>(c - 1)] = t.text(f[1], 6, "key");
    put(uomsetlabel(0, c), t.text(f[2], kUomLabelWidth, "name"));
  }
  if (c != kUomClasses) t.fail("all 50 classes must be listed");
}

void load_sets(const std::string& dir, const std::map<std::pair<int, int>, std::string>& units) {
  Table t(dir, "sets.tsv");
  std::vector<std::string> f;
  while (t.next(f)) {
    t.count(f, 1 + kUomSets);
    const int c = t.integer(f[0], 1, kUomClasses, "class");
    // Field 0 is the class, so field s is the unit code of set s.
    for (int s = 1; s <= kUomSets; ++s) {
      const int u = t.integer(f[static_cast<std::size_t>(s)], kUomFirstCode, kUomLastCode, "unit code");
      const auto found = units.find({c, u});
      if (found == units.end()) t.fail("set " + std::to_string(s) + " names a unit units.tsv does not hold");
      uomsetunit(s, c) = u;
      put(uomsetlabel(s, c), found->second);
    }
  }
}

void load_settings(const std::string& dir) {
  Table t(dir, "settings.tsv");
  std::vector<std::string> f;
  while (t.next(f)) {
    t.count(f, 3);
    const int32_t value = t.integer(f[2], INT32_MIN, INT32_MAX, "value");
    if (f[0] == "control") {
      uomctl(t.integer(f[1], 1, kUomCtlInts, "control word")) = value;
    } else if (f[0] == "system") {
      datamgr::supsysword(t.integer(f[1], 1, datamgr::kSupSysWords, "system word")) = value;
    } else {
      t.fail("area must be control or system");
    }
  }
}

// A new storage block in core with one sector of each kind counted.
void new_block(std::span<const int32_t, datamgr::kSbKinds> counts, int32_t& handle, int32_t& length) {
  int32_t status = 0;
  handle = datamgr::kCmFreedHandle;
  datamgr::SBSGLC(length, handle, false, status, counts);
}

}  // namespace

UomLabelIndex load_dictionary(const std::string& dir) {
  // Cleared first, so that words the tables do not mention end as their initial values and not as
  // those of an earlier load.
  UOMTABLES = UomTables{};
  datamgr::SUPSYSWORDS = datamgr::SupSysWords{};
  UomLabelIndex index;
  const auto units = load_units(dir, index);
  load_classes(dir, index);
  load_sets(dir, units);
  load_settings(dir);
  return index;
}

void write_support_file(const std::string& fullname, const std::string& dir) {
  using namespace datamgr;
  // Loaded before the group is created, so a faulty table throws before there is a new file.
  UomLabelIndex index = load_dictionary(dir);
  create_group({fullname, 3, {250}, 0, "NOVRAK", "5.11", "UNITS OF MEASURE"});
  int32_t seq = 0, iumlen = 0, iumpnt = 0;
  FText<12> file, levl;
  FText<100> desc;
  FIATCH(3, seq, 2, 20, -1, fullname, "SUPPORT", file.sp(), levl.sp(), desc.sp(), iumlen, iumpnt);
  std::vector<int32_t> mb(static_cast<std::size_t>(master_block_length(kSupportMasterCapacity)));
  BLOCKPTR mp = create_master_block(seq, kSupportMasterCapacity, mb);

  // "DM1": its control block and its label index, entry c for class c, then
  // the save writes them with the tables.
  Dm1State& d = DMTABLES.dm1;
  d = Dm1State{};
  static constexpr int32_t kControl[kSbKinds] = {0, 0, kSupSysWords, kUomCtlInts, kUomCtlSingles, 0, 0};
  new_block(kControl, d.handle, d.length);
  int32_t status = 0;
  FBIBEG(3, 6, 14, 20, 5, d.index, kDmEmptyPointer, status);
  for (int c = 1; c <= kUomClasses; ++c) {
    std::string& labels = index.labels[static_cast<std::size_t>(c - 1)];
    // A class without units still gets its index entry, with an empty pointer, so that entry
    // numbers keep matching class numbers.
    BLOCKPTR p = kDmEmptyPointer;
    if (!labels.empty()) FBFCHR(2, p, kUomClassLabelChars, labels, status);
    std::array<int32_t, 14> data{};
    int32_t entry = 0;
    FBINAM(kFbiPut, d.index, index.key[static_cast<std::size_t>(c - 1)], kFbiMustBeNew, entry, p, data, status);
    // The index starts empty and the keys go in by class, so entry c is expected for class c; a
    // repeated key breaks that match.
    if (status != 0 || entry != c) {
      throw std::runtime_error("label index: key of class " + std::to_string(c) + " repeated");
    }
  }
  DM1SAVE(mb);

  // "VI": an empty index.
  int32_t vi = kCmFreedHandle;
  FBIBEG(6, 8, 0, 20, 5, vi, kDmEmptyPointer, status);
  std::array<BLOCKPTR, 1> vp{kDmEmptyPointer};
  FBIEND(vi, vp[0]);
  BLOCKPTR record = kDmEmptyPointer;
  FBSHRT(2, record, {0, {}, 0, {}, 1, vp, 0, {}}, status);
  // Both records must be in mb before it is stored below, as the file's master block is written
  // from this copy.
  MBPUT(mb, "VI", 0, record);

  store_master_block(seq, mb, mp);
  FIDTCH(seq, 3);
}

void write_dm2(std::span<int32_t> mb) {
  using namespace datamgr;
  Dm2State& d = DMTABLES.dm2;
  // Only the first handle gets a block; the rest of the state stays as initialised.
  d = Dm2State{};
  static constexpr int32_t kControl[kSbKinds] = {0, 0, 0, kUomCtlInts, kUomCtlSingles, 0, 0};
  new_block(kControl, d.handle[0], d.length[0]);
  DM2SAVE(mb);
}

}  // namespace dbbuild
