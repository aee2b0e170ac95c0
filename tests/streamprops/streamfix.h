// Test support for the class "STREAM": the sample gas plant written by the
// builder into a temporary folder once per test program and opened for
// each test, and requests through the exports.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../propmethods/builtdb.h"
#include "mevlon511.h"

namespace streamtest {

// One real request.
struct Reply {
  std::vector<float> v;
  int ndata = 0, iuom = 0, idim = -99, ierr = -99;
};
inline Reply padatr(const std::string& cls, const std::string& attr, const std::string& id, int iuom = 1) {
  Reply r;
  r.v.assign(400, -7.0f);
  r.ndata = -5;
  r.iuom = iuom;
  PADATR(cls.data(), static_cast<int>(cls.size()), attr.data(), static_cast<int>(attr.size()), id.data(),
         static_cast<int>(id.size()), r.v.data(), &r.ndata, &r.iuom, &r.idim, &r.ierr);
  return r;
}

// The gas plant, written once for the program.
class GasPlant : public builtdb::GasPlantTest {
 protected:
  void SetUp() override {
    GasPlantTest::SetUp();
    int nc = 0, ns = 0, nu = 0, st = 0;
    PAMISC(&nc, &ns, &nu, &st);
  }
};

}  // namespace streamtest
