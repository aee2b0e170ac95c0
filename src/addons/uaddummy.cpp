// The placeholder report of the user-added routines and the single-precision
// comparison.
#include "addons/uaddummy.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "access/rptwrite.h"
#include "addons/useraddcom.h"
#include "datamgr/messages.h"
#include "datamgr/msgargs.h"

namespace addons {

namespace {

// The twelve lines of the box, the verb line by mode.
void box(int32_t mode, std::string_view name) {
  const std::string stars = " " + std::string(59, '*');
  const std::string empty = " *" + std::string(57, ' ') + "*";
  std::string named = empty;
  // The name is padded or cut to six characters, so the line keeps its length and the closing star
  // its column: UKHS1 gets one trailing blank.
  named.replace(27, 6, (std::string(name.substr(0, 6)) + std::string(6, ' ')).substr(0, 6));
  const char* verb = mode == 1 ? " *      CORRECTLY PERFORM THE REQUESTED CALCULATIONS.      *"
                               : " *         GENERATE THE EXPECTED PRINTOUT REPORT.          *";
  for (const std::string& line : {std::string(), stars,
                                  std::string(" *  AN INVALID CALL HAS BEEN MADE TO USER-ADDED SUBROUTINE *"), named,
                                  std::string(" *    WHICH IS A DUMMY SUBROUTINE SUPPLIED BY KALVOR FOR   *"),
                                  std::string(" *  DEMONSTRATION AND TESTING PURPOSES ONLY.  IT WILL NOT  *"),
                                  std::string(verb), empty,
                                  std::string(" *  PLEASE REPLACE THIS ROUTINE WITH CODE APPROPRIATE TO   *"),
                                  std::string(" *       YOUR NEEDS BEFORE RE-RUNNING THIS PROBLEM.        *"), stars,
                                  std::string()})
    accessif::RPTWRITE(line);
}

}  // namespace

void uaddummy(int32_t mode, std::string_view name) {
  // The box is written first, because the last branch ends the run.
  box(mode, name);
  datamgr::MSGARGS.text[0].set(name);
  if (mode == 1) {
    datamgr::ISSUEMSG(1700010034);
  } else if (mode == 2) {
    datamgr::ISSUEMSG(1700010035);
  } else {
    datamgr::MSGABORT(1700010034, name);
  }
}

void unsupplied(std::string_view name) {
  // Calls box directly, since uaddummy with mode 3 would end the run.
  box(3, name);
  datamgr::MSGARGS.text[0].set(name);
  datamgr::ISSUEMSG(1700010034);
  USERADDCOM.iustat = USERADD50.iustat = kUserUnavailable;
  USERADDCOM.iunew = 1;
}

int32_t fuzzycmpr4(float a, float b) {
  const int32_t order = a < b ? -1 : 1;
  // Values of strictly opposite sign are ordered at once, however small they are; a zero on either
  // side goes on to the tolerance test.
  if ((a > 0.0f && b < 0.0f) || (a < 0.0f && b > 0.0f)) return order;
  const float big = std::max(std::fabs(a), std::fabs(b)), small = std::min(std::fabs(a), std::fabs(b));
  // Below 1 the test multiplies instead of dividing, so two zeros give 0 <= 0 and compare equal
  // without a division by zero. From 1 up the relative difference decides: 1.0 against 0.99999994
  // differs by about 6e-8 and gives 0, while 1.0000001 against 1.0 differs by about 1.192e-7 and
  // gives 1.
  if (big >= 1.0f ? (big - small) / big < 1.19e-7f : (big - small) * 8403361.0f <= big) return 0;
  return order;
}

}  // namespace addons
