// The exports table, the systems' databases and one request's answer.
// Units: VFLASH and VPROPS take unit set 4 (K, kPa) with the pressure in Pa
// and enthalpies, entropies in J/kmol, J/(kmol K); UFLSH vectors are in the
// database's unit set 5 as the builder writes it (data/uom/sets.tsv:
// degC, bar, kmol/h, and word 4 the enthalpy flow as a duty in GJ/h x 1000,
// so kJ/h / 1000).
#include "flashsweep/runner.h"

#include <array>
#include <cmath>
#include <filesystem>

#include "dbbuild/dbdesc.h"
#include "dbbuild/dbwrite.h"
#include "flashsweep/judge.h"
#include "mevlon511.h"

namespace flashsweep {
namespace {

constexpr double kMissing = -1.5e35;
constexpr std::size_t kWords = 210;
using Vector = std::array<float, kWords>;

// A phase from its fraction, composition and molar values.
Phase phase(int kind, double amount, const Vec& x, double h, double s) { return {kind, amount, x, h, s, NAN}; }

double sum(const Vec& v) {
  double s = 0.0;
  for (double x : v) s += x;
  return s;
}

// The incipient phase of a saturation type: 1 (liquid) at a dew point, 0
// (vapour) at a bubble point, the water at a water dew point; -1 none.
int incipient(int type, bool freewater) {
  if (type == 4 || type == 5) return 1;
  if (type == 6 || type == 7) return 0;
  if (type == 10 || type == 11) return freewater ? 3 : 2;
  return -1;
}

Answer vflash(const Exports& x, const SweepStream& st, const Request& q) {
  const int debug = 0, ncomp = static_cast<int>(q.z.size()), maxit = 50;
  const double tol = 1e-6;
  const double t = std::isnan(q.t) ? kMissing : q.t, p = std::isnan(q.p) ? kMissing * 1000.0 : q.p * 1000.0;
  const double h = std::isnan(q.h) ? 0.0 : q.h * 1000.0, s = std::isnan(q.s) ? 0.0 : q.s * 1000.0;
  const double v = std::isnan(q.v) ? 0.0 : q.v, hmin = std::isnan(q.hmin) ? 0.0 : q.hmin * 1000.0,
               hmax = std::isnan(q.hmax) ? 0.0 : q.hmax * 1000.0;
  Vec comp = q.z, c[3];
  for (Vec& ci : c) ci.assign(q.z.size(), 0.0);
  double to = 0, po = 0, hv = 0, hl = 0, hw = 0, sv = 0, sl = 0, sw = 0, fv = 0, fl = 0, fw = 0;
  int ierr = 0;
  x.vflash(&debug, st.id.data(), static_cast<int>(st.id.size()), &t, &p, &v, &h, &s, comp.data(), &q.type, &ncomp,
           &q.iesti, &hmin, &hmax, &maxit, &tol, &to, &po, &hv, &hl, &hw, &sv, &sl, &sw, &fv, &fl, &fw, c[0].data(),
           c[1].data(), c[2].data(), &ierr);
  Answer a;
  a.status = ierr;
  a.t = to;
  a.p = po / 1000.0;
  const int wkind = st.model.freewater >= 0 ? 3 : 2, inc = incipient(q.type, st.model.freewater >= 0);
  const int kinds[3] = {0, 1, wkind};
  const double f[3] = {fv, fl, fw}, hs[3] = {hv, hl, hw}, ss[3] = {sv, sl, sw};
  for (int k = 0; k < 3; ++k)
    if (f[k] > 0.0 || (kinds[k] == inc && sum(c[k]) > 0.5))
      a.phases.push_back(phase(kinds[k], f[k], c[k], hs[k] / 1000.0, ss[k] / 1000.0));
  return a;
}

Answer vprops(const Exports& x, const SweepStream& st, const Request& q) {
  const int debug = 0, ncomp = static_cast<int>(q.z.size()), nprops = 9;
  const double p = q.p * 1000.0;
  Vec comp = q.z;
  Answer a;
  a.props.assign(9, 0.0);
  x.vprops(&debug, st.id.data(), static_cast<int>(st.id.size()), &q.t, &p, comp.data(), &q.type, &ncomp, &nprops,
           a.props.data(), &a.status);
  a.t = q.t;
  a.p = q.p;
  // The composition taken as the phase asked for.
  a.phases.push_back({q.type == 1 ? 0 : 1, 1.0, comp, a.props[3] / 1000.0, a.props[4] / 1000.0, a.props[6]});
  return a;
}

Answer uflsh(const Exports& x, const SweepStream& st, const Request& q) {
  const std::string unit = "FL-" + std::to_string(st.set);
  float temp = 0.0f;
  int ndata = 0, iuom = 1, idim = 0, ierr = 0;
  x.padatr("Flash", 5, "TempCalc", 8, unit.data(), static_cast<int>(unit.size()), &temp, &ndata, &iuom, &idim,
           &ierr);
  Vector feed{}, vap{}, liq{}, wat{};
  std::array<float, 200> k{};
  feed[0] = 1.0f;
  feed[1] = static_cast<float>(std::isnan(q.t) ? kMissing : q.t - 273.15);
  feed[2] = static_cast<float>(std::isnan(q.p) ? kMissing : q.p / 100.0);
  feed[3] = static_cast<float>(std::isnan(q.h) ? 0.0 : q.h / 1000.0);
  for (std::size_t i = 0; i < q.z.size(); ++i) feed[10 + i] = static_cast<float>(q.z[i]);
  Answer a;
  x.uflsh(feed.data(), vap.data(), liq.data(), wat.data(), k.data(), &q.type, &a.status);
  const double rate = sum(Vec(feed.begin() + 10, feed.begin() + 10 + static_cast<long>(q.z.size())));
  a.t = vap[1] + 273.15;
  a.p = vap[2] * 100.0;
  const std::size_t n = q.z.size();
  bool present[4] = {false, false, false, false};
  for (const Vector* v : {&vap, &liq, &wat}) {
    if (!(v->at(0) > 0.0f)) continue;
    const int kind = v->at(4) == 0.0f ? (v->at(5) == 0.0f ? 0 : 2) : (v->at(5) == 0.0f ? 1 : 3);
    Vec xs(n);
    for (std::size_t i = 0; i < n; ++i) xs[i] = v->at(10 + i) / v->at(0);
    Phase ph = phase(kind, v->at(0) / rate, xs, v->at(3) * 1000.0 / v->at(0), NAN);
    ph.z = v->at(6) < -1e35f ? NAN : v->at(6);
    present[kind] = true;
    a.phases.push_back(ph);
  }
  // A saturation point's incipient phase from the K-values and the feed
  // less the free water that left as its own phase.
  const int inc = incipient(q.type, st.model.freewater >= 0);
  if (a.status == 0 && inc >= 0 && !present[inc]) {
    Vec xs(n, 0.0), base = q.z;
    const double total = sum(base);
    for (double& b : base) b /= total;
    for (const Phase& ph : a.phases)
      if (ph.kind == 3) base[static_cast<std::size_t>(st.model.freewater)] -= ph.amount;
    if (inc >= 2 && st.model.freewater >= 0) {
      xs[static_cast<std::size_t>(st.model.freewater)] = 1.0;
    } else {
      for (std::size_t i = 0; i < n; ++i)
        xs[i] = std::max(inc == 0 ? base[i] * k[i] : (k[i] > 0.0f ? base[i] / k[i] : 0.0), 0.0);
      const double s = sum(xs);
      for (double& xi : xs) xi /= s;
    }
    // None where the free water holds the whole feed.
    if (sum(xs) > 0.5) a.phases.push_back(phase(inc, 0.0, xs, NAN, NAN));
  }
  return a;
}

}  // namespace

Exports linkedexports() {
  Exports x;
  x.paopen = PAOPEN;
  x.paclos = PACLOS;
  x.padatr = PADATR;
  x.uflsh = UFLSH;
  x.vflash = VFLASH;
  x.vprops = VPROPS;
  return x;
}

std::string writedatabase(const System& s, const std::string& folder) {
  const std::string data = MEVLON_DATA_DIR;
  const dbbuild::DbDesc d = dbbuild::parse_description(s.description, data + "/components.tsv");
  return dbbuild::write_database(d, folder, {data + "/uom", data + "/novrk.err", ""});
}

bool opendatabase(const Exports& x, const std::string& db) {
  const std::string work = (std::filesystem::path(db).parent_path() / "novrk").string();
  int iout = 0, ierr = -1;
  x.paopen(db.data(), static_cast<int>(db.size()), work.data(), static_cast<int>(work.size()), &iout, &ierr);
  return ierr == 0;
}

Answer answer(const Exports& x, const System& s, const Request& q) {
  const SweepStream& st = findstream(s, q.stream);
  if (q.exp == Export::Vflash) return vflash(x, st, q);
  if (q.exp == Export::Vprops) return vprops(x, st, q);
  return uflsh(x, st, q);
}

Judged verdict(const Exports& x, const System& s, const Request& q, const Answer& a) {
  Judged j = judge(findstream(s, q.stream).model, q, a);
  if (q.exp != Export::Vprops || j.verdict != Verdict::Right) return j;
  // The heat capacity against the enthalpies dt either side.
  const double dt = 0.1;
  Request lo = q, hi = q;
  lo.t -= dt;
  hi.t += dt;
  const Answer alo = answer(x, s, lo), ahi = answer(x, s, hi);
  if (alo.status == 0 && ahi.status == 0 && !cpmatches(a.props[5], alo.props[3], ahi.props[3], dt)) {
    j.verdict = Verdict::Wrong;
    j.why += std::string(j.why.empty() ? "" : "; ") + "Cp off the enthalpies' slope";
  }
  return j;
}

}  // namespace flashsweep
