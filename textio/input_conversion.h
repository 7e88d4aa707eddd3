#pragma once
// Conversion of one formatted input field into an INTEGER, REAL or TEXT value.
// A field is the characters that the record holds for it; characters beyond the
// record end are blanks and need not be present.
#include <string_view>

#include "state/element_types.h"

// Iw: blanks anywhere are ignored, an all-blank field is 0; an optional sign and
// decimal digits. Returns false for any other character or a value outside the
// 4-byte range (then `value` is unchanged).
bool field_to_integer(std::string_view field, INTEGER& value);

// Fw.d and Ew.d: leading blanks and tabs skipped, blanks ignored; an optional
// sign, digits with at most one point, an optional exponent (E, D or Q in either
// case with an optional sign, or a sign alone, then digits). Without a point the
// digits carry `decimals` implied decimal places. The value is the float nearest
// to the decimal value, rounded once; beyond the float range it is an infinity,
// below it a zero. A field with no digit at all (blank, a lone sign or point)
// reads as zero. Returns false for any other character, a second point, or an
// exponent without digits.
bool field_to_real(std::string_view field, int decimals, REAL& value);

// Aw into a text of `length` characters: the rightmost `length` characters of
// the `width`-character field when the text is shorter, else the field and blanks.
void field_to_text(std::string_view field, int width, char* text, int length);
