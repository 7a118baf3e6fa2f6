/*
 * Provides integer logarithms and roots, clamped conversions from double, and angle wrapping. The
 * radian wrappers share one reduction step that shortens large angles and turns non-finite ones
 * into NaN before their loops run.
 */
#include "base/numeric/numeros.h"

#include <climits>
#include <cmath>

#include "platform/clock.h"

unsigned int GetTickCountAdv() {
    return plat::Tick_Ms();
}
unsigned int GetTickCountAdvD() {
    return plat::Tick_Ms();
}

// Rounds down: 10 gives 3. A negative value gives 0, the same as 1 does.
int Log2_Entero(int a) {
    if (a == 0) return -1;
    if (a < 0) return 0;
    int n = 0;
    while (a > 1) {
        a >>= 1;
        ++n;
    }
    return n;
}

int Exponente_Potencia2(unsigned a) {
    // a & (a - 1) clears the lowest set bit, so it is zero only for powers of two. The result 0 is
    // shared by 1, 0 and non-powers such as 12.
    if (a == 0 || (a & (a - 1)) != 0) return 0;
    int n = 0;
    while (a > 1) {
        a >>= 1;
        ++n;
    }
    return n;
}

namespace {
// Newton iteration for floor(sqrt(a)); unsigned so the intermediate sums never overflow.
template <typename U>
U RaizSuelo(U a) {
    if (a == 0) return 0;
    // Starts at or above the root and descends until a step no longer decreases: 10 goes 6, 3, 3.
    U x = a / 2 + 1;
    for (;;) {
        U y = (x + a / x) / 2;
        if (y >= x) return x;
        x = y;
    }
}
}  // namespace

int RaizCuadrada_Entera(int a) {
    if (a <= 0) return 0;
    if (a >= 0x20000000) return static_cast<int>(RaizSuelo<uint32_t>(static_cast<uint32_t>(a)));
    // The floor root of 4a is twice the root in half steps, so halving upward rounds to nearest: 7
    // gives 5, then 3; 6 gives 4, then 2.
    uint32_t b = RaizSuelo<uint32_t>(static_cast<uint32_t>(a) * 4u);
    return static_cast<int>(b / 2 + (b % 2));
}

int64_t RaizCuadrada_Entera64(int64_t a) {
    if (a <= 0) return 0;
    // 4a no longer fits from 2^61 upward: give the floor root there.
    if (a >= (int64_t(1) << 61)) return static_cast<int64_t>(RaizSuelo<uint64_t>(static_cast<uint64_t>(a)));
    uint64_t b = RaizSuelo<uint64_t>(static_cast<uint64_t>(a) * 4u);
    return static_cast<int64_t>(b / 2 + (b % 2));
}

int Redondea_Entero(double x) {
    double c = std::ceil(x), f = std::floor(x);
    // Ties go to the floor: 2.5 gives 2 and -2.5 gives -3.
    double r = (std::fabs(x - c) < std::fabs(x - f)) ? c : f;
    r = (r > 0) ? r + 0.001 : r - 0.001;
    if (!(r == r)) return 0;
    if (r >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (r <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(r);
}

int32_t Trunca_Int32(double x) {
    // NaN and range are settled first, because casting an out-of-range double is undefined.
    if (!(x == x)) return 0;
    if (x >= 2147483647.0) return INT32_MAX;
    if (x <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(x);
}

int16_t Trunca_Int16(double x) {
    if (!(x == x)) return 0;
    if (x >= 32767.0) return INT16_MAX;
    if (x <= -32768.0) return INT16_MIN;
    return static_cast<int16_t>(x);
}

bool Double_Casi_Igual(double a, double b) {
    // NaN, or two equal infinities, compare as different.
    return std::fabs(a - b) < 0.001;
}

double Complementario_Rad(double a) {
    return M_PI / 2 - a;
}

namespace {
constexpr double k2PI = 2 * M_PI;

// Brings a value of many turns near the target range so the loops below end quickly; values a
// subtraction of 2pi would no longer change are handled here too.
bool Reduce_Vueltas(double& a) {
    // Infinity would keep the callers' loops running forever.
    if (!std::isfinite(a)) {
        a = std::nan("");
        return false;
    }
    if (std::fabs(a) > 64 * M_PI) a = std::fmod(a, k2PI);
    return true;
}
}  // namespace

double Diferencia_Angulos_D(double a, double b) {
    double d = a - b;
    if (!Reduce_Vueltas(d)) return d;
    while (d > M_PI) d -= k2PI;
    while (d < -M_PI) d += k2PI;
    return d;
}

float Diferencia_Angulos(float a, float b) {
    float d = a - b;
    double t = d;
    if (!Reduce_Vueltas(t)) return static_cast<float>(t);
    d = static_cast<float>(t);
    // A float -pi lies just below the double -M_PI, so it wraps to +pi.
    const float pi = static_cast<float>(M_PI), dos_pi = static_cast<float>(k2PI);
    while (d > pi) d -= dos_pi;
    while (static_cast<double>(d) < -M_PI) d += dos_pi;
    return d;
}

int Diferencia_Grados(int a, int b) {
    // 64 bits keep the subtraction from overflowing. 181 gives -179, 540 gives 180 and -540 gives
    // -180.
    int64_t d = static_cast<int64_t>(a) - b;
    if (d >= -180 && d <= 180) return static_cast<int>(d);
    if (d > 180) return static_cast<int>(((d - 181) % 360) - 179);
    return static_cast<int>(179 - ((-d - 181) % 360));
}

double Normaliza_Rad_2PI(double a) {
    // Exactly 2pi is kept, not turned into 0.
    if (!Reduce_Vueltas(a)) return a;
    while (a > k2PI) a -= k2PI;
    while (a < 0) a += k2PI;
    return a;
}

void Normaliza_Rad_2PI(double* a) {
    if (a) *a = Normaliza_Rad_2PI(*a);
}

void Normaliza_Angulo_PI_f(float& a) {
    double t = a;
    if (!Reduce_Vueltas(t)) {
        a = static_cast<float>(t);
        return;
    }
    a = static_cast<float>(t);
    // Here both ends, -pi and pi, are kept.
    const float pi = static_cast<float>(M_PI), dos_pi = static_cast<float>(k2PI);
    while (a > pi) a -= dos_pi;
    while (a < -pi) a += dos_pi;
}
