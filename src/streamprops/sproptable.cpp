// The constant table of the generic special properties and its copy.
#include "streamprops/sproptable.h"

#include <algorithm>

#include "simdb/runswitches.h"

namespace streamprops {

// The order of the rows carries meaning: index k holds property k + 1, so KVIS at index 0 is
// property 1, FLPO at index 3 is property 4 and SPRO at index 89 is property 90. Inserting or
// sorting rows would renumber the properties that other routines name by plain numbers, such as 38
// for FRZP in SPFREEZE and 67 for CFPP in SPCFPP. A list shorter than 90 would still compile and
// leave null pointers at the end, which the string_view in SPROPTABCOPY cannot take.
const std::array<SpropEntry, kSpTableSize> SPROPTABLE{{
    {"KVIS", "KINEMATIC VISCOSITY", "K VISCOSITY"},
    {"CLOU", "CLOUD POINT", "CLOUD POINT"},
    {"POUR", "POUR POINT", "POUR POINT"},
    {"FLPO", "FLASH POINT", "FLASH POINT"},
    {"SULF", "SULFUR CONTENT", "SULFUR CONT"},
    {"CETN", "CETANE NUMBER", "CETANE NO"},
    {"SMOK", "SMOKE POINT", "SMOKE POINT"},
    {"ARO1", "MONO AROMATICS", "MONO AROMAT"},
    {"ARO2", "DI AROMATICS", "DI AROMATIC"},
    {"ARO3", "TRI AROMATICS", "TRI AROM"},
    {"ARO4", "TETRA AROMATICS", "TETRA AROM"},
    {"ARO5", "PENTA AROMATICS", "PENTA AROM"},
    {"ARO7", "HEPTA AROMATICS", "HEPTA AROM"},
    {"AROT", "TOTAL AROMATICS", "TOTAL AROM"},
    {"NAPH", "NAPHTHENE", "NAPHTHENE"},
    {"PARN", "NORMAL PARAFFIN", "NORMAL PARA"},
    {"PARI", "ISO PARAFFIN", "I PARAFFIN"},
    {"PARA", "ALKYL PARAFFIN", "ALKYL PARA"},
    {"PARP", "POLY PARAFFIN", "POLY PARA"},
    {"PART", "TOTAL PARAFFIN", "TOTAL PARA"},
    {"OLE1", "MONO OLEFIN", "MONO OLEFIN"},
    {"OLEB", "BRANCHED OLEFIN", "BRANCH OLEF"},
    {"OLEC", "CYCLIC OLEFIN", "CYCLIC OLEF"},
    {"H2", "HYDROGEN", "HYDROGEN"},
    {"CARB", "CARBON", "CARBON CONT"},
    {"VANA", "VANADIUM", "VANADIUM"},
    {"NICK", "NICKEL", "NICKEL CONT"},
    {"SODI", "SODIUM", "SODIUM CONT"},
    {"OXYG", "OXYGEN", "OXYGEN CONT"},
    {"N2TO", "TOTAL NITROGEN", "TOTAL N2"},
    {"N2BA", "BASIC NITROGEN", "BASIC N2"},
    {"N2NB", "NONBASIC N2", "NONBASIC N2"},
    {"ASC5", "ASPHALTENE C5", "ASPHALT C5"},
    {"ASC7", "ASPHALTENE C7", "ASPHALT C7"},
    {"V50", "V50 VALUE", "V50 VALUE"},
    {"VIND", "VISCOSITY INDEX", "VISC INDEX"},
    {"PEN", "PENETRATION INDEX", "PENETRATION"},
    {"FRZP", "FREEZE POINT", "FREEZE PT"},
    {"CCR", "CONRADSON CARBON RESIDUE", "CONRADSON"},
    {"RCR", "RAM CARBON RESIDUE", "RAMSBOTTOM"},
    {"CHRA", "CARBON-HYDROGEN WT RATIO", "CH RATIO"},
    {"TAN", "TOTAL ACID NUMBER", "TOTAL ACID"},
    {"WAX", "WAX CONTENT", "WAX CONTENT"},
    {"ASH", "ASH CONTENT", "ASH CONTENT"},
    {"RON", "RESEARCH OCTANE NUMBER", "RES OCTANE"},
    {"MON", "MOTOR OCTANE NUMBER", "MOTOR OCTAN"},
    {"REFI", "REFRACTIVE INDEX", "REFR INDEX"},
    {"RIND", "RING INDEX", "RING INDEX"},
    {"ARIN", "AROMATIC INDEX", "AROM INDEX"},
    {"GIND", "GRADE INDEX", "GRADE INDEX"},
    {"SIND", "STRUCTURE INDEX", "STRUC INDEX"},
    {"LUMI", "LUMINOMETER NUMBER", "LUMIN NUM"},
    {"NOAC", "NOACK VOLATILITY", "NOACK VOL"},
    {"JT", "JOULE THOMPSON, K/KPA", "JT, K/KPA"},
    {"EXPN", "EXPANSIVITY, 1/K", "EXPAN, 1/K"},
    {"VSOU", "VELOCITY OF SOUND, M/S", "VSOUND, M/S"},
    {"BULK", "BULK MODULUS, KPA", "BLK MOD,KPA"},
    {"CVOL", "CVOL", "CVOL"},
    {"CETA", "CETANE INDEX", "CETANE IND"},
    {"IBP", "INITIAL BP", "INITIAL BP"},
    {"FBP", "FINAL BP", "FINAL BP"},
    {"MERC", "MERCAPTAN", "MERCAPTAN"},
    {"NPHL", "NAPHTHALENE", "NAPHTHALENE"},
    {"ANIL", "ANILINE POINT", "ANILINE PT"},
    {"BROM", "BROMINE NUMBER", "BROMINE IND"},
    {"ANEU", "NEUTRALIZE NUMBER", "NEUTRAL NO"},
    {"CFPP", "CFPP", "CFPP"},
    {"ICI", "ICING INDEX", "ICING INDEX"},
    {"STUI", "STARTUP INDEX", "STARTUP IND"},
    {"WUI", "WARM UP INDEX", "WARMUP IND"},
    {"SOFT", "SOFTENING POINT", "SOFT PT"},
    {"PHEN", "PHENOL CONTENT", "PHENOL CONT"},
    {"MON3", "MON AT 3ML", "MON AT 3ML"},
    {"RON3", "RON AT 3ML", "RON AT 3ML"},
    {"ASUL", "ALIPHATIC SULFUR", "ALIPH SULF"},
    {"RI70", "REFR INDEX AT 70C", "RI AT 70C"},
    {"AROG", "AROMATIC RINGS", "AROM RINGS"},
    {"IRON", "IRON CONTENT", "IRON CONT"},
    {"WTAR", "WT AROMATICS", "WT AROMATIC"},
    {"WTPA", "WT PARAFFINS", "WT PARAFFIN"},
    {"WTNA", "WT NAPHTHENES", "WT NAPHTHEN"},
    {"OCFP", "FLASH POINT(OPEN CUP)", "FLPT(OPEN)"},
    {"CVLU", "CAR VAPOR LOCK (USA)", "CVLI(USA)"},
    {"CVLE", "CAR VAPOR LOCK (EUROPE)", "CVLI(EUROP)"},
    {"MEAB", "MEAN AVG BOILING POINT", "MEAN ABP"},
    {"CABP", "CUBIC AVG BOILING POINT", "CUBIC ABP"},
    {"MOAB", "MOLAL AVG BOILING POINT", "MOLAL ABP"},
    {"NHV", "NET HEATING VALUE", "NET HT VAL"},
    {"IDLT", "IDL TYPE", "IDL TYPE"},
    {"SPRO", "", "SPROP VALUE"},
}};

// The fixed span extents make the caller supply exactly 90 fields for each column. The arguments
// run short name, name, code, the reverse of the field order in SpropEntry, and since the first
// and last have the same type, swapping them compiles without complaint.
void SPROPTABCOPY(std::span<datamgr::FText<12>, kSpTableSize> sname, std::span<datamgr::FText<24>, kSpTableSize> name,
                  std::span<datamgr::FText<12>, kSpTableSize> code) {
  // Read afresh on every call, so a copy made earlier keeps its wording until it is made again.
  // Zero and negative values both leave the plain name.
  const bool closedcup = simdb::PROBOPTIONS.addon_package > 0;
  for (int k = 0; k < kSpTableSize; ++k) {
    const SpropEntry& e = SPROPTABLE[static_cast<std::size_t>(k)];
    // Index 3 is entry 4, FLPO, found by position and not by its code; moving that row means
    // changing this number too.
    const bool renamed = closedcup && k == 3;
    // A string_view is used because the right alignment below needs the length. The replacement
    // has 11 characters and so fits the field of 12.
    const std::string_view s = renamed ? "FLPT(CLOSE)" : e.sname;
    // The copy below writes only the last s.size() characters, so without this step text from an
    // earlier fill would remain in front of a shorter name.
    sname[static_cast<std::size_t>(k)].blank();
    // Right alignment by start offset: "RES OCTANE" has 10 characters and starts at offset 2,
    // "HYDROGEN" has 8 and starts at 4. A short name above 12 characters would make the unsigned
    // difference wrap and the write land outside the field.
    std::copy(s.begin(), s.end(), sname[static_cast<std::size_t>(k)].c + (12 - s.size()));
    name[static_cast<std::size_t>(k)] = renamed ? "FLASH POINT(CLOSE CUP)" : e.name;
    // The code stays FLPO with or without the option; only the two display names change.
    code[static_cast<std::size_t>(k)] = e.code;
  }
}

}  // namespace streamprops
