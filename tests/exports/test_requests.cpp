// The frame of the data requests through the exports: class names, unit
// sets outside 1 to 7, unknown attributes, attributes of another type than
// the export's, and bad arguments. A failed request never writes into the
// caller's array what the request did not produce.
#include <string>
#include <vector>

#include "exportsfixture.h"

namespace {

using namespace exptest;

class RequestTest : public ExportsTest {
 protected:
  int ncomp = 0;
  void SetUp() override {
    ExportsTest::SetUp();
    const json comps = json::array({json{{"id", "METHANE"}, {"library", "C1"}}, json{{"id", "WATER"}, {"library", "H2O"}}});
    const json empty{{"id", "EMPTY"}, {"temperature", 300.0}, {"pressure", 500.0}, {"flow", 0.0},
                     {"vapour_fraction", 1.0}, {"composition", {1.0, 0.0}}, {"vapour", {1.0, 0.0}}};
    const std::string db = build(basic_description("REQ", comps, {"FEED", empty}), "db");
    int s = 0, u = 0;
    open_counted(db, ncomp, s, u);
    ASSERT_EQ(ncomp, 2);
    observed().clear();
  }
  // A real request for the two components; the values array has a
  // sentinel in every place.
  std::vector<float> real(const Request& r, int& ndata, int& iuom, int& idim, int& ierr) {
    std::vector<float> v(3, -7.0f);
    padatr(r, v.data(), ndata, iuom, idim, ierr);
    return v;
  }
};

TEST_F(RequestTest, ClassNamesAreComparedBlankPaddedAndCaseSensitively) {
  struct Case {
    std::string cls;
    bool served;
    std::string message;  // the line of a class not served
  };
  const std::vector<Case> cases = {
      {"COMPS", true, ""},
      {"COMPS      ", true, ""},
      {"comps", false, "CLASS NOT SUPPORTED: comps"},
      {"Comps", false, "CLASS NOT SUPPORTED: Comps"},
      {" COMPS", false, "CLASS NOT SUPPORTED: COMPS"},
      {"COMPSX", false, "CLASS NOT SUPPORTED: COMPSX"},
      {"stream", false, "CLASS NOT SUPPORTED: stream"},
      {"A CLASS NAME LONGER THAN TWENTY", false, "CLASS NOT SUPPORTED: A CLASS NAME LONGER"},
      {"", false, "CLASS NOT SUPPORTED:"},
  };
  for (const Case& c : cases) {
    observed().clear();
    int ndata = 55, iuom = 1, idim = 0, ierr = -1;
    const auto v = real({c.cls, "MolWeight", ""}, ndata, iuom, idim, ierr);
    if (c.served) {
      EXPECT_EQ(ierr, 0) << c.cls;
      EXPECT_EQ(ndata, 2);
      EXPECT_FLOAT_EQ(v[0], 16.043f);
      EXPECT_TRUE(observed().empty());
    } else {
      EXPECT_EQ(ierr, 1) << c.cls;
      EXPECT_EQ(ndata, 0) << "no values";
      EXPECT_EQ(v, std::vector<float>(3, -7.0f)) << "nothing written";
      EXPECT_EQ(observed(), std::vector<std::string>{c.message}) << c.cls;
    }
  }
}

TEST_F(RequestTest, AUnitSetOutsideOneToSevenIsServedInSetFiveAndWrittenBack) {
  int ndata = 0, iuom = 5, idim = 0, ierr = -1;
  const float set5 = real({"COMPS", "NormBoilPt", ""}, ndata, iuom, idim, ierr)[1];
  EXPECT_NEAR(set5, 100.0f, 1e-4f) << "water boils at 100 degC";
  for (const int wanted : {0, 8, -3, 1000}) {
    iuom = wanted;
    const auto v = real({"COMPS", "NormBoilPt", ""}, ndata, iuom, idim, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(iuom, 5) << wanted;
    EXPECT_EQ(v[1], set5) << wanted;
  }
  // The text and integer requests have no set of their own.
  char ids[32];
  int lenitem = 0;
  padatc({"COMPS", "IDS", ""}, ids, 16, lenitem, ndata, ierr);
  EXPECT_EQ(ierr, 0);
}

TEST_F(RequestTest, AnUnknownAttributeFailsWithItsMessage) {
  int ndata = 0, iuom = 1, idim = 0, ierr = -1;
  const auto v = real({"COMPS", "BoilingPoint", ""}, ndata, iuom, idim, ierr);
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(ndata, 2) << "the count of the class";
  EXPECT_EQ(v, std::vector<float>(3, -7.0f)) << "no values: none written, no earlier request's";
  EXPECT_EQ(observed(), std::vector<std::string>{"ATTRIBUTE BoilingPoint NOT SUPPORTED FOR COMPS CLASS"});
  // Names are case-sensitive.
  std::vector<int> iv(2, -1);
  padati({"COMPS", "librarynumber", ""}, iv.data(), ndata, ierr);
  EXPECT_EQ(ierr, 1);
}

// The table runs; its values are of another type than the export's: the
// warning, the error flag, and the caller's array untouched.
TEST_F(RequestTest, AnAttributeOfAnotherTypeGivesTheTypeWarning) {
  std::string items(33, '#');
  int lenitem = 0, ndata = 0, ierr = -1;
  padatc({"COMPS", "MolWeight", ""}, items.data(), 16, lenitem, ndata, ierr);
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(items, std::string(33, '#'));

  int iuom = 1, idim = 0;
  const auto v = real({"COMPS", "IDS", ""}, ndata, iuom, idim, ierr);
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(ndata, 2);
  EXPECT_EQ(v, std::vector<float>(3, -7.0f));
  real({"COMPS", "LibraryNumber", ""}, ndata, iuom, idim, ierr);
  EXPECT_EQ(ierr, 1);

  std::vector<int> iv(3, -1);
  padati({"COMPS", "CritTemp", ""}, iv.data(), ndata, ierr);
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(iv, std::vector<int>(3, -1));

  EXPECT_EQ(observed(), (std::vector<std::string>{"WARNING: COMPS MolWeight NOT OF TYPE: CHARACTER",
                                                  "WARNING: COMPS IDS NOT OF TYPE: FLOATING POINT",
                                                  "WARNING: COMPS LibraryNumber NOT OF TYPE: FLOATING POINT",
                                                  "WARNING: COMPS CritTemp NOT OF TYPE: INTEGER"}));
}

TEST_F(RequestTest, BadArgumentsGiveTheErrorFlagAndWriteNothing) {
  const std::string cls = "COMPS", attr = "CritTemp";
  std::vector<float> v(3, -7.0f);
  int ndata = 3, iuom = 1, idim = 0, ierr = 0;
  // A null array, count, set, code; a null or negative-length text; a text past the limit.
  PADATR(cls.data(), 5, attr.data(), 8, nullptr, 0, nullptr, &ndata, &iuom, &idim, &ierr);
  EXPECT_EQ(ierr, 1);
  for (int k = 0; k < 6; ++k) {
    ierr = 0;
    PADATR(k == 0 ? nullptr : cls.data(), k == 1 ? -1 : 5, attr.data(), k == 2 ? MEVLON_MAX_TEXT + 1 : 8, nullptr, 0,
           v.data(), k == 3 ? nullptr : &ndata, k == 4 ? nullptr : &iuom, k == 5 ? nullptr : &idim, &ierr);
    EXPECT_EQ(ierr, 1) << k;
  }
  EXPECT_EQ(v, std::vector<float>(3, -7.0f));
  EXPECT_EQ(ndata, 3);
  PADATR(cls.data(), 5, attr.data(), 8, nullptr, 0, v.data(), &ndata, &iuom, &idim, nullptr);  // no flag: no effect
  EXPECT_EQ(v, std::vector<float>(3, -7.0f));

  // An entity id of no characters may be null.
  ierr = -1;
  PADATR(cls.data(), 5, attr.data(), 8, nullptr, 0, v.data(), &ndata, &iuom, &idim, &ierr);
  EXPECT_EQ(ierr, 0);

  char items[16];
  int lenitem = 0;
  ierr = 0;
  PADATC(cls.data(), 5, "IDS", 3, nullptr, 0, items, -16, &lenitem, &ndata, &ierr);
  EXPECT_EQ(ierr, 1);
  ierr = 0;
  PADATC(cls.data(), 5, "IDS", 3, nullptr, 0, nullptr, 16, &lenitem, &ndata, &ierr);
  EXPECT_EQ(ierr, 1);
  ierr = 0;
  PADATI(cls.data(), 5, "LibraryNumber", 13, nullptr, 0, nullptr, &ndata, &ierr);
  EXPECT_EQ(ierr, 1);

  // Item and label lengths above the limit of text arguments.
  constexpr int kLong = MEVLON_MAX_TEXT + 1;
  std::string big(2 * static_cast<std::size_t>(kLong), '#');
  ierr = 0;
  ndata = 3;
  PADATC(cls.data(), 5, "IDS", 3, nullptr, 0, big.data(), kLong, &lenitem, &ndata, &ierr);
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(ndata, 3);
  EXPECT_EQ(big, std::string(big.size(), '#')) << "nothing written";
  int code = 1, set = 1;
  ierr = 0;
  PAUOM1(&code, &set, &ierr, big.data(), kLong);
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(big, std::string(big.size(), '#')) << "nothing written";
  EXPECT_TRUE(observed().empty()) << "bad arguments reach no table";
}

// A failed request writes only the values its table produced, whatever
// count the caller's *ndata held on entry: a stream id that names no stream
// and a stream without flow (error flag -1) keep that count and produce no
// value, an unknown attribute has the count of its class and none either.
TEST_F(RequestTest, AFailedRequestWritesNoValueItDidNotProduce) {
  struct Case {
    Request real, integer;
    int ierr;
  };
  const Case cases[] = {
      {{"STREAM", "Temperature", "NO-SUCH"}, {"STREAM", "StreamThermoMethod", "NO-SUCH"}, 1},
      {{"STREAM", "Temperature", "EMPTY"}, {"STREAM", "StreamThermoMethod", "EMPTY"}, -1},
      {{"COMPS", "BoilingPoint", ""}, {"COMPS", "LibraryNo", ""}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.real.cls + " " + c.real.attr + " " + c.real.id);
    std::vector<float> v(64, -7.0f);
    int ndata = 50, iuom = 1, idim = 0, ierr = 0;
    padatr(c.real, v.data(), ndata, iuom, idim, ierr);
    EXPECT_EQ(ierr, c.ierr);
    EXPECT_EQ(v, std::vector<float>(64, -7.0f));
    std::vector<int> iv(64, -7);
    ndata = 50;
    padati(c.integer, iv.data(), ndata, ierr);
    EXPECT_EQ(ierr, c.ierr);
    EXPECT_EQ(iv, std::vector<int>(64, -7));
  }
}

// An unknown class leaves the caller's item length as it was.
TEST_F(RequestTest, AnUnknownClassLeavesTheItemLength) {
  char items[32];
  int lenitem = 123, ndata = 0, ierr = 0;
  padatc({"NOSUCH", "IDS", ""}, items, 16, lenitem, ndata, ierr);
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(lenitem, 123);
}

TEST_F(RequestTest, OtherMessageRoutesStaySilent) {
  const int flag = 0;
  OTHIST(&flag, "TEXT", 4);
  OTHIST(nullptr, nullptr, 0);
  ERSETU();
  EXPECT_TRUE(observed().empty());
}

}  // namespace
