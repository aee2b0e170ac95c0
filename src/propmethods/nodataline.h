// The line that tells a client why a request of the loaded method set
// failed for want of stored data: the request answers its failure status
// ("not available") and the run goes on.
#pragma once

#include <cstdint>
#include <string_view>

namespace propmethods {

// One message line (access interface's MSGSINK): "METHOD SET n: NO "
// followed by what, n the loaded set; a line that repeats the last one
// within the same request (a flash, a stream-vector property, a data
// request of the access interface) is not written again.
void NODATALINE(std::string_view what);

// A new request (a flash or a stream-vector property): its first line is
// written even when it repeats the last request's.
void NODATANEWREQUEST();

// Whether the database holds the correlation data of type under the loaded
// set (XPHASDATA); when it does not, the line "... NO CORRELATION DATA OF
// TYPE t" is written.
bool XPREADY(int32_t type);

}  // namespace propmethods
