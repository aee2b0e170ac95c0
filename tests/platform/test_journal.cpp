// Protected updates of three direct-access files: after a commit the files
// hold every write; after a failed write or sync, a fatal stop or a kill at
// any step of the update, and the recovery that follows, they hold exactly
// what they held before it. Held writes read back; an update that changes
// nothing touches and syncs nothing. Also torn journals, journals of other
// files, names that are not a journal's, and read-only files or folders.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/fdio.h"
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
// Counted steps of the update: the ten record writes (held), then at the
// commit the journal's write, the writes of the eight records changed and
// the removal of the journal.
constexpr int64_t kHeldSteps = 10;
constexpr int64_t kJournalStep = kHeldSteps + 1;
constexpr int64_t kUpdateSteps = kHeldSteps + 1 + 8 + 1;
// Syncs of the commit: the journal, its folder, the three files, the folder.
constexpr int64_t kUpdateSyncs = 6;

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
  // the begin and one after, record 2 of every file read, every step
  // written, the units closed, the update committed. Returns the first
  // failing status, 0 once committed.
  int run_update() const {
    int status = 0;
    for (std::size_t f = 0; f < 2 && status == 0; ++f) status = open(f);
    if (status == 0) status = platform::journal_begin(views);
    if (status == 0) status = open(2);
    for (std::size_t f = 0; f < 3 && status == 0; ++f) {
      std::vector<int32_t> w(static_cast<std::size_t>(kFiles[f].record_words));
      status = platform::read_direct(kFiles[f].unit, 2, std::as_writable_bytes(std::span(w)));
    }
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
  const int64_t syncs = platform::sync_count();
  ASSERT_EQ(run_update(), 0);
  EXPECT_EQ(images(), after);
  EXPECT_FALSE(fs::exists(journal()));
  EXPECT_EQ(platform::sync_count() - syncs, kUpdateSyncs);

  // Begun, an update writes nothing (the journal is made by the commit), and
  // a second update cannot start over it.
  put_images(before);
  ASSERT_EQ(platform::journal_begin(views), 0);
  EXPECT_FALSE(fs::exists(journal()));
  EXPECT_EQ(platform::journal_begin(views), platform::kIoJournalActive);
  EXPECT_EQ(platform::journal_recover(views), platform::kIoJournalActive);
  ASSERT_EQ(platform::journal_commit(), 0);
  EXPECT_EQ(images(), before);
}

// Held writes are what the record layer reads back until the commit, which
// alone reaches the files.
TEST_F(Journal, HeldWritesReadBackAndReachTheFilesAtTheCommit) {
  for (std::size_t f = 0; f < 3; ++f) ASSERT_EQ(open(f), 0);
  ASSERT_EQ(platform::journal_begin(views), 0);
  auto write = [&](std::size_t f, int64_t record, const std::vector<int32_t>& w) {
    return platform::write_direct(kFiles[f].unit, record, std::as_bytes(std::span(w)));
  };
  auto read = [&](std::size_t f, int64_t record, int words, std::vector<int32_t>& w) {
    w.assign(static_cast<std::size_t>(words), -1);
    return platform::read_direct(kFiles[f].unit, record, std::as_writable_bytes(std::span(w)));
  };
  ASSERT_EQ(write(0, 2, {11, 12}), 0);
  ASSERT_EQ(write(0, 2, {21, 22, 23}), 0);  // the later image replaces the earlier
  ASSERT_EQ(write(0, 7, {71}), 0);          // past the end (five records)
  std::vector<int32_t> w;
  ASSERT_EQ(read(0, 2, 4, w), 0);
  EXPECT_EQ(w, (std::vector<int32_t>{21, 22, 23, 0}));
  ASSERT_EQ(read(0, 2, 1, w), 0);
  EXPECT_EQ(w, std::vector<int32_t>{21});
  ASSERT_EQ(read(0, 6, 4, w), 0);  // between the old end and a held record
  EXPECT_EQ(w, std::vector<int32_t>(4, 0));
  ASSERT_EQ(read(0, 7, 2, w), 0);
  EXPECT_EQ(w, (std::vector<int32_t>{71, 0}));
  EXPECT_EQ(read(0, 8, 1, w), EIO);  // past the end with the held writes
  ASSERT_EQ(read(0, 3, 4, w), 0);    // untouched: from the file
  for (std::size_t i = 0; i < 16; ++i) {
    EXPECT_EQ(static_cast<unsigned char>(static_cast<uint32_t>(w[i / 4]) >> (8 * (i % 4))), before[0][32 + i]);
  }
  EXPECT_EQ(images(), before);

  // Another record length on a file with held records is refused.
  ASSERT_EQ(platform::open_direct(20, names[0], platform::FileStatus::Old, 2), 0);
  EXPECT_EQ(platform::read_direct(20, 1, std::as_writable_bytes(std::span(w).first(1))), platform::kIoBadRequest);
  ASSERT_EQ(platform::close_unit(20, true), 0);

  for (std::size_t f = 0; f < 3; ++f) ASSERT_EQ(platform::close_unit(kFiles[f].unit, true), 0);
  ASSERT_EQ(platform::journal_commit(), 0);
  const Image file = read_file(names[0]);
  ASSERT_EQ(file.size(), 7u * 16);
  EXPECT_EQ(file[16], 21);
  EXPECT_EQ(file[28], 0);
  EXPECT_EQ(Image(file.begin() + 80, file.begin() + 96), Image(16, 0));
  EXPECT_EQ(file[96], 71);
}

// An update that rewrites every record as it stands, or changes one and
// writes it back, touches no file (bytes and modification times), makes no
// journal and syncs nothing; changing one file syncs the journal, the
// folder, that file and the folder again.
TEST_F(Journal, SyncsFollowTheFilesReallyChanged) {
  struct Case {
    const char* what;
    int changed_file;  // -1: none
    int64_t syncs;
  };
  const Case cases[] = {{"nothing changed", -1, 0}, {"one file changed", 1, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put_images(before);
    const auto past = fs::file_time_type::clock::now() - std::chrono::hours(24);
    for (const std::string& name : names) fs::last_write_time(name, past);
    const int64_t syncs = platform::sync_count();
    for (std::size_t f = 0; f < 3; ++f) ASSERT_EQ(open(f), 0);
    ASSERT_EQ(platform::journal_begin(views), 0);
    for (std::size_t f = 0; f < 3; ++f) {
      const auto record_bytes = static_cast<std::size_t>(4 * kFiles[f].record_words);
      for (std::size_t at = 0; at + record_bytes <= kFiles[f].size; at += record_bytes) {
        const auto record = static_cast<int64_t>(at / record_bytes + 1);
        Image bytes(before[f].begin() + static_cast<std::ptrdiff_t>(at),
                    before[f].begin() + static_cast<std::ptrdiff_t>(at + record_bytes));
        if (static_cast<int>(f) == c.changed_file && record == 1) {
          bytes[0] ^= 1;
          ASSERT_EQ(platform::write_direct(kFiles[f].unit, record, std::as_bytes(std::span(bytes))), 0);
        } else {
          bytes[0] ^= 1;  // changed, then written back as it was
          ASSERT_EQ(platform::write_direct(kFiles[f].unit, record, std::as_bytes(std::span(bytes))), 0);
          bytes[0] ^= 1;
          ASSERT_EQ(platform::write_direct(kFiles[f].unit, record, std::as_bytes(std::span(bytes))), 0);
        }
      }
    }
    for (std::size_t f = 0; f < 3; ++f) ASSERT_EQ(platform::close_unit(kFiles[f].unit, true), 0);
    ASSERT_EQ(platform::journal_commit(), 0);
    EXPECT_EQ(platform::sync_count() - syncs, c.syncs);
    EXPECT_FALSE(fs::exists(journal()));
    for (std::size_t f = 0; f < 3; ++f) {
      const bool changed = static_cast<int>(f) == c.changed_file;
      EXPECT_EQ(read_file(names[f]) != before[f], changed) << f;
      EXPECT_EQ(fs::last_write_time(names[f]) != past, changed) << f;
    }
  }
}

// A write that fails half-done (a full disk, an I/O error) is followed by the
// caller's fatal report, whose stop closes the units: that rolls back.
TEST_F(Journal, FailedWriteAtEveryStepIsRolledBackByTheStop) {
  int64_t n = 1;
  for (;; ++n) {
    ASSERT_LE(n, kUpdateSteps + 1);
    put_images(before);
    platform::set_write_fault(n, platform::WriteFault::Fail, ENOSPC);
    const int status = run_update();
    if (status == 0) break;
    EXPECT_EQ(status, ENOSPC) << "fault at step " << n;
    if (n > kHeldSteps) {
      // The commit's failure names the journal, then the file of each
      // changed record in turn (three, two and three of them), then the
      // journal (its removal).
      const std::size_t file = n < kJournalStep + 4 ? 0 : n < kJournalStep + 6 ? 1 : 2;
      const std::string failed = n == kJournalStep || n == kUpdateSteps ? journal().string() : names[file];
      EXPECT_EQ(platform::journal_failure().file, failed) << "fault at step " << n;
      EXPECT_EQ(platform::journal_failure().error, ENOSPC) << "fault at step " << n;
    }
    platform::close_all_units();
    EXPECT_EQ(images(), before) << "fault at step " << n;
    EXPECT_FALSE(fs::exists(journal())) << "fault at step " << n;
  }
  EXPECT_EQ(n, kUpdateSteps + 1);
  EXPECT_EQ(platform::write_steps(), kUpdateSteps);
  EXPECT_EQ(images(), after);
}

// A failed sync of the commit before the journal's removal rolls back; a
// failed last sync, after it, leaves the update complete but unconfirmed.
TEST_F(Journal, FailedSyncAtEveryPlaceOfTheCommit) {
  for (int64_t n = 1; n <= kUpdateSyncs; ++n) {
    SCOPED_TRACE(n);
    put_images(before);
    platform::set_sync_fault(n, EIO);
    const int status = run_update();
    platform::set_sync_fault(0, 0);
    const bool last = n == kUpdateSyncs;
    EXPECT_EQ(status, last ? platform::kIoJournalUnconfirmed : EIO);
    EXPECT_EQ(platform::journal_failure().action, "sync");
    EXPECT_EQ(platform::journal_failure().file,
              n == 1 ? journal().string() : n == 2 || last ? dir.string() : names[static_cast<std::size_t>(n - 3)]);
    platform::close_all_units();
    EXPECT_EQ(images(), last ? after : before);
    EXPECT_FALSE(fs::exists(journal()));
  }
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

// A kill at every step in turn: before the commit nothing was written; from
// the journal's write on (torn, or a torn record, or before the journal's
// removal) the journal stays, and the next open - its recovery alone, or the
// begin of its update - gives back the files as before. Unkilled, the update
// is complete.
TEST_F(Journal, KillAtEveryStepIsUndoneByTheNextOpen) {
  for (int64_t n = 1; n <= kUpdateSteps + 1; ++n) {
    put_images(before);
    const int status = in_child([&] {
      platform::set_write_fault(n, platform::WriteFault::Kill);
      return run_update();
    });
    const bool killed = n <= kUpdateSteps;
    EXPECT_EQ(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL, killed) << "kill at step " << n;
    EXPECT_EQ(fs::exists(journal()), killed && n >= kJournalStep) << "kill at step " << n;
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
  // Killed while writing the first record, the journal complete: had the
  // journal been cut anywhere before any record was written - at every byte
  // of the header and the first entry, at and beside the end of every later
  // entry - the files are left as they are.
  in_child([&] {
    platform::set_write_fault(kJournalStep + 1, platform::WriteFault::Kill);
    return run_update();
  });
  const Image first = read_file(journal());
  ASSERT_FALSE(first.empty());
  // Past the magic, the file count, the three reads with their count and the CRC.
  std::size_t end = 8 + 4 + 4 + 3 * (4 + 8 + 8 + 8) + 4;
  for (const std::string& name : names) end += 4 + name.size() + 8 + 8;
  std::vector<std::size_t> cuts;
  for (std::size_t entries = 0; end <= first.size(); ++entries) {
    if (entries == 1) {
      for (std::size_t cut = 0; cut < end; ++cut) cuts.push_back(cut);
    }
    for (std::size_t cut = end - 1; cut <= std::min(end + 1, first.size()); ++cut) cuts.push_back(cut);
    if (end == first.size()) break;
    std::size_t saved = 0;  // the entry's count of saved bytes (u64 after three fields)
    for (int k = 7; k >= 0; --k) saved = saved << 8 | first[end + 20 + static_cast<std::size_t>(k)];
    end += 4 + 8 + 8 + 8 + 2 * saved + 4;
  }
  ASSERT_EQ(end, first.size());
  for (const std::size_t cut : cuts) {
    put_images(before);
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

// The journal's content hash as documented: the 8-byte little-endian words
// (the last one zero-filled) dealt in turn to four lanes, the words past
// the last full group of four to lane 0; then the lanes and the number of
// bytes folded into the hash.
uint64_t reference_hash(Image bytes) {
  constexpr uint64_t kFactor = 0x9e3779b97f4a7c15u;
  const auto mix = [](uint64_t h, uint64_t w) {
    h = (h ^ w) * kFactor;
    return h ^ (h >> 32);
  };
  uint64_t hash = 0xcbf29ce484222325u;
  const std::size_t n = bytes.size();
  bytes.resize((n + 7) / 8 * 8, 0);
  const std::size_t words = bytes.size() / 8, grouped = words / 4 * 4;
  uint64_t lane[4] = {hash, hash + kFactor, hash + 2 * kFactor, hash + 3 * kFactor};
  for (std::size_t w = 0; w < words; ++w) {
    uint64_t word = 0;
    for (int k = 7; k >= 0; --k) word = word << 8 | bytes[8 * w + static_cast<std::size_t>(k)];
    uint64_t& l = lane[w < grouped ? w % 4 : 0];
    l = mix(l, word);
  }
  for (const uint64_t l : lane) hash = mix(hash, l);
  return mix(hash, n);
}

void put(Image& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// The journal's bytes as documented, for an update changing record 1 of the
// second file; then a journal whose header or entry was damaged where no
// record write depends on it.
TEST_F(Journal, JournalLayoutAndDamagedJournals) {
  in_child([&] {
    const std::vector<int32_t> w = step_words(5);
    std::vector<int32_t> r(5);
    if (open(1) != 0 || platform::journal_begin(views) != 0) return 1;
    if (platform::read_direct(kFiles[1].unit, 2, std::as_writable_bytes(std::span(r))) != 0) return 1;
    if (platform::write_direct(kFiles[1].unit, 1, std::as_bytes(std::span(w))) != 0) return 1;
    platform::set_write_fault(2, platform::WriteFault::Kill);  // at the record's write
    return platform::journal_commit();
  });
  Image header(std::begin("DBJRNL03"), std::end("DBJRNL03") - 1);
  put(header, 3, 4);
  for (std::size_t f = 0; f < 3; ++f) {
    put(header, names[f].size(), 4);
    header.insert(header.end(), names[f].begin(), names[f].end());
    put(header, kFiles[f].size, 8);
    put(header, kFiles[f].size, 8);  // the record written lies inside the file
  }
  put(header, 1, 4);  // the read: 20 bytes of the second file at 32
  put(header, 1, 4);
  put(header, 32, 8);
  put(header, 20, 8);
  put(header, reference_hash(Image(before[1].begin() + 32, before[1].begin() + 52)), 8);
  Image entry;
  put(entry, 1, 4);
  put(entry, 32, 8);
  put(entry, 1, 8);
  put(entry, 32, 8);
  entry.insert(entry.end(), before[1].begin(), before[1].begin() + 32);
  for (const int32_t word : step_words(5)) put(entry, static_cast<uint32_t>(word), 4);
  entry.insert(entry.end(), 12, 0);  // the rest of the record
  Image expected = header;
  put(expected, reference_crc(header), 4);
  header.insert(header.end(), entry.begin(), entry.end());
  expected.insert(expected.end(), entry.begin(), entry.end());
  put(expected, reference_crc(header), 4);  // the entry's CRC runs on from the header's
  const Image journal_bytes = read_file(journal());
  ASSERT_EQ(journal_bytes, expected);
  EXPECT_NE(images(), before);  // the record half written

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

// A journal is replayed only onto the files it was made for: other names
// (in another order), or files of its names in a state its update cannot
// leave them in, leave journal and files as they are.
TEST_F(Journal, JournalOfOtherFilesIsLeftAlone) {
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

  struct Case {
    const char* what;
    std::function<void(Images&)> change;
  };
  const Case cases[] = {
      // The third file's second record was read, not written, by the update.
      {"a byte the update read", [](Images& s) { s[2][13] ^= 1; }},
      // The third file's first record: original byte 63, update 0xB9.
      {"a saved byte neither original nor updated", [](Images& s) { s[2][0] = 0x40; }},
      {"a file longer than the update leaves it", [](Images& s) { s[0].push_back(0); }},
      {"a file shorter than before the update", [&](Images& s) { s[1].resize(kFiles[1].size - 1); }},
      {"other contents everywhere",
       [](Images& s) {
         for (Image& image : s) {
           for (unsigned char& b : image) b = static_cast<unsigned char>(b + 1);
         }
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Images state = after;
    c.change(state);
    put_images(state);
    EXPECT_EQ(platform::journal_recover(views), platform::kIoJournalForeign);
    EXPECT_EQ(platform::journal_failure().file, journal().string());
    EXPECT_EQ(read_file(journal()), full);
    EXPECT_EQ(images(), state);
  }
  put_images(after);
  ASSERT_EQ(platform::journal_recover(views), 0);
  EXPECT_EQ(images(), before);
}

// Names holding a NUL byte, as the system reads them, make the journal's
// name the name of a database file (or of their folder): the layer refuses
// to take it, and whatever lies under that name stays.
TEST_F(Journal, JournalNameThatIsNoJournalsIsRefused) {
  const std::string folder = dir.string();
  const std::string nul(3, '\0');
  struct Case {
    const char* what;
    std::string stem;  // the files are the stem followed by 1, 2, 3
    std::string seen;  // the journal's name as the system reads it
  };
  const Case cases[] = {
      {"padded after a file name", names[0] + nul, names[0]},
      {"NUL in the middle", folder + "/DB" + nul + ".nv", folder + "/DB"},
      {"NUL after the folder", folder + "/" + nul + "DB.nv", folder + "/"},
  };
  write_file(dir / "DB", Image(40, 9));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::array<std::string, 3> files;
    std::array<std::string_view, 3> v;
    for (std::size_t f = 0; f < 3; ++f) {
      files[f] = c.stem + static_cast<char>('1' + f);
      v[f] = files[f];
    }
    const Images kept = images();
    EXPECT_EQ(platform::journal_recover(v), platform::kIoJournalName);
    EXPECT_EQ(platform::journal_failure().file, c.seen);
    EXPECT_EQ(platform::journal_begin(v), platform::kIoJournalName);
    EXPECT_EQ(images(), kept);
    EXPECT_EQ(read_file(dir / "DB"), Image(40, 9));
  }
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
