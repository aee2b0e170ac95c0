// The mistakes a user makes at the open, each answered with the error flag
// and a line naming the file and the reason while the run goes on: a work
// name with a typo, blank or given with its extension, and files that
// cannot be read. A database that can be read but not written opens
// read-only and writes nothing back. The message lines reach the report
// file while one is open and standard error while none is.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "access/openstate.h"
#include "platform/filelock.h"
#include "platform/journal.h"
#include "platform/journalfile.h"
#include "platform/units.h"
#include "exportsfixture.h"
#include "lockelsewhere.h"

namespace {

using namespace exptest;
using testsupport::lock_elsewhere;
namespace fs = std::filesystem;

void put(const std::string& name, const std::vector<char>& bytes) {
  std::ofstream(name, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class OpenMistakeTest : public ExportsTest {
 protected:
  std::string folder, db;
  void SetUp() override {
    ExportsTest::SetUp();
    db = build(basic_description("PLANT", json::array({json{{"id", "METHANE"}, {"library", "C1"}}}), {"FEED"}), "db");
    folder = (dir / "db").string();
    // Other users may reach the folders (the checks below run as one).
    fs::permissions(dir, fs::perms(0755));
  }
  int open_with(const std::string& path, const std::string& work, int& iout) {
    int ierr = -1;
    PAOPEN(path.data(), static_cast<int>(path.size()), work.data(), static_cast<int>(work.size()), &iout, &ierr);
    return ierr;
  }

  // In a child process: the open of the database is refused with the one
  // line given, IOUT unchanged, every file and folder under the test's
  // folder as it was, the lock released; then, once mend has run, the good
  // database opens in the same process and reads (its one component).
  std::string refused_then_reads(const std::string& line, const std::string& good,
                                 const std::function<void()>& mend) {
    const auto before = folder_files(dir);
    return in_child(!kUnprivileged, [&] {
      observed().clear();
      int iout = 77;
      const int ierr = open_with(db, folder + "/novrk", iout);
      const std::vector<std::string> lines = observed();
      const bool untouched = folder_files(dir) == before;
      const int lock = lock_elsewhere(db + ".nv1");
      mend();
      int iout2 = 0;
      const int opened = open_with(good, (fs::path(good).parent_path() / "novrk").string(), iout2);
      int ncomp = 0, nstrm = 0, nunit = 0, istat = -1;
      PAMISC(&ncomp, &nstrm, &nunit, &istat);
      PACLOS();
      return first_failed({{ierr == 1, "error flag " + std::to_string(ierr)},
                           {iout == 77, "IOUT changed"},
                           {lines == std::vector<std::string>{line}, "lines:\n" + joined(lines)},
                           {untouched, "a file or folder was changed"},
                           {lock == 0, "another process finds the database locked"},
                           {opened == 0, "the good database does not open after"},
                           {istat == 0 && ncomp == 1, "the good database does not read after"}});
    });
  }

  // The bytes of the three database files, and putting them back.
  using Images = std::array<std::vector<char>, 3>;
  std::array<std::string, 3> names() const { return {db + ".nv1", db + ".nv2", db + ".nv3"}; }
  Images images() const {
    Images i;
    for (std::size_t f = 0; f < 3; ++f) i[f] = file_bytes(names()[f]);
    return i;
  }
  void restore(const Images& i) const {
    for (std::size_t f = 0; f < 3; ++f) put(names()[f], i[f]);
  }

  // A session's close killed before its last step, the journal's removal:
  // every record is written and the journal stays beside the files. The
  // files are then restored; crashed receives them as the kill left them,
  // and the journal's bytes are returned.
  std::vector<char> killed_close(Images& crashed) {
    const Images whole = images();
    int iout = 0;
    EXPECT_EQ(open_with(db, folder + "/novrk", iout), 0);
    platform::set_write_fault(0, platform::WriteFault::None);
    PACLOS();
    const int64_t steps = platform::write_steps();
    restore(whole);
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
      int unit = 0;
      if (open_with(db, folder + "/novrk", unit) == 0) {
        platform::set_write_fault(steps, platform::WriteFault::Kill);
        PACLOS();
      }
      ::_exit(1);
    }
    int killed = 0;
    EXPECT_EQ(::waitpid(pid, &killed, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(killed) && WTERMSIG(killed) == SIGKILL);
    const std::string journal = platform::journal_name(db + ".nv1");
    EXPECT_TRUE(fs::is_regular_file(journal));
    crashed = images();
    EXPECT_NE(crashed, whole);
    std::vector<char> bytes = file_bytes(journal);
    fs::remove(journal);
    restore(whole);
    return bytes;
  }
  // The journal cut inside its first entry: none of the saved records is left.
  static std::vector<char> torn(const std::vector<char>& journal) {
    const platform::JournalImage parsed = platform::read_journal(std::as_bytes(std::span(journal)));
    EXPECT_TRUE(parsed.valid);
    if (parsed.entries.empty()) return {};
    const auto first = parsed.entries[0].original.data() - reinterpret_cast<const std::byte*>(journal.data());
    return {journal.begin(), journal.begin() + first + 8};
  }
};

TEST_F(OpenMistakeTest, WorkNameMistakesAreToldAndNothingIsOpened) {
  struct Case {
    const char* what;
    std::string work;
    std::vector<std::string> lines;
  };
  const std::string without = "GIVE THE WORK NAME WITHOUT ITS EXTENSION";
  const std::vector<Case> cases = {
      {"a typo", folder + "/nosuch",
       {"MESSAGE FILE NOT FOUND: " + folder + "/nosuch.err", "SUPPORT FILE NOT FOUND: " + folder + "/nosuch.sp1"}},
      {"blank", "   ",
       {"MESSAGE FILE NOT FOUND: \\NKCALC\\novrk.err - NO WORK NAME WAS GIVEN",
        "SUPPORT FILE NOT FOUND: \\NKCALC\\novrk.sp1 - NO WORK NAME WAS GIVEN"}},
      {"the support file's name", folder + "/novrk.sp1",
       {"SUPPORT FILE NOT FOUND: " + folder + "/novrk.sp11 - " + without}},
      {"the message file's name", folder + "/novrk.err",
       {"SUPPORT FILE NOT FOUND: " + folder + "/novrk.err1 - " + without}},
  };
  const auto before = folder_files(dir);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    observed().clear();
    int iout = 77;
    EXPECT_EQ(open_with(db, c.work, iout), 1);
    EXPECT_EQ(iout, 77);
    EXPECT_EQ(observed(), c.lines);
    EXPECT_EQ(folder_files(dir), before) << "nothing opened, nothing written";
  }
  int iout = 0;
  EXPECT_EQ(open_with(db, folder + "/novrk", iout), 0);
}

TEST_F(OpenMistakeTest, FilesThatCannotBeReadAreTold) {
  struct Case {
    std::string file, line;
  };
  const std::vector<Case> cases = {
      {db + ".nv2", "DATABASE FILE CANNOT BE READ: " + db + ".nv2"},
      {folder + "/novrk.err", "MESSAGE FILE CANNOT BE READ: " + folder + "/novrk.err"},
      {folder + "/novrk.sp1", "SUPPORT FILE CANNOT BE READ: " + folder + "/novrk.sp1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    fs::permissions(c.file, fs::perms::none);
    const std::string failed = in_child(kUnprivileged, [&] {
      observed().clear();
      int iout = 77;
      const int ierr = open_with(db, folder + "/novrk", iout);
      return first_failed({{ierr == 1, "error flag " + std::to_string(ierr)},
                           {iout == 77, "IOUT changed"},
                           {observed() == std::vector<std::string>{c.line}, "lines:\n" + joined(observed())},
                           {!fs::exists(db + ".pds"), "a report file was written"}});
    });
    EXPECT_EQ(failed, "");
    fs::permissions(c.file, fs::perms(0644));
  }
}

// A support file emptied or cut short (a broken copy) is refused like a
// missing one, and the run goes on (its first read used to end it). So is
// a file of another group, or of another record size, in its place (its
// header's group word, word 1, or its record length, word 21, not the
// support file's): its records would be read at the wrong places.
TEST_F(OpenMistakeTest, ASupportFileEmptyOrCutShortIsRefused) {
  const std::string support = folder + "/novrk.sp1";
  const std::vector<char> whole = file_bytes(support);
  const std::size_t record = 1000;  // 250 words
  ASSERT_GT(whole.size(), 4 * record);
  const std::string line = "SUPPORT FILE IS EMPTY OR INCOMPLETE: " + support +
                           " - COPY IT AGAIN FROM THE LIBRARY'S INSTALLATION";
  std::vector<std::pair<std::string, std::vector<char>>> broken;
  for (const std::size_t size : {std::size_t{0}, std::size_t{100}, 2 * record, 3 * record, whole.size() / 2,
                                 whole.size() - record, whole.size() - 1})
    broken.emplace_back("cut to " + std::to_string(size), std::vector<char>(whole.begin(), whole.begin() + size));
  for (const auto& [word, change] : {std::pair<std::size_t, int32_t>{0, 1}, {20, 250}}) {
    std::vector<char> changed = whole;
    int32_t value = 0;
    std::memcpy(&value, changed.data() + 4 * word, 4);
    value += change;
    std::memcpy(changed.data() + 4 * word, &value, 4);
    broken.emplace_back("header word " + std::to_string(word + 1) + " changed", changed);
  }
  for (const auto& [what, bytes] : broken) {
    SCOPED_TRACE(what);
    std::ofstream(support, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    const auto before = folder_files(dir);
    const std::string failed = in_child(!kUnprivileged, [&] {
      observed().clear();
      int iout = 77;
      const int ierr = open_with(db, folder + "/novrk", iout);
      return first_failed({{ierr == 1, "error flag " + std::to_string(ierr)},
                           {iout == 77, "IOUT changed"},
                           {observed() == std::vector<std::string>{line}, "lines:\n" + joined(observed())},
                           {folder_files(dir) == before, "a file was written"}});
    });
    EXPECT_EQ(failed, "");
  }
  std::ofstream(support, std::ios::binary | std::ios::trunc)
      .write(whole.data(), static_cast<std::streamsize>(whole.size()));
  int iout = 0;
  EXPECT_EQ(open_with(db, folder + "/novrk", iout), 0);
}

// A database whose headers show that the open cannot read it - written by
// another product or version, a file emptied or cut short by a broken copy,
// a first file without a database header, a header that marks the database
// read-only (word 3) or names a master block no database can have (its key,
// word 6, outside the three files' blocks; its length, word 5, outside what
// a master block takes) - is refused at the door: the error flag, one line
// naming the file and the cause, the folder as it was (no report file, no
// journal), the lock released, and the run goes on to open the database
// once it is whole again and read it (such a database used to end the run).
TEST_F(OpenMistakeTest, ADatabaseItsHeadersRefuseIsToldAndTheRunGoesOn) {
  const std::string nv1 = db + ".nv1", nv2 = db + ".nv2", nv3 = db + ".nv3";
  const std::vector<std::string> names{nv1, nv2, nv3};
  std::vector<std::vector<char>> whole;
  for (const std::string& n : names) whole.push_back(file_bytes(n));
  // The builder writes a header record and a free-space map of 125 words
  // each, then the records the map counts as used in each file.
  const std::size_t record = 500;
  ASSERT_GT(whole[0].size(), 2 * record);
  ASSERT_EQ(whole[0].size() % record, 0u);
  ASSERT_GT(whole[1].size(), 0u);
  ASSERT_GT(whole[2].size(), 0u);
  // Header words 31 to 33 and 34 to 36 hold the product and version texts.
  const auto text = [&](std::size_t word, std::string t) {
    std::vector<char> b = whole[0];
    t.resize(12, ' ');
    std::copy(t.begin(), t.end(), b.begin() + static_cast<std::ptrdiff_t>(4 * word));
    return b;
  };
  const auto cut = [&](std::size_t file, std::size_t size) {
    return std::vector<char>(whole[file].begin(), whole[file].begin() + static_cast<std::ptrdiff_t>(size));
  };
  const auto word = [&](std::size_t w, int32_t value) {
    std::vector<char> b = whole[0];
    std::memcpy(b.data() + 4 * w, &value, 4);
    return b;
  };
  int32_t length = 0, key = 0;
  std::memcpy(&length, whole[0].data() + 4 * 4, 4);
  std::memcpy(&key, whole[0].data() + 4 * 5, 4);
  ASSERT_GE(length, 22);
  ASSERT_LE(length, 500);
  ASSERT_GE(key / 1000000, 211);
  ASSERT_LE(key / 1000000, 213);
  const auto master = [&](int32_t k, int32_t l) {
    return "DATABASE HEADER NAMES AN IMPOSSIBLE MASTER BLOCK: " + nv1 + " - KEY " + std::to_string(k) + ", LENGTH " +
           std::to_string(l) + "; COPY THE DATABASE AGAIN";
  };
  std::vector<char> reversed = whole[0];
  std::reverse(reversed.begin(), reversed.begin() + 4);  // the group word, byte by byte
  const std::string incomplete = "DATABASE FILE IS EMPTY OR INCOMPLETE: ", again = " - COPY THE DATABASE AGAIN";
  struct Case {
    std::string what;
    std::size_t file;
    std::vector<char> bytes;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"another product", 0, text(30, "ANOTHER"), "Database was generated by ANOTHER: " + nv1},
      {"version 5.x", 0, text(33, "5.x"), "Database was generated by NOVRAK version 5.0X: " + nv1},
      {"version 1.0", 0, text(33, "1.0"), "Database was generated by NOVRAK version 4.0: " + nv1},
      {"empty .nv1", 0, {}, incomplete + nv1 + again},
      {"empty .nv2", 1, {}, incomplete + nv2 + again},
      {"empty .nv3", 2, {}, incomplete + nv3 + again},
      {".nv1 within its header", 0, cut(0, 100), incomplete + nv1 + again},
      {".nv1 within its map", 0, cut(0, record + 100), incomplete + nv1 + again},
      {".nv1 short of a record", 0, cut(0, whole[0].size() - record), incomplete + nv1 + again},
      {".nv1 short of a byte", 0, cut(0, whole[0].size() - 1), incomplete + nv1 + again},
      {".nv2 short of a byte", 1, cut(1, whole[1].size() - 1), incomplete + nv2 + again},
      {".nv3 cut to half", 2, cut(2, whole[2].size() / 2), incomplete + nv3 + again},
      {"byte order", 0, reversed, "DATABASE FILE WAS CREATED ON AN INCOMPATIBLE HARDWARE PLATFORM: " + nv1},
      {"read-only flag", 0, word(2, 1),
       "DATABASE IS MARKED READ-ONLY IN ITS HEADER: " + nv1 + " - EVERY SESSION WRITES INTO THE DATABASE"},
      // A block key is file code (211 to 213) x 1,000,000 + record number;
      // records 1 and 2 of the first file hold the header and the map.
      {"no master block", 0, word(5, 990000000), master(990000000, length)},
      {"master key in a fourth file", 0, word(5, 214000003), master(214000003, length)},
      {"master key on the header", 0, word(5, 211000001), master(211000001, length)},
      {"master key on the map", 0, word(5, 211000002), master(211000002, length)},
      {"master key without a record", 0, word(5, 212000000), master(212000000, length)},
      {"master key 0", 0, word(5, 0), master(0, length)},
      {"master key negative", 0, word(5, -211000003), master(-211000003, length)},
      {"master length 0", 0, word(4, 0), master(key, 0)},
      {"master length negative", 0, word(4, -1), master(key, -1)},
      {"master length within a block header", 0, word(4, 21), master(key, 21)},
      {"master length over 500", 0, word(4, 501), master(key, 501)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put(names[c.file], c.bytes);
    EXPECT_EQ(refused_then_reads(c.line, db, [&] { put(names[c.file], whole[c.file]); }), "");
    put(names[c.file], whole[c.file]);
  }
}

// A database of an older version whose interrupted update left its journal
// beside the files is refused at the door as well, once the journal has put
// the files back: the update had torn the header so that it read as this
// version's, and the files are told as the open would read them. The
// folder is then as it was before the update (files, no journal, no report
// file) and the run goes on (the open used to identify such files only
// after the replay, and end the run).
TEST_F(OpenMistakeTest, AnOlderDatabaseWithAJournalIsRefusedOnceTheJournalIsReplayed) {
  const std::string nv1 = db + ".nv1";
  const std::array<std::string, 3> names = {nv1, db + ".nv2", db + ".nv3"};
  const std::array<std::string_view, 3> views = {names[0], names[1], names[2]};
  // Header words 34 to 36 hold the version text; the first file's records
  // are 125 words.
  constexpr std::size_t kVersionByte = 4 * 33;
  constexpr int kRecordWords = 125;
  const auto version = [](std::vector<char> record, const std::string& v) {
    std::string t = v;
    t.resize(12, ' ');
    std::copy(t.begin(), t.end(), record.begin() + kVersionByte);
    return record;
  };
  put(nv1, version(file_bytes(nv1), "5.0"));
  const auto before = folder_files(dir);

  // The update writes the header record with this version's word and is
  // killed while its commit writes that record (step 1 the journal, 2 the
  // record): half of the record, the version word in it, reaches the file.
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    constexpr int unit = 90;
    std::vector<char> header(4 * kRecordWords);
    int status = platform::open_direct(unit, nv1, platform::FileStatus::Old, kRecordWords);
    if (status == 0) status = platform::journal_begin(views);
    if (status == 0) status = platform::read_direct(unit, 1, std::as_writable_bytes(std::span(header)));
    header = version(header, "5.11");
    if (status == 0) status = platform::write_direct(unit, 1, std::as_bytes(std::span(header)));
    if (status == 0) status = platform::close_unit(unit, true);
    platform::set_write_fault(2, platform::WriteFault::Kill);
    if (status == 0) platform::journal_commit();
    ::_exit(1);
  }
  int killed = 0;
  ASSERT_EQ(::waitpid(pid, &killed, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(killed) && WTERMSIG(killed) == SIGKILL);
  ASSERT_TRUE(fs::exists(platform::journal_name(nv1)));
  const std::vector<char> torn = file_bytes(nv1);
  ASSERT_EQ(std::string(torn.begin() + kVersionByte, torn.begin() + kVersionByte + 12), "5.11        ");

  const std::string failed = in_child(!kUnprivileged, [&] {
    observed().clear();
    int iout = 77;
    const int ierr = open_with(db, folder + "/novrk", iout);
    const std::vector<std::string> lines = observed();
    return first_failed(
        {{ierr == 1, "error flag " + std::to_string(ierr)},
         {iout == 77, "IOUT changed"},
         {lines == std::vector<std::string>{"Database was generated by NOVRAK version 5.0: " + nv1},
          "lines:\n" + joined(lines)},
         {folder_files(dir) == before, "the folder is not as it was before the update"},
         {lock_elsewhere(nv1) == 0, "another process finds the database locked"}});
  });
  EXPECT_EQ(failed, "");
}

// A journal beside the database that the open cannot use is refused at the
// door: one made for another state of the files (a client killed during its
// close, the database then copied again from another saved state), one
// torn beside the files its update had written (a broken copy of the
// crashed folder), a folder in its place. The error flag, one line naming
// the journal and the cause, every file and folder as it was, the lock
// released, and the run goes on to open another database and read it
// (such a journal used to end the run). A journal that belongs to the
// files is replayed as before.
TEST_F(OpenMistakeTest, AJournalTheOpenCannotUseIsRefusedAndTheRunGoesOn) {
  const std::string nv1 = db + ".nv1", journal = platform::journal_name(nv1);
  const Images whole = images();
  // Another saved state of the database: the same plant under another title.
  json d = basic_description("PLANT", json::array({json{{"id", "METHANE"}, {"library", "C1"}}}), {"FEED"});
  d["problem"] = json{{"title", json{{"project", "ANOTHER"}}}};
  const std::string other = build(d, "other");
  Images another;
  for (std::size_t f = 0; f < 3; ++f) another[f] = file_bytes(other + ".nv" + std::to_string(f + 1));
  ASSERT_NE(another, whole);

  Images crashed;
  const std::vector<char> kept = killed_close(crashed);
  ASSERT_FALSE(HasFailure());
  const std::vector<char> cut = torn(kept);
  ASSERT_FALSE(cut.empty());

  const std::string mismatch = "DATABASE JOURNAL DOES NOT MATCH THE DATABASE FILES: " + journal +
                               " - NOTHING WAS CHANGED; ONCE THE FILES ARE A GOOD COPY, REMOVE THE JOURNAL";
  struct Case {
    std::string what;
    Images files;
    const std::vector<char>* journal;  // nullptr: a folder of the journal's name
    std::string line;
  };
  const std::vector<Case> cases = {
      {"journal of another state", another, &kept, mismatch},
      {"torn journal", crashed, &cut, mismatch},
      {"folder named like the journal", whole, nullptr,
       "DATABASE JOURNAL CANNOT BE REPLAYED: " + journal + " - CANNOT READ IT: " + platform::error_text(EISDIR)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restore(c.files);
    fs::remove_all(journal);
    if (c.journal != nullptr) {
      put(journal, *c.journal);
    } else {
      fs::create_directory(journal);
    }
    EXPECT_EQ(refused_then_reads(c.line, other, [] {}), "");
  }

  // The journal the killed close left, beside the files it wrote, puts them
  // back as they were before the session and goes.
  fs::remove_all(journal);
  restore(crashed);
  put(journal, kept);
  observed().clear();
  int iout = 0;
  ASSERT_EQ(open_with(db, folder + "/novrk", iout), 0);
  EXPECT_EQ(observed(), std::vector<std::string>{});
  EXPECT_FALSE(fs::exists(journal));
  EXPECT_EQ(images(), whole);
  PACLOS();
}

// A database in a folder that cannot be written, beside the journal of a
// killed close: the read-only open replays the journal on its private copy
// and reads the files as they were before the close, the original files
// and journal left as they are; a journal that does not match the files is
// refused as in a writable folder, and the copy goes (the open of the copy
// used to end the run on such a journal).
TEST_F(OpenMistakeTest, AReadOnlyDatabaseBesideAJournalIsReadThroughItsCopy) {
  const std::string journal = platform::journal_name(db + ".nv1");
  const Images whole = images();
  Images crashed;
  const std::vector<char> kept = killed_close(crashed);
  ASSERT_FALSE(HasFailure());
  const std::vector<char> cut = torn(kept);
  ASSERT_FALSE(cut.empty());
  restore(crashed);
  // The copies are made in a folder of the test's own, which must be left empty.
  const fs::path tmp = dir / "tmp";
  fs::create_directory(tmp);
  fs::permissions(tmp, fs::perms::all);
  for (const std::vector<char>* j : {&kept, &cut}) {
    const bool matches = j == &kept;
    SCOPED_TRACE(matches ? "the journal of the files" : "a torn journal");
    put(journal, *j);
    fs::permissions(folder, fs::perms(0555));
    const auto before = folder_files(dir);
    const std::string failed = in_child(kUnprivileged, [&] {
      ::setenv("TMPDIR", tmp.c_str(), 1);
      observed().clear();
      int iout = 77;
      const int ierr = open_with(db, folder + "/novrk", iout);
      const std::vector<std::string> lines = observed();
      const std::string copy = accessif::rocopyfolder();
      const fs::path stem = fs::path(copy) / "PLANT";
      Images read;
      for (std::size_t f = 0; f < 3 && !copy.empty(); ++f) read[f] = file_bytes(stem.string() + ".nv" + std::to_string(f + 1));
      const bool replayed = !copy.empty() && read == whole && !fs::exists(stem.string() + ".nv1-journal");
      int ncomp = 0, nstrm = 0, nunit = 0, istat = -1;
      PAMISC(&ncomp, &nstrm, &nunit, &istat);
      PACLOS();
      const bool untouched = folder_files(dir) == before;
      if (matches) {
        return first_failed({{ierr == 0, "error flag " + std::to_string(ierr)},
                             {lines == std::vector<std::string>{"DATABASE OPENED READ-ONLY: " + db +
                                                                ".nv1 - IT CANNOT BE WRITTEN; NOTHING OF THIS SESSION IS "
                                                                "WRITTEN BACK"},
                              "lines:\n" + joined(lines)},
                             {replayed, "the copy is not the files as they were before the close"},
                             {istat == 0 && ncomp == 1, "the copy does not read"},
                             {untouched, "a file or folder was changed"},
                             {!fs::exists(copy), "the copy is left"}});
      }
      return first_failed(
          {{ierr == 1, "error flag " + std::to_string(ierr)},
           {iout == 77, "IOUT changed"},
           {lines == std::vector<std::string>{"DATABASE JOURNAL DOES NOT MATCH THE DATABASE FILES: " + journal +
                                              " - NOTHING WAS CHANGED; ONCE THE FILES ARE A GOOD COPY, REMOVE THE "
                                              "JOURNAL"},
            "lines:\n" + joined(lines)},
           {untouched, "a file or folder was changed, or a copy left"}});
    });
    fs::permissions(folder, fs::perms(0755));
    EXPECT_EQ(failed, "");
  }
}

// A read-only session whose private copy's path would be longer than the
// open takes (a temporary folder with a long path) is refused with one
// line, the folders as they were and no copy left; its name is never cut
// to fit.
TEST_F(OpenMistakeTest, AReadOnlyDatabaseWhoseCopyWouldHaveTooLongAPathIsRefused) {
  const fs::path tmp = dir / std::string(240, 't');
  fs::create_directory(tmp);
  fs::permissions(tmp, fs::perms::all);
  ASSERT_GT(tmp.string().size() + std::string("/mevlon-readonly-0/PLANT").size(), 256u);
  fs::permissions(folder, fs::perms(0555));
  const auto before = folder_files(dir);
  const std::string failed = in_child(kUnprivileged, [&] {
    ::setenv("TMPDIR", tmp.c_str(), 1);
    observed().clear();
    int iout = 77;
    const int ierr = open_with(db, folder + "/novrk", iout);
    const std::vector<std::string> lines = observed();
    const std::string told = "DATABASE CANNOT BE WRITTEN NOR COPIED: " + db +
                             ".nv1 - THE COPY'S PATH WOULD BE LONGER THAN 256 CHARACTERS: " + tmp.string() +
                             "/mevlon-readonly-";
    return first_failed({{ierr == 1, "error flag " + std::to_string(ierr)},
                         {iout == 77, "IOUT changed"},
                         {lines.size() == 1 && lines[0].starts_with(told) && lines[0].ends_with("/PLANT"),
                          "lines:\n" + joined(lines)},
                         {folder_files(dir) == before, "a file or folder was changed, or a copy left"}});
  });
  fs::permissions(folder, fs::perms(0755));
  EXPECT_EQ(failed, "");
}

// A file system without advisory locks: the open cannot keep the database
// to one process, says so in one line and opens nothing, and the run goes
// on (it used to end at the lock).
TEST_F(OpenMistakeTest, ADatabaseWhoseLockCannotBeTakenIsNotOpened) {
  const auto before = folder_files(dir);
  const std::string failed = in_child(!kUnprivileged, [&] {
    observed().clear();
    platform::set_lock_fault(ENOLCK);
    int iout = 77;
    const int ierr = open_with(db, folder + "/novrk", iout);
    const std::vector<std::string> lines = observed();
    const bool untouched = folder_files(dir) == before;
    platform::set_lock_fault(0);
    int iout2 = 0;
    const int again = open_with(db, folder + "/novrk", iout2);
    PACLOS();
    const std::string line = "DATABASE CANNOT BE LOCKED: " + db + ".nv1 - NOT OPENED (" + std::strerror(ENOLCK) +
                             "); COPY IT TO A FOLDER WHOSE FILE SYSTEM TAKES LOCKS";
    return first_failed({{ierr == 1, "error flag " + std::to_string(ierr)},
                         {iout == 77, "IOUT changed"},
                         {lines == std::vector<std::string>{line}, "lines:\n" + joined(lines)},
                         {untouched, "a file was written"},
                         {again == 0, "the open with locks fails"}});
  });
  EXPECT_EQ(failed, "");
}

// A user reading archived results from a folder or files that cannot be
// written gets them, and the database's files stay as they were.
TEST_F(OpenMistakeTest, ADatabaseThatCannotBeWrittenOpensReadOnlyAndWritesNothingBack) {
  // The same database where it can be written, for the values to compare.
  const fs::path writable = dir / "writable";
  fs::copy(built("samples/gasplant"), writable);
  fs::permissions(writable, fs::perms::all);
  for (const auto& f : fs::directory_iterator(writable)) fs::permissions(f.path(), fs::perms(0666));
  const std::string db = sample();
  const fs::path ro = fs::path(db).parent_path();

  struct Case {
    bool folder;  // the folder read-only, else the files
    std::string unwritable;
  };
  for (const Case& c : {Case{true, ro.string()}, Case{false, db + ".nv1"}}) {
    SCOPED_TRACE(c.folder ? "read-only folder" : "read-only files");
    for (const char* ext : {".nv1", ".nv2", ".nv3"}) fs::permissions(db + ext, fs::perms(c.folder ? 0666 : 0444));
    fs::permissions(ro, fs::perms(c.folder ? 0555 : 0777));
    std::vector<std::vector<char>> before;
    for (const char* ext : {".nv1", ".nv2", ".nv3"}) before.push_back(file_bytes(db + ext));

    const std::string failed = in_child(kUnprivileged, [&] {
      // A request that stores temporary streams (the tray phases rebuilt)
      // and one that reads stored values, in two sessions.
      const auto values = [](std::vector<float>& k, std::vector<float>& t) {
        k.assign(2000, 0.0f);
        t.assign(200, 0.0f);
        int ndata = 0, iuom = 1, idim = 0, ierr = -1, ierr2 = -1;
        padatr({"Colu", "TrayVleKValues", "DEETHANIZER"}, k.data(), ndata, iuom, idim, ierr);
        k.resize(static_cast<std::size_t>(std::max(ndata, 0)));
        padatr({"Colu", "TrayTemperatures", "DEETHANIZER"}, t.data(), ndata, iuom, idim, ierr2);
        t.resize(static_cast<std::size_t>(std::max(ndata, 0)));
        return ierr == 0 && ierr2 == 0 && !k.empty() && !t.empty();
      };
      std::vector<float> k0, t0, k1, t1;
      int iout = 0;
      if (open_with((writable / "GASPLANT").string(), (writable / "novrk").string(), iout) != 0) {
        return std::string("the writable database does not open");
      }
      const bool served0 = values(k0, t0);
      PACLOS();
      observed().clear();
      iout = 0;
      const int ierr = open_with(db, (ro / "novrk").string(), iout);
      const std::string copy = accessif::rocopyfolder();
      const bool served1 = values(k1, t1);
      const std::vector<std::string> lines = observed();
      PACLOS();
      const std::string note = "DATABASE OPENED READ-ONLY: " + c.unwritable +
                               " - IT CANNOT BE WRITTEN; NOTHING OF THIS SESSION IS WRITTEN BACK";
      return first_failed({{served0, "the writable database serves no values"},
                           {ierr == 0, "error flag " + std::to_string(ierr)},
                           {c.folder ? iout == -1 : iout > 0, "report unit " + std::to_string(iout)},
                           {lines == std::vector<std::string>{note}, "lines:\n" + joined(lines)},
                           {served1 && k1 == k0 && t1 == t0, "the read-only session's values differ"},
                           {!copy.empty() && !fs::exists(copy), "the private copy is left: " + copy}});
    });
    EXPECT_EQ(failed, "");
    for (std::size_t j = 0; j < 3; ++j) {
      EXPECT_EQ(file_bytes(db + ".nv" + std::to_string(j + 1)), before[j]) << "file " << j + 1;
    }
    EXPECT_FALSE(fs::exists(db + ".nv1-journal"));
    EXPECT_EQ(fs::exists(db + ".pds"), !c.folder);
    fs::permissions(ro, fs::perms(0755));
  }
}

// With a database path of 200 to 256 characters the open's lines still say
// why and what to do after the path (they used to be cut at 199
// characters, losing it), and a missing file is named whole (it used to be
// cut to 60 characters): a journal that does not match the files, a
// database read from its private copy, missing files.
TEST_F(OpenMistakeTest, LinesWithPathsOf200To256CharactersKeepTheirReason) {
  json d = basic_description("PLANT", json::array({json{{"id", "METHANE"}, {"library", "C1"}}}), {"FEED"});
  d["problem"] = json{{"title", json{{"project", "ANOTHER"}}}};
  const std::string other = build(d, "other");
  Images another;
  for (std::size_t f = 0; f < 3; ++f) another[f] = file_bytes(other + ".nv" + std::to_string(f + 1));
  Images crashed;
  const std::vector<char> kept = killed_close(crashed);
  ASSERT_FALSE(HasFailure());
  const Images whole = images();
  for (const std::size_t length : {200, 230, 256}) {
    SCOPED_TRACE("a path of " + std::to_string(length) + " characters");
    const std::string path = path_of_length(dir / "long", length, "PLANT");
    ASSERT_EQ(path.size(), length);
    const fs::path at = fs::path(path).parent_path();
    fs::create_directories(at);
    const auto put_all = [&](const Images& files) {
      for (std::size_t f = 0; f < 3; ++f) put(path + ".nv" + std::to_string(f + 1), files[f]);
    };
    observed().clear();
    int iout = 77;
    EXPECT_EQ(open_with(path, folder + "/novrk", iout), 1);
    EXPECT_EQ(observed(), (std::vector<std::string>{"FILE NOT FOUND: " + path + ".nv1", "FILE NOT FOUND: " + path + ".nv2",
                                                   "FILE NOT FOUND: " + path + ".nv3"}));

    const std::string journal = platform::journal_name(path + ".nv1");
    put_all(another);
    put(journal, kept);
    observed().clear();
    EXPECT_EQ(open_with(path, folder + "/novrk", iout), 1);
    EXPECT_EQ(observed(), std::vector<std::string>{"DATABASE JOURNAL DOES NOT MATCH THE DATABASE FILES: " + journal +
                                                   " - NOTHING WAS CHANGED; ONCE THE FILES ARE A GOOD COPY, REMOVE "
                                                   "THE JOURNAL"});
    fs::remove(journal);

    put_all(whole);
    fs::permissions(at, fs::perms(0555));
    const std::string failed = in_child(kUnprivileged, [&] {
      observed().clear();
      int unit = 0;
      const int ierr = open_with(path, folder + "/novrk", unit);
      const std::vector<std::string> lines = observed();
      PACLOS();
      return first_failed({{ierr == 0, "error flag " + std::to_string(ierr)},
                           {lines == std::vector<std::string>{"DATABASE OPENED READ-ONLY: " + path +
                                                              ".nv1 - IT CANNOT BE WRITTEN; NOTHING OF THIS SESSION "
                                                              "IS WRITTEN BACK"},
                            "lines:\n" + joined(lines)}});
    });
    fs::permissions(at, fs::perms(0755));
    EXPECT_EQ(failed, "");
  }
}

// The lines go to standard error while no report file is open, and into
// the report file, not standard error, while one is.
TEST_F(OpenMistakeTest, MessageLinesReachTheReportFileOrStandardError) {
  const std::string missing = folder + "/NOSUCH";
  ::testing::internal::CaptureStderr();
  int iout = 77;
  EXPECT_EQ(open_with(missing, folder + "/novrk", iout), 1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            joined({"FILE NOT FOUND: " + missing + ".nv1", "FILE NOT FOUND: " + missing + ".nv2",
                    "FILE NOT FOUND: " + missing + ".nv3"}));

  ASSERT_EQ(open_with(db, folder + "/novrk", iout), 0);
  ::testing::internal::CaptureStderr();
  float v[4];
  int ndata = 0, iuom = 1, idim = 0, ierr = -1;
  padatr({"NOSUCH", "MolWeight", ""}, v, ndata, iuom, idim, ierr);
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  PACLOS();
  std::ifstream report(db + ".pds");
  std::vector<std::string> lines;
  for (std::string l; std::getline(report, l);) lines.push_back(l);
  EXPECT_NE(std::find(lines.begin(), lines.end(), " CLASS NOT SUPPORTED: NOSUCH"), lines.end());
}

}  // namespace
