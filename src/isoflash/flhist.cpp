// FLLINE, FLHIST and the hand-over of flash lines to OTHIST.
#include "isoflash/flhist.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "datamgr/coremem.h"
#include "datamgr/msgargs.h"
#include "datamgr/textutil.h"
#include "flashdrv/cflashctl.h"
#include "flashdrv/compintattr.h"
#include "isoflash/flwork.h"
#include "isoflash/tpflash.h"
#include "mevlon511.h"
#include "platform/units.h"
#include "simdb/probdims.h"

namespace isoflash {

namespace {

FlSinkObserver g_observer = nullptr;

// The K-value comments are kept for at most this many components.
constexpr int32_t kHistMaxComps = 200;

// v in a field of 22 characters with 14 decimals; asterisks when it does not fit.
std::string f22(double v) {
  char buf[64];
  // The width leaves seven characters before the decimal point, sign included: 1234567.0 fits in
  // 22, while 12345678.0 needs 23 and becomes asterisks. snprintf returns the full length even
  // when buf cuts the text, so huge values are caught too.
  const int len = std::snprintf(buf, sizeof buf, "%22.14f", v);
  return len > 22 ? std::string(22, '*') : std::string(buf);
}

// One line of a record: to OTHIST (the whole field) or to the unit (a blank
// and the line without trailing blanks, at least one character).
void emit(int32_t mode, int32_t unit, std::string_view line) {
  // The field is the one shared in MSGARGS, so each call overwrites the line composed there
  // before.
  datamgr::FText<250>& field = datamgr::MSGARGS.line;
  field.set(line);
  if (mode == 1) {
    FLSINK(field.sv());
  } else {
    const int len = std::max(datamgr::TRIMLEN(field.sv()), 1);
    platform::write_record(unit, " " + std::string(field.sv().substr(0, static_cast<std::size_t>(len))));
  }
}

// A line squeezed within its first 100 characters, its first `blanks`
// characters then replaced by blanks.
std::string squeezed(std::string text, int blanks) {
  datamgr::FText<100> head(text);
  // Only the first 100 characters are squeezed; the rest is appended unchanged. The callers'
  // leading X characters hold the places of the indent until the squeeze is done, so "XXTEMP" ends
  // as two blanks and "TEMP".
  datamgr::SQZBLANKS(head.sp());
  std::string out(head.sv());
  if (text.size() > 100) out += text.substr(100);
  std::fill_n(out.begin(), std::min<std::size_t>(static_cast<std::size_t>(blanks), out.size()), ' ');
  return out;
}

}  // namespace

void FLSINK(std::string_view text) {
  if (g_observer != nullptr) g_observer(text);
  const int flag = 0;
  // The length goes along explicitly, so text need not end in a null character.
  OTHIST(&flag, text.data(), static_cast<int>(text.size()));
}

void set_flsink_observer(FlSinkObserver observer) { g_observer = observer; }

std::string flnum(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.8G", v);
  return buf;
}

void FLROWS(int32_t unit, int32_t first, int32_t last, std::span<const double> z,
            std::initializer_list<std::span<const double>> columns, bool lastifpositive, double above) {
  for (int32_t i = std::max(first, 1); i <= last; ++i) {
    const auto j = static_cast<std::size_t>(i - 1);
    // Written as a negated test so that a NaN feed fraction is left out as well.
    if (!(z[j] > above)) continue;
    char number[16];
    std::snprintf(number, sizeof number, "%5d", i);
    std::string line = number;
    std::size_t c = 0;
    for (const std::span<const double> v : columns) {
      if (++c == columns.size() && lastifpositive && !(v[j] > 0.0)) break;
      char cell[24];
      std::snprintf(cell, sizeof cell, " %15.8G", v[j]);
      line += cell;
    }
    platform::write_record(unit, line);
  }
}

void FLLINE(int32_t level, int32_t print, int32_t unit, std::span<char> text, int32_t length) {
  // A line of level 0 passes at print level 0 and then reaches the sink alone; a line of level 2
  // at print level 1 reaches the unit alone.
  if (!(print > 0 || print >= level)) return;
  const std::span<char> part = text.first(std::clamp<std::size_t>(static_cast<std::size_t>(std::max(length, 0)), 0, text.size()));
  // The squeeze works in the caller's own buffer, whose text is changed after the call.
  datamgr::SQZBLANKS(part);
  const int len = std::max(datamgr::TRIMLEN(std::string_view(part.data(), part.size())), 0);
  if (print > 0) platform::write_record(unit, std::string_view(part.data(), static_cast<std::size_t>(len)));
  if (print >= level) FLSINK(std::string_view(part.data(), static_cast<std::size_t>(len)));
}

void FLHIST(int32_t code, int32_t mode, int32_t unit, double t, double p, int32_t n, std::span<const double> v) {
  // For example, code 121 gives the NNFLST name, the tag LIQ and no K-value comments.
  const int32_t byflastp = code % 10, tag = code / 10 % 10, nokv = code / 100 % 10;
  std::array<double, kHistMaxComps> kv{};
  // Both the problem's component count and n must fit the fixed kv array before either copy
  // routine fills it.
  const bool comments = nokv != 1 && simdb::probdim(simdb::kPdComponents) <= kHistMaxComps && n <= kHistMaxComps;
  if (comments) {
    const int32_t area = flashdrv::cflashctl(flashdrv::kCflSaveArea);
    if (flashdrv::cflashctl(flashdrv::kCflSaveSwitch) == 2 && area > 0 && area != datamgr::kCmFreedHandle) {
      double l = 0.0, w = 0.0, tl = 0.0, vf = 0.0;
      // Only the K-values are used here; the four scalars just receive the rest of the saved
      // state.
      FLCOPYSTATE(l, w, tl, vf, n, kv);
    } else {
      FLCOPYWORK(n, kv);
    }
  }

  char count[16];
  std::snprintf(count, sizeof count, "%12d", byflastp == 1 ? nnflst() : nnflsg());
  const std::string phase = tag == 1 ? "VAP" : tag == 2 ? "LIQ" : "   ";
  emit(mode, unit, squeezed("XPROP STREAM=" + std::string(count) + phase + " ,*     " +
                                (byflastp == 1 ? "NNFLST" : "NNFLSG"), 1));
  emit(mode, unit, squeezed("XXTEMP(K)=" + f22(t) + " , PRES(KPA)=" + f22(p) + " , *", 2));

  for (int32_t i = 1; i <= n; ++i) {
    const double value = v[static_cast<std::size_t>(i - 1)];
    const bool first = i == 1, last = i == n;
    // The first and last components are written even at zero, since the first carries "COMP=" and
    // the last ends the list without the " / *" continuation.
    if (!first && !last && !(value > 0.0)) continue;
    char number[16];
    std::snprintf(number, sizeof number, "%d", flashdrv::COMPINTATTR(i, 1));
    std::string line = (first ? "  COMP=" : "       ") + std::string(number) + ", " + f22(value);
    if (!last) line += " / *";
    // The last line has four more blanks before the dollar sign, making up for the missing four
    // characters of " / *".
    if (comments) line += (n == 1 ? "    $ KV=" : last ? "       $ KV=" : "   $ KV=") + f22(kv[static_cast<std::size_t>(i - 1)]);
    emit(mode, unit, line);
  }
}

}  // namespace isoflash
