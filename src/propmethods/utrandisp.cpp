// UTRANDISP: the dispatch of the user-added transport methods.
#include "propmethods/utrandisp.h"

#include <algorithm>
#include <array>
#include <string>

#include "access/uomconvert.h"
#include "addons/useraddcom.h"
#include "addons/utran.h"
#include "datamgr/coremem.h"
#include "datamgr/messages.h"
#include "datamgr/msgargs.h"
#include "datamgr/sbio.h"
#include "datamgr/sbtables.h"
#include "datamgr/stdunits.h"
#include "datamgr/workarray.h"
#include "propmethods/methodset.h"
#include "propmethods/thsethead.h"

namespace propmethods {

namespace {

// Unit sets and dimension classes of the conversions.
constexpr int32_t kSetInternal = 1, kSetUser = 5;
constexpr int32_t kClassTemp = 1, kClassPres = 4, kClassCond = 35, kClassVisc = 40, kClassSurf = 42;
// Where the composition starts in the stream vector (after the total,
// temperature, pressure and seven further words).
constexpr int kVectorComp = 10;

// USERCOEF from the user coefficient block of the slot, when it has one.
void loadcoefs(int32_t slot) {
  if (!setsector_held(settabpos(kUserDir)) || slot < 1 || slot > kPositions) return;
  const int32_t key = setdir(kUserDir, slot, kDirKey);
  const int32_t length = setdir(kUserDir, slot, kDirLength);
  if (key == 0 || key == kNoBlockKey || length <= 0) return;
  // A real area, so that the block's REAL sector lies on whole values.
  int32_t area = datamgr::ICMGTR((length + 1) / 2, 0);
  datamgr::SBWRD(2 * area, length, key);
  const int32_t base = datamgr::sbpos(datamgr::kSbReal, 1);
  const int32_t count = std::min(datamgr::sbcount(datamgr::kSbReal, 1), addons::kUserCoefs);
  for (int32_t k = 0; k < count; ++k) addons::USERCOEF[k] = static_cast<float>(datamgr::dw(int64_t{base} + 1 + k));
  datamgr::CMFRER(area);
}

}  // namespace

void UTRANDISP(int32_t code, int32_t slot, int32_t property, int32_t phase, int32_t n, std::span<const double> x,
               double t, double p, double& result) {
  const auto tu = static_cast<float>(accessif::UOMCONVERT(t, kClassTemp, kSetInternal, kSetUser));
  const auto pu = static_cast<float>(accessif::UOMCONVERT(p, kClassPres, kSetInternal, kSetUser));
  const int32_t fw = THSETHEAD.fwpos;
  addons::UserAddCom& u = addons::USERADDCOM;
  u.iustat = 0;
  u.iunew = 0;
  u.ncuser = n;
  u.iuout = datamgr::STDUNITS.trace;
  u.ifwpos = fw;
  u.tuser = tu;
  u.puser = pu;
  addons::UserAdd50& c = addons::USERADD50;
  c = {n, fw > 0 ? 2 : 1, datamgr::STDUNITS.trace, tu, pu, 0};

  std::array<float, addons::kUtranVector> vec{};
  vec[0] = 1.0f;
  vec[1] = tu;
  vec[2] = pu;
  const int32_t m = std::clamp(n, 0, addons::kUtranVector - kVectorComp);
  for (int32_t i = 0; i < m; ++i) vec[static_cast<std::size_t>(kVectorComp + i)] = static_cast<float>(x[static_cast<std::size_t>(i)]);

  loadcoefs(slot);

  const int32_t k = code % 100;
  const int32_t which = k >= 2 && k <= 5 ? k : 1;
  float r = 0.0f;
  if (const addons::UtranRoutine f = addons::UTRANROUTINES.routine[which - 1]) {
    f(phase, property, vec, r);
  } else {
    datamgr::MSGARGS.line.set("UTRAN" + std::to_string(which));
    datamgr::ISSUEMSG(1700010034);
  }
  u.iustat = u.iunew != 0 ? u.iustat : c.iustat;
  if (u.iustat == 99) {
    datamgr::MSGARGS.line.set(property == 1 ? "THERMAL CONDUCTIVITY" : property == 2 ? "VISCOSITY" : "SURFACE TENSION");
    datamgr::MSGARGS.ival[0] = k;
    datamgr::MSGABORT(1990001251, " ");
  }
  const int32_t cls = property == 1 ? kClassCond : property == 2 ? kClassVisc : property == 3 ? kClassSurf : 0;
  result = cls != 0 ? accessif::UOMCONVERT(r, cls, kSetUser, kSetInternal) : 0.0;
}

}  // namespace propmethods
