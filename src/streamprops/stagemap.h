// Where a staged unit operation (a column, a side stripper, a liquid-liquid
// extractor) keeps its stage results in its data block. The loaded unit
// and a stored one carry the same sectors: the loaded unit's are read from
// the fetched block in core, a stored unit's from its storage block.
// N is the number of stages (entry 4 of INTEGER sector 1), NC the
// problem's components; a per-stage vector holds entry i for stage i.
//
//   REAL sector  content                                         entries
//     7          T, stage temperature (vapour requests)          N
//     8          P, stage pressure                               N
//     9          V1, vapour rate of result mode 1                N
//    10          L1, liquid rate of result mode 1                N
//    11          V2, vapour rate of result mode 2                N
//    12          L2, liquid rate of result mode 2                N
//    13          HV, vapour molar enthalpy                       N
//    14          HL, liquid molar enthalpy: the whole liquid,    3N
//                the first liquid, the second liquid
//    15, 16      AV, AL, vapour- and liquid-side auxiliary value N each
//    17, 18      CV, CL, vapour and liquid heat capacity         N each
//    20, 21      YC, XC, vapour and liquid composition           N rows of NC
//    24, 25      S1, HS1, rate and enthalpy of the solids        N each
//                with molecular weight
//    26, 27      A2, HS2, amount and enthalpy of the solids      N each
//                without molecular weight
//    28, 29      F1, F2, first- and second-liquid rate:          2N each
//                entries 1..N the rate of result modes other
//                than 1, N+1..2N the rate of result mode 1
//    30, 31      Q1, Q2, first- and second-liquid composition    pools of NC
//                pools; the row of stage i begins at entry
//                O(i) + 1
//    32          US, solid compositions: NCS1 solids with        N rows of
//                molecular weight, then NCS2 without             NCS1 + NCS2
//   175          T, stage temperature of liquid requests          N
//
//   INTEGER sector  content
//     1          entry 4 N; entry 41 the algorithm type (4 two
//                liquid phases, 8 results kept by an add-on
//                algorithm); entry 64 the switch word (1 keeps a
//                liquid request as asked on a two-liquid stage);
//                entry 93 the parent unit of a sub-unit
//    16          C, stage code: last two digits the method set
//    17          O, offset of each stage's row in the Q1/Q2 pools
//    18          the feeds' parallel list: (w div 10000) mod 10000
//                the stage where the feed's vapour enters (0 the
//                first stage), w mod 10000 a stream (0: the feed's)
//    19          the products' parallel list (last four digits read)
//
//   SYSTEM sector 4 words 51 and 52 count the feeds and products, SYSTEM
//   sectors 11 and 12 hold their codes a x 100000000 + b x 10000 + c (a
//   the draw kind of a product, 6 a pure-component draw; b the stage; c
//   the stream).
#pragma once

#include <cstdint>

namespace streamprops::stagemap {

inline constexpr int32_t kT = 7, kP = 8, kV1 = 9, kL1 = 10, kV2 = 11, kL2 = 12, kHV = 13, kHL = 14, kAV = 15,
                         kAL = 16, kCV = 17, kCL = 18, kYC = 20, kXC = 21, kS1 = 24, kHS1 = 25, kA2 = 26, kHS2 = 27,
                         kF1 = 28, kF2 = 29, kQ1 = 30, kQ2 = 31, kUS = 32, kTLiquid = 175;
inline constexpr int32_t kHead = 1, kCode = 16, kPoolOffset = 17, kFeedSecond = 18, kProductSecond = 19;
inline constexpr int32_t kStages = 4, kAlgorithm = 41, kSwitch = 64, kParent = 93;
inline constexpr int32_t kFeedCount = 51, kProductCount = 52, kFeedSector = 11, kProductSector = 12,
                         kCountSector = 4;
inline constexpr int32_t kTwoLiquids = 4, kAddOnAlgorithm = 8, kPureDraw = 6;

}  // namespace streamprops::stagemap
