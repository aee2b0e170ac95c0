// Test support for the result classes of the second sample database (the
// butane isomerization plant): its description as written, the stored
// values a unit's data block holds, and unit conversions worked out here
// from published factors for the English set (2) and the SI-per-second
// set (4), independently of the library's tables.
#pragma once

#include <cmath>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "exportsfixture.h"

namespace exptest {

// NIST Special Publication 811 (2008), appendix B.
inline constexpr double kPsi = 6.894757293168361;       // kPa per lbf/in2
inline constexpr double kLbm = 0.45359237;              // kg per lb
inline constexpr double kFoot = 0.3048;                 // m per ft
inline constexpr double kLbFt3 = kLbm / (kFoot * kFoot * kFoot);  // kg/m3 per lb/ft3
inline constexpr double kBtuIT = 1.05505585262;         // kJ per Btu (IT)
// Density of water at 60 degF, the reference of specific gravity (API MPMS 11.1).
inline constexpr double kWater60F = 999.016;            // kg/m3

// A value of the database's set 1 in set 2 (English) or set 4 (SI per
// second), dimension class cls; -2 is the reciprocal of time.
inline double convert(double v, int cls, int set) {
  const bool si = set == 4;
  switch (cls) {
    case 0: return v;
    case 1: return si ? v : v * 1.8 - 459.67;
    case 4: return si ? v : v / kPsi;
    case 8: return si ? v * 3600.0 : v;
    case -2: return si ? v / 3600.0 : v;
    case 9: return si ? v : v / kFoot;
    case 10: return si ? v / 1000.0 : v / 25.4;
    case 16: return si ? v : v / (kFoot * kFoot * kFoot);
    case 19:
    case 20: return si ? v : v / kLbFt3;
    case 26: return si ? v / 3.6e9 : v / (kBtuIT * 1e6);  // GW; 10^6 Btu/h
    case 28: return si ? v : v / (kBtuIT / kLbm);
    case 29:
    case 30: return si ? v : v / (kBtuIT / kLbm * 1.8);
    case 31: return si ? v / 3600.0 : v / kLbm;
    case 34: return si ? v / 3600.0 : v / (1e6 * kFoot * kFoot * kFoot / 24.0);  // m3/s; 10^6 ft3/d
    case 35: return si ? v : v / (kBtuIT * 1000.0 / 3600.0 / kFoot * 1.8);
    case 36: return si ? v / 3.6 : v / (kBtuIT / (kFoot * kFoot) * 1.8);
    case 40: return si ? v : v / 0.001;  // cP
    case 42: return si ? v : v / 0.001;  // dyn/cm
  }
  ADD_FAILURE() << "no conversion for class " << cls;
  return v;
}

// The description of the sample as written.
inline json isomplant() {
  std::ifstream in(source("data/samples/isomplant.json"));
  return json::parse(in);
}

inline json& unitdesc(json& d, const std::string& id) {
  for (json& u : d["cases"][0]["units"]) {
    if (u["id"] == id) return u;
  }
  ADD_FAILURE() << "no unit " << id;
  static json none;
  return none;
}
inline const json& streamdesc(const json& d, const std::string& id) {
  for (const json& s : d["cases"][0]["streams"]) {
    if (s["id"] == id) return s;
  }
  ADD_FAILURE() << "no stream " << id;
  static json none;
  return none;
}

// Element k (from 1) of a vector given as an array or an object of element numbers.
inline double element(const json& v, int k) {
  if (v.is_array()) return v[static_cast<std::size_t>(k - 1)].get<double>();
  return v[std::to_string(k)].get<double>();
}
// Element k of the vector of a unit's data block at offset word vec ("R120").
inline double stored(const json& unit, const std::string& vec, int k) { return element(unit["data"]["at"][vec], k); }
inline int storedint(const json& unit, const std::string& vec, int k) { return static_cast<int>(stored(unit, vec, k)); }

// Fixture: the build's second sample copied into the test's folder.
class ResultsTest : public ExportsTest {
 protected:
  json desc = isomplant();

  std::string isomsample() {
    const auto to = dir / "isomplant";
    std::filesystem::copy(built("samples/isomplant"), to);
    return (to / "ISOMPLANT").string();
  }
  void openplant() {
    int ncomp = 0, nstrm = 0, nunit = 0;
    open_counted(isomsample(), ncomp, nstrm, nunit);
  }
  // Builds the description d into the folder sub and opens it.
  void openbuilt(const json& d, const std::string& sub) {
    int ncomp = 0, nstrm = 0, nunit = 0;
    open_counted(build(d, sub), ncomp, nstrm, nunit);
  }
};

// Real values of a request in a unit set.
struct Reals {
  std::vector<float> v = std::vector<float>(20000, 0.0f);
  int ndata = 0, iuom = 0, idim = 0, ierr = 0;
};
inline Reals reals(const std::string& cls, const std::string& attr, const std::string& id, int set) {
  Reals r;
  r.iuom = set;
  padatr({cls, attr, id}, r.v.data(), r.ndata, r.iuom, r.idim, r.ierr);
  return r;
}
// The values a request delivered.
inline std::vector<float> values(const Reals& r) { return {r.v.begin(), r.v.begin() + r.ndata}; }
struct Ints {
  std::vector<int> v = std::vector<int>(20000, 0);
  int ndata = 0, ierr = 0;
};
inline Ints ints(const std::string& cls, const std::string& attr, const std::string& id) {
  Ints r;
  padati({cls, attr, id}, r.v.data(), r.ndata, r.ierr);
  return r;
}
struct Texts {
  std::vector<std::string> items;
  int lenitem = 0, ndata = 0, ierr = 0;
};
inline Texts texts(const std::string& cls, const std::string& attr, const std::string& id, int width = 16) {
  Texts t;
  std::vector<char> buf(static_cast<std::size_t>(width) * 20, '#');
  padatc({cls, attr, id}, buf.data(), width, t.lenitem, t.ndata, t.ierr);
  for (int i = 0; i < std::min(t.ndata, 20); ++i) t.items.emplace_back(buf.data() + i * width, static_cast<std::size_t>(width));
  return t;
}
// A request that fails: class, attribute, id and the one message line it gives.
struct FailedRequest {
  const char* cls;
  const char* attr;
  const char* id;
  const char* line;
};
// Each request of cases, for reals in unit set 2, gives the error flag, no
// values and its message line alone.
inline void expect_failures(std::span<const FailedRequest> cases) {
  for (const FailedRequest& c : cases) {
    observed().clear();
    const Reals r = reals(c.cls, c.attr, c.id, 2);
    EXPECT_EQ(r.ierr, 1) << c.cls << " " << c.attr << " " << c.id;
    EXPECT_EQ(r.ndata, 0) << c.cls << " " << c.attr << " " << c.id;
    EXPECT_EQ(observed(), std::vector<std::string>{c.line});
  }
}
inline std::string padded(const std::string& s, std::size_t n) { return (s + std::string(n, ' ')).substr(0, n); }

// Single precision of the returned values.
inline void expect_near_rel(double got, double want, const std::string& what) {
  EXPECT_NEAR(got, want, 2e-6 * std::max(1.0, std::fabs(want))) << what;
}

}  // namespace exptest
