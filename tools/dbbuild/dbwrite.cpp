/*
 * Builds the database from the bottom up: blocks and indexes are written first, and the pointers
 * they return go into records of a master block held in memory. The problem's master block is
 * filled first, then each case gets its own, written at once, and the case index collects their
 * pointers. The problem's block is stored after that, because its last record points to the case
 * index. Names in an omit list skip their record. The file group must be created and attached
 * before the first block is written, and is detached at the end.
 */
#include "dbbuild/dbwrite.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "datamgr/diskblocks.h"
#include "datamgr/dmstartup.h"
#include "datamgr/fbflat.h"
#include "datamgr/fiattach.h"
#include "datamgr/fitables.h"
#include "datamgr/sbio.h"
#include "datamgr/textpack.h"
#include "dbbuild/correlations.h"
#include "dbbuild/dbwriteblocks.h"
#include "dbbuild/dbwriteentities.h"
#include "dbbuild/groupfile.h"
#include "dbbuild/masterblock.h"
#include "dbbuild/methsets.h"
#include "dbbuild/supportfile.h"
#include "simdb/dbopen.h"
#include "simdb/dbstate.h"
#include "simdb/recbp.h"
#include "simdb/reccase.h"
#include "simdb/recgom.h"
#include "simdb/recproblem.h"
#include "simdb/recsr.h"
#include "simdb/recun.h"

namespace dbbuild {

namespace fs = std::filesystem;
using datamgr::BLOCKPTR;

namespace {

constexpr int32_t kCaseMasterCapacity = 20;

// The record's values from the description, or its defaults.
RecordValues valuesof(const std::map<std::string, RecordValues>& records, const std::string& name, bool problem) {
  // The defaults come from the record's shape, which is dereferenced untested, so name must have a
  // shape for the given problem flag.
  const auto it = records.find(name);
  return it != records.end() ? it->second : default_values(*record_shape(name, problem));
}

template <std::size_t N>
std::array<BLOCKPTR, N> pointers() {
  std::array<BLOCKPTR, N> p;
  p.fill(emptyptr());
  return p;
}

// A record holding only pointers.
template <std::size_t N>
void putpointers(std::span<int32_t> mb, std::string_view name, std::array<BLOCKPTR, N> p) {
  RecordValues none;
  putrecord(mb, name, none, p);
}

// Word k counts from 1: k = 1 with nwords = 3 fills elements 0 to 2. The vector must already reach
// word k + nwords - 1, since subspan does not check or grow it.
void packtext(std::vector<int32_t>& w, int k, int nwords, std::string_view text) {
  datamgr::PACKCH(text, std::span(w).subspan(static_cast<std::size_t>(k - 1), static_cast<std::size_t>(nwords)));
}

// The helpers called here write their blocks and put their records into mb, which stays in memory
// until write_database stores it.
void writeproblem(std::span<int32_t> mb, const DbDesc& d) {
  const auto wanted = [&](const char* name) { return !d.omit.contains(name); };
  using namespace simdb;

  if (wanted("OLD")) {
    // Works on a copy, so the description stays unchanged. The steps below edit its integers in
    // place and must come before putrecord, which packs them.
    RecordValues old = valuesof(d.records, "OLD", true);
    // A blank current case leaves words 1 to 3 as given (0 unpacks as blanks).
    if (!d.currentcase.empty()) packtext(old.ints, 1, 3, d.currentcase);
    if (wanted("SETTINGS")) write_settings(d.settings, old.ints);
    // The correlations are written first because the directory needs their result. Without "OLD"
    // or "XPDATADIR" they are not written here at all.
    if (wanted("XPDATADIR")) write_xpdatadir(write_correlations(d.correlations, d.components), old.ints);
    putrecord(mb, "OLD", old, {});
  }
  if (wanted("GOM")) putpointers<1>(mb, "GOM", {newindex(kGomIndex, {})});
  if (wanted("DM2")) write_dm2(mb);
  if (wanted("TH")) {
    write_methods(mb, d);
  } else if (!d.methodsets.empty()) {
    // Stopping here keeps the method sets from being dropped silently, as nothing else in this
    // function would write them.
    throw std::invalid_argument("method sets need the record TH");
  }
  if (wanted("BP")) {
    const std::vector<int32_t> options(d.bp.options.begin(), d.bp.options.end());
    const std::vector<double> reals(d.bp.reals.begin(), d.bp.reals.end());
    // The block has two integer sectors with the same options and two real sectors with the same
    // reals; the other lists stay empty.
    std::array<BLOCKPTR, 2> p{newindex(kBpIndex, {}), newblock({{options, options}, {reals, reals}, {}, {}, {}})};
    RecordValues bp = valuesof(d.records, "BP", true);
    putrecord(mb, "BP", bp, p);
  }
  if (wanted("CO")) writecomponents(mb, d);
  if (wanted("NC")) {
    std::array<BLOCKPTR, 1> p{newindex(kNcIndex, {})};
    RecordValues nc = valuesof(d.records, "NC", true);
    putrecord(mb, "NC", nc, p);
  }
  if (wanted("PR")) putpointers<2>(mb, "PR", {newindex(kPrIndex, {}), emptyptr()});
  // Two calls give two separate indexes of the same shape, each with its own pointer.
  if (wanted("RG")) putpointers<2>(mb, "RG", {newindex(kRgIndex, {}), newindex(kRgIndex, {})});
  for (const char* name : {"GCL", "GDB", "GDP", "GPR", "GSC", "GTI", "GTO", "GLOBAL"}) {
    if (!wanted(name)) continue;
    RecordValues v = valuesof(d.records, name, true);
    putrecord(mb, name, v, {});
  }
  write_problem_entities(mb, d);
}

// The case's master block, written; returns its pointer.
BLOCKPTR writecase(const CaseDesc& c, const DbDesc& d) {
  using namespace simdb;
  // Zeroed and laid out before any record is put; each case starts from its own empty block, so
  // nothing carries over from the case before.
  std::vector<int32_t> mb(static_cast<std::size_t>(kCaseMasterSize), 0);
  layout_master_block(mb, kCaseMasterCapacity);
  const auto wanted = [&](const char* name) { return !c.omit.contains(name); };
  const auto values = [&](const char* name) { return valuesof(c.records, name, false); };

  if (wanted("OLD")) {
    RecordValues old = values("OLD");
    putrecord(mb, "OLD", old, {});
  }
  if (wanted("CS")) putpointers<1>(mb, "CS", {emptyptr()});
  if (wanted("LP")) {
    std::array<BLOCKPTR, 2> p{emptyptr(), newindex(kLpIndex, {})};
    RecordValues lp = values("LP");
    putrecord(mb, "LP", lp, p);
  }
  if (wanted("RW")) {
    // These integers go into a flat block of their own, and the record holds only the pointer to
    // it, unlike the records that keep their values inline.
    RecordValues rw = values("RW");
    BLOCKPTR p = emptyptr();
    int32_t status = 0;
    datamgr::FBFINT(2, p, kRwWords, rw.ints, status);
    putpointers<1>(mb, "RW", {p});
  }
  if (wanted("RX")) {
    std::array<BLOCKPTR, 2> p{newindex(kRxSetIndex, {}), newindex(kRxIndex, {})};
    RecordValues rx = values("RX");
    putrecord(mb, "RX", rx, p);
  }
  if (wanted("SQ")) putpointers<3>(mb, "SQ", pointers<3>());
  if (wanted("SR")) {
    std::vector<IndexEntry> entries;
    // Each entry carries the stream's status as its data and no block. Two streams with the same
    // id make newindex throw, which ends the build.
    for (const Stream& s : c.streams) entries.push_back({s.id, {s.status}});
    std::array<BLOCKPTR, 1> p{newindex(kSrIndex, entries)};
    RecordValues sr = values("SR");
    putrecord(mb, "SR", sr, p);
  }
  if (wanted("UN")) {
    std::array<BLOCKPTR, 3> p{newindex(kUnIndex, {}), newpaged(kUnPages), newpaged(kUnDescs)};
    RecordValues un = values("UN");
    putrecord(mb, "UN", un, p);
  }
  if (wanted("VS")) {
    std::array<BLOCKPTR, 1> p{newindex(kVsIndex, {})};
    RecordValues vs = values("VS");
    putrecord(mb, "VS", vs, p);
  }
  write_case_entities(mb, c, d);
  // The block is written only when all its records are in; a record put into mb after this would
  // not reach the file.
  BLOCKPTR p = emptyptr();
  int32_t status = 0;
  datamgr::SBWTA(mb, p, status);
  return p;
}

void copyfile(const std::string& from, const std::string& to) {
  // The error code form is used so that the exception can name both paths.
  std::error_code ec;
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  if (ec) throw std::runtime_error("cannot copy " + from + " to " + to + ": " + ec.message());
}

// The master block laid out in mb, placed in file (1 to 9) of the write group.
BLOCKPTR placemaster(std::span<int32_t> mb, int32_t file) {
  // The length is read from the block's third word, so mb must be laid out first. File 3, for
  // example, starts with the key 213 * kKeyFactor.
  BLOCKPTR p = emptyptr();
  const int32_t length = mb[2];
  p(8) = (210 + file) * datamgr::kKeyFactor;
  datamgr::FILEIO(2, mb, length, length, p(8));
  // Words 1 to 6 of the block become words 2 to 7 of the pointer: mb[0] goes to p(2) and mb[5] to
  // p(7).
  for (int k = 2; k <= 7; ++k) p(k) = mb[static_cast<std::size_t>(k - 2)];
  return p;
}

// Sets header word 2 (1: read-only) in record 1 of the group's first file.
void markreadonly(const std::string& file, int32_t value) {
  // Opened for both reading and writing so that the existing contents are kept. A failed open or
  // seek leaves the stream in error, which the test after the write reports.
  std::fstream io(file, std::ios::binary | std::ios::in | std::ios::out);
  io.seekp(datamgr::kHdrReadOnly * 4);
  const auto u = static_cast<uint32_t>(value);
  // The low byte goes first whatever the machine's own order: the value 1 is written as 1, 0, 0,
  // 0.
  const char bytes[4] = {static_cast<char>(u), static_cast<char>(u >> 8), static_cast<char>(u >> 16),
                         static_cast<char>(u >> 24)};
  io.write(bytes, 4);
  if (!io) throw std::runtime_error("cannot write the header of " + file);
}

}  // namespace

std::string write_database(const DbDesc& desc, const std::string& folder, const BuildOptions& options) {
  fs::create_directories(folder);
  datamgr::DMSTARTUP();
  const std::string support = folder + "/novrk.sp";
  // The writer takes the path without the file digit, while the copy has to add the 1 itself. A
  // copied file also leaves the unit dictionary to be loaded here, and only when "DM2" will be
  // written.
  if (options.supportfile.empty()) {
    write_support_file(support, options.uomdir);
  } else {
    copyfile(options.supportfile, support + "1");
    if (!desc.omit.contains("DM2")) load_dictionary(options.uomdir);
  }
  copyfile(options.messagefile, folder + "/novrk.err");

  // With folder "out" and name "A", the group is out/A.nv, its first file out/A.nv1, and the
  // returned path out/A.
  const std::string stem = folder + "/" + desc.name;
  const std::string fullname = stem + ".nv";
  create_group({fullname, 21, desc.recsizes, 0, desc.product, desc.version, desc.description});
  int32_t seq = 0, iumlen = 0, iumpnt = 0;
  datamgr::FText<12> file, levl, text;
  // Sets seq, the number by which the master block is stored and the group detached below.
  datamgr::FIATCH(21, seq, 1, simdb::kDbUpdate, -1, fullname, "NOVRK", file.sp(), levl.sp(), text.sp(), iumlen,
                  iumpnt);
  std::vector<int32_t> mb(static_cast<std::size_t>(simdb::kProblemMasterSize), 0);
  layout_master_block(mb, kDatabaseMasterCapacity);
  // A chosen master file gets the still empty block now, before the other blocks are written;
  // otherwise store_master_block receives an empty pointer.
  BLOCKPTR mp = desc.masterfile > 0 ? placemaster(mb, desc.masterfile) : emptyptr();

  writeproblem(mb, desc);
  if (!desc.omit.contains("CASE")) {
    std::vector<IndexEntry> cases;
    // Each case is written as its entry is built, so a repeated case name is refused by newindex
    // only after both cases' blocks are written.
    for (const CaseDesc& c : desc.cases) cases.push_back({c.name, {}, writecase(c, desc)});
    putpointers<1>(mb, "CASE", {newindex(simdb::kCaseIndex, cases)});
  }
  store_master_block(seq, mb, mp);
  datamgr::FIDTCH(seq, 3);
  // Set last: the library refuses to write into a database marked read-only.
  if (desc.readonly != 0) markreadonly(fullname + "1", desc.readonly);
  return stem;
}

}  // namespace dbbuild
