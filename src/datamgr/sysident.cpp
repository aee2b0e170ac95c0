#include "datamgr/sysident.h"

#include <span>
#include <string>

#include "access/rptstate.h"
#include "datamgr/textutil.h"

namespace datamgr {

void SETIDENT(std::string_view product, std::string_view mark, std::string_view version,
              std::string_view text4) {
  auto& s = SYSIDENT;
  s.platform = kPlatform;
  const auto keep = [](auto& field, std::string_view text) {
    if (TRIMLEN(text) > 0) field = text;
  };
  keep(s.product, product);
  keep(s.mark, mark);
  keep(s.version, version);
  keep(s.text4, text4);
}

void RPTHEADINGS(int32_t unit1, int32_t unit3, int32_t unit5, int32_t unit4) {
  auto& r = accessif::RPTSTATE;
  r.chan[0].unit = unit1;
  r.chan[2].unit = unit3;
  r.chan[4].unit = unit5;
  r.chan[3].unit = unit4;
  JUSTIFY("INDEX", r.chan[2].heading.sp(), 0);
  JUSTIFY("HISTORY", r.chan[3].heading.sp(), 0);
  JUSTIFY("SOURCE LISTING", r.chan[4].heading.sp(), 0);
}

void VERSIONLINE(std::string_view product, std::string_view mark, std::string_view version,
                 std::string_view text4, std::string_view platform) {
  auto& r = accessif::RPTSTATE;
  for (auto& line : r.banner) line.blank();
  JUSTIFY(product, r.product.sp(), -1);
  JUSTIFY(mark, r.mark.sp(), -1);
  JUSTIFY(version, r.version.sp(), -1);
  JUSTIFY(text4, r.text4.sp(), -1);
  JUSTIFY(platform, r.platform.sp(), 1);
  for (auto f : {r.product.sp(), r.mark.sp(), r.version.sp(), r.text4.sp(), r.platform.sp()}) CASECONV(f, 1);

  const auto head = [](std::string_view s) { return s.substr(0, static_cast<std::size_t>(TRIMLEN(s))); };
  const std::string_view p = head(r.product), m = head(r.mark), v = head(r.version);
  const std::string b = std::string(p)
                            .append(m.size(), ' ')
                            .append(" VERSION ")
                            .append(v)
                            .append(m.empty() ? "  " : " ")
                            .append(r.text4.sv());
  const std::string a = std::string(p.size(), ' ').append(m);

  // Line 3: line 2 centred in 30 columns; lines 1 and 2 start where it does.
  JUSTIFY(b.substr(0, 35), std::span<char>(r.banner[2].c, 30), 0);
  const int first = FIRSTNONBLANK(r.banner[2].sv(), 1, 35);
  const std::size_t k = first > 0 ? static_cast<std::size_t>(first - 1) : 0;
  r.banner[0] = std::string(k, ' ').append(a.substr(0, 35));
  r.banner[1] = std::string(k, ' ').append(b.substr(0, 35));
}

}  // namespace datamgr
