// The record dictionary's frame. Everything stored about a problem is
// reached through named records: shortcut blocks entered in a master block
// whose arrays are an integer array, a double-precision array, an array of
// block pointers leading to the record's further blocks, and a text. Each
// record has one RECDESC in global storage holding, in this order, its
// master-block entry word, its own block pointer, its arrays, and the
// working handles of the further blocks its restore opens (H).
//
// Restore, save and clear of every record follow one pattern (recread,
// the open routines below, the record's own set-up; the close routines,
// recwrite). Before each restore the arrays are set to defined values
// (integers 0, reals missing, text blank, every pointer empty), so that a
// record absent from this database starts empty and keeps nothing of a
// record restored by an earlier open.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "datamgr/coremem.h"
#include "datamgr/fbflat.h"
#include "datamgr/sbpointer.h"
#include "simdb/coreblock.h"

namespace simdb {

inline constexpr int32_t kIntMissing = datamgr::kCmMissingInt;      // -2111111111
inline constexpr double kRealMissing = datamgr::kCmMissingDouble;   // -1.5e35
inline constexpr int32_t kUnset = datamgr::kCmFreedHandle;          // 2111111111: closed handle, empty mark
inline constexpr int32_t kNone = 990000000;                         // no block, "none"

// Size of the problem and case master blocks and of the support file's.
inline constexpr int32_t kProblemMasterSize = 500;
inline constexpr int32_t kCaseMasterSize = 500;
inline constexpr int32_t kSupportMasterSize = 250;

struct NoHandles {};

template <std::size_t NI, std::size_t NR, std::size_t NP, std::size_t NC, class H = NoHandles>
struct RECDESC {
  int32_t entry = 0;               // master-block entry word
  datamgr::BLOCKPTR self{};        // the record's own block
  std::array<int32_t, NI> ints{};
  std::array<double, NR> reals{};
  std::array<datamgr::BLOCKPTR, NP> ptr{};
  std::array<char, NC> text{};
  H h{};                           // handles of the further blocks

  // Pointer k, from 1.
  datamgr::BLOCKPTR& p(int k) { return ptr[static_cast<std::size_t>(k - 1)]; }
  datamgr::FbRecord arrays() {
    return {static_cast<int32_t>(NI), ints, static_cast<int32_t>(NR), reals,
            static_cast<int32_t>(NP), ptr, static_cast<int32_t>(NC), text};
  }
};

// Sets the arrays to their defined values, finds the record under name in
// the master block and reads it. Returns the shortcut-block status: 0 read,
// 1 the record is not stored (the arrays keep the defined values).
int32_t recread(std::span<int32_t> mb, std::string_view name, int32_t& entry, datamgr::BLOCKPTR& self,
                const datamgr::FbRecord& record);
// Writes the record and, when its block got a new place, size or identity,
// stores its entry in the master block.
void recwrite(std::span<int32_t> mb, std::string_view name, int32_t& entry, datamgr::BLOCKPTR& self,
              const datamgr::FbRecord& record);

template <class R>
int32_t recread(std::span<int32_t> mb, std::string_view name, R& rec) {
  return recread(mb, name, rec.entry, rec.self, rec.arrays());
}
template <class R>
void recwrite(std::span<int32_t> mb, std::string_view name, R& rec) {
  recwrite(mb, name, rec.entry, rec.self, rec.arrays());
}

// Parameters of an index block (FBIBEG), a paged block (FBPBEG) and a slot
// control (SCCREA; the slot count is n0 when the open option is 0, else 1).
struct IndexShape {
  int32_t width, keylen, ndata, perpage, slots;
};
struct PagedShape {
  int32_t type, length, perpage, slots;
};
struct SlotShape {
  int32_t level, hierarchy, n0;
};

// True when the block is held in a core area.
inline bool incore(const CoreBlock& b) { return b.handle != kUnset && b.handle != 0; }

// Storage block: read into a new core area (status 0; it becomes the current
// block), or nothing for an empty pointer (status 1). Saved: written through
// p and freed when in core. Dropped: freed without writing.
int32_t sbopen(const datamgr::BLOCKPTR& p, CoreBlock& b);
void sbsave(CoreBlock& b, datamgr::BLOCKPTR& p);
void sbdrop(CoreBlock& b);
// Positions of sectors 1 to out.size() of a kind of the current block
// (2111111111 for sectors the block does not have).
void sbbases(int kind, std::span<int32_t> out);

// Index and paged blocks: opened (empty for an empty pointer), ended with
// writing (p receives the block's pointer), or closed without writing. The
// close routines leave a handle that is already closed alone.
void ixopen(const IndexShape& s, int32_t& ctl, const datamgr::BLOCKPTR& p);
void ixsave(int32_t& ctl, datamgr::BLOCKPTR& p);
void ixdrop(int32_t& ctl);
void pgopen(const PagedShape& s, int32_t& ctl, const datamgr::BLOCKPTR& p);
void pgsave(int32_t& ctl, datamgr::BLOCKPTR& p);
void pgdrop(int32_t& ctl);

// Slot control: created with the open option's slot count, deleted.
void scopen(const SlotShape& s, int32_t option, SlotCtl& sc);
void scdrop(SlotCtl& sc);

// Frees a core area when its handle is set and makes the pair empty.
void areafree(int32_t& length, int32_t& handle);

// A record whose one further block is an index (pointer 1) of entities, one
// status word each, whose records are brought into the slots of a slot
// control: "NC" and "VS". Restored; saved (the modified records in its slots
// must be written back before); cleared.
struct IndexSlots {
  int32_t index = kUnset;
  SlotCtl slots;
};
using IndexSlotsRecord = RECDESC<1, 0, 1, 0, IndexSlots>;
void isrestore(std::span<int32_t> mb, std::string_view name, IndexSlotsRecord& rec, const IndexShape& index,
               const SlotShape& slots, int32_t option);
void issave(std::span<int32_t> mb, std::string_view name, IndexSlotsRecord& rec);
void isclear(IndexSlotsRecord& rec);

}  // namespace simdb
