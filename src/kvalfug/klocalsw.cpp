/*
 * Zeroes the shared KLOCALSW record by assigning a value-initialised one.
 */
#include "kvalfug/klocalsw.h"

namespace kvalfug {

void KLOCALCLEAR() { KLOCALSW = KLocalSw{}; }

}  // namespace kvalfug
