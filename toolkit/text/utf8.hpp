// Reading UTF-8 one character at a time; used inside toolkit only.
#pragma once

#include <cstddef>
#include <string_view>

namespace text::utf8 {

// A character that is not valid UTF-8 at this position.
inline constexpr char32_t invalid = 0xFFFFFFFF;

// Reads the character at pos and moves pos past it; an invalid byte gives `invalid` and
// moves pos by one. Besides standard UTF-8 it reads the forms Tcl uses inside its strings:
// C0 80 for U+0000 and a surrogate as its own three-byte sequence (a character above
// U+FFFF then arrives as two surrogates).
char32_t next(std::string_view text, std::size_t& pos);

// Reads the character that ends just before pos and moves pos to its start; an invalid
// byte gives `invalid` and moves pos back by one.
char32_t previous(std::string_view text, std::size_t& pos);

}  // namespace text::utf8
