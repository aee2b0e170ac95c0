// Integer and real entries of a unit's data, from the decoded block in core
// or from the unit's stored data block.
#include "streamprops/unitdata.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "access/resulttables.h"
#include "access/undata.h"
#include "access/unittables.h"
#include "datamgr/coremem.h"
#include "datamgr/diskblocks.h"
#include "datamgr/sblocate.h"
#include "datamgr/sbtables.h"
#include "simdb/unbuf.h"
#include "simdb/uncurrent.h"
#include "simdb/unslot.h"

namespace streamprops {

namespace {

constexpr double kMissing = -1.5e35;

// Where section d of a kind lies: in core (loaded) or at offset in the
// stored block total/key; length in values.
struct Section {
  bool loaded = false;
  int32_t total = 0, key = 0, offset = 0, length = 0;
};

// The stored sector d of a kind of the unit's data block.
Section stored(int32_t unit, int kind, int32_t d) {
  Section s;
  int32_t reclen = 0, reckey = 0, part = 0;
  simdb::UNBLOCKS(unit, reclen, reckey, part, s.total, s.key);
  int32_t status = 0, nwords = 0;
  datamgr::SBDLOC(s.total, s.key, kind, d, status, nwords, s.offset);
  if (status == 0) s.length = kind == datamgr::kSbReal ? nwords / 2 : nwords;
  return s;
}

Section locate(int32_t unit, bool real, int32_t d) {
  Section s;
  if (d < 1 || d > datamgr::kSbMax) return s;
  if (unitloaded(unit)) {
    s.loaded = true;
    s.length = real ? accessif::UNITDATA.sect.rlen[d - 1] : accessif::UNITDATA.sect.ilen[d - 1];
    return s;
  }
  return stored(unit, real ? datamgr::kSbReal : datamgr::kSbInteger, d);
}

}  // namespace

bool unitloaded(int32_t unit) {
  return unit > 0 && simdb::uncurrent(3).number == unit && simdb::UNCOPYUNITS.table == unit;
}

int32_t unitsectlen(int32_t unit, bool real, int32_t d) { return locate(unit, real, d).length; }

int32_t unitint(int32_t unit, int32_t d, int32_t e, int32_t& status) {
  const Section s = locate(unit, false, d);
  status = e >= 1 && e <= s.length ? 0 : 1;
  if (status != 0) return datamgr::kCmMissingInt;
  if (s.loaded) return accessif::unis(d, e);
  int32_t w[1] = {0};
  datamgr::FILPRT(1, w, 1, s.total, s.key, s.offset + e);
  return w[0];
}

double unitreal(int32_t unit, int32_t d, int32_t e, int32_t& status) {
  double v = kMissing;
  status = e >= 1 && e <= unitsectlen(unit, true, d) ? 0 : 1;
  if (status == 0) unitreals(unit, d, e, std::span<double>(&v, 1));
  return v;
}

void unitreals(int32_t unit, int32_t d, int32_t first, std::span<double> out) {
  std::fill(out.begin(), out.end(), kMissing);
  const Section s = locate(unit, true, d);
  // The entries of first .. first + n - 1 that the section holds.
  const int64_t lo = std::max<int64_t>(first, 1), hi = std::min<int64_t>(int64_t{first} + std::ssize(out) - 1, s.length);
  if (lo > hi) return;
  if (s.loaded) {
    for (int64_t e = lo; e <= hi; ++e) out[static_cast<std::size_t>(e - first)] = accessif::unrs(d, e);
    return;
  }
  std::vector<int32_t> words(static_cast<std::size_t>(2 * (hi - lo + 1)));
  datamgr::FILPRT(1, words, static_cast<int32_t>(words.size()), s.total, s.key,
                  static_cast<int32_t>(s.offset + 2 * (lo - 1) + 1));
  std::memcpy(out.data() + (lo - first), words.data(), words.size() * sizeof(int32_t));
}

int32_t unitsys(int32_t unit, int32_t q, int32_t k) {
  if (unitloaded(unit)) return accessif::unsys(q, k);
  const Section s = stored(unit, datamgr::kSbSystem, q);
  if (k < 1 || k > s.length) return datamgr::kCmMissingInt;
  int32_t w[1] = {0};
  datamgr::FILPRT(1, w, 1, s.total, s.key, s.offset + k);
  return w[0];
}

}  // namespace streamprops
