// External file units: direct-access record layout, sequential records,
// scratch files, keep and delete, and file names.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/units.h"

namespace fs = std::filesystem;

namespace {

// Exercises the numbered file units against real files, checking both the status each call returns
// and what is left on disk. The fixture gives every test an empty directory of its own, then
// closes all units and removes that directory afterwards. Status 0 is success, and the flag given
// to close_unit decides whether a named file is kept (true) or deleted (false). Units are shared
// by number across the whole process, so a test has to close one before opening it again on
// another pass.
class Units : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "units-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so it gets the string's own buffer. A failure returns
    // from SetUp before dir is set.
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
  }
  void TearDown() override {
    // A failed ASSERT leaves a test early with its units open. Closing every number frees them for
    // the next test, and relies on close_unit accepting units that are not open.
    for (int u = 1; u <= platform::kMaxUnit; ++u) platform::close_unit(u, true);
    fs::remove_all(dir);
  }

  std::string path(const std::string& name) const { return (dir / name).string(); }

  // A file that cannot be opened gives an empty vector, so a comparison with expected bytes fails
  // rather than crashes.
  static std::vector<unsigned char> bytes_of(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static std::string text_of(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void write_text(const std::string& file, const std::string& text) {
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before a unit opens it. Earlier contents are replaced.
    std::ofstream(file, std::ios::binary) << text;
  }
  // Reads one record of width characters from unit; the status goes to st.
  static std::string next(int unit, std::size_t width, int& st) {
    // Filled with '#' so that blanks found in the result must come from the padding of
    // read_record.
    std::string rec(width, '#');
    st = platform::read_record(unit, rec);
    return rec;
  }

  fs::path dir;
};

// The result only views the vector's storage. With a braced list as argument that storage lasts
// until the end of the calling statement, so pass the span straight on and don't store it.
std::span<const std::byte> words(const std::vector<int32_t>& w) { return std::as_bytes(std::span(w)); }

}  // namespace

TEST_F(Units, DirectRecordsLieAtTheirOffsetsZeroFilled) {
  const std::string f = path("d.nv1");
  // The record length counts 4-byte words: 2 words make 8 bytes, and record n starts at byte 8(n -
  // 1), so record 3 starts at byte 16.
  ASSERT_EQ(platform::open_direct(10, f, platform::FileStatus::Unknown, 2), 0);
  // Record 3 first: records 1 and 2 read back as zeros; one word of a two-word record.
  ASSERT_EQ(platform::write_direct(10, 3, words({0x04030201})), 0);
  ASSERT_EQ(platform::write_direct(10, 1, words({0x14131211, 0x18171615})), 0);
  ASSERT_EQ(platform::close_unit(10, true), 0);
  // Words are stored in memory order, so these bytes hold on a little-endian machine: 0x14131211
  // begins with 0x11.
  const std::vector<unsigned char> expect{0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18,
                                          0, 0, 0, 0, 0, 0, 0, 0,
                                          0x01, 0x02, 0x03, 0x04, 0, 0, 0, 0};
  EXPECT_EQ(bytes_of(f), expect);

  // A rewrite of fewer words clears the rest of the record.
  ASSERT_EQ(platform::open_direct(10, f, platform::FileStatus::Old, 2), 0);
  ASSERT_EQ(platform::write_direct(10, 1, words({0x7f})), 0);
  // Starting from -1 shows that both words are really read, the second as the zero that replaced
  // 0x18171615.
  std::array<int32_t, 2> back{-1, -1};
  ASSERT_EQ(platform::read_direct(10, 1, std::as_writable_bytes(std::span(back))), 0);
  EXPECT_EQ(back, (std::array<int32_t, 2>{0x7f, 0}));
}

TEST_F(Units, DirectReadsPastTheEndAndOversizedRequestsFail) {
  ASSERT_EQ(platform::open_direct(11, path("r"), platform::FileStatus::Unknown, 2), 0);
  ASSERT_EQ(platform::write_direct(11, 2, words({5})), 0);
  std::array<int32_t, 3> buf{};
  auto b = std::as_writable_bytes(std::span(buf));
  EXPECT_EQ(platform::read_direct(11, 2, b.first(8)), 0);
  EXPECT_NE(platform::read_direct(11, 3, b.first(4)), 0);  // beyond the end
  // The whole buffer is 3 words (12 bytes) against a record of 2 words (8 bytes).
  EXPECT_EQ(platform::read_direct(11, 2, b), platform::kIoBadRequest);  // longer than a record
  // Record numbers start at 1.
  EXPECT_EQ(platform::read_direct(11, 0, b.first(4)), platform::kIoBadRequest);
  EXPECT_EQ(platform::write_direct(11, 1, std::as_bytes(std::span(buf))), platform::kIoBadRequest);
  EXPECT_EQ(platform::read_direct(12, 1, b.first(4)), platform::kIoBadRequest);  // not open
}

TEST_F(Units, KeepDeleteAndMissingFiles) {
  const std::string f = path("k.nv2");
  EXPECT_EQ(platform::open_direct(12, f, platform::FileStatus::Old, 125), platform::kIoNoFile);
  EXPECT_EQ(platform::open_sequential(12, f, platform::FileStatus::Old, platform::FileForm::Formatted, true),
            platform::kIoNoFile);
  // The failed opens above left unit 12 free. Unknown creates the file here, and it exists after
  // the close although no record was written.
  ASSERT_EQ(platform::open_direct(12, f, platform::FileStatus::Unknown, 125), 0);
  ASSERT_EQ(platform::close_unit(12, true), 0);
  EXPECT_TRUE(fs::exists(f));
  ASSERT_EQ(platform::open_direct(12, f, platform::FileStatus::Old, 125), 0);
  EXPECT_TRUE(platform::unit_open(12));
  ASSERT_EQ(platform::close_unit(12, false), 0);
  EXPECT_FALSE(fs::exists(f));
  EXPECT_FALSE(platform::unit_open(12));
  EXPECT_EQ(platform::close_unit(12, false), 0);  // not open: nothing to do
}

TEST_F(Units, ScratchFilesLeaveNothingBehind) {
  const char* old = std::getenv("TMPDIR");
  // setenv may invalidate the pointer from getenv, so the value is copied first; afterwards old is
  // only compared with null.
  const std::string saved = old != nullptr ? old : "";
  ::setenv("TMPDIR", dir.c_str(), 1);
  ASSERT_EQ(platform::open_direct(13, "SCRATCH1", platform::FileStatus::Scratch, 125), 0);
  ASSERT_EQ(platform::open_sequential(14, "", platform::FileStatus::Scratch, platform::FileForm::Formatted, false),
            0);
  if (old != nullptr) ::setenv("TMPDIR", saved.c_str(), 1); else ::unsetenv("TMPDIR");
  // Checked while both units are still open: the scratch files have no entry in the directory, yet
  // the reads and writes below work.
  EXPECT_TRUE(fs::is_empty(dir));
  ASSERT_EQ(platform::write_direct(13, 4, words({42})), 0);
  std::array<int32_t, 1> w{};
  ASSERT_EQ(platform::read_direct(13, 4, std::as_writable_bytes(std::span(w))), 0);
  EXPECT_EQ(w[0], 42);
  ASSERT_EQ(platform::write_record(14, "line"), 0);
  ASSERT_EQ(platform::rewind_unit(14), 0);
  int st = 0;
  EXPECT_EQ(next(14, 6, st), "line  ");
  // The keep flag makes no difference to a scratch file, as the empty directory below confirms.
  EXPECT_EQ(platform::close_unit(13, true), 0);
  EXPECT_EQ(platform::close_unit(14, false), 0);
  EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(Units, NamesTakeBothSeparatorsAndKeepInnerBlanks) {
  fs::create_directory(dir / "a b");
  std::string spelt = "  " + dir.string() + "\\a b\\f x.nv1   ";
  // Outer blanks go and backslashes become slashes, while the blanks inside "a b" and "f x.nv1"
  // stay.
  EXPECT_EQ(platform::native_name(spelt), dir.string() + "/a b/f x.nv1");
  EXPECT_FALSE(platform::file_exists(spelt));
  ASSERT_EQ(platform::open_direct(15, spelt, platform::FileStatus::Unknown, 125), 0);
  EXPECT_TRUE(fs::exists(dir / "a b" / "f x.nv1"));
  EXPECT_TRUE(platform::file_exists(spelt));
  EXPECT_TRUE(platform::file_exists(dir.string() + "/a b/f x.nv1"));
  EXPECT_FALSE(platform::file_exists("   "));
  ASSERT_EQ(platform::close_unit(15, false), 0);
  EXPECT_FALSE(fs::exists(dir / "a b" / "f x.nv1"));
}

TEST_F(Units, ReadRecordStripsLineEndsAndPads) {
  const std::string f = path("m.txt");
  // Read at width 4, "abc" gains a blank and "longer line" is cut to "long" with its rest skipped.
  // The bare "\n" and "\r\n" are blank records, and "last" counts although no line end follows it.
  write_text(f, "abc\r\nwxyz\r\nlonger line\n\n\r\nlast");
  ASSERT_EQ(platform::open_sequential(16, f, platform::FileStatus::Old, platform::FileForm::Formatted, true), 0);
  int st = 0;
  const std::vector<std::string> expect{"abc ", "wxyz", "long", "    ", "    ", "last"};
  for (const std::string& e : expect) {
    EXPECT_EQ(next(16, 4, st), e);
    EXPECT_EQ(st, 0);
  }
  next(16, 4, st);
  // The end is reported by the read after the last record, not together with "last".
  EXPECT_EQ(st, platform::kIoEnd);
  // Rewind starts again at the first record.
  ASSERT_EQ(platform::rewind_unit(16), 0);
  EXPECT_EQ(next(16, 6, st), "abc   ");
  EXPECT_EQ(next(16, 6, st), "wxyz  ");
  // A read-only unit refuses writes.
  EXPECT_NE(platform::write_record(16, "x"), 0);
}

TEST_F(Units, SequentialFileEndsAfterTheLastRecordWritten) {
  const std::string f = path("o.pds");
  write_text(f, "one\ntwo\nthree\n");
  using platform::FileForm;
  using platform::FileStatus;
  // Written from the start: the old lines after it are gone at once.
  ASSERT_EQ(platform::open_sequential(17, f, FileStatus::Unknown, FileForm::Formatted, false), 0);
  ASSERT_EQ(platform::write_record(17, "new"), 0);
  int st = 0;
  next(17, 3, st);
  EXPECT_EQ(st, platform::kIoEnd);
  ASSERT_EQ(platform::close_unit(17, true), 0);
  EXPECT_EQ(text_of(f), "new\n");

  // Written after a read: the file ends after the new record.
  write_text(f, "one\ntwo\nthree\n");
  ASSERT_EQ(platform::open_sequential(17, f, FileStatus::Old, FileForm::Formatted, false), 0);
  EXPECT_EQ(next(17, 3, st), "one");
  // Reading "one" leaves the unit at "two", so this write replaces that line and drops "three";
  // the next write follows on from it.
  ASSERT_EQ(platform::write_record(17, "2"), 0);
  ASSERT_EQ(platform::write_record(17, "3"), 0);
  ASSERT_EQ(platform::rewind_unit(17), 0);
  EXPECT_EQ(next(17, 3, st), "one");
  EXPECT_EQ(next(17, 3, st), "2  ");
  ASSERT_EQ(platform::close_unit(17, true), 0);
  EXPECT_EQ(text_of(f), "one\n2\n3\n");

  // Opened without writing, a file keeps its contents.
  ASSERT_EQ(platform::open_sequential(17, f, FileStatus::Unknown, FileForm::Formatted, false), 0);
  ASSERT_EQ(platform::close_unit(17, true), 0);
  EXPECT_EQ(text_of(f), "one\n2\n3\n");
}
