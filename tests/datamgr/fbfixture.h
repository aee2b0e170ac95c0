// Test support for the FB blocks: the empty pointer, the words of a control
// area, edits of a stored block's words, and a fixture with a new file
// group DB.nv attached for writing, which a test may detach and attach again.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "datamgr/diskblocks.h"
#include "datamgr/dmstartup.h"
#include "datamgr/fbindex.h"
#include "datamgr/fiattach.h"
#include "emptyptr.h"
#include "figroup.h"

namespace fbtest {

using testsupport::empty_pointer;

// Word k of the control area ctl of an index or paged block.
inline int32_t word(int32_t ctl, int k) { return datamgr::fbpgctl(ctl, k); }

// Rewrites the stored block of p in place with edit applied to its words.
inline void edit_stored(const datamgr::BLOCKPTR& p, const std::function<void(std::vector<int32_t>&)>& edit) {
  std::vector<int32_t> w(static_cast<std::size_t>(p(4)));
  int32_t key = p(8);
  datamgr::FILEIO(1, w, p(4), p(4), key);
  edit(w);
  datamgr::FILEIO(2, w, p(4), p(4), key);
}

// Header word k (1 to 9) of a header block's words: INTEGER sector 1, whose
// offset follows its size code in the INTEGER directory (header word 18).
inline int32_t& header_word(std::vector<int32_t>& w, int k) {
  return w[static_cast<std::size_t>(w[static_cast<std::size_t>(w[18] + 1)] + k - 1)];
}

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
