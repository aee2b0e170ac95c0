// A whole sweep: the plan and the run of every system, each system's
// requests in child processes so that a request that ends the process
// is recorded as failed ("process ended") and the run goes on; the
// figures of a run, the comparison of two runs and the selection of the
// regression table.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "flashsweep/named.h"
#include "flashsweep/runner.h"
#include "flashsweep/tablefile.h"

namespace flashsweep {

// The plan of every system (requests numbered from 1; every as plan()),
// then the named requests in the order of the list.
std::vector<Request> plansweep(const Exports& x, int every, const std::vector<Named>& named);

// Runs the requests, judged; rows in the order of qs.
std::vector<Row> runsweep(const Exports& x, const std::vector<Request>& qs);

// Requests, right, wrong and failed answers per kind ("" the whole run).
struct Count {
  int requests = 0, right = 0, wrong = 0, failed = 0;
};
std::map<std::string, Count> figures(const std::vector<Row>& rows);
std::string figuretext(const std::vector<Row>& rows);

// The requests that moved from before to after (matched by id): lines
// "regression" (right before, wrong or failed after), "new wrong" (failed
// before, wrong with status 0 after), "mended" and "moved", each counted; a
// named request's line ends with its name.
struct Moves {
  std::vector<std::string> lines;
  int regressions = 0, newwrong = 0, mended = 0, moved = 0;
};
Moves compare(const std::vector<Row>& before, const std::vector<Row>& after);

// The regression table: per system, stream, export, type and start, up to
// right rows answered right and failed rows that fail or are wrong; never
// a row that ended the process or whose export took longer than slowest
// seconds (the table must replay within its time under the sanitizers).
// Every named row but one that ended the process is kept besides, whatever
// its time, and takes no generated row's place.
std::vector<Row> selecttable(const std::vector<Row>& rows, int right, int failed, double slowest);

// A table's requests kept, with the named rows of the run rows that it
// lacks (matched by id: the run's plan must be the table's, with named
// requests after it). Its rows stand as they are, or with afresh each is
// the run's row of its id (a table drawn again on the same requests).
std::vector<Row> addnamed(const std::vector<Row>& table, const std::vector<Row>& rows, bool afresh = false);

}  // namespace flashsweep
