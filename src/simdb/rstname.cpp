/*
 * Builds the restart-file name of a method set and hands it to the add-on package. Both entry
 * points go through restart and differ in the operation word alone. It takes the database name
 * from the open state, calls the package once and then relays the messages waiting there.
 */
#include "simdb/rstname.h"

#include <string>

#include "access/openstate.h"
#include "addons/pkgentries.h"
#include "datamgr/filenames.h"
#include "datamgr/fitables.h"
#include "datamgr/messages.h"
#include "datamgr/msgargs.h"
#include "datamgr/textutil.h"

namespace simdb {

namespace {

constexpr std::size_t kDirKept = 200, kNameKept = 8;
constexpr int32_t kMsgSeveral = 1030001254, kMsgLast = 1030001255;

// Relays the package's waiting messages, one numbered message each.
void relay(int32_t status) {
  datamgr::FText<6> code;
  datamgr::FText<256> text;
  int32_t count = 0, fifth = 0;
  addons::PKGMSGNEXT(status, code.sp(), text.sp(), count, fifth);
  // A count above 1 issues kMsgSeveral and a count of 1 kMsgLast; 0 ends the loop, so an empty
  // queue issues nothing.
  while (count > 0) {
    datamgr::msgtext(1) = code.sv();
    datamgr::msgtext(2) = "RESTART FILE";
    datamgr::msgint(1) = count;
    // Text longer than the message line loses its tail here.
    datamgr::MSGARGS.line = text.sv().substr(0, datamgr::MSGARGS.line.size());
    datamgr::ISSUEMSG(count > 1 ? kMsgSeveral : kMsgLast);
    addons::PKGMSGNEXT(status, code.sp(), text.sp(), count, fifth);
  }
}

void restart(std::string_view operation, int32_t set) {
  const auto name = RSTNAME(accessif::OPENSTATE.dbfull, set);
  int32_t status = 0;
  addons::RSTFILEIO(operation, name, status);
  relay(status);
}

}  // namespace

datamgr::FText<kRestartName> RSTNAME(std::string_view dbfull, int32_t set) {
  // Set 7 gives "07", 42 gives "42" and 123 gives "123", so the extensions are "s07", "s42" and
  // "s123".
  const std::string number = set >= 0 && set < 10 ? "0" + std::to_string(set) : std::to_string(set);
  datamgr::FText<datamgr::kPathLength> dir, name, ext;
  int32_t error = 0;  // a part the checks refuse is used as it stands
  datamgr::PATHSPLIT(dbfull, dir.sp(), name.sp(), ext.sp(), error);
  datamgr::FText<kRestartName> full;
  datamgr::FINAME(full.sp(), "", dir.sv().substr(0, kDirKept), name.sv().substr(0, kNameKept), "", "s" + number, 1);
  return full;
}

void RSTWRITE(int32_t set) { restart("WRITE ", set); }

void RSTREAD(int32_t set) { restart("READ  ", set); }

}  // namespace simdb
