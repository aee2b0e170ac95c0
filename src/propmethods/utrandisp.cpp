// UTRANDISP: the dispatch of the user-added transport methods.
#include "propmethods/utrandisp.h"

#include <algorithm>
#include <array>
#include <string>

#include "access/uomconvert.h"
#include "addons/uaddummy.h"
#include "addons/useraddcom.h"
#include "addons/utran.h"
#include "datamgr/messages.h"
#include "datamgr/msgargs.h"
#include "datamgr/stdunits.h"
#include "propmethods/thsethead.h"

namespace propmethods {

namespace {

// Unit sets and dimension classes of the conversions.
constexpr int32_t kSetInternal = 1, kSetUser = 5;
constexpr int32_t kClassTemp = 1, kClassPres = 4, kClassCond = 35, kClassVisc = 40, kClassSurf = 42;
// Where the composition starts in the stream vector (after the total,
// temperature, pressure and seven further words): word 11, the layout of
// the exported stream vector, which the user routines are written to, not
// word 4 right after the pressure.
constexpr int kVectorComp = 10;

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
  c.ncuser = n;
  c.iwatfl = fw > 0 ? 2 : 1;
  c.iuout = datamgr::STDUNITS.trace;
  c.tuser = tu;
  c.puser = pu;
  c.iustat = 0;

  std::array<float, addons::kUtranVector> vec{};
  vec[0] = 1.0f;
  vec[1] = tu;
  vec[2] = pu;
  const int32_t m = std::clamp(n, 0, addons::kUtranVector - kVectorComp);
  for (int32_t i = 0; i < m; ++i) vec[static_cast<std::size_t>(kVectorComp + i)] = static_cast<float>(x[static_cast<std::size_t>(i)]);

  addons::USERCOEFLOAD(slot, true);

  const int32_t k = code % 100;
  const int32_t which = k >= 2 && k <= 5 ? k : 1;
  float r = 0.0f;
  if (const addons::UtranRoutine f = addons::UTRANROUTINES.routine[which - 1]) {
    f(phase, property, vec, r);
  } else {
    addons::uaddummy(1, "UTRAN" + std::to_string(which));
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
