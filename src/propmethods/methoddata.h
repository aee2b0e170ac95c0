// METHODDATA: the method-data control record of the property layer,
// rewritten by every method-data loader call, with the pseudo-root words of
// the equation-of-state roots between its parameter words and its data
// words. Settings block A of the database is read into it from its ninth
// word (idatabase) on.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace propmethods {

struct MethodData {
  int32_t paramoffset;  // parameter offset of the property position
  int32_t paramcount;   // its parameter count
  int32_t iseudl;       // 0: the liquid was solved at a pseudo root
  int32_t iseudv;       // 0: the vapour was solved at a pseudo root
  int32_t iseudi;       // pseudo-root switch of the fugacity routines
  int32_t iseudp;       // pseudo-root switch passed to the equation-of-state kernels
  int32_t mdmark;       // marked-component word
  int32_t iscratch;     // word index of the scratch area
  int32_t rparam;       // real handle of the position's parameter area
  int32_t idatabase;    // INTEGER sector 1 of the method-data block: handle,
  int32_t idatalen;     //   length in words
  int32_t rdatabase;    // REAL sector 1: handle,
  int32_t rdatalen;     //   length in values
};
inline MethodData METHODDATA{};

// The open-time values of the pseudo-root words: the first three 0, the fourth 1.
void PSEUDOROOTRESET();

// Real roots only for the life of the object: ISEUDI and ISEUDP set to 1,
// and put back as they were at its end.
class RealRootsOnly {
 public:
  RealRootsOnly() : iseudi_(METHODDATA.iseudi), iseudp_(METHODDATA.iseudp) {
    METHODDATA.iseudi = METHODDATA.iseudp = 1;
  }
  ~RealRootsOnly() {
    METHODDATA.iseudi = iseudi_;
    METHODDATA.iseudp = iseudp_;
  }
  RealRootsOnly(const RealRootsOnly&) = delete;
  RealRootsOnly& operator=(const RealRootsOnly&) = delete;

 private:
  int32_t iseudi_, iseudp_;
};

// The fugacity routes on the problem's real-root setting for the life of
// the object: ISEUDI set to ISEUDP (as the general flash's real-root
// re-flash sets it), and put back as it was at its end.
class ProblemRoots {
 public:
  ProblemRoots() : iseudi_(METHODDATA.iseudi) { METHODDATA.iseudi = METHODDATA.iseudp; }
  ~ProblemRoots() { METHODDATA.iseudi = iseudi_; }
  ProblemRoots(const ProblemRoots&) = delete;
  ProblemRoots& operator=(const ProblemRoots&) = delete;

 private:
  int32_t iseudi_;
};

// out.size() reals of the loaded real method data from element first (from 1)
// into out.
void mdread(int32_t first, std::span<double> out);
// count reals of the loaded real method data from element first (from 1).
std::vector<double> mdreals(int32_t first, int32_t count);
// Word j (from 1) of the loaded integer method data; 0 outside 1..idatalen.
int32_t mdint(int32_t j);
// count words of the loaded integer method data from word first (from 1).
std::vector<int32_t> mdints(int32_t first, int32_t count);

}  // namespace propmethods
