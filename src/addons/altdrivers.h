// The drivers of the alternative method package (codes 760 to 765): phase
// enthalpy, entropy, fugacity coefficients and transport properties, and
// the ammonia-purification K-value factor. Each sets the package up once,
// maps the components onto the package's slots (a message names the
// components it does not list), converts T and P into the package's units,
// forms derivatives by perturbation and converts the answers back. With no
// package behind the entries a driver answers status 11 (not available)
// and zero results, which its caller reports as a missing value.
#pragma once

#include <cstdint>
#include <span>

namespace addons {

// What a dispatcher answers for a package value that is not available.
inline constexpr double kAltMissing = -1.5e35;

// Enthalpy of composition x (nc) at T (K) and P (kPa) in kJ/kmol; deriv 1
// or more asks for dH/dT (a step of +1e-5 T, -1e-5 T when direction is not
// 0); percomp 1 or more for the per-component values hi (nc, partial
// derivatives by composition steps; 0 for a component without a slot).
void ALTHDRIVER(int32_t nc, double t, double p, std::span<const double> x, int32_t deriv, int32_t percomp,
                int32_t method, int32_t direction, double& h, double& dhdt, std::span<double> hi, int32_t& status);
// Entropy in kJ/(kmol K), likewise.
void ALTSDRIVER(int32_t nc, double t, double p, std::span<const double> x, int32_t deriv, int32_t method,
                int32_t direction, double& s, double& dsdt, int32_t& status);
// ln of the fugacity coefficients (nc); deriv 2 or more also their T and P
// derivatives, 4 or more the nc x nc composition derivatives (row i for
// component i); a component without a slot gets 0 everywhere.
void ALTFDRIVER(int32_t nc, double t, double p, std::span<const double> x, int32_t deriv, int32_t method,
                int32_t direction, std::span<double> lnphi, std::span<double> dlnphidt, std::span<double> dlnphidp,
                std::span<double> dlnphidn, int32_t& status);

// Transport property prop (1 viscosity, 2 thermal conductivity, 3 surface
// tension) of phase (0 vapour, 1 liquid) for method 765 (any other method
// leaves everything untouched): w the free-water position; a, b, c, d the
// water-free vapour, water-free liquid, vapour and liquid compositions (nc
// each); e, f, g, h the phase total, the water amount, the water-free
// liquid amount A and the free-water amount B. R2 the phase value with its
// water, R1 the water-free value (-1.5e35 when missing), R3 the free
// water's value; internal units (Pa s, W/(m K), N/m). The free water goes
// to the package slot of its component (the loaded set's free-water
// component in the liquid's call, component w in the water's own call);
// the conductivity rule weighs the liquid by its mean molecular weight,
// the sum of d(i) times the molecular weight of component i.
struct AltTransport {
  int32_t prop = 0, phase = 0, w = 0, nc = 0, method = 0;
  double t = 0.0, p = 0.0;
  std::span<const double> a, b, c, d;
  double e = 0.0, f = 0.0, g = 0.0, h = 0.0;
};
void ALTTDRIVER(const AltTransport& in, double& r1, double& r2, double& r3, int32_t& status);

// ALTPROPSETUP (K method 764): the positions (from 1, 0 when absent) of
// the components of package codes 3 and 4 and the factor by which the
// K-value at the second position follows the one at the first.
void ALTPROPSETUP(double p, int32_t nc, std::span<const double> x, std::span<const double> y, int32_t& first,
                  int32_t& second, double& value);

}  // namespace addons
