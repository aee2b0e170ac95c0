// The update-mode open and close and what they sync: PAOPEN and PACLOS of
// the sample database (every open through the exports is for update), and
// protected updates of three files of 100 records each that rewrite every
// record, changing none of them, or one record of one file. The "syncs"
// counter is the syncs per cycle, counted by the platform layer.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dbbuild/dbdesc.h"
#include "dbbuild/dbwrite.h"
#include "mevlon511.h"
#include "platform/fdio.h"
#include "platform/journal.h"
#include "platform/units.h"

namespace {

constexpr int kRecordWords = 125;
constexpr int kRecords = 100;

// The sample database, written from its description, and three plain files
// of kRecords records, in a temporary folder removed at exit.
class Files {
 public:
  Files() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "bench-dbclose-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) return;
    dir_ = tmpl;
    const std::string src = MEVLON_SOURCE_DIR, build = MEVLON_BUILD_DIR;
    sample_ = dbbuild::write_database(
        dbbuild::read_description(src + "/data/samples/gasplant.json", src + "/data/components.tsv"),
        dir_ + "/gasplant", {src + "/data/uom", src + "/data/novrk.err", build + "/data/novrk.sp1"});
    for (std::size_t f = 0; f < 3; ++f) {
      plain_[f] = dir_ + "/PLAIN.nv" + std::to_string(f + 1);
      std::vector<char> bytes(std::size_t{4} * kRecordWords * kRecords, static_cast<char>(f + 1));
      std::ofstream(plain_[f], std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      view_[f] = plain_[f];
    }
  }
  ~Files() {
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  const std::string& sample() const { return sample_; }
  const std::array<std::string, 3>& plain() const { return plain_; }
  const std::array<std::string_view, 3>& plain_views() const { return view_; }

 private:
  std::string dir_, sample_;
  std::array<std::string, 3> plain_;
  std::array<std::string_view, 3> view_;
};

Files& files() {
  static Files f;
  return f;
}

void BM_ExportsOpenCloseSample(benchmark::State& state) {
  const std::string& db = files().sample();
  const std::string work = std::filesystem::path(db).parent_path().string() + "/novrk";
  const int64_t syncs = platform::sync_count();
  for (auto _ : state) {
    int iout = 0, ierr = 0;
    PAOPEN(db.data(), static_cast<int>(db.size()), work.data(), static_cast<int>(work.size()), &iout, &ierr);
    if (ierr != 0) {
      state.SkipWithError("the database does not open");
      break;
    }
    PACLOS();
  }
  state.counters["syncs"] = benchmark::Counter(static_cast<double>(platform::sync_count() - syncs),
                                               benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ExportsOpenCloseSample)->Unit(benchmark::kMicrosecond);

// One protected update of the plain files that writes every record back as
// it is, and, when changing, flips a word of record 1 of the second file.
void update(bool changing, int32_t& flip) {
  const auto& names = files().plain();
  std::vector<int32_t> words(kRecordWords);
  for (int f = 0; f < 3; ++f) platform::open_direct(30 + f, names[static_cast<std::size_t>(f)], platform::FileStatus::Old, kRecordWords);
  platform::journal_begin(files().plain_views());
  for (int f = 0; f < 3; ++f) {
    for (int64_t r = 1; r <= kRecords; ++r) {
      platform::read_direct(30 + f, r, std::as_writable_bytes(std::span(words)));
      if (changing && f == 1 && r == 1) words[0] = ++flip;
      platform::write_direct(30 + f, r, std::as_bytes(std::span(words)));
    }
  }
  for (int f = 0; f < 3; ++f) platform::close_unit(30 + f, true);
  platform::journal_commit();
}

void updates(benchmark::State& state, bool changing) {
  int32_t flip = 0;
  const int64_t syncs = platform::sync_count();
  for (auto _ : state) update(changing, flip);
  state.counters["syncs"] = benchmark::Counter(static_cast<double>(platform::sync_count() - syncs),
                                               benchmark::Counter::kAvgIterations);
}

void BM_UpdateChangingNothing(benchmark::State& state) { updates(state, false); }
void BM_UpdateChangingOneFile(benchmark::State& state) { updates(state, true); }
BENCHMARK(BM_UpdateChangingNothing)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateChangingOneFile)->Unit(benchmark::kMicrosecond);

}  // namespace
