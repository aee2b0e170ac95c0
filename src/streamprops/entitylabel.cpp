/*
 * Builds a fixed-width message label from left to right. A local writer places each piece at a
 * column, and free holds the next open column after the kind word and the number. The style then
 * chooses between fixed columns for id and description and a compact form that is squeezed at the
 * end.
 */
#include "streamprops/entitylabel.h"

#include <string>

#include "datamgr/textutil.h"

namespace streamprops {

namespace {

bool blank(std::string_view t) { return datamgr::TRIMLEN(t) == 0; }

std::string_view trimmed(std::string_view t) { return t.substr(0, static_cast<std::size_t>(datamgr::TRIMLEN(t))); }

}  // namespace

datamgr::FText<kEntityLabelLength> ENTITYLABEL(int32_t mode, int32_t style, std::string_view kind, int32_t number,
                                               std::string_view id, std::string_view desc) {
  datamgr::FText<kEntityLabelLength> label;
  // Writes text from position pos (from 1), cut at the end of the field.
  const auto put = [&label](int64_t pos, std::string_view text) {
    for (std::size_t i = 0; i < text.size() && pos + static_cast<int64_t>(i) <= kEntityLabelLength; ++i) {
      label.at(static_cast<std::size_t>(pos) + i) = text[i];
    }
  };
  std::string num = std::to_string(number);
  if (num.size() < 4) num.insert(0, 4 - num.size(), ' ');

  int64_t free = 1;
  if (mode == 0) {
    put(1, kind);
    // With kind STREAM the number starts at column 8, leaving column 7 blank.
    free = static_cast<int64_t>(kind.size()) + 2;
  }
  put(free, num);
  free += static_cast<int64_t>(num.size());

  if (style == 0) {
    if (!blank(id) || !blank(desc)) put(free, " - '" + std::string(id) + "'");
    // 17 is 4 + 12 + 1: opening text, id, closing quote. A longer id is overwritten from there on.
    if (!blank(desc)) put(free + 17, " - '" + std::string(desc) + "'");
    return label;
  }
  if (!blank(id)) {
    put(free, ", '" + std::string(trimmed(id)) + "'");
    free += datamgr::TRIMLEN(id) + 4;
  }
  if (!blank(desc)) put(free, ", '" + std::string(trimmed(desc)) + "'");
  datamgr::SQZBLANKS(label.sp());
  return label;
}

}  // namespace streamprops
