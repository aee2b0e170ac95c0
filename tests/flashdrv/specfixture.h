// Test support for general specifications: the sample gas plant (a
// two-phase stream with free water, WELL-01 = stream 1) with a pure
// methane stream and a stream without a rate added, and specification
// items written from a short description of their header, terms and reals.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../propmethods/builtdb.h"
#include "dbbuild/dbdesc.h"
#include "mevlon511.h"

namespace spectest {

using builtdb::source;

// One term: kind 6 takes konst, kind 1 reads stream property code of the
// stream (0: the current stream) in phase with option word w11.
struct Term {
  int32_t kind = 0, unit = 0;
  double konst = 0.0;
  int32_t stream = 0, code = 0, phase = 0, w11 = 0, w10 = -1;
  std::map<int, int32_t> more;  // further words
};
// One item: type 2 a defined quantity; w5 the option word (100: absolute
// tolerance); op the operator; tolsrc the tolerance source.
struct Item {
  int32_t type = 1, w5 = 0, op = 0, tolsrc = 0, resunit = 0;
  Term t1, t2;
  double target = 0.0, tol = 0.0;
  double param = 0.0;  // the real parameter of the first term (a percent of a curve)
};

inline Term kind(int32_t k) {
  Term t;
  t.kind = k;
  return t;
}
inline Term konst(double v, int32_t unit = 0) {
  Term t = kind(6);
  t.unit = unit;
  t.konst = v;
  return t;
}
inline Term prop(int32_t stream, int32_t code, int32_t phase = 0, int32_t w11 = 0) {
  Term t = kind(1);
  t.stream = stream;
  t.code = code;
  t.phase = phase;
  t.w11 = w11;
  return t;
}

inline std::map<int, int32_t> words(const Term& t) {
  std::map<int, int32_t> w;
  for (int k = 1; k <= 43; ++k) w[k] = 0;
  w[1] = t.kind;
  w[12] = t.unit;
  w[3] = t.stream == 0 ? 1 : 0;
  w[4] = t.stream;
  w[10] = t.w10 >= 0 ? t.w10 : t.phase;
  w[11] = t.w11;
  w[13] = t.code;
  for (const auto& [k, v] : t.more) w[k] = v;
  return w;
}

inline dbbuild::EntityDesc entity(const Item& it, int n) {
  dbbuild::EntityDesc e;
  e.entity.id = "SPEC-" + std::to_string(n);
  e.entity.status = 2;
  auto& in = e.record.integer;
  in.count = 4;
  for (int s = 1; s <= 4; ++s)
    for (int k = 1; k <= 43; ++k) in.values[s][k] = 0;
  in.values[1][1] = it.type;
  in.values[1][5] = it.w5;
  in.values[1][6] = it.op;
  in.values[1][7] = it.tolsrc;
  in.values[2] = words(it.t1);
  in.values[3] = words(it.t2);
  in.values[4][12] = it.resunit;
  auto& re = e.record.real;
  re.count = 1;
  for (int k = 1; k <= 20; ++k) re.values[1][k] = 0.0;
  re.values[1][1] = it.target;
  re.values[1][4] = it.tol;
  re.values[1][15] = it.param;
  re.values[1][18] = it.t1.konst;
  re.values[1][19] = it.t2.konst;
  return e;
}

// The gas plant with the items, written once per program; stream numbers
// of the added streams. Its component index holds the components in their
// order: entry k names component k (N2, CO2, H2S, H2O, C1, C2, ...).
class SpecDb : public ::testing::Test {
 protected:
  static inline int32_t methane = 0, norate = 0, sour = 0;
  static void build(const std::vector<Item>& items, void (*more)(dbbuild::DbDesc&) = nullptr) {
    dir = new std::filesystem::path(builtdb::temp_folder("spc"));
    dbbuild::DbDesc d =
        dbbuild::read_description(source("data/samples/gasplant.json"), source("data/components.tsv"));
    auto& c = d.cases[0];
    const std::size_t nc = d.components.size();
    // Heating values of methane (kJ/kmol, the combustion enthalpies at
    // 25 C with liquid and with vapour water) for the heating-value codes.
    d.components[4].ghv = 890630.0;
    d.components[4].nhv = 802620.0;
    dbbuild::Stream m;
    m.id = "PURE-C1";
    m.reals = {{1, 300.0}, {2, 500.0}, {11, 10.0}, {19, 1.0}, {25, 0.0}, {14, 0.0}, {31, 0.0}};
    m.total.assign(nc, 0.0);
    m.vapour.assign(nc, 0.0);
    m.liquid.assign(nc, 0.0);
    m.total[4] = m.vapour[4] = 1.0;  // C1 at position 5
    c.streams.push_back(m);
    methane = static_cast<int32_t>(c.streams.size());
    dbbuild::Stream r;
    r.id = "NO-RATE";
    r.reals = {{1, 280.0}, {2, 300.0}};
    r.total.assign(nc, 0.0);
    r.total[4] = 1.0;
    c.streams.push_back(r);
    norate = static_cast<int32_t>(c.streams.size());
    dbbuild::Stream g = m;  // 1 mole % of hydrogen sulfide in methane
    g.id = "SOUR-GAS";
    g.total[2] = g.vapour[2] = 0.01;
    g.total[4] = g.vapour[4] = 0.99;
    c.streams.push_back(g);
    sour = static_cast<int32_t>(c.streams.size());
    for (std::size_t i = 0; i < items.size(); ++i) c.specs.push_back(entity(items[i], static_cast<int>(i + 1)));
    // The problem's vapour-pressure temperature: 310.928 K (100 F).
    if (!d.records.contains("GCL")) d.records["GCL"] = dbbuild::default_values(*dbbuild::record_shape("GCL", true));
    d.records["GCL"].reals[1] = 310.928;
    if (more != nullptr) more(d);
    db = new std::string(builtdb::write(d, (*dir / "specs").string()));
  }
  static void TearDownTestSuite() {
    std::filesystem::remove_all(*dir);
    delete dir;
    delete db;
  }
  void SetUp() override {
    builtdb::open(*db);
    int nc = 0, ns = 0, nu = 0, st = 0;
    PAMISC(&nc, &ns, &nu, &st);
  }
  void TearDown() override { PACLOS(); }

  inline static std::filesystem::path* dir = nullptr;
  inline static std::string* db = nullptr;
};

}  // namespace spectest
