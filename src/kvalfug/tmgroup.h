// The group-contribution (UNIFAC-type) activity kernels: the main-group
// interaction factors Psi (TMGROUPPSI), the activity coefficients of a
// composition (TMGROUPGAM), and the method on the model argument list
// (TMGROUPAC).
//
// NM main groups, NS subgroups, N components. NM x NM matrices column by
// column. Form codes: 1 A = a + (b + c)(T - 298.15) + c T ln(298.15/T) (a + b (T -
// 298.15) when |c| < 1e-10); 2 A = a + b T + c T^2; 3 A = a + b T + c T^3;
// 4 A = a; the combinatorial part of form 1 uses only the first-term volume
// y, of form 2 the Staverman-Guggenheim term in r, other forms y in both;
// form 4 adds the free-volume term. Psi = exp(-A/T) with A/T limited to
// [-20, 20]. T in K.
#pragma once

#include <cstdint>
#include <span>

#include "kvalfug/actmodel.h"

namespace kvalfug {

// Psi and dPsi/dT (1/K) of every main-group pair; a form outside 1 to 4 gives
// Psi = 1, dPsi/dT = 0. A temperature that is not a positive number ends the
// run with an abort report.
void TMGROUPPSI(int32_t nm, double t, std::span<const double> a, std::span<const double> b,
                std::span<const double> c, int32_t form, std::span<double> psi, std::span<double> dpsidt);

// The inputs of TMGROUPGAM that describe the components and groups.
struct GroupData {
  int32_t ns = 0, nm = 0;
  std::span<const double> q, y, r;           // per component: area, first-term volume, volume
  std::span<const double> qk;                // per subgroup: area Q
  std::span<const int32_t> main;             // per subgroup: its main group (1 .. NM)
  std::span<const int32_t> count;            // per component: entries of its group list
  std::span<const int32_t> codes;            // all lists: occurrences x 10000 + subgroup (1 .. NS)
  std::span<const double> molvol;            // per component: molar volume (cm3/mol), form 4 only
};

// ln gamma, d ln gamma/dT (1/K) and, with dim > 1, the composition
// derivatives n d ln gamma_i/dn_j (leading dimension dim) of the composition
// x (used as given; a non-number or a sum of 0 or less ends the run).
// iwork holds at least 2 NS + N NS words, rwork at least 7 NS reals; both are
// zeroed on entry. status is set to 0.
void TMGROUPGAM(int32_t& status, int32_t dim, int32_t n, std::span<const double> x, std::span<double> lng,
                std::span<double> dlngdt, std::span<double> dlngdx, const GroupData& gd,
                std::span<const double> psi, std::span<const double> dpsidt, std::span<int32_t> iwork,
                std::span<double> rwork, int32_t form);

// The group-contribution method on the model argument list. IDATA words
// (1-based): 12 NS, 13 NM, 15, 16, 17 the starts in RDATA of the a, b and c
// matrices (Psi and dPsi/dT are written after c, at offsets NM^2 and
// 2 NM^2), 18 the form code, 21 the main group of each subgroup, then from
// 21 + NS the list lengths and from 21 + NS + NC the list codes. RDATA from
// entry 1: q, y, r (NC each), then Q (NS). G^E/RT = sum x ln gamma; H^E/RT^2
// = -sum x d ln gamma/dT. The free-volume form takes molvol (cm3/mol, NC values) when the
// caller gives them, else GROUPMOLVOL's.
void TMGROUPAC(ActModel& m, std::span<const double> molvol = {});

// The molar volumes (cm3/mol) of the free-volume form: molecular weight over
// liquid specific gravity of components 1 to v.size() in the component data
// (-1.5e35, which the free-volume term refuses, where either is missing or
// not positive).
void GROUPMOLVOL(std::span<double> v);

}  // namespace kvalfug
