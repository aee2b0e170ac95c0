// The arrays of one activity model on the model argument list, and the
// argument list bound to them for a call.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "kvalfug/actmodel.h"

namespace kvtest {

struct ActArrays {
  int nc;
  std::vector<double> rdata, cache, work, lng, dlngt, diag, dlngx;
  std::vector<int32_t> idata;
  // The result vectors start at fill; idata word 2 holds the form, word 5
  // the cache mode.
  ActArrays(int n, std::vector<double> rd, std::vector<int32_t> id, double fill, int form, int cache_mode)
      : nc(n),
        rdata(std::move(rd)),
        cache(4 * n * n + 1, 0.0),
        work(4 * n, 0.0),
        lng(n, fill),
        dlngt(n, fill),
        diag(n),
        dlngx(n * n, fill),
        idata(std::move(id)) {
    idata[1] = form;
    idata[4] = cache_mode;
  }
  kvalfug::ActModel model(const std::vector<double>& x, double t, int ktderv) {
    kvalfug::ActModel m;
    m.x = x;
    m.t = t;
    m.p = 101.325;
    m.nc = nc;
    m.ktderv = ktderv;
    m.rdata = rdata;
    m.idata = idata;
    m.cache = cache;
    m.work = work;
    m.lng = lng;
    m.dlngt = dlngt;
    m.diag = diag;
    m.dlngx = dlngx;
    return m;
  }
};

}  // namespace kvtest
