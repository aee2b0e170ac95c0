// Method data of the corresponding-states and Chao-Seader methods.
#include "dbbuild/csdata.h"

#include <cmath>
#include <stdexcept>

#include "dbbuild/dbdesc.h"

namespace dbbuild {

namespace {

constexpr double kR = 8.314471;
// Exact critical constants of the Redlich-Kwong equation.
constexpr double kOmegaA = 0.4274802335403413, kOmegaB = 0.0866403499649577;

double need(double v, const ComponentDesc& c, const char* what) {
  // Written as a negated comparison so that NaN is refused along with the missing marker.
  if (!(v > kDescRealMissing / 2)) throw std::invalid_argument("component " + c.id + ": no " + what);
  return v;
}

std::vector<double> list(const std::vector<double>& v, std::size_t n, double dflt, const char* what) {
  // A missing dflt makes the list compulsory: an empty list then fails the length test unless
  // there are no components.
  if (v.empty() && dflt > kDescRealMissing / 2) return std::vector<double>(n, dflt);
  if (v.size() != n) throw std::invalid_argument(std::string("one ") + what + " per component is expected");
  return v;
}

}  // namespace

bool is_cs_code(int32_t code) {
  return code == 201 || code == 202 || (code >= 215 && code <= 218) || code == 103 || code == 104 ||
         (code >= 118 && code <= 120);
}

BlockSpec cs_method_data(const PairVirialDesc& m, const std::vector<ComponentDesc>& comps) {
  const std::size_t n = comps.size();
  // Code 202 starts with the same constants block as 217; code selects that block, while m.code
  // selects what follows it.
  const int32_t code = m.code == 202 ? 217 : m.code;
  std::vector<double> tc, pc, w;
  for (const ComponentDesc& c : comps) {
    tc.push_back(need(c.tc, c, "critical temperature"));
    pc.push_back(need(c.pc, c, "critical pressure"));
    w.push_back(need(c.omega, c, "acentric factor"));
  }
  BlockSpec b;
  std::vector<double> r;
  auto add = [&r](const std::vector<double>& v) { r.insert(r.end(), v.begin(), v.end()); };
  if (m.code == 202 || (code >= 201 && code <= 218)) {
    add(tc);
    add(pc);
    add(w);
    // Codes 215 and 217 leave these three at zero, so the block is 6 n long for each code that has
    // it.
    std::vector<double> b4(n, 0.0), b5(n, 0.0), b6(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
      const ComponentDesc& c = comps[i];
      if (code == 216) {
        b4[i] = need(c.vc, c, "critical volume");
        b5[i] = need(c.zc, c, "critical compressibility");
        b6[i] = std::cbrt(b4[i]);
      } else if (code == 201) {
        b4[i] = std::sqrt(pc[i]);
        b5[i] = std::cbrt(tc[i] / pc[i]);
      } else if (code == 218) {
        b4[i] = std::sqrt(tc[i]);
        b5[i] = std::cbrt(need(c.vc, c, "critical volume"));
      }
    }
    add(b4);
    add(b5);
    add(b6);
  }
  if (m.code == 202) {
    const std::vector<double> types = list(m.eta, n, 310.0, "type word");
    // The first word is the length of the constants block, and so the zero-based offset of the
    // solubility parameters: 18 for three components.
    std::vector<int32_t> ints{static_cast<int32_t>(6 * n)};
    for (double t : types) ints.push_back(static_cast<int32_t>(t));
    b.integer.push_back(ints);
    add(list(m.a, n, kDescRealMissing, "solubility parameter"));
    add(list(m.b, n, kDescRealMissing, "liquid volume"));
    std::vector<double> kw(n), sg(n), tb(n);
    for (std::size_t i = 0; i < n; ++i) {
      sg[i] = need(comps[i].sg, comps[i], "specific gravity");
      tb[i] = need(comps[i].tb, comps[i], "normal boiling point");
      // The factor 1.8 turns kelvin into degrees Rankine. A boiling point of 373.15 K with gravity
      // 1 gives about 8.76.
      kw[i] = std::cbrt(1.8 * tb[i]) / sg[i];
    }
    add(kw);
    add(sg);
    add(tb);
  } else if (m.code < 200) {
    const std::vector<double> types = list(m.eta, n, 310.0, "type word");
    const std::vector<double> delta = list(m.a, n, kDescRealMissing, "solubility parameter");
    std::vector<double> sa(n), bb(n);
    for (std::size_t i = 0; i < n; ++i) {
      sa[i] = std::sqrt(kOmegaA * kR * kR * tc[i] * tc[i] / pc[i]);
      // With R in kPa m3/(kmol K), 190.6 K and 4599 kPa give about 0.0299 m3/kmol.
      bb[i] = kOmegaB * kR * tc[i] / pc[i];
    }
    // The order of these calls is the stored layout. Here the volumes come before the solubility
    // parameters, the reverse of code 202.
    add(sa);
    add(bb);
    add(w);
    add(tc);
    add(pc);
    add(list(m.b, n, kDescRealMissing, "liquid volume"));
    add(delta);
    add(delta);
    std::vector<int32_t> ints;
    for (double t : types) ints.push_back(static_cast<int32_t>(t));
    b.integer.push_back(ints);
  } else {
    // The corresponding-states codes take no type words and store two zeros instead.
    b.integer.push_back({0, 0});
  }
  b.real.push_back(r);
  return b;
}

}  // namespace dbbuild
