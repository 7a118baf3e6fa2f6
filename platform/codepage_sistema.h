// The system's conversion between multi-byte code pages and UTF-16, over glibc's iconv(3). It
// serves the code pages that have no table of the project's own (ISO-8859 pages, East-Asian
// pages and the like). Code pages 0 and 1 (the device's own pages) read as 1252.
#pragma once

namespace plat {

// Both follow the converters' convention: no output (or a size of 0) returns the units or bytes
// needed, terminator included; with an output the text and a terminator are written within the
// size and the count written (terminator excluded) is returned; 0 when the code page is unknown.
// A byte not valid in the code page gives U+FFFD; a character it cannot hold gives "?".
int MultiByte_a_UTF16(int cp, const char* bytes, int n, char16_t* out, int out_units);
int UTF16_a_MultiByte(int cp, const char16_t* u, int n, char* out, int out_bytes);

}  // namespace plat
