// ACCALC: ln(f/x) of a liquid from its activity model, the vapour pressures
// and the Poynting and reference corrections, with the excess-energy cells
// and the dump of the call.
#include "kvalfug/accalc.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "datamgr/messages.h"
#include "kvalfug/actfurther.h"
#include "kvalfug/actmodel.h"
#include "kvalfug/refugac.h"
#include "kvalfug/tmgroup.h"
#include "kvalfug/tmnrtl.h"
#include "kvalfug/uniquac.h"
#include "kvalfug/wilson.h"
#include "platform/units.h"
#include "propmethods/nodataline.h"
#include "propmethods/mdload.h"
#include "propmethods/methodcodes.h"
#include "propmethods/methodset.h"
#include "propmethods/methsets.h"
#include "propmethods/thsethead.h"
#include "propmethods/xpcache.h"
#include "propmethods/xpcalc.h"
#include "propmethods/xpcomp.h"
#include "propmethods/transcomp.h"
#include "simdb/probdims.h"

namespace kvalfug {

namespace {

constexpr double kMissing = -1e35;

// REAL sectors of the component block beside those of xpcomp.h: the
// saturated liquid's molar volume at 25 C (m3/kmol) and the Rackett
// constant, which only the Poynting correction reads.
constexpr int kCompLiqVol = 12, kCompRackett = 13;

// Step 2: the model of the activity code.
void model(const AcCall& c, AcOut& o, int32_t nc, double& gex, double& hex) {
  ActModel m{.x = c.x,
             .t = c.t,
             .p = c.p,
             .nc = nc,
             .ktderv = c.ktderv,
             .rdata = c.rdata,
             .idata = c.idata,
             .cache = c.cache,
             .icache = c.icache,
             .work = c.work,
             .iwork = c.iwork,
             .lng = o.lng,
             .dlngt = o.dlngt,
             .diag = o.diag,
             .dlngx = o.dlngx,
             .gex = 0.0,
             .hex = 0.0,
             .flags = c.flags,
             .status = o.status};
  const std::size_t n = static_cast<std::size_t>(nc);
  switch (c.mcode) {
    case 1:
      std::fill_n(o.lng.begin(), n, 0.0);
      if (ktderv_t(c.ktderv) >= 1) std::fill_n(o.dlngt.begin(), n, 0.0);
      if (ktderv_x(c.ktderv) >= 1) {
        std::fill_n(o.diag.begin(), n, 0.0);
        std::fill_n(o.dlngx.begin(), n * n, 0.0);
      }
      break;
    case 401:
    case 501: NKNRTL(m); break;
    case 403: NKUNIQ(m); break;
    case 404: NKWILS(m); break;
    case 405:
    case 412:
    case 413:
    case 414:
    case 415: TMGROUPAC(m); break;
    case 406:
    case 407:
    case 120:
    case 513: ACSOLPAR(m, c.mcode, propmethods::THSETHEAD.waterpos); break;
    case 409:
    case 514: ACPOLYSEG(m); break;
    case 410: ACWFRAC(m); break;
    case 411: ACMARG4(m); break;
    default: datamgr::MSGARGS.ival[0] = c.mcode; datamgr::MSGABORT(1990020001, "ACCALC");
  }
  gex = m.gex;
  hex = m.hex;
  o.status = m.status;
}

// The no-data status of the evaluation, unless the model has failed already.
void nodata(AcOut& o) {
  if (o.status == 0) o.status = propmethods::kXpNoData;
}

// Step 6: the pure-liquid volumes of the ncv components. The density
// correlations asked for but not in the database, and a stored liquid
// volume needed but missing, fail the evaluation (nodata, with its line)
// and make no correction (volume 0) for the components concerned.
void volumes(double t, double p, int32_t ncv, AcOut& o) {
  const std::size_t n = static_cast<std::size_t>(ncv);
  const int32_t word = propmethods::setoption(9);
  if (word == 1 && !propmethods::XPREADY(propmethods::kXpLiquidDensity)) {
    std::fill_n(o.vl.begin(), n, 0.0);
    std::fill_n(o.dvlt.begin(), n, 0.0);
    nodata(o);
    return;
  }
  if (word == 1) {
    std::vector<double> rho(n), drho(n);
    propmethods::XPCALC(propmethods::kXpLiquidDensity, propmethods::XPSETNUMBER(propmethods::kXpLiquidDensity), ncv, 0,
                        1, 0, t, p, rho, drho);
    for (std::size_t i = 0; i < n; ++i) {
      o.vl[i] = 1.0 / rho[i];
      o.dvlt[i] = -o.vl[i] * o.vl[i] * drho[i];
    }
    return;
  }
  for (int32_t i = 1; i <= ncv; ++i) {
    const std::size_t k = static_cast<std::size_t>(i - 1);
    o.dvlt[k] = 0.0;
    if (word == 302 || word == 305) {
      // The Rackett volume, with Zc where the Rackett constant is missing.
      const double zra = propmethods::compconst(kCompRackett, i);
      const double zr = zra > kMissing ? zra : propmethods::compconst(propmethods::kCompZc, i),
                   pc = propmethods::compconst(propmethods::kCompPc, i),
                   tc = propmethods::compconst(propmethods::kCompTc, i);
      if (zr > kMissing && pc > kMissing && tc > kMissing) {
        LIQVOLRACK(1, std::span(&pc, 1), std::span(&tc, 1), t, std::span(&zr, 1), o.dvlt.subspan(k, 1),
                   o.vl.subspan(k, 1));
        continue;
      }
    }
    // The stored volume at 25 C.
    const double vls = propmethods::compconst(kCompLiqVol, i);
    o.vl[k] = vls > kMissing ? vls : 0.0;
    if (vls > kMissing) continue;
    propmethods::NODATALINE("LIQUID MOLAR VOLUME OF COMPONENT " + std::to_string(i));
    nodata(o);
  }
}

std::string fmt(const char* f, double v) {
  char b[32];
  std::snprintf(b, sizeof b, f, v);
  return b;
}

void dump(const AcCall& c, const AcOut& o, int32_t ncv, bool poy, bool ref, std::span<const double> ps) {
  const int unit = c.idata[3];
  platform::write_record(unit, "ACCALC DUMP");
  platform::write_record(unit, "TEMP = " + fmt("%12.4f", c.t) + " K" + fmt("%12.4f", c.t - 273.15) + " C");
  platform::write_record(unit, "       LNG     GAMMA PSAT(KPA) PSAT(PSIA)       POYN CORR PHI(PURE)");
  for (std::size_t i = 0; i < static_cast<std::size_t>(ncv); ++i) {
    std::string line = fmt("%10.4f", o.lng[i]) + fmt("%10.4f", std::exp(o.lng[i])) + fmt("%12.4E", ps[i]) +
                       fmt("%12.4E", ps[i] / 101.325 * 14.696);
    line.resize(49, ' ');
    if (poy) line += fmt("%10.6f", std::exp(o.lnpoy[i]));
    line.resize(59, ' ');
    if (ref) line += fmt("%10.6f", std::exp(o.lnphir[i]));
    line.resize(90, ' ');
    platform::write_record(unit, line);
  }
}

}  // namespace

void ACCALC(const AcCall& c, AcOut& o) {
  const int32_t nc = static_cast<int32_t>(c.x.size());
  const int32_t ncv = std::clamp(simdb::probdim(simdb::kPdVapourCount), 0, nc);
  const std::size_t n = static_cast<std::size_t>(nc), nv = static_cast<std::size_t>(ncv);
  const int32_t kt = ktderv_t(c.ktderv);
  const int32_t variant = propmethods::METHODCODES.activity.option;
  const bool poy = variant % 10 == 1, refwanted = variant / 10 % 10 == 1;

  double gex = 0.0, hex = 0.0;
  model(c, o, nc, gex, hex);
  ACEXCESS = {gex, hex};
  // One convention for every model: n d ln gamma_i/dn_j. Models that differentiate their expression by each
  // fraction alone (Wilson, the weighted and Margules forms, Flory-Huggins, the segment model) are converted;
  // for the others the row sums sum_k x_k D(i, k) are already 0.
  if (ktderv_x(c.ktderv) != 0 && o.dlngx.size() >= n * n) {
    for (std::size_t i = 0; i < n; ++i) {
      double sx = 0.0;
      for (std::size_t k = 0; k < n; ++k) sx += c.x[k] * o.dlngx[k * n + i];
      for (std::size_t j = 0; j < n; ++j) o.dlngx[j * n + i] -= sx;
    }
  }

  // The pure-liquid reference needs the vapour pressures: a database
  // without them fails the evaluation (status kXpNoData unless the model
  // has failed already) and ln(f/x) is left as ln gamma.
  // (Without them XPREADY tells the client.)
  if (!propmethods::PROPREFRESHREADY() && !propmethods::XPREADY(propmethods::kXpVapourPressure)) {
    std::copy_n(o.lng.begin(), n, o.lnfx.begin());
    if (kt == 1) std::copy_n(o.dlngt.begin(), n, o.dlnfxt.begin());
    nodata(o);
    return;
  }
  propmethods::PROPREFRESH(kt, c.t, c.p);
  std::vector<double> ps(nv), dps(nv);
  for (std::size_t i = 0; i < nv; ++i) {
    ps[i] = propmethods::thvec(propmethods::kThVapPres, static_cast<int32_t>(i + 1));
    dps[i] = propmethods::thvec(propmethods::kThVapPresDT, static_cast<int32_t>(i + 1));
  }
  for (std::size_t i = 0; i < n; ++i) o.lnfx[i] = o.lng[i] + (i < nv ? std::log(ps[i]) : 0.0);

  const double rt = 8.314471 * c.t;
  if (poy) {
    volumes(c.t, c.p, ncv, o);
    for (std::size_t i = 0; i < nv; ++i) {
      o.lnpoy[i] = (c.p - ps[i]) * o.vl[i] / rt;
      if (kt != 0)
        o.dlnpoyt[i] = ((c.p - ps[i]) * o.dvlt[i] - o.vl[i] * dps[i]) / rt - (c.p - ps[i]) * o.vl[i] / (rt * c.t);
      o.lnfx[i] += o.lnpoy[i];
    }
  }

  bool ref = false;
  if (refwanted && propmethods::setoption(24) != 0) {
    propmethods::MDVAPF();
    const int32_t code = propmethods::methlist(propmethods::kPosVapFug);
    if (code == 210) {
      propmethods::PROPREFRESH(1, c.t, c.p);
      for (std::size_t i = 0; i < nv; ++i) {
        ps[i] = propmethods::thvec(propmethods::kThVapPres, static_cast<int32_t>(i + 1));
        dps[i] = propmethods::thvec(propmethods::kThVapPresDT, static_cast<int32_t>(i + 1));
      }
    }
    // The model's refusal stands: the reference routine's status only adds its own.
    int32_t refstatus = 0;
    REFUGAC(c.t, ps, dps, c.flags, 1, kt, code, o.lnphir, o.dlnphirt, ncv, refstatus);
    if (refstatus != 0) o.status = refstatus;
    for (std::size_t i = 0; i < nv; ++i) o.lnfx[i] += o.lnphir[i];
    ref = true;
  }

  if (c.idata.size() > 3 && c.idata[2] >= 1) dump(c, o, ncv, poy, ref, ps);

  if (kt == 1)
    for (std::size_t i = 0; i < n; ++i) {
      o.dlnfxt[i] = o.dlngt[i];
      if (i >= nv) continue;
      o.dlnfxt[i] += dps[i] / ps[i];
      if (poy) o.dlnfxt[i] += o.dlnpoyt[i];
      if (ref) o.dlnfxt[i] += o.dlnphirt[i];
    }
}

}  // namespace kvalfug
