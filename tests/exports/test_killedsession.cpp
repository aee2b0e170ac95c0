// A client killed at any write of a session on the sample - while the
// computed properties of its streams are stored, while a flash holds its
// temporary stream, or at any step of the close - leaves a database that
// the next open reads exactly as an untouched copy reads: the same counts,
// the same ids (no temporary stream among them), the same values bit for
// bit, and no journal once it is open.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "exportsfixture.h"
#include "platform/journal.h"

namespace {

using namespace exptest;
namespace fs = std::filesystem;

using Images = std::array<std::vector<char>, 3>;

constexpr int kSet = 5;  // the database's own unit set
constexpr int kVector = 210;

Images images(const std::string& db) {
  return {file_bytes(db + ".nv1"), file_bytes(db + ".nv2"), file_bytes(db + ".nv3")};
}

void restore(const std::string& db, const Images& from) {
  const std::array<std::string, 3> names = {db + ".nv1", db + ".nv2", db + ".nv3"};
  for (std::size_t f = 0; f < 3; ++f) {
    std::ofstream(names[f], std::ios::binary | std::ios::trunc)
        .write(from[f].data(), static_cast<std::streamsize>(from[f].size()));
  }
}

// The items of a text attribute, or {"error"}.
std::vector<std::string> ids(const std::string& cls) {
  std::vector<char> items(16 * 1000);
  int lenitem = 0, ndata = 0, ierr = 1;
  padatc({cls, "IDS", ""}, items.data(), 16, lenitem, ndata, ierr);
  if (ierr != 0) return {"error"};
  std::vector<std::string> out;
  for (int k = 0; k < ndata; ++k) out.emplace_back(items.data() + 16 * k, 16);
  return out;
}

// The values of a real stream attribute in set 5, as bit patterns, after
// the error flag and the count.
std::vector<uint32_t> values(const std::string& stream, const std::string& attr) {
  std::vector<float> v(1000, 0.0f);
  int ndata = 0, iuom = kSet, idim = 0, ierr = 1;
  padatr({"STREAM", attr, stream}, v.data(), ndata, iuom, idim, ierr);
  std::vector<uint32_t> out = {static_cast<uint32_t>(ierr), static_cast<uint32_t>(ndata)};
  for (int k = 0; ierr == 0 && k < ndata; ++k) out.push_back(std::bit_cast<uint32_t>(v[static_cast<std::size_t>(k)]));
  return out;
}

struct Readings {
  std::array<int, 4> counts{};
  std::vector<std::string> comps, streams, units;
  std::vector<std::vector<uint32_t>> stream_values;
  bool operator==(const Readings&) const = default;
};

// What a fresh open of db reads: the counts, the ids of the components,
// streams and units, and of each stream values stored (temperature,
// pressure, composition) and computed on demand (vapour heat capacity,
// liquid viscosity, vapour molar entropy).
Readings readings(const std::string& db) {
  Readings r;
  int iout = 0, ierr = 1;
  const std::string work = fs::path(db).parent_path().string() + "/novrk";
  PAOPEN(db.data(), static_cast<int>(db.size()), work.data(), static_cast<int>(work.size()), &iout, &ierr);
  if (ierr != 0) return r;
  PAMISC(&r.counts[0], &r.counts[1], &r.counts[2], &r.counts[3]);
  r.comps = ids("COMPS");
  r.streams = ids("STREAM");
  r.units = ids("UNIT");
  for (const std::string& s : r.streams) {
    for (const char* attr : {"Temperature", "Pressure", "TotalComposition", "VapCP", "LiqViscosity", "VapMolarEntropy"})
      r.stream_values.push_back(values(s, attr));
  }
  PACLOS();
  return r;
}

// A stream's feed vector in set 5: rate, temperature, pressure, enthalpy
// flow and the component amounts from word 11. Word 4 is a duty x 1000,
// and set 5's duty unit is 10^6 x its rate unit x its molar-enthalpy unit,
// so the word is rate x molar enthalpy / 1000.
std::array<float, kVector> feedvector(const std::string& stream, int ncomp) {
  std::array<float, kVector> feed{};
  const auto one = [&](const char* attr) { return std::bit_cast<float>(values(stream, attr).at(2)); };
  feed[0] = one("TotalMolarRate");
  feed[1] = one("Temperature");
  feed[2] = one("Pressure");
  feed[3] = one("TotalMolarEnthalpy") * feed[0] / 1000.0f;
  const std::vector<uint32_t> z = values(stream, "TotalComposition");
  for (int i = 0; i < ncomp; ++i) feed[static_cast<std::size_t>(10 + i)] = std::bit_cast<float>(z.at(static_cast<std::size_t>(2 + i)));
  for (int i = 0; i < ncomp; ++i) feed[static_cast<std::size_t>(10 + i)] *= feed[0];
  return feed;
}

// The write steps a session had taken when its reads had stored the
// computed properties, when its flashes were done, and in all.
struct Marks {
  int64_t reads = 0, flashes = 0, total = 0;
};

// A client's session: open, the computed properties of every stream, an
// isothermal and an enthalpy flash of the first stream (each on a temporary
// stream), close. With kill_at above 0 the process is killed at that write
// step. False when the open or a flash failed.
bool session(const std::string& db, int64_t kill_at, Marks& marks) {
  int iout = 0, ierr = 1, ncomp = 0, nstrm = 0, nunit = 0, istat = 0;
  const std::string work = fs::path(db).parent_path().string() + "/novrk";
  PAOPEN(db.data(), static_cast<int>(db.size()), work.data(), static_cast<int>(work.size()), &iout, &ierr);
  if (ierr != 0) return false;
  PAMISC(&ncomp, &nstrm, &nunit, &istat);
  const std::vector<std::string> streams = ids("STREAM");
  const std::array<float, kVector> feed = feedvector(streams.at(0), ncomp);
  platform::set_write_fault(kill_at, kill_at > 0 ? platform::WriteFault::Kill : platform::WriteFault::None);
  for (const std::string& s : streams) values(s, "VapCP");
  marks.reads = platform::write_steps();
  bool flashed = true;
  for (const int type : {1, 3}) {
    std::array<float, kVector> vap{}, liq{}, wat{}, k{};
    int status = -1;
    UFLSH(feed.data(), vap.data(), liq.data(), wat.data(), k.data(), &type, &status);
    flashed = flashed && status == 0;
  }
  marks.flashes = platform::write_steps();
  PACLOS();
  marks.total = platform::write_steps();
  return flashed;
}

using KilledSession = ExportsTest;

TEST_F(KilledSession, ReopensReadingAsAnUntouchedCopy) {
  const std::string db = sample();
  const Images before = images(db);
  const fs::path copy = dir / "copy";
  fs::copy(fs::path(db).parent_path(), copy);
  const std::string other = (copy / "GASPLANT").string();
  const Readings expected = readings(other);
  ASSERT_GT(expected.streams.size(), 1u);
  ASSERT_EQ(expected.counts[1], static_cast<int>(expected.streams.size()));

  // The whole session once, on the copy: its write steps, the files it
  // leaves, and what they read.
  restore(other, before);
  Marks marks;
  ASSERT_TRUE(session(other, 0, marks));
  const int64_t steps = marks.total;
  ASSERT_NE(images(other), before);
  EXPECT_EQ(readings(other), expected);
  // The reads store properties and the flashes write their temporary
  // streams before the close, so that kills fall inside each.
  ASSERT_GT(marks.reads, 0);
  ASSERT_GT(marks.flashes, marks.reads);
  ASSERT_GT(steps, marks.flashes);

  // Every step of the flashes and the last 64 of the close (the records
  // its commit writes and the journal's removal); every eighth step
  // elsewhere.
  constexpr int64_t kLast = 64, kStride = 8;
  const auto chosen = [&](int64_t n) {
    return (n > marks.reads && n <= marks.flashes) || n > steps - kLast || n % kStride == 0;
  };
  const std::string journal = platform::journal_name(db + ".nv1");
  int journalled = 0;  // kills that left a journal: inside the commit
  for (int64_t n = 1; n <= steps; ++n) {
    if (!chosen(n)) continue;
    SCOPED_TRACE("killed at write step " + std::to_string(n) + " of " + std::to_string(steps));
    restore(db, before);
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      Marks unused;
      session(db, n, unused);
      std::_Exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    journalled += fs::exists(journal) ? 1 : 0;
    ASSERT_EQ(readings(db), expected);
    EXPECT_FALSE(fs::exists(journal));
  }
  EXPECT_GE(journalled, 2) << "a record write of the commit and the journal's removal";
}

}  // namespace
