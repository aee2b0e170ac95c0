// FLROOTSTEP: one step of a bracketed root search on a flash variable.
#include "isoflash/flaids.h"

#include "numerics/bracketstep.h"
#include "simdb/flashtol.h"

namespace isoflash {

namespace {
double sgn(double v) { return v < 0.0 ? -1.0 : 1.0; }
}  // namespace

// The caller zeroes k before a search, keeps xlo through fhi untouched between calls, and
// evaluates f at each x handed back while status is 0.
void FLROOTSTEP(int32_t& k, int32_t limit, double& x, double& xlo, double& xcur, double& xhi, double& flo,
                double& fcur, double& fhi, double f, double xstart, int32_t& limflag, int32_t& status) {
  limflag = 0;
  status = 0;
  ++k;
  if (k > limit) {
    limflag = 1;
    status = 1;
    return;
  }
  if (k == 1) {
    xcur = x;
    fcur = f;
    // A positive residual goes to 0 and any other to xstart, giving the second call another point
    // to order against this one.
    x = f > 0.0 ? 0.0 : xstart;
    return;
  }
  if (k == 2) {
    if (x > xcur) {
      xlo = xcur;
      flo = fcur;
      xcur = xhi = x;
      fcur = fhi = f;
    } else {
      xhi = xcur;
      fhi = fcur;
      xcur = xlo = x;
      fcur = flo = f;
    }
  } else {
    xcur = x;
    fcur = f;
    const double tol = simdb::flashtol(14);
    // xcur is already set here, because callers read it on status 2.
    if ((sgn(f) * sgn(flo) < 0.0 && x - xlo < tol * x) || (sgn(f) * sgn(fhi) < 0.0 && xhi - x < tol * xhi)) {
      status = 2;
      return;
    }
  }
  numerics::BRACKETSTEP(xlo, xcur, xhi, flo, fcur, fhi);
  x = xcur;
}

}  // namespace isoflash
