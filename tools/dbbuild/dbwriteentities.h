// The builder's steps that write the described entities through the
// library's writers (methsets.h, streams.h, units.h, entities.h): the
// method sets of "TH", the component lists and control items of the
// problem, and the streams, units, specifications and reactions of a case.
// The database must be the attached write group; the steps restore the
// records they fill from the master block mb and save them back into it.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "dbbuild/dbdesc.h"

namespace dbbuild {

// The stored block described: its sectors expanded (integers 0, reals
// missing where nothing is given) and the values addressed by offset words
// placed in the sectors those words name, as the block's directory lays
// them out. Throws std::invalid_argument naming owner for an offset word
// that is not that of a sector of the kind asked for.
BlockSpec block_of(const BlockDesc& desc, const std::string& owner);

// The record "TH" with the description's method sets and their method data.
void write_methods(std::span<int32_t> mb, const DbDesc& desc);

// The component lists ("CO") and control items ("NC") of the description,
// into records already entered in mb.
void write_problem_entities(std::span<int32_t> mb, const DbDesc& desc);

// The streams that hold values (a stream given by its id and status alone
// keeps its index entry only), units, specifications, reaction sets and
// reactions of a case, into its records already entered in mb.
void write_case_entities(std::span<int32_t> mb, const CaseDesc& c, const DbDesc& desc);

}  // namespace dbbuild
