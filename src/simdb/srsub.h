// Stream sub-records: besides its main record (kind 0) a stream can hold
// one sub-record of each kind 1 to 31, a storage block of its own named by
// entry k of the main record's DISK POINTER sector 1 (empty while the
// stream has none of kind k).
//
// A sub-record in core lives in the slot control of its kind (two slots,
// hierarchy option 1): slot h holds the sub-record of hierarchy h of
// whatever stream it was read or created for. Readers find the values of
// the sub-records last laid out or read through SRPOINTERS.
#pragma once

#include <cstdint>

#include "simdb/recsr.h"

namespace simdb {

// The stream module's sub-record dimension words D1 to D18 and E1 to E12.
// Nothing in this system sets them, so they stay 0 and the sectors they size
// are empty; a system that fills them sets them before laying sub-records out.
struct SrSubDims {
  int32_t d[18];
  int32_t e[12];
};
inline SrSubDims SRSUBDIMS{};

// SRPOINTERS: where the sub-records last laid out or read lie in core.
// Positions are those of the storage-block layer: element i of a sector at
// position p is value p + i (double-precision elements for REAL sectors).
// Handles are the integer core areas holding the sub-record.
struct SrPointers {
  // Kind 2: the elements of values 1 to 5 of REAL sector 1 (each word
  // addresses one value), then the positions of REAL sectors 2 to 6.
  int32_t k2[10];
  // Kind 3: the half length h = 7 + 5 NC; INTEGER sector 1; REAL sectors 1
  // to 6, each reduced by h, so that value i of sector s of half n (1 or 2)
  // is element k3real[s - 1] + n h + i; REAL sector 13.
  int32_t k3half;
  int32_t k3int1;
  int32_t k3real[6];
  int32_t k3real13;
  // Kind 6: REAL sectors 1 to 4 and the handle.
  int32_t k6real[4];
  int32_t k6handle;
  // Kind 7: REAL sectors 1 to 5 and the handle.
  int32_t k7real[5];
  int32_t k7handle;
  // Kinds 11 and 31 share these: REAL sector 1, INTEGER sector 1 of the one
  // laid out or read last.
  int32_t k11real1;
  int32_t k11int1;
  // Kind 12: REAL sector 1, INTEGER sector 1.
  int32_t k12real1;
  int32_t k12int1;
  // Kind 14: INTEGER sector 1, REAL sectors 1 to 21.
  int32_t k14int1;
  int32_t k14real[21];
  // Kinds 26, 28 and 29: the handle only (readers use the block's directory).
  int32_t k26handle;
  int32_t k28handle;
  int32_t k29handle;
};
inline SrPointers SRPOINTERS{};

// The stream whose sub-record each slot holds (kind k, hierarchy h at
// [k - 1][h - 1]), 0 for none: a sub-record is written back only into the
// stream it was read or created for.
struct SrSubOwner {
  int32_t stream[kSubRecordKinds][2];
};
inline SrSubOwner SRSUBOWNER{};

// Option 1: length receives the words a sub-record of the kind needs (even);
// for kind 0 it is also kept as stream word 2. Option 2: lays the sub-record
// out in the core area (length its size, long enough), sets its initial
// values and publishes it in SRPOINTERS. Any other option publishes the
// sub-record that is the current block in area. Kind 21 and kinds outside
// 0 to 31 do nothing.
void SRLAYOUT(int32_t option, int32_t kind, int32_t& length, int32_t area);

// Option 0 creates (lays out in its slot), 1 reads, 2 writes back the
// sub-record of the kind of the primary current stream, in the slot of the
// hierarchy value (1 or 2). status 0 done; 1 the stream has no sub-record
// of the kind (nothing read or written; also when there is no primary
// current stream, or the slot holds another stream's sub-record); 2 the
// kind has no slot control.
void SRSUBIO(int32_t option, int32_t kind, int32_t hierarchy, int32_t& status);

// Clears the integer words (phase flags) of the sub-records of kinds 7, 6,
// 28 and 29 of the primary current stream that exist, and writes them back.
void SRSUBCLR();

// Group and class of a data item of the item sub-records (kinds 24 and 27).
void SRITEMGROUP(int32_t item, int32_t& group, int32_t& cls);

// Derives the first three values (temperature, pressure, rate) of the phase
// blocks of the kind 6 or 7 sub-record last laid out or read from the main
// record of the primary current stream. Other kinds: nothing.
void SRPHASETOT(int32_t kind);

}  // namespace simdb
