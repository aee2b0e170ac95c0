// The activity-coefficient driver ACCALC: ln(f_i/x_i) of a liquid from the
// activity model of the active method set, the vapour pressures and the
// optional Poynting and pure-liquid reference corrections; the excess-energy
// cells ACEXCESS; and the Rackett-type pure-liquid volume LIQVOLRACK.
//
// Units: T in K, P in kPa, volumes m3/kmol, R = 8.314471 kPa m3/(kmol K);
// f in kPa. Vectors from 0 here; matrices NC x NC column by column.
#pragma once

#include <cstdint>
#include <span>

namespace kvalfug {

// G^E/RT and H^E/RT^2 (1/K) of the liquid of the last ACCALC call.
struct AcExcess {
  double gex = 0.0, hex = 0.0;
};
inline AcExcess ACEXCESS{};

// The inputs of one call. rdata and idata are the activity method's data
// (idata word 3 the dump level, 4 the dump unit, 5 and 6 the cache words);
// work (at least 4 NC), cache (at least 4 NC^2 + 1) and the integer areas
// are the parameter areas the models use. flags: per component, handed to
// the models and to the reference fugacity. ktderv: units digit 1
// temperature derivatives, tens digit the diagonal composition term,
// hundreds digit the composition derivatives.
struct AcCall {
  double t = 0.0, p = 0.0;
  std::span<const double> x;
  std::span<double> rdata;
  std::span<int32_t> idata;
  std::span<const int32_t> flags;
  int32_t mcode = 0, ktderv = 0;
  std::span<double> work, cache;
  std::span<int32_t> iwork, icache;
};

// The outputs: lnfx, dlnfxt (KT = 1 only), lng, dlngt, diag, dlngx (NC,
// NC x NC; n d ln gamma_i/dn_j, column j, whatever convention the model
// uses) and, for the NCV vapour-side components, ln of the Poynting
// factor with its T-derivative, the pure-liquid volume with its
// T-derivative and the reference correction with its T-derivative; status
// 0, or what the model or the reference fugacity set (100: not served; a
// model's refusal is kept when the reference correction succeeds).
struct AcOut {
  std::span<double> lnfx, dlnfxt, lng, dlngt, diag, dlngx;
  std::span<double> lnpoy, dlnpoyt, vl, dvlt, lnphir, dlnphirt;
  int32_t status = 0;
};

// NCV is the vapour-side count of PROBDIMS (at most NC = x.size()).
// ACTVARIANT of the activity entry: units digit 1 applies the Poynting
// correction with the liquid volume by set option word 9 (1 the liquid
// density correlation, 302 or 305 LIQVOLRACK with the component's Rackett
// constant or else its Zc, other the stored volume at 25 C; a component
// without the volume it needs gets no correction, and the call status
// kXpNoData with a no-data line);
// tens digit 1 with set option word 24 not 0 the reference correction by
// the vapour-fugacity method (position 17). An activity code outside the
// table ends the run with message 1990020001.
void ACCALC(const AcCall& c, AcOut& o);

// Rackett-type saturated liquid volume: for each i, Tr = T/TC(i);
// Tr <= 0.75: E = 1 + (1 - Tr)^(2/7), else E = 1.6 + 0.00693026/(Tr - 0.655);
// VL = 8.314471 TC ZR^E/PC (m3/kmol with PC in kPa), DVLT = VL ln ZR dE/dT.
void LIQVOLRACK(int32_t n, std::span<const double> pc, std::span<const double> tc, double t, std::span<const double> zr,
                std::span<double> dvlt, std::span<double> vl);

}  // namespace kvalfug
