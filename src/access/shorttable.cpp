// The class "Short": the stored results of a shortcut distillation column
// (its keys, its sections' Fenske indices, the Underwood minimum-reflux
// results and the table of five design cases).
#include <algorithm>
#include <array>

#include "access/resulttables.h"
#include "access/unittables.h"

namespace accessif {

namespace {

constexpr int32_t kMaxSections = 9;
constexpr int32_t kCases = 5;
constexpr std::string_view kClassText = "SHORTCUT COLUMN";

// The shortcut record as SHORTUNPACK leaves it: condenser type, light and
// heavy key, section count, and the reals (1 to 9 the Fenske indices, 10
// and 11 the minimum reflux and feed quality, 47 the minimum trays).
struct ShortRecord {
  int32_t condenser = 0, light = 0, heavy = 0, sections = 0;
  std::array<double, 47> reals{};
  double& real(int32_t k) { return reals[static_cast<std::size_t>(k - 1)]; }
};

// Unpacks the fetched block; the status is 4 when the Underwood results are
// available (one section and both keys set), else 2.
int32_t SHORTUNPACK(ShortRecord& r) {
  r = ShortRecord{};
  r.condenser = std::max(unint(95, 43), 0);
  r.light = std::max(unint(95, 16), 0);
  r.heavy = std::max(unint(95, 17), 0);
  // A missing (or negative) section count is no section.
  r.sections = std::clamp(unint(95, 6), 0, kMaxSections);
  for (int32_t k = 1; k <= r.sections; ++k) r.real(k) = unreal(126, k);
  const bool underwood = r.sections == 1 && r.light > 0 && r.heavy > 0;
  if (underwood) {
    r.real(10) = unreal(121, 1);
    r.real(11) = unreal(121, 2);
    r.real(47) = unreal(121, 3);
  }
  return underwood ? 4 : 2;
}

// The five-case attributes: the vector whose offset word holds each, and
// its class (the duties are converted).
struct CaseAttr {
  std::string_view name;
  int32_t word, cls;
};
constexpr CaseAttr kCaseAttrs[] = {
    {"TotalTrays", 127, 0}, {"FeedTrays", 128, 0},   {"RRMin", 129, 0},     {"MMMin", 130, 0},
    {"RefluxRatio", 131, 0}, {"CondDuty", 132, 26}, {"ReboilDuty", 133, 26},
};

bool shortattr(ClassFrame& f, ShortRecord& r, int32_t flag) {
  const auto is = [&](std::string_view name) { return attris(f, name); };
  if (is("CondenserType")) {
    putinteger(f, r.condenser);
  } else if (is("LtKeyComponent") || is("HvyKeyComponent")) {
    const int32_t key = is("LtKeyComponent") ? r.light : r.heavy;
    const std::string_view id = blockcompid(key);
    puttextitem(f, id, 16);
    if (id.empty()) f.ierr = 1;
  } else if (is("NumberOfSections")) {
    putinteger(f, r.sections);
  } else if (is("UnderwoodCalcFlag")) {
    putinteger(f, flag);
  } else if (is("FenskeIndex")) {
    for (int32_t k = 1; k <= r.sections; ++k) putreal(k, r.real(k));
    f.ndata = r.sections;
  } else if (is("MinimumReflux")) {
    putreal(1, r.real(10));
  } else if (is("FeedQuality")) {
    putreal(1, r.real(11));
  } else if (is("MinimumTrays")) {
    putreal(1, r.real(47));
  } else {
    const auto* a = std::find_if(std::begin(kCaseAttrs), std::end(kCaseAttrs),
                                 [&](const CaseAttr& x) { return is(x.name); });
    if (a == std::end(kCaseAttrs)) return false;
    for (int32_t k = 1; k <= kCases; ++k) putconverted(f, k, unreal(a->word, k), a->cls);
    f.ndata = kCases;
    if (flag == 0) f.ierr = 1;
  }
  return true;
}

}  // namespace

void SHORTTABLE(ClassFrame& f) {
  const int32_t types[] = {kTypeShortcut};
  const int32_t unit = unitfetch(f, types, kClassText);
  if (unit == 0) return;
  ShortRecord r;
  const int32_t flag = SHORTUNPACK(r) == 4 ? 1 : 0;
  f.idim = 0;
  const bool known = shortattr(f, r, flag);
  unitfinish(f, unit, known, kClassText);
}

}  // namespace accessif
