// The request set of a system: every kind of both exports from each state.
#include "flashsweep/requests.h"

#include <cmath>

namespace flashsweep {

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

double startvalue(Start start, bool pressure, double answer) {
  if (start == Start::Near) return pressure ? answer * 1.02 : answer + 1.5;
  if (start == Start::Far) return pressure ? (answer >= 5000.0 ? answer / 4.0 : answer * 4.0) : answer + 80.0;
  return NAN;
}

Molar tpmolar(const Exports& x, const System& s, const Request& q, double t) {
  Request tp;
  tp.system = q.system;
  tp.stream = q.stream;
  tp.t = t;
  tp.p = q.p;
  tp.z = q.z;
  return molar(answer(x, s, tp));
}

double saturationanswer(const Exports& x, const System& s, const Request& q, double otherwise) {
  Request m = q;
  m.exp = Export::Vflash;
  m.start = Start::Missing;
  (q.type % 2 == 0 ? m.p : m.t) = NAN;
  const Answer sat = answer(x, s, m);
  const double found = q.type % 2 == 0 ? sat.p : sat.t;
  return sat.status == 0 && found > 0.0 ? found : otherwise;
}

namespace {

// Type 12's enthalpy limits: the T-P flashes of q's feed at q.p and 50 K
// either side of q.t; sets hmin, hmax and iesti 1, false (q unchanged)
// where either flash gives no enthalpy or they are not in order.
bool enthalpylimits(const Exports& x, const System& s, Request& q) {
  const Molar lo = tpmolar(x, s, q, q.t - 50.0), hi = tpmolar(x, s, q, q.t + 50.0);
  if (!(std::isfinite(lo.h) && std::isfinite(hi.h) && lo.h < hi.h)) return false;
  q.iesti = 1;
  q.hmin = lo.h;
  q.hmax = hi.h;
  return true;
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
        (pressure ? r.p : r.t) = startvalue(start, pressure, answer);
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
      const Request q = base(Export::Vflash, type, pressure ? c.t : NAN, pressure ? NAN : c.p, c.z);
      starts(q, saturationanswer(x, s, q, pressure ? c.p : c.t), {Export::Vflash, Export::Uflsh});
    }
    // Type 12 at the state's vapour fraction (0.5 where it is one phase)
    // between the bubble and dew points, and where the state splits also
    // within the enthalpies 50 K below and above it.
    const bool split = m.vapour > 0.0 && m.vapour < 1.0;
    Request q = base(Export::Vflash, 12, c.t, c.p, c.z);
    q.v = split ? m.vapour : 0.5;
    q.iesti = 0;
    out.push_back(q);
    if (split && enthalpylimits(x, s, q)) out.push_back(q);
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
