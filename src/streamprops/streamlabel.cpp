// STREAMLABEL and STRMTHSET.
#include "streamprops/streamlabel.h"

#include "datamgr/workarray.h"
#include "kvalfug/twoliq.h"
#include "propmethods/flphaseptr.h"
#include "propmethods/methodset.h"
#include "propmethods/methsets.h"
#include "simdb/srslot.h"
#include "simdb/srsub.h"

namespace streamprops {

// Names a stream for messages and makes its method set active. STREAMLABEL takes option digit by
// digit (213 gives mode 2, own 1, style 3) and looks up the stream's id and description when own
// is not 0. STRMTHSET must select the set before forgetsplit runs, whose first test reads the
// active set's method list.
datamgr::FText<kEntityLabelLength> STREAMLABEL(int32_t option, int32_t number, std::string_view id,
                                               std::string_view desc) {
  const int32_t mode = option / 100 % 10, own = option / 10 % 10, style = option % 10;
  if (own == 0) return ENTITYLABEL(mode, style, "STREAM", number, id, desc);
  const datamgr::FText<12> sid = simdb::ISRID(number);
  const datamgr::FText<40> sdesc = simdb::SRDESC(number);
  return ENTITYLABEL(mode, style, "STREAM", number, sid.sv(), sdesc.sv());
}

void forgetsplit() {
  if (propmethods::methlist(2) == -2111111111) return;
  int32_t status = 0;
  simdb::SRSUBIO(1, 3, 1, status);
  // Only status 1 leads to a create; after another failure the sub-record is left alone, but the
  // two-liquid record below is still marked.
  if (status == 1) simdb::SRSUBIO(0, 3, 1, status);
  if (status == 0) {
    propmethods::FLPHASEPTR();
    datamgr::set_dw(propmethods::phptr(propmethods::kPhComposition, 1) + 1, -1.5e35);
  }
  auto& x1 = kvalfug::TWOLIQREC.x1;
  if (!x1.empty()) x1[0] = -1.5e35;
}

void STRMTHSET(int32_t& f1, int32_t& f2, int32_t& f3, int32_t& f4, int32_t setno) {
  propmethods::THSETSELECT(f1, f2, f3, f4, setno);
  forgetsplit();
}

}  // namespace streamprops
