// Bringing a sub-record of the primary current stream into core for
// writing special-property values into it.
#pragma once

#include <cstdint>
#include <string_view>

namespace streamprops {

// Reads the sub-record of the kind (slot 1), creating it when the stream has
// none; when neither works the run ends with the fatal message 1990100000
// naming the caller, the stream number and the status.
void SRSUBOPEN(int32_t kind, int32_t stream, std::string_view caller);

}  // namespace streamprops
