// The method-set words the flash reads.
#include "isoflash/flset.h"

#include "datamgr/fixedtext.h"
#include "flashdrv/methsetentry.h"
#include "isoflash/gibbsflash.h"
#include "isoflash/tpflash.h"
#include "kvalfug/twoliq.h"
#include "propmethods/methcodes.h"
#include "propmethods/methodset.h"
#include "propmethods/thsethead.h"
#include "simdb/recth.h"

namespace isoflash {


namespace {

// The name of the loaded set: the one its load read while the set and the
// set index are those it was read for, else looked up.
datamgr::FText<12> loadedname() {
  const auto& h = propmethods::THSETHEAD;
  if (h.loadedset >= 1 && h.namedset == h.loadedset && h.namedindex == simdb::THREC.h.setindex) return h.loadedname;
  return flashdrv::METHSETENTRY(h.loadedset);
}

}  // namespace

bool flpolymerset() {
  const datamgr::FText<12> name = loadedname();
  if (name == "NOPOLYSYH") return false;
  return name == "POLYSYH" || propmethods::ISPOLYMETH(flmethcode(1)) || propmethods::ISPOLYMETH(flmethcode(2));
}

int32_t fldecnt() { return propmethods::THSETHEAD.fwpos; }

bool fltwoliquids() {
  const kvalfug::TwoLiqRec& r = kvalfug::TWOLIQREC;
  return flmethcode(2) != kNoMethod && r.fracl1 > 0.0 && r.fracl2 > 0.0;
}

bool flwaterfed(const TpFlashArgs& a) {
  const int32_t w = fldecnt();
  return w > 0 && w <= a.nflash && a.z[static_cast<std::size_t>(w - 1)] > 0.0;
}

double& mpfrc1() { return kvalfug::TWOLIQREC.fracl1; }
double& mpfrc2() { return kvalfug::TWOLIQREC.fracl2; }

}  // namespace isoflash
