// The refusal of method sets that name methods whose stored data the
// description does not give: a request of such a set could only fail.
#include <algorithm>
#include <string>

#include "dbbuild/dbdescentities.h"
#include "propmethods/eosroute.h"
#include "propmethods/methcodes.h"
#include "propmethods/methodset.h"
#include "propmethods/xpcalc.h"

namespace dbbuild::descjson {

namespace {

namespace pm = propmethods;

bool hascorrelation(const DbDesc& d, int32_t type, int32_t set) {
  return std::any_of(d.correlations.begin(), d.correlations.end(),
                     [&](const CorrSet& c) { return c.type == type && c.set == set; });
}

bool hasrecord(const MethodSetSpec& m, int position) {
  return std::any_of(m.data.begin(), m.data.end(), [&](const MethodDataDesc& data) {
    return std::find(data.records.begin(), data.records.end(), position) != data.records.end();
  });
}

// The equation-of-state route reads method data at the K-value positions
// (as fugacities) and at the phase-property positions.
bool needsrecord(int position, int32_t code) {
  switch (position) {
    case pm::kPosKValue: case pm::kPosKValue2: case pm::kPosVapFug:
      return pm::EOSROUTESERVES(code, pm::EosCaller::Fugacity);
    case pm::kPosLiqEnth: case pm::kPosVapEnth: case pm::kPosLiqDens: case pm::kPosVapDens: case pm::kPosLiqEntr:
    case pm::kPosVapEntr:
      return pm::EOSROUTESERVES(code, pm::EosCaller::Dispatcher);
    default:
      return false;
  }
}

}  // namespace

void check_method_sets(const DbDesc& d) {
  for (std::size_t k = 0; k < d.methodsets.size(); ++k) {
    const MethodSetSpec& m = d.methodsets[k];
    if (m.incomplete) continue;
    const std::string at = "method_sets[" + std::to_string(k) + "]";
    const auto set = static_cast<int32_t>(k + 1);
    const auto code = [&](int p) { return m.set.codes[static_cast<std::size_t>(p - 1)]; };
    const auto correlation = [&](int32_t type, int32_t dataset, const std::string& why) {
      if (!hascorrelation(d, type, dataset))
        fail(at, why + " needs correlations of type " + std::to_string(type) + " in set " + std::to_string(dataset));
    };
    for (int p = 1; p <= kSetPositions; ++p)
      if (needsrecord(p, code(p)) && !hasrecord(m, p))
        fail(at, "method " + std::to_string(code(p)) + " at position " + std::to_string(p) +
                     " needs method data (a method_data entry naming record " + std::to_string(p) + ")");
    // Data sets of the K-value and density routes (set 1 but for the
    // per-set K correlations).
    for (int p : {pm::kPosKValue, pm::kPosKValue2})
      if (pm::ISACTMETH(code(p))) correlation(pm::kXpVapourPressure, 1, "K-value method " + std::to_string(code(p)));
    if (code(pm::kPosLiqDens) == 1) correlation(pm::kXpLiquidDensity, 1, "liquid density method 1");
    if (m.set.setoptions.count(9) > 0 && m.set.setoptions.at(9) == 1)
      correlation(pm::kXpLiquidDensity, 1, "set option 9 (1)");
    if (m.set.setoptions.count(20) > 0 && m.set.setoptions.at(20) > 0)
      correlation(pm::kXpKCorrelation, set, "set option 20");
    if ((m.set.setoptions.count(21) > 0 && m.set.setoptions.at(21) > 0) || code(pm::kPosKValue2) == 504)
      correlation(pm::kXpLiquidKCorrelation, set, "the liquid-liquid K correlation");
  }
}

}  // namespace dbbuild::descjson
