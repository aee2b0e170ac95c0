// The classes of the single-purpose unit operations: "Flash", "Valve",
// "Compressor", "Expander" and "Pump". Each reads its results vector of the
// unit's data block (and the streams the block names) and delivers one
// attribute converted from set 1.
#include "access/undata.h"
#include "access/unittables.h"

namespace accessif {

namespace {

// Stream numbers the blocks name.
int32_t feedstream() { return unsys(23, 3); }
int32_t productstream() { return unsys(23, 6); }

// The compressor: results R(181; k); I(119; 2) 1 for an air cooler, I(119;
// 9) the stream at the isentropic outlet state.
double comp(int32_t k) { return unreal(181, k); }
bool aircooler() { return unint(119, 2) == 1; }
int32_t compisen() { return unint(119, 9); }

constexpr UnRealAttr kFlash[] = {
    {"TempCalc", 1, [] { return unreal(109, 4); }},
    {"PresCalc", 4, [] { return unreal(109, 8); }},
    {"DutyCalc", 26, [] { return unreal(109, 12); }},
};

constexpr UnRealAttr kValve[] = {
    {"TempCalc", 1, [] { return unreal(89, 2); }},
    {"PresCalc", 4, [] { return unreal(89, 4); }},
};

constexpr UnRealAttr kCompressor[] = {
    {"TempInletCalc", 1, [] { return streamtemp(feedstream()); }},
    {"TempIsenCalc", 1, [] { return streamtemp(compisen()); }},
    {"TempCalc", 1, [] { return comp(14); }},
    {"PresInletCalc", 4, [] { return comp(2); }},
    {"PresIsenCalc", 4, [] { return streampres(compisen()); }},
    {"PresCalc", 4, [] { return comp(4); }},
    // The ratio of the stored pressures; none without an inlet pressure.
    {"PRatio", 0, [] { return comp(2) > 0.0 ? comp(4) / comp(2) : kRealMissing; }},
    {"WorkActualCalc", 25, [] { return comp(46); }},
    {"WorkTheoCalc", 25, [] { return comp(42); }},
    {"WorkPolyCalc", 25, [] { return comp(44); }},
    {"EffAdiaCalc", 0, [] { return comp(32); }},
    {"EffPolyCalc", 0, [] { return comp(34); }},
    {"PolyCoeffCalc", 0, [] { return comp(40); }},
    {"IsenCoeffCalc", 0, [] { return comp(38); }},
    {"RPMCalc", 0, [] { return comp(24); }},
    {"AcPresDropCalc", 5, [] { return aircooler() ? comp(28) : 0.0; }},
    {"AcDutyCalc", 26, [] { return aircooler() ? comp(50) : 0.0; }},
};

constexpr UnRealAttr kExpander[] = {
    {"TempInletCalc", 1, [] { return streamtemp(feedstream()); }},
    {"TempIsenCalc", 1, [] { return streamtemp(unint(86, 5)); }},
    {"TempCalc", 1, [] { return unreal(92, 24); }},
    {"PresInletCalc", 4, [] { return unreal(92, 2); }},
    {"PresIsenCalc", 4, [] { return streampres(unint(86, 5)); }},
    {"PresCalc", 4, [] { return unreal(92, 4); }},
    {"WorkActualCalc", 25, [] { return unreal(92, 22); }},
    {"WorkTheoCalc", 25, [] { return unreal(92, 20); }},
    {"EffAdiaCalc", 0, [] { return unreal(92, 18); }},
    {"IsenCoeffCalc", 0, [] { return 0.0; }},
    {"RPMCalc", 0, [] { return 0.0; }},
};

constexpr UnRealAttr kPump[] = {
    {"TempCalc", 1, [] { return unreal(91, 18); }},
    {"PresCalc", 4, [] { return unreal(91, 4); }},
    {"EffCalc", 0, [] { return unreal(91, 2); }},
    {"WorkCalc", 25, [] { return unreal(91, 14); }},
};

// The common flow of the tables whose attributes are all real: the unit
// found and fetched, the attribute delivered (or the K-values of the
// product stream when kvalues), the unit released.
void simpletable(ClassFrame& f, int32_t type, std::string_view clstext, std::span<const UnRealAttr> attrs,
                 bool kvalues) {
  const int32_t types[] = {type};
  const int32_t unit = unitfetch(f, types, clstext);
  if (unit == 0) return;
  const bool known = deliverreal(f, attrs) || (kvalues && deliverkvalues(f, "KValues", productstream()));
  unitfinish(f, unit, known, clstext);
}

}  // namespace

void FLASHTABLE(ClassFrame& f) { simpletable(f, kTypeFlash, "FLASH", kFlash, true); }

void VALVETABLE(ClassFrame& f) { simpletable(f, kTypeValve, "VALVE", kValve, true); }

void EXPANDTABLE(ClassFrame& f) { simpletable(f, kTypeExpander, "EXPANDER", kExpander, false); }

void PUMPTABLE(ClassFrame& f) { simpletable(f, kTypePump, "PUMP", kPump, false); }

void COMPRESSTABLE(ClassFrame& f) {
  const int32_t types[] = {kTypeCompressor};
  const int32_t unit = unitfetch(f, types, "COMPRESSOR");
  if (unit == 0) return;
  bool known = true;
  if (attris(f, "AcTempCalc")) {
    // The air cooler's outlet temperature when it has a duty; an unconverted 0 otherwise.
    const bool duty = aircooler() && comp(50) != 0.0;
    putconverted(f, 1, duty ? comp(30) : 0.0, duty ? 1 : 0);
    f.idim = 1;
  } else {
    known = deliverreal(f, kCompressor);
  }
  unitfinish(f, unit, known, "COMPRESSOR");
}

}  // namespace accessif
