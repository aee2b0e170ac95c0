// The class "HxRig": a rigorous shell-and-tube or finned exchanger with its
// geometry, and the three-letter designation of its heads and shell.
#include <algorithm>

#include "access/accessids.h"
#include "access/msgsink.h"
#include "access/undata.h"
#include "access/unittables.h"

namespace accessif {

namespace {

// Reads entry k of real vector 124 and takes no unit argument, so it gives this exchanger's values
// only once HXRIGTABLE has fetched the unit.
double rig(int32_t k) { return unreal(124, k); }

// Each row pairs an attribute name with its dimension class and a captureless reader, which lets
// the table be constexpr while the value is read only when the reader is called. The inlet
// temperatures are not in vector 124: they come from the feed streams named in words 3 (shell) and
// 9 (tube) of SYSTEM sector 23, while the outlet temperatures are entries 74 and 72.
constexpr UnRealAttr kReals[] = {
    {"UValFoul", 36, [] { return rig(2); }},
    {"UValNoFoul", 36, [] { return rig(3); }},
    {"FtFactor", 0, [] { return rig(8); }},
    {"MeanTempDiff", 2, [] { return rig(11); }},
    {"UValCalc", 36, [] { return rig(14); }},
    {"AreaCalc", 12, [] { return rig(18); }},
    {"AreaRequired", 12, [] { return rig(17); }},
    {"UAVal", 38, [] { return rig(28); }},
    {"ExchHtDuty", 26, [] { return rig(34); }},
    {"TubePitch", 10, [] { return rig(36); }},
    {"TubeLen", 9, [] { return rig(37); }},
    {"TubePresDropCalc", 5, [] { return rig(44); }},
    {"TubeFoulFct", 37, [] { return rig(46); }},
    {"TubeFoulLayerThck", 10, [] { return rig(47); }},
    {"TubeSheetThck", 10, [] { return rig(48); }},
    {"TubeThermCond", 35, [] { return rig(49); }},
    {"TubeDens", 19, [] { return rig(50); }},
    {"TubeThck", 10, [] { return rig(51); }},
    {"TubePipeSched", 0, [] { return rig(52); }},
    {"TubeVel", 14, [] { return rig(55); }},
    {"TubePrnNum", 0, [] { return rig(61); }},
    {"TubeReyNum", 0, [] { return rig(62); }},
    {"TubeFilmCoeffSclFct", 0, [] { return rig(60); }},
    {"TubeFilmCoeff", 36, [] { return rig(63); }},
    {"TubeBundleDiam", 10, [] { return rig(65); }},
    {"TubeBundleWt", 7, [] { return rig(68); }},
    {"TubeWallRes", 37, [] { return rig(69); }},
    {"TubeTempIn", 1, [] { return streamtemp(unsys(23, 9)); }},
    {"TubeTempOut", 1, [] { return rig(72); }},
    {"TubeID", 10, [] { return rig(76); }},
    {"TubeOD", 10, [] { return rig(77); }},
    {"FinRootDia", 10, [] { return rig(83); }},
    {"FinsPerInch", 0, [] { return rig(84); }},
    {"FinThermCond", 35, [] { return rig(85); }},
    {"FinHgt", 10, [] { return rig(86); }},
    {"FinThck", 10, [] { return rig(87); }},
    {"FinEffcyCalc", 0, [] { return rig(90); }},
    {"ShellTempIn", 1, [] { return streamtemp(unsys(23, 3)); }},
    {"ShellTempOut", 1, [] { return rig(74); }},
    {"ShellID", 10, [] { return rig(92); }},
    {"UnitAreaPerShell", 12, [] { return rig(94); }},
    {"ShellFoulFct", 37, [] { return rig(96); }},
    {"ShellFoulLayerThck", 10, [] { return rig(97); }},
    {"ShellPresDropCalc", 5, [] { return rig(101); }},
    {"ShellFilmCoeffSclFct", 0, [] { return rig(104); }},
    {"ShellFilmCoeff", 36, [] { return rig(111); }},
    {"ShellFoulRqrd", 37, [] { return rig(106); }},
    {"ShellOrigFoul", 37, [] { return rig(109); }},
    {"ShellVel", 14, [] { return rig(107); }},
    {"ShellMatDens", 19, [] { return rig(112); }},
    {"MaxAreaPerShell", 12, [] { return rig(114); }},
    {"ShellReyNum", 0, [] { return rig(110); }},
    {"ShellPrnNum", 0, [] { return rig(124); }},
    {"TubeNozzleInletID", 10, [] { return rig(140); }},
    {"TubeNozzleOutletID", 10, [] { return rig(141); }},
    {"ShellNozzleInletID", 10, [] { return rig(144); }},
    {"ShellNozzleOutletID", 10, [] { return rig(145); }},
    {"BaffleSpc", 10, [] { return rig(148); }},
    {"InletBaffleSpc", 10, [] { return rig(154); }},
    {"OutletBaffleSpc", 10, [] { return rig(155); }},
    {"BaffleThck", 10, [] { return rig(178); }},
    {"BaffleCutFrac", 0, [] { return rig(149); }},
    {"NumberBaffles", 0, [] { return rig(151); }},
};

struct IntAttr {
  std::string_view name;
  int32_t k;  // I(98; k)
};
// These entries are delivered through rigint, so a missing one reaches the client as -1 and not as
// the missing marker.
constexpr IntAttr kInts[] = {
    {"PositionFlag", 4},    {"FlowTypeFlag", 14},   {"TubePitchFlag", 23},   {"NumOfTubes", 24},
    {"NumOfTubePasses", 25}, {"TubeMatCode", 30},   {"TubeBWG", 33},         {"FinMatCode", 43},
    {"ShellMatCode", 48},   {"NumOfParShells", 51}, {"NumOfSerShells", 52},  {"AttachSideFlag", 80},
    {"AttachTypeFlag", 81}, {"AttachTrayFlag", 86}, {"FinTubeFlag", 22},     {"NumberSealStrip", 45},
    {"NoTubesInWindow", 72}, {"BaffleSegmentFlag", 71},
};

// An integer of the exchanger; -1 when missing.
int32_t rigint(int32_t k) {
  // Callers rely on the -1: it fails the u > 0 test of AttachUnit and makes TEMATYPE answer "N/A".
  const int32_t v = unint(98, k);
  return v <= kIntMissing ? -1 : v;
}

// The integer attributes and the texts; false for a name it does not know.
bool rigothers(ClassFrame& f) {
  const auto* a = std::find_if(std::begin(kInts), std::end(kInts),
                               [&](const IntAttr& x) { return attris(f, x.name); });
  // Set by hxsidecount when it matches a name. That function pairs the four names by position with
  // words 1, 7, 4 and 10 of sector 23, so their order (shell feeds, tube feeds, shell products,
  // tube products) must stay.
  int32_t side = 0;
  if (a != std::end(kInts)) {
    putinteger(f, rigint(a->k));
  } else if (hxsidecount(f, {"NumberShellFeeds", "NumberTubeFeeds", "NumberShellProds", "NumberTubeProds"},
                         side)) {
    putinteger(f, side);
    // hxsidecount has already made the count 0 in this case; the 0 is still delivered, with the
    // error flag and a message giving the reason.
    if (HDRWORD(63) == 1) {
      f.ierr = 1;
      MSGNOVALUE("HxRig", f.id, f.attr, kOneSide);
    }
  } else if (attris(f, "TEMAType")) {
    puttextitem(f, TEMATYPE(rigint(44)), 3);
  } else if (attris(f, "AttachUnit")) {
    const int32_t u = rigint(82);
    // Unit numbers start at 1. The bound is the smaller of the units counted and the table's
    // capacity, so that u - 1 stays inside unitids.
    const bool listed = u > 0 && u <= std::min(ACCESSIDS.nunit, kMaxUnits);
    // An unlisted unit still delivers a text item, an empty one of width 12, before the error flag
    // is set.
    puttextitem(f, listed ? ACCESSIDS.unitids[static_cast<std::size_t>(u - 1)].sv() : std::string_view{}, 12);
    if (!listed) {
      f.ierr = 1;
      MSGNOVALUE("HxRig", f.id, f.attr, "THE EXCHANGER IS ATTACHED TO NO UNIT");
    }
  } else {
    return false;
  }
  return true;
}

}  // namespace

// Splits the code into decimal digits, each a position counted from 1 in its letter list: 215
// gives front 2 = B, shell 1 = E, rear 5 = M, so "BEM".
std::string TEMATYPE(int32_t code) {
  constexpr std::string_view kFront = "ABCND", kShell = "EFGHJKX", kRear = "STULMNPW";
  // The front digit is not reduced modulo 10, so a code of 1000 or more gives a front of at least
  // 10, past the five letters, and ends as "N/A".
  const int32_t front = code / 100, shell = code / 10 % 10, rear = code % 10;
  const auto letter = [](std::string_view letters, int32_t digit) {
    // A digit of 0 or one beyond the list yields the null character, which marks it as having no
    // letter.
    return digit >= 1 && digit <= static_cast<int32_t>(letters.size()) ? letters[static_cast<std::size_t>(digit - 1)]
                                                                        : '\0';
  };
  const char l[3] = {letter(kFront, front), letter(kShell, shell), letter(kRear, rear)};
  // One digit without a letter rejects the whole designation; a partial one is never returned.
  if (code < 0 || l[0] == '\0' || l[1] == '\0' || l[2] == '\0') return "N/A";
  return std::string(l, 3);
}

void HXRIGTABLE(ClassFrame& f) {
  const int32_t types[] = {kTypeHxRig};
  const int32_t unit = unitfetch(f, types, "HXRIG");
  if (unit == 0) return;
  // rigothers runs only when no real attribute matched; if it knows no such name either,
  // unitfinish is still called, with known false.
  const bool known = deliverreal(f, kReals) || rigothers(f);
  unitfinish(f, unit, known, "HXRIG");
}

}  // namespace accessif
