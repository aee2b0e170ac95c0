// The feed rate entering a stage and the pure-component draws of a stage,
// from the loaded unit's lists and from a stored unit's.
#include "simdb/probdims.h"
#include "simdb/srslot.h"
#include "streamprops/stagemap.h"
#include "streamprops/stageres.h"
#include "streamprops/unitdata.h"

namespace streamprops {

using namespace stagemap;

namespace {

// Keeps the set-up stream of the caller and makes it the set-up stream
// again at the end of the sum.
class KeepSetup {
 public:
  KeepSetup() : number_(simdb::srcurrent(1).number) {}
  ~KeepSetup() {
    if (number_ > 0) simdb::SRSETT(number_);
  }
  KeepSetup(const KeepSetup&) = delete;
  KeepSetup& operator=(const KeepSetup&) = delete;

 private:
  int32_t number_;
};

// The total molar rate of stream c made the set-up stream, 0 when it has
// none.
double rateof(int32_t c) {
  if (c <= 0) return 0.0;
  simdb::SRSETT(c);
  return surv(11) > 0.0 ? surv(11) : 0.0;
}

// Adds the set-up stream c's rate to rate when positive, and notes the last
// component above 0.9 mole fraction in comp.
void adddraw(int32_t c, double& rate, int32_t& comp) {
  const double f = rateof(c);
  if (f <= 0.0) return;
  rate += f;
  const int32_t nc = simdb::probdim(simdb::kPdComponents);
  for (int32_t j = 1; j <= nc; ++j)
    if (sucv(2, j) > 0.9) comp = j;
}

}  // namespace

int32_t unitcount(int32_t unit, int32_t word) {
  const int32_t n = unitsys(unit, kCountSector, word);
  return n > 0 ? n : 0;
}

double STAGEFEEDSUM(int32_t unit, int32_t count, int32_t stage) {
  const KeepSetup keep;
  double f = 0.0;
  for (int32_t k = 1; k <= count; ++k) {
    int32_t a = 0, b = 0, c = 0, vstage = 0, second = 0;
    UNITRESCODE(unit, k, a, b, c, vstage, second);
    if (a != 0) continue;
    if (b == stage) f += rateof(c) * surv(25);
    if (vstage == stage || (vstage == 0 && stage == 1)) f += rateof(c) * surv(19);
  }
  return f;
}

void STAGEDRAWSUM(int32_t unit, int32_t count, int32_t stage, double& rate, int32_t& comp) {
  const KeepSetup keep;
  rate = 0.0;
  comp = 0;
  for (int32_t k = 1; k <= count; ++k) {
    int32_t a = 0, b = 0, c = 0, last4 = 0;
    UNITRESCODE2(unit, k, a, b, c, last4);
    if (a == kPureDraw && b == stage) adddraw(c, rate, comp);
  }
}

double STAGEFEEDSUMST(int32_t unit, int32_t stage) {
  const KeepSetup keep;
  double f = 0.0;
  for (int32_t k = 1, n = unitcount(unit, kFeedCount); k <= n; ++k) {
    const int32_t w = unitsys(unit, kFeedSector, k);
    if (w / 10000 == stage) f += rateof(w % 10000);
  }
  return f;
}

void STAGEDRAWSUMST(int32_t unit, int32_t stage, double& rate, int32_t& comp) {
  // The product codes decode alike in core and in store.
  STAGEDRAWSUM(unit, unitcount(unit, kProductCount), stage, rate, comp);
}

}  // namespace streamprops
