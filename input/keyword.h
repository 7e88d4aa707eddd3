/*
 * Supplies the fixed 8-character texts that the option flags and the value-mode step compare with
 * card fields. Padding is part of each value, so a field reading "ON      " or "      on" leaves
 * its switch off.
 */
#pragma once
// Keywords of the control file's option fields. A field matches a keyword only
// when all 8 characters agree: right-justified, blanks included, case kept.
#include <string_view>

inline constexpr std::string_view keyword_on = "      ON";
// Tested for the card C16 switches, whose flags are true on OFF; a blank field there gives false.
inline constexpr std::string_view keyword_off = "     OFF";
inline constexpr std::string_view keyword_fresh = "   FRESH";
inline constexpr std::string_view keyword_salt = "    SALT";
inline constexpr std::string_view keyword_term = "    TERM";
inline constexpr std::string_view keyword_detail = "  DETAIL";
inline constexpr std::string_view keyword_upwind = "  UPWIND";
inline constexpr std::string_view keyword_ultimate = "ULTIMATE";
inline constexpr std::string_view keyword_mann = "    MANN";
inline constexpr std::string_view keyword_imp = "     IMP";
inline constexpr std::string_view keyword_down = "    DOWN";
inline constexpr std::string_view keyword_specify = " SPECIFY";
inline constexpr std::string_view keyword_density = " DENSITY";
// Whole fields are compared, so "     III" does not also match II.
inline constexpr std::string_view keyword_ii = "      II";
inline constexpr std::string_view keyword_iii = "     III";
inline constexpr std::string_view keyword_iv = "      IV";
inline constexpr std::string_view keyword_ascii = "   ASCII";
inline constexpr std::string_view keyword_binary = "  BINARY";
