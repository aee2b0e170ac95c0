// DISTPOINT and DISTCURVE through the package's per-component call.
#include "streamprops/distpoint.h"

#include <string>
#include <vector>

#include "addons/pkgcalls.h"
#include "datamgr/msgfail.h"
#include "propmethods/thsethead.h"
#include "streamprops/complib.h"

namespace streamprops {

namespace {

// Keywords per code: temperature at a percent, percent at a temperature.
struct Curve {
  int32_t code;
  const char* tat;
  const char* pat;
};
constexpr Curve kCurves[] = {{400, "T@TBP   ", "V@TBPT  "}, {401, "T@D86   ", "V@D86T  "},
                             {407, "T@D158  ", "V@D158T "}, {403, "T@D1160 ", "V@D1160T"},
                             {408, "T@HIVAC ", "V@HIVACT"}};

}  // namespace

int32_t DISTPOINT(int32_t code, int32_t basis, int32_t direction, std::span<const double> z, int32_t nc, double& x,
                  double& y) {
  const int32_t w = complibpos(nc, kLibWater);
  if (w > 0 && z[static_cast<std::size_t>(w - 1)] >= 0.9999) {
    x = 0.0;
    y = 0.0;
    return 0;
  }
  std::string key;
  if (code == 404) {
    key = "RVP     ";
  } else {
    const Curve* c = &kCurves[0];
    for (const Curve& k : kCurves)
      if (k.code == code) c = &k;
    key = direction == 2 ? c->pat : c->tat;
    if (c->code == 400 && basis == 2) key = direction == 2 ? "W@TBPWT " : "T@TBPW  ";
  }
  std::string keys = direction == 1 ? "COMP    PCTOFF  " + key : "COMP    " + key;
  int32_t eight = 8, nkeys = static_cast<int32_t>(keys.size() / 8), count = nc, set = propmethods::THSETHEAD.loadedset,
          status = 0;
  double ref1 = 300.0, ref2 = 0.1;
  std::vector<double> comp(z.begin(), z.begin() + nc);
  std::vector<int32_t> pervec(static_cast<std::size_t>(nc > 0 ? nc : 1), 0);
  std::array<int32_t, 9> spare{};
  std::array<void*, 21> words{keys.data(), &eight, &nkeys, comp.data(), &x, &y, &ref1, &ref2, &set, pervec.data(),
                              &count};
  for (std::size_t k = 11; k < 20; ++k) words[k] = &spare[k - 11];
  words[20] = &status;
  addons::PKGCALL(addons::PkgEntry::PKGCOMPCALL, words);
  // A stored method choice reaches the package request, so its failure is
  // the caller's status, not the end of the run.
  if (status != 0) datamgr::ISSUEFAIL(1990060004);
  return status;
}

int32_t DISTCURVE(int32_t kind, std::span<const double> z, int32_t nc, std::span<double, 13> t) {
  constexpr int32_t kCode[6] = {400, 400, 401, 407, 403, 408};
  const int32_t code = kind >= 1 && kind <= 6 ? kCode[kind - 1] : 400;
  const int32_t basis = kind == 2 ? 2 : 1;
  for (std::size_t i = 0; i < 13; ++i) {
    double pct = kPkgCurvePercents[i];  // a copy: the grid stays as it is
    const int32_t status = DISTPOINT(code, basis, 1, z, nc, pct, t[i]);
    if (status != 0) return status;
  }
  return 0;
}

}  // namespace streamprops
