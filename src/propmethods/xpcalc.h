// Temperature-dependent pure-component correlations: the evaluation of one
// correlation data set (XPCALC) for a component list, the equation forms
// (XPEQN), the temperature units of an entry (XPTCONV), the extrapolation
// beyond a correlation's limits (XPEXTRAP) and the bounds of a data-type
// family (XPLIMIT).
//
// A correlation data set (data type, set) is a storage block that XPFIND
// makes current (xpcurrent.h): INTEGER sector 1 the header (word 2 the list
// length L, 3 the entries M, 4 the entry width W, 6 the coefficient offset
// K), INTEGER sector 2 the component list, INTEGER sector 3 the entries
// (word 1 the code IDEQN x 1,000,000 + ITEMPC x 1,000 + ITEMPU, 1,000,000 or
// less: none; word 2 LOGBAS x 1,000,000 + MOLBAS x 1,000; word 4 NOCOEF or,
// for a table (form 800 to 899), G x 1,000 + NPTS; word 5 the offset R of
// the component's real record), REAL sector 1 the records: word 1 CXPCVF,
// 2 the auxiliary value, 4 TMIN, 5 TMAX (entry unit, -1.5e35 none), 6 and 7
// value and derivative at TMIN, 8 and 9 at TMAX (final units, per kelvin),
// K + 1 on the coefficients or table values; a table's kelvin grid at real
// words G + 1 to G + NPTS.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "propmethods/realvec.h"

namespace propmethods {

inline constexpr int kXpMaxCoef = 20;
inline constexpr double kXpMissing = -1e35;  // a limit at or below this is no limit
inline constexpr double kGasConstant = 8.314471;  // kJ/(kmol K)

// Data types with a meaning of their own to XPCALC and its callers.
inline constexpr int32_t kXpIdealGasH = 110;
inline constexpr int32_t kXpLiquidH = 211;
inline constexpr int32_t kXpLiquidS = 216;
inline constexpr int32_t kXpSolidH = 311;
inline constexpr int32_t kXpVaporization = 903;
inline constexpr int32_t kXpVapourPressure = 1001;
inline constexpr int32_t kXpLiquidDensity = 1231;
inline constexpr int32_t kXpSolidDensity = 1331;
inline constexpr int32_t kXpKCorrelation = 1902;
inline constexpr int32_t kXpLiquidKCorrelation = 1907;

// Timing slots (TIMETABLE) of XPCALC, of XPCACHE and of the XPCALC calls
// made inside XPCACHE.
inline constexpr int kTimeXPCALC = 10;
inline constexpr int kTimeXPCACHE = 11;
inline constexpr int kTimeXPCACHEIN = 12;

// XPAUXVAL: record word 2 of the component XPCALC evaluated last.
inline double XPAUXVAL = 0.0;

// The word of RUNSWITCHES whose value 2 or more makes XPCALC dump its call
// to the report unit.
inline constexpr int kThermoPrintWord = 20;

// Factors of an entry's temperature unit: theta = a1 T + a2 is the kelvin
// temperature of T in the entry's unit, T = a3 theta + a4. Class 1 with the
// unit code of kelvin, Celsius, Rankine or Fahrenheit (the support file's
// system words 3 to 6) gives that unit's factors; anything else kelvin's.
struct XpTemp {
  double a1 = 1.0, a2 = 0.0, a3 = 1.0, a4 = 0.0;
};
XpTemp XPTCONV(int32_t itempc, int32_t itempu);

// One equation entry as XPEQN reads it: the form number, the temperature
// class and unit code, the logarithm basis (1 natural, 2 decimal), the
// coefficients c1.. in c[0..] (N = n of them; the rest 0), the limits in
// the entry's unit (kXpMissing or below: none), the conversion factor, and
// the component's critical temperature (K), critical pressure (kPa) and
// normal boiling point (K).
struct XpForm {
  int32_t ideqn = 1, itempc = 1, itempu = 0, logbas = 1, n = 0;
  std::array<double, kXpMaxCoef> c{};
  double tmin = -1.5e35, tmax = -1.5e35, cvf = 1.0;
  double tc = 0.0, pc = 0.0, tb = 0.0;
};

// XPEQN: the value y and (ifdrv > 0) the derivative d per kelvin of the
// form at temperature t in the entry's unit, both scaled by the conversion
// factor. Returns the range flag: 0 inside the limits (y and d set), 1
// above TMAX, -1 below TMIN (y and d untouched); the comparison with a
// limit is fuzzy (relative 2.22e-16). Forms 1 to 5, 13 to 17, 19 to 22, 25
// to 27, 30, 32 to 36, 41 to 43 and 46 to 48 are evaluated (a number of
// 1000 or more acts as its last two digits); 6, 18, 23, 24, 28, 29 and 31
// end the run (message 1990002102), every other number too (1990002103),
// each after three lines on the report unit. Arguments outside a form's
// domain (a negative base of a non-integer power, the logarithm of a
// non-positive number) are not guarded: the limits keep t inside it.
int32_t XPEQN(const XpForm& f, double t, int32_t ifdrv, double& y, double& d);

// True for the form numbers XPEQN evaluates.
bool XPFORMKNOWN(int32_t ideqn);

// XPEXTRAP: value y and derivative dy per kelvin at t from the value yb and
// derivative dyb (per kelvin) at the bound tb; t and tb in the entry's
// unit. Code 2: ln y linear in 1/theta with the bound's slope (exponent
// clamped to [-60, 60]; yb <= 0 gives y = 0 and keeps dyb); any other code
// linear in theta. On both a missing dyb (-1e35 or below) counts as 0, so
// the bound value is carried flat.
void XPEXTRAP(const XpTemp& u, int32_t code, double yb, double dyb, double tb, double t, double& y, double& dy);

// XPLIMIT: bounds of the family (data type / 100): below 9 none; 9 lower 0;
// 10 lower kXpFloor and upper 1e8; 19 lower 1e-30; any other from 11 lower
// kXpFloor. A bounded value gets derivative 0.
inline constexpr double kXpFloor = 1e-10;
void XPLIMIT(int32_t family, double& y, double& dy);

// XPCALC: the correlation values of data type `type` stored under set `set`
// at temperature t (K) into val[0..ncomps-1] and, when ifdrv > 0, their
// derivatives per kelvin into drv (both cleared over ncomps first; both
// must hold ncomps values). iconly (with ncomps 1) evaluates that one
// component into position 1. iextrp 0 takes the type's extrapolation code
// (2, logarithmic, for 1001, 1222, 1902 and 1907; else 1, linear). p (kPa)
// is only shown in the dump. Components the data set does not hold, or
// that lie outside the output range, stay 0. No data set for (type, set)
// ends the run (message 1990002100); so does a temperature that is not a
// positive number (message 1990002101): a route a client request reaches
// asks XPHASDATA first.
void XPCALC(int32_t type, int32_t set, int32_t ncomps, int32_t iconly, int32_t ifdrv, int32_t iextrp, double t,
            double p, const RealVec& val, const RealVec& drv);

// Whether the database holds the data set of type under the active method
// set's set number for it (XPSETNUMBER).
bool XPHASDATA(int32_t type);

// The status of a property route whose correlation data the database does
// not hold ("not available"; its values read -1.5e35, missing).
inline constexpr int32_t kXpNoData = 11;
inline constexpr double kXpMissingValue = -1.5e35;

// Ends the run (message 1990002101, the data type as its argument) unless t
// is a positive finite temperature.
void XPTEMPCHECK(int32_t type, double t);

}  // namespace propmethods
