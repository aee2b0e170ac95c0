// The hard-sphere-chain kernel of a method run on a work area.
#include "kvalfug/hscrun.h"

#include <cstddef>

namespace kvalfug {

void HSCRUN(bool saft, const HscCall& call, const HscData& data, HscOut& out, std::span<double> work) {
  const auto np = static_cast<std::size_t>(call.np);
  const HscPairs pairs{work.subspan(0, np),      work.subspan(np, np),     work.subspan(2 * np, np),
                       work.subspan(3 * np, np), work.subspan(4 * np, np), work.subspan(5 * np, np)};
  if (saft) {
    TMHARDSPH(call, data, pairs, out, work.subspan(6 * np));
  } else {
    TMHARDSPH2(call, data, pairs, out, work.subspan(6 * np));
  }
}

}  // namespace kvalfug
