// Stored data of the amine method (read and written) and its fixed
// equilibrium and Henry constants.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "kvalfug/spliq.h"
#include "propmethods/methoddata.h"

namespace kvalfug {

namespace {

// Coefficients c0..c4 (T in degR) of K0..K4, H_H2S and H_CO2 (mmHg per molality).
constexpr double kFixed[7][5] = {
    {-21.758, 867.328, -7350000.0, 4418150000.0, -1255560000000.0},
    {-241.818, 536855.0, -481230000.0, 194000000000.0, -29644500000000.0},
    {-294.74, 655893.0, -596670000.0, 242490000000.0, -37192000000000.0},
    {-25.0002, 8924.7, 1946100.0, -2634000000.0, 218820000000.0},
    {-657.965, 1649360.0, -1589640000.0, 672472000000.0, -106043000000000.0},
    {104.518, -246254.0, 239029000.0, -101898000000.0, 15973400000000.0},
    {22.2819, -24895.1, 22399600.0, -9091800000.0, 1260100000000.0},
};
constexpr double kMmHgPerBar = 750.062;

// SPLIQCALL catches exactly this exception type and then leaves the K-values alone, so a failed
// check in spliqread has to keep throwing std::invalid_argument.
void need(bool ok, const char* what) {
  if (!ok) throw std::invalid_argument(std::string("amine method data: ") + what);
}

}  // namespace

// With ncv = 3 and an offset of 10 the words read are 4, 5 and 17. The offset is tested first
// because the position of the last word depends on it.
bool spliqdatapresent(int32_t kc, int32_t ncv) {
  if (kc != 511 || propmethods::mdint(ncv + 1) != ncv) return false;
  const int32_t off = propmethods::mdint(ncv + 2);
  return off > 0 && propmethods::mdint(ncv + off + 4) > 0;
}

// The two limits are reciprocals of each other. For a finite exponent the result stays finite and
// above zero, which SPLIQBAL needs for the logarithm of K1 and SPLIQMETH for the upper pH bound
// taken from K0.
double spliqconst(std::span<const double, 5> c, double TR) {
  const double e = c[0] + c[1] / TR + c[2] / (TR * TR) + c[3] / (TR * TR * TR) + c[4] / (TR * TR * TR * TR);
  if (e < -50.0) return 1.9305019305019306e-22;
  if (e > 50.0) return 5.18e21;
  return std::exp(e);
}

std::array<double, 7> spliqfixed(double TR) {
  std::array<double, 7> k{};
  for (int j = 0; j < 7; ++j) k[j] = spliqconst(std::span<const double, 5>(kFixed[j], 5), TR);
  // The exponent limit acts on the mmHg value, so the smallest Henry constant returned is about
  // 2.57e-25 bar.
  k[5] /= kMmHgPerBar;
  k[6] /= kMmHgPerBar;
  return k;
}

// For n = 2 and nc = 6 there are 14 integers: forms in words 3-4, gases in 5-7, switches in 8, 11
// and 12, amine positions in 13-14. The 27 reals are ten kb, ten ka, six molar masses and q. The
// check word is not compared here.
SpliqData spliqread(std::span<const int32_t> ints, std::span<const double> reals, int nc) {
  need(ints.size() >= 2, "no amine count");
  SpliqData d;
  d.n = ints[1];
  // This must precede the size checks and the loop, since n sets the expected lengths and indexes
  // arrays of five.
  need(d.n >= 1 && d.n <= kSpliqMaxAmines, "amine count outside 1..5");
  const int n = d.n;
  need(ints.size() >= static_cast<std::size_t>(spliqintwords(n)), "integer words short");
  need(reals.size() >= static_cast<std::size_t>(spliqrealwords(n, nc)), "real words short");
  auto word = [&](int w) { return ints[static_cast<std::size_t>(w - 1)]; };
  for (int k = 0; k < n; ++k) {
    d.form[k] = word(3 + k);
    d.pos[k] = word(n + 11 + k);
    need(d.pos[k] >= 1 && d.pos[k] <= nc, "amine position outside the components");
  }
  d.co2 = word(n + 3);
  d.water = word(n + 4);
  d.h2s = word(n + 5);
  for (int32_t p : {d.co2, d.water, d.h2s}) need(p >= 0 && p <= nc, "gas position outside the components");
  d.swC = word(n + 6);
  d.swA = word(n + 9);
  d.swB = word(n + 10);
  d.kb.assign(reals.begin(), reals.begin() + 5 * n);
  d.ka.assign(reals.begin() + 5 * n, reals.begin() + 10 * n);
  d.mw.assign(reals.begin() + 10 * n, reals.begin() + 10 * n + nc);
  d.q = reals[static_cast<std::size_t>(10 * n + nc)];
  return d;
}

// The layout must stay the mirror of spliqread. Words n + 7 and n + 8 are left at zero, and a kb,
// ka or mw of the wrong length would shift every real after it.
void spliqwrite(const SpliqData& d, int32_t ncv, std::vector<int32_t>& ints, std::vector<double>& reals) {
  const int n = d.n;
  ints.assign(static_cast<std::size_t>(spliqintwords(n)), 0);
  auto word = [&](int w) -> int32_t& { return ints[static_cast<std::size_t>(w - 1)]; };
  word(1) = ncv;
  word(2) = n;
  for (int k = 0; k < n; ++k) {
    word(3 + k) = d.form[k];
    word(n + 11 + k) = d.pos[k];
  }
  word(n + 3) = d.co2;
  word(n + 4) = d.water;
  word(n + 5) = d.h2s;
  word(n + 6) = d.swC;
  word(n + 9) = d.swA;
  word(n + 10) = d.swB;
  reals = d.kb;
  reals.insert(reals.end(), d.ka.begin(), d.ka.end());
  reals.insert(reals.end(), d.mw.begin(), d.mw.end());
  reals.push_back(d.q);
}

}  // namespace kvalfug
