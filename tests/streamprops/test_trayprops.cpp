// The tray properties of the sample's deethanizer rebuilt tray by tray
// (the sample written with output status 0): each tray's vapour density
// against P MW / (Z R T) with Z the vapour root of the Peng-Robinson
// equation written out here for the tray's T, P and y (the van der Waals
// one-fluid rule with the project's published kij, data/cubic_kij.tsv), and
// the molecular weights against sum y MW and sum x MW of the tray
// compositions the same request family returns (component 4 is water);
// and each tray's transport properties against those of a stream of the
// database filled with the tray's phase.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../propmethods/builtdb.h"
#include "descjson.h"
#include "flashdrv/flstream.h"
#include "propmethods/transport.h"
#include "simdb/srslot.h"
#include "streamfix.h"

namespace {

constexpr double kR = 8.314471;

class TrayProps : public builtdb::BuiltDbTest {
 protected:
  void SetUp() override {
    BuiltDbTest::SetUp();
    std::ifstream in(builtdb::source("data/samples/gasplant.json"));
    descjson::Value d = descjson::Value::parse(in);
    d["problem"]["output_status"] = 0;
    desc = dbbuild::parse_description(d.dump(), builtdb::source("data/components.tsv"));
    openbuilt(desc, "deeth");
    int nc = 0, ns = 0, nu = 0, st = 0;
    PAMISC(&nc, &ns, &nu, &st);
  }
  dbbuild::DbDesc desc;
};

// kij of the pairs of the PR table by component key.
std::map<std::pair<std::string, std::string>, double> kijtable() {
  std::ifstream in(builtdb::source("data/cubic_kij.tsv"));
  std::map<std::pair<std::string, std::string>, double> k;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream f(line);
    std::string eos, a, b, ca, cb, kij;
    std::getline(f, eos, '\t');
    std::getline(f, a, '\t');
    std::getline(f, b, '\t');
    std::getline(f, ca, '\t');
    std::getline(f, cb, '\t');
    std::getline(f, kij, '\t');
    if (eos != "PR") continue;
    k[{a, b}] = k[{b, a}] = std::stod(kij);
  }
  return k;
}

TEST_F(TrayProps, DeethanizerRebuiltAgainstThePengRobinsonVapourAndTheCompositions) {
  const std::string col = "DEETHANIZER";
  const auto t = streamtest::padatr("Colu", "TrayTemperatures", col, 1);
  const auto p = streamtest::padatr("Colu", "TrayPressures", col, 1);
  const int nt = t.ndata, nc = static_cast<int>(desc.components.size());
  ASSERT_GT(nt, 0);
  streamtest::Reply y, x;
  y.v.assign(static_cast<std::size_t>(nt * nc) + 1, 0.0f);
  x.v = y.v;
  const auto full = [&](const char* attr, streamtest::Reply& r) {
    r.iuom = 1;
    PADATR("Colu", 4, attr, static_cast<int>(std::string(attr).size()), col.data(), static_cast<int>(col.size()),
           r.v.data(), &r.ndata, &r.iuom, &r.idim, &r.ierr);
    ASSERT_EQ(r.ierr, 0);
    ASSERT_EQ(r.ndata, nt * nc);
  };
  full("TrayVaporMoleFracs", y);
  full("TrayLiquidMoleFracs", x);
  const auto vmw = streamtest::padatr("Colu", "TrayVapMolecWeight", col, 1);
  const auto lmw = streamtest::padatr("Colu", "TrayLiqMolecWeight", col, 1);
  const auto rho = streamtest::padatr("Colu", "TrayVapDensityAct", col, 1);
  const auto rho2 = streamtest::padatr("Colu", "TrayVapDensityAct", col, 2);
  for (const auto* r : {&vmw, &lmw, &rho}) ASSERT_EQ(r->ierr, 0);
  EXPECT_EQ(rho.idim, 20);
  const auto kij = kijtable();
  std::vector<std::string> keys;  // the library key of each component (C7+ is n-octane)
  for (const auto& c : desc.components) keys.push_back(c.id == "C7+" ? "NC8" : c.id);
  for (int tr = 1; tr <= nt; ++tr) {
    SCOPED_TRACE("tray " + std::to_string(tr));
    const auto at = [&](const streamtest::Reply& r, int i) {
      return static_cast<double>(r.v[static_cast<std::size_t>((tr - 1) * nc + i)]);
    };
    double mwy = 0, mwx = 0, sy = 0, sx = 0;
    for (int i = 0; i < nc; ++i) {
      mwy += at(y, i) * desc.components[static_cast<std::size_t>(i)].mw, sy += at(y, i);
      mwx += at(x, i) * desc.components[static_cast<std::size_t>(i)].mw, sx += at(x, i);
    }
    EXPECT_NEAR(vmw.v[static_cast<std::size_t>(tr - 1)], mwy / sy, 1e-4 * mwy);
    if (sx > 0.0) {
      EXPECT_NEAR(lmw.v[static_cast<std::size_t>(tr - 1)], mwx / sx, 1e-4 * mwx);
    }
    // Peng-Robinson (1976) vapour root at the tray.
    const double tk = t.v[static_cast<std::size_t>(tr - 1)], pk = p.v[static_cast<std::size_t>(tr - 1)];
    std::vector<double> a(static_cast<std::size_t>(nc)), b(a.size());
    for (int i = 0; i < nc; ++i) {
      const auto& c = desc.components[static_cast<std::size_t>(i)];
      const double kappa = 0.37464 + 1.54226 * c.omega - 0.26992 * c.omega * c.omega;
      const double al = 1.0 + kappa * (1.0 - std::sqrt(tk / c.tc));
      a[static_cast<std::size_t>(i)] = 0.45723552892138225 * kR * kR * c.tc * c.tc / c.pc * al * al;
      b[static_cast<std::size_t>(i)] = 0.07779607390388849 * kR * c.tc / c.pc;
    }
    double am = 0, bm = 0;
    for (int i = 0; i < nc; ++i) {
      const double yi = at(y, i) / sy;
      bm += yi * b[static_cast<std::size_t>(i)];
      for (int j = 0; j < nc; ++j) {
        const auto k = kij.find({keys[static_cast<std::size_t>(i)], keys[static_cast<std::size_t>(j)]});
        am += yi * at(y, j) / sy * std::sqrt(a[static_cast<std::size_t>(i)] * a[static_cast<std::size_t>(j)]) *
              (1.0 - (k == kij.end() ? 0.0 : k->second));
      }
    }
    const double aa = am * pk / (kR * kR * tk * tk), bb = bm * pk / (kR * tk);
    double z = 1.0;  // the largest root: Newton from the ideal gas
    for (int it = 0; it < 100; ++it) {
      const double f = z * z * z - (1 - bb) * z * z + (aa - 3 * bb * bb - 2 * bb) * z - (aa * bb - bb * bb - bb * bb * bb);
      const double df = 3 * z * z - 2 * (1 - bb) * z + (aa - 3 * bb * bb - 2 * bb);
      z -= f / df;
    }
    const double want = pk * (mwy / sy) / (z * kR * tk);
    // The set treats water as free water: the vapour's water (a few 1e-4 on
    // the bottom trays) is taken from the steam tables, not the cubic, so
    // the tolerance widens by its fraction.
    const double tol = 1e-4 + at(y, 3) / sy;
    EXPECT_NEAR(rho.v[static_cast<std::size_t>(tr - 1)], want, tol * want);
    EXPECT_NEAR(rho2.v[static_cast<std::size_t>(tr - 1)], want / 16.018463373960138, tol * want / 16.0);
  }
}

// The transport properties of each tray phase equal those the transport
// routines give a stream of the database holding that phase alone at the
// tray's temperature and pressure (in the tray's method set, the sample's
// only one).
TEST_F(TrayProps, DeethanizerTransportPropertiesAreThoseOfTheTrayPhase) {
  const std::string col = "DEETHANIZER";
  const auto t = streamtest::padatr("Colu", "TrayTemperatures", col, 1);
  const auto p = streamtest::padatr("Colu", "TrayPressures", col, 1);
  const int nt = t.ndata, nc = static_cast<int>(desc.components.size());
  ASSERT_GT(nt, 0);
  std::vector<float> y(static_cast<std::size_t>(nt * nc) + 1, 0.0f), x(y.size(), 0.0f);
  for (auto [attr, v] : {std::pair{"TrayVaporMoleFracs", &y}, std::pair{"TrayLiquidMoleFracs", &x}}) {
    int nd = 0, iuom = 1, idim = 0, ierr = -1;
    PADATR("Colu", 4, attr, static_cast<int>(std::string(attr).size()), col.data(), static_cast<int>(col.size()),
           v->data(), &nd, &iuom, &idim, &ierr);
    ASSERT_EQ(ierr, 0) << attr;
  }
  const struct {
    const char* attr;
    bool vapour;
    int32_t code;
  } rows[] = {{"TrayVapViscosity", true, 1122}, {"TrayVapThermalCond", true, 1121},
              {"TrayLiqViscosity", false, 1222}, {"TrayLiqThermalCond", false, 1221},
              {"TrayLiqSurfTens", false, 1223}};
  for (const auto& r : rows) {
    const auto got = streamtest::padatr("Colu", r.attr, col, 1);
    ASSERT_EQ(got.ierr, 0) << r.attr;
    const std::vector<float>& comp = r.vapour ? y : x;
    for (int tr = 1; tr <= nt; ++tr) {
      const auto at = [&](int i) { return static_cast<double>(comp[static_cast<std::size_t>((tr - 1) * nc + i)]); };
      double sum = 0.0;
      for (int i = 0; i < nc; ++i) sum += at(i);
      if (sum <= 0.0) continue;
      const int32_t s = simdb::ISRNO("WELL-01");
      simdb::SRSET(s, 0);
      flashdrv::setrv(1, t.v[static_cast<std::size_t>(tr - 1)]);
      flashdrv::setrv(2, p.v[static_cast<std::size_t>(tr - 1)]);
      flashdrv::setrv(11, 1.0);
      flashdrv::setrv(14, 0.0);
      flashdrv::setrv(19, r.vapour ? 1.0 : 0.0);
      flashdrv::setrv(25, r.vapour ? 0.0 : 1.0);
      for (int i = 0; i < nc; ++i) {
        const double v = at(i) / sum;
        flashdrv::setcv(flashdrv::Comp::Z, i + 1, v);
        flashdrv::setcv(flashdrv::Comp::Y, i + 1, r.vapour ? v : 0.0);
        flashdrv::setcv(flashdrv::Comp::X, i + 1, r.vapour ? 0.0 : v);
      }
      propmethods::StreamTransport want{};
      int32_t st = -1;
      propmethods::STRMTRANSPORT(s, 0, 0, r.vapour ? r.code : 0, r.vapour ? 0 : r.code, want, st);
      ASSERT_EQ(st, 0) << r.attr << " tray " << tr;
      const double w = r.vapour ? want.vap : want.liq;
      ASSERT_GT(w, 0.0) << r.attr << " tray " << tr;
      EXPECT_NEAR(got.v[static_cast<std::size_t>(tr - 1)], w, 1e-5 * w) << r.attr << " tray " << tr;
    }
  }
}

}  // namespace
