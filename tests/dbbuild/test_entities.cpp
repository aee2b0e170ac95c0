// The builder's entities: a description with every section written and read
// back through the library's own routines (streams by id, units with their
// data blocks read as the attribute tables address them, method sets
// selected and their method data, specifications, control items,
// reactions, component lists), the refusals, the component data file
// against independent reference values, and the sample database "small gas
// plant" opened with the post-open set-up and checked for its counts and
// its mass and energy balances.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "../simdb/dbfixture.h"
#include "access/undata.h"
#include "datamgr/coremem.h"
#include "datamgr/fbindex.h"
#include "datamgr/sbio.h"
#include "datamgr/sbtables.h"
#include "datamgr/workarray.h"
#include "dbbuild/components.h"
#include "dbbuild/cubicdata.h"
#include "propmethods/methodcodes.h"
#include "propmethods/methodset.h"
#include "propmethods/methsets.h"
#include "simdb/compdir.h"
#include "simdb/compids.h"
#include "simdb/gvalues.h"
#include "simdb/postopen.h"
#include "simdb/probdims.h"
#include "simdb/reccase.h"
#include "simdb/recproblem.h"
#include "simdb/rxcurrent.h"
#include "simdb/rxslot.h"
#include "simdb/solstat.h"
#include "simdb/srcurrent.h"
#include "simdb/srslot.h"
#include "simdb/srsub.h"
#include "simdb/unslot.h"
#include "simdb/vscurrent.h"
#include "simdb/vsslot.h"

namespace {

namespace fs = std::filesystem;
using datamgr::dw;
using datamgr::iw;

const std::string kComponents = std::string(MEVLON_SOURCE_DIR) + "/data/components.tsv";

class Entities : public dbtest::DbTest {
 protected:
  // Writes the description, its "library" components taken from the
  // component data file.
  std::string build_lib(const std::string& json, const std::string& sub = "db") {
    return dbbuild::write_database(dbbuild::parse_description(json, kComponents), (dir / sub).string(), options());
  }
};

// The unit of the current case whose id is id; 0 when none.
int32_t unit_no(const std::string& id) {
  for (int32_t u = 1; u <= simdb::IUNNOU(); ++u) {
    if (simdb::KUNID(u) == id) return u;
  }
  return 0;
}

// Values of the fetched data block as the attribute tables address them:
// B[n] is word n of the unit data buffer; I(n; k) and R(n; k) element k of
// the integer or real vector whose offset is B[n].
int32_t B(int32_t n) { return iw(int64_t{accessif::UNITDATA.handle} + n); }
int32_t I(int32_t n, int32_t k) { return iw(int64_t{accessif::UNITDATA.handle} + B(n) + k); }
double R(int32_t n, int32_t k) { return dw((int64_t{accessif::UNITDATA.handle} + B(n)) / 2 + k); }
int32_t S(int32_t sector, int32_t k) { return iw(int64_t{accessif::SYSBASE(sector)} + k); }

// Main-record real k and composition value p (sector 2 total, 3 vapour,
// 4 liquid) of the primary current stream.
double main_real(int k) { return dw(int64_t{simdb::srcurrent(2).real[0]} + k); }
double comp(int sector, int p) { return dw(int64_t{simdb::srcurrent(2).real[sector - 1]} + p); }

// Reads the stored block of key and length into a new core area, current;
// returns the area, to be freed by the caller.
int32_t read_block(int32_t key, int32_t length) {
  const int32_t h = datamgr::ICMGTI(length, 0);
  datamgr::SBWRD(h, length, key);
  return h;
}

const char* const kEverySection = R"({
  "name": "ENT",
  "components": [
    {"id": "METHANE", "library": "C1"},
    {"id": "PROPANE", "library": "C3", "sg": 0.51},
    {"id": "WATER", "library": "H2O"}
  ],
  "problem": {"output_status": 1, "th": {"int1": {"1": 3}}},
  "method_sets": [
    {"name": "PR", "codes": {"1": 102, "6": 102, "7": 102}, "options": {"1": 100000}, "set_options": {"1": 3},
     "method_data": [{"records": [1, 6, 7], "eos": "PR"},
                     {"records": [12], "block": {"integer": [[5, 6]], "real": [[1.5, 2.5]]}}]},
    {"name": "IDEAL", "incomplete": true, "codes": [1]}
  ],
  "control_items": [
    {"id": "CTL-1", "record": {"integer": [[11, 12]], "real": [[0.5]]}},
    {"id": "CTL-2", "status": 1}
  ],
  "cases": [{
    "streams": [
      {"id": "FEED", "description": "Feed gas to the drum", "temperature": 300.0, "pressure": 5000.0,
       "flow": 100.0, "vapour_fraction": 0.9, "liquid_fraction": 0.1, "method_set": 1, "ints": {"8": 2},
       "composition": {"METHANE": 0.9, "PROPANE": 0.08, "WATER": 0.02},
       "vapour": [0.95, 0.05], "liquid": {"PROPANE": 0.6, "METHANE": 0.4},
       "subrecords": [{"kind": 7, "reals": {"2": [301.0, 120.5]}}]},
      {"id": "GAS", "temperature": 280.0, "flow": 90.0, "composition": [0.95, 0.05, 0.0]},
      {"id": "LIQ", "temperature": 280.0, "flow": 10.0, "reals": {"95": -7.5}},
      {"id": "NAMEONLY", "status": 1},
      "BARE"
    ],
    "units": [
      {"id": "DRUM", "type": 10001, "description": "Flash drum", "flags": 7, "words": {"3": 33},
       "feeds": ["FEED"], "products": ["GAS", {"stream": "LIQ", "tray": 3, "code": 1}],
       "items": [[1, 2, 3, 4]],
       "data": {"real": {"count": 21}, "system": {"23": {"3": "FEED", "6": "GAS"}},
                "at": {"R109": {"4": 280.0, "8": 4900.0, "12": -1234.5}}}},
      {"id": "COMP", "type": 10005, "done": 0, "requested": 0,
       "data": {"integer": {"count": 47}, "real": {"count": 8}, "diskptrs": 2,
                "blocks": [{"real": {"2": [7.25]}}],
                "at": {"I119": {"2": 1, "9": "GAS"}, "R181": {"46": 4321.0}}}}
    ],
    "specs": [{"id": "SPEC-1", "record": {"integer": [[7]], "system": [[70]]}}],
    "reaction_sets": [{"id": "RSET", "block": {"integer": [[1], [2]]}}],
    "reactions": [{"id": "RX-1", "set": "RSET", "word2": 5, "record": {"integer": [[9]], "real": [[0.25]]}}]
  }]
})";

TEST_F(Entities, EverySectionIsWrittenAndReadBack) {
  open(build_lib(kEverySection));
  using namespace simdb;

  // Components in the units of the record, from the data file and the description.
  struct Comp {
    int p;
    double mw, sg, pc, vc, hform;
    int32_t library;
  };
  for (const Comp& c : std::vector<Comp>{{1, 16.043, 0.3, 4599.0, 0.0986, -74520.0, kIntMissing},
                                         {2, 44.097, 0.51, 4248.0, 0.2, -104680.0, kIntMissing},
                                         {3, 18.015, 1.0, 22064.0, 0.05595, -241818.0, 16020200}}) {
    SCOPED_TRACE(c.p);
    EXPECT_EQ(iw(int64_t{COMPDIR.intpos[0]} + c.p), c.library);
    EXPECT_DOUBLE_EQ(dw(int64_t{COMPDIR.realpos[0]} + c.p), c.mw);
    EXPECT_DOUBLE_EQ(dw(int64_t{COMPDIR.realpos[1]} + c.p), c.sg);
    EXPECT_DOUBLE_EQ(dw(int64_t{COMPDIR.realpos[5]} + c.p), c.pc);
    EXPECT_DOUBLE_EQ(dw(int64_t{COMPDIR.realpos[6]} + c.p), c.vc);
    EXPECT_DOUBLE_EQ(dw(int64_t{COMPDIR.realpos[16]} + c.p), c.hform);
  }
  EXPECT_EQ(outputstatus(), 1);

  // Streams by id: numbers in the order given, status, main values and compositions.
  struct Str {
    const char* id;
    int32_t number, status;
    double t, flow;
    std::vector<double> total;
  };
  const double M = kRealMissing;
  for (const Str& s : std::vector<Str>{{"FEED", 1, 2, 300.0, 100.0, {0.9, 0.08, 0.02}},
                                       {"GAS", 2, 2, 280.0, 90.0, {0.95, 0.05, 0.0}},
                                       {"LIQ", 3, 2, 280.0, 10.0, {M, M, M}},
                                       {"NAMEONLY", 4, 1, 0, 0, {}},
                                       {"BARE", 5, 2, 0, 0, {}}}) {
    SCOPED_TRACE(s.id);
    ASSERT_EQ(ISRNO(s.id), s.number);
    EXPECT_EQ(ISRSTA(s.number), s.status);
    if (s.total.empty()) continue;
    SRSET(s.number, 12);
    EXPECT_EQ(main_real(1), s.t);
    EXPECT_EQ(main_real(11), s.flow);
    for (int p = 1; p <= 3; ++p) EXPECT_EQ(comp(2, p), s.total[static_cast<std::size_t>(p - 1)]) << p;
    SRFREE(s.number, 0);
  }
  SRSET(1, 12);
  const SrCurrentSet& feed = srcurrent(2);
  EXPECT_EQ(main_real(2), 5000.0);
  EXPECT_EQ(main_real(19), 0.9);
  EXPECT_EQ(main_real(25), 0.1);
  EXPECT_EQ(iw(int64_t{feed.int1} + 20), 1);
  EXPECT_EQ(iw(int64_t{feed.int1} + 8), 2);
  EXPECT_EQ((std::vector<double>{comp(3, 1), comp(3, 2), comp(3, 3)}), (std::vector<double>{0.95, 0.05, 0.0}));
  EXPECT_EQ((std::vector<double>{comp(4, 1), comp(4, 2), comp(4, 3)}), (std::vector<double>{0.4, 0.6, 0.0}));
  int32_t status = -1;
  SRSUBIO(1, 7, 2, status);
  ASSERT_EQ(status, 0);
  datamgr::SBSETC(SRPOINTERS.k7handle);
  EXPECT_EQ(dw(int64_t{datamgr::sbpos(datamgr::kSbReal, 2)} + 2), 120.5);
  SRFREE(1, 0);
  EXPECT_EQ(SRDESC(1), "Feed gas to the drum");
  SRSET(3, 12);
  EXPECT_EQ(main_real(95), -7.5);
  SRFREE(3, 0);

  // Units by id with their type codes, records and data blocks.
  ASSERT_EQ(IUNNOU(), 2);
  const int32_t drum = unit_no("DRUM"), comp_unit = unit_no("COMP");
  ASSERT_EQ(drum, 1);
  ASSERT_EQ(comp_unit, 2);
  EXPECT_EQ(KUNTYP(drum), 10001);
  EXPECT_EQ(KUNTYP(comp_unit), 10005);
  EXPECT_EQ(UNDESC(drum), "Flash drum");
  UNSET(drum, 12);
  EXPECT_EQ((std::vector<int32_t>{iw(int64_t{uncurrent(2).int1} + 1), iw(int64_t{uncurrent(2).int1} + 2),
                                  iw(int64_t{uncurrent(2).int1} + 3), iw(int64_t{uncurrent(2).int1} + 10)}),
            (std::vector<int32_t>{7, 1, 33, 1}));
  UNFREE(drum, 0);
  int32_t flags = 0;
  accessif::UNDATAFETCH(drum, 3, flags);
  EXPECT_EQ(flags, 7);
  EXPECT_EQ(iw(int64_t{accessif::UNITDATA.VATBASE} + 3), 3);
  EXPECT_EQ(R(109, 4), 280.0);
  EXPECT_EQ(R(109, 8), 4900.0);
  EXPECT_EQ(R(109, 12), -1234.5);
  EXPECT_EQ(accessif::HDRWORD(51), 1);
  EXPECT_EQ(accessif::HDRWORD(52), 2);
  EXPECT_EQ(S(11, 1), 1);
  EXPECT_EQ(S(12, 1), 2);
  EXPECT_EQ(S(12, 2), 3 + 3 * 10000 + 100000000);
  EXPECT_EQ(S(23, 3), 1);
  EXPECT_EQ(S(23, 6), 2);
  UNFREE(drum, 0);
  accessif::UNDATAFETCH(comp_unit, 3, flags);
  EXPECT_EQ(I(119, 2), 1);
  EXPECT_EQ(I(119, 9), 2);
  EXPECT_EQ(R(181, 46), 4321.0);
  // The block named by its first disk pointer; the second names none.
  const int32_t dp = accessif::UNITDATA.dpbase;
  EXPECT_EQ(iw(int64_t{dp} + 9 + 8), kNone);
  int32_t child = read_block(iw(int64_t{dp} + 8), iw(int64_t{dp} + 4));
  EXPECT_EQ(dw(int64_t{datamgr::sbpos(datamgr::kSbReal, 2)} + 1), 7.25);
  datamgr::CMFREI(child);
  UNFREE(comp_unit, 0);
  UNSET(comp_unit, 12);
  EXPECT_EQ(iw(int64_t{uncurrent(2).int1} + 2), 0);
  EXPECT_EQ(iw(int64_t{uncurrent(2).int1} + 10), 0);
  UNFREE(comp_unit, 0);

  // Method sets: selected and loaded, their codes, options and method data.
  EXPECT_EQ(thsethighest(), 2);
  int32_t d1 = 0, d2 = 0, d3 = 0, d4 = 0;
  propmethods::THSETSELECT(d1, d2, d3, d4, 2);
  EXPECT_EQ(propmethods::methlist(1), 1);
  propmethods::THSETSELECT(d1, d2, d3, d4, 1);
  EXPECT_EQ(propmethods::methlist(1), 102);
  EXPECT_EQ(propmethods::methlist(7), 102);
  EXPECT_EQ(propmethods::optlist(1), 100000);
  EXPECT_EQ(propmethods::setoption(1), 3);
  EXPECT_EQ(propmethods::THSETHEAD.fwpos, 3);  // free water on, at water's position
  const auto& kv = propmethods::METHODCODES.kvalue;
  ASSERT_NE(kv.key, kNone);
  EXPECT_EQ(propmethods::METHODCODES.vapenth.key, kv.key);  // one block for positions 1, 6 and 7
  // Peng and Robinson (1976) at the equation's critical point: b = Omega_b R Tc / Pc,
  // sqrt(a) = sqrt(Omega_a) R Tc / sqrt(Pc) with Omega_b = 0.0777960739038885 and
  // Omega_a = 0.457235528921382, the triple root of the cubic (Peng and Robinson, Ind.
  // Eng. Chem. Fundam. 15 (1976) 59 give them rounded to 0.07780 and 0.45724);
  // kappa = 0.37464 + 1.54226 w - 0.26992 w^2; R = 8.314471. Methane, propane and water
  // of data/components.tsv.
  int32_t h = read_block(kv.key, kv.length);
  const int64_t r1 = datamgr::sbpos(datamgr::kSbReal, 1), i1 = datamgr::sbpos(datamgr::kSbInteger, 1);
  EXPECT_EQ(dw(r1 + 1), std::sqrt(2.0) - 1.0);
  EXPECT_EQ(dw(r1 + 2), -1.0 - std::sqrt(2.0));
  const double tc[] = {190.56, 369.83, 647.14}, pc[] = {4599.0, 4248.0, 22064.0}, w[] = {0.011, 0.152, 0.344};
  for (int i = 0; i < 3; ++i) {
    const double r = 8.314471, sqrta = std::sqrt(0.457235528921382) * r * tc[i] / std::sqrt(pc[i]);
    const double b = 0.0777960739038885 * r * tc[i] / pc[i], kappa = 0.37464 + (1.54226 - 0.26992 * w[i]) * w[i];
    EXPECT_NEAR(dw(r1 + 3 + i), sqrta, 1e-14 * sqrta) << i;
    EXPECT_NEAR(dw(r1 + 6 + i), b, 1e-14 * b) << i;
    EXPECT_NEAR(dw(r1 + 9 + 3 * i), kappa, 1e-15) << i;
    EXPECT_EQ(dw(r1 + 10 + 3 * i), 0.0);
    EXPECT_EQ(dw(r1 + 11 + 3 * i), 0.0);
  }
  EXPECT_EQ(dw(r1 + 2 + 5 * 3 + 1), 190.56);                                // Tc of methane (block D)
  EXPECT_EQ(datamgr::sbcount(datamgr::kSbReal, 1), 2 + 6 * 3 + 3 * 3);      // pair data of three pairs
  EXPECT_EQ((std::vector<int32_t>{iw(i1 + 1), iw(i1 + 3), iw(i1 + 4), iw(i1 + 5), iw(i1 + 6)}),
            (std::vector<int32_t>{1, 1, 2, 0, 0}));  // form codes; cache mode 2, not valid
  datamgr::CMFREI(h);
  h = read_block(propmethods::mddir(12, propmethods::kDirKey), propmethods::mddir(12, propmethods::kDirLength));
  EXPECT_EQ(iw(int64_t{datamgr::sbpos(datamgr::kSbInteger, 1)} + 2), 6);
  EXPECT_EQ(dw(int64_t{datamgr::sbpos(datamgr::kSbReal, 1)} + 2), 2.5);
  datamgr::CMFREI(h);

  // Specifications, control items, reaction sets and reactions.
  VSSET(1, 12);
  EXPECT_EQ(iw(int64_t{VSCURRENT.intpos[0]} + 1), 7);
  EXPECT_EQ(iw(int64_t{VSCURRENT.system1} + 1), 70);
  NCSET(1, 12);
  EXPECT_EQ(iw(int64_t{VSCURRENT.intpos[0]} + 2), 12);
  EXPECT_EQ(dw(int64_t{VSCURRENT.real1} + 1), 0.5);
  int32_t entry = 0, word = 0;
  datamgr::BLOCKPTR p;
  datamgr::FBINAM(datamgr::kFbiGet, NCREC.h.index, "CTL-2", datamgr::kFbiMustExist, entry, p, std::span(&word, 1),
                  status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(entry, 2);
  EXPECT_EQ(word, 1);
  EXPECT_EQ(IRSNO("RSET"), 1);
  ASSERT_EQ(IRXNO("RSET", "RX-1"), 1);
  RXSET(1, 12);
  EXPECT_EQ(iw(int64_t{RXCURRENT.set[1].intpos[0]} + 1), 9);
  EXPECT_EQ(dw(int64_t{RXCURRENT.set[1].realpos[0]} + 1), 0.25);
  int32_t data[4] = {};
  datamgr::FText<24> key;
  datamgr::FBINUM(datamgr::kFbiGet, RXREC.h.index, 1, key.sp(), p, data, status);
  EXPECT_EQ((std::vector<int32_t>(data, data + 4)), (std::vector<int32_t>{2, 5, 1, 1}));
  RXSGET(1, 1, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(iw(int64_t{RXCURRENT.loaded[0].int2} + 1), 2);
  close();
}

// The critical constants of a cubic P = R T/(v - b) - a/((v - d1 b)(v - d2 b)):
// closed forms for van der Waals (27/64, 1/8) and Soave-Redlich-Kwong
// (1/(9 (2^(1/3) - 1)), (2^(1/3) - 1)/3); Peng-Robinson's to 15 digits.
TEST(CubicCritical, ConstantsOfTheTripleRoot) {
  struct Case {
    double d1, d2, omegaa, omegab;
  };
  const double c = std::cbrt(2.0) - 1.0;
  for (const Case& k : {Case{0.0, 0.0, 27.0 / 64.0, 0.125}, Case{0.0, -1.0, 1.0 / (9.0 * c), c / 3.0},
                        Case{-1.0 + std::sqrt(2.0), -1.0 - std::sqrt(2.0), 0.457235528921382, 0.0777960739038885}}) {
    const dbbuild::CubicCritical got = dbbuild::cubic_critical(k.d1, k.d2);
    EXPECT_NEAR(got.omegaa, k.omegaa, 2e-15) << k.d2;
    EXPECT_NEAR(got.omegab, k.omegab, 2e-16) << k.d2;
  }
  EXPECT_THROW(dbbuild::cubic_critical(0.9, 0.9), std::invalid_argument);
}

TEST_F(Entities, ComponentListsOrderTheComponentVector) {
  open(build(R"({
    "components": [{"id": "A", "mw": 10.0}, {"id": "B", "mw": 20.0}, {"id": "C", "mw": 30.0}],
    "component_lists": {"1": ["B", "A"], "2": [{"id": "X", "number": 3}]},
    "cases": [{"streams": [{"id": "S", "flow": 1.0, "composition": {"A": 0.25, "B": 0.75}}]}]})"));
  using namespace simdb;
  EXPECT_EQ(probdim(kPdComponents), 3);
  EXPECT_EQ(probdim(kPdVectorLength), 2);
  EXPECT_EQ(probdim(kPdList2Length), 1);
  EXPECT_EQ(COMPID(1, 1), "B");
  EXPECT_EQ(COMPID(1, 2), "A");
  EXPECT_EQ(COMPID(2, 1), "X");
  int32_t list = 0, position = 0;
  COMPLISTPOS(3, list, position);
  EXPECT_EQ(list, 2);
  EXPECT_EQ(position, 1);
  // Compositions follow list 1: position 1 is B.
  SRSET(1, 12);
  EXPECT_EQ(comp(2, 1), 0.75);
  EXPECT_EQ(comp(2, 2), 0.25);
  close();
}

TEST_F(Entities, RefusesWhatCannotBeStored) {
  const struct {
    const char* json;
    const char* where;
  } parse[] = {
      {R"({"components": [{"id": "X", "library": "NOSUCH"}]})", "components[0].library"},
      {R"({"cases": [{"streams": [{"id": "S", "composition": {"Q": 1.0}}]}]})", "cases[0].streams[0].composition"},
      {R"({"cases": [{"streams": [{"id": "S", "ints": {"47": 1}}]}]})", "cases[0].streams[0].ints"},
      {R"({"cases": [{"streams": ["S"], "units": [{"id": "U", "feeds": ["T"]}]}]})", "cases[0].units[0].feeds[0]"},
      {R"({"cases": [{"units": [{"id": "U"}, {"id": "U"}]}]})", "cases[0].units[1]"},
      {R"({"cases": [{"units": [{"id": "U", "data": {"at": {"X12": [1]}}}]}]})", "cases[0].units[0].data.at.X12"},
      {R"({"cases": [{"units": [{"id": "U", "data": {"real": 251}}]}]})", "cases[0].units[0].data.real"},
      {R"({"method_sets": [{"name": "A", "method_data": [{"eos": "PR"}]}]})", "method_sets[0].method_data[0]"},
      {R"({"method_sets": [{"name": "A", "method_data": [{"records": [1], "eos": "VDW"}]}]})",
       "method_sets[0].method_data[0].eos"},
      {R"({"method_sets": [{"name": "A"}, {"name": "A"}]})", "method_sets[1]"},
      {R"({"component_lists": {"1": ["NOTACOMPONENT"]}})", "component_lists.1[0]"},
      // The published viscosity constants are those of property 1, for
      // components with a library key.
      {R"({"components": [{"id": "A", "library": "C3"}],
           "method_sets": [{"name": "A", "special_properties": [{"property": 2, "library": true}]}]})",
       "method_sets[0].special_properties[0].library"},
      {R"({"components": ["A"], "method_sets": [{"name": "A", "special_properties": [{"property": 1, "library": true}]}]})",
       "method_sets[0].special_properties[0].library"},
  };
  for (const auto& c : parse) {
    SCOPED_TRACE(c.json);
    try {
      dbbuild::parse_description(c.json, kComponents);
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos) << e.what();
    }
  }
  // A word that is no offset word of the kind asked for is found when the
  // block is laid out: block word 109 of a block of 20 REAL sectors is the
  // offset word of none.
  const struct {
    const char* json;
    const char* what;
  } write[] = {
      {R"({"cases": [{"units": [{"id": "U", "data": {"real": {"count": 20}, "at": {"R109": [1.0]}}}]}]})",
       "unit U: block word 109 is not the offset word of a REAL sector"},
      {R"({"cases": [{"units": [{"id": "U", "data": {"real": {"count": 21}, "at": {"I109": [1]}}}]}]})",
       "unit U: block word 109 is not the offset word of an INTEGER or SYSTEM sector"},
      {R"({"components": [{"id": "A", "mw": 1.0}], "method_sets": [{"name": "S",
          "method_data": [{"records": [1], "eos": "SRK"}]}]})", "component A lacks the critical constants"},
  };
  int n = 0;
  for (const auto& c : write) {
    SCOPED_TRACE(c.json);
    try {
      build(c.json, "w" + std::to_string(++n));
      ADD_FAILURE() << "written";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
    }
  }
}

// The component data file against values from sources other than the ones
// it was taken from: molecular weights from the IUPAC standard atomic
// weights, critical points of the reference equations of state (IAPWS-95
// for water; Setzmann and Wagner for methane; Span and Wagner for carbon
// dioxide; Span et al. for nitrogen; Buecker and Wagner for ethane), the
// CODATA key value of the heat of formation of water vapour, and the
// identity Zc = Pc Vc / (R Tc).
TEST(ComponentFile, ConstantsAgreeWithIndependentValues) {
  const auto rows = dbbuild::read_component_file(kComponents);
  ASSERT_EQ(rows.size(), 13u);
  // C 12.011, H 1.008, N 14.007, O 15.999, S 32.06.
  const std::map<std::string, double> formula = {
      {"N2", 2 * 14.007},         {"CO2", 12.011 + 2 * 15.999}, {"H2S", 2 * 1.008 + 32.06},
      {"H2O", 2 * 1.008 + 15.999}, {"C1", 12.011 + 4 * 1.008},   {"C2", 2 * 12.011 + 6 * 1.008},
      {"C3", 3 * 12.011 + 8 * 1.008}, {"IC4", 4 * 12.011 + 10 * 1.008}, {"NC4", 4 * 12.011 + 10 * 1.008},
      {"IC5", 5 * 12.011 + 12 * 1.008}, {"NC5", 5 * 12.011 + 12 * 1.008}, {"NC6", 6 * 12.011 + 14 * 1.008},
      {"NC8", 8 * 12.011 + 18 * 1.008}};
  for (const auto& [key, c] : rows) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(formula.contains(key));
    EXPECT_NEAR(c.mw, formula.at(key), 0.01);
    EXPECT_NEAR(c.zc, c.pc * c.vc / (8.314471 * c.tc), 0.004);
    EXPECT_GT(c.omega, 0.0);
    EXPECT_LT(c.tb, c.tc);
  }
  using dbbuild::ComponentDesc;
  struct Ref {
    const char* key;
    double ComponentDesc::*field;
    double value, tolerance;
  };
  const Ref refs[] = {
      {"C1", &ComponentDesc::tc, 190.564, 0.01},  {"C1", &ComponentDesc::pc, 4599.2, 0.5},
      {"C1", &ComponentDesc::omega, 0.011, 0.001}, {"H2O", &ComponentDesc::tc, 647.096, 0.05},
      {"H2O", &ComponentDesc::pc, 22064.0, 1.0},  {"H2O", &ComponentDesc::hform, -241826.0, 40.0},
      {"CO2", &ComponentDesc::tc, 304.128, 0.01}, {"CO2", &ComponentDesc::pc, 7377.3, 5.0},
      {"N2", &ComponentDesc::tc, 126.192, 0.01},  {"C2", &ComponentDesc::tc, 305.322, 0.01},
      {"C3", &ComponentDesc::mw, 44.097, 0.001},  {"C1", &ComponentDesc::vc, 0.0986, 0.0001},
  };
  for (const Ref& r : refs) EXPECT_NEAR(rows.at(r.key).*(r.field), r.value, r.tolerance) << r.key;
  EXPECT_EQ(rows.at("H2O").library, 16020200);
  EXPECT_EQ(rows.at("N2").hform, 0.0);
  // The liquid volumes at 25 C: water's against IAPWS-95 (997.047 kg/m3 at
  // 25 C and 0.1 MPa); none above the critical temperature (nitrogen,
  // methane); each below the critical volume. No Rackett constants.
  EXPECT_NEAR(rows.at("H2O").vliq, 18.015 / 997.047, 2e-6);
  for (const auto& [key, c] : rows) {
    SCOPED_TRACE(key);
    EXPECT_EQ(c.vliq == dbbuild::kDescRealMissing, c.tc < 298.15);
    if (c.vliq != dbbuild::kDescRealMissing) {
      EXPECT_LT(c.vliq, c.vc);
    }
    EXPECT_EQ(c.zra, dbbuild::kDescRealMissing);
  }
}

TEST(ComponentFile, UnreadableFilesAreRefused) {
  EXPECT_THROW(dbbuild::read_component_file("/nonexistent/components.tsv"), std::runtime_error);
}

// The heating values come from the file beside the component data file
// (kJ/mol into kJ/kmol); without one they are missing, and a line of a
// component the data file lacks is refused.
TEST(ComponentFile, HeatingValuesFromTheFileBesideIt) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("heat-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  {
    std::ofstream c(dir / "components.tsv");
    c << "C3 - 44.097 0.50738 231.02 369.83 4.248 200.00 0.276 0.152 -104.680 -24.290 89.80 - T propane\n";
  }
  const auto none = dbbuild::read_component_file((dir / "components.tsv").string());
  EXPECT_EQ(none.at("C3").ghv, dbbuild::kDescRealMissing);
  EXPECT_EQ(none.at("C3").nhv, dbbuild::kDescRealMissing);
  std::ofstream(dir / "heating_values.tsv") << "# gross and net\nC3 3 8 0 -104.680 2219.167 2043.119 propane\n";
  const auto rows = dbbuild::read_component_file((dir / "components.tsv").string());
  EXPECT_EQ(rows.at("C3").ghv, 2219167.0);
  EXPECT_EQ(rows.at("C3").nhv, 2043119.0);
  std::ofstream(dir / "heating_values.tsv") << "NC5 5 12 0 -146.760 3535.765 3271.693 n-pentane\n";
  EXPECT_THROW(dbbuild::read_component_file((dir / "components.tsv").string()), std::runtime_error);
  std::filesystem::remove_all(dir);
}

// The sample of the build, a copy opened as the open worker opens a
// database, with the post-open set-up.
class Sample : public dbtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    const fs::path from = fs::path(MEVLON_BUILD_DIR) / "samples" / "gasplant";
    ASSERT_TRUE(fs::exists(from / "GASPLANT.nv1")) << "the build writes the sample";
    fs::copy(from, dir / "sample");
    db = (dir / "sample" / "GASPLANT").string();
    open(db);  // for update, as the open worker opens
    using namespace simdb;
    DBSETTINGS();
    DBMETHINIT();
    int32_t rtotal = 0, itotal = 0;
    PARTTN(rtotal, itotal, 2);
    DBTBLUPGRADE(1, oldproblem(kOldXpLength), oldproblem(kOldXpKey));
    UNSOLSET();
    DBUNITPASS();
  }
  void TearDown() override {
    close();
    DbTest::TearDown();
  }

  // Flow x composition and flow x enthalpy of stream s.
  struct Flows {
    std::vector<double> comp;
    double enthalpy;
  };
  static Flows flows(int32_t s) {
    simdb::SRSET(s, 11);
    Flows f;
    const double rate = main_real(11);
    for (int p = 1; p <= simdb::probdim(simdb::kPdVectorLength); ++p) f.comp.push_back(rate * comp(2, p));
    f.enthalpy = rate * main_real(12);
    simdb::SRFREE(s, 0);
    return f;
  }

  std::string db;
};

TEST_F(Sample, OpensWithTheCountsDescribed) {
  using namespace simdb;
  int32_t complete = -1;
  SOLSTAT("COMPLETE", 0, complete);
  EXPECT_EQ(complete, 1);
  EXPECT_EQ(outputstatus() % 10, 1);
  EXPECT_NE(oldcase(5), 0);  // solved
  EXPECT_EQ(probdim(kPdComponents), 13);
  const char* ids[] = {"N2", "CO2", "H2S", "H2O", "C1", "C2", "C3", "IC4", "NC4", "IC5", "NC5", "NC6", "C7+"};
  for (int p = 1; p <= 13; ++p) EXPECT_EQ(COMPID(1, p), ids[p - 1]) << p;
  EXPECT_EQ(ISRNOS(), 33);
  EXPECT_EQ(ISRSTA(ISRNO("FLARE-HDR")), 1);
  EXPECT_EQ(IUNNOU(), 11);
  const std::map<std::string, int32_t> types = {
      {"INLET-SEP", 10001},  {"LT-SEP", 10001},     {"JT-VALVE", 10004},   {"SALES-COMP", 10005},
      {"GG-EXCH", 20001},    {"DEETHANIZER", 120001}, {"FUEL-PREHT", 20002}, {"FUEL-EXP", 10006},
      {"NGL-COOLER", 20003}, {"NGL-PUMP", 10007},   {"NGL-LINE", 10012}};
  for (const auto& [id, type] : types) EXPECT_EQ(KUNTYP(unit_no(id)), type) << id;
  EXPECT_EQ(thsethighest(), 1);
  int32_t d1 = 0, d2 = 0, d3 = 0, d4 = 0;
  propmethods::THSETSELECT(d1, d2, d3, d4, 0);
  EXPECT_EQ(propmethods::methlist(1), 102);  // the Peng-Robinson set
  EXPECT_EQ(propmethods::THSETHEAD.fwpos, 4);
  // The column: 12 trays, its tray-property block named by disk pointer 1.
  int32_t flags = 0;
  const int32_t col = unit_no("DEETHANIZER");
  accessif::UNDATAFETCH(col, 3, flags);
  EXPECT_EQ(I(491, 4), 12);
  EXPECT_EQ(accessif::HDRWORD(51), 2);
  EXPECT_EQ((I(368, 1) / 10000) % 10000, 3);  // feed tray of the first feed
  EXPECT_GT(R(859, 12), R(859, 1));           // hotter at the bottom
  EXPECT_NE(iw(int64_t{accessif::UNITDATA.dpbase} + 8), kNone);
  UNFREE(col, 0);
}

// Every unit's feeds and products balance, component by component, and so
// do their enthalpies with the unit's duty or work.
TEST_F(Sample, UnitsBalanceMassAndEnergy) {
  struct Duty {
    const char* unit;
    int32_t word;  // B[n] of the result vector
    int32_t k;     // its element holding the duty or work; 0: none
    double sign = 1.0;  // -1: work the unit gives off
  };
  const Duty duties[] = {{"INLET-SEP", 109, 12}, {"LT-SEP", 109, 12},      {"JT-VALVE", 0, 0},
                         {"GG-EXCH", 0, 0},      {"SALES-COMP", 181, 46}, {"DEETHANIZER", 858, 0},
                         {"FUEL-PREHT", 0, 0},   {"FUEL-EXP", 92, 22, -1.0}, {"NGL-COOLER", 0, 0},
                         {"NGL-PUMP", 91, 14},   {"NGL-LINE", 94, 45}};
  for (const Duty& d : duties) {
    SCOPED_TRACE(d.unit);
    const int32_t u = unit_no(d.unit);
    int32_t flags = 0;
    accessif::UNDATAFETCH(u, 3, flags);
    double q = d.sign * (d.word == 0 ? 0.0 : d.k > 0 ? R(d.word, d.k) : R(d.word, 1) + R(d.word, 2));
    std::vector<int32_t> feeds, products;
    for (int k = 1; k <= accessif::HDRWORD(51); ++k) feeds.push_back(S(11, k) % 10000);
    for (int k = 1; k <= accessif::HDRWORD(52); ++k) products.push_back(S(12, k) % 10000);
    simdb::UNFREE(u, 0);
    std::vector<double> in(13, 0.0), out(13, 0.0);
    double hin = 0.0, hout = 0.0, scale = 0.0;
    for (int32_t s : feeds) {
      const Flows f = flows(s);
      for (int p = 0; p < 13; ++p) in[static_cast<std::size_t>(p)] += f.comp[static_cast<std::size_t>(p)];
      hin += f.enthalpy;
      scale += std::fabs(f.enthalpy);
    }
    for (int32_t s : products) {
      const Flows f = flows(s);
      for (int p = 0; p < 13; ++p) out[static_cast<std::size_t>(p)] += f.comp[static_cast<std::size_t>(p)];
      hout += f.enthalpy;
    }
    double total = 0.0;
    for (double v : in) total += v;
    ASSERT_GT(total, 0.0);
    for (int p = 0; p < 13; ++p) EXPECT_NEAR(out[p], in[p], 1e-6 * total) << "component " << p + 1;
    EXPECT_NEAR(hout - hin, q, 1e-5 * scale + 50.0);  // stored values are rounded
  }
}

}  // namespace
