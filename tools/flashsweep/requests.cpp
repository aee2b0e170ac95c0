// The request set of a system: every kind of both exports from each state.
#include "flashsweep/requests.h"

#include <cmath>

namespace flashsweep {
namespace {

// Molar enthalpy and entropy of an answer (NAN where it has none).
struct Molar {
  double h = NAN, s = NAN, vapour = 0.0;
};
Molar molar(const Answer& a) {
  if (a.status != 0 && a.status != -203) return {};
  Molar m{0.0, a.status == 0 ? 0.0 : NAN, 0.0};
  for (const Phase& ph : a.phases) {
    m.h += ph.h > -1e30 ? ph.amount * ph.h : NAN;
    m.s += ph.amount * ph.s;
    if (ph.kind == 0) m.vapour = ph.amount;
  }
  return m;
}

// Starts of a solved temperature or pressure: near and far from value.
double nearstart(bool pressure, double value) { return pressure ? value * 1.02 : value + 1.5; }
double farstart(bool pressure, double value) {
  return pressure ? (value >= 5000.0 ? value / 4.0 : value * 4.0) : value + 80.0;
}

struct Planner {
  const Exports& x;
  const System& s;
  const SweepStream& st;
  std::vector<Request>& out;

  Request base(Export e, int type, double t, double p, const Vec& z) const {
    Request q;
    q.system = s.name;
    q.stream = st.id;
    q.exp = e;
    q.type = type;
    q.t = t;
    q.p = p;
    q.z = z;
    return q;
  }

  // A type that solves T (odd) or P (even) from the three starts about
  // answer (the solved value where known), for each export in exps.
  void starts(Request q, double answer, std::initializer_list<Export> exps) {
    const bool pressure = q.type % 2 == 0;
    for (Export e : exps)
      for (Start start : {Start::Missing, Start::Near, Start::Far}) {
        Request r = q;
        r.exp = e;
        r.start = start;
        const double v = start == Start::Missing ? NAN
                         : start == Start::Near  ? nearstart(pressure, answer)
                                                 : farstart(pressure, answer);
        (pressure ? r.p : r.t) = v;
        out.push_back(r);
      }
  }

  void state(const State& c, int index) {
    const Request tp = base(Export::Vflash, 1, c.t, c.p, c.z);
    const Answer a = answer(x, s, tp);
    out.push_back(tp);
    out.push_back(base(Export::Uflsh, 1, c.t, c.p, c.z));
    for (int phase : {1, 2}) out.push_back(base(Export::Vprops, phase, c.t, c.p, c.z));
    const Molar m = molar(a);
    if (std::isfinite(m.h)) {
      for (int type : {3, 2}) {
        Request q = base(Export::Vflash, type, c.t, c.p, c.z);
        q.h = m.h;
        starts(q, type == 3 ? c.t : c.p, {Export::Vflash, Export::Uflsh});
      }
    }
    if (std::isfinite(m.s)) {
      for (int type : {9, 8}) {
        Request q = base(Export::Vflash, type, c.t, c.p, c.z);
        q.s = m.s;
        starts(q, type == 9 ? c.t : c.p, {Export::Vflash});
      }
      // UFLSH cannot carry an entropy: types 8 and 9 fail by design.
      if (index % 8 == 0)
        for (int type : {8, 9}) out.push_back(base(Export::Uflsh, type, c.t, c.p, c.z));
    }
    std::vector<int> saturations{4, 5, 6, 7};
    if (s.freewater) saturations.insert(saturations.end(), {10, 11});
    for (int type : saturations) {
      const bool pressure = type % 2 == 0;
      Request q = base(Export::Vflash, type, pressure ? c.t : NAN, pressure ? NAN : c.p, c.z);
      const Answer sat = answer(x, s, q);
      const double found = pressure ? sat.p : sat.t;
      starts(q, sat.status == 0 && found > 0.0 ? found : (pressure ? c.p : c.t), {Export::Vflash, Export::Uflsh});
    }
    // Type 12 at the state's vapour fraction (0.5 where it is one phase)
    // between the bubble and dew points, and where the state splits also
    // within the enthalpies 50 K below and above it.
    const bool split = m.vapour > 0.0 && m.vapour < 1.0;
    Request q = base(Export::Vflash, 12, c.t, c.p, c.z);
    q.v = split ? m.vapour : 0.5;
    q.iesti = 0;
    out.push_back(q);
    if (!split) return;
    const Molar lo = molar(answer(x, s, base(Export::Vflash, 1, c.t - 50.0, c.p, c.z)));
    const Molar hi = molar(answer(x, s, base(Export::Vflash, 1, c.t + 50.0, c.p, c.z)));
    if (std::isfinite(lo.h) && std::isfinite(hi.h) && lo.h < hi.h) {
      q.iesti = 1;
      q.hmin = lo.h;
      q.hmax = hi.h;
      out.push_back(q);
    }
  }
};

}  // namespace

std::vector<Request> plan(const Exports& x, const System& s, int every) {
  std::vector<Request> out;
  const std::size_t ns = s.streams.size();
  for (std::size_t k = 0; k < ns; ++k) {
    Planner p{x, s, s.streams[k], out};
    int taken = 0;
    for (std::size_t i = k; i < s.states.size(); i += ns)
      if (taken++ % every == 0) p.state(s.states[i], static_cast<int>(i));
  }
  return out;
}

}  // namespace flashsweep
