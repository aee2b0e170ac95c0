// The Hayden-O'Connell second virial coefficients, the dimerisation of
// associating pairs and the fugacity coefficients of the truncated virial vapour.
#include "kvalfug/tmhoc.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "datamgr/textutil.h"

namespace kvalfug {

namespace {

// Turns critical data, dipoles and association parameters into pair parameters, evaluates second
// virial coefficients from them, and forms the fugacity coefficients of the vapour. TMHOCPHI
// drives the work, and the assoc flag it finds on entry picks the path. At zero, TMHOCB's
// coefficients enter the quadratic mixing rule directly. Otherwise TMHOCDIMER turns the bound part
// into dimer equilibrium constants and solves for the monomer fractions, the free part supplying
// the non-ideality. Parameters stay in the caller's arrays, so a call that does not rebuild them
// relies on an earlier one that did.
constexpr double kR = 8.314471;

// Packs a symmetric matrix by columns of its upper triangle: (0,0), (0,1), (1,1), (0,2) and so on,
// so pk(2, 0) = 0 + 2*3/2 = 3.
std::size_t pk(int i, int j) {  // from 0 in and out: the pair (i, j) in any order
  const int lo = std::min(i, j), hi = std::max(i, j);
  return static_cast<std::size_t>(lo + hi * (hi + 1) / 2);
}

// The cap of 1e10 takes hold from x of about 23.03; the test at 80 only keeps exp from
// overflowing.
double bexp(double x) { return x > 80.0 ? 1e10 : std::min(std::exp(x), 1e10); }

// Fills the pure entries first, because the cross pairs combine them, and finishes both kinds in
// one last loop. A negative size, a negative energy or xi below -1 returns false, with the arrays
// only partly rewritten.
bool recompute_params(const HocInput& in, int32_t n, int32_t& assoc, const HocParams& par) {
  assoc = 0;
  for (int i = 0; i < n; ++i) {
    const std::size_t ii = pk(i, i);
    const double r = in.rd[i], w = 0.006 * r + 0.02087 * r * r - 0.00136 * r * r * r;
    const double s3p = std::pow(2.44 - w, 3) * 101.325 * in.tc[i] / in.pc[i];
    if (s3p < 0.0) return false;
    const double eta = in.eta[ii];
    if (eta >= 4.49) assoc = 1;
    const double epsp = in.tc[i] * (0.748 + 0.91 * w - 0.4 * eta / (2.0 + 20.0 * w));
    if (epsp < 0.0) return false;
    double s3 = s3p, eps = epsp;
    const double mu = in.mu[i];
    // Polar correction of a pure component, which shrinks the energy and widens the size. With w =
    // 0, c1big is 16 and c1 is 1.6, giving s3 = s3p(1 + 0.3 xi) and eps = epsp(1 - 1.6 xi + 2.08
    // xi^2).
    if (mu >= 1.45) {
      const double c1big = 16.0 + 400.0 * w;
      const double xi = 17491000.0 * std::pow(mu, 4) / (s3p * s3p * epsp * in.tc[i] * (2.882 - 1.882 * w / (0.03 + w)));
      if (xi < -1.0) return false;
      const double c1 = c1big / (c1big - 6.0);
      s3 = s3p * (1.0 + 3.0 * xi / (c1big - 6.0));
      eps = epsp * (1.0 - c1 * xi + c1 * (c1 + 1.0) * xi * xi / 2.0);
    }
    par.omega[ii] = w;
    par.b0[ii] = s3;  // sigma^3 until the last step
    par.eps[ii] = eps;
    par.mustar[ii] = 7243.8 * mu * mu / (eps * s3);
  }
  for (int j = 1; j < n; ++j) {
    for (int i = 0; i < j; ++i) {
      const std::size_t ij = pk(i, j), ii = pk(i, i), jj = pk(j, j);
      const double w = 0.5 * (par.omega[ii] + par.omega[jj]);
      const double s3p = std::sqrt(par.b0[ii] * par.b0[jj]);
      const double ei = par.eps[ii], ej = par.eps[jj];
      // The weights 0.7 and 0.6 make two equal energies e return e: 0.7e + 0.6/(2/e) = e.
      const double epsp = 0.7 * std::sqrt(ei * ej) + 0.6 / (1.0 / ei + 1.0 / ej);
      double s3 = s3p, eps = epsp;
      int pol = -1, non = -1;
      // Only a pair of one clearly polar and one non-polar component is corrected, so at most one
      // of these two tests can hold. With w = 0 the size factor is 1 - 0.3 xi and the energy
      // factor 1 + 1.6 xi, opposite in direction to the pure correction.
      if (in.mu[i] >= 2.0 && in.mu[j] <= 0.0) pol = i, non = j;
      if (in.mu[j] >= 2.0 && in.mu[i] <= 0.0) pol = j, non = i;
      if (pol >= 0) {
        const std::size_t pp = pk(pol, pol), nn = pk(non, non);
        const double xi =
            in.mu[pol] * in.mu[pol] * std::cbrt(par.eps[nn] * par.eps[nn] * par.b0[nn]) / (epsp * par.b0[pp]);
        const double c1big = 16.0 + 400.0 * w;
        s3 = s3p * (1.0 - 3.0 * xi / (c1big - 6.0));
        eps = epsp * (1.0 + xi * c1big / (c1big - 6.0));
      }
      par.omega[ij] = w;
      par.b0[ij] = s3;
      par.eps[ij] = eps;
      par.mustar[ij] = 7243.8 * in.mu[i] * in.mu[j] / (eps * s3);
      if (in.eta[ij] >= 4.49) assoc = 1;
    }
  }
  const std::size_t np = static_cast<std::size_t>(n) * (n + 1) / 2;
  for (std::size_t k = 0; k < np; ++k) {
    const double ms = par.mustar[k], eta = in.eta[k];
    // From here b0 no longer holds sigma^3. This must follow the pair loop, which combines the
    // unscaled values.
    par.b0[k] *= 0.00126184;
    par.dh[k] = 1.99 + 0.2 * ms * ms;
    par.a[k] = -0.3 - 0.05 * ms;
    // dh and a above need the unreduced dipole, so the reduction comes after them. Values below
    // 0.04 stay, those up to 0.25 become 0 and larger ones lose 0.25: 0.03 stays 0.03, 0.1 gives
    // 0, 1.0 gives 0.75.
    par.mustar[k] = ms < 0.04 ? ms : (ms < 0.25 ? 0.0 : ms - 0.25);
    // The limit 4.49 is the one that sets assoc, so a pair that switches the chemical path on also
    // takes the associating form of d.
    par.d[k] = eta >= 4.49 ? 42800.0 / (par.eps[k] + 22400.0) - 4.27 : 650.0 / (par.eps[k] + 300.0) - 4.27;
  }
  return true;
}

// The bound (chemical) terms' exponentials: C, C1', C2' of one pair.
struct Chem {
  // c1 is T dc/dT; c2 is T^2 d2c/dT2 with its sign reversed, which is why TMHOCB subtracts it.
  double c = 0.0, c1 = 0.0, c2 = 0.0;
};

// Only the second exponential depends on T. With x = 1500 eta/T its slope gives T dc/dT = e2 x and
// T^2 d2c/dT2 = -(x + 2) e2 x. An eta that is zero, negative or not a number leaves all three
// terms at zero.
Chem chem_terms(double eta, double d, double b0, double t, int32_t level) {
  Chem ch;
  if (!(eta > 0.0)) return ch;
  const double e2 = bexp(eta * (d + 1500.0 / t)), x = 1500.0 * eta / t;
  ch.c = bexp(eta * d) - e2;
  if (level >= 2) ch.c1 = e2 * x;
  if (level >= 3 && datamgr::FUZZYCMP(b0, 0.0) != 0 && datamgr::FUZZYCMP(ch.c1, 0.0) != 0) ch.c2 = (x + 2.0) * e2 * x;
  return ch;
}

}  // namespace

// Evaluates each pair at T, rebuilding the parameters first when recompute is 1 or 9. With assoc
// zero b holds free plus bound parts; otherwise it holds the free part alone, so that the bound
// part in bd is not counted twice once TMHOCDIMER has made dimers of it. Failed parameters give
// status 1 and nclear zeroed entries.
void TMHOCB(const HocInput& in, int32_t level, int32_t recompute, int32_t nclear, int32_t n, double t, int32_t& status,
            int32_t& assoc, const HocB& b, const HocParams& par) {
  if (recompute == 1 || recompute == 9) {
    if (!recompute_params(in, n, assoc, par)) {
      status = 1;
      for (std::size_t k = 0; k < static_cast<std::size_t>(nclear); ++k) {
        b.b[k] = b.bd[k] = 0.0;
        if (level >= 2) b.tdb[k] = b.tdbd[k] = 0.0;
      }
      return;
    }
  }
  const std::size_t np = static_cast<std::size_t>(n) * (n + 1) / 2;
  for (std::size_t k = 0; k < np; ++k) {
    // u falls with temperature as T du/dT = -1/ts, the source of the division by ts in the
    // derivatives below. A non-polar pair at u = 0 has bf = 0.94 b0.
    const double b0 = par.b0[k], ts = t / par.eps[k], u = 1.0 / ts - 1.6 * par.omega[k], ms = par.mustar[k];
    const double polar = ms > 0.0 ? ms * (-0.75 + 3.0 * u - 2.1 * u * u - 2.1 * u * u * u) : 0.0;
    const double bf = b0 * (0.94 - 1.47 * u - 0.85 * u * u + 1.015 * u * u * u + polar);
    const double dht = par.dh[k] / ts, ex = std::exp(std::min(dht, 80.0));
    const Chem ch = chem_terms(in.eta[k], par.d[k], b0, t, level);
    const double bd = b0 * (par.a[k] * ex + ch.c);
    b.b[k] = assoc == 0 ? bf + bd : bf;
    b.bd[k] = bd;
    if (level >= 2) {
      const double mp = ms > 0.0 ? ms : 0.0;
      const double tdbf = b0 * (1.47 + 1.7 * u - 3.045 * u * u + mp * (-3.0 + 4.2 * u + 6.3 * u * u)) / ts;
      b.tdbd[k] = b0 * (-par.a[k] * ex * dht + ch.c1);
      b.tdb[k] = assoc == 0 ? tdbf + b.tdbd[k] : tdbf;
      if (level >= 3) {
        // The chain rule on u gives f''(u)/ts^2 + 2 f'(u)/ts, and since tdbf = -f'(u)/ts the
        // second term is -2 tdbf.
        const double t2bf = b0 / (ts * ts) * (6.09 * u - 1.7 + mp * (-4.2 - 12.6 * u)) - 2.0 * tdbf;
        b.t2d2bd[k] = b0 * (par.a[k] * ex * dht * (dht + 2.0) - ch.c2);
        b.t2d2b[k] = assoc == 0 ? t2bf + b.t2d2bd[k] : t2bf;
      }
    }
  }
  status = 0;
}

// Solves the monomer fractions by damped substitution. On return s and sigma belong to the damped
// fractions that produced the final z, so ln(z/y) = ln sigma - ln(1 + s) holds exactly for y > 0.
// A negative equilibrium constant sets status 1 and returns at once.
void TMHOCDIMER(std::span<const double> bf, std::span<const double> bd, int32_t mode, int32_t n, double q,
                std::span<const double> y, std::span<double> k, int32_t& status, std::span<const double> lnphi,
                std::span<double> s, std::span<double> z, std::span<double> zprev, double& sigma, double tol,
                double ignore) {
  // Mode 10 restarts from the previous ln phi by inverting the caller's formula ln phi = ln(z/y) +
  // q B_ii, so lnphi must hold a chemical-path result on entry.
  if (mode == 10) {
    for (int i = 0; i < n; ++i) z[i] = y[i] * std::exp(lnphi[i] - q * bf[pk(i, i)]);
  }
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i <= j; ++i) {
      const std::size_t ij = pk(i, j);
      double kk = -2.0 * q * bd[ij] * bexp((bf[pk(i, i)] + bf[pk(j, j)] - bf[ij]) * q);
      // A like pair is counted once, so its constant is half that of the cross form.
      if (i == j) kk *= 0.5;
      if (kk < 0.0) {
        status = 1;
        return;
      }
      k[ij] = kk;
      if (mode == 10) continue;
      // Seeds z[j] at the top of column j, before any estimate lowers it; z[i] for i < j was
      // seeded by an earlier column.
      if (i == 0) z[j] = y[j];
      if (kk <= 0.5) continue;
      if (i == j) {
        // Solves z + 2 K z^2 = y as if only this dimer formed: K = 1 and y = 1 give (3 - 1)/4 =
        // 0.5. The minimum keeps the strongest depletion found so far.
        z[j] = std::min(z[j], (std::sqrt(1.0 + 8.0 * kk * y[j]) - 1.0) / (4.0 * kk));
      } else {
        double tt = 0.0, ss = 0.0;
        // The scarcer partner is estimated first, against the whole amount of the other. With K =
        // 5, y_j = 0.2 and y_i = 0.8, tt = 0.2/5 = 0.04, then ss = 0.8/1.2 = 0.667.
        if (y[j] <= y[i]) {
          tt = y[j] / (kk * y[i] + 1.0);
          ss = y[i] / (kk * tt + 1.0);
        } else {
          ss = y[i] / (kk * y[j] + 1.0);
          tt = y[j] / (kk * ss + 1.0);
        }
        z[j] = std::min(z[j], tt);
        z[i] = std::min(z[i], ss);
      }
    }
  }
  for (int i = 0; i < n; ++i) zprev[i] = z[i];
  for (int pass = 0; pass < 20; ++pass) {
    for (int i = 0; i < n; ++i) zprev[i] = z[i] = 0.8 * z[i] + 0.2 * zprev[i];
    double half = 0.0;
    for (int i = 0; i < n; ++i) {
      double si = 2.0 * k[pk(i, i)] * z[i];
      for (int j = 0; j < n; ++j) {
        if (j != i) si += k[pk(i, j)] * z[j];
      }
      s[i] = si;
      half += z[i] * si;
    }
    // The sum of z_i s_i counts each dimer twice, hence the half: sigma is 1 plus the dimer
    // fraction, the apparent moles per true mole.
    sigma = 1.0 + 0.5 * half;
    bool done = true;
    for (int i = 0; i < n; ++i) {
      z[i] = y[i] * sigma / (1.0 + s[i]);
      // The change is measured against y, and components at or below ignore cannot hold up
      // convergence.
      if (y[i] > ignore && std::fabs(z[i] - zprev[i]) / y[i] > tol) done = false;
    }
    if (done) return;
  }
}

void TMHOCPHI(const HocInput& in, const HocB& b, int32_t level, int32_t recompute, int32_t& assoc, int32_t nclear,
              int32_t n, double p, double t, std::span<const double> y, const HocParams& par, HocPhiOut& out) {
  const double q = p / (kR * t), qt = q / t;
  const auto un = static_cast<std::size_t>(n);
  out.status = 0;
  const auto fail = [&]() {
    out.status = 1;
    out.bmix = out.tdbmix = out.t2d2bmix = 0.0;
    for (std::size_t i = 0; i < un; ++i) {
      out.lnphi[i] = 0.0;
      if (level >= 2) out.dlnphidt[i] = 0.0;
    }
  };
  // The truncated equation Z = 1 + B P/(R T) has no vapour where B P/(R T)
  // reaches -1: a state the correlation cannot serve.
  const auto beyond = [q](double bmix) { return !(1.0 + bmix * q > 0.0); };
  // The negated comparison in beyond also catches a mixture value that is not a number.
  int32_t st = 0;
  if (assoc == 0) {
    TMHOCB(in, level, recompute, nclear, n, t, st, assoc, b, par);
    double bm = 0.0, tbm = 0.0, t2bm = 0.0;
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        bm += y[i] * y[j] * b.b[pk(i, j)];
        if (level >= 2) tbm += y[i] * y[j] * b.tdb[pk(i, j)];
        if (level >= 3) t2bm += y[i] * y[j] * b.t2d2b[pk(i, j)];
      }
    }
    out.bmix = bm;
    if (level >= 2) out.tdbmix = tbm;
    if (level >= 3) out.t2d2bmix = t2bm;
    for (int i = 0; i < n; ++i) {
      double bi = 0.0, tbi = 0.0;
      for (int j = 0; j < n; ++j) {
        bi += y[j] * b.b[pk(i, j)];
        if (level >= 2) tbi += y[j] * b.tdb[pk(i, j)];
      }
      out.lnphi[i] = (2.0 * bi - bm) * q;
      // q varies as 1/T, so differentiating B q gives (T dB/dT) q/T less B q/T, the last being ln
      // phi/T.
      if (level >= 2) out.dlnphidt[i] = (2.0 * tbi - tbm) * qt - out.lnphi[i] / t;
    }
    if (level >= 3) {
      for (int i = 0; i < n; ++i) {
        if (!out.dlnphidp.empty()) out.dlnphidp[i] = out.lnphi[i] / p;
        if (out.dlnphidn.empty()) continue;
        for (int k = 0; k < n; ++k)
          out.dlnphidn[static_cast<std::size_t>(i * n + k)] = 2.0 * q * b.b[pk(k, i)] - out.lnphi[i];
      }
    }
    if (st != 0) out.status = 1;
    if (beyond(bm)) fail();
    return;
  }
  // Chemical path: the monomer fractions at T -+ 0.1 K first, then at T.
  const auto solve = [&](double tt, int32_t lev, double& bmix) {
    const double qq = p / (kR * tt);
    TMHOCB(in, lev, recompute, nclear, n, tt, st, assoc, b, par);
    if (st != 0) return false;
    double sigma = 1.0;
    TMHOCDIMER(b.b, b.bd, recompute, n, qq, y, out.k, st, out.lnphi, out.s, out.z, out.zprev, sigma, 0.005, 5e-8);
    if (st != 0) return false;
    out.rsigma = 1.0 / sigma;
    bmix = 0.0;
    for (int i = 0; i < n; ++i) {
      // Monomers and dimers each weigh in by true mole fraction; K_ij z_i z_j is the fraction of
      // dimer ij.
      bmix += out.z[i] * b.b[pk(i, i)];
      for (int j = 0; j <= i; ++j) bmix += out.k[pk(i, j)] * out.z[i] * out.z[j] * b.b[pk(i, j)];
    }
    for (int i = 0; i < n; ++i) out.lnphi[i] = std::log(sigma) + qq * b.b[pk(i, i)] - std::log(1.0 + out.s[i]);
    return true;
  };
  double bplus = 0.0, bminus = 0.0;
  if (level >= 2) {
    if (!solve(t + 0.1, 1, bplus)) return fail();
    // dzdt holds the fractions at T + 0.1 until the second solution is ready; d2zdt2 then keeps
    // the sum of both sides until the fractions at T are known.
    for (std::size_t i = 0; i < un; ++i) out.dzdt[i] = out.z[i];
    if (!solve(t - 0.1, 1, bminus)) return fail();
    for (std::size_t i = 0; i < un; ++i) {
      const double zp = out.dzdt[i];
      out.dzdt[i] = (zp - out.z[i]) * 0.5 / 0.1;
      if (level >= 3) out.d2zdt2[i] = zp + out.z[i];
    }
  }
  if (!solve(t, level, out.bmix) || beyond(out.bmix)) return fail();
  if (level < 2) return;
  const double sigma = 1.0 / out.rsigma;
  const auto g = [&](std::size_t k) { return b.tdb[k] - b.b[k]; };
  // dK/dT of a pair.
  const auto dk = [&](int i, int j) {
    const std::size_t ij = pk(i, j);
    const double gg = i == j ? g(pk(i, i)) : g(pk(i, i)) + g(pk(j, j)) - g(ij);
    return out.k[ij] * ((b.tdbd[ij] / b.bd[ij] - 1.0) / t + gg * qt);
  };
  double dsig = 0.0, tdbm = 0.0;
  for (int i = 0; i < n; ++i) {
    if (level >= 3) out.d2zdt2[i] = (out.d2zdt2[i] - 2.0 * out.z[i]) / (0.1 * 0.1);
    double ds = 2.0 * (dk(i, i) * out.z[i] + out.k[pk(i, i)] * out.dzdt[i]);
    for (int j = 0; j < n; ++j) {
      if (j != i) ds += dk(i, j) * out.z[j] + out.k[pk(i, j)] * out.dzdt[j];
    }
    out.zprev[i] = ds;  // dS_i/dT, until the derivatives of ln phi are formed
    tdbm += out.dzdt[i] * b.b[pk(i, i)] * t + out.z[i] * b.tdb[pk(i, i)];
    for (int j = 0; j <= i; ++j) {
      const std::size_t ij = pk(i, j);
      // dk and dzdt are per kelvin and need the factor t, while tdb already carries it.
      tdbm += (dk(i, j) * out.z[i] * out.z[j] + out.k[ij] * (out.dzdt[i] * out.z[j] + out.z[i] * out.dzdt[j])) *
                  b.b[ij] * t +
              out.k[ij] * out.z[i] * out.z[j] * b.tdb[ij];
    }
  }
  // Needs the complete dS/dT in zprev, so it cannot join the loop above.
  for (int i = 0; i < n; ++i) dsig += 0.5 * (out.dzdt[i] * out.s[i] + out.z[i] * out.zprev[i]);
  for (int i = 0; i < n; ++i) {
    out.dlnphidt[i] = dsig / sigma + g(pk(i, i)) * qt - out.zprev[i] / (1.0 + out.s[i]);
  }
  out.drsigmadt = -dsig / (sigma * sigma);
  out.tdbmix = tdbm;
  if (level >= 3) out.t2d2bmix = t * t * (bplus - 2.0 * out.bmix + bminus) / (0.1 * 0.1);
}

}  // namespace kvalfug
