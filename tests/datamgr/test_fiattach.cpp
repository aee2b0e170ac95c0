// Attaching and detaching file groups: the header record, the file slots of
// a group, group status and the write group.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "datamgr/diskblocks.h"
#include "datamgr/fiattach.h"
#include "datamgr/fileunits.h"
#include "figroup.h"

using namespace datamgr;
using fitest::file_words;
using fitest::patch_word;
using fitest::stops;
using fitest::Words;
namespace fs = std::filesystem;

namespace {

// The bytes of a text as little-endian words, written out by hand.
constexpr int32_t kBlanks = 0x20202020;

class Attach : public fitest::GroupTest {
 protected:
  // Forgets every attachment and closes every unit, as between two runs.
  void restart() {
    for (int u = 1; u <= platform::kMaxUnit; ++u) platform::close_unit(u, true);
    FIINIT();
  }
  // Collects one field over the file slots in use, 1 to nfiles, so that a test can compare a whole
  // column of the table at once.
  Words slot_field(int32_t FileSlot::*field) const {
    Words w;
    for (int32_t s = 1; s <= FITABLES.nfiles; ++s) w.push_back(fislot(s).*field);
    return w;
  }
};

TEST_F(Attach, NewGroupIsLaidOutWordForWord) {
  create("CASE.nv", 21, {125, 250, 500});
  const std::string nv1 = path("CASE.nv1");
  // Two records of 125 four-byte words: the header and the free map. The other files stay empty
  // until a block is written to them.
  EXPECT_EQ(fs::file_size(nv1), 1000u);
  EXPECT_EQ(fs::file_size(path("CASE.nv2")), 0u);
  EXPECT_EQ(fs::file_size(path("CASE.nv3")), 0u);

  Words header(125, 0);
  header[0] = 21;
  header[1] = 3;
  header[5] = 990000000;
  // One word for each file, 1 where the file exists. DetachWritesBackOnlyTheWriteGroup sets the
  // third to 0 for a file still to be created.
  header[10] = header[11] = header[12] = 1;
  header[20] = 125;
  header[21] = 250;
  header[22] = 500;
  // The first character is in the lowest byte: 4E, 4F, 56, 52 read from the low end give N, O, V,
  // R.
  header[30] = 0x52564F4E;  // "NOVR"
  header[31] = 0x20204B41;  // "AK  "
  header[32] = kBlanks;
  header[33] = 0x31312E35;  // "5.11"
  header[34] = header[35] = kBlanks;
  header[40] = 0x54534554;  // "TEST"
  header[41] = 0x4F524720;  // " GRO"
  header[42] = 0x20205055;  // "UP  "
  // The description takes 25 words, 40 to 64, which is 100 characters. That is why one of 101 is
  // refused below.
  std::fill(header.begin() + 43, header.begin() + 65, kBlanks);
  EXPECT_EQ(file_words(nv1, 1, 125), header);

  Words map(125, 0);
  map[0] = 9;
  // The free lengths come first and the keys where they start follow from word 63. File 1 has lost
  // records 1 and 2 to the header and map, so 999997 records are free from record 3; the others
  // are free from record 1.
  map[1] = 999997;
  map[2] = map[3] = 999999;
  map[63] = 211000003;
  map[64] = 212000001;
  map[65] = 213000001;
  EXPECT_EQ(file_words(nv1, 2, 125), map);

  EXPECT_THROW(dbbuild::create_group({path("X.nv"), 21, {125, 200}, 0, "", "", ""}), std::invalid_argument);
  EXPECT_THROW(dbbuild::create_group({path("X.nv"), 21, {125}, 0, "", "", std::string(101, 'D')}),
               std::invalid_argument);
}

TEST_F(Attach, EntersEveryFileOfTheGroup) {
  create("CASE.nv", 21, {125, 250, 500});
  // Backslashes are directory separators too; the slots keep the name as given.
  std::string name = path("CASE.nv");
  std::replace(name.begin(), name.end(), '/', '\\');
  int32_t seq = 0, iumlen = -1, iumpnt = -1;
  FText<12> file, levl;
  FText<8> desc;  // shorter than the header's text: cut
  // The blanks after the name must not get into the slots, which are compared with the bare name
  // plus the file number.
  FIATCH(21, seq, 1, 20, 40, name + "   ", "", file.sp(), levl.sp(), desc.sp(), iumlen, iumpnt);

  EXPECT_EQ(seq, 1);
  EXPECT_EQ(file.sv(), "NOVRAK      ");
  EXPECT_EQ(levl.sv(), "5.11        ");
  EXPECT_EQ(desc.sv(), "TEST GRO");
  EXPECT_EQ(iumlen, 0);
  // A new group has no master block, so its length is 0 and its key is kNoBlock.
  EXPECT_EQ(iumpnt, kNoBlock);
  ASSERT_EQ(FITABLES.nfiles, 3);
  for (int32_t j = 1; j <= 3; ++j) EXPECT_EQ(fislot(j).name, name + std::to_string(j));
  // A file code is the group id times 10 plus the file number, 21 * 10 + 1 = 211.
  EXPECT_EQ(slot_field(&FileSlot::filecode), (Words{211, 212, 213}));
  EXPECT_EQ(slot_field(&FileSlot::recsize), (Words{125, 250, 500}));
  EXPECT_EQ(slot_field(&FileSlot::unit), (Words{40, 41, 42}));
  // Attaching opens only the first file, which has the header and map; units are assigned to the
  // others, but they stay closed.
  EXPECT_EQ(slot_field(&FileSlot::state), (Words{kFileOpen, kFileClosed, kFileClosed}));
  EXPECT_EQ(slot_field(&FileSlot::access), (Words{2, 2, 2}));
  EXPECT_EQ(slot_field(&FileSlot::status), (Words{2, 2, 2}));
  EXPECT_EQ(slot_field(&FileSlot::group), (Words{1, 1, 1}));
  EXPECT_EQ(figroup(1).first, 1);
  EXPECT_EQ(figroup(1).last, 3);
  EXPECT_EQ(FITABLES.writegroup, 1);
  // The tables keep core copies of records 1 and 2 of the first file, the header and the free map.
  EXPECT_EQ(Words(FITABLES.header, FITABLES.header + 125), file_words(path("CASE.nv1"), 1, 125));
  EXPECT_EQ(Words(FITABLES.freemap, FITABLES.freemap + 125), file_words(path("CASE.nv1"), 2, 125));
}

TEST_F(Attach, ReadOnlyHeaderAttachesForReadingOnly) {
  create("SUP.sp", 3, {250}, 1);
  const auto a = attach("SUP.sp", 3, 2, 10);
  EXPECT_EQ(fislot(1).name, path("SUP.sp1"));
  EXPECT_EQ(fislot(1).filecode, 31);
  EXPECT_EQ(fislot(1).status, kGroupReading);
  EXPECT_EQ(fislot(1).access, 1);
  // 0 means that no group is attached for writing.
  EXPECT_EQ(FITABLES.writegroup, 0);
  EXPECT_EQ(a.file, "NOVRAK");
}

TEST_F(Attach, HeaderOfAnotherKindIsRefused) {
  struct Case {
    int word;  // header word patched, -1 for none
    int32_t value;
    int32_t sizecode, irw;
    std::string message, routine;
    std::vector<std::string> entries;
  };
  const std::string incorrect = "INCORRECT FILE OPENED";
  const std::vector<std::string> same = {"REQ GRP 21", "ACT GRP 21", "REQ SIZ 125", "ACT SIZ 125"};
  // The first case is 21 with its bytes reversed, 0x15000000 = 352321536, and gets a message of
  // its own instead of passing for another group. File counts of 0 and 10 are refused although the
  // ids and sizes reported agree, as a file number has one digit in the file code.
  const Case cases[] = {
      {0, 0x15000000, 1, 20, "FILE WAS CREATED ON AN INCOMPATIBLE HARDWARE PLATFORM", "FIATCH",
       {"REQ GRP 21", "ACT GRP 352321536", "REQ SIZ 125", "ACT SIZ 125"}},
      {0, 22, 1, 20, incorrect, "FIATCH", {"REQ GRP 21", "ACT GRP 22", "REQ SIZ 125", "ACT SIZ 125"}},
      {20, 250, 1, 20, incorrect, "FIATCH", {"REQ GRP 21", "ACT GRP 21", "REQ SIZ 125", "ACT SIZ 250"}},
      {-1, 0, 2, 20, incorrect, "FIATCH", {"REQ GRP 21", "ACT GRP 21", "REQ SIZ 250", "ACT SIZ 125"}},
      {1, 0, 1, 20, incorrect, "FIATCH", same},
      {1, 10, 1, 20, incorrect, "FIATCH", same},
      {21, 300, 1, 20, "BAD RECORD SIZE", "FIATCH", {"GRP/UNT 212", "REC SIZ 300", "MAX SIZ 1000"}},
      {-1, 0, 5, 20, "BAD RECORD SIZE", "FIATCH", {"GRP/UNT 211", "REC SIZ 5", "MAX SIZ 4"}},
      {-1, 0, 1, 3, "BAD FILE ACCESS REQUEST", "FIATCH", {"I/O OPT 3"}},
      {2, 1, 1, 20, "READ ONLY FILE SELECTED FOR OUTPUT", "FISTA1", {"GROUP 21"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message + " word " + std::to_string(c.word));
    // Each case starts with empty tables and a newly created group, so the word patched for the
    // case before is gone.
    restart();
    create("CASE.nv", 21, {125, 250});
    if (c.word >= 0) patch_word(path("CASE.nv1"), 1, 125, c.word, c.value);
    const auto r = stops([&] { attach("CASE.nv", 21, c.sizecode, c.irw); });
    EXPECT_EQ(r.message, c.message);
    EXPECT_EQ(r.routine, c.routine);
    EXPECT_EQ(r.entries, c.entries);
  }
  restart();
  auto r = stops([&] { attach("NONE.nv", 21, 1, 20); });
  // Only the start is compared, because the file name follows the quotation mark.
  EXPECT_TRUE(r.message.starts_with("FILE NOT FOUND - \"")) << r.message;
  // Keys of group 214 onward would not fit 32 bits.
  r = stops([&] { attach("CASE.nv", 214, 1, 20); });
  // File 8 of group 214 would have keys from 2148000000, above the largest 32-bit value
  // 2147483647, whereas file 9 of group 213 ends at 2139999999.
  EXPECT_EQ(r.message, "BAD FILE GROUP REQUEST");
  EXPECT_EQ(r.entries, std::vector<std::string>{"GRP/UNT 214"});
}

TEST_F(Attach, GroupAndFileSlotLimits) {
  create("SUP.sp", 3, {125});
  // The same file may be attached repeatedly; each attachment takes a group slot and a file slot
  // of its own, up to ten groups.
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(attach("SUP.sp", 3, 1, 10).seq, k);
  // Every attachment but the latest of the same group id is inactive.
  EXPECT_EQ(slot_field(&FileSlot::status), (Words{0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
  auto r = stops([&] { attach("SUP.sp", 3, 1, 10); });
  EXPECT_EQ(r.message, "MAXIMUM FILE GROUPS EXCEEDED");
  EXPECT_EQ(r.entries, (std::vector<std::string>{"GRP/UNT 3", "MAX GRPS 10"}));

  // 24 file slots taken: a group that would fill the last one is refused too.
  restart();
  create("CASE.nv", 21, {125, 125, 125});
  // Eight groups of three files take 24 slots while using only eight group slots, so the file
  // limit is reached before the group limit.
  for (int k = 1; k <= 8; ++k) attach("CASE.nv", 21, 1, 10);
  EXPECT_EQ(FITABLES.nfiles, 24);
  r = stops([&] { attach("SUP.sp", 3, 1, 10); });
  EXPECT_EQ(r.message, "MAXIMUM FILE UNITS EXCEEDED");
  EXPECT_EQ(r.entries, (std::vector<std::string>{"GRP/UNT 3", "NUM UNTS 1", "CUR UNTS 25", "MAX UNTS 25"}));
}

TEST_F(Attach, SecondWriteGroupReturnsItsOwnHeader) {
  create("CASE.nv", 21, {125}, 0, "FIRST");
  // The two groups get different master lengths and keys, so values returned from the wrong header
  // would show.
  patch_word(path("CASE.nv1"), 1, 125, kHdrMasterLength, 495);
  patch_word(path("CASE.nv1"), 1, 125, kHdrMasterKey, 211000003);
  create("SUP.sp", 3, {250}, 0, "SECOND");
  patch_word(path("SUP.sp1"), 1, 250, kHdrMasterLength, 245);
  patch_word(path("SUP.sp1"), 1, 250, kHdrMasterKey, 31000003);
  // Taken after the patches, to prove at the end that rewriting this header changed nothing in it.
  const Words case_header = file_words(path("CASE.nv1"), 1, 125);

  const auto a = attach("CASE.nv", 21, 1, 20);
  EXPECT_EQ(a.desc, "FIRST");
  EXPECT_EQ(a.iumlen, 495);
  // Demoting the database to reading re-reads and rewrites its header.
  const auto b = attach("SUP.sp", 3, 2, 20);
  EXPECT_EQ(b.desc, "SECOND");
  EXPECT_EQ(b.iumlen, 245);
  EXPECT_EQ(b.iumpnt, 31000003);
  // The records here have 250 words, but the header and map use the first 125, so only these are
  // compared.
  EXPECT_EQ(Words(FITABLES.header, FITABLES.header + 125), file_words(path("SUP.sp1"), 1, 250, 0, 125));
  EXPECT_EQ(Words(FITABLES.freemap, FITABLES.freemap + 125), file_words(path("SUP.sp1"), 2, 250, 0, 125));
  EXPECT_EQ(FITABLES.writegroup, b.seq);
  EXPECT_EQ(fislot(1).status, kGroupReading);
  EXPECT_EQ(file_words(path("CASE.nv1"), 1, 125), case_header);
}

TEST_F(Attach, GroupIdIsServedByItsLatestAttachment) {
  create("A.nv", 21, {125});
  const Words x(10, 7), y(10, 8);
  Words buffer = x;
  int32_t key = kNoBlock;
  const int32_t sa0 = attach("A.nv", 21, 1, 20).seq;
  // kNoBlock asks FILEIO for a new block, and the key it returns is used for both files from here
  // on.
  FILEIO(2, buffer, 10, 10, key);
  FIDTCH(sa0, 3);
  // Copied after the detach, when the map is back on disk. B then has the same group id and the
  // same key as A, with x as its contents.
  fs::copy_file(path("A.nv1"), path("B.nv1"));

  const int32_t sa = attach("A.nv", 21, 1, 20).seq;
  buffer = y;
  // The existing key overwrites the block in A, so from now on A holds y and B holds x, and a read
  // shows which file served it.
  FILEIO(2, buffer, 10, 10, key);
  const int32_t sb = attach("B.nv", 21, 1, 10).seq;
  EXPECT_EQ(fislot(figroup(sa).first).status, kGroupInactive);
  // The newer attachment is for reading, so no write group is left even though A was attached for
  // writing.
  EXPECT_EQ(FITABLES.writegroup, 0);
  FILEIO(1, buffer, 10, 10, key);
  EXPECT_EQ(buffer, x);
  auto r = stops([&] { FILEIO(2, buffer, 10, 10, key); });
  EXPECT_EQ(r.message, "ATTEMPT TO WRITE READ-ONLY FILE");
  // The record number is the key without its file code, so 211000003 would be record 3. The file
  // still has y: the refused write did not reach it.
  EXPECT_EQ(file_words(path("A.nv1"), key % 1000000, 125, 0, 10), y);

  // Detaching the stale attachment leaves the latest one serving the id.
  FIDTCH(sa, 3);
  EXPECT_EQ(fislot(figroup(sb).first).status, kGroupReading);
  // Cleared first, because the buffer already holds x and a read that did nothing would go
  // unnoticed.
  buffer.assign(10, 0);
  FILEIO(1, buffer, 10, 10, key);
  EXPECT_EQ(buffer, x);
}

TEST_F(Attach, DetachWritesBackOnlyTheWriteGroup) {
  // File 3 does not exist yet; a block written to it creates it.
  create("CASE.nv", 21, {125, 125, 125});
  // The header has to agree with the disk: word 12 says that file 3 does not exist, and the next
  // line removes it.
  patch_word(path("CASE.nv1"), 1, 125, 12, 0);
  fs::remove(path("CASE.nv3"));
  const std::string nv1 = path("CASE.nv1");
  Words header = file_words(nv1, 1, 125);

  const int32_t seq = attach("CASE.nv", 21, 1, 20).seq;
  EXPECT_EQ(fislot(3).state, kFileMissing);
  Words block(100, 5);
  // A file code with record number 0 asks for a new block in that file, here file 3 of group 21.
  // FILEIO replaces it with the key of the record it took.
  int32_t key = 213000000;
  FILEIO(2, block, 100, 100, key);
  EXPECT_EQ(key, 213000001);
  const Words map(FITABLES.freemap, FITABLES.freemap + 125);
  // One record is taken, 999999 - 1 = 999998, but in the core copy alone. The map on disk keeps
  // the old length until FIDTCH writes it back.
  EXPECT_EQ(map[3], 999998);
  EXPECT_EQ(file_words(nv1, 2, 125)[3], 999999);
  FIDTCH(seq, 3);
  EXPECT_EQ(FITABLES.nfiles, 0);
  EXPECT_EQ(FITABLES.writegroup, 0);
  EXPECT_EQ(file_words(nv1, 2, 125), map);
  // The write created file 3, so the header written back must mark it as existing.
  header[12] = 1;
  EXPECT_EQ(file_words(nv1, 1, 125), header);

  // A group attached for reading writes nothing back.
  const int32_t read_seq = attach("CASE.nv", 21, 1, 10).seq;
  // The core copies are spoiled on purpose: if the detach of a reading group wrote them back, the
  // -1 words would turn up in the file.
  std::fill_n(FITABLES.header, 125, -1);
  std::fill_n(FITABLES.freemap, 125, -1);
  FIDTCH(read_seq, 3);
  EXPECT_EQ(file_words(nv1, 1, 125), header);
  EXPECT_EQ(file_words(nv1, 2, 125), map);

  // Any mode but 3 deletes the files that were open.
  FIDTCH(attach("CASE.nv", 21, 1, 10).seq, 0);
  // The first file was opened by the attachment and is deleted; the second was never opened in it
  // and remains.
  EXPECT_FALSE(fs::exists(nv1));
  EXPECT_TRUE(fs::exists(path("CASE.nv2")));
}

TEST_F(Attach, DetachOfANumberThatNamesNoGroupIsRefused) {
  create("CASE.nv", 21, {125});
  attach("CASE.nv", 21, 1, 20);
  // 0 and -1 lie below the range and 11 above the ten group slots, while 2 is within it but has no
  // group attached.
  for (const int32_t seq : {0, 2, 11, -1}) {
    const auto r = stops([&] { FIDTCH(seq, 3); });
    EXPECT_EQ(r.message, "BAD FILE SEQUENCE NUMBER");
    EXPECT_EQ(r.routine, "FIDTCH");
    EXPECT_EQ(r.entries, std::vector<std::string>{"SEQUENCE " + std::to_string(seq)});
  }
}

TEST_F(Attach, LaterGroupsMoveDownWhenAnEarlierOneIsDetached) {
  create("SUP.sp", 3, {250});
  create("CASE.nv", 21, {125, 125, 125});
  // The single file of this group takes slot 1, which puts the three files of the next group in
  // slots 2 to 4.
  const int32_t sup = attach("SUP.sp", 3, 2, 20).seq;
  const int32_t db = attach("CASE.nv", 21, 1, 20).seq;
  std::vector<int32_t> keys;
  for (int32_t f = 211; f <= 213; ++f) {
    Words block(50, f);
    int32_t key = f * 1000000;
    FILEIO(2, block, 50, 50, key);
    keys.push_back(key);
  }
  Words part(3);
  // Reading part of a block leaves its record in the cache, which gives the detach below something
  // to clear.
  FILPRT(1, part, 3, 50, keys[0], 2);
  EXPECT_EQ(FITABLES.cache.key, keys[0]);

  FIDTCH(sup, 3);
  EXPECT_EQ(FITABLES.cache.key, 0);  // a key may name another record after a detach
  EXPECT_EQ(FITABLES.nfiles, 3);
  // A first file slot of 0 marks the group slot as free.
  EXPECT_EQ(figroup(sup).first, 0);
  EXPECT_EQ(figroup(db).first, 1);
  EXPECT_EQ(figroup(db).last, 3);
  EXPECT_EQ(fislot(1).name, path("CASE.nv1"));
  EXPECT_EQ(fislot(4).filecode, 0);
  // Only the file slots move down. Group numbers stay as they were, so db still names its group
  // and remains the write group.
  EXPECT_EQ(FITABLES.writegroup, db);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    Words block(50);
    // The keys were issued before the slots moved and must still reach the same blocks, each
    // filled with its own file code.
    FILEIO(1, block, 50, 50, keys[i]);
    EXPECT_EQ(block, Words(50, 211 + static_cast<int32_t>(i)));
  }
  // The freed group slot is taken again; its files follow the others.
  EXPECT_EQ(attach("SUP.sp", 3, 2, 10).seq, sup);
  EXPECT_EQ(figroup(sup).first, 4);
}

}  // namespace

// The length a group's file must have, from the first file's header and
// map: the header and map (first file), the master block where it lies, and
// every record below the free extent that reaches the file's last record.
// The second file here has records of 500 words.
TEST(FileExtent, RecordsThatTheHeaderAndMapPromise) {
  struct Extent {
    int32_t length, key;
  };
  struct Case {
    const char* what;
    int32_t group, recsize, masterkey, masterlength;
    std::vector<Extent> free;
    int32_t records;
    int32_t file = 1;
  };
  // In the first case the free extent ends at record 400 + 999600 - 1 = 999999, the last one, so
  // records up to 399 must exist. A master block of 600 words in records of 250 takes three, 5 to
  // 7. The hole of 5 at record 10 does not reach the end and is ignored.
  const Case cases[] = {
      {"the support file as written", 3, 250, 31000003, 245, {{999600, 31000400}}, 399},
      {"no free extent at the end", 3, 250, 31000003, 245, {}, 3},
      {"a master block of three records", 3, 250, 31000005, 600, {}, 7},
      {"a hole and the tail", 3, 250, 31000003, 245, {{5, 31000010}, {999000, 31001000}}, 999},
      {"another file's tail", 3, 250, 31000003, 245, {{999000, 32001000}}, 3},
      {"another group's header", 4, 250, 31000003, 245, {{999600, 31000400}}, 0},
      {"another record size", 3, 125, 31000003, 245, {{999600, 31000400}}, 0},
      {"the second file's tail", 3, 250, 31000003, 245, {{999600, 31000400}, {999000, 32001000}}, 999, 2},
      {"the second file, no tail in the map", 3, 250, 31000003, 245, {{999600, 31000400}}, 0, 2},
      // 600 words in records of 500: records 4 and 5.
      {"a master block in the second file", 3, 250, 32000004, 600, {}, 5, 2},
      {"the second file of another group", 4, 250, 32000004, 600, {}, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int32_t> header(kHeaderWords, 0), map(kHeaderWords, 0);
    header[kHdrGroupId] = 3;
    header[kHdrFiles] = 2;
    // Record sizes are indexed by file number from 1. FIRECS is always passed the first file's
    // size, 250 when it matches, even when it is asked about the second file, whose 500 comes from
    // here.
    header[kHdrRecordSize + 1] = 250;
    header[kHdrRecordSize + 2] = 500;
    header[kHdrMasterKey] = c.masterkey;
    header[kHdrMasterLength] = c.masterlength;
    // Word 0 counts the extents, their lengths follow from word 1, and each key lies kMapSlots
    // words after its length.
    map[0] = static_cast<int32_t>(c.free.size());
    for (std::size_t i = 0; i < c.free.size(); ++i) {
      map[1 + i] = c.free[i].length;
      map[kMapSlots + 1 + i] = c.free[i].key;
    }
    EXPECT_EQ(FIRECS(c.group, c.recsize, header, map, c.file), c.records);
  }
}
