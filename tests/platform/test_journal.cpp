// Protected updates of three direct-access files: after a commit the files
// hold every write; after a failed write, a fatal stop or a kill at any step
// of the update, and the recovery that follows, they hold exactly what they
// held before it. Also torn journals, a journal of other files, and
// read-only files or folders.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/journal.h"
#include "platform/units.h"

namespace fs = std::filesystem;

namespace {

using Image = std::vector<unsigned char>;
using Images = std::array<Image, 3>;

struct DbFile {
  int unit;
  int record_words;
  std::size_t size;  // bytes at the start
};
// The second file ends inside its third record.
constexpr DbFile kFiles[3] = {{11, 4, 80}, {12, 8, 74}, {13, 3, 48}};

struct Step {
  int file;
  int64_t record;
  int words;  // fewer than the record holds: the rest becomes zeros
};
// Overwrites and appends across the three files; file 1 record 2 and file 2
// record 3 (the one across the original end) are written twice; file 1
// record 7 and file 3 record 5 lie beyond the original ends.
constexpr Step kSteps[] = {{0, 2, 4}, {1, 3, 8}, {2, 1, 1}, {0, 2, 3}, {0, 7, 4},
                           {1, 1, 5}, {2, 4, 3}, {2, 5, 2}, {1, 3, 6}, {0, 5, 4}};
// Counted steps of the update: the journal header, one entry for each record
// first overwritten inside the original size (six of them), the ten record
// writes and the removal of the journal at commit.
constexpr int64_t kUpdateSteps = 1 + 6 + 10 + 1;

std::vector<int32_t> step_words(std::size_t k) {
  std::vector<int32_t> w(static_cast<std::size_t>(kSteps[k].words));
  for (std::size_t i = 0; i < w.size(); ++i) w[i] = static_cast<int32_t>(1000 * (k + 1) + i + 1);
  return w;
}

Image read_file(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const fs::path& file, const Image& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Runs fn in a child process, which exits with fn's result; returns the
// child's wait status.
int in_child(const std::function<int()>& fn) {
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(std::min(fn(), 255));
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

class Journal : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "journal-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    for (std::size_t f = 0; f < 3; ++f) {
      names[f] = (dir / ("DB.nv" + std::to_string(f + 1))).string();
      views[f] = names[f];
      for (std::size_t i = 0; i < kFiles[f].size; ++i) before[f].push_back(static_cast<unsigned char>(7 * i + 31 * f + 1));
    }
    // The after-image, written here the way the record layout defines it.
    after = before;
    for (std::size_t k = 0; k < std::size(kSteps); ++k) {
      const Step& s = kSteps[k];
      const auto record_bytes = static_cast<std::size_t>(4 * kFiles[s.file].record_words);
      const auto at = static_cast<std::size_t>(s.record - 1) * record_bytes;
      Image& image = after[static_cast<std::size_t>(s.file)];
      if (image.size() < at + record_bytes) image.resize(at + record_bytes, 0);
      std::fill_n(image.begin() + static_cast<std::ptrdiff_t>(at), record_bytes, 0);
      const std::vector<int32_t> w = step_words(k);
      for (std::size_t i = 0; i < 4 * w.size(); ++i) {
        image[at + i] = static_cast<unsigned char>(static_cast<uint32_t>(w[i / 4]) >> (8 * (i % 4)));
      }
    }
    put_images(before);
  }
  void TearDown() override {
    platform::set_write_fault(0, platform::WriteFault::None);
    platform::close_all_units();
    fs::permissions(dir, fs::perms::owner_all);
    fs::remove_all(dir);
  }

  void put_images(const Images& images) const {
    for (std::size_t f = 0; f < 3; ++f) write_file(names[f], images[f]);
  }
  Images images() const {
    Images out;
    for (std::size_t f = 0; f < 3; ++f) out[f] = read_file(names[f]);
    return out;
  }
  fs::path journal() const { return platform::journal_name(names[0]); }

  int open(std::size_t f) const {
    return platform::open_direct(kFiles[f].unit, names[f], platform::FileStatus::Old, kFiles[f].record_words);
  }

  // The update as an attach and a close drive it: two files opened before
  // the begin and one after, every step written, the units closed, the
  // update committed. Returns the first failing status, 0 once committed.
  int run_update() const {
    int status = 0;
    for (std::size_t f = 0; f < 2 && status == 0; ++f) status = open(f);
    if (status == 0) status = platform::journal_begin(views);
    if (status == 0) status = open(2);
    for (std::size_t k = 0; k < std::size(kSteps) && status == 0; ++k) {
      const std::vector<int32_t> w = step_words(k);
      status = platform::write_direct(kFiles[kSteps[k].file].unit, kSteps[k].record, std::as_bytes(std::span(w)));
    }
    for (std::size_t f = 0; f < 3 && status == 0; ++f) status = platform::close_unit(kFiles[f].unit, true);
    return status == 0 ? platform::journal_commit() : status;
  }

  fs::path dir;
  std::array<std::string, 3> names;
  std::array<std::string_view, 3> views;
  Images before, after;
};

TEST_F(Journal, CommitKeepsEveryWriteAndRemovesTheJournal) {
  ASSERT_EQ(run_update(), 0);
  EXPECT_EQ(images(), after);
  EXPECT_FALSE(fs::exists(journal()));

  // The journal lies beside the files for the length of an update, and a
  // second update cannot start over it.
  put_images(before);
  ASSERT_EQ(platform::journal_begin(views), 0);
  EXPECT_TRUE(fs::exists(journal()));
  EXPECT_EQ(platform::journal_begin(views), platform::kIoJournalActive);
  EXPECT_EQ(platform::journal_recover(views), platform::kIoJournalActive);
  ASSERT_EQ(platform::journal_commit(), 0);
  EXPECT_FALSE(fs::exists(journal()));
  EXPECT_EQ(images(), before);
}

// A write that fails half-done (a full disk, an I/O error) is followed by the
// caller's fatal report, whose stop closes the units: that rolls back.
TEST_F(Journal, FailedWriteAtEveryStepIsRolledBackByTheStop) {
  int64_t n = 1;
  for (;; ++n) {
    ASSERT_LE(n, kUpdateSteps + 1);
    put_images(before);
    platform::set_write_fault(n, platform::WriteFault::Fail);
    const int status = run_update();
    if (status == 0) break;
    EXPECT_EQ(status, EIO) << "fault at step " << n;
    platform::close_all_units();
    EXPECT_EQ(images(), before) << "fault at step " << n;
    EXPECT_FALSE(fs::exists(journal())) << "fault at step " << n;
  }
  EXPECT_EQ(n, kUpdateSteps + 1);
  EXPECT_EQ(platform::write_steps(), kUpdateSteps);
  EXPECT_EQ(images(), after);
}

// A real fatal stop (exit code 15) at every step: the process ends with the
// files as before the update and no journal left.
TEST_F(Journal, FatalStopAtEveryStepLeavesTheFilesAsBefore) {
  for (int64_t n = 1; n <= kUpdateSteps + 1; ++n) {
    put_images(before);
    const int status = in_child([&] {
      platform::set_write_fault(n, platform::WriteFault::Stop);
      return run_update();
    });
    const bool stopped = n <= kUpdateSteps;
    ASSERT_TRUE(WIFEXITED(status)) << "stop at step " << n;
    EXPECT_EQ(WEXITSTATUS(status), stopped ? 15 : 0) << "stop at step " << n;
    EXPECT_EQ(images(), stopped ? before : after) << "stop at step " << n;
    EXPECT_FALSE(fs::exists(journal())) << "stop at step " << n;
  }
}

// A kill tearing the write of every step in turn (the journal header, an
// entry, a record, or coming before the journal's removal): the journal
// stays, and the next open - its recovery alone, or the begin of its update
// - gives back the files as before. Unkilled, the update is complete.
TEST_F(Journal, KillAtEveryStepIsUndoneByTheNextOpen) {
  for (int64_t n = 1; n <= kUpdateSteps + 1; ++n) {
    put_images(before);
    const int status = in_child([&] {
      platform::set_write_fault(n, platform::WriteFault::Kill);
      return run_update();
    });
    const bool killed = n <= kUpdateSteps;
    EXPECT_EQ(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL, killed) << "kill at step " << n;
    EXPECT_EQ(fs::exists(journal()), killed) << "kill at step " << n;
    if (n % 2 == 0) {
      ASSERT_EQ(platform::journal_recover(views), 0) << "kill at step " << n;
    } else {
      ASSERT_EQ(platform::journal_begin(views), 0) << "kill at step " << n;
      ASSERT_EQ(platform::journal_commit(), 0);
    }
    EXPECT_EQ(images(), killed ? before : after) << "kill at step " << n;
    EXPECT_FALSE(fs::exists(journal())) << "kill at step " << n;
  }
}

TEST_F(Journal, TornJournalsAreRecognised) {
  // Killed while writing the first entry, before any record was written: the
  // journal cut at any byte, header or entry, leaves the files as they are.
  in_child([&] {
    platform::set_write_fault(2, platform::WriteFault::Kill);
    return run_update();
  });
  const Image first = read_file(journal());
  ASSERT_FALSE(first.empty());
  for (std::size_t cut = 0; cut <= first.size(); ++cut) {
    write_file(journal(), Image(first.begin(), first.begin() + static_cast<std::ptrdiff_t>(cut)));
    ASSERT_EQ(platform::journal_recover(views), 0) << "cut at " << cut;
    EXPECT_EQ(images(), before) << "cut at " << cut;
    EXPECT_FALSE(fs::exists(journal())) << "cut at " << cut;
  }

  // Killed before removing a complete journal: whatever a crash appends past
  // the last entry is ignored, and a rollback cut short is simply repeated.
  in_child([&] {
    platform::set_write_fault(kUpdateSteps, platform::WriteFault::Kill);
    return run_update();
  });
  const Image full = read_file(journal());
  ASSERT_EQ(images(), after);
  const Image tails[] = {Image(4096, 0), Image(full.end() - 40, full.end()), Image(full.begin() + 12, full.end())};
  const Images half_undone = {before[0], after[1], after[2]};
  for (const Image& tail : tails) {
    for (const Images& state : {after, half_undone}) {
      Image torn = full;
      torn.insert(torn.end(), tail.begin(), tail.end());
      write_file(journal(), torn);
      put_images(state);
      ASSERT_EQ(platform::journal_recover(views), 0);
      EXPECT_EQ(images(), before);
      EXPECT_FALSE(fs::exists(journal()));
    }
  }
}

// CRC-32 of the zip format, bit by bit.
uint32_t reference_crc(const Image& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (const unsigned char b : bytes) {
    crc ^= b;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ ((crc & 1u) != 0 ? 0xEDB88320u : 0u);
  }
  return ~crc;
}

void put(Image& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// The journal's bytes as documented, after the first overwrite of record 1
// of the second file; then a journal whose header or entry was damaged where
// no record write depends on it.
TEST_F(Journal, JournalLayoutAndDamagedJournals) {
  in_child([&] {
    const std::vector<int32_t> w = step_words(5);
    if (open(1) != 0 || platform::journal_begin(views) != 0) return 1;
    return platform::write_direct(kFiles[1].unit, 1, std::as_bytes(std::span(w)));  // then ends, as if killed
  });
  Image header(std::begin("DBJRNL01"), std::end("DBJRNL01") - 1);
  put(header, 3, 4);
  for (std::size_t f = 0; f < 3; ++f) {
    put(header, names[f].size(), 4);
    header.insert(header.end(), names[f].begin(), names[f].end());
    put(header, kFiles[f].size, 8);
  }
  Image entry;
  put(entry, 1, 4);
  put(entry, 32, 8);
  put(entry, 1, 8);
  put(entry, 32, 8);
  entry.insert(entry.end(), before[1].begin(), before[1].begin() + 32);
  Image expected = header;
  put(expected, reference_crc(header), 4);
  header.insert(header.end(), entry.begin(), entry.end());
  expected.insert(expected.end(), entry.begin(), entry.end());
  put(expected, reference_crc(header), 4);  // the entry's CRC runs on from the header's
  const Image journal_bytes = read_file(journal());
  ASSERT_EQ(journal_bytes, expected);

  ASSERT_EQ(platform::journal_recover(views), 0);
  EXPECT_EQ(images(), before);

  // Had the record write not been done, a flipped byte in the header (the
  // first file's size) or in the entry (a saved byte) must not reach the files.
  for (const std::size_t flip : {16 + names[0].size(), expected.size() - 9}) {
    Image damaged = journal_bytes;
    damaged[flip] ^= 0x40;
    write_file(journal(), damaged);
    ASSERT_EQ(platform::journal_recover(views), 0) << "flip at " << flip;
    EXPECT_EQ(images(), before) << "flip at " << flip;
    EXPECT_FALSE(fs::exists(journal())) << "flip at " << flip;
  }
}

TEST_F(Journal, JournalNamingOtherFilesIsLeftAlone) {
  in_child([&] {
    platform::set_write_fault(kUpdateSteps, platform::WriteFault::Kill);
    return run_update();
  });
  const Image full = read_file(journal());
  const std::array<std::string_view, 3> swapped = {views[0], views[2], views[1]};
  EXPECT_EQ(platform::journal_recover(swapped), platform::kIoJournalForeign);
  EXPECT_EQ(platform::journal_begin(swapped), platform::kIoJournalForeign);
  EXPECT_EQ(read_file(journal()), full);
  EXPECT_EQ(images(), after);
}

// Runs as an unprivileged user where permissions would not bind (root).
TEST_F(Journal, ReadOnlyFolderOrFilesRefuseTheBeginWritingNothing) {
  for (const bool folder : {true, false}) {
    SCOPED_TRACE(folder ? "read-only folder" : "read-only files");
    fs::permissions(dir, folder ? fs::perms(0555) : fs::perms(0777));
    for (const std::string& name : names) fs::permissions(name, folder ? fs::perms(0666) : fs::perms(0444));
    const int status = in_child([&] {
      if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 254;
      return platform::journal_begin(views);
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), EACCES);
    EXPECT_FALSE(fs::exists(journal()));
    EXPECT_EQ(images(), before);
  }
}

}  // namespace
