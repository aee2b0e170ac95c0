// Attaching a file group: the header record of the group's first file is
// read and checked, and every file of the group is entered in the file slots.
#include <algorithm>
#include <array>
#include <string>

#include "datamgr/errreport.h"
#include "datamgr/fiattach.h"
#include "datamgr/fileunits.h"
#include "datamgr/textpack.h"
#include "datamgr/textutil.h"
#include "datamgr/usercall.h"

namespace datamgr {

namespace {

// Highest group id whose keys fit 32 bits: file code 2139 x 1,000,000 + 999,999.
constexpr int32_t kMaxGroupId = 213;
constexpr int32_t kMaxSizeCode = 4;
constexpr int32_t kAccessRead = 1;
constexpr int32_t kAccessWrite = 2;

int32_t access_of(int32_t irw) {
  if (readonlymode(irw)) return kAccessRead;
  return irw == 2 || irw == 20 || irw == 21 || irw == 22 ? kAccessWrite : 0;
}

int32_t byte_reversed(int32_t w) {
  const auto u = static_cast<uint32_t>(w);
  return static_cast<int32_t>((u >> 24) | ((u >> 8) & 0xff00u) | ((u << 8) & 0xff0000u) | (u << 24));
}

bool valid_record_size(int32_t rs) { return rs == 125 || rs == 250 || rs == 500 || rs == 1000; }

// A request that names no valid group id or access; the caller's fault.
[[noreturn]] void bad_request(std::string_view label, int32_t value, std::string_view message) {
  ERRVALUE(label, value);
  ERRREPORT("FI", "FIATCH", USERCALLNAME.FI, message);
}

// Enters file j of the group in the next file slot, named stem followed by the digit j.
void add_file(int32_t iseq, int32_t igroup, int32_t j, int32_t unit, int32_t recsize, int32_t state,
              int32_t access, const std::string& stem) {
  FileSlot& f = fislot(++FITABLES.nfiles);
  f = FileSlot{};
  f.name = stem + static_cast<char>('0' + j);
  f.group = iseq;
  f.groupid = igroup;
  f.filecode = igroup * 10 + j;
  f.unit = unit;
  f.recsize = recsize;
  f.state = state;
  f.access = access;
  f.status = kGroupInactive;
}

}  // namespace

void FIATCH(int32_t igroup, int32_t& iseq, int32_t irsiz1, int32_t irw, int32_t lun,
            std::string_view fullname, std::string_view /*shortname*/, std::span<char> file,
            std::span<char> levl, std::span<char> desc, int32_t& iumlen, int32_t& iumpnt) {
  USERCALLNAME.FI = "FIATCH";
  auto& t = FITABLES;
  int32_t seq = 1;
  while (seq <= kMaxGroupSlots && figroup(seq).first != 0) ++seq;
  if (seq > kMaxGroupSlots) FIERR(25, "FIATCH", "", {igroup, kMaxGroupSlots});
  if (t.nfiles + 1 > kMaxFileSlots) FIERR(26, "FIATCH", "", {igroup, 1, t.nfiles, kMaxFileSlots});
  if (irsiz1 < 1 || irsiz1 > kMaxSizeCode) FIERR(17, "FIATCH", "", {igroup * 10 + 1, irsiz1, kMaxSizeCode});
  if (igroup < 1 || igroup > kMaxGroupId) bad_request("GRP/UNT ", igroup, "BAD FILE GROUP REQUEST");
  const int32_t wanted = access_of(irw);
  if (wanted == 0) bad_request("I/O OPT ", irw, "BAD FILE ACCESS REQUEST");

  const int32_t recsize = recordwords(irsiz1);
  const std::string stem(fullname.substr(0, static_cast<std::size_t>(std::max(TRIMLEN(fullname), 1))));
  add_file(seq, igroup, 1, lun, recsize, kFileClosed, wanted, stem);
  const int32_t first = t.nfiles;
  FIURN(first, fislot(first).filecode * kKeyFactor + 1, t.header, kHeaderWords);
  // The header is kept here: changing the write group below re-reads the
  // header of the group it demotes into the header buffer.
  std::array<int32_t, kHeaderWords> hdr;
  std::copy_n(t.header, kHeaderWords, hdr.begin());

  if (hdr[kHdrGroupId] != igroup || hdr[kHdrRecordSize + 1] != recsize) {
    FIERR(byte_reversed(hdr[kHdrGroupId]) == igroup ? 31 : 24, "FIATCH", "",
          {igroup, hdr[kHdrGroupId], recsize, hdr[kHdrRecordSize + 1]});
  }
  const int32_t nfiles = hdr[kHdrFiles];
  if (nfiles < 1 || nfiles > kMaxGroupFiles) {
    FIERR(24, "FIATCH", "", {igroup, hdr[kHdrGroupId], recsize, hdr[kHdrRecordSize + 1]});
  }
  // A group that would take exactly the last free slots is refused as well.
  if (t.nfiles + nfiles > kMaxFileSlots) FIERR(26, "FIATCH", "", {igroup, nfiles, t.nfiles, kMaxFileSlots});
  for (int32_t j = 2; j <= nfiles; ++j) {
    if (!valid_record_size(hdr[kHdrRecordSize + j])) {
      FIERR(17, "FIATCH", "", {igroup * 10 + j, hdr[kHdrRecordSize + j], kMaxRecordWords});
    }
  }

  figroup(seq) = {first, first + nfiles - 1};
  const int32_t access = hdr[kHdrReadOnly] == 1 ? kAccessRead : wanted;
  for (int32_t j = 2; j <= nfiles; ++j) {
    add_file(seq, igroup, j, lun >= 0 ? lun + j - 1 : lun, hdr[kHdrRecordSize + j],
             hdr[kHdrExists + j] == 0 ? kFileMissing : kFileClosed, access, stem);
  }
  fislot(first).state = kFileOpen;
  fislot(first).access = access;
  iseq = seq;
  FISTA2(seq, wanted);

  // The header buffer holds the attached group's header again.
  std::copy(hdr.begin(), hdr.end(), t.header);
  UNPACKCH(std::span(hdr).subspan(kHdrFileText, 3), file);
  UNPACKCH(std::span(hdr).subspan(kHdrLevlText, 3), levl);
  UNPACKCH(std::span(hdr).subspan(kHdrDescText, 25), desc);
  iumlen = hdr[kHdrMasterLength];
  iumpnt = hdr[kHdrMasterKey];
}

}  // namespace datamgr
