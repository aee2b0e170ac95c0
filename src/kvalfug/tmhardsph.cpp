// TMHARDSPH and TMHARDSPH2: the residual Helmholtz energy of a chain mixture
// written once over hyper-dual numbers in (ln T, V, n_1 .. n_NC), from which
// Z, ln phi and every derivative come exactly; the packing fraction from the
// root search; the shared cached reduced temperature.
#include "kvalfug/tmhardsph.h"

#include <cmath>
#include <vector>

#include "datamgr/textutil.h"
#include "kvalfug/hsckern.h"
#include "kvalfug/hsroot.h"
#include "kvalfug/hyperdual.h"
#include "kvalfug/kvbadinput.h"

namespace kvalfug {

namespace {

using std::size_t;

// Exponent of the contact-value size ratio: 1/3 exactly, not its
// single-precision value 0.3333333432674408, so that a_ii = zeta b_ii^(1/3)
// keeps the pure component's hard-sphere limit to double precision.
constexpr double kExpo = 1.0 / 3.0;
constexpr int kTheta = -2;           // direction ln T
constexpr int kVol = -1;             // direction V; n_i is direction i
constexpr int kNoDir = -3;           // no direction: values alone
constexpr int kHscForms = 5;         // pair sums of the Helmholtz energy

// The three functions of eta in the hard-sphere term, J0, eta J1 and eta^2 J2
// (series below eta = 0.1, where the closed forms lose digits).
void hsfuncs(const HDual& eta, HDual out[3]) {
  const double x = eta.v;
  double f[3] = {0, 0, 0}, f1[3] = {0, 0, 0}, f2[3] = {0, 0, 0};
  if (std::fabs(x) < 0.1) {
    double pk = 1.0;  // x^k
    double pk1 = 0.0, pk2 = 0.0;  // x^(k-1), x^(k-2)
    for (int k = 0; k < 60; ++k) {
      const double c[3] = {1.0 / (k + 1), static_cast<double>(k) / (k + 1), 0.5 * k * (k - 1) / (k + 1)};
      for (int q = 0; q < 3; ++q) {
        f[q] += c[q] * pk;
        f1[q] += k * c[q] * pk1;
        f2[q] += k * (k - 1) * c[q] * pk2;
      }
      pk2 = pk1;
      pk1 = (k == 0) ? 1.0 : pk1 * x;
      pk *= x;
    }
  } else {
    const HDual s = hd(x, 1.0, 1.0, 0.0);
    const HDual lo = log(1.0 + (-s));
    const HDual r = inv(1.0 + (-s));
    const HDual is = inv(s);
    const HDual g[3] = {-(lo * is), lo * is + r, 0.5 * s * r * r - lo * is - r};
    for (int q = 0; q < 3; ++q) {
      f[q] = g[q].v;
      f1[q] = g[q].a;
      f2[q] = g[q].ab;
    }
  }
  for (int q = 0; q < 3; ++q) out[q] = hdchain(eta, f[q], f1[q], f2[q]);
}

// One evaluation of F = n a = A^R/(R T) along the directions d1 and d2.
struct HscModel {
  bool saft;
  int32_t nc;
  std::span<const double> y, m, sigma;
  const HscPairs* pairs;
  double vol;
  std::span<const int8_t> present;

  HDual par(std::span<const double> v, std::span<const double> tv, std::span<const double> ttv, int32_t p, int d1,
            int d2) const {
    const bool t1 = d1 == kTheta, t2 = d2 == kTheta;
    return {v[p], t1 ? tv[p] : 0.0, t2 ? tv[p] : 0.0, (t1 && t2) ? ttv[p] + tv[p] : 0.0};
  }

  // A function of ln T stored as value, first and second derivative at k.
  static HDual lnt(const std::vector<double>& f, size_t k, int d1, int d2) {
    const bool t1 = d1 == kTheta, t2 = d2 == kTheta;
    return {f[k], t1 ? f[k + 1] : 0.0, t2 ? f[k + 1] : 0.0, (t1 && t2) ? f[k + 2] : 0.0};
  }

  // The pair weights of the five quadratic forms whose sums over ordered
  // pairs, times n_i n_j, make the pair terms: with x = m_i m_j b_ij and c
  // the contact size factor of the pair, x, x c and x c^2 (the hard-sphere
  // term), then for SAFT s^3 m_i m_j u_ij and s^3 m_i m_j (the dispersion
  // energy and its weight), else m_i m_j a_ij and 0.
  void pairweights(int32_t i, int32_t j, int d1, int d2, HDual w[kHscForms]) const {
    const HscPairs& q = *pairs;
    const HscWork& wk = HSCWORK;
    const int32_t p = hscpair(i, j);
    const double mm = m[i] * m[j];
    const HDual c = i == j ? lnt(wk.comp, 6 * static_cast<size_t>(i) + 3, d1, d2)
                           : lnt(wk.pair, 3 * static_cast<size_t>(p), d1, d2);
    w[0] = mm * par(q.b, q.tb, q.ttb, p, d1, d2);
    w[1] = w[0] * c;
    w[2] = w[1] * c;
    const HDual e = par(q.e, q.te, q.tte, p, d1, d2);
    if (saft) {
      const double s3 = sigma[p] * sigma[p] * sigma[p];
      w[3] = (s3 * mm) * e;
      w[4] = hd(s3 * mm);
    } else {
      w[3] = mm * e;
      w[4] = hd(0.0);
    }
  }

  // The five pair sums as functions along d1 and d2. Along a temperature
  // direction every pair enters; otherwise the weights are constants and the
  // sums come from the forms of the call: value y W y, first derivative along
  // n_i 2 (W y)_i, mixed derivative along n_i and n_j 2 W_ij.
  void pairsums(int d1, int d2, const HDual* n, const int* act, int na, HDual sum[kHscForms]) const {
    HDual w[kHscForms];
    if (d1 == kTheta || d2 == kTheta) {
      for (int k = 0; k < kHscForms; ++k) sum[k] = hd(0.0);
      for (int k = 0; k < na; ++k) {
        const int i = act[k];
        for (int l = 0; l <= k; ++l) {
          const int j = act[l];
          const HDual nn = (i == j ? 1.0 : 2.0) * (n[i] * n[j]);
          pairweights(i, j, d1, d2, w);
          for (int f = 0; f < kHscForms; ++f) sum[f] += nn * w[f];
        }
      }
      return;
    }
    const HscWork& wk = HSCWORK;
    if (d1 >= 0 && d2 >= 0) pairweights(d1, d2, d1, d2, w);
    for (int f = 0; f < kHscForms; ++f) {
      const double* wn = wk.wn.data() + static_cast<size_t>(f) * static_cast<size_t>(nc);
      sum[f] = {wk.tot[static_cast<size_t>(f)], d1 >= 0 ? 2.0 * wn[d1] : 0.0, d2 >= 0 ? 2.0 * wn[d2] : 0.0,
                d1 >= 0 && d2 >= 0 ? 2.0 * w[f].v : 0.0};
    }
  }

  HDual helmholtz(int d1, int d2) const {
    const HscPairs& q = *pairs;
    HDual n[kHscMaxComp];
    HDual bii[kHscMaxComp], b23[kHscMaxComp], be[kHscMaxComp];
    const HscWork& wk = HSCWORK;
    int act[kHscMaxComp];
    int na = 0;
    for (int32_t i = 0; i < nc; ++i) {
      if (!present[i] && i != d1 && i != d2) continue;
      act[na++] = i;
      n[i] = {y[i], d1 == i ? 1.0 : 0.0, d2 == i ? 1.0 : 0.0, 0.0};
      bii[i] = par(q.b, q.tb, q.ttb, hscpair(i, i), d1, d2);
      b23[i] = lnt(wk.comp, 6 * static_cast<size_t>(i), d1, d2);
      be[i] = lnt(wk.comp, 6 * static_cast<size_t>(i) + 3, d1, d2);
    }
    const HDual v = {vol, d1 == kVol ? 1.0 : 0.0, d2 == kVol ? 1.0 : 0.0, 0.0};
    HDual s3{}, s2{}, mn{};
    for (int k = 0; k < na; ++k) {
      const int i = act[k];
      s3 += m[i] * (n[i] * bii[i]);
      s2 += m[i] * (n[i] * b23[i]);
      mn += m[i] * n[i];
    }
    const HDual iv = inv(v);
    const HDual eta = 0.25 * (s3 * iv);
    const HDual zeta = 0.25 * (s2 * iv);
    const HDual ratio = s2 / s3;  // a_ij / eta without the size factor
    HDual phi[3];
    hsfuncs(eta, phi);
    const HDual om = 1.0 + (-eta);
    const HDual r = inv(om);
    HDual sum[kHscForms];
    pairsums(d1, d2, n, act, na, sum);
    const HDual hs = phi[0] * sum[0] + 1.5 * (ratio * phi[1] * sum[1]) + 0.5 * (ratio * ratio * phi[2] * sum[2]);
    const HDual &wu = sum[3], &w = sum[4], &attr = sum[3];
    HDual f = hs * iv;
    for (int k = 0; k < na; ++k) {
      const int i = act[k];
      if (m[i] == 1.0) continue;
      const HDual a = zeta * be[i];
      if (saft) {
        const HDual g = r + 1.5 * (a * r * r) + 0.5 * (a * a * r * r * r);
        f += (1.0 - m[i]) * (n[i] * log(g));
      } else {
        const HDual t = -log(om) + 1.5 * (a * r) + 0.25 * (a * a * r * r);
        f += (1.0 - m[i]) * (n[i] * t);
      }
    }
    if (saft) {
      if (w.v > 0.0) {
        const HDual u = wu / w;
        const HDual x = (1.0 / kDispTau) * eta;
        HDual sum{}, un = hd(1.0);
        for (int kk = 0; kk < 4; ++kk) {
          un = un * u;
          HDual xk = hd(1.0), row{};
          for (int j = 0; j < kDispCount[kk]; ++j) {
            xk = xk * x;
            row += kDisp[kk][j] * xk;
          }
          sum += un * row;
        }
        f += mn * sum;
      }
    } else {
      f += -(attr * iv);
    }
    return f;
  }
};

void hscrun(bool saft, const HscCall& call, const HscData& data, const HscPairs& pairs, HscOut& out,
            std::span<double> rec) {
  const char* name = saft ? "TMHARDSPH" : "TMHARDSPH2";
  const int32_t nc = call.nc, np = call.np;
  if (nc < 1 || nc > kHscMaxComp || np < nc * (nc + 1) / 2) KVFATAL(name, "component or pair count out of range");
  KVCHECKPOS(name, "temperature", call.t);
  if (!(call.p >= 0.0)) KVFATAL(name, "pressure below 0");
  const size_t un = static_cast<size_t>(nc), up = static_cast<size_t>(np);
  const size_t len = 4 + 2 * un + (saft ? 3 : 2) * up;
  if (rec.size() < len) KVFATAL(name, "parameter record too short");
  const double ts = call.t / 400.0;
  const bool fresh = datamgr::FUZZYCMP2(ts, HSCTCACHE.tstar) == 0 && datamgr::FUZZYCMP2(ts, rec[0]) == 0 &&
                     rec[2] == static_cast<double>(nc) && rec[3] == static_cast<double>(np);
  if (!fresh) {
    if (saft) {
      TMSAFTPAIR(call.t, nc, data.d1, data.sigma, data.c, pairs.b, pairs.tb, pairs.ttb, pairs.e, pairs.te,
                 pairs.tte);
    } else {
      TMPHSCPAIR(call.t, nc, data.d1, data.sigma, pairs.b, pairs.tb, pairs.ttb, pairs.e, pairs.te, pairs.tte);
    }
    HSCTCACHE.tstar = ts;
  }
  rec[0] = ts;
  rec[1] = kHscPstar * call.p;
  rec[2] = nc;
  rec[3] = np;
  for (size_t k = 0; k < un; ++k) {
    rec[4 + k] = call.y[k];
    rec[4 + un + k] = data.m[k];
  }
  for (size_t k = 0; k < up; ++k) {
    rec[4 + 2 * un + k] = pairs.b[k];
    rec[4 + 2 * un + up + k] = pairs.e[k];
    if (saft) rec[4 + 2 * un + 2 * up + k] = data.sigma[k];
  }
  MULLERERR = 0;
  double eta = TMHSROOT(saft ? TMSAFTRES : TMPHSCRES, rec.first(len), call.phase);
  MULLERERR = 0;

  int8_t present[kHscMaxComp];
  double s3 = 0.0;
  for (int32_t i = 0; i < nc; ++i) {
    present[i] = datamgr::FUZZYCMP2(call.y[i], 0.0) != 0 ? 1 : 0;
    if (present[i]) s3 += call.y[i] * data.m[i] * pairs.b[hscpair(i, i)];
  }
  const int level = call.level;
  if (!(s3 > 0.0)) {
    out.z = 1.0;
    for (int32_t i = 0; i < nc; ++i) out.lnphi[i] = 0.0;
    if (level >= 2) {
      out.dzdt = out.dzdp = out.hr = 0.0;
      out.sr = -std::log(call.p / call.pref);
      for (int32_t i = 0; i < nc; ++i) out.dlnphidt[i] = out.dlnphidp[i] = out.ti[i] = out.ri[i] = 0.0;
    }
    if (level >= 3) out.cvr = out.cpr = 0.0;
    if (level >= 4) {
      for (int32_t i = 0; i < nc; ++i) out.dnzdn[i] = 1.0;
    }
    return;
  }
  eta = std::fmax(eta, 1e-30);
  // The size factors of the contact values as functions of ln T, once per call.
  HscWork& wk = HSCWORK;
  wk.comp.resize(6 * un);
  wk.pair.resize(3 * un * (un + 1) / 2);
  auto bpar = [&](int32_t p) { return hd(pairs.b[p], pairs.tb[p], pairs.tb[p], pairs.ttb[p] + pairs.tb[p]); };
  auto store = [](std::vector<double>& f, size_t k, const HDual& x) {
    f[k] = x.v;
    f[k + 1] = x.a;
    f[k + 2] = x.ab;
  };
  for (int32_t i = 0; i < nc; ++i) {
    const HDual bi = bpar(hscpair(i, i));
    store(wk.comp, 6 * static_cast<size_t>(i), pow(bi, 2.0 / 3.0));
    store(wk.comp, 6 * static_cast<size_t>(i) + 3, pow(bi, kExpo));
    for (int32_t j = 0; j < i; ++j) {
      const HDual ratio = bi * bpar(hscpair(j, j)) / bpar(hscpair(i, j));
      store(wk.pair, 3 * static_cast<size_t>(hscpair(i, j)), pow(ratio, kExpo));
    }
  }
  const HscModel model{saft, nc, call.y, data.m, data.sigma, &pairs, s3 / (4.0 * eta),
                       std::span<const int8_t>(present, un)};
  // The pair sums' forms at this temperature and composition, once per call:
  // every derivative not along temperature takes them from here.
  wk.wn.assign(kHscForms * un, 0.0);
  wk.tot.assign(kHscForms, 0.0);
  for (int32_t i = 0; i < nc; ++i) {
    for (int32_t j = 0; j < nc; ++j) {
      if (!present[j]) continue;
      HDual w[kHscForms];
      model.pairweights(i, j, kNoDir, kNoDir, w);
      for (size_t f = 0; f < kHscForms; ++f) wk.wn[f * un + static_cast<size_t>(i)] += w[f].v * call.y[j];
    }
    if (!present[i]) continue;
    for (size_t f = 0; f < kHscForms; ++f) wk.tot[f] += call.y[i] * wk.wn[f * un + static_cast<size_t>(i)];
  }
  const double vol = model.vol;

  double mu[kHscMaxComp], ri[kHscMaxComp];
  double a = 0.0, fv = 0.0;
  for (int32_t i = 0; i < nc; ++i) {
    const HDual h = model.helmholtz(i, kVol);
    mu[i] = h.a;
    ri[i] = -vol * h.ab;
    a = h.v;
    fv = h.b;
  }
  const double zmodel = 1.0 - vol * fv;
  double z = zmodel;
  if (!(z > 0.0)) z = call.phase == 1 ? 1.0 : 1e-6;
  out.z = z;
  const double lnz = std::log(z);
  for (int32_t i = 0; i < nc; ++i) out.lnphi[i] = mu[i] - lnz;
  if (level < 2) return;

  const HDual htt = model.helmholtz(kTheta, kTheta);
  const double at = htt.a, att = htt.ab - htt.a;
  const double fvv = model.helmholtz(kVol, kVol).ab;
  const double zt = -vol * model.helmholtz(kTheta, kVol).ab;
  const double zr = vol * fv + vol * vol * fvv;
  const double zzr = z + zr;
  const double t = call.t, p = call.p;
  out.dzdt = (zt - zr * (zt + z) / zzr) / t;
  out.dzdp = zr * z / (zzr * p);
  out.hr = z - 1.0 - at;
  out.sr = lnz - a - at - std::log(p / call.pref);
  for (int32_t i = 0; i < nc; ++i) {
    const double ti = model.helmholtz(i, kTheta).ab;
    out.ti[i] = ti;
    out.ri[i] = ri[i];
    out.dlnphidp[i] = z * (ri[i] - zr / z) / (zzr * p);
    out.dlnphidt[i] = (ti - zt / z - (zt + z) * (ri[i] - zr / z) / zzr) / t;
  }
  if (level < 3) return;
  out.cvr = -2.0 * at - att;
  out.cpr = out.cvr + (z + zt) * (z + zt) / zzr - 1.0;
  if (level < 4) return;
  for (int32_t i = 0; i < nc; ++i) out.dnzdn[i] = 1.0 + ri[i];
  for (int32_t i = 0; i < nc; ++i) {
    if (!present[i]) continue;
    for (int32_t j = 0; j <= i; ++j) {
      if (!present[j]) continue;
      const double d = model.helmholtz(i, j).ab + 1.0 - (1.0 + ri[i]) * (1.0 + ri[j]) / zzr;
      out.dlnphidn[static_cast<size_t>(j) * un + static_cast<size_t>(i)] = d;
      out.dlnphidn[static_cast<size_t>(i) * un + static_cast<size_t>(j)] = d;
    }
  }
}

}  // namespace

void HSCTRESET() { HSCTCACHE = HscTCache{}; }

void TMHARDSPH(const HscCall& call, const HscData& data, const HscPairs& pairs, HscOut& out, std::span<double> rec) {
  hscrun(true, call, data, pairs, out, rec);
}

void TMHARDSPH2(const HscCall& call, const HscData& data, const HscPairs& pairs, HscOut& out,
                std::span<double> rec) {
  hscrun(false, call, data, pairs, out, rec);
}

}  // namespace kvalfug
