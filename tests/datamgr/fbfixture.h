// Test support for the FB blocks: the empty pointer, the words of a control
// area, and a fixture with a new file group DB.nv attached for writing,
// which a test may detach and attach again.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "datamgr/dmstartup.h"
#include "datamgr/fbindex.h"
#include "datamgr/fiattach.h"
#include "emptyptr.h"
#include "figroup.h"

namespace fbtest {

using testsupport::empty_pointer;

// Word k of the control area ctl of an index or paged block.
inline int32_t word(int32_t ctl, int k) { return datamgr::fbpgctl(ctl, k); }

class BlockTest : public fitest::GroupTest {
 protected:
  void SetUp() override {
    GroupTest::SetUp();
    datamgr::DMSTARTUP();
    create("DB.nv", 21, {125, 250, 500});
    seq = attach("DB.nv", 21, 1, 20).seq;
  }
  // Detaches the database and attaches it again, for writing or for reading.
  void reattach(int32_t irw) {
    datamgr::FIDTCH(seq, 3);
    seq = attach("DB.nv", 21, 1, irw).seq;
  }

  int32_t seq = 0;
};

}  // namespace fbtest
