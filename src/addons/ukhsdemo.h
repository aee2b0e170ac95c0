// The library's own bodies of the user-added routines: demonstrations in
// UKHS1 to UKHS5, UTRAN1 and UTRAN2, which answer only when USERCOEF word
// 2599 holds the test value 1234, and placeholders in the others, which
// write the UADDUMMY report (thermodynamic routines answer status
// kUserUnavailable, transport routines return no value). They stand in the routine tables until a
// client puts its own routines there.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace addons {

// Liquid density (kind 4, phase 2) by the Gunn-Yamada correlation, full
// area; any other request is left unanswered.
void UKHS1();
// Raoult K-values P0 / P from the stream-vector vapour pressures, compact
// area.
void UKHS2();
// Petroleum-fraction enthalpy (kind 2), full area, status 1; status 99 for
// another kind or a component without data.
void UKHS3();
// Regular-solution K-values (kind 1), full area.
void UKHS4();
// Ammonia K-values, compact area; K = 1 for the other components.
void UKHS5();
// The placeholders UKHS6 to UKHS15.
void UKHS6();
void UKHS7();
void UKHS8();
void UKHS9();
void UKHS10();
void UKHS11();
void UKHS12();
void UKHS13();
void UKHS14();
void UKHS15();

// Transport value phase x property x word 1 of the stream vector.
void UTRAN1(int32_t phase, int32_t property, std::span<float> vector, float& result);
// Liquid viscosity from the table in USERCOEF (words 1, 2, 11 to 20, 21 to
// 30); any other request status 99.
void UTRAN2(int32_t phase, int32_t property, std::span<float> vector, float& result);
// The placeholders UTRAN3 to UTRAN5.
void UTRAN3(int32_t phase, int32_t property, std::span<float> vector, float& result);
void UTRAN4(int32_t phase, int32_t property, std::span<float> vector, float& result);
void UTRAN5(int32_t phase, int32_t property, std::span<float> vector, float& result);

// The demonstration gate: true when USERCOEF word 2599 holds 1234; else
// false, after the UADDUMMY report of mode 1 (transport routines) or, for
// mode 3, the answer of a routine not supplied (unsupplied).
bool demogate(std::string_view name, int32_t mode);
// The gate of a compact-area K-value demonstration, user thermo U<number>:
// false for IUFLAG -1, when demogate closes, or, after the fatal report,
// for an IUFLAG other than 0 or 1.
bool kvaluegate(std::string_view name, int32_t number);
// A temperature of unit set 5 in degrees Rankine, and a pressure of unit
// set 5 in psia, through the output conversion words.
double rankine(double t5);
double psia(double p5);
// A line on the report unit the routine was given (IUOUT).
void userline(int32_t unit, std::string_view text);
// kind as five digits, right-aligned.
std::string kind5(int32_t kind);

}  // namespace addons
