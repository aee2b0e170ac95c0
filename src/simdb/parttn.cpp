#include <algorithm>
#include <initializer_list>
#include <string>

#include "access/rptwrite.h"
#include "datamgr/coremem.h"
#include "datamgr/fixedtext.h"
#include "flashdrv/methsetentry.h"
#include "propmethods/flphaseptr.h"
#include "propmethods/methcodes.h"
#include "propmethods/methodset.h"
#include "propmethods/methsets.h"
#include "propmethods/propcachewords.h"
#include "simdb/flashwork.h"
#include "simdb/postopen.h"
#include "simdb/probdims.h"
#include "simdb/runswitches.h"
#include "simdb/thworkptrs.h"

namespace simdb {

namespace {

using propmethods::ISPOLYMETH;
using propmethods::methlist;

constexpr int kPrintWord = 16;  // RUNSWITCHES: report the totals

int32_t narrow(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, 0, INT32_MAX)); }

void setlen(std::initializer_list<int> vectors, int64_t length) {
  for (int k : vectors) thlen(k) = narrow(length);
}

// The lengths one live method set asks for; they add to those of the sets
// before it. m is the polymer sizing factor of the open.
void setlengths(int32_t k, int64_t n1, int64_t n2, int64_t& m) {
  int32_t hundreds = 0, thousands = 0, tenthousands = 0, four = 0;
  propmethods::THSETSELECT(hundreds, thousands, tenthousands, four, k);
  thilen(1) = thilen(2) = probdim(kPdVectorLength);
  thlen(2) = narrow(std::max<int64_t>(7 * n2, thlen(2)));

  const int32_t code1 = methlist(1), code2 = methlist(2), code7 = methlist(7);
  const datamgr::FText<12> name = flashdrv::METHSETENTRY(k);
  const bool polymer = !(name == "NOPOLYSYH") && (name == "POLYSYH" || ISPOLYMETH(code1) || ISPOLYMETH(code2));
  if (polymer) {
    m = std::max<int64_t>(m, 2);
    if (code2 != 0) m = 3;
    setlen({53, 54, 55, 56}, n2);
    thlen(1) = narrow(n2 * (10 * m + 18) + 14 * m + 15);
    thlen(2) = narrow(2 * (35 * m + n2 * (n2 + 1) / 2 + n2 * (14 * n2 + 32 * m + 41) + m * (m + 1) * n2 * n2) +
                      7 * n2 + 6);
  }
  setlen({3, 5, 6, 9, 10, 13, 18, 26}, n2);
  setlen({4, 7, 8, 20, 21, 22, 24, 35, 43, 44, 49, 50}, n1);
  setlen({25, 29, 30}, n1 * n1);
  setlen({27}, n2 * n2);
  if (code1 > 0) {
    setlen({11, 12, 46, 52}, n2);
    setlen({14, 15, 16, 17, 45}, n1);
    setlen({28}, n2 * n2);
  }
  if (code2 != 0) setlen({19, 51}, n2);
  if (code7 == 1 || code7 == 5 || propmethods::METHPACKAGE(code7) == 1) setlen({47, 48}, n1);
}

// Lays the vectors of one area out from 0, each after the one before it; a
// vector of no length gets length 1 at the start. Returns the cursor.
int64_t layout(std::span<int32_t> len, std::span<int32_t> off) {
  int64_t cursor = 0;
  for (std::size_t k = 0; k < len.size(); ++k) {
    if (len[k] > 0) {
      off[k] = narrow(cursor);
      cursor += len[k];
    } else {
      len[k] = 1;
      off[k] = 0;
    }
  }
  return cursor;
}

// The area of a FLASHWORK word, taken anew when it holds fewer than
// `needed` elements (it holds nothing yet at this point of the open).
void areafit(int w, int64_t needed, bool real) {
  int32_t& handle = FLASHWORK.handle[static_cast<std::size_t>(w - 1)];
  int32_t& size = FLASHWORK.size[static_cast<std::size_t>(w - 1)];
  const bool held = handle != 0 && handle != kUnset;
  if (held && size >= needed) return;
  if (held) real ? datamgr::CMFRER(handle) : datamgr::CMFREI(handle);
  size = narrow(std::max<int64_t>(needed, 1));
  handle = real ? datamgr::ICMGTR(size, 0) : datamgr::ICMGTI(size, 0);
}

// One total to the report, between blank lines.
void report(std::string_view what, int32_t total) {
  std::string line(what);
  line += "SPACE (LPRFLW) IS ";
  const std::string number = std::to_string(total);
  line += std::string(number.size() < 10 ? 10 - number.size() : 0, ' ') + number + " WORDS";
  accessif::RPTWRITE(" ");
  accessif::RPTWRITE(line);
  accessif::RPTWRITE(" ");
}

}  // namespace

void PARTTN(int32_t& realtotal, int32_t& inttotal, int32_t option) {
  THWORKPTRS = ThWorkPtrs{};
  // The phase pointers of a stream of the last session point nowhere now.
  propmethods::STRMPHPTRS = propmethods::StrmPhPtrs{};
  propmethods::THSETHEAD.loadedset = 0;
  const int64_t n1 = probdim(kPdVapourCount), n2 = probdim(kPdLiquidCount);
  int64_t m = 0;
  for (int32_t k = 1; k <= thsethighest(); ++k) {
    if (thsetstate(k) == 2) setlengths(k, n1, n2, m);
  }

  const int64_t rcursor = layout(THWORKPTRS.len, THWORKPTRS.off);
  const int64_t icursor = layout(THWORKPTRS.ilen, THWORKPTRS.ioff);
  // Vectors that share the storage of another.
  const auto share = [](std::initializer_list<int> vectors, int owner, int64_t length) {
    for (int k : vectors) {
      thlen(k) = narrow(length);
      thoff(k) = thoff(owner);
    }
  };
  share({23, 33}, 22, n2);
  share({34}, 35, n2);
  share({36, 38, 40}, 13, n2);
  share({37, 39, 41, 42}, 13, n1);

  if (option == 1) {
    realtotal = narrow(rcursor);
    inttotal = narrow(icursor);
  } else {
    // Every vector, shared ones included, must lie inside its area.
    int64_t rend = std::max<int64_t>(rcursor, 1), iend = std::max<int64_t>(icursor, 1);
    for (int k = 1; k <= kThRealVectors; ++k) rend = std::max<int64_t>(rend, int64_t{thoff(k)} + thlen(k));
    areafit(kFwThReal, rend, true);
    areafit(kFwThInt, iend, false);
    const int32_t rstart = FLASHWORK.handle[kFwThReal - 1], istart = FLASHWORK.handle[kFwThInt - 1];
    for (int32_t& o : THWORKPTRS.off) o += rstart;
    for (int32_t& o : THWORKPTRS.ioff) o += istart;
    realtotal = narrow(rcursor + 1);
    inttotal = narrow(icursor + 1);
  }

  if (runswitch(kPrintWord) != 0) {
    report("**** PARTTN **** TOTAL  REAL   FLASH WORK ", realtotal);
    report("**** PARTTN **** TOTAL INTEGER FLASH WORK ", inttotal);
  }
  auto& c = propmethods::PROPCACHEWORDS;
  c.idealgas = c.vappres = {kRealMissing, kRealMissing, kIntMissing};
  propmethods::THSETHEAD.loadedset = 0;
}

}  // namespace simdb
