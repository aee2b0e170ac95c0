// Stream property codes 500 to 502 of a specification term: viscosity,
// thermal conductivity and surface tension of a phase of the stream, by
// the stream's method set (STRMTRANSPORT).
#include "propmethods/transport.h"
#include "streamprops/specterm.h"

namespace streamprops {

namespace {

// STRMTRANSPORT's status for a property that no method of the set serves.
constexpr int32_t kNoTransportMethod = 2;

}  // namespace

void SPE500(SpecTerm t, double& value) {
  const int32_t code = t.w(13), phase = t.w(10) % 100;
  const bool dry = t.w(11) / 10000 % 10 == 2;
  int32_t vapcode = 0, liqcode = 0;
  if (phase == 1) vapcode = code == 500 ? propmethods::kTpVapVisc : code == 501 ? propmethods::kTpVapCond : 0;
  else if (phase == 2 || phase == 12 || phase == 22)
    liqcode = code == 500   ? propmethods::kTpLiqVisc
              : code == 501 ? propmethods::kTpLiqCond
              : code == 502 ? propmethods::kTpSurfTen
                            : 0;
  if (vapcode == 0 && liqcode == 0) return;  // no transport routine: no value
  propmethods::StreamTransport r{};
  int32_t status = 0;
  propmethods::STRMTRANSPORT(simdb::srcurrent(1).number, phase == 12 ? 1 : 0, 0, vapcode, liqcode, r, status);
  // A method set without a method for the property gives zeros: no value.
  if (status == kNoTransportMethod) {
    value = kSpecMissing;
    return;
  }
  if (phase == 1) value = dry ? r.vapdry : r.vap;
  else if (phase == 2) value = dry ? r.liqdry : r.liq;
  else if (phase == 12) value = dry ? r.liqdry : r.liqnofree;
  else if (!dry) value = r.liqwater;  // the free water alone
}

}  // namespace streamprops
