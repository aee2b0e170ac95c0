// The terms of a specification: the 43 integer words of one term in the
// current item's record, the set-up stream that the stream property codes
// read, and the term routines of each kind.
#pragma once

#include <cstdint>
#include <vector>

#include "datamgr/workarray.h"
#include "simdb/srcurrent.h"

namespace streamprops {

inline constexpr double kSpecMissing = -1.5e35;
inline bool specmissing(double v) { return v < -1e35; }

// One term: word k (from 1) of its integer sector at base.
struct SpecTerm {
  int64_t base;
  int32_t& w(int k) const { return datamgr::iw(base + k); }
};

// The set-up stream (hierarchy 1): real record value k, composition
// sector s (2 total, 3 vapour, 4 liquid, 5 solid) entry i, integer word k.
inline double surv(int k) { return datamgr::dw(int64_t{simdb::srcurrent(1).real[0]} + k); }
inline double sucv(int s, int32_t i) { return datamgr::dw(int64_t{simdb::srcurrent(1).real[s - 1]} + i); }
inline int32_t suiw(int k) { return datamgr::iw(int64_t{simdb::srcurrent(1).int1} + k); }

// Kind 1: a property of a stream (word 13 the property code) into value;
// codes that give nothing leave value as it is.
void SPESTRM(int32_t item, SpecTerm t, double& value, int32_t amount, double param);
// SPESTRM on the given stream as a kind-1 term, the term's words 1 and 3
// restored afterwards (word 4 keeps the stream).
void SPESTRMON(int32_t stream, int32_t item, SpecTerm t, double& value, int32_t amount, double param);
// Kind 2: a property of the mixed feed of the current unit (SPECMIXSTRM),
// read as kind 1 on the specification stream; missing when the problem
// has no specification stream or a member could not be flashed.
void SPECOPYSTRM(int32_t item, SpecTerm t, double& value, int32_t amount, double param);
// Kind 5: the target of the specification at position word 19 of the
// specification list of unit word 5; itemarg: item + 10000 x NC digit.
void SPEVSNC(int32_t itemarg, SpecTerm t, double& value);
// Kind 8: a quantity of a reaction (word 25 the selector) found by the
// reaction and set ids of words 35 to 40 and kept in word 7; missing with
// message 1050000162 (not found) or 1050000163 (its set holds nothing).
void SPERXN(int32_t itemarg, SpecTerm t, double& value);
// The position of a component number in the number table of component
// list 1 or 2, 0 when absent (also returned).
int32_t COMPLISTFIND(int32_t number, int32_t list, int32_t& position);
// The term routine of a kind (1 to 8) with the amount flag of the stream
// terms and the option of the unit-item terms; other kinds leave value.
void SPECTERMVALUE(int32_t kind, int32_t item, int32_t amount, int32_t unitopt, SpecTerm t, double& value,
                   double param);

// The phase composition vector of the set-up stream (phase code mod 100)
// with NCT entries, its phase amount a and second amount e; amount flag 0
// normalises the first NCF entries.
std::vector<double> SPEPHASEVEC(int32_t phase, double& a, double& e, int32_t amount);
// The component number held by an entry of the component index (0 when
// none).
int32_t COMPINDEXNO(int32_t entry);
// The component range of word 9: first, last and the list flag.
struct SpecRange {
  int32_t first, last, list;
};
SpecRange specrange(SpecTerm t, int32_t wholelast);
// Fluid and total component counts.
int32_t specncf();
int32_t specnct();

// The stream property groups.
void SPE200(SpecTerm t, double& value, int32_t amount);
void SPE300(SpecTerm t, double& value, int32_t amount);
void SPE400(SpecTerm t, double& value, int32_t amount, double param);
void SPE500(SpecTerm t, double& value);
void SPE600(SpecTerm t, double& value, int32_t amount, double param);
void SPE700(SpecTerm t, double& value, int32_t amount);
void SPE800(SpecTerm t, double& value);
// Heating values per standard volume (gross, net) and Wobbe index of the
// water-free part of the entries of v at the positions p (from 1); zeros
// for a phase that is water at 0.99995 or more.
void GASHEAT(const std::vector<double>& v, const std::vector<int32_t>& p, double& gross, double& net, double& wobbe);

}  // namespace streamprops
