// The coordinate texts that the decimal reader Datof takes as degrees.
#pragma once

// A number with a hemisphere letter N, S, E or W before or after it, or with degree and minute
// signs ("N12.5", "41 30.5N", "12 30 S", "41\xBA" "30'"), is a coordinate text. Answers -1 when the
// text is none (Datof reads it as a plain decimal), 0 when it is one that is refused: minutes or
// seconds of 60 or more, a fraction before the minutes, two letters or a letter and a sign (v is
// 0); 1 when v holds its signed degrees.
int Lee_Coordenada_Texto(const char* t, bool coma, double& v);
