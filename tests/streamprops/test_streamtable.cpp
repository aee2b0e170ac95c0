// The class "STREAM" on the sample gas plant.
#include <gtest/gtest.h>

#include "streamfix.h"

namespace {

using streamtest::padatr;
using StreamTable = streamtest::GasPlant;

TEST_F(StreamTable, Smoke) {
  for (const char* a : {"TotalMolarRate", "Temperature", "BulkMolecularWeight", "CritTemp", "VapDensityAct", "LiqViscosity",
                        "LiqDensityAct", "VapViscosity", "LiqSurfTension", "BulkUopK", "VapCV", "LiqSpecGravity", "GrosHeatValue",
                        "TotalMolarEntropy", "FlashPt", "xx"}) {
    const auto r = padatr("STREAM", a, "WELL-01");
    std::printf("%-22s %g ierr %d idim %d n %d\n", a, r.v[0], r.ierr, r.idim, r.ndata);
  }
}

}  // namespace
