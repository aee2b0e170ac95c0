/*
 * Zeroes five flash-call control words and leaves the others untouched.
 */
#include "flashdrv/cflashctl.h"

#include <initializer_list>

namespace flashdrv {

void CFLASHCTLRESET() {
  for (int k : {3, 9, kCflSaveSwitch, kCflSaveArea, kCflVapourSearch}) cflashctl(k) = 0;
}

}  // namespace flashdrv
