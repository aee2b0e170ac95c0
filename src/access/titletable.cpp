// The class "TITLE": the problem title of the open database (project,
// problem, user, date, site and ten description lines, from the title
// block the open fills) and the library's version texts. No unit or stream
// is involved; the entity id is ignored.
#include <algorithm>

#include "access/msgsink.h"
#include "access/resulttables.h"
#include "access/rptstate.h"
#include "simdb/titleblock.h"

namespace accessif {

namespace {

struct TitleField {
  std::string_view name;
  int32_t first, length, count;  // first character in the title area, item length, items
};
// The fields from character 733 of the area on.
constexpr TitleField kFields[] = {
    {"PROJECT", 733, 12, 1}, {"PROBLEM", 745, 12, 1}, {"USER", 757, 12, 1},
    {"DATE", 769, 12, 1},    {"SITE", 781, 4, 1},     {"DESCRIP", 785, 68, 10},
};

}  // namespace

void TITLETABLE(ClassFrame& f) {
  f.dtype = kDtText;
  f.lenitem = 12;
  f.ndata = 1;
  const auto is = [&](std::string_view name) { return attris(f, name); };
  if (is("VERSION")) {
    puttext(f, 1, RPTSTATE.version.sv());
    return;
  }
  if (is("SPECIAL")) {
    puttext(f, 1, RPTSTATE.text4.sv());
    return;
  }
  const auto* t =
      std::find_if(std::begin(kFields), std::end(kFields), [&](const TitleField& x) { return is(x.name); });
  if (t == std::end(kFields)) {
    MSGNOATTR(f.attr, "TITLE");
    f.ierr = 1;
    return;
  }
  const std::string_view area = simdb::TITLEBLOCK.area.sv();
  for (int32_t i = 0; i < t->count; ++i) {
    puttext(f, i + 1, area.substr(static_cast<std::size_t>(t->first - 1 + i * t->length), static_cast<std::size_t>(t->length)));
  }
  f.lenitem = t->length;
  f.ndata = t->count;
}

}  // namespace accessif
