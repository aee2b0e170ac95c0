// Reading and writing the stored sour-water method data of both methods.
#include "kvalfug/swlayout.h"

#include <algorithm>
#include <stdexcept>

#include "propmethods/methoddata.h"

namespace kvalfug {

namespace {

// The vectors of the rigorous data in section order.
std::array<std::vector<double>*, 14> sections(SwData& d) {
  // The place in this list is the section number in the stored block, for reading and writing
  // alike; a reordering would change the storage format. The pointers refer into d and are valid
  // only while it lives.
  return {&d.a, &d.b, &d.c, &d.X, &d.Y, &d.Q, &d.v, &d.bp, &d.cp, &d.omega, &d.V0, &d.E1, &d.E2, &d.W};
}

}  // namespace

bool swdatapresent(int32_t kc, int32_t ncv, int32_t nc) {
  if (kc != 503 && kc != 510) return false;
  // Under 510 the slot count comes before the positions: with ncv = 6 it is word 7 and the
  // positions start at word 8. Under 503 they start at word 7.
  const int32_t ns = kc == 510 ? propmethods::mdint(ncv + 1) : 4;
  // The count is tested before it bounds the loop, so a stray value cannot drive the reads.
  if (ns < 4 || ns > kSwMaxSlots) return false;
  const int32_t first = kc == 510 ? ncv + 2 : ncv + 1;
  for (int32_t j = 0; j < ns; ++j) {
    const int32_t pos = propmethods::mdint(first + j);
    // Position 0 passes, as the mark of an absent species.
    if (pos < 0 || pos > nc) return false;
  }
  return true;
}

SwData swdataread(std::span<const int32_t> ints, std::span<const double> reals) {
  if (ints.empty()) throw std::invalid_argument("no sour-water slot count");
  const int ns = ints[0];
  if (ns < 4 || ns > kSwMaxSlots) throw std::invalid_argument("sour-water slot count outside 4..20");
  // Checked once here so that the copies below need no bounds tests: ns = 4 needs 25 integers and
  // 404 reals.
  if (static_cast<int>(ints.size()) < swintwords(ns) || static_cast<int>(reals.size()) < swrealwords(ns)) {
    throw std::invalid_argument("sour-water method data too short");
  }
  SwData d;
  d.n = ns;
  const auto n = static_cast<std::size_t>(ns), s = 2 * n;
  std::size_t k = 0;
  for (std::vector<double>* v : sections(d)) {
    // Sections are s = 2n apart but only their first n values are used: for ns = 4, section 1 is
    // read from elements 8 to 11, counted from 0.
    v->assign(reals.begin() + static_cast<std::ptrdiff_t>(k * s), reals.begin() + static_cast<std::ptrdiff_t>(k * s + n));
    ++k;
  }
  // Fifteen sections are skipped although fourteen are read, as the last one has no vector.
  const auto blk = reals.subspan(15 * s);
  // The array's own size sets how many values are copied; what remains up to the next offset is
  // passed over.
  const auto take = [&](std::size_t off, auto& arr) {
    std::copy_n(blk.begin() + static_cast<std::ptrdiff_t>(off), arr.size(), arr.begin());
  };
  take(0, d.z);
  take(18, d.u);
  take(36, d.w);
  take(54, d.V0o);
  take(58, d.E3);
  take(62, d.E4);
  take(66, d.rA);
  take(84, d.rB);
  take(102, d.rC);
  take(120, d.rD);
  take(138, d.rE);
  d.K1.assign(blk.begin() + 156, blk.begin() + 156 + static_cast<std::ptrdiff_t>(n * n));
  // K0 starts s * s after K1, not n * n: for ns = 4, K1 fills offsets 156 to 171 and K0 starts at
  // 220.
  d.K0.assign(blk.begin() + 156 + static_cast<std::ptrdiff_t>(s * s),
              blk.begin() + 156 + static_cast<std::ptrdiff_t>(s * s + n * n));
  return d;
}

// The inverse of swdataread; both must use the same offsets. The vectors of d must hold at least n
// values each, and K1 and K0 n * n, since only the two lists are measured.
void swdatawrite(const SwData& d, std::span<const int32_t> positions, std::span<const int32_t> order,
                 std::vector<int32_t>& ints, std::vector<double>& reals) {
  const int ns = d.n;
  if (ns < 4 || ns > kSwMaxSlots || positions.size() < static_cast<std::size_t>(ns) ||
      order.size() < static_cast<std::size_t>(ns)) {
    throw std::invalid_argument("sour-water slots outside 4..20 or lists too short");
  }
  const auto n = static_cast<std::size_t>(ns), s = 2 * n;
  ints.assign(static_cast<std::size_t>(swintwords(ns)), 0);
  ints[0] = ns;
  for (std::size_t k = 0; k < n; ++k) {
    ints[1 + k] = positions[k];
    // The order starts at a fixed word whatever ns is, so for fewer than 20 slots the words
    // between stay 0.
    ints[kSwOrderWord - 1 + k] = order[k];
  }
  reals.assign(static_cast<std::size_t>(swrealwords(ns)), 0.0);
  // sections hands out non-const pointers, so it is given a copy of the const d.
  SwData c = d;
  std::size_t k = 0;
  for (std::vector<double>* v : sections(c)) {
    std::copy_n(v->begin(), n, reals.begin() + static_cast<std::ptrdiff_t>(k * s));
    ++k;
  }
  const auto blk = reals.begin() + static_cast<std::ptrdiff_t>(15 * s);
  const auto put = [&](std::ptrdiff_t off, const auto& arr) { std::copy(arr.begin(), arr.end(), blk + off); };
  put(0, d.z);
  put(18, d.u);
  put(36, d.w);
  put(54, d.V0o);
  put(58, d.E3);
  put(62, d.E4);
  put(66, d.rA);
  put(84, d.rB);
  put(102, d.rC);
  put(120, d.rD);
  put(138, d.rE);
  std::copy_n(d.K1.begin(), n * n, blk + 156);
  std::copy_n(d.K0.begin(), n * n, blk + 156 + static_cast<std::ptrdiff_t>(s * s));
}

SwCorrData swcorrread(std::span<const double> reals) {
  // Six groups of four values; anything after them is ignored.
  if (reals.size() < 24) throw std::invalid_argument("correlation sour-water data too short");
  SwCorrData d;
  std::size_t k = 0;
  for (auto* v : {&d.D, &d.M, &d.B, &d.Vn, &d.Tc, &d.Vmax}) {
    std::copy_n(reals.begin() + static_cast<std::ptrdiff_t>(4 * k), 4, v->begin());
    ++k;
  }
  return d;
}

std::vector<double> swcorrwrite(const SwCorrData& d) {
  std::vector<double> r;
  // The groups must follow the order in swcorrread, or the values would come back in the wrong
  // fields.
  for (const auto* v : {&d.D, &d.M, &d.B, &d.Vn, &d.Tc, &d.Vmax}) r.insert(r.end(), v->begin(), v->end());
  return r;
}

}  // namespace kvalfug
