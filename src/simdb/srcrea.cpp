// Creating and deleting streams, and deleting the temporary ones a stopped
// call left behind.
#include <algorithm>
#include <cstdint>
#include <charconv>

#include "datamgr/fbindex.h"
#include "datamgr/sbio.h"
#include "datamgr/slotctl.h"
#include "datamgr/usercall.h"
#include "datamgr/workarray.h"
#include "simdb/entslot.h"
#include "simdb/recsr.h"
#include "simdb/srcurrent.h"
#include "simdb/srslot.h"
#include "simdb/srsub.h"

namespace simdb {

namespace {

// The name for the next value of the name counter: "S" and the counter, "$S"
// for a temporary name.
datamgr::FText<12> srnewname(bool temporary) {
  int32_t& counter = SRREC.ints[0];
  counter = counter >= INT32_MAX ? 1 : counter + 1;
  char field[14] = {'$', 'S'};
  const char* const end = std::to_chars(field + 2, field + sizeof field, counter).ptr;
  return std::string_view(field, end).substr(temporary ? 0 : 1);
}

}  // namespace

void SRCREA(int32_t kind, std::string_view name, int32_t& stream, int32_t& status) {
  datamgr::USERCALLNAME.SR = "SRCREA";
  datamgr::FText<12> id(name.substr(0, 12));
  const bool dollar = id == "$";
  datamgr::BLOCKPTR p;
  int32_t data[1] = {0}, found = 0;
  if (id == "" || dollar) {
    // Counter values whose name exists are passed over; the first new name is added.
    do {
      id = srnewname(kind == kSrTemporary || dollar);
      datamgr::FBINAM(datamgr::kFbiGet, SRREC.h.index, id, datamgr::kFbiMustBeNew, stream, p, data, found);
    } while (found != 0);
  } else {
    datamgr::FBINAM(datamgr::kFbiGet, SRREC.h.index, id, 0, stream, p, data, found);
  }
  const int32_t word = data[0];
  if (word <= 1) {
    status = 0;
  } else if (word == kind) {
    status = 1;
  } else {
    status = 2;
    return;
  }

  bool written = false;
  if (kind != kSrNameOnly) {
    const int32_t main = SRREC.h.main.handle;
    int32_t slot = 0, area = 0, st = 0;
    // A stream without a main record gets a new one, as a new stream does.
    if (word <= 1 || p(8) == kNone) {
      int32_t length = 0;
      SRLAYOUT(1, 0, length, area);
      SRSLOT(stream, 2, length, slot, area, st);
      int32_t have = 0, handle = 0, level = 0, write = 0, hier = 0, held = 0;
      datamgr::SCGET(main, slot, held, have, handle, level, write, hier);
      SRLAYOUT(2, 0, have, area);
      SRCURSET(stream, 2, area);
      datamgr::SBWTC(area, p, st);
      written = true;
    } else {
      SRSLOT(stream, 2, p(4), slot, area, st);
      if (st == -1) {
        int32_t length = p(4);
        datamgr::SBRDC(length, area, p, st);
      }
      SRCURSET(stream, 2, area);
    }
    datamgr::SCSET(main, slot, "LEVEL", "INCREASE", 1);
    datamgr::SCSET(main, slot, "WRITE", "INCREASE", 1);
  }

  if (kind > word || written) {
    data[0] = std::max(kind, word);
    datamgr::FBINUM(datamgr::kFbiPut, SRREC.h.index, stream, id.sp(), p, data, found);
  }
}

void SRKILL(int32_t stream) {
  datamgr::USERCALLNAME.SR = "SRKILL";
  // A number of 0 or below holds no slot and names no stream: the delete of
  // its index entry below ends the run.
  const int32_t main = SRREC.h.main.handle;
  int32_t slot = 0, area = 0;
  if (stream > 0) datamgr::SCLOC(stream, main, slot, area);
  if (slot != 0) {
    int32_t held = 0, length = 0, level = 0, write = 0, hier = 0;
    datamgr::SCGET(main, slot, held, length, area, level, write, hier);
    // The record in core may name sub-records its stored copy does not.
    if (write == 1) entwriteback(SRREC.h.index, 1, stream, area);
    datamgr::SCSET(main, slot, "LEVEL", "STORE", 0);
    datamgr::SCSET(main, slot, "WRITE", "STORE", 0);
    datamgr::SCSET(main, slot, "HIER", "STORE", 1);
  }
  srcurdrop(stream);
  for (auto& owners : SRSUBOWNER.stream) {
    for (int32_t& owner : owners) {
      if (owner == stream) owner = 0;
    }
  }
  datamgr::FText<12> key;
  datamgr::BLOCKPTR p;
  int32_t data[1] = {0}, status = 0;
  datamgr::FBINUM(datamgr::kFbiDelete, SRREC.h.index, stream, key.sp(), p, data, status);
}

int32_t srtempmark() { return SRREC.ints[0]; }

void SRKILLSINCE(int32_t mark) {
  const int32_t highest = ISRNOS();
  for (int32_t stream = 1; stream <= highest; ++stream) {
    datamgr::FText<12> key;
    datamgr::BLOCKPTR p;
    int32_t data[1] = {0}, status = 0;
    datamgr::FBINUM(datamgr::kFbiGet, SRREC.h.index, stream, key.sp(), p, data, status);
    if (status != 0 || data[0] != kSrTemporary || key.sv().substr(0, 2) != "$S") continue;
    // The count of its generated name: "$S" and the digits, blank-padded.
    const std::string_view digits = key.sv().substr(2, key.sv().find(' ') - 2);
    int32_t count = 0;
    const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), count);
    if (r.ec == std::errc{} && r.ptr == digits.data() + digits.size() && count > mark) SRKILL(stream);
  }
}

}  // namespace simdb
