// Package derived properties of a stream and the package message drain.
#include "streamprops/derivprops.h"

#include <array>
#include <string>
#include <vector>

#include "addons/pkgcalls.h"
#include "addons/pkgentries.h"
#include "datamgr/fixedtext.h"
#include "datamgr/messages.h"
#include "datamgr/msgargs.h"
#include "datamgr/workarray.h"
#include "flashdrv/flstream.h"
#include "simdb/probdims.h"
#include "simdb/srcurrent.h"
#include "simdb/srsub.h"
#include "streamprops/spropreq.h"
#include "streamprops/srsubopen.h"

namespace streamprops {

namespace {

constexpr double kMissing = -1.5e35;
constexpr int32_t kFirst = 54, kLast = 58;
// Six characters for each key, in the order of properties 54 to 58: property 56 starts at (56 -
// 54) * 6 = 12, which is VSND.
constexpr std::string_view kKeys = "JT    EXPA  VSND  BMOD  CVOL  ";
constexpr int32_t kMsgSeveral = 1030001254, kMsgLast = 1030001255;

using flashdrv::rv;

// Copies the n values that follow the sector's start position; an n of 0 or below still gives one
// element, zero.
std::vector<double> composition(int sector, int32_t n) {
  std::vector<double> v(static_cast<std::size_t>(std::max(n, 1)), 0.0);
  for (int32_t i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = datamgr::dw(int64_t{simdb::srcurrent(2).real[sector]} + i + 1);
  return v;
}

// Phase 0 taken as vapour or liquid by the vapour fraction.
void phasebyfraction(int32_t& phase) {
  if (phase != 0) return;
  const double vf = rv(19);
  if (vf > 0.99999) phase = 1;
  if (vf < 0.00001) phase = 2;
}

}  // namespace

// Fetches and reports messages until the count comes back as 0 or below; a count of 3 issues
// kMsgSeveral, a count of 1 kMsgLast.
void PKGMSGDRAIN() {
  datamgr::FText<6> code;
  datamgr::FText<256> text;
  int32_t count = 0, second = 0;
  const int32_t status = 0;
  addons::PKGMSGNEXT(status, code.sp(), text.sp(), count, second);
  while (count > 0) {
    datamgr::msgtext(1) = code.sv();
    datamgr::msgtext(2) = "CALCULATION";
    datamgr::MSGARGS.line = text.sv().substr(0, datamgr::MSGARGS.line.size());
    datamgr::msgint(1) = count;
    datamgr::ISSUEMSG(count > 1 ? kMsgSeveral : kMsgLast);
    addons::PKGMSGNEXT(status, code.sp(), text.sp(), count, second);
  }
}

// The values span is handed to the package itself and needs one element for each six-character
// key. When the package is absent the result is false and values stays untouched, so callers fill
// it with kMissing first.
bool PKGDERIVCALL(double t, double p, std::span<const double> x, int32_t count, std::string_view phase,
                  std::string_view keys, std::span<double> values) {
  if (!addons::PKGPRESENT(addons::PkgEntry::PKGDERIVPROP)) return false;
  // The package takes its arguments by address as plain void pointers, so the read-only inputs are
  // copied into local storage that lives until the call returns.
  std::vector<double> comp(x.begin(), x.end()), work(x.size(), 0.0);
  std::string method = "SMIRK ", label(phase), keytext(keys);
  int32_t nc = count, six = 6, nkeys = static_cast<int32_t>(keys.size() / 6), status = 0;
  const std::array<void*, 14> w{&t,           &p,   comp.data(),   &nc,    work.data(),     method.data(), &six,
                                label.data(), &six, &nkeys,        keytext.data(), &six, values.data(), &status};
  addons::PKGCALL(addons::PkgEntry::PKGDERIVPROP, w);
  PKGMSGDRAIN();
  return true;
}

// The phase is a reference, so the caller gets back the one chosen by the vapour fraction;
// DERIVPROP takes its own copy.
void KSLDRP(int32_t& phase, int32_t package, int32_t stream) {
  const SpropRequest& rq = SPROPREQUEST;
  if (rq.ngeneric <= 0) return;
  phasebyfraction(phase);
  if (phase != 1 && phase != 2) return;
  const double fraction = rv(phase == 1 ? 19 : 25);
  // Only a practically single-phase stream goes on: phase 1 with a fraction of 0.95 stops here.
  if (fraction < 0.9999 || package != kDerivPackage) return;
  SRSUBOPEN(31, stream, "KSLDRP");
  std::string keys;
  std::vector<int32_t> props;
  for (int32_t k = kFirst; k <= kLast; ++k) {
    if (rq.generic[k - 1] != 1) continue;
    keys += kKeys.substr(static_cast<std::size_t>(k - kFirst) * 6, 6);
    // Keys, props and values run in parallel: entry i of each belongs to the same requested
    // property.
    props.push_back(k);
  }
  if (props.empty()) return;
  const int32_t n = simdb::probdim(phase == 1 ? simdb::kPdVapourCount : simdb::kPdLiquidCount);
  const std::vector<double> x = composition(phase == 1 ? 2 : 3, n);
  std::vector<double> values(props.size(), kMissing);
  PKGDERIVCALL(rv(1), rv(2), x, n, phase == 1 ? "VAPOUR" : "LIQUID", keys, values);
  for (std::size_t i = 0; i < props.size(); ++i) {
    // The property number itself is the offset from k11real1. The store also runs when the package
    // was absent, so a requested property then becomes kMissing instead of keeping an earlier
    // value.
    datamgr::set_dw(int64_t{simdb::SRPOINTERS.k11real1} + props[i], values[i]);
  }
  int32_t st = 0;
  simdb::SRSUBIO(2, 31, 1, st);
}

void DERIVPROP(int32_t phase, int32_t package, int32_t k, double& value) {
  // Set before the checks, so every early return leaves the value missing.
  value = kMissing;
  phasebyfraction(phase);
  if (package != kDerivPackage || k < kFirst || k > kLast) return;
  const int32_t n = simdb::probdim(phase == 1 ? simdb::kPdVapourCount : simdb::kPdLiquidCount);
  const std::vector<double> x = composition(phase == 1 ? 2 : 3, n);
  std::array<double, 1> v{kMissing};
  if (PKGDERIVCALL(rv(1), rv(2), x, n, phase == 1 ? "VAPOUR" : "LIQUID",
                   kKeys.substr(static_cast<std::size_t>(k - kFirst) * 6, 6), v)) {
    value = v[0];
  }
}

}  // namespace streamprops
