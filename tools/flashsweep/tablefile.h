// The sweep's text files: requests, and rows of a request with its answer
// and verdict, one a line, tab-separated, doubles with 17 significant
// digits (so that a diff of a table shows the rows that moved).
#pragma once

#include <string>
#include <vector>

#include "flashsweep/request.h"

namespace flashsweep {

// A request with the answer the library gave it and the judge's verdict.
// note: "process ended" for a request whose flash ended the process;
// seconds: how long the export took (NAN where not timed, as in the
// regression table, whose rows must not move with the machine's load).
struct Row {
  Request q;
  Answer a;
  Judged j;
  std::string note;
  double seconds = NAN;
};

std::string exportname(Export e);
// The export of a name exportname gives; throws std::runtime_error for none.
Export exportbyname(const std::string& s);
std::string startname(Start s);
std::string verdictname(Verdict v);

std::string requestline(const Request& q);
std::string rowline(const Row& r);

// Parse a line; throw std::runtime_error for one that does not.
Request parserequest(const std::string& line);
Row parserow(const std::string& line);

// A line's fields between sep; a number, or numbers between commas ("-"
// none), throwing std::runtime_error for text that is not one.
std::vector<std::string> split(const std::string& s, char sep);
double real(const std::string& s);
Vec reals(const std::string& s);

// Read and write whole files (lines starting with '#' are comments);
// throw std::runtime_error for a file that cannot be read or written.
std::vector<Request> readrequests(const std::string& path);
void writerequests(const std::string& path, const std::vector<Request>& qs);
std::vector<Row> readrows(const std::string& path);
void writerows(const std::string& path, const std::vector<Row>& rows);

// The kind a request is counted under: "VFLASH 3", "UFLSH 10", "VPROPS 1".
std::string kindname(const Request& q);

}  // namespace flashsweep
