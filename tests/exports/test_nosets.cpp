// A database without any method set (the sample "small"): it opens, its
// counts and the values its stream records hold are read, and the requests
// that need a method set answer their failure status instead of ending the
// run; another database opens after it.
#include <algorithm>
#include <fstream>
#include <string>

#include "exportsfixture.h"
#include "platform/stop.h"
#include "simdb/srslot.h"
#include "streamprops/phasepropvec.h"

namespace {

using namespace exptest;

class NoSetsTest : public ExportsTest {
 protected:
  void SetUp() override {
    ExportsTest::SetUp();
    platform::set_stop_action(platform::throw_on_stop);
  }
  void TearDown() override {
    ExportsTest::TearDown();
    platform::set_stop_action(nullptr);
  }

  // The sample's description with a record for its stream LIQUID (the
  // sample names its streams only), still without method sets.
  std::string small() {
    std::ifstream in(source("data/samples/small.json"));
    json d = json::parse(in);
    d["cases"][0]["streams"][2] = json{{"id", "LIQUID"}, {"status", 2},         {"temperature", 280.0},
                                       {"pressure", 3000.0}, {"flow", 10.0},
                                       {"composition", json{{"WATER", 0.25}, {"METHANE", 0.75}}}};
    return build(d, "small");
  }
};

TEST_F(NoSetsTest, OpensReadsStoredValuesAndFailsWhatNeedsASet) {
  try {
    int iout = 0, ierr = -1;
    open(small(), iout, ierr);
    ASSERT_EQ(ierr, 0);
    int ncomp = -1, nstrm = -1, nunit = -1, istat = -1;
    PAMISC(&ncomp, &nstrm, &nunit, &istat);
    EXPECT_EQ(istat, 0);
    EXPECT_EQ(ncomp, 2);
    EXPECT_EQ(nstrm, 1);
    EXPECT_EQ(nunit, 0);

    // What the stream's record holds (set-1 units: K, kPa, mole fractions).
    float v[4] = {};
    int ndata = 1, iuom = 1, idim = 0;
    padatr({"STREAM", "Temperature", "LIQUID"}, v, ndata, iuom, idim, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_FLOAT_EQ(v[0], 280.0f);
    ndata = 4;
    padatr({"STREAM", "TotalComposition", "LIQUID"}, v, ndata, iuom, idim, ierr);
    EXPECT_EQ(ierr, 0);
    ASSERT_EQ(ndata, 2);
    EXPECT_FLOAT_EQ(v[0], 0.25f);
    EXPECT_FLOAT_EQ(v[1], 0.75f);
    // What needs the properties of a method set is missing.
    for (const char* attr : {"VapMolarEnthalpy", "BulkMolecularWeight", "TotalMolarEntropy"}) {
      ndata = 1;
      v[0] = -1.0f;
      padatr({"STREAM", attr, "LIQUID"}, v, ndata, iuom, idim, ierr);
      EXPECT_EQ(ierr, 1) << attr;
      EXPECT_EQ(v[0], 0.0f) << attr;
    }

    // UFLSH type 1 of a feed of both components: failed, outputs zero.
    float feed[210] = {}, vap[210], liq[210], wat[210], k[200];
    feed[0] = 1.0f;
    feed[1] = 300.0f;
    feed[2] = 1000.0f;
    feed[10] = 0.5f;
    feed[11] = 0.5f;
    int type = 1, status = -1;
    vap[0] = liq[0] = wat[0] = k[0] = -1.0f;
    UFLSH(feed, vap, liq, wat, k, &type, &status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(vap[0], 0.0f);
    EXPECT_EQ(k[0], 0.0f);

    // VFLASH and VPROPS with the stream's method set, which the database does not hold.
    int debug = 0, nc = 2, iesti = 1, maxit = 10, phase = 1, nprops = 9;
    double t = 300.0, p = 1.0e6, zero = 0.0, z[2] = {0.5, 0.5}, out[11] = {}, c[3][2] = {}, props[9] = {};
    const std::string id = "LIQUID";
    VFLASH(&debug, id.data(), static_cast<int>(id.size()), &t, &p, &zero, &zero, &zero, z, &type, &nc, &iesti, &zero,
           &zero, &maxit, &zero, &out[0], &out[1], &out[2], &out[3], &out[4], &out[5], &out[6], &out[7], &out[8],
           &out[9], &out[10], c[0], c[1], c[2], &ierr);
    EXPECT_EQ(ierr, -2);
    VPROPS(&debug, id.data(), static_cast<int>(id.size()), &t, &p, z, &phase, &nc, &nprops, props, &ierr);
    EXPECT_EQ(ierr, -3);

    // The tray properties of a column evaluate its tray streams and their
    // entropies in each tray's method set: without one they fail.
    std::vector<double> vapv(60, 7.0), liqv(60, 7.0), s(1, 7.0);
    int32_t st = -1;
    streamprops::PHASEPROPVEC(simdb::ISRNO("LIQUID"), vapv, liqv, st);
    EXPECT_EQ(st, 1);
    EXPECT_EQ(vapv[11], 7.0);
    const int32_t sets[1] = {1};
    const double tt[1] = {280.0}, pp[1] = {3000.0}, xx[2] = {0.25, 0.75};
    streamprops::TRAYENTROPY(2, sets, tt, pp, xx, s, st);
    EXPECT_EQ(st, 1);
    EXPECT_EQ(s[0], 0.0);
    PACLOS();
  } catch (const platform::RunStopped& s) {
    FAIL() << "the run ended: " << s.text;
  }
  EXPECT_TRUE(std::none_of(observed().begin(), observed().end(),
                           [](const std::string& l) { return l.find("1990020003") != std::string::npos; }));

  // Another database, with method sets, opens and flashes after it.
  int ncomp = 0, nstrm = 0, nunit = 0;
  open_counted(sample(), ncomp, nstrm, nunit);
  float feed[210] = {}, vap[210], liq[210], wat[210], k[200];
  feed[0] = 1.0f;
  feed[1] = 300.0f;
  feed[2] = 1000.0f;
  feed[10 + 5] = 1.0f;  // methane, the sample's fifth component
  int type = 1, status = -1;
  UFLSH(feed, vap, liq, wat, k, &type, &status);
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(vap[0] + liq[0], 1.0f, 1e-6f) << "the products hold the feed";
}

}  // namespace
