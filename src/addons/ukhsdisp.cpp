// UKHSDISP: the user-added method dispatch of the K-value requests.
#include "addons/ukhsdisp.h"

#include <algorithm>
#include <string>

#include "addons/useraddcom.h"
#include "datamgr/messages.h"
#include "datamgr/msgargs.h"
#include "propmethods/thsethead.h"

namespace addons {

namespace {

void normalised(int32_t nc, std::span<const double> c, float* out) {
  double s = 0.0;
  for (int32_t i = 0; i < nc; ++i) s += c[i];
  if (!(s > 0.0)) s = 1.0;
  for (int32_t i = 0; i < nc; ++i) out[i] = static_cast<float>(c[i] / s);
}

}  // namespace

void UKHSDISP(int32_t code, int32_t prop, int32_t kind, int32_t phase, int32_t nc, std::span<const double> c1,
              std::span<const double> c2, std::span<const double> c3, double t, double p, int32_t deriv,
              double& /*zl*/, double& /*zv*/, int32_t& handled) {
  UserAddCom& u = USERADDCOM;
  const int32_t n = std::clamp(nc, 0, kUserComponents);
  u.ixxflg = kind;
  u.iustat = 0;
  u.ncuser = nc;
  u.iuphas = phase;
  u.iuout = 0;
  u.tuser = static_cast<float>(t);
  u.dtuser = deriv > 0 ? 1.0f : 0.0f;
  u.puser = static_cast<float>(p);
  u.vuser1 = u.vuser2 = u.vuser3 = u.vuser4 = 0.0f;
  u.ifwpos = propmethods::THSETHEAD.fwpos;
  u.iktype = prop == 1 ? 1 : prop == 2 ? 2 : 0;
  u.iunew = 0;
  if (u.iuwork[0] == -2111111111) std::fill(std::begin(u.iuwork), std::end(u.iuwork), 0);
  normalised(n, c1, u.xuser1);
  normalised(n, c2, u.xuser2);
  normalised(n, c3, u.xuser3);
  std::fill(u.ruser1, u.ruser1 + n, 0.0f);
  std::fill(u.ruser2, u.ruser2 + n, 0.0f);
  const int32_t r = code % 100;
  const int32_t which = r >= 2 && r <= 15 ? r : 1;
  if (UKHSROUTINES.routine[which - 1] == nullptr) {
    datamgr::MSGARGS.line.set("UKHS" + std::to_string(which));
    datamgr::MSGABORT(1700010034, "UKHS" + std::to_string(which));
  }
  UKHSROUTINES.routine[which - 1]();
  if (u.iustat == 99) {
    datamgr::MSGARGS.line.set("K-VALUES");
    datamgr::MSGARGS.ival[0] = r;
    datamgr::MSGABORT(1990001251, " ");
  }
  handled = 0;
}

}  // namespace addons
