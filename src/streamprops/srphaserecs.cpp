// Positions, values and availability digits of the phase-total sub-records.
#include "streamprops/srphaserecs.h"

#include "datamgr/sbtables.h"
#include "datamgr/workarray.h"
#include "simdb/srsub.h"

namespace streamprops {

namespace {

// Ten properties share a word: p = 10 lies in word 1, p = 11 in word 2. The reference lets
// SRPMARKDONE add to the word in place.
int32_t& digitword(int32_t rec, int32_t phase, int32_t p) {
  return datamgr::iw(int64_t{SRPHASERECS.ints[rec][phase]} + (p - 1) / 10 + 1);
}

int32_t power10(int32_t d) {
  int32_t v = 1;
  for (int32_t i = 0; i < d; ++i) v *= 10;
  return v;
}

// For p = 13 the divisor is 100, so a word of 45300 gives 453 and then digit 3, which is
// available.
bool digitset(int32_t rec, int32_t phase, int32_t p) {
  return digitword(rec, phase, p) / power10((p - 1) % 10) % 10 > 0;
}

// Four words of ten digits hold 40 properties; a larger p would reach past them.
bool phaseok(int32_t phase, int32_t p) { return phase >= 0 && phase <= 2 && p >= 1 && p <= 40; }

}  // namespace

void SRPHASEPLACE() {
  const simdb::SrPointers& sp = simdb::SRPOINTERS;
  const int32_t* real[2] = {sp.k6real, sp.k7real};
  const int32_t handle[2] = {sp.k6handle, sp.k7handle};
  for (int32_t rec : {kRecWet, kRecDry}) {
    // sbpos is asked about the record selected here, so this call must come before the inner loop.
    datamgr::SBSETC(handle[rec]);
    for (int32_t ph = 0; ph < 3; ++ph) {
      SRPHASERECS.real[rec][ph] = real[rec][ph];
      SRPHASERECS.ints[rec][ph] = datamgr::sbpos(datamgr::kSbInteger, ph + 1);
    }
  }
}

double phasevalue(int32_t rec, int32_t phase, int32_t k) {
  return datamgr::dw(int64_t{SRPHASERECS.real[rec][phase]} + k);
}

// Stores the value only; availability changes through SRPMARKDONE.
void setphasevalue(int32_t rec, int32_t phase, int32_t k, double v) {
  datamgr::set_dw(int64_t{SRPHASERECS.real[rec][phase]} + k, v);
}

bool SRPMISSING(int32_t phase, int32_t p, int32_t mode) {
  if (!phaseok(phase, p)) return false;
  // In mode 11 one unset digit in either record is enough to report the property missing.
  if (mode == 11 && !digitset(kRecDry, phase, p)) return true;
  return !digitset(kRecWet, phase, p);
}

void SRPMARKDONE(int32_t phase, int32_t p, int32_t mode) {
  if (!phaseok(phase, p)) return;
  for (int32_t rec : {kRecWet, kRecDry}) {
    if (rec == kRecDry && mode != 11) continue;
    // For p = 12 this adds 10 to word 2.
    if (!digitset(rec, phase, p)) digitword(rec, phase, p) += power10((p - 1) % 10);
  }
}

}  // namespace streamprops
