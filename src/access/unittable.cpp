// The class "UNIT": what every unit operation has whatever its kind (ids,
// type and class names, description, solution flags, feeds, products and
// sides), and the names of the unit type codes.
#include <algorithm>
#include <array>

#include "access/accessids.h"
#include "access/msgsink.h"
#include "access/undata.h"
#include "access/unittables.h"
#include "simdb/unslot.h"

namespace accessif {

namespace {

struct TypeName {
  int32_t code;
  std::string_view type, cls;
};

// The named type codes; every other code reads "N/A". A column's class
// depends on the unit (UNCLASSNAME).
constexpr TypeName kTypes[] = {
    {10001, "FLASH", "Flash"},
    {10002, "MIXER", "Mixer"},
    {10003, "SPLITTER", "Splitter"},
    {10004, "VALVE", "Valve"},
    {10005, "COMPRESSOR", "Compressor"},
    {10006, "EXPANDER", "Expander"},
    {10007, "PUMP", "Pump"},
    {10008, "REACTOR", "Reactor"},
    {10009, "GIBBS", "Gibbs"},
    {10010, "CSTR", "Cstr"},
    {10012, "PIPE", "Pipe"},
    {10013, "RFILTER", "Filter"},
    {10014, "FCENTRIFUGE", "Centrifuge"},
    {10015, "DRYER", "Dryer"},
    {10016, "CRYSTALLIZER", "Crystallizer"},
    {10017, "DISSOLVER", "Dissolver"},
    {10018, "DEPRESSURIZER", "Depressurizer"},
    {10021, "MELTER / FREEZER", "Melter/Freezer"},
    {10024, "REACTOR CONV.", "ConReactor"},
    {10025, "REACTOR EQUIL.", "EquReactor"},
    {20001, "HX", "Hx"},
    {20002, "LNGHX", "LngHx"},
    {20003, "HXRIG", "HxRig"},
    {20004, "PLUG FLOW", "Plug"},
    {20005, "CCDECANTER", "Decanter"},
    {110001, "SHORTCUT", "Short"},
    {120001, "COLUMN", "Colu"},
    {120002, "SIDESTRIPPER", "Side"},
    {210001, "CONTROLLER", "Controller"},
    {210002, "MVC", "MVC"},
    {210003, "OPTIMIZER", "Optimizer"},
    {210004, "CTROPT", "N/A"},
    {220001, "STCALC", "STCalc"},
    {220002, "CALCULATOR", "Calc"},
    {310001, "HCURVE", "HCurve"},
    {310002, "PHASE ENVELOPE", "Phase"},
    {310003, "HYDRATE", "Hydrate"},
    {310004, "BVLE", "Bvle"},
    {310005, "HEXTABLE", "HexTable"},
    {410000, "USER ADDED", "User"},
};
constexpr std::string_view kNoName = "N/A";
constexpr int32_t kLiquidExtraction = 4;  // the column algorithm type of a liquid-liquid extractor
constexpr int32_t kMaxListed = 50;        // feed or product positions a list holds

const TypeName* typeof(std::string_view id) {
  const int32_t unit = UNITLOOKUP(id);
  if (unit == 0) return nullptr;
  const int32_t code = simdb::UNTYPE(unit);
  const auto* t = std::find_if(std::begin(kTypes), std::end(kTypes), [&](const TypeName& x) { return x.code == code; });
  return t == std::end(kTypes) ? nullptr : t;
}

// FEEDIDLIST and PRODIDLIST: the positions in the stream id table of the
// first 50 of count entries of a SYSTEM sector (the stream number in the
// last four digits). An entry without a position is an error, except for
// the exchangers (Hx, HxRig), whose unmatched entries keep position 0.
int32_t streampositions(int32_t count, int32_t sector, std::array<int32_t, kMaxListed>& positions, int32_t type) {
  positions.fill(0);
  const int32_t n = std::clamp(count, 0, kMaxListed);
  const int32_t nstrm = std::clamp(ACCESSIDS.nstrm, 0, kMaxStreams);
  for (int32_t i = 1; i <= n; ++i) {
    const int32_t s = unsys(sector, i) % 10000;
    const auto begin = ACCESSIDS.streamslots.begin(), end = begin + nstrm;
    const auto at = std::find(begin, end, s);
    if (at != end) {
      positions[static_cast<std::size_t>(i - 1)] = static_cast<int32_t>(at - begin) + 1;
    } else if (type != kTypeHx && type != kTypeHxRig) {
      return 1;
    }
  }
  return 0;
}

// The ids of the listed streams as count items: blank where no position
// was found (and beyond the 50 a list holds).
void streamitems(ClassFrame& f, int32_t count, const std::array<int32_t, kMaxListed>& positions) {
  const int32_t n = std::clamp(count, 0, kDataBufSize);
  for (int32_t i = 1; i <= n; ++i) {
    const int32_t p = i <= kMaxListed ? positions[static_cast<std::size_t>(i - 1)] : 0;
    puttext(f, i, p > 0 ? ACCESSIDS.streamids[static_cast<std::size_t>(p - 1)].sv() : std::string_view{});
  }
  f.dtype = kDtText;
  f.lenitem = 12;
  f.ndata = n;
}

// The number of sides: a two-sided exchanger with one feed and one product
// is a utility exchanger of one side unless its utility flag says 0.
int32_t numbersides(ClassFrame& f, int32_t type) {
  const int32_t sides = HDRWORD(63);
  if (type != kTypeHx || HDRWORD(51) != 1 || sides != 2 || HDRWORD(52) != 1) return sides;
  int32_t util = 0;
  nestedint("Hx", "ExchUtilFlag", f.id, util);
  return util == 0 ? 1 : sides;
}

// The attributes of feeds, products and sides.
void UNITFEEDPROD(ClassFrame& f) {
  const int32_t unit = UNITLOOKUP(f.id);
  if (unit == 0 || simdb::IUNSTA(unit) < 2) {
    MSGBADUNIT(f.id);
    f.ierr = 1;
    f.ndata = 0;
    return;
  }
  const int32_t type = simdb::UNTYPE(unit);
  if (type == kTypeHCurve) {
    // A heating curve has no feeds or products of its own.
    puttext(f, 1, "");
    putint(1, 0);
    f.ndata = 1;
    f.ierr = 1;
    MSGNOVALUE("UNIT", f.id, f.attr, "A HEATING CURVE HAS NO FEEDS, PRODUCTS OR SIDES OF ITS OWN");
    return;
  }
  int32_t flags = 0;
  UNDATAFETCH(unit, 2, flags);
  std::array<int32_t, kMaxListed> positions{};
  if (attris(f, "NumberFeeds")) {
    putinteger(f, HDRWORD(51));
  } else if (attris(f, "NumberProducts")) {
    putinteger(f, HDRWORD(52));
  } else if (attris(f, "NumberSides")) {
    putinteger(f, numbersides(f, type));
  } else if (attris(f, "FeedData")) {
    if (streampositions(HDRWORD(51), 11, positions, type) != 0) {
      puttextitem(f, "", 12);
      f.ierr = 1;
    } else {
      streamitems(f, HDRWORD(51), positions);
    }
  } else if (attris(f, "ProdData")) {
    f.ierr = streampositions(HDRWORD(52), 12, positions, type);
    streamitems(f, HDRWORD(52), positions);
  } else {
    MSGNOATTR(f.attr, "UNIT");
    f.ierr = 1;
    f.ndata = 0;
  }
  unitrelease(unit);
}

// The solution-flags word of every unit of the id table, in its order: -1
// and the error flag for a unit that is not a unit of the simulation.
void solutionflags(ClassFrame& f) {
  const int32_t n = std::clamp(ACCESSIDS.nunit, 0, kMaxUnits);
  for (int32_t k = 1; k <= n; ++k) {
    int32_t error = 0, flags = 0;
    UNSOLFLAGS(ACCESSIDS.unitslots[static_cast<std::size_t>(k - 1)], error, flags);
    putint(k, error != 0 ? -1 : flags);
    if (error != 0) f.ierr = 1;
  }
  f.dtype = kDtInteger;
  f.lenitem = 4;
  f.ndata = n;
}

}  // namespace

std::string_view UNTYPENAME(std::string_view id) {
  const TypeName* t = typeof(id);
  return t == nullptr ? kNoName : t->type;
}

std::string_view UNCLASSNAME(std::string_view id) {
  const TypeName* t = typeof(id);
  if (t == nullptr) return kNoName;
  if (t->code != kTypeColumn) return t->cls;
  int32_t algorithm = 0;
  return nestedint("Colu", "AlgorithmType", id, algorithm) == 0 && algorithm == kLiquidExtraction ? "Llex" : "Colu";
}

void UNITTABLE(ClassFrame& f) {
  if (attris(f, "IDS")) {
    const int32_t n = std::clamp(ACCESSIDS.nunit, 0, kMaxUnits);
    for (int32_t k = 1; k <= n; ++k) puttext(f, k, ACCESSIDS.unitids[static_cast<std::size_t>(k - 1)].sv());
    f.dtype = kDtText;
    f.lenitem = 12;
    f.ndata = n;
  } else if (attris(f, "TYPE") || attris(f, "CLASS")) {
    const std::string_view name = attris(f, "TYPE") ? UNTYPENAME(f.id) : UNCLASSNAME(f.id);
    puttextitem(f, name, 16);
    if (name == kNoName) f.ierr = 1;
  } else if (attris(f, "NAME")) {
    const int32_t unit = UNITLOOKUP(f.id);
    if (unit == 0) {
      puttext(f, 1, "");
      f.dtype = kDtText;
      f.ierr = 1;
    } else {
      puttextitem(f, simdb::UNDESC(unit).sv(), 40);
    }
  } else if (attris(f, "UnitSolutionFlags")) {
    solutionflags(f);
  } else {
    UNITFEEDPROD(f);
  }
}

}  // namespace accessif
