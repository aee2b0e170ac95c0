// The term routines of the specification evaluator by kind, the stream
// term SPESTRM, and the phase vector and component range that the stream
// property codes share.
#include "streamprops/specterm.h"

#include <array>
#include <span>

#include "datamgr/fbindex.h"
#include "flashdrv/flsolids.h"
#include "isoflash/flasl2.h"
#include "numerics/vecnormchk.h"
#include "propmethods/flphaseptr.h"
#include "propmethods/methodset.h"
#include "propmethods/thsethead.h"
#include "simdb/probdims.h"
#include "simdb/reccomp.h"
#include "simdb/recdesc.h"
#include "simdb/srslot.h"
#include "simdb/srsub.h"
#include "streamprops/specmix.h"
#include "streamprops/stageres.h"
#include "streamprops/unitpar.h"

namespace streamprops {

namespace {

// The amount of the second solid kind; a missing one counts as none.
double second() { return surv(35) > 0.0 ? surv(35) : 0.0; }

// Liquid n (1 or 2) of the two-liquid split of the set-up stream, when the
// loaded set has a liquid-liquid K-value method and the stream's split
// gives that liquid a positive fraction: its fraction of the hydrocarbon
// liquid (returned) and its first nl mole fractions into v; else 0 and v
// untouched. The liquid sub-record is read into the second slot of its
// kind, and the sub-record pointers are kept, so that a flash in progress
// keeps its own split.
double splitliquid(int n, int32_t nl, std::vector<double>& v) {
  const int32_t stream = simdb::srcurrent(1).number, current = simdb::srcurrent(2).number;
  if (propmethods::methlist(propmethods::kPosKValue2) <= 0 || stream <= 0) return 0.0;
  const simdb::SrPointers pointers = simdb::SRPOINTERS;
  const propmethods::StrmPhPtrs phases = propmethods::STRMPHPTRS;
  simdb::SRSET(stream, 0);
  int32_t status = 0;
  simdb::SRSUBIO(1, 3, 2, status);
  double fraction = 0.0;
  if (status == 0) {
    propmethods::FLPHASEPTR();
    fraction = datamgr::dw(propmethods::phptr(propmethods::kPhFraction, n));
    if (fraction > 0.0) {
      const int64_t c = propmethods::phptr(propmethods::kPhComposition, n);
      for (int32_t i = 1; i <= nl; ++i) v[static_cast<std::size_t>(i - 1)] = datamgr::dw(c + i);
    } else {
      fraction = 0.0;
    }
  }
  simdb::SRPOINTERS = pointers;
  propmethods::STRMPHPTRS = phases;
  if (current > 0 && current != stream) simdb::SRSET(current, 0);
  return fraction;
}

}  // namespace

int32_t specncf() { return flashdrv::flbounds().ncx; }
int32_t specnct() { return simdb::probdim(simdb::kPdVectorLength); }

int32_t COMPINDEXNO(int32_t entry) {
  const int32_t ctl = simdb::COREC.h.index[0];
  if (entry <= 0 || ctl == 0 || ctl == simdb::kUnset) return 0;
  datamgr::BLOCKPTR p;
  char key[16];
  int32_t data[3] = {0, 0, 0}, status = 0;
  datamgr::FBINUM(datamgr::kFbiGet, ctl, entry, std::span<char>(key, 16), p, data, status);
  return status == 0 ? data[2] : 0;
}

SpecRange specrange(SpecTerm t, int32_t wholelast) {
  const int32_t first = COMPINDEXNO(t.w(9) / 10000), last = COMPINDEXNO(t.w(9) % 10000);
  if (first != 0 && last != 0) return {first, last, 1};
  return {1, wholelast, 0};
}

std::vector<double> SPEPHASEVEC(int32_t phase, double& a, double& e, int32_t amount) {
  const int32_t nct = specnct(), ncf = specncf(), fw = propmethods::THSETHEAD.fwpos;
  const int32_t nv = std::min(simdb::probdim(simdb::kPdVapourCount), nct);
  const int32_t nl = std::min(simdb::probdim(simdb::kPdLiquidCount), nct);
  std::vector<double> v(static_cast<std::size_t>(std::max(nct, 1)), 0.0);
  const double f = surv(11), lf = surv(25), wf = surv(14);
  const auto copy = [&](int sector, int32_t n, double scale) {
    for (int32_t i = 1; i <= n; ++i) v[static_cast<std::size_t>(i - 1)] = sucv(sector, i) * scale;
  };
  e = 0.0;
  switch (phase % 100) {
    case 0:
      copy(2, nct, 1.0);
      a = f;
      e = second();
      break;
    case 1:
      copy(3, nv, 1.0);
      a = f * surv(19);
      break;
    case 2: {
      const double l = lf + (fw > 0 ? wf : 0.0);
      if (fw <= 0) {
        copy(4, nl, 1.0);
      } else if (l > 0.0) {
        copy(4, nl, lf / l);
        v[static_cast<std::size_t>(fw - 1)] += wf / l;
      }
      a = f * l;
      break;
    }
    case 3:
      copy(5, nct, 1.0);
      a = f * surv(31);
      e = second();
      break;
    case 12:
    case 22: {
      // The first (second) liquid of a two-liquid split, else the
      // hydrocarbon liquid (the free water).
      const int n = phase % 100 == 12 ? 1 : 2;
      const double l = splitliquid(n, nl, v);
      if (l > 0.0) {
        a = f * lf * l;
      } else if (n == 1) {
        copy(4, nl, 1.0);
        a = f * lf;
      } else {
        if (fw > 0) v[static_cast<std::size_t>(fw - 1)] = 1.0;
        a = f * wf;
      }
      break;
    }
    default:
      break;
  }
  if (amount == 0 && ncf > 0) numerics::VECNORMCHK(std::min(ncf, nct), v);
  return v;
}

void SPESTRM(int32_t /*item*/, SpecTerm t, double& value, int32_t amount, double param) {
  const int32_t stream = t.w(3) == 1 ? simdb::srcurrent(2).number : t.w(4);
  // No stream named, or one that holds no results (unknown, or a name
  // only): nothing to read. Making such a stream current would end the run.
  const bool current = stream == simdb::srcurrent(1).number || stream == simdb::srcurrent(2).number;
  if (stream <= 0 || !(current || simdb::srindexentry(stream).live)) {
    value = kSpecMissing;
    return;
  }
  simdb::SRSETT(stream);
  const int32_t code = t.w(13);
  if (code != 201 && code != 202 && specmissing(surv(11))) {
    value = 0.0;
    return;
  }
  if (code >= 200 && code <= 299) SPE200(t, value, amount);
  else if (code >= 300 && code <= 399) SPE300(t, value, amount);
  else if (code >= 601 && code <= 699) SPE600(t, value, amount, param);
  else if (code >= 701 && code <= 716) SPE700(t, value, amount);
  else if (code >= 801 && code <= 899) SPE800(t, value);
  else if (code >= 500 && code <= 599) SPE500(t, value);
  else if (code >= 400 && code <= 499) SPE400(t, value, amount, param);
}

void SPECOPYSTRM(int32_t item, SpecTerm t, double& value, int32_t amount, double param) {
  int32_t status = 0;
  const int32_t s = SPECMIXSTRM(status);
  // Without a specification stream, or with a member that failed to
  // flash, the mixed feed has no value.
  if (s <= 0 || status == 2) {
    value = kSpecMissing;
    return;
  }
  SPESTRMON(s, item, t, value, amount, param);
}

void SPESTRMON(int32_t stream, int32_t item, SpecTerm t, double& value, int32_t amount, double param) {
  const int32_t w1 = t.w(1), w3 = t.w(3);
  t.w(1) = 1;
  t.w(3) = 0;
  t.w(4) = stream;
  SPESTRM(item, t, value, amount, param);
  t.w(1) = w1;
  t.w(3) = w3;
}

void SPECTERMVALUE(int32_t kind, int32_t item, int32_t amount, int32_t unitopt, SpecTerm t, double& value,
                   double param) {
  switch (kind) {
    case 1: SPESTRM(item, t, value, amount, param); break;
    case 7: {
      std::array<int32_t, 43> words{};
      for (int k = 1; k <= 43; ++k) words[static_cast<std::size_t>(k - 1)] = t.w(k);
      isoflash::SPETHPARM(words, 43, value);
      break;
    }
    case 8: SPERXN(item, t, value); break;
    case 2: SPECOPYSTRM(item, t, value, amount, param); break;
    case 5: SPEVSNC(item, t, value); break;
    case 3: SPEUNITSTRM(item, t, value, 1, amount, param); break;
    case 4: {
      int32_t work = 0;  // an integer item's value: the term keeps its own
      SPEUNITPAR(unitopt, item, t, work, value, param);
      break;
    }
    default: break;
  }
}

}  // namespace streamprops
