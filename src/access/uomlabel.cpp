#include <string>
#include <string_view>

#include "access/uomlabel.h"
#include "access/uomtables.h"
#include "simdb/runswitches.h"

namespace accessif {

namespace {

// The base label B of class c in set (see UOMLABEL); blank when there is none.
datamgr::FText<kUomLabelWidth> base(int32_t c, int32_t set) {
  datamgr::FText<kUomLabelWidth> b;
  if (c < 1 || c > kUomClasses) return b;
  const int32_t block = set == 0 ? uomctl(kUomCurrentSet) : set;
  if (set == -1 || (set >= 0 && block >= 1 && block <= kUomSets)) {
    const auto l = uomsetlabel(set == -1 ? 0 : block, c);
    b.set(std::string_view(l.data(), l.size()));
  } else if (set >= kUomFirstCode && set <= kUomLastClassCode) {
    UOMLABELCACHE(c);
    b.set(std::string_view(UOMCLASSLABELS.label.data() + (set - kUomFirstCode) * kUomLabelWidth, kUomLabelWidth));
  }
  return b;
}

// Removes the four characters at pos; the rest moves left, blanks fill the end.
void cut4(std::string& t, std::size_t pos) {
  t.erase(pos, 4);
  t.append(4, ' ');
}

// The multiplier letter of level k; "?" beyond the letters there are.
std::string letter(int k) {
  constexpr std::string_view kLetters = "KMGT";
  if (k < 1 || k > static_cast<int>(kLetters.size())) return "?";
  return std::string(1, kLetters[static_cast<std::size_t>(k - 1)]);
}

int level(char c) { return c == 'M' ? 2 : c == 'K' ? 1 : 0; }

}  // namespace

void UOMLABEL(std::span<char> label, int32_t cls, int32_t set, int32_t option) {
  const datamgr::FText<kUomLabelWidth> b = base(cls, set);
  if (set == -1 || option < 0) {
    datamgr::txtset(label, b.sv());
    return;
  }
  const int d2 = option / 100 % 10, d1 = option / 10 % 10, d0 = option % 10;
  std::string t(b.sv());

  // Qualifiers: class 31 always keeps "-MOL", class 32 always loses it.
  if (const auto pos = t.find("-MOL"); pos != std::string::npos && cls != 31 && (cls == 32 || d2 != 1)) {
    cut4(t, pos);
  }
  if (const auto pos = t.find("STD-"); pos != std::string::npos && d2 != 2) {
    if (d2 == 3) {
      t.replace(pos, 4, "ACT-");
    } else {
      cut4(t, pos);
    }
  }

  // Multiplier: mode of the set (sets 2 to 4 their own, every other that of set 1).
  int mode = uomctl(kUomModeSet1 + (set >= 2 && set <= 4 ? set - 1 : 0));
  if (mode == 1 && simdb::runswitch(kLabelStyleWord) == 1) mode = 2;
  const char c1 = t[0], c2 = t[1];
  const int m = mode == 0 && d1 > 0 ? d1 - 1 : mode == 1 && d0 > 0 ? d0 - 1 : level(c1);
  const int n = level(c2);
  const std::string text = t.substr(n == 0 ? 2 : 1), rest = t.substr(2);
  std::string out;
  if (m == 0) {
    out = text;
  } else if (mode == 0) {
    out = std::string("MMMMKMGT").substr(0, static_cast<std::size_t>(m)) + " " + text;
  } else if (mode == 1) {
    out = letter(m) + "*" + text;
  } else if (c2 == '-') {
    out = letter(m) + "*" + rest;
  } else if (c2 == ' ') {
    out = letter(m) + rest;
  } else {
    out = letter(m + n) + rest;
  }
  datamgr::txtset(label, std::string_view(out).substr(0, kUomLabelMax));
}

}  // namespace accessif
