// VAPENTHALPY: the molar enthalpy of a vapour phase and its temperature
// derivative by the vapour-enthalpy method of the loaded method set, with
// the enthalpy route adapters it shares with the liquid (CSMIXH, PAIRH,
// CSGSENTH) and the cells and per-component vectors it leaves behind.
//
// Units: T in K, P in kPa, enthalpies kJ/kmol, heat capacities and dH/dT
// kJ/(kmol K), R = 8.314471 kJ/(kmol K).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "propmethods/drycells.h"

namespace propmethods {

// The vapour enthalpy's work vectors (NC each; the route grows them):
// normalised composition y, presence flags, per-component enthalpies hv
// (the per-component output), the correlation derivatives dhv, the 903
// pair, the per-component heat capacities of the Chao-Seader route and
// the partial departures pd (HR_i/(R T)).
struct VapHWork {
  std::vector<double> y, hv, dhv, v903, dv903, cp, pd, work;
  std::vector<int32_t> flags;
  // The outputs of the equation-of-state route (set to 0 for each call).
  std::vector<double> lnphi, dlnphidt, dlnphidp, dlnphidn, dzdn;
};
inline VapHWork VAPHWORK{};

// Timing slot of VAPENTHALPY.
inline constexpr int kTimeVAPENTHALPY = 41;

// VAPENTHALPY: x phase amounts (NC, need not sum to 1). option: units digit
// 1 asks for dH/dT; tens digit 1 per-component enthalpies in VAPHWORK.hv, 2
// partial molar enthalpies (not available for code 122: partial is set to 1
// and hv is left alone; hv is written only while partial is 0). hw, dhw:
// free water from the steam tables (0 otherwise). z: start value in, root of
// the equation-of-state routes out. status 0, or 11 with h and dhdt
// missing (-1.5e35) when a user-added method is not available or the
// route's correlation data are not in the database (VAPENTHDATA). hdeprt: the
// departure (H - Hig)/(R T) of the water-free vapour (0 on the correlation
// routes). Codes the routes do not serve (1, 5, 107 with option digit 3, the
// add-on package's codes) get the ideal-gas enthalpy (departure 0). The
// user-added codes 901 to 915 are answered by their user routine (its
// per-component values in hv); when it does not answer, the code goes on as
// above. A T or P that is not a finite number above 0, or an amount of x
// that is not finite, ends the run (message 1990020012).
void VAPENTHALPY(int32_t nc, double& t, double p, std::span<const double> x, double& h, double& dhdt, double& hw,
                 double& dhw, double& z, int32_t option, int32_t& status, int32_t& partial, double& hdeprt);

// Whether the database holds the correlation data of the loaded set's
// vapour-enthalpy route (route: the user routine's route word, 0 without
// one): the liquid enthalpy and heat of vaporization (types 211 and 903)
// for the correlation route of codes 1 and 5, else the ideal-gas vectors
// (XPCACHEREADY); a method of the alternative package needs none.
bool VAPENTHDATA(int32_t route);

// The corresponding-states mixture methods 203, 204, 211 to 214 as a
// departure: (H - Hig)/(R T) and the temperature term d((H - Hig)/R)/dT
// (written only with u = 1) of phase 1 or 2 at T and P on y; z in/out.
void CSMIXH(double t, double p, std::span<const double> y, double& dep, double& ddep, double& z, int32_t phase,
            int32_t u, int32_t code);

// The pair-parameter method 110 as a departure, the same outputs.
void PAIRH(double t, double p, std::span<const double> y, double& dep, double& ddep, double& z, int32_t phase,
           int32_t u);

// The whole enthalpy route of code 202 for phase 1 or 2 on x (NC): H, dH/dT
// and the free-water terms; with t > 0 the vapour's per-component values go
// to VAPHWORK.hv (the liquid's are returned in VAPHWORK.hv as well; the
// liquid dispatcher copies them). An empty composition gives 0 throughout.
void CSGSENTH(int32_t phase, int32_t u, int32_t tdigit, std::span<const double> x, int32_t nc, double t, double p,
              double& h, double& dhdt, double& hw, double& dhw, int32_t code);

}  // namespace propmethods
