// The correlation caches and mixture sums: the ideal-gas enthalpies and
// heat capacities (XPCACHE) and the vapour pressures and their derivatives
// (PROPREFRESH) of every component, kept in thermodynamic work vectors for
// the temperature and method set of the moment, and the enthalpy of a range
// of solid components weighted by mole fractions (HMIXSUM, HMIXSUMR).
#pragma once

#include <cstdint>
#include <span>

#include "datamgr/workarray.h"
#include "simdb/thworkptrs.h"

namespace propmethods {

// The THWORKPTRS double vectors that hold the cached values, NC each:
// ideal-gas enthalpy (kJ/kmol) and heat capacity (kJ/(kmol K)), vapour
// pressure (kPa) and its derivative (kPa/K).
inline constexpr int kThIdealGasH = 9;
inline constexpr int kThIdealGasCp = 10;
inline constexpr int kThVapPres = 18;
inline constexpr int kThVapPresDT = 26;

// Element i (from 1) of THWORKPTRS double vector k.
inline double thvec(int k, int32_t i) { return datamgr::dw(int64_t{simdb::thoff(k)} + i); }

// XPCACHE: the ideal-gas vectors (data type 110) at T (K); u mod 10 above 0
// asks for the heat capacities too. Recomputes only when T differs (by
// FUZZYCMP) from the cached temperature, or the derivatives were last
// computed at another temperature when they are asked for, or another set
// is loaded. P (kPa) is passed on. A temperature that is not a positive
// number ends the run (message 1990002101), cached or not. For a set whose
// vapour-liquid K method belongs to the add-on packages 2 or 4 the vectors
// come from the package route PKGHROUTE, and read as missing (-1.5e35)
// without the package.
void XPCACHE(int32_t u, double t, double p);

// Whether XPCACHE has its ideal-gas vectors to give: from the add-on
// package route, or from the database's ideal-gas enthalpy data (type 110)
// under the loaded set. A route that reaches XPCACHE on a client's request
// asks this first, for XPCACHE without them ends the run.
bool XPCACHEREADY();

// PROPREFRESH: the vapour-pressure vectors (data type 1001, logarithmic
// extrapolation) at T (K); d not 0 asks for the derivatives too. Same cache
// rule as XPCACHE. For a K method of add-on package 2 the vectors come from
// the package route PKGKROUTE (missing without the package).
void PROPREFRESH(int32_t d, double t, double p);

// Whether PROPREFRESH has its vapour pressures to give: from the add-on
// package route, or from the database's vapour-pressure data (type 1001)
// under the loaded set. A route that reaches PROPREFRESH on a client's
// request asks this first, for PROPREFRESH without them ends the run.
bool PROPREFRESHREADY();

// HMIXSUM: H = sum x h and dH = sum x dh/dT over the components first to
// last (x from the first of them) of the solid enthalpies (data type 311,
// linear extrapolation), plus the add-on package's term when the K-value
// method is a package method. HMIXSUMR: the same without the package term.
// An empty range (last < first) gives 0; without the solid enthalpy data
// H and dH are missing (-1.5e35).
void HMIXSUM(int32_t first, int32_t last, double t, double p, std::span<const double> x, double& h, double& dh);
void HMIXSUMR(int32_t first, int32_t last, double t, double p, std::span<const double> x, double& h, double& dh);

}  // namespace propmethods
