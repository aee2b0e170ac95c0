// The flash sweep's judge and its independent models: published T-P
// flashes of two cubic binaries judged right and the same answers moved
// judged wrong; the published two-liquid split of ethyl acetate / water
// under NRTL right as two liquids and wrong as one; saturation points,
// properties and the comparison of two answers; and the activity model's
// K-values against the library's own for the same builder descriptions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../flashdrv/cubicpoint.h"
#include "../kvalfug/kcallcase.h"
#include "flashsweep/judge.h"
#include "flashsweep/model.h"
#include "flashsweep/systems.h"
#include "flashsweep/tablefile.h"

namespace {

using eostest::json;
using flashsweep::Answer;
using flashsweep::Export;
using flashsweep::Judged;
using flashsweep::Model;
using flashsweep::Phase;
using flashsweep::Request;
using flashsweep::Vec;
using flashsweep::Verdict;

std::string text(const std::string& rel) {
  std::ifstream in(builtdb::source(rel));
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

Vec numbers(const std::string& field) {
  std::istringstream in(field);
  Vec v;
  for (double x = 0.0; in >> x;) v.push_back(x);
  return v;
}

// A row of tests/kvalfug/data/cubic_tp_flash.csv with its model.
struct Flash {
  std::string system, eos, state;
  double t = 0.0, p = 0.0, beta = 0.0;
  Vec z, x, y;
  Model model;
};

std::vector<Flash> flashes() {
  const json sys = json::parse(text("tests/kvalfug/data/cubic_systems.json"))["systems"];
  std::ifstream in(builtdb::source("tests/kvalfug/data/cubic_tp_flash.csv"));
  std::string line;
  std::getline(in, line);
  std::vector<Flash> out;
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::stringstream s(line);
    for (std::string c; std::getline(s, c, ',');) f.push_back(c);
    Flash r{f[0], f[1], f[5], std::stod(f[2]), std::stod(f[3]), std::stod(f[6]), numbers(f[4]), numbers(f[7]),
            numbers(f[8]), {}};
    const json& d = sys[r.system];
    const double k = d["kij"].get<double>();
    r.model = flashsweep::cubicmodel(r.eos == "PR", {d["tc"][0].get<double>(), d["tc"][1].get<double>()},
                                     {d["pc"][0].get<double>(), d["pc"][1].get<double>()},
                                     {d["omega"][0].get<double>(), d["omega"][1].get<double>()}, {{0.0, k}, {k, 0.0}});
    out.push_back(r);
  }
  return out;
}

Request tprequest(const Flash& r, Export e = Export::Vflash) {
  Request q;
  q.exp = e;
  q.type = 1;
  q.t = r.t, q.p = r.p, q.z = r.z;
  return q;
}

// The reference answer: the liquid and the vapour of a split, or the feed
// as its single phase.
Answer reference(const Flash& r) {
  Answer a;
  a.t = r.t, a.p = r.p;
  if (r.state == "2PH") {
    a.phases = {{1, 1.0 - r.beta, r.x}, {0, r.beta, r.y}};
  } else {
    a.phases = {{r.state == "V" ? 0 : 1, 1.0, r.z}};
  }
  return a;
}

// The tests' cubic (cubicpoint.h) stands on the model's equations: built
// from the same constants it gives the model's ln phi, root and departures
// (in J rather than kJ) on every reference state, each root.
TEST(FlashSweepModel, CubicIsTheTestsCubic) {
  for (const Flash& r : flashes()) {
    const cubicpoint::Cubic c{r.model.tc, r.model.pc, r.model.omega, r.model.kij, r.eos == "PR"};
    for (const int root : {-1, 0, 1}) {
      double zm = 0.0, zc = 0.0;
      const Vec a = flashsweep::lnphiroot(r.model, r.z, r.t, r.p, root, &zm), b = c.lnphi(r.z, r.t, r.p, root, zc);
      EXPECT_NEAR(zm, zc, 1e-12);
      for (int i = 0; i < 2; ++i) EXPECT_NEAR(a[i], b[i], 1e-10);
      const auto dm = flashsweep::departure(r.model, r.z, r.t, r.p, root);
      const auto dc = c.departure(r.z, r.t, r.p, root);
      EXPECT_NEAR(dm.h * 1000.0, dc.h, 1e-8 * std::fabs(dc.h) + 1e-6);
      EXPECT_NEAR(dm.s * 1000.0, dc.s, 1e-8 * std::fabs(dc.s) + 1e-8);
    }
  }
}

// Every published state judged right, in double and rounded to single
// precision as UFLSH answers.
TEST(FlashSweepJudge, PublishedFlashesAreRight) {
  for (const Flash& r : flashes())
    for (const Export e : {Export::Vflash, Export::Uflsh}) {
      Answer a = reference(r);
      if (e == Export::Uflsh)
        for (Phase& p : a.phases) {
          p.amount = static_cast<float>(p.amount);
          for (double& v : p.x) v = static_cast<float>(v);
        }
      const Judged j = flashsweep::judge(r.model, tprequest(r, e), a);
      EXPECT_EQ(j.verdict, Verdict::Right) << r.system << " " << r.eos << " " << r.t << " K " << r.p << " kPa: " << j.why;
    }
}

// One published split moved each way; the measure that must catch it.
TEST(FlashSweepJudge, MovedAnswersAreWrong) {
  const std::vector<Flash> all = flashes();
  const Flash& r = *std::find_if(all.begin(), all.end(), [](const Flash& f) { return f.state == "2PH" && f.beta > 0.3 && f.beta < 0.7; });
  struct Case {
    const char* what;
    void (*move)(Answer&);
    const char* because;
  };
  const Case cases[] = {
      {"vapour fraction +1e-3", [](Answer& a) { a.phases[1].amount += 1e-3, a.phases[0].amount -= 1e-3; }, "balance"},
      {"liquid composition by 1e-3", [](Answer& a) { a.phases[0].x[0] += 1e-3, a.phases[0].x[1] -= 1e-3; }, "balance"},
      // Both phases moved so that the balance still holds: only the fugacities tell.
      {"compositions along the balance",
       [](Answer& a) {
         const double d = 1e-3, b = a.phases[1].amount;
         a.phases[0].x[0] += d, a.phases[0].x[1] -= d;
         a.phases[1].x[0] -= d * (1.0 - b) / b, a.phases[1].x[1] += d * (1.0 - b) / b;
       },
       "ln f gap"},
      {"one liquid, the feed", [](Answer& a) { a.phases = {{1, 1.0, Vec{}}}; }, "unstable"},
      {"a temperature not held", [](Answer& a) { a.t += 0.01; }, "T moved"},
      {"a phase's fractions summing to 1.001", [](Answer& a) { a.phases[1].x[0] += 1e-3; }, "balance"}};
  for (const Case& c : cases) {
    Answer a = reference(r);
    c.move(a);
    if (a.phases[0].x.empty()) a.phases[0].x = r.z;
    const Judged j = flashsweep::judge(r.model, tprequest(r), a);
    EXPECT_EQ(j.verdict, Verdict::Wrong) << c.what;
    EXPECT_NE(j.why.find(c.because), std::string::npos) << c.what << ": " << j.why;
  }
  Answer failed = reference(r);
  failed.status = 1;
  EXPECT_EQ(flashsweep::judge(r.model, tprequest(r), failed).verdict, Verdict::Failed);
}

// Saturation points from the published splits: the liquid x is at its
// bubble point with the incipient vapour y, the vapour y at its dew point
// with the incipient liquid x. Right as published, with the incipient
// phase (as UFLSH answers) and without it (VFLASH gives none: the trial
// phase that ends nearest the feed's plane stands for it); wrong with P
// 0.1 % off (the incipient phase off the feed's plane by about 1e-3 in
// ln f). Without the incipient phase P is moved 1 %: the trial follows P,
// so its tm changes to second order where the phases lie close. The dew
// point of ethane / n-heptane at 450 K and 6,000 kPa lies near the
// cricondenbar, where its tm stays within 1e-4 over several per cent of P
// (the judge measures the boundary in tm, as the point search measures it
// in ln f): not moved.
TEST(FlashSweepJudge, SaturationPoints) {
  for (const Flash& r : flashes()) {
    if (r.state != "2PH") continue;
    for (const bool dew : {false, true})
      for (const bool given : {true, false}) {
        Request q;
        q.type = dew ? 4 : 6;
        q.t = r.t, q.z = dew ? r.y : r.x;
        Answer a;
        a.t = r.t, a.p = r.p;
        a.phases = {{dew ? 0 : 1, 1.0, q.z}};
        if (given) a.phases.push_back({dew ? 1 : 0, 0.0, dew ? r.x : r.y});
        const Judged j = flashsweep::judge(r.model, q, a);
        EXPECT_EQ(j.verdict, Verdict::Right) << r.system << " " << r.eos << " " << r.t << " K " << r.p << " kPa " << dew
                                             << given << ": " << j.why;
        if (!given && dew && r.system == "C2-NC7" && r.t == 450.0) continue;
        a.p *= given ? 1.001 : 1.01;
        EXPECT_EQ(flashsweep::judge(r.model, q, a).verdict, Verdict::Wrong)
            << r.system << " " << r.eos << " " << r.t << " K " << r.p << " kPa " << dew << given;
      }
  }
}

// Ethyl acetate / water by NRTL at 305 K and 50 kPa, feed (0.3008,
// 0.6992): two liquids of 0.4940 and 0.0850 ethyl acetate, 53/47 (the data
// README). The split on the model by substitution from those values.
TEST(FlashSweepJudge, NrtlTwoLiquids) {
  Model m = flashsweep::activitymodel(text("tools/flashsweep/data/activity/EAWNRTL.json"));
  ASSERT_TRUE(m.llmethod);
  const double t = 305.0, p = 50.0;
  const Vec z{0.3008, 0.6992};
  Vec x1{0.4940, 0.5060}, x2{0.0850, 0.9150};
  double b = 0.53;
  for (int it = 0; it < 500; ++it) {
    const Vec g1 = flashsweep::lngamma(m, x1, t), g2 = flashsweep::lngamma(m, x2, t);
    const Vec k{std::exp(g2[0] - g1[0]), std::exp(g2[1] - g1[1])};  // x1 / x2
    // Rachford-Rice of a binary: sum z (K - 1) / (1 + b (K - 1)) = 0.
    b = -(z[0] * (k[0] - 1.0) + z[1] * (k[1] - 1.0)) / ((k[0] - 1.0) * (k[1] - 1.0));
    for (int i = 0; i < 2; ++i) {
      x2[i] = z[i] / (1.0 + b * (k[i] - 1.0));
      x1[i] = k[i] * x2[i];
    }
  }
  EXPECT_NEAR(x1[0], 0.4940, 5e-4);
  EXPECT_NEAR(x2[0], 0.0850, 5e-4);
  EXPECT_NEAR(b, 0.53, 5e-3);
  Request q;
  q.t = t, q.p = p, q.z = z;
  Answer two;
  two.t = t, two.p = p;
  two.phases = {{1, b, x1}, {2, 1.0 - b, x2}};
  const Judged right = flashsweep::judge(m, q, two);
  EXPECT_EQ(right.verdict, Verdict::Right) << right.why;
  Answer one = two;
  one.phases = {{1, 1.0, z}};
  const Judged wrong = flashsweep::judge(m, q, one);
  EXPECT_EQ(wrong.verdict, Verdict::Wrong);
  EXPECT_LT(wrong.tpd, -1e-3);
  m.llmethod = false;
  EXPECT_NE(flashsweep::judge(m, q, one).why.find("second liquid"), std::string::npos);
}

// Answers of the landed library as the sweep wrote them
// (data/judgerows.tsv): each judged again on its system's model gets the
// verdict its row holds, and a wrong one names the reason the row gives.
TEST(FlashSweepJudge, LibraryAnswers) {
  for (const flashsweep::Row& r : flashsweep::readrows(builtdb::source("tests/flashguard/data/judgerows.tsv"))) {
    const Model& m = flashsweep::findstream(flashsweep::findsystem(r.q.system), r.q.stream).model;
    const Judged j = flashsweep::judge(m, r.q, r.a);
    EXPECT_EQ(j.verdict, r.j.verdict) << "request " << r.q.id << ": " << j.why;
    EXPECT_NE(j.why.find(r.j.why), std::string::npos) << "request " << r.q.id << ": " << j.why;
  }
}

// The properties of a phase: Z of the model's root; Cp against a central
// difference of H = a + b T + c T^2.
TEST(FlashSweepJudge, PropertiesAndHeatCapacity) {
  const Flash r = flashes().front();
  Request q;
  q.exp = Export::Vprops;
  q.type = 1;
  Answer a;
  a.t = 300.0, a.p = 500.0;
  a.phases = {{0, 1.0, r.z}};
  double z = 0.0, zl = 0.0;
  flashsweep::lnphiroot(r.model, r.z, a.t, a.p, 1, &z);
  flashsweep::lnphiroot(r.model, r.z, a.t, a.p, -1, &zl);
  ASSERT_GT(z - zl, 0.1);  // three roots: the vapour's is judged
  a.props = {a.t, a.p, 0, 0, 0, 0, z, 0, 0};
  EXPECT_EQ(flashsweep::judge(r.model, q, a).verdict, Verdict::Right);
  a.props[6] = z + 1e-5;
  EXPECT_EQ(flashsweep::judge(r.model, q, a).verdict, Verdict::Wrong);
  const auto h = [](double t) { return -2.0e7 + 3.0e4 * t + 40.0 * t * t; };
  const double t = 350.0, cp = 3.0e4 + 80.0 * t;
  EXPECT_TRUE(flashsweep::cpmatches(cp, h(t - 0.1), h(t + 0.1), 0.1));
  EXPECT_FALSE(flashsweep::cpmatches(1.01 * cp, h(t - 0.1), h(t + 0.1), 0.1));
}

// Two answers of one request: the same within the flash's tolerances, or
// moved.
TEST(FlashSweepJudge, SameWithin) {
  const std::vector<Flash> all = flashes();
  const Flash& r = *std::find_if(all.begin(), all.end(), [](const Flash& f) { return f.state == "2PH"; });
  struct Case {
    const char* what;
    void (*move)(Answer&);
    bool same;
  };
  const Case cases[] = {{"T by 0.005 K", [](Answer& a) { a.t += 0.005; }, true},
                        {"T by 0.05 K", [](Answer& a) { a.t += 0.05; }, false},
                        {"x by 5e-5", [](Answer& a) { a.phases[0].x[0] += 5e-5; }, true},
                        {"x by 5e-4", [](Answer& a) { a.phases[0].x[0] += 5e-4; }, false},
                        {"phases listed the other way", [](Answer& a) { std::swap(a.phases[0], a.phases[1]); }, true},
                        {"one phase fewer", [](Answer& a) { a.phases.pop_back(); }, false},
                        {"failed", [](Answer& a) { a.status = 1; }, false}};
  for (const Case& c : cases) {
    Answer b = reference(r);
    c.move(b);
    EXPECT_EQ(flashsweep::samewithin(reference(r), b, tprequest(r)), c.same) << c.what;
  }
}

// The activity model's K-values, gamma Psat / P, against the library's
// K-value entry on the database the builder writes from the same
// description, at temperatures inside the vapour-pressure range and
// beyond its upper limit. The entry is asked for the K-values of the
// liquid as one phase (option digit 4): by default a set with a
// liquid-liquid method splits an unstable liquid first, while the judge
// takes every answered liquid as one phase.
class FlashSweepKvalues : public kvtest::KEntryTest {};

TEST_F(FlashSweepKvalues, ActivityModelsAsTheLibrary) {
  for (const char* name : {"EAWNRTL", "ACWILS", "WBZUNIQ", "WEEANRTL"}) {
    const std::string desc = text(std::string("tools/flashsweep/data/activity/") + name + ".json");
    const Model m = flashsweep::activitymodel(desc);
    open(json::parse(desc), name);
    select(1);
    const std::size_t n = m.names.size();
    for (const double t : {300.0, 350.0, 580.0}) {
      Vec x(n), y(n, 1.0 / static_cast<double>(n));
      for (std::size_t i = 0; i < n; ++i) x[i] = (1.0 + static_cast<double>(i)) / (0.5 * n * (n + 1.0));
      kvtest::Call c;
      c.koption = 1001;
      c.run(y, x, t, 120.0);
      ASSERT_EQ(c.status, 0) << name;
      const Vec l = flashsweep::lnphi(m, x, t, 120.0, 1), v = flashsweep::lnphi(m, y, t, 120.0, 0);
      for (std::size_t i = 0; i < n; ++i) EXPECT_NEAR(std::log(c.k[i]), l[i] - v[i], 1e-8) << name << " " << t << " " << i;
    }
    PACLOS();
    opened = false;
  }
}

}  // namespace
