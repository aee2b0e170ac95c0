// The failure reporter of the file-unit facility: an error code becomes its
// message and the labels of its values.
#include <algorithm>
#include <array>
#include <string>

#include "datamgr/errreport.h"
#include "datamgr/fileunits.h"
#include "datamgr/textutil.h"
#include "datamgr/usercall.h"

namespace datamgr {

namespace {

constexpr int kMaxValues = 9;
constexpr std::size_t kMessageWidth = 250;

struct FiFailure {
  std::string_view message;
  std::array<std::string_view, 5> labels;  // labels of the first values; the rest are not shown
};

// Codes 1 to 31; codes 19 to 23 add the quoted file name to the message.
constexpr std::array<FiFailure, 31> kFailures{{
    {"ATTEMPT TO FREE RESERVED FILE UNIT", {"NUM UNTS", "1ST UNT ", "RES UNT "}},
    {"ATTEMPT TO READ NON-EXISTENT BLOCK", {"BLK NUM "}},
    {"ATTEMPT TO READ NON-EXISTENT FILE", {"BLK NUM "}},
    {"ATTEMPT TO RESERVE ASSIGNED FILE UNIT", {"1ST UNT ", "LST UNT ", "ASN UNT "}},
    {"ATTEMPT TO WRITE NON-EXISTENT BLOCK", {"BLK NUM "}},
    {"ATTEMPT TO WRITE NON-EXISTENT FILE", {"BLK NUM "}},
    {"ATTEMPT TO WRITE READ-ONLY FILE", {"BLK NUM "}},
    {"BAD BLOCK EXPAND REQUEST", {"OLD LEN ", "NEW LEN ", "BLK NUM ", "XFR LEN ", "INI OPT "}},
    {"BAD BLOCK FREE REQUEST", {"LENGTH  ", "BLK NUM "}},
    {"BAD BLOCK RESERVE REQUEST", {"LENGTH  ", "BLK NUM ", "INI OPT "}},
    {"BAD FILE SEQUENCE NUMBER", {"SEQUENCE"}},
    {"BAD FILE UNIT FREE REQUEST", {"NUM UNTS", "1ST UNT "}},
    {"BAD FILE UNIT GET REQUEST", {"NUM UNTS"}},
    {"BAD FILE UNIT RESERVE REQUEST", {"1ST UNT ", "LST UNT "}},
    {"BAD FULL BLOCK I/O REQUEST", {"I/O OPT ", "I/O LEN ", "FUL LEN ", "BLK NUM "}},
    {"BAD PARTIAL BLOCK I/O REQUEST", {"I/O OPT ", "I/O LEN ", "FUL LEN ", "BLK NUM ", "1ST WRD "}},
    {"BAD RECORD SIZE", {"GRP/UNT ", "REC SIZ ", "MAX SIZ "}},
    {"BLOCK ALREADY RESERVED", {"BLK NUM "}},
    {"FILE NOT FOUND - ", {}},
    {"FORTRAN ERROR CLOSING FILE - ", {"ERR NUM ", "UNT NUM ", "GRP/UNT "}},
    {"FORTRAN ERROR OPENING FILE - ", {"ERR NUM ", "UNT NUM ", "GRP/UNT "}},
    {"FORTRAN ERROR READING FILE - ", {"ERR NUM ", "UNT NUM ", "GRP/UNT ", "REC NUM ", "REC LEN "}},
    {"FORTRAN ERROR WRITING FILE - ", {"ERR NUM ", "UNT NUM ", "GRP/UNT ", "REC NUM ", "REC LEN "}},
    {"INCORRECT FILE OPENED", {"REQ GRP ", "ACT GRP ", "REQ SIZ ", "ACT SIZ "}},
    {"MAXIMUM FILE GROUPS EXCEEDED", {"GRP/UNT ", "MAX GRPS"}},
    {"MAXIMUM FILE UNITS EXCEEDED", {"GRP/UNT ", "NUM UNTS", "CUR UNTS", "MAX UNTS"}},
    {"NO FILE AVAILABLE FOR NEW BLOCKS", {"BLK NUM "}},
    {"NO FILE UNITS AVAILABLE", {"NUM UNTS"}},
    {"NO SPACE AVAILABLE FOR NEW BLOCKS", {"LENGTH  "}},
    {"READ ONLY FILE SELECTED FOR OUTPUT", {"GROUP   "}},
    {"FILE WAS CREATED ON AN INCOMPATIBLE HARDWARE PLATFORM",
     {"REQ GRP ", "ACT GRP ", "REQ SIZ ", "ACT SIZ "}},
}};

constexpr std::array<std::string_view, kMaxValues> kBadCodeLabels{
    "I1      ", "I2      ", "I3      ", "I4      ", "I5      ",
    "I6      ", "I7      ", "I8      ", "I9      "};

// prefix, a double quote, the name without trailing blanks and a closing
// double quote, in kMessageWidth characters: the name is cut to fit and the
// closing quote is dropped when the name fills the space.
std::string quoted(std::string_view prefix, std::string_view name) {
  const std::size_t room = kMessageWidth - prefix.size() - 1;
  const std::size_t length = static_cast<std::size_t>(TRIMLEN(name));
  std::string text(prefix);
  text.append("\"").append(name.substr(0, std::min(length, room)));
  if (length < room) text.append("\"");
  return text;
}

}  // namespace

void FIERR(int32_t code, std::string_view routine, std::string_view name,
           std::initializer_list<int32_t> values) {
  std::array<int32_t, kMaxValues> v{};
  std::copy_n(values.begin(), std::min<std::size_t>(values.size(), kMaxValues), v.begin());

  if (code < 1 || code > static_cast<int32_t>(kFailures.size())) {
    for (int i = 0; i < kMaxValues; ++i) ERRVALUE(kBadCodeLabels[i], v[i]);
    ERRREPORT("FI", routine, USERCALLNAME.FI, "BAD ERROR CODE");
  }
  const FiFailure& f = kFailures[code - 1];
  for (std::size_t i = 0; i < f.labels.size() && !f.labels[i].empty(); ++i) ERRVALUE(f.labels[i], v[i]);
  const bool with_name = code >= 19 && code <= 23;
  ERRREPORT("FI", routine, USERCALLNAME.FI, with_name ? quoted(f.message, name) : std::string(f.message));
}

}  // namespace datamgr
