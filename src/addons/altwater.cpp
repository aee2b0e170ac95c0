// The add-on package's water calls of the water-property routine: the
// component call for water enthalpy and entropy in the package's water
// mode, the water call for everything else. Without the package (status
// 11) the result slots are not written: the caller's values stand.
#include "addons/altwater.h"

#include <array>
#include <string>
#include <vector>

#include "addons/pkgcalls.h"
#include "addons/pkgmethod.h"
#include "propmethods/methodcodes.h"
#include "propmethods/thsethead.h"

namespace addons {

namespace {

constexpr int32_t kKeywordLength = 8;

// The keywords packed eight characters each.
std::string keywords(std::initializer_list<const char*> names) {
  std::string s;
  for (const char* n : names) s += (std::string(n) + std::string(kKeywordLength, ' ')).substr(0, kKeywordLength);
  return s;
}

// A package answer: the two results, unless the package is not available.
void answer(int32_t status, double r1, double r2, double& value, double& derivative) {
  if (status == kPkgStatusNotAvailable) return;
  value = r1;
  derivative = r2;
}

}  // namespace

void ALTHSCALL(int32_t iprop, double t, double p, double& value, double& derivative, int32_t phase,
               int32_t mdmark) {
  if (iprop != 2 && iprop != 3) return;
  std::string kw = iprop == 2 ? keywords({"COMP", "H", "DHDT"}) : keywords({"COMP", "S"});
  auto len = static_cast<int32_t>(kw.size()), count = len / kKeywordLength, elem = kKeywordLength;
  // The composition: pure water at the set's free-water position.
  const int32_t fw = propmethods::THSETHEAD.fwpos;
  std::vector<double> x(static_cast<std::size_t>(std::max(fw, 1)), 0.0);
  x[static_cast<std::size_t>(std::max(fw, 1) - 1)] = 1.0;
  int32_t method = PKGMETHOD(propmethods::METHODCODES.kvalue.code), status = 0;
  double mpa = p / 1000.0, r1 = value, r2 = derivative;
  std::array<int32_t, 8> reserved{};
  std::array<void*, 21> w{kw.data(), &len, &count, &elem, &t, &mpa, x.data(), &method, &mdmark, &phase, &r1, &r2};
  for (std::size_t k = 0; k < reserved.size(); ++k) w[12 + k] = &reserved[k];
  w[20] = &status;
  PKGCALL(PkgEntry::PKGCOMPCALL, w);
  answer(status, r1, r2, value, derivative);
}

void ALTVHCALL(int32_t iprop, double t, double p, double& value, double& derivative, int32_t phase,
               int32_t mdmark, int32_t w4) {
  std::string kw;
  switch (iprop) {
    case 1: kw = keywords({"VOL"}); break;
    case 2: kw = keywords({"H", "DHDT"}); break;
    case 3: kw = keywords({"S"}); break;
    case 4:
    case 5: kw = keywords({"VP", "DVPDT"}); break;
    default: return;
  }
  auto len = static_cast<int32_t>(kw.size()), count = len / kKeywordLength, elem = kKeywordLength;
  int32_t method = PKGWATERMODE == 1 ? PKGMETHOD(propmethods::METHODCODES.kvalue.code) : w4 == 3 ? 728 : 0;
  int32_t status = 0;
  double mpa = p / 1000.0, r1 = value, r2 = derivative, local = 0.0;
  std::array<int32_t, 18> reserved{};
  std::array<void*, 30> w{kw.data(), &len, &count, &elem, &t, &mpa, &method, &mdmark, &phase, &r1,
                          iprop == 5 ? &local : &r2};
  for (std::size_t k = 0; k < reserved.size(); ++k) w[11 + k] = &reserved[k];
  w[29] = &status;
  PKGCALL(PkgEntry::PKGPROPCALL, w);
  if (iprop == 1) r1 /= 1000.0;
  if (iprop == 4) {
    r1 *= 1000.0;
    r2 *= 1000.0;
  }
  answer(status, r1, r2, value, derivative);
}

}  // namespace addons
