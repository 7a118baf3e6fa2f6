// Small numeric helpers: the tick counter, integer logarithms and roots, rounding, tolerant
// comparison and angle normalisation. Angles are radians unless a name says degrees.
#pragma once
#include <cstdint>

// The system's millisecond tick counter (wraps after 2^32 ms); every timing uses it.
unsigned int GetTickCountAdv();
unsigned int GetTickCountAdvD();

// -1 for 0, 0 for negative values, else floor(log2(a)).
int Log2_Entero(int a);
// n when a is exactly 2^n, else 0 (so 0 for 1 too).
int Exponente_Potencia2(unsigned a);
// Square root rounded half up below 2^29, the floor root from 2^29 upward; 0 for a <= 0.
int RaizCuadrada_Entera(int a);
// Square root rounded half up for 0 <= a < 2^61; the floor root from 2^61 upward; 0 for a <= 0.
int64_t RaizCuadrada_Entera64(int64_t a);

// Nearest integer, ties to the lower one (2.5 -> 2, -2.5 -> -3). Values outside the int range
// saturate.
int Redondea_Entero(double x);
// x truncated toward zero as a cast would, for any double: values beyond the type's range saturate
// and NaN gives 0 (a cast of those is undefined).
int32_t Trunca_Int32(double x);
int16_t Trunca_Int16(double x);
// |a - b| < 0.001.
bool Double_Casi_Igual(double a, double b);

// pi/2 - a.
double Complementario_Rad(double a);
// a - b brought into [-pi, pi].
double Diferencia_Angulos_D(double a, double b);
float Diferencia_Angulos(float a, float b);
// a - b in whole degrees brought into [-180, 180].
int Diferencia_Grados(int a, int b);
// a brought into [0, 2pi]. The in-place form takes a pointer: a double& overload would make every
// call with a variable ambiguous, and a discarded result of the value form is warned about.
[[nodiscard]] double Normaliza_Rad_2PI(double a);
void Normaliza_Rad_2PI(double* a);
// a brought into [-pi, pi] in single precision.
void Normaliza_Angulo_PI_f(float& a);
// Every normalisation ends for any input: finite values of many turns are first reduced by fmod
// (exact), and non-finite values give NaN.
