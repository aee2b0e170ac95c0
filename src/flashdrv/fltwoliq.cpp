// FLTWOLIQREAD and FLTWOLIQWRITE: the stream's two-liquid split and the
// two-liquid record of the K-value routes kept as one.
#include "flashdrv/fltwoliq.h"

#include <vector>

#include "datamgr/workarray.h"
#include "kvalfug/twoliq.h"
#include "propmethods/flphaseptr.h"
#include "simdb/probdims.h"
#include "simdb/srsub.h"

namespace flashdrv {
namespace {

using propmethods::phptr;

int32_t ncomp() { return simdb::probdim(simdb::kPdComponents); }

// The per-component vectors of the record and their entries, liquid 1 then 2.
struct Pair {
  int entry;
  std::vector<double> kvalfug::TwoLiqRec::*v1, kvalfug::TwoLiqRec::*v2;
  bool keepmissing;  // compositions keep "missing" (no split stored)
};
const Pair kPairs[] = {{propmethods::kPhComposition, &kvalfug::TwoLiqRec::x1, &kvalfug::TwoLiqRec::x2, true},
                       {propmethods::kPhKValues, &kvalfug::TwoLiqRec::k1, &kvalfug::TwoLiqRec::k2, false},
                       {propmethods::kPhGamma, &kvalfug::TwoLiqRec::l1, &kvalfug::TwoLiqRec::l2, false},
                       {propmethods::kPhFurther1, &kvalfug::TwoLiqRec::v1, &kvalfug::TwoLiqRec::v2, false}};

}  // namespace

void FLTWOLIQREAD(int32_t& status) {
  simdb::SRSUBIO(1, 3, 1, status);
  if (status == 1) simdb::SRSUBIO(0, 3, 1, status);
  if (status != 0) return;
  propmethods::FLPHASEPTR();
  const int32_t nc = ncomp();
  kvalfug::TWOLIQSIZE(static_cast<std::size_t>(nc));
  kvalfug::TwoLiqRec& r = kvalfug::TWOLIQREC;
  for (const Pair& p : kPairs) {
    for (int n = 1; n <= 2; ++n) {
      std::vector<double>& v = r.*(n == 1 ? p.v1 : p.v2);
      for (int32_t i = 1; i <= nc; ++i) {
        const double d = datamgr::dw(phptr(p.entry, n) + i);
        v[static_cast<std::size_t>(i - 1)] = d < -1e35 && !p.keepmissing ? 0.0 : d;
      }
    }
  }
  const auto scalar = [](int entry, int n, double none) {
    const double d = datamgr::dw(phptr(entry, n));
    return d < -1e35 ? none : d;
  };
  r.fracl1 = scalar(propmethods::kPhFraction, 1, -1.0);
  r.fracl2 = scalar(propmethods::kPhFraction, 2, -1.0);
  r.z1 = scalar(propmethods::kPhAux, 1, 0.0);
  r.z2 = scalar(propmethods::kPhAux, 2, 0.0);
}

bool FLTWOLIQWRITE() {
  const int32_t nc = ncomp();
  kvalfug::TWOLIQSIZE(static_cast<std::size_t>(nc));
  const kvalfug::TwoLiqRec& r = kvalfug::TWOLIQREC;
  for (const Pair& p : kPairs)
    for (int n = 1; n <= 2; ++n) {
      const std::vector<double>& v = r.*(n == 1 ? p.v1 : p.v2);
      for (int32_t i = 1; i <= nc; ++i) datamgr::set_dw(phptr(p.entry, n) + i, v[static_cast<std::size_t>(i - 1)]);
    }
  datamgr::set_dw(phptr(propmethods::kPhFraction, 1), r.fracl1);
  datamgr::set_dw(phptr(propmethods::kPhFraction, 2), r.fracl2);
  datamgr::set_dw(phptr(propmethods::kPhAux, 1), r.z1);
  datamgr::set_dw(phptr(propmethods::kPhAux, 2), r.z2);
  int32_t status = 0;
  simdb::SRSUBIO(2, 3, 1, status);
  return r.fracl1 > 0.0;
}

}  // namespace flashdrv
