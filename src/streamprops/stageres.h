// The stream that a staged unit's results describe, built in the set-up
// stream (the specification stream, which the caller has made the set-up
// stream) so that the stream property codes can be read from it: the
// vapour or liquid leaving a stage, the feed entering a stage, or the
// pure-component draw of a stage. The stage data lie as stagemap.h says.
//
// Request: unit, stage i, result code (2 the liquid leaving the stage; the
// loaded unit takes any other code as the vapour, a stored unit code 1),
// item number (for the liquid of a two-liquid stage: 6 the first liquid,
// 7 the second, 8 both), result mode (1 and 2 the two rate forms of each
// phase, 3 the feed entering the stage, 4 the pure-component draw).
// No routine reports a status: an empty stage of the loaded unit leaves
// the stream as it was; values the stage data do not have are -1.5e35.
#pragma once

#include <cstdint>

#include "streamprops/specterm.h"

namespace streamprops {

// The loaded unit (unitloaded) goes to UNITRESCUR, any other to
// UNITRESSTORED.
void UNITRESSTRM(int32_t unit, int32_t stage, int32_t code, int32_t item, int32_t mode);
// From the stage data of the loaded unit, complete.
void UNITRESCUR(int32_t unit, int32_t stage, int32_t code, int32_t item, int32_t mode);
// From the stored sectors of a unit, the reduced form: temperature,
// pressure, rate, enthalpy, auxiliary value and one phase's composition.
void UNITRESSTORED(int32_t unit, int32_t stage, int32_t code, int32_t mode);
// The vapour (phase 1) or liquid (phase 2) leaving stage i of the loaded
// unit, into the set-up stream.
void STAGESTRMFILL(int32_t unit, int32_t stage, int32_t phase, int32_t item, int32_t mode);

// The molar rate entering stage i with the loaded unit's first count
// feeds: each feed's liquid at its own stage, its vapour at its vapour
// stage (the first stage for 0).
double STAGEFEEDSUM(int32_t unit, int32_t count, int32_t stage);
// The rate of the loaded unit's pure-component draws (draw kind 6) at stage
// i among its first count products, and the last component above 0.9 mole
// fraction in them (0 when none).
void STAGEDRAWSUM(int32_t unit, int32_t count, int32_t stage, double& rate, int32_t& comp);
// The same from a unit's stored feed and product lists (feeds: the whole
// rate of those whose code div 10000 is the stage).
double STAGEFEEDSUMST(int32_t unit, int32_t stage);
void STAGEDRAWSUMST(int32_t unit, int32_t stage, double& rate, int32_t& comp);

// The number of feeds (word kFeedCount) or products (kProductCount) of a
// unit, 0 when its data has none.
int32_t unitcount(int32_t unit, int32_t word);

// The digits of a stage code: thousands, hundreds and the last two (the
// stage's method set).
void ITEMCODESPLIT(int32_t code, int32_t& thousands, int32_t& hundreds, int32_t& last2);
// Feed k of the loaded unit: draw kind a (0 for a feed that counts), stage
// b, stream c, the stage of its vapour and its second stream (c when 0).
void UNITRESCODE(int32_t unit, int32_t k, int32_t& a, int32_t& b, int32_t& c, int32_t& vstage, int32_t& second);
// Product k of the loaded unit: a, b, c and the last four digits of its
// parallel word.
void UNITRESCODE2(int32_t unit, int32_t k, int32_t& a, int32_t& b, int32_t& c, int32_t& last4);

// UNITRESSTRM with the set-up stream's temperature, pressure and rate first
// marked missing: a stage that writes nothing (an empty stage of the loaded
// unit, or one outside the unit) then reads as a stream without values, not
// as the stream the previous request left there.
void UNITRESFRESH(int32_t unit, int32_t stage, int32_t code, int32_t item, int32_t mode);

// Kind 3: a stream property (kind-1 words) of the stream that stage word
// 20 of unit word 5 describes (word 10: result code in its last two
// digits, item number above them), in result mode mode; for mode 3 the
// value is the feed rate itself.
void SPEUNITSTRM(int32_t item, SpecTerm t, double& value, int32_t mode, int32_t amount, double param);

}  // namespace streamprops
