// The class "Hx": a simple heat exchanger with its hot and cold sides,
// which may serve as a utility exchanger or be attached to a column; and
// the side counts that it shares with "HxRig".
#include <algorithm>

#include "access/accessids.h"
#include "access/msgsink.h"
#include "access/undata.h"
#include "access/unittables.h"
#include "flashdrv/compintattr.h"
#include "simdb/unslot.h"

namespace accessif {

namespace {

// Streams of the exchanger.
int32_t hotfeed() { return unsys(23, 3); }
int32_t hotprod() { return unsys(23, 6); }
int32_t coldfeed() { return unsys(23, 9); }
int32_t coldprod() { return unsys(23, 12); }

double hx(int32_t k) { return unreal(112, k); }

constexpr UnRealAttr kHx[] = {
    {"HotFeedTempCalc", 1, [] { return flowingtemp(hotfeed()); }},
    {"HotProdTempCalc", 1, [] { return streamflows(hotprod()) ? hx(14) : kRealMissing; }},
    {"ColdFeedTempCalc", 1, [] { return flowingtemp(coldfeed()); }},
    {"ColdProdTempCalc", 1, [] { return streamflows(coldprod()) ? hx(16) : kRealMissing; }},
    {"DutyCalc", 26, [] { return hx(2); }},
    {"UValueCalc", 36, [] { return hx(32); }},
    {"AreaCalc", 12, [] { return hx(34); }},
    {"UACalc", 38, [] { return hx(30); }},
    // The mean temperature difference needs both feeds flowing.
    {"MTDCalc", 2, [] { return streamflows(hotfeed()) && streamflows(coldfeed()) ? hx(40) : 0.0; }},
    {"LMTDFactorCalc", 0, [] { return hx(38); }},
    {"HotDeltaP", 5, [] { return hx(44); }},
    {"ColdDeltaP", 5, [] { return hx(46); }},
};

// The exchanger's flags: type 1 a utility exchanger (side and utility
// flags, and the utility component for a utility flag above 3), type 2 an
// exchanger attached to a column, 0 neither.
struct HxFlags {
  int32_t type = 0, side = 0, util = 0, utilcomp = 0;
};
HxFlags hxflags() {
  HxFlags x;
  if (unint(96, 17) > 0) {
    x.type = 1;
    x.side = unint(96, 17);
    x.util = unint(96, 18);
    if (x.util > 3) x.utilcomp = unint(96, 19);
  } else if (unint(96, 23) > 0) {
    x.type = 2;
    x.side = unint(96, 23);
  }
  return x;
}

constexpr std::string_view kNoType = "THE EXCHANGER IS NEITHER A UTILITY EXCHANGER NOR ATTACHED TO A COLUMN";

// The id of the utility component c: empty when c is no component of the problem.
std::string_view utilcompid(int32_t c) {
  if (c < 1 || c > ACCESSIDS.ncomp) return {};
  const int32_t p = flashdrv::COMPINTATTR(c, 1);
  return p >= 1 && p <= kMaxComps ? compids(p).sv() : std::string_view{};
}

// The integer attributes and the texts; false for a name it does not know.
bool hxothers(ClassFrame& f) {
  const HxFlags x = hxflags();
  const auto is = [&](std::string_view name) { return attris(f, name); };
  // An integer that only a flag of the type allows: else 0, the error flag
  // and a line saying why.
  const auto flagged = [&](bool allowed, int32_t v, std::string_view why) {
    putinteger(f, allowed ? v : 0);
    if (!allowed) {
      f.ierr = 1;
      MSGNOVALUE("Hx", f.id, f.attr, why);
    }
  };
  if (is("NumberShellPasses")) {
    putinteger(f, unint(96, 21));
  } else if (is("NumberTubePasses")) {
    putinteger(f, unint(96, 22));
  } else if (int32_t side = 0; hxsidecount(f, {"NumberHotFeeds", "NumberColdFeeds", "NumberHotProds",
                                                     "NumberColdProds"}, side)) {
    flagged(HDRWORD(63) != 1, side, kOneSide);
  } else if (is("ExchTypeFlag")) {
    putinteger(f, x.type);
  } else if (is("ExchSideFlag")) {
    flagged(x.type != 0, x.side, kNoType);
  } else if (is("ExchUtilFlag")) {
    flagged(x.type == 1, x.util, "THE EXCHANGER IS NOT A UTILITY EXCHANGER");
  } else if (is("ExchUtilComp")) {
    const std::string_view id = x.type == 1 && x.util > 3 ? utilcompid(x.utilcomp) : std::string_view{};
    puttextitem(f, id, 16);
    if (id.empty()) {
      f.ierr = 1;
      MSGNOVALUE("Hx", f.id, f.attr, "THE EXCHANGER HAS NO UTILITY COMPONENT");
    }
  } else if (is("ExchAttachFlag")) {
    flagged(x.type > 0, unint(96, 24), kNoType);
  } else if (is("ExchAttachTray")) {
    flagged(x.type > 0, unint(96, 34), kNoType);
  } else if (is("ExchAttachColu")) {
    const int32_t column = unint(96, 68);
    puttextitem(f, x.type > 0 && column > 0 ? simdb::UNIDSTR(column).sv() : std::string_view{}, 12);
  } else if (is("HotKValues") || is("ColdKValues")) {
    const int32_t s = is("HotKValues") ? hotprod() : coldprod();
    if (streamflows(s)) streamkvalues(s, 1);
    f.ndata = std::clamp(ACCESSIDS.ncomp, 0, kMaxComps);
    f.dtype = kDtReal;
    f.idim = 0;
  } else {
    return false;
  }
  return true;
}

}  // namespace

bool hxsidecount(const ClassFrame& f, const std::array<std::string_view, 4>& names, int32_t& count) {
  // The feed and product counts of the two sides in SYSTEM sector 23: hot
  // (shell) feeds, cold (tube) feeds, hot products, cold products.
  constexpr int32_t kWords[] = {1, 7, 4, 10};
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!attris(f, names[i])) continue;
    count = HDRWORD(63) == 1 ? 0 : unsys(23, kWords[i]);
    return true;
  }
  return false;
}

void HXTABLE(ClassFrame& f) {
  const int32_t types[] = {kTypeHx};
  const int32_t unit = unitfetch(f, types, "HX");
  if (unit == 0) return;
  const bool known = deliverreal(f, kHx) || hxothers(f);
  unitfinish(f, unit, known, "HX");
}

}  // namespace accessif
