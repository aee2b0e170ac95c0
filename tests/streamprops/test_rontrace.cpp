// The trace of the octane interaction method by trace level (the units
// digit of run-control word 75) on the refinery fixture, read back from the
// report: the lines of each level, with their numbers checked against the
// group interaction written out here in closed form, and nothing at level 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

#include "access/rptwrite.h"
#include "mevlon511.h"
#include "refinery.h"
#include "reportlines.h"
#include "simdb/runswitches.h"
#include "streamprops/spblend.h"
#include "streamprops/spropblocks.h"

namespace {

using refinery::kComps;
using reporttest::has;
using reporttest::value;
using X = std::vector<double>;
using Lines = std::vector<std::string>;
using std::size_t;

// Group rows (olefins, aromatics, saturates) of set "REF" after
// normalisation: the third component's row (0.2, 0.6, 1.2) sums to 2; the
// fourth has no group data.
const double kGroups[4][3] = {{1, 0, 0}, {0, 1, 0}, {0.1, 0.3, 0.6}, {0, 0, 0}};

// The published group interaction coefficients B(g, h), symmetric with a
// zero diagonal: research (property 45) and motor (46) octane numbers.
double coef(int32_t prop, size_t g, size_t h) {
  if (g == h) return 0.0;
  const double ron[3][3] = {{0, 0.0404, -0.1462}, {0.0404, 0, -0.0485}, {-0.1462, -0.0485, 0}};
  const double mon[3][3] = {{0, 0.0444, -0.0916}, {0.0444, 0, 0.0364}, {-0.0916, 0.0364, 0}};
  return prop == 45 ? ron[g][h] : mon[g][h];
}

bool grouped(size_t i) { return kGroups[i][0] + kGroups[i][1] + kGroups[i][2] > 0.0; }

// The interaction in closed form. With D(i) = f_i' (1 - B) f_i and
// C(i) = Q(i)/D(i), the pair sums of the 6 x 6 table reduce to
// XNUMER = (C(I) + C(J)) f_I' (1 - B) f_J and DENOM = the Q of the members
// that have group data; KXY = 1 - XNUMER/DENOM for a pair whose members both
// have group data, 0 otherwise; the octane number is the quadratic form
// sum v(I) v(J) (Q(I) + Q(J))/2 (1 - KXY(I, J)).
struct Blend {
  X v, q, c, d;
  std::vector<X> numer, denom, kxy;
  double value = 0.0;
};

double cross(int32_t prop, size_t i, size_t j) {
  double s = 0.0;
  for (size_t g = 0; g < 3; ++g)
    for (size_t h = 0; h < 3; ++h) s += (1.0 - coef(prop, g, h)) * kGroups[i][g] * kGroups[j][h];
  return s;
}

Blend blend(int32_t prop, const X& x) {
  const std::vector<double>& q = prop == 45 ? refinery::kRon : refinery::kMon;
  Blend b;
  b.q = q;
  double s = 0.0;
  for (size_t i = 0; i < 4; ++i) {
    b.v.push_back(x[i] * kComps[i].mw / kComps[i].sg);
    s += b.v[i];
    b.d.push_back(cross(prop, i, i));
    b.c.push_back(x[i] > 0.0 && b.d[i] > 0.0 ? q[i] / b.d[i] : 0.0);
  }
  for (double& vi : b.v) vi /= s;
  b.numer = b.denom = b.kxy = std::vector<X>(4, X(4, 0.0));
  for (size_t i = 0; i < 4; ++i) {
    for (size_t j = 0; j < 4; ++j) {
      if (i == j) continue;
      b.numer[i][j] = (b.c[i] + b.c[j]) * cross(prop, i, j);
      b.denom[i][j] = (grouped(i) ? q[i] : 0.0) + (grouped(j) ? q[j] : 0.0);
      if (grouped(i) && grouped(j)) b.kxy[i][j] = 1.0 - b.numer[i][j] / b.denom[i][j];
    }
  }
  for (size_t i = 0; i < 4; ++i)
    for (size_t j = 0; j < 4; ++j) b.value += b.v[i] * b.v[j] * (q[i] + q[j]) / 2.0 * (1.0 - b.kxy[i][j]);
  return b;
}

// The trace numbers carry six significant digits.
void expectprinted(double printed, double exact, const std::string& what) {
  EXPECT_NEAR(printed, exact, 2e-6 * std::max(1.0, std::abs(exact))) << what;
}

// The numbers of a line after its first count words.
X numbers(const std::string& line, size_t skip = 0) {
  std::istringstream in(line);
  X out;
  std::string w;
  for (size_t k = 0; in >> w; ++k) {
    if (k >= skip) out.push_back(std::stod(w));
  }
  return out;
}

bool blank(const std::string& l) { return l.find_first_not_of(' ') == std::string::npos; }

size_t count(const Lines& lines, const std::string& text) {
  return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return has(l, text); }));
}

// The index of the first line holding text from `from` on (lines.size() when none).
size_t find(const Lines& lines, const std::string& text, size_t from = 0) {
  for (size_t k = from; k < lines.size(); ++k) {
    if (has(lines[k], text)) return k;
  }
  return lines.size();
}

// The rows of the table whose header holds text: the lines after it that
// start with a number and hold cols numbers.
std::vector<X> table(const Lines& lines, const std::string& text, size_t cols) {
  std::vector<X> rows;
  for (size_t k = find(lines, text) + 1; k < lines.size(); ++k) {
    std::istringstream in(lines[k]);
    int first = 0;
    if (!(in >> first)) break;
    const X row = numbers(lines[k]);
    if (row.size() != cols) break;
    rows.push_back(row);
  }
  return rows;
}

class RonTrace : public refinery::RefineryTest {
 protected:
  std::string sub = "ref";
  // Opens the fixture afresh in folder name (after a trace closed it).
  void reopen(const std::string& name) {
    sub = name;
    openbuilt(refinery::description().dump(), name);
    select(1);
  }
  // The report lines of one octane number at trace word `level`, and the number.
  Lines traced(int32_t level, int32_t prop, const X& x, double& v) {
    accessif::RPTWRITE("MARK");
    simdb::runswitch(streamprops::kSpTraceWord) = level;
    v = -1.0;
    streamprops::SPROPGEN(prop, x, 4, v, 0.0);
    simdb::runswitch(streamprops::kSpTraceWord) = 0;
    accessif::RPTWRITE("END OF TRACE");
    PACLOS();
    opened = false;
    Lines all = reporttest::reportlines(dir / sub), lines;
    for (size_t k = 0; k < all.size() && !has(all[k], "END OF TRACE"); ++k) {
      // A new page's heading block (the empty page-eject record and the
      // heading lines) is no part of the trace.
      if (all[k].empty()) {
        k += accessif::kRptHeadingLines - 1;
        continue;
      }
      lines.push_back(all[k]);
    }
    return lines;
  }
};

const X kX{0.2, 0.3, 0.4, 0.1};

TEST_F(RonTrace, NothingAtLevelZero) {
  double v = 0.0;
  EXPECT_TRUE(traced(0, 45, kX, v).empty());
  EXPECT_NEAR(v, blend(45, kX).value, 1e-12);
  reopen("again");
  EXPECT_TRUE(traced(0, 45, X{0, 0, 0, 0}, v).empty()) << "a composition without volume is not told at level 0";
  EXPECT_EQ(v, 0.0);
}

TEST_F(RonTrace, BadCompositionIsTold) {
  double v = -1.0;
  const Lines lines = traced(1, 45, X{0, 0, 0, 0}, v);
  EXPECT_EQ(v, 0.0);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(blank(lines[0]) && blank(lines[2]));
  EXPECT_EQ(lines[1], " BAD COMPOSITION - GET OUT OF RONSIM");
}

// Level 1: entry and exit of both routines, the component table, the sizes
// and the calculated component numbers, for either octane number.
TEST_F(RonTrace, LevelOneTablesAndValue) {
  for (int32_t prop : {45, 46}) {
    SCOPED_TRACE(prop);
    if (prop == 46) reopen("mon");
    double v = 0.0;
    const Lines lines = traced(1, prop, kX, v);
    const Blend b = blend(prop, kX);
    EXPECT_NEAR(v, b.value, 1e-12);
    EXPECT_EQ(value(lines.at(find(lines, " ENTERED RONLD1 - NOCLOC=")), "NOCLOC="), 4);
    EXPECT_EQ(value(lines.at(find(lines, " LEAVING RONLD1 - JERR =")), "JERR ="), 0);
    const std::string entered = prop == 45 ? " ENTERED RONSSI - RON CALC. -- JBASIS=" : " ENTERED RONSSI - MON CALC. -- JBASIS=";
    EXPECT_EQ(value(lines.at(find(lines, entered)), "JBASIS="), 3);
    const std::vector<X> comp = table(lines, " COMP    MOL FRN        LV  FRN", 7);
    ASSERT_EQ(comp.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(comp[i][0], static_cast<double>(i + 1));
      expectprinted(comp[i][1], kX[i], "X");
      expectprinted(comp[i][2], b.v[i], "v");
      expectprinted(comp[i][3], b.q[i], "Q");
      for (size_t g = 0; g < 3; ++g) expectprinted(comp[i][4 + g], kGroups[i][g], "group fraction");
    }
    const std::string& sizes = lines.at(find(lines, " NA="));
    EXPECT_EQ(value(sizes, "NA="), 12);
    EXPECT_EQ(value(sizes, "NOCLOC="), 4);
    EXPECT_EQ(value(sizes, "NMAX="), 12);
    const std::vector<X> calcd = table(lines, "COMPONENT   CALCD OCTANE NUMBER", 2);
    ASSERT_EQ(calcd.size(), 4u);
    for (size_t i = 0; i < 4; ++i) expectprinted(calcd[i][1], b.c[i], "C");
    const size_t leaving = find(lines, " LEAVING RONSSI - VALUE = ");
    ASSERT_LT(leaving, lines.size());
    expectprinted(value(lines[leaving], "VALUE ="), b.value, "VALUE");
    EXPECT_TRUE(blank(lines[leaving - 1]));
    EXPECT_EQ(count(lines, "KXY("), 0u);
    EXPECT_EQ(count(lines, "TKIJ"), 0u);
  }
}

// Level 2 adds the pair coefficients as computed, then again as mirrored.
TEST_F(RonTrace, LevelTwoPairCoefficients) {
  double v = 0.0;
  const Lines lines = traced(2, 45, kX, v);
  const Blend b = blend(45, kX);
  std::vector<std::pair<size_t, size_t>> pairs;
  for (size_t i = 0; i < 4; ++i)
    for (size_t j = i + 1; j < 4; ++j) pairs.emplace_back(i, j);
  const size_t first = pairs.size();
  for (size_t k = 0; k < first; ++k) pairs.emplace_back(pairs[k].second, pairs[k].first);
  std::vector<std::string> kxy;
  for (const std::string& l : lines) {
    if (has(l, " KXY(")) kxy.push_back(l);
  }
  ASSERT_EQ(kxy.size(), pairs.size());
  for (size_t k = 0; k < pairs.size(); ++k) {
    const auto [i, j] = pairs[k];
    const std::string label = "KXY(" + std::to_string(i + 1) + "," + std::to_string(j + 1) + ")=";
    EXPECT_TRUE(has(kxy[k], " " + label)) << kxy[k];
    EXPECT_NEAR(value(kxy[k], label), b.kxy[i][j], 2e-6) << label;
  }
  // The olefin and the aromatic: the olefin-aromatic coefficient itself.
  EXPECT_NEAR(b.kxy[0][1], 0.0404, 1e-12);
  EXPECT_EQ(count(lines, "  NX="), 0u);
}

// Level 3 adds the group table, the 6 x 6 coefficient table and each pair's
// group vectors, with a blank line before the pair's coefficient; the units
// digit counts, so 13 traces as 3 (the tens digit only adds the storage
// traces).
TEST_F(RonTrace, LevelThreeGroupTables) {
  for (int32_t level : {3, 13}) {
    SCOPED_TRACE(level);
    if (level == 13) reopen("thirteen");
    double v = 0.0;
    const Lines lines = traced(level, 45, kX, v);
    const std::vector<X> groups = table(lines, " COMP   OLEFINS       AROMATICS     SATURATES", 4);
    ASSERT_EQ(groups.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
      for (size_t g = 0; g < 3; ++g) expectprinted(groups[i][1 + g], kGroups[i][g], "group row");
    EXPECT_LT(find(lines, " COMP   OLEFINS"), find(lines, " LEAVING RONLD1"));
    const size_t tkij = find(lines, " TKIJ(I,J)...");
    ASSERT_LT(tkij + 1, lines.size());
    EXPECT_TRUE(has(lines[tkij + 1], "     I     J=1     J=2     J=3     J=4     J=5     J=6"));
    const std::vector<X> t = table(lines, "     I     J=1", 7);
    ASSERT_EQ(t.size(), 6u);
    for (size_t k = 0; k < 6; ++k)
      for (size_t l = 0; l < 6; ++l) expectprinted(t[k][1 + l], coef(45, k % 3, l % 3), "TKIJ");
    size_t at = 0;
    for (size_t i = 0; i < 4; ++i) {
      for (size_t j = i + 1; j < 4; ++j) {
        at = find(lines, "  NX=", at);
        ASSERT_LT(at + 7, lines.size());
        EXPECT_EQ(value(lines[at], "NX="), static_cast<double>(i + 1));
        EXPECT_EQ(value(lines[at], "NY="), static_cast<double>(j + 1));
        for (size_t k = 0; k < 6; ++k) {
          const std::string& l = lines[at + 1 + k];
          EXPECT_EQ(value(l, "I="), static_cast<double>(k + 1));
          expectprinted(value(l, "XX(I)="), k < 3 ? kGroups[i][k] : 0.0, "XX");
          expectprinted(value(l, "YY(I)="), k < 3 ? 0.0 : kGroups[j][k - 3], "YY");
        }
        const size_t result = find(lines, " KXY(" + std::to_string(i + 1) + "," + std::to_string(j + 1) + ")=", at);
        ASSERT_LT(result, lines.size());
        EXPECT_TRUE(blank(lines[result - 1])) << "a blank line before the pair's coefficient";
        at = result;
      }
    }
    EXPECT_EQ(count(lines, "RONLD2 - IPROP="), 0u);
    EXPECT_EQ(count(lines, "XNUMER="), 0u);
  }
}

// Level 4 adds the group properties looked up (a present one on the volume
// basis, an absent one; aromatics and paraffins found, so their sub-groups
// are not asked for), each pair's non-zero terms and their sums.
TEST_F(RonTrace, LevelFourLookUpsAndPairSums) {
  double v = 0.0;
  const Lines lines = traced(4, 45, kX, v);
  struct Lookup {
    int prop;
    const char* code;
    int ierr;
  };
  const Lookup expected[] = {{21, "OLE1", 0}, {22, "OLEB", 1}, {23, "OLEC", 1},
                             {14, "AROT", 0}, {15, "NAPH", 1}, {20, "PART", 0}};
  std::vector<std::string> looked;
  for (const std::string& l : lines) {
    if (has(l, "RONLD2 - IPROP=")) looked.push_back(l);
  }
  ASSERT_EQ(looked.size(), std::size(expected));
  for (size_t k = 0; k < looked.size(); ++k) {
    EXPECT_EQ(value(looked[k], "IPROP="), expected[k].prop) << looked[k];
    EXPECT_TRUE(has(looked[k], std::string(" ") + expected[k].code + " ")) << looked[k];
    EXPECT_EQ(value(looked[k], "IERR="), expected[k].ierr) << looked[k];
  }
  const Blend b = blend(45, kX);
  size_t at = 0;
  for (size_t i = 0; i < 4; ++i) {
    for (size_t j = i + 1; j < 4; ++j) {
      SCOPED_TRACE(std::to_string(i + 1) + "," + std::to_string(j + 1));
      const size_t start = find(lines, "  NX=", at);
      const size_t sums = find(lines, "  XNUMER=", start);
      ASSERT_LT(sums, lines.size());
      double termn = 0.0, termd = 0.0;
      for (size_t k = start; k < sums; ++k) {
        if (!has(lines[k], "TERMN=")) continue;
        const double n = value(lines[k], "TERMN="), d = value(lines[k], "TERMD=");
        EXPECT_TRUE(n != 0.0 || d != 0.0) << lines[k];
        termn += n;
        termd += d;
      }
      EXPECT_TRUE(blank(lines.at(sums + 1))) << "a blank line before the pair's coefficient";
      EXPECT_TRUE(has(lines.at(sums + 2), " KXY(" + std::to_string(i + 1) + "," + std::to_string(j + 1) + ")="));
      expectprinted(value(lines[sums], "XNUMER="), b.numer[i][j], "XNUMER");
      expectprinted(value(lines[sums], "DENOM="), b.denom[i][j], "DENOM");
      EXPECT_NEAR(termn, b.numer[i][j], 1e-4) << "the terms add up to XNUMER";
      EXPECT_NEAR(termd, b.denom[i][j], 1e-4) << "the terms add up to DENOM";
      at = sums;
    }
  }
}

}  // namespace
