// A fatal stop that an ordinary request reaches inside a flash export ends
// that call, not the client's process: the export answers its failure
// status (VFLASH -101, UFLSH 1) after the abort report, and the library
// goes on as before the call. The bubble point of an ordinary liquid at a
// few kelvin (a client passing degrees Celsius where kelvin are asked) used
// to end the process with status 15 ("a mole fraction is not a number").
// And a database whose header words no longer match its files is refused at
// the open with the open's error flag and one line, its files as they were
// (it used to end the process as its records were read).
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "access/uomconvert.h"
#include "datamgr/fbindex.h"
#include "datamgr/msgstate.h"
#include "exportsfixture.h"
#include "flashdrv/specentropy.h"
#include "platform/journal.h"
#include "propmethods/thsethead.h"
#include "simdb/recsr.h"
#include "simdb/srcurrent.h"

namespace {

using namespace exptest;
namespace fs = std::filesystem;

// A stream of a sample's description: its composition in the components'
// order, temperature (K) and pressure (kPa).
struct SampleStream {
  std::vector<double> z;
  double t = 0.0, p = 0.0;
};

SampleStream samplestream(const std::string& sample, const std::string& id) {
  std::ifstream in(source("data/samples/" + sample + ".json"));
  const json d = json::parse(in);
  for (const auto& s : d["cases"][0]["streams"]) {
    if (s["id"].get<std::string>() != id) continue;
    SampleStream r{{}, s["temperature"].get<double>(), s["pressure"].get<double>()};
    for (const auto& c : d["components"]) {
      const std::string comp = c["id"].get<std::string>();
      r.z.push_back(s["composition"].contains(comp) ? s["composition"][comp].get<double>() : 0.0);
    }
    return r;
  }
  ADD_FAILURE() << "no stream " << id << " in " << sample;
  return {};
}

// Every output of a VFLASH call, the status first.
std::vector<double> vflash(const std::string& id, int type, double t, double pkpa, std::vector<double> z) {
  const int nc = static_cast<int>(z.size()), debug = 0, iesti = 1, maxit = 50;
  const double p = pkpa * 1000.0, zero = 0.0, tol = 1e-5;
  double o[11] = {};
  std::vector<double> c[3] = {std::vector<double>(z.size()), std::vector<double>(z.size()),
                              std::vector<double>(z.size())};
  int ierr = 99;
  VFLASH(&debug, id.data(), static_cast<int>(id.size()), &t, &p, &zero, &zero, &zero, z.data(), &type, &nc, &iesti,
         &zero, &zero, &maxit, &tol, &o[0], &o[1], &o[2], &o[3], &o[4], &o[5], &o[6], &o[7], &o[8], &o[9], &o[10],
         c[0].data(), c[1].data(), c[2].data(), &ierr);
  std::vector<double> all{static_cast<double>(ierr)};
  all.insert(all.end(), std::begin(o), std::end(o));
  for (const auto& v : c) all.insert(all.end(), v.begin(), v.end());
  return all;
}

// The status of a UFLSH call on one mole of z at t (K) and pkpa, given in
// the client's set 4 and passed in the vector's set 5.
int uflsh(int type, double t, double pkpa, const std::vector<double>& z) {
  float feed[210] = {}, v[210], l[210], w[210], k[200];
  feed[0] = 1.0f;
  feed[1] = static_cast<float>(accessif::UOMCONVERT(t, 1, 4, 5));
  feed[2] = static_cast<float>(accessif::UOMCONVERT(pkpa, 4, 4, 5));
  for (std::size_t i = 0; i < z.size(); ++i) feed[10 + i] = static_cast<float>(z[i]);
  int status = -1;
  UFLSH(feed, v, l, w, k, &type, &status);
  return status;
}

// The message of the abort report composed last, empty when none was.
std::string abortmessage() {
  const auto& st = datamgr::MSGSTATE;
  if (st.nlines < 1 || st.lines[0].sv().substr(0, 13) != "*** ABORT ***") return {};
  const std::string_view m = st.lines[0].sv().substr(15);
  return std::string(m.substr(0, m.find_last_not_of(' ') + 1));
}

// What the library keeps between calls that a stop inside one could leave
// half-way: the streams in the index (the flash's temporary streams), the
// current streams, the method set loaded and the entropy specification.
struct Kept {
  int32_t highest = 0, live = 0, primary = 0, secondary = 0, set = 0;
  bool entropy = false;
  bool operator==(const Kept&) const = default;
};
Kept kept() {
  Kept k;
  datamgr::FBICNT(simdb::SRREC.h.index, k.highest, k.live);
  k.primary = simdb::srcurrent(2).number;
  k.secondary = simdb::srcurrent(1).number;
  k.set = propmethods::THSETHEAD.loadedset;
  k.entropy = flashdrv::specentropygiven();
  return k;
}

class ExportStopTest : public ExportsTest {
 protected:
  // The build's sample database (gasplant or isomplant) copied into the
  // test's folder and opened.
  void open_sample(const std::string& sample) {
    PACLOS();
    const fs::path to = dir / sample;
    fs::copy(built("samples/" + sample), to);
    std::string name = sample;
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    int nc = 0, ns = 0, nu = 0;
    open_counted((to / name).string(), nc, ns, nu);
  }
};

TEST_F(ExportStopTest, AStopInsideAFlashFailsTheCallAndTheRunGoesOn) {
  struct Row {
    const char* sample;
    const char* stream;
    bool uflsh;  // else VFLASH
    double t;    // K, the bubble point's temperature (type 6) at 700 kPa
  };
  const std::vector<Row> rows = {
      {"gasplant", "SEP-LIQ", false, 10.0},   {"gasplant", "SEP-LIQ", false, 4.67},
      {"gasplant", "SEP-LIQ", false, 1.0},    {"gasplant", "SEP-LIQ", true, 10.0},
      {"isomplant", "DIB-OVHD", false, 4.67}, {"isomplant", "DIB-BTMS", false, 10.0},
      {"isomplant", "FEED", false, 10.0},     {"isomplant", "DIB-OVHD", true, 4.67},
  };
  std::string opened;
  std::vector<double> reference;
  SampleStream ref;
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.sample) + " " + r.stream + (r.uflsh ? " UFLSH " : " VFLASH ") + std::to_string(r.t));
    if (opened != r.sample) {
      open_sample(r.sample);
      opened = r.sample;
      // The stream's own state, flashed before any stop: the call that
      // tells whether the library still answers as it did.
      ref = samplestream(r.sample, r.stream);
      reference = vflash(r.stream, 1, ref.t, ref.p, ref.z);
      ASSERT_EQ(reference[0], 0.0);
    }
    const SampleStream s = samplestream(r.sample, r.stream);
    const Kept before = kept();
    datamgr::MSGSTATE = datamgr::MsgState{};
    if (r.uflsh) {
      EXPECT_EQ(uflsh(6, r.t, 700.0, s.z), 1);
    } else {
      EXPECT_EQ(vflash(r.stream, 6, r.t, 700.0, s.z)[0], -101.0);
    }
    EXPECT_EQ(abortmessage(), "a mole fraction is not a number") << "the stop was not reached";
    EXPECT_EQ(kept(), before) << "the stop left streams, other current streams, another set or an entropy behind";
    EXPECT_EQ(vflash(r.stream, 1, ref.t, ref.p, ref.z), reference) << "the library answers otherwise after";
  }
}

// A session in which a flash stopped half-way writes nothing back at its
// close: the files are as the open found them, where a session without
// the stop writes its session record, and the database opens again.
TEST_F(ExportStopTest, ASessionWhoseFlashStoppedWritesNothingBack) {
  const std::string db = sample();
  const auto files = [&] {
    std::vector<std::vector<char>> f;
    for (const char* ext : {".nv1", ".nv2", ".nv3"}) f.push_back(file_bytes(db + ext));
    return f;
  };
  const SampleStream s = samplestream("gasplant", "SEP-LIQ");
  for (const bool stopped : {true, false}) {
    SCOPED_TRACE(stopped ? "a flash stopped" : "no stop");
    const auto before = files();
    int nc = 0, ns = 0, nu = 0;
    open_counted(db, nc, ns, nu);
    if (stopped) {
      EXPECT_EQ(vflash("SEP-LIQ", 6, 10.0, 700.0, s.z)[0], -101.0);
    }
    EXPECT_EQ(vflash("SEP-LIQ", 1, s.t, s.p, s.z)[0], 0.0);
    PACLOS();
    EXPECT_EQ(files() == before, stopped);
    EXPECT_FALSE(fs::exists(platform::journal_name(db + ".nv1")));
  }
  int nc = 0, ns = 0, nu = 0;
  open_counted(db, nc, ns, nu);
  EXPECT_EQ(nc, 13);
}

// The header words the open reads a database by, changed after the files
// were written: the master block's length (word 4) and the record sizes of
// files 2 and 3 (words 21 and 22). The open refuses the database with the
// error flag and one line, leaves the files as they were (no journal left)
// and the run goes on: the database opens once its header is mended.
TEST_F(ExportStopTest, HeaderWordsThatNoLongerMatchTheFilesRefuseTheOpen) {
  const std::string db = sample(), nv1 = db + ".nv1";
  const std::vector<char> whole = file_bytes(nv1);
  const auto word = [](const std::vector<char>& b, std::size_t w) {
    int32_t v = 0;
    std::memcpy(&v, b.data() + 4 * w, 4);
    return v;
  };
  // The master block's own length, read from its file's bytes: word 2 of its
  // storage-block header, at its record of the header's record size for that file.
  const int32_t key = word(whole, 5), file = key / 1000000 - 210, record = key % 1000000;
  const auto stored = [&](const std::vector<char>& header) {
    const std::vector<char> f = file_bytes(db + ".nv" + std::to_string(file));
    const auto at = static_cast<std::size_t>(record - 1) * static_cast<std::size_t>(word(header, 19 + file)) * 4;
    return at + 12 <= f.size() ? word(f, at / 4 + 2) : -1;
  };
  ASSERT_EQ(stored(whole), word(whole, 4));
  const std::string damaged = "DATABASE IS DAMAGED: " + nv1 +
                              " - A RECORD FAILED ITS CHECKS AS IT WAS READ (THE ABORT REPORT BEFORE THIS LINE SAYS "
                              "WHICH); THE FILES ARE AS THEY WERE: COPY THE DATABASE AGAIN";
  struct Case {
    std::size_t word;
    int32_t value;
    bool master;  // told as a header that does not match the master block, else as damage found reading
  };
  for (const Case& c : std::vector<Case>{{4, 125, true}, {4, 400, true}, {21, 125, false}, {22, 125, true}}) {
    SCOPED_TRACE("word " + std::to_string(c.word) + " = " + std::to_string(c.value));
    std::vector<char> bytes = whole;
    std::memcpy(bytes.data() + 4 * c.word, &c.value, 4);
    std::ofstream(nv1, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    const std::string line =
        !c.master ? damaged
                  : "DATABASE HEADER DOES NOT MATCH ITS MASTER BLOCK: " + nv1 + " - LENGTH " +
                        std::to_string(word(bytes, 4)) + " WITH RECORDS OF " + std::to_string(word(bytes, 19 + file)) +
                        " WORDS IN FILE " + std::to_string(file) + ", WHERE THE BLOCK READ GIVES LENGTH " +
                        std::to_string(stored(bytes)) + "; COPY THE DATABASE AGAIN";
    std::vector<std::vector<char>> files;
    for (const char* ext : {".nv1", ".nv2", ".nv3"}) files.push_back(file_bytes(db + ext));
    const std::string failed = in_child(!kUnprivileged, [&] {
      observed().clear();
      int iout = 77, ierr = -1;
      open(db, iout, ierr);
      const int told = iout;
      const std::vector<std::string> lines = observed();
      std::vector<std::vector<char>> after;
      for (const char* ext : {".nv1", ".nv2", ".nv3"}) after.push_back(file_bytes(db + ext));
      const bool journal = fs::exists(platform::journal_name(nv1));
      std::ofstream(nv1, std::ios::binary | std::ios::trunc)
          .write(whole.data(), static_cast<std::streamsize>(whole.size()));
      int again = -1, ncomp = 0, nstrm = 0, nunit = 0, istat = -1;
      open(db, iout, again);
      PAMISC(&ncomp, &nstrm, &nunit, &istat);
      PACLOS();
      return first_failed({{ierr == 1, "error flag " + std::to_string(ierr)},
                           {told == 77, "IOUT changed"},
                           {lines == std::vector<std::string>{line}, "lines:\n" + joined(lines)},
                           {after == files && !journal, "the database files were changed"},
                           {again == 0 && istat == 0 && ncomp == 13, "the mended database does not open after"}});
    });
    EXPECT_EQ(failed, "");
  }
  std::ofstream(nv1, std::ios::binary | std::ios::trunc).write(whole.data(), static_cast<std::streamsize>(whole.size()));
}

}  // namespace
