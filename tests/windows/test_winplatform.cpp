// The platform layer as Windows runs it (and Linux alike): record bytes and
// lines reach the disk as written, with no line-end translation; every file
// has an identity of its own; a protected update of files of different
// record lengths commits and rolls back, and removes its journal; scratch
// files leave nothing behind; the database lock leaves the records free;
// address space is reserved, committed and given back; the clock and the
// folder sync answer.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/addrspace.h"
#include "platform/clock.h"
#include "platform/fdio.h"
#include "platform/filelock.h"
#include "platform/journal.h"
#include "platform/openflags.h"
#include "platform/units.h"
#include "winfixture.h"

namespace {

using namespace wintest;

// The span refers to the vector's own storage, so the vector must outlive the call that the span
// is passed to.
std::span<const std::byte> as_span(const Bytes& b) { return std::as_bytes(std::span(b)); }

// Bytes that a text mode would change: line feeds, carriage returns, the
// end-of-file mark 26 and a NUL.
const Bytes kTricky{0x0A, 0x0D, 0x1A, 0x00, 0x0D, 0x0A, 0xFF, 0x41};

// Sets all three names because platforms look for the temporary folder under different ones:
// Windows goes by TMP and TEMP, POSIX systems usually by TMPDIR. An existing value is replaced.
void set_temp_folder(const std::string& folder) {
#if defined(_WIN32)
  for (const char* name : {"TMP", "TEMP", "TMPDIR"}) ::_putenv_s(name, folder.c_str());
#else
  for (const char* name : {"TMP", "TEMP", "TMPDIR"}) ::setenv(name, folder.c_str(), 1);
#endif
}

// The platform layer keeps its units, journal, lock and write fault outside the fixture, so
// whatever a test leaves behind would reach the next test in the same process. TearDown therefore
// resets all four.
class WinPlatform : public WinTest {
 protected:
  void TearDown() override {
    // A failed ASSERT returns from the test early and can leave units open. They are closed before
    // the base class removes the folder, since Windows normally refuses to delete a file that is
    // open. Statuses are ignored because most of these units were not opened.
    for (int u = 1; u <= platform::kMaxUnit; ++u) platform::close_unit(u, true);
    platform::journal_rollback();
    platform::unlock_file();
    platform::set_write_fault(0, platform::WriteFault::None);
    WinTest::TearDown();
  }
  std::string path(const std::string& name) const { return lib_path(dir / name); }
};

TEST_F(WinPlatform, RecordBytesAndLinesReachTheDiskAsWritten) {
  const std::string direct = path("d.nv1");
  ASSERT_EQ(platform::open_direct(10, direct, platform::FileStatus::Unknown, 2), 0);
  ASSERT_EQ(platform::write_direct(10, 2, as_span(kTricky)), 0);
  Bytes back(8);
  ASSERT_EQ(platform::read_direct(10, 2, std::as_writable_bytes(std::span(back))), 0);
  EXPECT_EQ(back, kTricky);
  ASSERT_EQ(platform::close_unit(10, true), 0);
  // Records here are 2 words of 4 bytes, so record 2 starts at byte 8. Record 1 was never written,
  // and its 8 bytes must read as zeros.
  Bytes expect(8, 0);
  expect.insert(expect.end(), kTricky.begin(), kTricky.end());
  EXPECT_EQ(file_bytes(direct), expect);

  // Lines end in LF alone; a CR LF line end read back is a line end too.
  const std::string lines = path("r.pds");
  ASSERT_EQ(platform::open_sequential(11, lines, platform::FileStatus::Unknown, platform::FileForm::Formatted, false),
            0);
  ASSERT_EQ(platform::write_record(11, "LINE 1"), 0);
  ASSERT_EQ(platform::write_record(11, "LINE 2"), 0);
  ASSERT_EQ(platform::close_unit(11, true), 0);
  EXPECT_EQ(file_bytes(lines), (Bytes{'L', 'I', 'N', 'E', ' ', '1', '\n', 'L', 'I', 'N', 'E', ' ', '2', '\n'}));

  // The byte 0x1A stands inside the second line because a Windows text mode would take it for the
  // end of the file and lose the "c" after it.
  write_bytes(lines, Bytes{'a', '\r', '\n', 'b', 0x1A, 'c', '\n'});
  ASSERT_EQ(platform::open_sequential(11, lines, platform::FileStatus::Old, platform::FileForm::Formatted, true), 0);
  // The buffer is longer than both lines, so the reads also show the blank padding: "a" gets three
  // blanks, and the three bytes of the second line get one.
  std::array<char, 4> rec{};
  ASSERT_EQ(platform::read_record(11, rec), 0);
  EXPECT_EQ(std::string_view(rec.data(), rec.size()), "a   ");
  ASSERT_EQ(platform::read_record(11, rec), 0);
  // The literal is split because a hex escape takes in all hex digits that follow: "\x1Ac" would
  // be read as the single escape 0x1AC.
  EXPECT_EQ(std::string_view(rec.data(), rec.size()), "b\x1A" "c ");
  EXPECT_EQ(platform::read_record(11, rec), platform::kIoEnd);
}

TEST_F(WinPlatform, EveryFileHasItsOwnIdentityAndOneFileOne) {
  std::vector<int> fds;
  // "a.nv1" comes twice: the second pass truncates and rewrites the file while its first
  // descriptor is still open, and the identity must stay the same through that.
  for (const char* name : {"a.nv1", "a.nv2", "a.nv3", "a.nv1"}) {
    write_bytes(dir / name, Bytes{1, 2, 3});
    fds.push_back(::open(path(name).c_str(), O_RDWR | platform::kOpenFlags));
    ASSERT_GE(fds.back(), 0);
  }
  // The first file once more by another name.
  fds.push_back(::open((path(".") + "/a.nv1").c_str(), O_RDONLY | platform::kOpenFlags));
  ASSERT_GE(fds.back(), 0);
  std::vector<platform::FileId> ids;
  // The ids are read while all five files are open, and compared as plain values after the
  // closing.
  for (const int fd : fds) ids.push_back(platform::file_id(fd));
  for (const int fd : fds) ::close(fd);
  // If every id came back as the default value, the two equality checks at the end would still
  // hold, so a real identity is asked for first.
  EXPECT_NE(ids[0], platform::FileId{});
  EXPECT_NE(ids[0], ids[1]);
  EXPECT_NE(ids[0], ids[2]);
  EXPECT_NE(ids[1], ids[2]);
  EXPECT_EQ(ids[3], ids[0]);
  EXPECT_EQ(ids[4], ids[0]);
}

// Three files of 2-, 4- and 3-word records, written under a protected
// update: one record of each, record 1 of the first file twice.
class WinUpdate : public WinPlatform {
 protected:
  // The files hold 24 bytes each, filled with 0x10, 0x20 and 0x30. That is three records of the
  // first file and two of the third, but only one and a half of the second, so writing its record
  // 2 must lengthen the file.
  void SetUp() override {
    WinPlatform::SetUp();
    for (int k = 0; k < 3; ++k) {
      names[k] = path("u.nv" + std::to_string(k + 1));
      originals[k] = Bytes(24, static_cast<unsigned char>(0x10 * (k + 1)));
      write_bytes(names[k], originals[k]);
    }
  }
  // Makes the writes; the status of the first that fails.
  int update() {
    const std::array<std::string_view, 3> views{names[0], names[1], names[2]};
    // The journal begins before the files are opened and written, so that the writes are held back
    // until journal_commit.
    if (const int status = platform::journal_begin(views); status != 0) return status;
    for (int k = 0; k < 3; ++k) {
      if (const int status = platform::open_direct(11 + k, names[k], platform::FileStatus::Old, kWords[k]); status != 0)
        return status;
    }
    // This content is overwritten by the next write to the same record. Four writes thus change
    // three records, and 0x77 must not appear on disk.
    const Bytes once(8, 0x77);
    for (const auto& [unit, record, bytes] : {std::tuple{11, 1, once}, std::tuple{11, 1, kTricky},
                                              std::tuple{12, 2, kTricky}, std::tuple{13, 1, kTricky}}) {
      if (const int status = platform::write_direct(unit, record, as_span(bytes)); status != 0) return status;
    }
    // The held writes read back.
    Bytes back(8);
    // The disk still has the original bytes here, so kTricky can come only from the held writes.
    // The buffer takes the first 8 of the record's 16 bytes.
    if (const int status = platform::read_direct(12, 2, std::as_writable_bytes(std::span(back))); status != 0)
      return status;
    EXPECT_EQ(back, kTricky);
    // The units are closed before the commit, so the held writes have to outlast the units they
    // were made through.
    for (int unit = 11; unit <= 13; ++unit) platform::close_unit(unit, true);
    return 0;
  }
  // Reads through ordinary file streams, not the platform layer, and so sees what is on disk
  // rather than the held writes.
  std::vector<Bytes> disk() const { return {file_bytes(names[0]), file_bytes(names[1]), file_bytes(names[2])}; }
  bool journal_left() const { return fs::exists(platform::journal_name(names[0])); }

  // Record lengths in 4-byte words: 8, 16 and 12 bytes. kTricky fills a record of the first file
  // and is shorter than those of the other two.
  static constexpr int kWords[3] = {2, 4, 3};
  // The steps the update counts: four held writes, the journal's write, the
  // three changed records' writes, the journal's removal.
  static constexpr int64_t kRemovalStep = 4 + 1 + 3 + 1;
  std::string names[3];
  Bytes originals[3];
};

// After: kTricky at bytes 0 of the first file, at 16 (record 2 of 16 bytes)
// of the second, at 0 of the third; each record's rest zeros.
std::vector<Bytes> updated(const Bytes (&originals)[3]) {
  std::vector<Bytes> after(originals, originals + 3);
  std::copy(kTricky.begin(), kTricky.end(), after[0].begin());
  std::copy(kTricky.begin(), kTricky.end(), after[1].begin() + 16);
  std::fill(after[1].begin() + 24, after[1].end(), 0);
  // Record 2 covers bytes 16 to 31 while the original ends at 24, so the commit adds 8 zero bytes.
  after[1].resize(32, 0);
  std::copy(kTricky.begin(), kTricky.end(), after[2].begin());
  // The third file's record has 12 bytes: 8 written and 4 zeroed. Bytes 12 to 23 belong to record
  // 2 and keep 0x30.
  std::fill(after[2].begin() + 8, after[2].begin() + 12, 0);
  return after;
}

TEST_F(WinUpdate, AnUpdateOfFilesWithTheirOwnRecordLengthsCommitsAndRemovesItsJournal) {
  ASSERT_EQ(update(), 0);
  EXPECT_EQ(disk(), std::vector<Bytes>(originals, originals + 3)) << "nothing is written before the commit";
  ASSERT_EQ(platform::journal_commit(), 0) << platform::journal_failure().action << " "
                                           << platform::journal_failure().file;
  EXPECT_FALSE(journal_left());
  EXPECT_EQ(disk(), updated(originals));
}

TEST_F(WinUpdate, AFailureAtTheJournalsRemovalRollsTheUpdateBack) {
  // Set before update() because the held writes already count as steps; the removal is step 9.
  platform::set_write_fault(kRemovalStep, platform::WriteFault::Fail, ENOSPC);
  ASSERT_EQ(update(), 0);
  EXPECT_EQ(platform::journal_commit(), ENOSPC);
  EXPECT_EQ(platform::journal_failure().action, "remove");
  EXPECT_TRUE(journal_left());
  // All three files already have their new contents when the removal fails. The journal still
  // there is what lets the rollback restore them.
  EXPECT_EQ(disk(), updated(originals));
  EXPECT_EQ(platform::journal_rollback(), 0);
  EXPECT_FALSE(journal_left());
  // The comparison includes file lengths, so the second file must shrink from 32 bytes back to 24.
  EXPECT_EQ(disk(), std::vector<Bytes>(originals, originals + 3));
}

TEST_F(WinPlatform, ScratchFilesWorkAndLeaveNothingBehind) {
  const fs::path temp = dir / "temp";
  fs::create_directory(temp);
  // Read before the variables change, and put back later, because the next test's SetUp makes its
  // folder under the temporary path while this one is deleted with the test.
  const std::string kept = fs::temp_directory_path().string();
  set_temp_folder(temp.string());
  ASSERT_EQ(platform::open_direct(20, "", platform::FileStatus::Scratch, 2), 0);
  ASSERT_EQ(platform::open_sequential(21, "", platform::FileStatus::Scratch, platform::FileForm::Formatted, false), 0);
  ASSERT_EQ(platform::write_direct(20, 3, as_span(kTricky)), 0);
  ASSERT_EQ(platform::write_record(21, "SCRATCH"), 0);
  Bytes back(8);
  ASSERT_EQ(platform::read_direct(20, 3, std::as_writable_bytes(std::span(back))), 0);
  EXPECT_EQ(back, kTricky);
  ASSERT_EQ(platform::rewind_unit(21), 0);
  std::array<char, 8> rec{};
  ASSERT_EQ(platform::read_record(21, rec), 0);
  EXPECT_EQ(std::string_view(rec.data(), rec.size()), "SCRATCH ");
  EXPECT_EQ(platform::close_unit(20, true), 0);
  EXPECT_EQ(platform::close_unit(21, true), 0);
  set_temp_folder(kept);
  // Checked after both units are closed, since a scratch file may have a folder entry while it is
  // in use.
  EXPECT_TRUE(fs::is_empty(temp));
}

TEST_F(WinPlatform, TheDatabaseLockLeavesTheRecordsFreeToReadAndWrite) {
  const std::string name = path("l.nv1");
  write_bytes(name, Bytes(16, 0));
  ASSERT_EQ(platform::lock_file(name), 0);
  ASSERT_EQ(platform::lock_file(name), 0) << "a lock held is kept";
  // Windows enforces a byte-range lock against other handles, even those of the same process. A
  // lock lying over the records would make the write and read below fail.
  ASSERT_EQ(platform::open_direct(12, name, platform::FileStatus::Old, 2), 0);
  ASSERT_EQ(platform::write_direct(12, 2, as_span(kTricky)), 0);
  Bytes back(8);
  ASSERT_EQ(platform::read_direct(12, 2, std::as_writable_bytes(std::span(back))), 0);
  EXPECT_EQ(back, kTricky);
  ASSERT_EQ(platform::close_unit(12, true), 0);
  platform::unlock_file();
  Bytes expect(8, 0);
  expect.insert(expect.end(), kTricky.begin(), kTricky.end());
  // The exact comparison also shows that locking neither added nor changed bytes: the file still
  // has its 16.
  EXPECT_EQ(file_bytes(name), expect);
}

TEST(WinAddressSpace, ReservedSpaceIsCommittedUsedAndGivenBack) {
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  auto* const at = static_cast<unsigned char*>(platform::space_reserve(64 * kMiB));
  ASSERT_NE(at, nullptr);
  ASSERT_TRUE(platform::space_commit(at + 2 * kMiB, 2 * kMiB));
  EXPECT_EQ(at[2 * kMiB], 0);
  std::memset(at + 2 * kMiB, 0x5A, 2 * kMiB);
  EXPECT_TRUE(platform::space_decommit(at + 2 * kMiB, 2 * kMiB));
  // The second commit covers 2 to 6 MiB, which is the decommitted range and 2 MiB never committed
  // before. The checks read the first and last byte of the old range, and the write touches the
  // last byte of the new one.
  ASSERT_TRUE(platform::space_commit(at + 2 * kMiB, 4 * kMiB));
  EXPECT_EQ(at[2 * kMiB], 0) << "decommitted pages come back as zeros";
  EXPECT_EQ(at[4 * kMiB - 1], 0);
  at[6 * kMiB - 1] = 1;
  platform::space_release(at, 64 * kMiB);
}

TEST(WinClock, TheClockReadsTheLocalDateAndTime) {
  const platform::ClockReading r = platform::clock_now();
  const auto days = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
  const int year = static_cast<int>(std::chrono::year_month_day(days).year());
  EXPECT_NEAR(r.year, year, 1) << "the local date is at most a day from the universal one";
  EXPECT_TRUE(r.month >= 1 && r.month <= 12 && r.day >= 1 && r.day <= 31);
  EXPECT_TRUE(r.hours >= 0 && r.hours <= 23 && r.minutes >= 0 && r.minutes <= 59);
  // A seconds value of 60 is allowed because the C library's broken-down time permits a leap
  // second.
  EXPECT_TRUE(r.seconds >= 0 && r.seconds <= 60 && r.hundredths >= 0 && r.hundredths <= 99);
}

TEST_F(WinPlatform, TheFolderSyncAnswersForAFolderAndFailsForAMissingOne) {
  const int64_t before = platform::sync_count();
  // The file x.nv1 does not exist; the call needs just its folder. The count is compared with its
  // earlier value because other tests in the process may have raised it.
  EXPECT_EQ(platform::sync_folder_of(path("x.nv1")), 0);
  EXPECT_EQ(platform::sync_count(), before + 1);
  EXPECT_EQ(platform::sync_folder_of(path("missing/x.nv1")), ENOENT);
  // The result is a status, so 0 means that the folder can be written.
  EXPECT_EQ(platform::folder_writable(lib_path(dir)), 0);
}

}  // namespace
