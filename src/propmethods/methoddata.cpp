#include "propmethods/methoddata.h"

namespace propmethods {

void PSEUDOROOTRESET() {
  METHODDATA.iseudl = 0;
  METHODDATA.iseudv = 0;
  METHODDATA.iseudi = 0;
  METHODDATA.iseudp = 1;
}

}  // namespace propmethods
