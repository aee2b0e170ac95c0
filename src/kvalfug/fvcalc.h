// FVCALC: ln phi of every component of a phase treated as a vapour, with Z
// and, on request, the temperature, pressure and composition derivatives,
// by the vapour fugacity method of the active method set; FUGWRAPA and
// FUGWRAPB cut the stored data of the pair-parameter (110) and
// corresponding-states (204) methods into their argument lists.
//
// Units: T in K, P in kPa; ln phi dimensionless, derivatives per K and per
// kPa. The route: with an activity-coefficient K-value method the set's
// vapour fugacity method (ideal when the activity variant's hundreds digit is
// 0, else position 17: 110, 115, 210, 123, 125 to 128, any other code the
// cubic route without temperature cache); otherwise the K-value method (110,
// 204, 125 to 128, any other code the cubic route, with the temperature cache
// unless 109, 112, 113 or a liquid-liquid code). Derivatives go to the vapour
// vectors of the K work area: DLNPHIVT, DLNPHIVP, DLNPHIVY (n d ln phi_i/dn_j,
// column j, leading dimension NC) and, from the cubic kernel at level 4, its
// n dZ/dn_i into LNPHIVSAV. Methods without analytic temperature or pressure
// derivatives leave those vectors as they were (123 at level 1 writes none).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace kvalfug {

// kopt: units digit 1 temperature (and pressure) derivatives, hundreds digit 1
// composition derivatives; flags: PRESFLAG; lnf 1 adds ln P to every ln phi;
// status: 0, or what a model or the cubic route reported (100: a code
// without a route); numder: the numeric-differentiation word of code 122.
void FVCALC(int32_t nc, std::span<const double> y, std::span<double> lnphi, double t, double p, double& z,
            int32_t kopt, std::span<const int32_t> flags, int32_t lnf, int32_t& status, int32_t& numder);

// The methods' parameter areas kept between calls (the hard-sphere pair
// arrays and record, the virial and dimerisation work), refilled when the
// method-data block, the code or the component count changes.
struct FvArea {
  int32_t key = 0, code = 0, nc = 0;
  int64_t reads = -1;               // MDREADS when the data were copied
  int32_t rbase = 0, rlen = 0;      // where they lay (METHODDATA)
  std::vector<double> d;            // the stored real data, copied from core
  std::vector<double> hsc;          // hard-sphere pair arrays (6 NP') and record
  std::vector<double> parea, work;  // virial and dimerisation
  std::vector<int32_t> iwork;
  std::vector<double> lnphi, dt, dp, dn, v1, v2;  // kernel outputs
};
inline FvArea FVAREA{};

void FUGWRAPA(double t, double p, std::span<const double> y, std::span<double> lnphi, std::span<double> dlnphidt,
              std::span<const double> d, std::span<const int32_t> flags, int32_t nc, int32_t kopt, int32_t phase,
              double& z);
void FUGWRAPB(double t, double p, std::span<const double> y, std::span<const double> d, int32_t nc, int32_t phase,
              int32_t kopt, int32_t code, std::span<double> lnphi, std::span<double> dlnphidt, double& z,
              int32_t& status);

}  // namespace kvalfug
