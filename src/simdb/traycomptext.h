// TRAYCOMPTEXT: the 32-character text and the count word that the column
// tray composition table reads; every open blanks the text and sets the count to 0.
#pragma once

#include <cstdint>

#include "datamgr/fixedtext.h"

namespace simdb {

struct TrayCompText {
  datamgr::FText<32> text;
  int32_t count = 0;
};
inline TrayCompText TRAYCOMPTEXT{};

}  // namespace simdb
