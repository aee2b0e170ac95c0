// The identification of the running program and the run banners that the
// open gives the report writer.
#pragma once

#include <cstdint>
#include <string_view>

#include "datamgr/fixedtext.h"

namespace datamgr {

// The platform text SETIDENT always records.
inline constexpr std::string_view kPlatform = "386/EM";

// SYSIDENT: the identification texts, blank after the start-up.
struct SysIdent {
  FText<12> platform;
  FText<12> product;
  FText<2> mark;
  FText<12> version;
  FText<12> text4;
};
inline SysIdent SYSIDENT{};

// Records the identity: each text that is not blank replaces its field; the
// platform becomes kPlatform.
void SETIDENT(std::string_view product, std::string_view mark, std::string_view version, std::string_view text4);
// Units of report channels 1, 3, 5 and 4 (in this order of the arguments),
// and the centred page headings "INDEX", "HISTORY" and "SOURCE LISTING" of
// channels 3, 4 and 5.
void RPTHEADINGS(int32_t unit1, int32_t unit3, int32_t unit5, int32_t unit4);
// Builds the banner fields and the three banner lines of the report writer:
// line 2 "<product> VERSION <version> <text 4>" with as many blanks after
// the product as the mark is long, line 1 the mark over those blanks, both
// shifted right so that line 2 stands where line 3 (line 2 centred in 30
// columns) starts. Without a mark, line 1 is blank and two blanks separate
// the version from text 4.
void VERSIONLINE(std::string_view product, std::string_view mark, std::string_view version,
                 std::string_view text4, std::string_view platform);

}  // namespace datamgr
