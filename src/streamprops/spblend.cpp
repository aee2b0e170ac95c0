// Generic blending of special properties (SPBLENDGEN, SPBLENDUSER), the
// user correlation of method 375 and the add-on package request of method 390.
#include <algorithm>
#include <array>
#include <cstddef>
#include <numeric>
#include <vector>

#include "addons/pkgcalls.h"
#include "datamgr/workarray.h"
#include "numerics/fuzzycmp.h"
#include "propmethods/thsethead.h"
#include "streamprops/spblend.h"
#include "streamprops/spropblocks.h"
#include "streamprops/spropstore.h"

namespace streamprops {

namespace {

using datamgr::iw;

// Generic or user blending; kind selects the current data sub-block that
// the user correlation reads.
void blend(int32_t kind, int32_t propno, int32_t method, int32_t basis, std::span<const double> x, int32_t data,
           int32_t nc, double r1, double r2, double& value) {
  // The user correlation takes its inputs from the sub-block of the given kind: the two list
  // lengths come from the words at hdr + 1 and hdr + 3, the list offsets from the pointers w + 1
  // and w + 4. It does its own mixing, so basis, r1 and r2 have no effect here.
  if (method == 375) {
    const int w = spdataword(kind);
    const int64_t hdr = sproptr(w);
    SPUSERCORR("", propno, kind, nc, data, iw(hdr + 1), sproptr(w + 1), iw(hdr + 3), sproptr(w + 4), x, value);
    return;
  }
  if (method != 371 && method != 372 && method != 374) return;
  double v = SPMIXBASIS(x, data, nc, basis);
  // A range test stands in for equality with kSpMissing. Without this exit the missing mark would
  // enter the index transforms as if it were a real mixture index.
  if (v < -1e35) {
    value = kSpMissing;
    return;
  }
  if (method == 372) {
    value = v;
  } else if (method == 371) {
    SPLOGIX(1, v, value, r1, r2);
  } else {
    SPPOWIX(1, v, value, r1, r2, propno);
  }
}

// The package keyword of a property; blank when it has none.
std::string_view pkgkeyword(int32_t propno) {
  // Each keyword is padded to exactly eight characters, because SPROPBLEND copies eight without
  // looking at the length.
  static constexpr std::array<std::pair<int32_t, std::string_view>, 30> kKeys{{
      {3, "POUR    "},   {64, "ANPT    "}, {38, "FREEZE  "}, {2, "CLOUD   "},  {47, "RI      "},
      {7, "SMOK    "},   {20, "PARV    "}, {15, "NAPV    "}, {14, "AROV    "},  {5, "SUL     "},
      {39, "CCAR    "},  {31, "BN2     "}, {30, "N2      "}, {29, "O2      "},  {78, "FE      "},
      {27, "NI      "},  {26, "V       "}, {66, "NEUT    "}, {52, "LUM     "},  {45, "RONC    "},
      {59, "CI      "},  {4, "FLASHCC "},  {53, "NOACK   "}, {69, "SUI     "},  {70, "WUI     "},
      {68, "II      "},  {1, "VISC    "},  {82, "FLASHOC "}, {83, "CVLIUS  "}, {84, "CVLIEU  "}}};
  for (const auto& [p, key] : kKeys) {
    if (p == propno) return key;
  }
  return {};
}

}  // namespace

void SPBLENDGEN(int32_t propno, int32_t method, int32_t basis, std::span<const double> x, int32_t data, int32_t nc,
                double r1, double r2, double& value) {
  blend(1, propno, method, basis, x, data, nc, r1, r2, value);
}

void SPBLENDUSER(int32_t method, int32_t basis, std::span<const double> x, int32_t data, int32_t nc, double r1,
                 double r2, double& value, int32_t upropno) {
  blend(2, upropno, method, basis, x, data, nc, r1, r2, value);
}

void SPUSERCORR(std::string_view /*id*/, int32_t propno, int32_t kind, int32_t nc, int32_t comp, int32_t a,
                int32_t intlist, int32_t b, int32_t extra, std::span<const double> x, double& value) {
  // Set first, so that a combination not served by the branches below answers as missing.
  value = kSpMissing;
  const int32_t first = iw(int64_t{intlist} + 1);
  if (kind == 1) {
    if (propno != 26 || (first != 1 && first != 2)) return;
    // The sum covers the integer list, including the selector word itself, the extra values and
    // the component values times x. With the list {2}, one extra value 0.5 and a component sum of
    // 10, s is 12.5 and value 1.1 x 12.5 = 13.75.
    double s = 0.0;
    for (int32_t k = 1; k <= a; ++k) s += iw(int64_t{intlist} + k);
    for (int32_t k = 1; k <= b; ++k) s += datamgr::dw(int64_t{extra} + k);
    for (int32_t i = 1; i <= nc; ++i) s += datamgr::dw(int64_t{comp} + i) * x[static_cast<std::size_t>(i - 1)];
    value = first == 1 ? s : 1.1 * s;
  } else if (kind == 2) {
    if (propno == 1 && first == 1) value = 50.744;
    // Selector 2 again means a factor of 1.1: 1.1 x 50.744 = 55.8184.
    if (propno == 1 && first == 2) value = 55.8184;
    if (propno == 12) value = 29.447;
  }
}

void SPROPBLEND(int32_t propno, std::span<const double> x, int32_t nc, double& value, double tref) {
  const auto n = static_cast<std::size_t>(nc);
  const double s = std::accumulate(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n), 0.0);
  const int32_t fw = propmethods::THSETHEAD.fwpos;
  const std::string_view key = pkgkeyword(propno);
  // The empty-keyword test must stay ahead of the copy below, which reads eight characters from
  // key.data(). A fwpos outside 1 to nc switches the last test off.
  if (!(numerics::FUZZYCMP(s, 0.0) > 0) || key.empty() ||
      (fw > 0 && fw <= nc && numerics::FUZZYCMP(x[static_cast<std::size_t>(fw - 1)], 0.9999) > 0)) {
    value = kSpMissing;
    return;
  }
  // Two eight-character fields side by side without a terminating zero; length = 8 and count = 2
  // describe this layout.
  char words[16];
  std::copy_n("COMP    ", 8, words);
  std::copy_n(key.data(), 8, words + 8);
  int32_t length = 8, count = 2, one = 1, set = propmethods::THSETHEAD.loadedset, ncomp = nc, status = 0;
  double work[8] = {}, tol = 0.1, zero = 0.0;
  std::vector<double> comp(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n));
  std::vector<int32_t> index(n);
  std::iota(index.begin(), index.end(), 1);
  // Position alone identifies an argument, so the order must stay as it is. Everything goes by
  // address: comp is a copy because x is const, and value is handed over directly, so the failure
  // branch has to set it again.
  void* const args[21] = {words, &length, &count, comp.data(), &value, &work[0], &work[1], &work[2], &work[3],
                          &work[4], &work[5], &work[6], &work[7], &tref, &tol, &one, &zero, &set, index.data(),
                          &ncomp, &status};
  addons::PKGCALL(addons::PkgEntry::PKGCOMPCALL, args);
  // A failed request is an unavailable property, not the end of the run.
  if (status != 0) {
    value = kSpMissing;
    return;
  }
  // Reached only after a successful request, so the missing mark is not scaled.
  if (propno == 1) value /= 10000.0;
}

}  // namespace streamprops
