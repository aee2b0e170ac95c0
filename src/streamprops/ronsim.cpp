// RONSIM, RONLD1, RONLD2 and RONSSI: octane numbers by the group interaction
// method.
#include "streamprops/ronsim.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>

#include "access/rptwrite.h"
#include "datamgr/workarray.h"
#include "simdb/runswitches.h"
#include "streamprops/spblend.h"
#include "streamprops/spropblocks.h"
#include "streamprops/sproptable.h"

namespace streamprops {

namespace {

using std::size_t;

std::string num(double v) {
  char b[32];
  std::snprintf(b, sizeof b, " %14.6G", v);
  return b;
}

// Group interaction coefficients (olefins-aromatics, olefins-saturates,
// aromatics-saturates) of the research and the motor octane number.
constexpr double kRon[3] = {0.0404, -0.1462, -0.0485};
constexpr double kMon[3] = {0.0444, -0.0916, 0.0364};

// B(g, h) of groups g, h (0 to 2): symmetric, zero diagonal.
double group(const double* b, int g, int h) {
  if (g == h) return 0.0;
  const int lo = std::min(g, h), hi = std::max(g, h);
  // The three coefficients are packed as (0,1), (0,2), (1,2): with lo = 0 the index is hi - 1, and
  // the one remaining pair is b[2].
  return lo == 0 ? b[hi - 1] : b[2];
}

// The trace line of pair coefficient (i, j), from 0.
void kxyline(const std::vector<double>& kxy, size_t n, size_t i, size_t j) {
  accessif::RPTWRITE(" KXY(" + std::to_string(i + 1) + "," + std::to_string(j + 1) + ")=" + num(kxy[i * n + j]));
}

}  // namespace

// Turns the composition into liquid-volume fractions, has RONLD1 build the group table and RONSSI
// compute the number. basis goes only into a trace line; propno selects the coefficients.
void RONSIM(int32_t propno, int32_t basis, std::span<const double> x, int32_t data, int32_t nc, double& value) {
  value = 0.0;
  const auto n = static_cast<size_t>(nc);
  std::vector<double> v(n);
  double s = 0.0;
  bool bad = false;
  for (size_t i = 0; i < n; ++i) {
    const double w = SPBASISWEIGHT(3, static_cast<int32_t>(i + 1));
    // A missing weight matters only for a component that is present; for an absent one the product
    // is 0 and adds nothing.
    bad = bad || (x[i] != 0.0 && w < -1e35);
    v[i] = x[i] * w;
    s += v[i];
  }
  const int32_t level = simdb::runswitch(kSpTraceWord);
  // Written as a negated comparison so that a NaN sum is rejected as well.
  if (bad || !(s > 0.0)) {
    if (level > 0) {
      accessif::RPTWRITE(" ");
      accessif::RPTWRITE("BAD COMPOSITION - GET OUT OF RONSIM");
      accessif::RPTWRITE(" ");
    }
    return;
  }
  // Equal moles with weights 80 and 120 give fractions 0.4 and 0.6. RONSSI does not normalise, so
  // it relies on this sum of 1.
  for (double& vi : v) vi /= s;
  // The last decimal digit is the detail level. A trace word of 10 thus prints the bad-composition
  // message above but none of the detail lines.
  const int32_t debug = level % 10;
  std::vector<double> oas, c, kxy, q(n);
  for (size_t i = 0; i < n; ++i) q[i] = datamgr::dw(int64_t{data} + static_cast<int64_t>(i) + 1);
  int32_t jerr = 0;
  // jerr is not examined. If the open fails the table stays zero, every pair coefficient is then 0
  // and the result is the volume-weighted mean of the octane values.
  RONLD1(debug, nc, oas, jerr);
  RONSSI(propno, basis, x, v, q, nc, 3 * std::max(nc, 2), oas, c, kxy, debug, value);
}

void RONLD1(int32_t debug, int32_t nocloc, std::vector<double>& oas, int32_t& jerr) {
  if (debug >= 1) accessif::RPTWRITE(" ENTERED RONLD1 - NOCLOC=" + std::to_string(nocloc));
  if (debug >= 4) SPROPTABCOPY(RONTABCOPY.sname, RONTABCOPY.name, RONTABCOPY.code);
  const auto n = static_cast<size_t>(nocloc);
  oas.assign(3 * n, 0.0);
  SPROPOPEN(1, jerr);
  if (jerr == 0) {
    int32_t ierr = 0;
    // These three add up in the olefins column, and each may be absent: the status they leave is
    // not tested.
    for (int32_t p : {21, 22, 23}) RONLD2(debug, p, 1, nocloc, oas, ierr);
    RONLD2(debug, 14, 2, nocloc, oas, ierr);
    // The single properties are summed only when property 14 could not be used; adding both would
    // count the aromatics twice. The saturates below follow the same pattern with 20 and 16 to 19,
    // while 15 is added in either case.
    if (ierr != 0) {
      for (int32_t p : {8, 9, 10, 11, 12, 13}) RONLD2(debug, p, 2, nocloc, oas, ierr);
    }
    RONLD2(debug, 15, 3, nocloc, oas, ierr);
    RONLD2(debug, 20, 3, nocloc, oas, ierr);
    if (ierr != 0) {
      for (int32_t p : {16, 17, 18, 19}) RONLD2(debug, p, 3, nocloc, oas, ierr);
    }
  }
  if (debug >= 3) accessif::RPTWRITE(" COMP   OLEFINS       AROMATICS     SATURATES");
  for (size_t i = 0; i < n; ++i) {
    double* row = &oas[3 * i];
    const double s = row[0] + row[1] + row[2];
    // A row of 10, 30, 40 becomes 0.125, 0.375, 0.5. A row of zeros is left alone and later marks
    // a component without group data.
    if (s > 0.0) {
      for (int g = 0; g < 3; ++g) row[g] /= s;
    }
    if (debug >= 3) accessif::RPTWRITE(" " + std::to_string(i + 1) + num(row[0]) + num(row[1]) + num(row[2]));
  }
  if (debug >= 1) accessif::RPTWRITE(" LEAVING RONLD1 - JERR =" + std::to_string(jerr));
}

void RONLD2(int32_t debug, int32_t iprop, int32_t col, int32_t nocloc, std::vector<double>& oas, int32_t& ierr) {
  int32_t basis = 0, notlinear = 0, method = 0, data = 0, data2 = 0;
  double r1 = 0.0, r2 = 0.0;
  SPROPFIND(1, iprop, basis, notlinear, method, r1, r2, data, data2, ierr);
  // Values on another basis cannot be added to volume fractions, so they are treated like a
  // missing property and lead the caller to its fallback.
  if (ierr == 0 && basis != 3) ierr = -3;
  if (ierr == 0) {
    // Adds instead of assigning, since several properties may share a column; the caller must have
    // zeroed the table. Component i sits at data + i, counted from 1.
    for (int32_t i = 1; i <= nocloc; ++i) oas[3 * static_cast<size_t>(i - 1) + static_cast<size_t>(col - 1)] += datamgr::dw(int64_t{data} + i);
  }
  if (debug >= 4) {
    accessif::RPTWRITE("RONLD2 - IPROP=" + std::to_string(iprop) + " " + SPROPTABLE[static_cast<size_t>(iprop - 1)].code +
                       "  IERR=" + std::to_string(ierr));
  }
}

void RONSSI(int32_t propno, int32_t jbasis, std::span<const double> x, std::span<const double> xv,
            std::span<const double> q, int32_t nocloc, int32_t nmax, std::span<const double> oas,
            std::vector<double>& c, std::vector<double>& kxy, int32_t debug, double& value) {
  value = 0.0;
  const auto n = static_cast<size_t>(nocloc);
  // Any property number other than 45 gets the motor coefficients.
  const double* b = propno == 45 ? kRon : kMon;
  // TKIJ(k, l), k and l 0 to 5: the group table repeated for both members of a pair.
  const auto tkij = [b](size_t k, size_t l) { return group(b, static_cast<int>(k % 3), static_cast<int>(l % 3)); };
  if (debug >= 1) {
    accessif::RPTWRITE(std::string(" ENTERED RONSSI - ") + (propno == 45 ? "RON" : "MON") +
                       " CALC. -- JBASIS=" + std::to_string(jbasis));
    accessif::RPTWRITE(" COMP    MOL FRN        LV  FRN");
    for (size_t i = 0; i < n; ++i)
      accessif::RPTWRITE(" " + std::to_string(i + 1) + num(x[i]) + num(xv[i]) + num(q[i]) + num(oas[3 * i]) +
                         num(oas[3 * i + 1]) + num(oas[3 * i + 2]));
    accessif::RPTWRITE(" NA=" + std::to_string(std::max<int32_t>(3 * nocloc, 6)) + "  NOCLOC=" +
                       std::to_string(nocloc) + "  NMAX=" + std::to_string(nmax));
  }
  c.assign(n, 0.0);
  for (size_t i = 0; i < n; ++i) {
    if (!(xv[i] > 0.0)) continue;
    const double* f = &oas[3 * i];
    double d = 0.0;
    // Takes the interaction among a component's own groups out of its octane value. Half olefins
    // and half aromatics with the research coefficients give d = 1 - 2 * 0.0404 * 0.25 = 0.9798,
    // so q = 95 becomes c = 96.96.
    for (size_t g = 0; g < 3; ++g)
      for (size_t h = 0; h < 3; ++h) d += (1.0 - tkij(g, h)) * f[g] * f[h];
    if (d > 0.0) c[i] = q[i] / d;
  }
  if (debug >= 1) {
    accessif::RPTWRITE("COMPONENT   CALCD OCTANE NUMBER");
    for (size_t i = 0; i < n; ++i) accessif::RPTWRITE(" " + std::to_string(i + 1) + num(c[i]));
    accessif::RPTWRITE(" ");
  }
  kxy.assign(n * n, 0.0);
  if (debug >= 3) {
    accessif::RPTWRITE(" TKIJ(I,J)...");
    accessif::RPTWRITE("     I     J=1     J=2     J=3     J=4     J=5     J=6");
    for (size_t k = 0; k < 6; ++k) {
      std::string row = " " + std::to_string(k + 1);
      for (size_t l = 0; l < 6; ++l) row += num(tkij(k, l));
      accessif::RPTWRITE(row);
    }
  }
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = i + 1; j < n; ++j) {
      // Component i fills slots 0 to 2 and j slots 3 to 5, so k % 3 is the group in either half.
      // Products of xx with yy are then the cross terms, and xx with xx or yy with yy the terms
      // inside one component.
      const double xx[6] = {oas[3 * i], oas[3 * i + 1], oas[3 * i + 2], 0.0, 0.0, 0.0};
      const double yy[6] = {0.0, 0.0, 0.0, oas[3 * j], oas[3 * j + 1], oas[3 * j + 2]};
      const double on[6] = {c[i], c[i], c[i], c[j], c[j], c[j]};
      if (debug >= 3) {
        accessif::RPTWRITE("  NX=" + std::to_string(i + 1) + "  NY=" + std::to_string(j + 1));
        for (size_t k = 0; k < 6; ++k)
          accessif::RPTWRITE("  I=" + std::to_string(k + 1) + "  XX(I)=" + num(xx[k]) + "  YY(I)=" + num(yy[k]));
      }
      double numer = 0.0, denom = 0.0;
      for (size_t l = 0; l < 6; ++l) {
        for (size_t k = 0; k < 6; ++k) {
          const double w = (1.0 - tkij(k, l)) * (on[k] + on[l]) / 2.0;
          const double termn = w * (xx[k] * yy[l] + xx[l] * yy[k]), termd = w * (xx[k] * xx[l] + yy[k] * yy[l]);
          numer += termn;
          denom += termd;
          if (debug >= 4 && (termn != 0.0 || termd != 0.0))
            accessif::RPTWRITE("  I=" + std::to_string(k + 1) + "  J=" + std::to_string(l + 1) + "  TERMN=" +
                               num(termn) + "  TERMD=" + num(termd));
        }
      }
      if (debug >= 4) accessif::RPTWRITE("  XNUMER=" + num(numer) + "  DENOM=" + num(denom));
      // A pair of which only one member has group data mixes by volume
      // (coefficient 0), as a pair without any group data does.
      const bool both = oas[3 * i] + oas[3 * i + 1] + oas[3 * i + 2] > 0.0 &&
                        oas[3 * j] + oas[3 * j + 1] + oas[3 * j + 2] > 0.0;
      // Compares the cross terms with the terms inside the two components. A pure olefin of 90 and
      // a pure aromatic of 110 give numer = 200 * (1 - 0.0404) = 191.92 and denom = 200, hence
      // 0.0404, the group coefficient itself.
      if (denom > 0.0 && both) kxy[i * n + j] = 1.0 - numer / denom;
      if (debug >= 3) accessif::RPTWRITE(" ");
      if (debug >= 2) kxyline(kxy, n, i, j);
    }
  }
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = i + 1; j < n; ++j) {
      // Only j > i was computed; the final sum runs over both triangles and needs the mirrored
      // half.
      kxy[j * n + i] = kxy[i * n + j];
      if (debug >= 2) kxyline(kxy, n, j, i);
    }
  }
  // The diagonal of kxy is 0, so a component with itself adds xv squared times q. Equal volumes of
  // the 90 and 110 pair above give 50 + 50 * 0.9596 = 97.98, against 100 for linear blending.
  for (size_t i = 0; i < n; ++i)
    for (size_t j = 0; j < n; ++j) value += xv[i] * xv[j] * (q[i] + q[j]) / 2.0 * (1.0 - kxy[j * n + i]);
  if (debug >= 1) {
    accessif::RPTWRITE(" ");
    accessif::RPTWRITE(" LEAVING RONSSI - VALUE = " + num(value));
  }
}

}  // namespace streamprops
