// The degree sign of the engine's texts: U+00BA, the two bytes 0xC2 0xBA when the configuration's
// text code page is UTF-8 (65001, its value at start), else the single byte 0xBA. Decided at its
// first use and kept for the life of the process.
#pragma once

const char* Signo_Grado();

// The degree sign of temperatures: U+00B0, as "\xC2\xB0" in UTF-8 or the single byte 0xB0 (the
// ordinal sign U+00BA of Signo_Grado reads "ºC"). Decided as Signo_Grado is.
const char* Signo_Grado_Temperatura();
