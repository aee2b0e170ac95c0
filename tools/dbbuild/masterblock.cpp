/*
 * Builds an empty master block in the caller's array and links it to a group. The layout step
 * borrows a block in the library's work array, copies it out and frees it; the store step writes
 * the array to disk and then records the resulting length and key in the group's header record.
 * The write group must be set before anything is stored.
 */
#include "dbbuild/masterblock.h"

#include <algorithm>
#include <stdexcept>

#include "datamgr/coremem.h"
#include "datamgr/fiattach.h"
#include "datamgr/fileunits.h"
#include "datamgr/fitables.h"
#include "datamgr/masterblock.h"
#include "datamgr/sbio.h"
#include "datamgr/sblayout.h"
#include "datamgr/sbtables.h"
#include "datamgr/workarray.h"

namespace dbbuild {

using namespace datamgr;

void layout_master_block(std::span<int32_t> mb, int32_t capacity) {
  // The sum is taken in 64 bits so that a very large capacity cannot overflow and slip past the
  // size test. Capacity 45 needs 495 words.
  if (capacity < 1 || static_cast<int64_t>(mb.size()) < 45 + 10 * int64_t{capacity}) {
    throw std::invalid_argument("master block: bad capacity or array too small");
  }
  const int32_t length = master_block_length(capacity);
  const int32_t dpcodes[] = {1, capacity}, widths[] = {9, 6};
  const int32_t intcodes[] = {2, 3 * capacity, capacity};
  SbLayout layout;
  layout.diskptr = {2, dpcodes, widths};
  layout.integer = {3, intcodes, {}};
  int32_t size = 0, handle = kSbUnset, status = 0;
  SBMLTC(size, handle, false, status, layout);
  SBIDC(handle, kMasterBlockType, 0, 0);
  // The block's words start one past its handle. They must be copied before CMFREI gives the core
  // back.
  std::copy_n(&iw(int64_t{handle} + 1), length, mb.begin());
  CMFREI(handle);

  SBSETA(mb);
  mb[static_cast<std::size_t>(sbpos(kSbInteger, 1))] = capacity;
  mb[static_cast<std::size_t>(sbpos(kSbDiskPointer, 1))] = 2;  // the primary entry's secondary sector
  BLOCKPTR empty;
  SBDPCLR(empty);
  for (int32_t i = 1; i <= capacity; ++i) SBPUTA(mb, 1, 1, i, empty);
}

void store_master_block(int32_t iseq, std::span<int32_t> mb, BLOCKPTR& p) {
  if (iseq < 1 || iseq > kMaxGroupSlots || FITABLES.writegroup != iseq) {
    throw std::invalid_argument("master block: group slot is not the write group");
  }
  int32_t status = 0;
  // Must come before the header update, which takes the block's length and key from p.
  SBWTA(mb, p, status);
  const FileSlot& first = fislot(figroup(iseq).first);
  const int32_t key = first.filecode * kKeyFactor + 1;
  int32_t header[kHeaderWords];
  // Reads the whole header record first so that rewriting it changes two words and keeps the rest.
  FIURN(figroup(iseq).first, key, header, kHeaderWords);
  header[kHdrMasterLength] = p(4);
  header[kHdrMasterKey] = p(8);
  FIUWN(figroup(iseq).first, key, header, kHeaderWords);
}

BLOCKPTR create_master_block(int32_t iseq, int32_t capacity, std::span<int32_t> mb) {
  layout_master_block(mb, capacity);
  BLOCKPTR p;
  SBDPCLR(p);
  store_master_block(iseq, mb, p);
  return p;
}

BLOCKPTR master_block_pointer(int32_t iumlen, int32_t iumpnt) {
  BLOCKPTR p;
  SBDPCLR(p);
  p(4) = iumlen;
  p(8) = iumpnt;
  return p;
}

}  // namespace dbbuild
