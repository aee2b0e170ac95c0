// METHODCODES: the loaded method set spread out per property, the form in
// which every property dispatcher reads its method. An entry holds the
// method code, the option digit (units digit of the position's option
// word), the data position (the position whose method data the entry
// holds), and the key and length of the position's method-data block from
// MDDIR (key 990000000: none).
//
// The activity entry's second word is ACTVARIANT instead of an option
// digit. The K-value entry has two more words: the Henry flag and the
// activity data position. LIQENTHA and LIQDENSA hold the activity-based
// liquid enthalpy and density methods (codes 417 to 420) as code, key and
// length.
#pragma once

#include <cstdint>

namespace propmethods {

struct MethEntry {
  int32_t code;
  int32_t option;   // option digit; ACTVARIANT in the activity entry
  int32_t datapos;
  int32_t key;
  int32_t length;
};

struct KValueEntry {
  int32_t code;
  int32_t option;
  int32_t datapos;
  int32_t key;
  int32_t length;
  int32_t henry;       // 1: an activity method with Henry's-law solutes
  int32_t actdatapos;  // activity data position
};

struct AltEntry {
  int32_t code;
  int32_t key;
  int32_t length;
};

struct MethodCodes {
  MethEntry liqdens, vapdens, liqentr, vapentr, activity;
  KValueEntry kvalue;
  AltEntry liqentha;
  MethEntry liqenth, vapenth, vapfug;
  MethEntry vapvisc, liqvisc, vapcond, liqcond, surften;
  AltEntry liqdensa;
};
inline MethodCodes METHODCODES{};

// MDCACHEKEY: key and length of the method-data block held in core; 0: none.
struct MdCacheKey {
  int32_t key;
  int32_t length;
};
inline MdCacheKey MDCACHEKEY{};

// The number of method-data blocks read into core so far, never reset: a
// copy of the data in core stays current while this count, the key and the
// place of the real data (METHODDATA) are unchanged.
inline int64_t MDREADS = 0;

}  // namespace propmethods
