// The degree sign of the engine's texts: U+00BA, the two bytes 0xC2 0xBA when the configuration's
// text code page is UTF-8 (65001, its value at start), else the single byte 0xBA. Decided at its
// first use and kept for the life of the process.
#pragma once

const char* Signo_Grado();
