// The lines of the builder's published data files: blank-separated fields,
// "#" comment lines.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace dbbuild {

// Calls row(where, fields) for each line of the file that is neither blank
// nor a comment, with its first count fields (where: "path:line"). Throws
// std::runtime_error for a file that cannot be read or a line of fewer
// fields.
void each_data_row(const std::string& path, std::size_t count,
                   const std::function<void(const std::string&, const std::vector<std::string>&)>& row);

}  // namespace dbbuild
