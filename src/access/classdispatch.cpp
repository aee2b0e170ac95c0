// The class dispatcher of the data requests and the value buffers the class
// tables fill.
#include <algorithm>

#include "access/accessids.h"
#include "access/classframe.h"
#include "access/coltables.h"
#include "access/msgsink.h"
#include "access/openstate.h"
#include "access/resulttables.h"
#include "access/unittables.h"
#include "datamgr/fixedtext.h"
#include "datamgr/stdunits.h"
#include "platform/units.h"

namespace accessif {

namespace {

// The class names in the order they are compared; "Llex", "Colu" and
// "Side" share the column table; "STREAM" gets its table by CLASSREGISTER.
// Constant-initialised: the registration runs in another unit's
// initialiser, which the Windows run-time runs before this unit's, so a
// table built at run time would drop it again.
constinit ClassEntry kClasses[] = {
    {"COMPS", COMPSTABLE}, {"STREAM", nullptr},     {"UNIT", UNITTABLE},     {"Flash", FLASHTABLE},
    {"Valve", VALVETABLE}, {"Compressor", COMPRESSTABLE}, {"Expander", EXPANDTABLE}, {"Pump", PUMPTABLE},
    {"Pipe", PIPETABLE},   {"Hx", HXTABLE},         {"HxRig", HXRIGTABLE},   {"LngHx", LNGHXTABLE},
    {"Short", SHORTTABLE}, {"Llex", COLUMNTABLE},   {"Colu", COLUMNTABLE},   {"Side", COLUMNTABLE},
    {"HCurve", HCURVETABLE}, {"Phase", PHASETABLE}, {"Calc", CALCTABLE},     {"Reactor", REACTORTABLE},
    {"ConReactor", CONREACTTABLE}, {"EquReactor", EQUREACTTABLE}, {"Cstr", CSTRTABLE}, {"Plug", PLUGTABLE},
    {"Gibbs", GIBBSTABLE}, {"User", USERTABLE},     {"TITLE", TITLETABLE},
};

constexpr int32_t kDefaultSet = 5;

}  // namespace

std::span<const ClassEntry> CLASSES() { return kClasses; }

void CLASSREGISTER(std::string_view name, ClassTable table) {
  for (ClassEntry& e : kClasses) {
    if (e.name == name) e.table = table;
  }
}

void datarequest() {
  ++MSGREQUESTS;
  DATABUF.nreal = 0;
  DATABUF.nint = 0;
}

bool attris(const ClassFrame& f, std::string_view name) {
  auto& l = ATTRLISTING;
  if (l.on && std::find(l.names.begin(), l.names.end(), name) == l.names.end()) l.names.emplace_back(name);
  return datamgr::txteq(f.attr, name);
}

void putint(int32_t i, int32_t value) {
  auto& b = DATABUF;
  if (i < 1 || i > kDataBufSize) return;
  if (i > b.nint) {
    std::fill(b.ints.begin() + b.nint, b.ints.begin() + (i - 1), 0);
    b.nint = i;
  }
  b.ints[static_cast<std::size_t>(i - 1)] = value;
}

void puttext(const ClassFrame& frame, int32_t i, std::string_view text) {
  const TextItems& t = frame.cvals;
  if (t.items == nullptr || i < 1 || t.length <= 0) return;
  datamgr::txtset({t.items + int64_t{i - 1} * t.length, static_cast<std::size_t>(t.length)}, text);
}

double realvalue(int32_t i) { return i >= 1 && i <= DATABUF.nreal ? DATABUF.real[static_cast<std::size_t>(i - 1)] : 0.0; }

int32_t intvalue(int32_t i) { return i >= 1 && i <= DATABUF.nint ? DATABUF.ints[static_cast<std::size_t>(i - 1)] : 0; }

void zeromissing(int32_t n) {
  auto& b = DATABUF;
  const int32_t m = std::min(n, b.nreal);
  for (int32_t i = 0; i < m; ++i) {
    if (b.real[static_cast<std::size_t>(i)] < kMissingBelow) b.real[static_cast<std::size_t>(i)] = 0.0;
  }
}

void CLASSDISPATCH(std::string_view cls, ClassFrame& frame) {
  frame.ierr = 0;
  if (frame.iuom < 1 || frame.iuom > 7) frame.iuom = kDefaultSet;
  // Without an open database no class has anything to answer; the id
  // tables a request looks its ids up in are built on the first need.
  if (!OPENSTATE.dbattached || !idtablesready()) {
    frame.ierr = 1;
    frame.ndata = 0;
    return;
  }
  for (const ClassEntry& e : kClasses) {
    if (!datamgr::txteq(cls, e.name)) continue;
    if (e.table != nullptr) {
      e.table(frame);
      return;
    }
    break;
  }
  MSGNOCLASS(cls);
  frame.ierr = 1;
  frame.ndata = 0;
}

void realsdeliver(int32_t ndata, float* rvals) {
  if (ndata > kDataBufSize) {
    platform::write_record(datamgr::STDUNITS.output,
                           " AMOUNT OF DATA FOUND IS TOO LARGE FOR STORAGE. DATA WILL BE LOST AS A RESULT. ");
  }
  const int32_t n = std::clamp(ndata, 0, kDataBufSize);
  const int32_t written = std::min(n, DATABUF.nreal);
  for (int32_t i = 0; i < written; ++i) rvals[i] = static_cast<float>(DATABUF.real[static_cast<std::size_t>(i)]);
  std::fill(rvals + written, rvals + n, 0.0f);
}

}  // namespace accessif
