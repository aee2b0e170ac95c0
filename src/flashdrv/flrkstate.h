// What a K-value evaluation leaves in shared storage, kept and put back
// around evaluations that the fixed-fraction flash makes away from the
// point it answers.
#pragma once

#include <cstdint>
#include <vector>

#include "kvalfug/kcalc.h"

namespace flashdrv {

// The K call record (its kept ln phi, dK/dT and dK/dP vectors), the
// thermodynamic work vectors and the free-water cells.
struct KState {
  kvalfug::KCallArea call;
  int64_t rfirst = 0, ifirst = 0;  // the first word of each area kept
  std::vector<int32_t> reals, ints;
  double xwsol = 0.0, kwpure = 0.0;
};

KState keepkstate();
// The same into k, whose storage is reused (no allocation once it has held
// a state of the same size).
void keepkstate(KState& k);
// Puts back what keepkstate kept; the count of K-value calls stays.
void restorekstate(const KState& k);

// Flashes made beside the point start from fresh K-values, neither from the
// stored result nor storing theirs: while an AsideFlashes lives the save
// switch is off; at its end the switch, JFLNEW and the K-value state are put
// back as they were at its start.
class AsideFlashes {
 public:
  AsideFlashes();
  ~AsideFlashes();
  AsideFlashes(const AsideFlashes&) = delete;
  AsideFlashes& operator=(const AsideFlashes&) = delete;

 private:
  KState kept_;
  int32_t save0_ = 0, jflnew_ = 0;
};

}  // namespace flashdrv
