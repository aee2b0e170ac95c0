// VECPHPROP: component and transport properties of a phase of a stream vector.
#include "flashdrv/vecphprop.h"

#include <array>
#include <span>
#include <vector>

#include "access/rptwrite.h"
#include "access/uomconvert.h"
#include "flashdrv/flstream.h"
#include "flashdrv/vecstream.h"
#include "propmethods/methcodes.h"
#include "propmethods/methodcodes.h"
#include "propmethods/methsets.h"
#include "propmethods/transport.h"
#include "propmethods/xpcalc.h"
#include "simdb/probdims.h"

namespace flashdrv {
namespace {

// Vapour pressures (1) or ideal-gas enthalpies (2) of the components at t,
// set 5, from the stored correlations; false when none are stored or the
// set's K-values come from an add-on package.
bool componentvalues(int32_t property, double t, double p, int32_t nc, std::vector<double>& out) {
  // Tested before any correlation is looked up, so a set on package 2 or 4 returns false and
  // leaves out as the caller filled it.
  const int32_t package = propmethods::METHPACKAGE(propmethods::METHODCODES.kvalue.code);
  if (package == 2 || package == 4) {
    accessif::RPTWRITE(" STREAM-VECTOR COMPONENT PROPERTIES: THE ADD-ON PACKAGE ROUTE IS NOT AVAILABLE");
    return false;
  }
  const int32_t type = property == 1 ? propmethods::kXpVapourPressure : propmethods::kXpIdealGasH;
  const int32_t set = propmethods::XPSETNUMBER(type);
  int32_t found = 0;
  propmethods::XPFIND(type, set, found);
  if (found == 0) return false;
  std::vector<double> v(static_cast<std::size_t>(nc)), d(static_cast<std::size_t>(nc));
  propmethods::XPCALC(type, set, nc, 0, 0, 0, t, p, v, d);
  // XPCALC delivers internal units. Each value is converted on its own, as a pressure (class 4)
  // for property 1 or a molar enthalpy (class 28) for property 2.
  for (int32_t i = 0; i < nc; ++i)
    out[static_cast<std::size_t>(i)] = accessif::UOMCONVERT(v[static_cast<std::size_t>(i)], property == 1 ? 4 : 28, 1, 5);
  return true;
}

// One transport value of the temporary stream, converted to set 5.
int32_t transport(int32_t stream, int32_t code, double& value) {
  propmethods::StreamTransport r{};
  int32_t st = 0;
  const bool vapour = code == propmethods::kTpVapCond || code == propmethods::kTpVapVisc;
  // Only one of the two code arguments is nonzero, so a single property is asked for, and the
  // result is then read from the same side of r. Surface tension goes through the liquid side.
  propmethods::STRMTRANSPORT(stream, 0, 0, vapour ? code : 0, vapour ? 0 : code, r, st);
  const int32_t cls = code == propmethods::kTpSurfTen                                   ? 42
                      : code == propmethods::kTpVapVisc || code == propmethods::kTpLiqVisc ? 40
                                                                                          : 35;
  value = accessif::UOMCONVERT(vapour ? r.vap : r.liq, cls, 1, 5);
  return st;
}

}  // namespace

// The checks run in a fixed order, so a vector without a total reports that even when property or
// phase is bad too. Phase must be 1 or 2 even for properties 1, 2 and 6, whose results do not
// depend on it. A return from these checks leaves values unwritten; past them, values is filled
// whatever the status.
void VECPHPROP(int32_t property, int32_t phase, float* values, const float* vec, int32_t& status) {
  status = 0;
  if (!(vec[0] > 0.0f)) {
    status = kVphNoTotal;
    return;
  }
  if (property < 1 || property > 6) {
    status = kVphBadProperty;
    return;
  }
  if (phase != 1 && phase != 2) {
    status = kVphBadPhase;
    return;
  }
  double t = 0.0, p = 0.0;
  if (!vecinrange(vec, t, p)) {
    status = kVphRange;
    return;
  }
  const int32_t nc = simdb::probdim(simdb::kPdComponents);
  const int32_t m = property <= 2 ? nc : 5;
  // Starts at 0, so positions that are not requested, or component values that cannot be had,
  // reach the caller as 0.
  std::vector<double> work(static_cast<std::size_t>(m), 0.0);
  if (property <= 2) {
    if (!componentvalues(property, t, p, nc, work)) status = kVphNoTotal;
  } else {
    const double total = accessif::UOMCONVERT(vec[0], 31, 5, 1);
    int32_t stream = 0;
    const int32_t previous = vecstreamopen(vec, total, t, p, stream);
    // Property 6 treats the vector as a liquid even when phase is 1.
    const bool vapour = phase == 1 && property != 6;
    // The whole vector is made the one phase: the overall composition is copied to it and its
    // fraction set to 1, with no flash.
    for (int32_t i = 1; i <= nc; ++i) setcv(vapour ? Comp::Y : Comp::X, i, cv(Comp::Z, i));
    setrv(vapour ? 19 : 25, 1.0);
    using propmethods::kTpLiqCond, propmethods::kTpLiqVisc, propmethods::kTpSurfTen, propmethods::kTpVapCond,
        propmethods::kTpVapVisc;
    // (code, value position) pairs of the request.
    std::vector<std::array<int32_t, 2>> asks;
    // Each value keeps its fixed position however few are asked for. Property 4 for a vapour skips
    // the viscosity and fills only values[4]; property 5 for a liquid fills only values[1];
    // property 3 for a liquid fills values[0] to values[2].
    if (property == 6) {
      asks = {{kTpSurfTen, 1}};
    } else if (vapour) {
      if (property != 4) asks.push_back({kTpVapVisc, 4});
      if (property != 5) asks.push_back({kTpVapCond, 5});
    } else {
      if (property == 3) asks.push_back({kTpSurfTen, 1});
      if (property != 4) asks.push_back({kTpLiqVisc, 2});
      if (property != 5) asks.push_back({kTpLiqCond, 3});
    }
    for (const auto& [code, at] : asks) {
      const int32_t st = transport(stream, code, work[static_cast<std::size_t>(at - 1)]);
      // A failure does not end the loop: the remaining values are still calculated, the stream is
      // still closed below, and the last nonzero status is the one reported.
      if (st != 0) status = st;
    }
    vecstreamclose(stream, previous);
  }
  for (int32_t i = 0; i < m; ++i) values[i] = static_cast<float>(work[static_cast<std::size_t>(i)]);
}

}  // namespace flashdrv
