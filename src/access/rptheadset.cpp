// RPTHEADSET: the header words of a converted report, from the counts of
// the simulation, its title and the units of the current unit set.
#include "access/rptwrite.h"
#include "access/uomlabel.h"
#include "simdb/srslot.h"
#include "simdb/titleblock.h"
#include "simdb/unslot.h"

namespace accessif {

namespace {

// The header's classes: temperature, pressure, the molar, mass, standard
// liquid and standard vapour volume rates, duty and enthalpy.
constexpr int32_t kHeadClasses[kRptHeadLabels] = {1, 4, 31, 32, 33, 34, 26, 28};
constexpr int32_t kCurrentSet = 0;

// The title texts: position (from 1) in the title block and length.
struct TitleField {
  int from, length;
};
constexpr TitleField kProject{733, 12}, kProblem{745, 12}, kUser{757, 12}, kDate{769, 12}, kSite{781, 4};

std::string_view titletext(TitleField f) {
  return simdb::TITLEBLOCK.area.sv().substr(static_cast<std::size_t>(f.from - 1), static_cast<std::size_t>(f.length));
}

}  // namespace

void RPTHEADSET() {
  auto& r = RPTSTATE;
  int32_t nstreams = 0, nunits = 0;
  for (int32_t j = 1; j <= simdb::ISRNOS(); ++j) nstreams += simdb::ISRSTA(j) == simdb::kSrSimulation ? 1 : 0;
  for (int32_t j = 1; j <= simdb::IUNNOU(); ++j) nunits += simdb::IUNSTA(j) == 2 ? 1 : 0;
  r.headcounts[0] = nstreams;
  r.headcounts[1] = nunits;

  r.project = titletext(kProject);
  r.problem = titletext(kProblem);
  r.right[0] = titletext(kUser);
  r.right[1] = titletext(kDate);
  r.right[2] = titletext(kSite);

  for (int k = 0; k < kRptHeadLabels; ++k) UOMLABEL(r.headlabels[k].sp(), kHeadClasses[k], kCurrentSet, 0);
}

}  // namespace accessif
