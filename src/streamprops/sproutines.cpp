// The property routines of the cold-flow points, penetration index, smoke
// point, cetane and octane numbers.
#include <cmath>

#include "streamprops/ronsim.h"
#include "streamprops/spblend.h"
#include "streamprops/spcorrseam.h"

namespace streamprops {

namespace {

// The methods that the callers below hand to SPBLENDGEN unchanged. Methods 373, 378 and 385 are
// absent because those callers treat them in branches of their own.
bool generic(int32_t method) { return method == 371 || method == 372 || method == 374 || method == 375; }

}  // namespace

// Averages the component indices on the basis, then turns the mean index back into a temperature.
// Any method but 378 and 379 leaves value as the caller set it.
void SPCOLDPT(int32_t method, int32_t basis, std::span<const double> x, int32_t data, int32_t nc, double& value) {
  if (method != 378 && method != 379) return;
  double v = SPMIXBASIS(x, data, nc, basis);
  // Missing is tested by threshold and not by equality, so any value below -1e35 counts. It must
  // come before the conversion, which would take the mark for an index.
  if (v < -1e35) {
    value = kSpMissing;
    return;
  }
  // Method 379 needs the mean index alone; 378 also needs the mixture's T50, so only that path
  // computes it.
  if (method == 379) {
    SPCOLDIXREC(1, v, value);
    return;
  }
  double t50 = 0.0;
  int32_t status = 0;
  SPD86T50(x, nc, t50, status);
  // When the T50 calculation reports a failure, value keeps what the caller passed in.
  if (status == 0) SPCOLDIXT50(1, v, value, t50);
}

void SPCLOUD(int32_t method, int32_t basis, std::span<const double> x, int32_t data, int32_t nc, double r1, double r2,
             double& value) {
  if (method == 375) {
    SPBLENDGEN(2, method, basis, x, data, nc, r1, r2, value);
  } else if (method == 378 || method == 379) {
    SPCOLDPT(method, basis, x, data, nc, value);
  } else {
    double v = SPMIXBASIS(x, data, nc, basis);
    if (v < -1e35) {
      value = kSpMissing;
      return;
    }
    // Reached by every method other than 375, 378 and 379; the method goes along so that the
    // conversion can depend on it.
    SPCLOUDIX(1, v, value, method, r1, r2, 0.0);
  }
}

// Pour point (3) and freeze point (38).
void SPPOUR(int32_t method, int32_t basis, std::span<const double> x, int32_t data, int32_t nc, double r1, double r2,
            double& value) {
  // The two tests share no method, so at most one call runs, and a method in neither list leaves
  // value unchanged. Method 372 is not accepted here, so generic() cannot replace the first test.
  if (method == 371 || method == 374 || method == 375) SPBLENDGEN(3, method, basis, x, data, nc, r1, r2, value);
  if (method == 378 || method == 379) SPCOLDPT(method, basis, x, data, nc, value);
}
void SPFREEZE(int32_t method, int32_t basis, std::span<const double> x, int32_t data, int32_t nc, double r1, double r2,
              double& value) {
  if (method == 371 || method == 374 || method == 375) SPBLENDGEN(38, method, basis, x, data, nc, r1, r2, value);
  if (method == 378 || method == 379) SPCOLDPT(method, basis, x, data, nc, value);
}

void SPCFPP(int32_t method, int32_t basis, std::span<const double> x, int32_t data, int32_t nc, double r1, double r2,
            double& value) {
  if (method == 375) {
    SPBLENDGEN(67, method, basis, x, data, nc, r1, r2, value);
    return;
  }
  // Any method other than 375 is blended as 371, whatever number was passed.
  SPBLENDGEN(67, 371, basis, x, data, nc, r1, r2, value);
}

void SPPENETR(int32_t method, int32_t basis, std::span<const double> x, int32_t data, int32_t nc, double r1, double r2,
              double& value) {
  if (generic(method)) {
    SPBLENDGEN(37, method, basis, x, data, nc, r1, r2, value);
  } else if (method == 378) {
    const double v = SPMIXBASIS(x, data, nc, basis);
    // The mean is a natural logarithm, so a mean of 2 gives about 7.39.
    value = v < -1e35 ? kSpMissing : std::exp(v);
  }
}

void SPSMOKE(int32_t method, int32_t basis, std::span<const double> x, int32_t data, int32_t nc, double r1, double r2,
             double& value) {
  if (generic(method)) {
    SPBLENDGEN(7, method, basis, x, data, nc, r1, r2, value);
  } else if (method == 378) {
    const double v = SPMIXBASIS(x, data, nc, basis);
    // The mean is a reciprocal: 0.04 gives 25. A mean of zero or below gives 0, which avoids the
    // division.
    value = v < -1e35 ? kSpMissing : v > 0.0 ? 1.0 / v : 0.0;
  } else if (method == 385) {
    value = 0.0;
  }
}

void SPCETANE(int32_t method, int32_t basis, std::span<const double> x, int32_t data, int32_t nc, double r1, double r2,
              double& value) {
  // Cleared first, so an unsupported method yields 0 here, whereas SPPENETR leaves value alone.
  value = 0.0;
  if (generic(method)) SPBLENDGEN(6, method, basis, x, data, nc, r1, r2, value);
}

void SPOCTANE(int32_t propno, int32_t method, int32_t basis, std::span<const double> x, int32_t data, int32_t nc,
              double r1, double r2, double& value) {
  if (generic(method)) {
    SPBLENDGEN(propno, method, basis, x, data, nc, r1, r2, value);
  } else if (method == 373) {
    // The simulation gets propno to tell which octane entry is wanted, but neither r1 nor r2.
    RONSIM(propno, basis, x, data, nc, value);
  } else if (method == 378) {
    double v = SPMIXBASIS(x, data, nc, basis);
    if (v < -1e35) {
      value = kSpMissing;
      return;
    }
    SPOCTLOGIX(1, v, value, r1, r2);
  }
}

}  // namespace streamprops
