// The K-value demonstrations on the stream-vector vapour pressures: UKHS2
// (Raoult K-values, compact area) and UKHS4 (regular-solution K-values,
// full area).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "addons/uaddummy.h"
#include "addons/ukhsdemo.h"
#include "addons/useraddcom.h"
#include "flashdrv/vecphprop.h"
#include "flashdrv/waterprop.h"
#include "simdb/compids.h"
#include "simdb/convfactors.h"

namespace addons {

namespace {

constexpr double kRcal = 1.9872;  // cal / (mol K)
constexpr int32_t kVapourPressures = 1, kWaterVapourPressure = 4, kSteam = 1;

// The vapour pressures (unit set 5) of the n components at t and p of unit
// set 5: a stream vector of amount 1.0 holding 1.0 of every component.
bool vapourpressures(float t, float p, int32_t n, std::vector<float>& vp) {
  std::vector<float> vec(MEVLON511_USER_VECTOR, 0.0f);
  vec[0] = 1.0f;
  vec[1] = t;
  vec[2] = p;
  std::fill(vec.begin() + 10, vec.begin() + 10 + n, 1.0f);
  vp.assign(kUserComponents, 0.0f);
  int32_t status = 0;
  flashdrv::VECPHPROP(kVapourPressures, 1, vp.data(), vec.data(), status);
  return status <= 0;
}

}  // namespace

void UKHS2() {
  UserAdd50& c = USERADD50;
  if (!kvaluegate("UKHS2", 2)) return;
  const int32_t n = std::clamp(c.ncuser, 0, kUserCompact);
  c.iuphas = 1;
  std::vector<float> vp;
  if (!vapourpressures(c.tuser, c.puser, n, vp)) {
    userline(c.iuout, " **ERROR IN UKHS2 CALCULATIONS -VP DATA NOT AVAIL.");
    return;
  }
  for (int32_t i = 0; i < n; ++i) c.ruser1[i] = vp[static_cast<std::size_t>(i)] / c.puser;
  if (fuzzycmpr4(c.dtuser, 0.0f) == 0 || !vapourpressures(c.tuser + c.dtuser, c.puser, n, vp)) return;
  std::string line = "0  DRIV=";
  for (int32_t i = 0; i < n; ++i) {
    c.ruser2[i] = (vp[static_cast<std::size_t>(i)] / c.puser - c.ruser1[i]) / c.dtuser;
    char b[20];
    std::snprintf(b, sizeof b, "%13.5E", static_cast<double>(c.ruser2[i]));
    line += b;
  }
  userline(c.iuout, line);
}

void UKHS4() {
  UserAddCom& u = USERADDCOM;
  if (u.ixxflg == -1) {
    u.iustat = 3;
    u.iunew = 1;
    return;
  }
  if (!demogate("UKHS4", 3)) return;
  u.iunew = 1;
  u.vuser3 = u.vuser4 = 0.0f;
  u.iustat = 0;
  const int32_t n = std::clamp(u.ncuser, 0, kUserComponents);
  // Molar volume and solubility parameter of each component, by its
  // position in the component list.
  std::vector<double> v(static_cast<std::size_t>(n), 0.0), d(static_cast<std::size_t>(n), 0.0);
  for (int32_t i = 1; i <= n; ++i) {
    int32_t list = 0, pos = 0;
    simdb::COMPLISTPOS(i, list, pos);
    if (pos < 1 || pos > n) continue;
    v[static_cast<std::size_t>(pos - 1)] = USERCOEF[i - 1];
    d[static_cast<std::size_t>(pos - 1)] = USERCOEF[300 + i - 1];
  }
  if (u.ixxflg == 0) return;
  if (u.ixxflg != 1) {
    u.iustat = 99;
    return;
  }
  std::vector<float> p0, p0d;
  vapourpressures(u.tuser, u.puser, n, p0);
  double sxv = 0.0, sxvd = 0.0;
  for (std::size_t i = 0; i < v.size(); ++i) {
    sxv += u.xuser2[i] * v[i];
    sxvd += u.xuser2[i] * v[i] * d[i];
  }
  const double dm = fuzzycmpr4(static_cast<float>(sxv), 0.0f) > 0 ? sxvd / sxv : sxvd;
  const int32_t fw = u.ifwpos >= 1 && u.ifwpos <= n ? u.ifwpos : 0;
  float pw = 0.0f, dpw = 0.0f;
  double pe = u.puser;
  if (fw > 0) {
    flashdrv::WATERPROP(kWaterVapourPressure, kSteam, u.tuser, u.puser, u.dtuser, pw, dpw);
    pe = (1.0 - u.xuser1[fw - 1]) * u.puser;
  }
  const double tr = rankine(u.tuser), tk = tr / 1.8;
  if (!(tk > 0.0) || !(pe > 0.0)) {
    u.iustat = 99;  // no absolute temperature or pressure: nothing to serve
    return;
  }
  for (int32_t i = 0; i < n; ++i) {
    const auto s = static_cast<std::size_t>(i);
    u.ruser1[i] = static_cast<float>(std::exp(v[s] * std::pow(d[s] - dm, 2) / (kRcal * tk)) * p0[s] / pe);
  }
  if (fw > 0) {
    u.ywd = pw / u.puser;
    const double tf = std::max(tr - 459.67, 0.01);
    u.xwd = static_cast<float>(std::pow(10.0, 3.072 * std::log10(tf) - 9.0306));
    u.ruser1[fw - 1] = u.ywd / u.xwd;
  }
  if (u.dtuser == 0.0f) return;
  // dK/dT per degree of the input set: the activity term's temperature
  // dependence and the vapour pressure's, d ln P0 / dT from P0 at T + DTUSER.
  vapourpressures(u.tuser + u.dtuser, u.puser, n, p0d);
  const double kelvinperdegree = simdb::CONVFACTORS.out.tempfactor / 1.8;
  for (int32_t i = 0; i < n; ++i) {
    const auto s = static_cast<std::size_t>(i);
    const double k = u.ruser1[i];
    const double activity = -std::pow(d[s] - dm, 2) * v[s] * k / (kRcal * tk * tk) * kelvinperdegree;
    const double vapour = p0[s] > 0.0f ? k * (p0d[s] - p0[s]) / (p0[s] * u.dtuser) : 0.0;
    u.ruser2[i] = static_cast<float>(activity + vapour);
  }
  if (fw > 0) u.ruser2[fw - 1] = dpw * u.ruser1[fw - 1];
}

}  // namespace addons
