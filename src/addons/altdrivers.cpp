// The enthalpy, entropy and fugacity drivers of the alternative package.
#include "addons/altdrivers.h"

#include <algorithm>
#include <array>
#include <vector>

#include "access/uomconvert.h"
#include "addons/altpkg.h"
#include "addons/pkgcalls.h"

namespace addons {

namespace {

constexpr int32_t kClassTemp = 1, kClassPres = 4, kClassEnergy = 28;

// One driver call: its model, slots, the package T and P and the
// composition by slot.
struct Call {
  AltModel m;
  double tp = 0.0, pp = 0.0;
  // Amounts by slot, slot 1 at index 0; the derivative loops step one entry in place and put it
  // back.
  std::vector<double> comp;
  int32_t method = 0;
};

// Unit set 1 is the drivers' internal side; the package's side is whatever set alttempset or
// altpresset names.
double pkgtemp(double t) { return accessif::UOMCONVERT(t, kClassTemp, 1, alttempset()); }
double pkgpres(double p) { return accessif::UOMCONVERT(p, kClassPres, 1, altpresset()); }

// Steps 1 to 7 of every driver: the set-up, the slots, the mapping and its
// message, the composition total. False (status 11) without the package's
// entry, or for a total of 0 or less when total counts.
bool prepare(char driver, const char* property, PkgEntry entry, int32_t nc, double t, double p,
             std::span<const double> x, int32_t method, Call& c, int32_t& status) {
  ALTPKGSETUP(nc);
  status = 0;
  c.m = altmodel(driver, method, nc);
  c.method = method;
  c.tp = pkgtemp(t);
  c.pp = pkgpres(p);
  // A negative slot count is taken as 0, since casting it to size_t would ask for an enormous
  // vector.
  c.comp.assign(static_cast<std::size_t>(std::max(c.m.count, 0)), 0.0);
  // Mapping comes before the test for the package entry, so unlisted components are reported even
  // when the driver then answers status 11.
  altunmapped(altmap(c.m.slots, x.first(static_cast<std::size_t>(nc)), c.comp), c.m.label,
              std::string("ALT PACKAGE ") + property);
  if (!PKGPRESENT(entry)) {
    status = kPkgStatusNotAvailable;
    return false;
  }
  double total = 0.0;
  int32_t count = c.m.count;
  // Arguments go to the package as an array of addresses, so count and total are locals that live
  // through the call; total is read back afterwards.
  std::array<void*, 3> w{c.comp.data(), &count, &total};
  PKGCALL(PkgEntry::PKGCOMPVAL, w);
  // A total of 0 or less ends the enthalpy and entropy drivers with status still 0 and their
  // zeroed results; the fugacity driver carries on.
  return driver == 'F' || total > 0.0;
}

// The mixture enthalpy or entropy of the package at the package's T and P.
double mixture(bool enthalpy, Call& c, double tp, double pp) {
  double value = 0.0;
  int32_t model = c.m.model, count = c.m.count, status = 0;
  if (enthalpy) {
    std::array<int32_t, 14> reserved{};
    std::array<void*, 22> w{&tp, &pp, c.comp.data(), &model, &count, &c.method, &value, &status};
    // The enthalpy entry takes 22 addresses: 8 real arguments, then 14 reserved words, each with
    // its own zeroed storage.
    for (std::size_t k = 0; k < reserved.size(); ++k) w[8 + k] = &reserved[k];
    PKGCALL(PkgEntry::PKGHMIXCALL, w);
  } else {
    std::array<void*, 7> w{&tp, &pp, c.comp.data(), &model, &count, &c.method, &value};
    PKGCALL(PkgEntry::PKGSMIXCALL, w);
  }
  return value;
}

// Back in internal units: an enthalpy, or an entropy (x 1.8).
double internal(bool enthalpy, double v) {
  // The energy class converts only the energy part of an entropy; the factor 1.8 turns per degree
  // Rankine into per kelvin, so 2 becomes 3.6.
  const double r = accessif::UOMCONVERT(v, kClassEnergy, altresultset(), 1);
  return enthalpy ? r : r * 1.8;
}

// The ln phi of every slot at the package's T and P.
std::vector<double> fugacities(Call& c, double tp, double pp) {
  std::vector<double> lnphi(c.comp.size(), 0.0);
  int32_t model = c.m.model, count = c.m.count, status = 0;
  std::array<void*, 8> w{&tp, &pp, c.comp.data(), &model, &count, &c.method, lnphi.data(), &status};
  PKGCALL(PkgEntry::PKGFUGCALL, w);
  return lnphi;
}

// The value of a component's slot in v, 0 without a slot.
double byslot(const Call& c, const std::vector<double>& v, std::size_t i) {
  // Slots count from 1, so slot 3 reads v[2]; a slot below 1 or past the end gives 0.
  const int32_t s = c.m.slots[i];
  return s >= 1 && static_cast<std::size_t>(s) <= v.size() ? v[static_cast<std::size_t>(s - 1)] : 0.0;
}

// The thermal drivers (enthalpy or entropy) after prepare.
void thermal(bool enthalpy, Call& c, int32_t nc, double t, int32_t deriv, int32_t percomp,
             int32_t direction, double& v, double& dvdt, std::span<double> hi) {
  // The unperturbed value comes first because both kinds of derivative below are differences
  // against it.
  v = internal(enthalpy, mixture(enthalpy, c, c.tp, c.pp));
  if (deriv >= 1) {
    // The step is made in kelvin before conversion to the package's unit, so the quotient is per
    // kelvin. At t = 300 the divisor is 0.003, or -0.003 when direction is not 0.
    const double td = t * (direction == 0 ? 1.00001 : 0.99999);
    dvdt = (internal(enthalpy, mixture(enthalpy, c, pkgtemp(td), c.pp)) - v) / (td - t);
  }
  if (!enthalpy || percomp < 1) return;
  std::vector<double> partial(c.comp.size(), 0.0);
  for (std::size_t s = 0; s < c.comp.size(); ++s) {
    // The step is proportional to the amount, so an empty slot would divide by zero; its partial
    // value stays 0.
    if (!(c.comp[s] > 0.0)) continue;
    const double keep = c.comp[s];
    c.comp[s] = keep * 1.00001;
    // An amount of 0.4 is raised by 0.000004 and the change in enthalpy divided by that; the other
    // slots are not rescaled to keep the total.
    partial[s] = (internal(true, mixture(true, c, c.tp, c.pp)) - v) / (0.00001 * keep);
    // Without this restore, the steps of later slots would start from a shifted composition.
    c.comp[s] = keep;
  }
  // Components that share a slot receive the same value.
  for (std::size_t i = 0; i < static_cast<std::size_t>(nc) && i < hi.size(); ++i) hi[i] = byslot(c, partial, i);
}

}  // namespace

void ALTHDRIVER(int32_t nc, double t, double p, std::span<const double> x, int32_t deriv, int32_t percomp,
                int32_t method, int32_t direction, double& h, double& dhdt, std::span<double> hi, int32_t& status) {
  h = dhdt = 0.0;
  // Results are cleared before prepare, so an early return leaves zeros; entries of hi beyond nc
  // are not touched.
  std::fill(hi.begin(), hi.begin() + std::min<std::ptrdiff_t>(std::max(nc, 0), std::ssize(hi)), 0.0);
  Call c;
  if (!prepare('H', "ENTHALPY", PkgEntry::PKGHMIXCALL, nc, t, p, x, method, c, status)) return;
  thermal(true, c, nc, t, deriv, percomp, direction, h, dhdt, hi);
}

void ALTSDRIVER(int32_t nc, double t, double p, std::span<const double> x, int32_t deriv, int32_t method,
                int32_t direction, double& s, double& dsdt, int32_t& status) {
  s = dsdt = 0.0;
  Call c;
  if (!prepare('S', "ENTROPY", PkgEntry::PKGSMIXCALL, nc, t, p, x, method, c, status)) return;
  // Per-component values are not formed for entropy, hence percomp 0 and an empty span.
  thermal(false, c, nc, t, deriv, 0, direction, s, dsdt, {});
}

void ALTFDRIVER(int32_t nc, double t, double p, std::span<const double> x, int32_t deriv, int32_t method,
                int32_t direction, std::span<double> lnphi, std::span<double> dlnphidt, std::span<double> dlnphidp,
                std::span<double> dlnphidn, int32_t& status) {
  // A negative nc becomes 0 here, and each fill is limited to the span's own length, so a caller
  // may pass short or empty spans for results it does not want.
  const auto n = static_cast<std::size_t>(std::max(nc, 0));
  for (auto v : {lnphi, dlnphidt, dlnphidp}) std::fill(v.begin(), v.begin() + std::min(n, v.size()), 0.0);
  std::fill(dlnphidn.begin(), dlnphidn.begin() + std::min(n * n, dlnphidn.size()), 0.0);
  Call c;
  if (!prepare('F', "FUGACITY", PkgEntry::PKGFUGCALL, nc, t, p, x, method, c, status)) return;
  if (method == 763) {
    // The slots of codes 1, 2, 3, 4, 6 and 16 (code 2 answers slot 1).
    std::array<int32_t, 6> words{};
    constexpr std::array<int32_t, 6> kCodes{1, 2, 3, 4, 6, 16};
    // A code that no component carries leaves its word 0; if several components carry it, the last
    // one wins.
    for (std::size_t k = 0; k < kCodes.size(); ++k)
      for (std::size_t i = 0; i < n && i < ALTPKG.code.size(); ++i)
        if (ALTPKG.code[i] == kCodes[k]) words[k] = kCodes[k] == 2 ? 1 : c.m.slots[i];
    std::array<void*, 6> w{&words[0], &words[1], &words[2], &words[3], &words[4], &words[5]};
    // The slot words are handed over before the first fugacity call of this driver.
    PKGCALL(PkgEntry::PKGNH3CALL, w);
  }
  const std::vector<double> base = fugacities(c, c.tp, c.pp);
  std::vector<double> dt(base.size(), 0.0), dp(base.size(), 0.0);
  if (deriv >= 2) {
    // T and P step in opposite directions. With direction 0, t = 300 and p = 1000 the steps reach
    // 300.03 and 999.9, and the signed divisors 0.03 and -0.1 keep the sign of each derivative
    // right.
    const double td = t * (direction == 0 ? 1.0001 : 0.9999), pd = p * (direction == 0 ? 0.9999 : 1.0001);
    const std::vector<double> at = fugacities(c, pkgtemp(td), c.pp), ap = fugacities(c, c.tp, pkgpres(pd));
    for (std::size_t s = 0; s < base.size(); ++s) {
      dt[s] = (at[s] - base[s]) / (td - t);
      dp[s] = (ap[s] - base[s]) / (pd - p);
    }
  }
  // Composition derivatives: column s of the slot matrix from a step of slot s.
  std::vector<double> dn(base.size() * base.size(), 0.0);
  if (deriv >= 4) {
    for (std::size_t s = 0; s < c.comp.size(); ++s) {
      if (!(c.comp[s] > 0.0)) continue;
      const double keep = c.comp[s];
      c.comp[s] = keep * 1.0001;
      const std::vector<double> step = fugacities(c, c.tp, c.pp);
      c.comp[s] = keep;
      // Row r is the slot whose ln phi changes, column s the slot stepped; the column of an empty
      // slot stays 0.
      for (std::size_t r = 0; r < base.size(); ++r) dn[r * base.size() + s] = (step[r] - base[r]) / (0.0001 * keep);
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    const int32_t si = c.m.slots[i];
    // A component without a slot keeps the zeros filled in at the start.
    if (si < 1 || static_cast<std::size_t>(si) > base.size()) continue;
    if (i < lnphi.size()) lnphi[i] = base[static_cast<std::size_t>(si - 1)];
    if (i < dlnphidt.size()) dlnphidt[i] = dt[static_cast<std::size_t>(si - 1)];
    if (i < dlnphidp.size()) dlnphidp[i] = dp[static_cast<std::size_t>(si - 1)];
    // Slot results are spread to component positions. With 2 components, 4 slots, component 0 in
    // slot 3 and component 1 in slot 2, dn[9] goes to dlnphidn[1].
    for (std::size_t j = 0; j < n && i * n + j < dlnphidn.size(); ++j) {
      const int32_t sj = c.m.slots[j];
      if (sj >= 1 && static_cast<std::size_t>(sj) <= base.size())
        dlnphidn[i * n + j] = dn[static_cast<std::size_t>(si - 1) * base.size() + static_cast<std::size_t>(sj - 1)];
    }
  }
}

}  // namespace addons
