// A numbered message of a failure that its caller answers with a status: a
// message of severity 4 (abort) is issued as an error, so that the run goes
// on and the caller takes its fallback.
#pragma once

#include <cstdint>
#include <string_view>

namespace datamgr {

// Issues message n with the current arguments, as ISSUEMSG does, except
// that severity 4 counts and shows as severity 3 and never ends the run;
// caller, when not blank, is named in the text line ("- CALLED FROM ").
void ISSUEFAIL(int32_t n, std::string_view caller = {});

}  // namespace datamgr
