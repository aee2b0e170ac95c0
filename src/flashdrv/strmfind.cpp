// STRMFINDNAME and STRMFINDSET: a stream by its id, and its method set.
#include "flashdrv/strmfind.h"

#include "access/openstate.h"
#include "flashdrv/flstream.h"
#include "propmethods/methsets.h"
#include "propmethods/thsethead.h"
#include "simdb/srslot.h"

namespace flashdrv {

int32_t STRMFINDNAME(std::string_view name, int32_t& set) {
  const std::string_view id = name.substr(0, 12);
  if (id.find_first_not_of(' ') == std::string_view::npos) return kFindBlank;
  if (!accessif::OPENSTATE.dbattached) return kFindUnknown;
  const int32_t stream = simdb::ISRNO(id);
  // A positive number is not enough: the index entry must also be live before SRSET makes the
  // stream current. On this return set is left untouched.
  if (stream <= 0 || !simdb::srindexentry(stream).live) return kFindUnknown;
  simdb::SRSET(stream, 0);
  set = iwd(20);
  return kFindOk;
}

int32_t STRMFINDSET(std::string_view name, int32_t& set) {
  set = 0;
  const int32_t r = STRMFINDNAME(name, set);
  if (r != kFindOk) return r;
  if (!propmethods::selectexisting(set)) return kFindNoSet;
  // Read back because the stream's word may be below 1: a word of 0 comes back as the default
  // set's number. After kFindNoSet, set still holds the stream's word.
  set = propmethods::THSETHEAD.loadedset;
  return kFindOk;
}

int32_t vecset() {
  const int32_t loaded = propmethods::THSETHEAD.loadedset;
  return loaded > 0 ? loaded : propmethods::THSETHEAD.defaultset;
}

}  // namespace flashdrv
