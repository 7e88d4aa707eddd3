#pragma once
// Editing of one output field. Each routine fills exactly `width` characters at
// `field` (width >= 1): it works out the lengths of sign, digits, point and
// exponent, decides once whether they fit, then writes; a value that does not
// fit gives `width` asterisks.
#include <cstdint>
#include <string_view>

// Iw: the decimal digits, with - for a negative value, right-justified.
void edit_integer(char* field, int width, std::int32_t value);

// Fw.d: the stored value rounded exactly to d decimals, ties to the even digit;
// the leading 0 only when there is a column for it; no sign on a value that
// rounds to zero.
void edit_fixed(char* field, int width, int decimals, float value);

// Ew.d: [-][0].ddd followed by E+xx, the value rounded exactly to d significant
// digits; zero is 0.000E+00.
void edit_exponent(char* field, int width, int decimals, float value);

// Gw.d: F(w-4).(d-k) and 4 blanks when the value rounded to d significant
// digits lies from 0.1 to below 10^d (k digits before its point), Ew.d otherwise;
// zero is F(w-4).(d-1) and 4 blanks.
void edit_general(char* field, int width, int decimals, float value);

// Aw: right-justified after blanks when the field is wider than the text, else
// the first `width` characters of the text.
void edit_text(char* field, int width, std::string_view text);
