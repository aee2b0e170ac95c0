// STREAMTABLE: the class table of "STREAM", registered with the class
// dispatcher of the access interface.
#pragma once

#include "access/classframe.h"

namespace streamprops {

// The stream ids, a stream's description, method set, rates, fractions,
// enthalpies, entropies, heat capacities, densities, transport properties,
// heating values and compositions, after the stream property keywords
// (STREAMKEYWORDS) have declined the attribute. Values are converted from
// set 1 to the frame's set; a value not available is 0 with ierr 1, and a
// request that fails writes one line saying why (MSGNOVALUE: the stream has
// no flow, lacks the phase, its method set lacks the data, ...).
void STREAMTABLE(accessif::ClassFrame& f);

}  // namespace streamprops
