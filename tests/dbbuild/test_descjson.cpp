// The JSON value the tests write database descriptions with
// (tests/support/descjson.h): the brace syntax makes the objects and arrays
// the builder reads, numbers keep their kind (the builder refuses a real
// where it reads an integer), texts are escaped, and written text reads
// back as the same value.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "descjson.h"

namespace {

using json = descjson::Value;

TEST(DescJson, BracesNumbersAndTextsAreWrittenAsJson) {
  json assigned;
  assigned = {json{{"a", 1}}};
  const struct {
    json value;
    const char* text;
  } cases[] = {
      {json{{"id", "C1"}, {"mw", 16}}, R"({"id":"C1","mw":16})"},
      {json{{"codes", {101, 0, 7}}}, R"({"codes":[101,0,7]})"},
      {json{"C1", "C3"}, R"(["C1","C3"])"},
      {json{{"a", 1}, 2}, R"([["a",1],2])"},
      {json::array({json{{"a", 1}}}), R"([{"a":1}])"},
      {assigned, R"([{"a":1}])"},
      {json{{"records", {17}}}, R"({"records":[17]})"},
      {json(std::vector<double>{1.5, 2.0}), "[1.5,2.0]"},
      {json{}, "null"},
      {json::object(), "{}"},
      {json::array(), "[]"},
      {json(300.0), "300.0"},
      {json(0.1), "0.1"},
      {json(-1.5e35), "-1.5e+35"},
      {json(1e-5), "1e-05"},
      {json(std::nan("")), "null"},
      {json(-2111111111), "-2111111111"},
      {json(true), "true"},
      {json("a\"b\\c\n\x01"), R"("a\"b\\c\u000a\u0001")"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.value.dump(), c.text);
    if (std::string(c.text) != "null") {
      EXPECT_EQ(json::parse(c.text), c.value) << c.text;
    }
  }
  EXPECT_THROW(json::parse("{\"a\": }"), std::runtime_error);
}

TEST(DescJson, MembersAndItemsAreChangedAndRead) {
  json d = json::parse(R"({"cases": [{"units": [{"id": "V-1", "flags": 3, "t": 300.5}]}], "name": "DB"})");
  json& u = d["cases"][0]["units"][0];
  EXPECT_EQ(u["id"], "V-1");
  EXPECT_EQ(u["id"].get<std::string>(), "V-1");
  EXPECT_EQ(u["flags"].get<int>(), 3);
  EXPECT_DOUBLE_EQ(u["t"].get<double>(), 300.5);
  EXPECT_TRUE(u.contains("flags"));
  u.erase("flags");
  EXPECT_FALSE(u.contains("flags"));
  u["data"]["at"]["R98"]["2"] = 4.5;  // members added on the way
  u.update(json{{"t", 310}, {"done", 1}});
  EXPECT_EQ(u, json::parse(R"({"done": 1, "t": 310, "id": "V-1", "data": {"at": {"R98": {"2": 4.5}}}})"));
  d["cases"][0]["units"].push_back(json{{"id", "V-2"}});
  d["cases"][0]["units"].erase(0);
  std::string ids;
  for (const json& unit : d["cases"][0]["units"]) ids += unit["id"].get<std::string>();
  EXPECT_EQ(ids, "V-2");
  EXPECT_EQ(d["cases"][0]["units"].size(), 1u);

  const json& c = d;
  EXPECT_THROW(c["missing"], std::runtime_error);
  EXPECT_THROW(c["name"].get<int>(), std::runtime_error);
  EXPECT_THROW(d["name"].push_back(1), std::runtime_error);
}

}  // namespace
