// The sector counts the builder gives a column's data block: those that put
// its feed list (SYSTEM sector 11) at block word 368, its header (INTEGER
// sector 1) at word 491 and REAL sector 1 at word 853, where the column
// tables read them. Directory arithmetic: a 22-word header, three words per
// DISK POINTER or VAT sector, then each kind's counts and offset words.
#include <gtest/gtest.h>

#include "dbbuild/unitlayouts.h"

namespace {

TEST(UnitLayouts, ColumnSectorsLieWhereTheColumnTablesReadThem) {
  for (int32_t type : {120001, 120002}) {
    SCOPED_TRACE(type);
    const int32_t vat = dbbuild::column_vat(type, 1);
    EXPECT_EQ(vat, 103);
    const int32_t before = 3 * (1 + vat);
    EXPECT_EQ(22 + before + 23 + 11, 368) << "offset word of SYSTEM sector 11";
    dbbuild::UnitLayout l;
    ASSERT_TRUE(dbbuild::unit_layout(type, before, dbbuild::kColumnSingle, -1, l));
    const int32_t intdir = 22 + before + 2 * 23;  // the INTEGER counts follow the SYSTEM directory
    EXPECT_EQ(intdir + l.integer + 1, 491) << "offset word of INTEGER sector 1";
    EXPECT_EQ(intdir + 2 * l.integer + 2 * dbbuild::kColumnSingle + l.real + 1, 853) << "of REAL sector 1";
    EXPECT_GE(l.integer, 50);  // I(540) is INTEGER sector 50
    EXPECT_GE(l.real, 118);    // R(970) is REAL sector 118
    // Given INTEGER counts must be the ones that serve.
    EXPECT_TRUE(dbbuild::unit_layout(type, before, 1, l.integer, l));
    EXPECT_FALSE(dbbuild::unit_layout(type, before, 1, l.integer - 1, l));
  }
  // Without a SINGLE sector REAL sector 1 would need 252 REAL sectors.
  dbbuild::UnitLayout l;
  EXPECT_FALSE(dbbuild::unit_layout(120001, 312, 0, -1, l));
  EXPECT_EQ(dbbuild::column_vat(10001, 1), -1);
}

}  // namespace
