// The liquid-density method blocks and the characteristic-volume table.
#include "dbbuild/liqdensdata.h"

#include <map>
#include <stdexcept>

namespace dbbuild {

namespace {

// Hankinson and Thomson, AIChE J. 25 (1979) 653, table of characteristic
// volumes V* (L/mol = m3/kmol) and SRK acentric factors.
const std::map<std::string, std::pair<double, double>>& costald_table() {
  // Built on the first call and kept for the life of the program, so returning a reference to it
  // is valid.
  static const std::map<std::string, std::pair<double, double>> t = {
      {"N2", {0.09012, 0.0358}},      {"CO2", {0.09384, 0.2373}},   {"H2O", {0.04357, 0.3852}},
      {"C1", {0.09939, 0.0074}},      {"C2", {0.1458, 0.0983}},     {"C3", {0.2001, 0.1532}},
      {"IC4", {0.2568, 0.1825}},      {"NC4", {0.2544, 0.2008}},    {"IC5", {0.3096, 0.24}},
      {"NC5", {0.3113, 0.2522}},      {"NC6", {0.3682, 0.3007}},    {"NC7", {0.4304, 0.3507}},
      {"NC8", {0.4904, 0.3998}},      {"NC10", {0.6192, 0.4916}},   {"H2", {0.06423, -0.2324}},
      {"NH3", {0.07013, 0.262}},      {"MEOH", {0.1198, 0.5536}},   {"ETOH", {0.1752, 0.6378}},
      {"ACETONE", {0.208, 0.3149}},   {"BENZENE", {0.2564, 0.2137}}, {"TOLUENE", {0.3137, 0.2651}},
      {"DEA", {0.3143, 1.5299}},
  };
  return t;
}

double given(double v, const std::string& what, const std::string& id) {
  // Compares with the exact marker for a missing value; a zero or negative constant passes through
  // unchanged.
  if (v == kDescRealMissing) throw std::invalid_argument("component '" + id + "' has no " + what);
  return v;
}

}  // namespace

bool costald_constants(const std::string& key, double& vstar, double& omegas) {
  const auto it = costald_table().find(key);
  // On a miss both outputs keep the values the caller gave them, so the result must be tested
  // before they are used.
  if (it == costald_table().end()) return false;
  vstar = it->second.first;
  omegas = it->second.second;
  return true;
}

// Collects one vector of n values per property, then joins them in order. The position of a vector
// in v therefore decides its place in the stored sector.
BlockSpec liqdens_method_data(int method, const std::vector<std::string>& keys,
                              const std::vector<ComponentDesc>& components) {
  if (method != 302 && method != 303 && method != 305) {
    throw std::invalid_argument("liquid-density method 302, 303 or 305 is expected");
  }
  if (keys.size() != components.size()) throw std::invalid_argument("one library key per component is expected");
  const std::size_t n = components.size();
  // The fourth vector exists for method 305 alone, which is why the write to v[3] below is guarded
  // by the same test.
  std::vector<std::vector<double>> v(method == 305 ? 4 : 3, std::vector<double>(n, 0.0));
  for (std::size_t i = 0; i < n; ++i) {
    const ComponentDesc& c = components[i];
    if (method == 303) {
      double vstar = 0.0, omegas = 0.0;
      // The table is searched by library key, while the critical temperature comes from the
      // component description, so keys and components must run in the same order.
      if (!costald_constants(keys[i], vstar, omegas)) {
        throw std::invalid_argument("no characteristic volume for '" + keys[i] + "'");
      }
      // The stored order is the reverse of the table's pair: for "C3" v[0] receives 0.1532 and
      // v[1] receives 0.2001.
      v[0][i] = omegas;
      v[1][i] = vstar;
      v[2][i] = given(c.tc, "critical temperature", c.id);
    } else {
      v[0][i] = given(c.zc, "critical compressibility factor", c.id);
      v[1][i] = given(c.tc, "critical temperature", c.id);
      v[2][i] = given(c.pc, "critical pressure", c.id);
      if (method == 305) v[3][i] = given(c.vc, "critical volume", c.id);
    }
  }
  std::vector<double> real;
  // Property runs slowest: with n = 2 and method 305 there are 8 values, and the critical
  // temperature of the second component is the fourth.
  for (const auto& block : v) real.insert(real.end(), block.begin(), block.end());
  BlockSpec b;
  b.real = {real};
  return b;
}

}  // namespace dbbuild
