/*
 * Maps a number to a colour by blending linearly between the two stops around it. The list
 * paradas_ must stay in ascending order of Valor(): presets and Lee fill it through Inserta, and
 * Define_Rango moves the stops that are not fixed and sorts again. Color_Valor works directly on
 * that list, while Color_Valor_Entero needs the tables that Prepara_Tablas derives from it. Any
 * change of stops therefore ends in Libera_Tablas. The double path takes the lock itself; the
 * integer path leaves it to the caller.
 */
#include "graphics/colors/color_variable.h"

#include <algorithm>
#include <cmath>

#include "base/files/fichero_kvx.h"

using namespace colores_gradiente;

namespace {

// Both values start equal, so Valor() gives the same number for a fixed and a free stop until
// Define_Rango moves the free one.
TColorDeg Parada(int32_t color, double valor, bool fijo) {
    TColorDeg d;
    d.color = color;
    d.valor_dado = valor;
    d.valor_actual = valor;
    d.fijo = fijo ? 1 : 0;
    return d;
}

// The unsigned cast keeps a negative colour from shifting in sign bits. For 0x0096FF, shifts of 0,
// 8 and 16 give red 255, green 150 and blue 0.
int Canal(int32_t color, int desplazamiento) {
    return (static_cast<uint32_t>(color) >> desplazamiento) & 0xFF;
}

// A colour read by Lee may carry bits in its top byte; only the 24 colour bits go on.
TColorIG Color(int32_t c) {
    return TColorIG(static_cast<uint32_t>(c) & 0xFFFFFFu);
}

}  // namespace

TColorVariableParams::TColorVariableParams() {
    Pon_Arco_Iris();
}

TColorVariableParams::~TColorVariableParams() = default;

// Must follow each change of paradas_: tables left standing would give colours of the former
// stops, or be indexed with a stop count they were not built for.
void TColorVariableParams::Libera_Tablas() {
    tablas_ = false;
    rojo_.clear();
    verde_.clear();
    azul_.clear();
    escala_.clear();
    entero_.clear();
}

// The binary search needs a list that is already sorted. Stops of equal value end up in the
// reverse of their insertion order.
void TColorVariableParams::Inserta(std::vector<TColorDeg>& lista, const TColorDeg& d) {
    // Before every stop of equal value: the first position whose stop is not below the new one.
    auto it = std::lower_bound(lista.begin(), lista.end(), d);
    lista.insert(it, d);
}

// The stored range is not applied here: the stops stand at the values given until the next
// Define_Rango.
void TColorVariableParams::Pon_Paradas(std::initializer_list<TColorDeg> paradas) {
    paradas_.clear();
    for (const TColorDeg& d : paradas) Inserta(paradas_, d);
    Libera_Tablas();
}

void TColorVariableParams::Pon_Arco_Iris() {
    TCriticalSectionKVXEntra e(lock_);
    Pon_Paradas({Parada(kAzulClaro, 1.0, false), Parada(kCianClaro, 2.0, false), Parada(kVerdeClaro, 3.0, false),
                 Parada(kAmarillo, 4.0, false), Parada(kNaranja, 5.0, false), Parada(kRojoClaro, 6.0, false)});
}

// The two stops at 0 are fixed, so a new range moves only the outer ones. Between them lies an
// interval of no width, which no value falls into.
void TColorVariableParams::Pon_Azul_Rojo() {
    TCriticalSectionKVXEntra e(lock_);
    Pon_Paradas({Parada(kAzulClaro, -1.0, false), Parada(kCianClaro, 0.0, true), Parada(kAmarillo, 0.0, true),
                 Parada(kRojoClaro, 2.0, false)});
}

void TColorVariableParams::Pon_Rojo_Verde() {
    TCriticalSectionKVXEntra e(lock_);
    Pon_Paradas({Parada(kRojoClaro, -1.0, false), Parada(kAmarillo, 0.0, true), Parada(kAmarillo, 0.0, true),
                 Parada(kVerdeClaro, 1.0, false)});
}

void TColorVariableParams::Ordena(int lo, int hi) {
    // Hoare partition around the middle stop; stops of equal value may change places.
    while (lo < hi) {
        // Taken as a copy, because the swaps below may move the pivot stop itself.
        const double pivote = paradas_[static_cast<size_t>(lo + (hi - lo) / 2)].Valor();
        int i = lo, j = hi;
        while (i <= j) {
            while (paradas_[static_cast<size_t>(i)].Valor() < pivote) ++i;
            while (paradas_[static_cast<size_t>(j)].Valor() > pivote) --j;
            if (i <= j) {
                std::swap(paradas_[static_cast<size_t>(i)], paradas_[static_cast<size_t>(j)]);
                ++i;
                --j;
            }
        }
        // The smaller side recursively, the larger one in the loop.
        if (j - lo < hi - i) {
            Ordena(lo, j);
            lo = i;
        } else {
            Ordena(i, hi);
            hi = j;
        }
    }
}

// Free end stops go to the ends of the range, and each run of free stops between them is spaced
// evenly up to the next fixed stop or the last one. The rainbow's six stops over 0 to 10 land on
// 0, 2, 4, 6, 8 and 10. With fewer than two stops only the range is stored.
void TColorVariableParams::Define_Rango(double a, double b) {
    TCriticalSectionKVXEntra e(lock_);
    minimo_ = std::min(a, b);
    maximo_ = std::max(a, b);
    const int n = static_cast<int>(paradas_.size());
    if (n > 1) {
        if (!paradas_.front().fijo) paradas_.front().valor_actual = minimo_;
        if (!paradas_.back().fijo) paradas_.back().valor_actual = maximo_;
        int ancla = -1;
        double valor_ancla = 0;
        for (int k = 1; k < n - 1; ++k) {
            TColorDeg& d = paradas_[static_cast<size_t>(k)];
            if (d.fijo) continue;
            // The anchor serves a whole run of free stops; a new one is looked for only when k has
            // passed it, or at the start, when it is -1.
            if (ancla <= k) {
                ancla = n - 1;
                valor_ancla = maximo_;
                for (int m = k + 1; m < n; ++m)
                    if (paradas_[static_cast<size_t>(m)].fijo) {
                        ancla = m;
                        valor_ancla = paradas_[static_cast<size_t>(m)].valor_dado;
                        break;
                    }
                if (ancla == n - 1 && paradas_.back().fijo) valor_ancla = paradas_.back().valor_dado;
            }
            // The previous stop already has its new value, so the gap that remains is divided by
            // the steps that remain: from 2 to 10 with four steps left, the next stop is 4.
            const double previo = paradas_[static_cast<size_t>(k - 1)].Valor();
            d.valor_actual = previo + (valor_ancla - previo) / (ancla - (k - 1));
        }
        // A fixed stop may lie outside the range: over 100 to 500 the blue stop of Pon_Azul_Rojo
        // moves to 100, above the two at 0.
        Ordena(0, n - 1);
    }
    Libera_Tablas();
}

TColorIG TColorVariableParams::Color_Valor(double v) {
    TCriticalSectionKVXEntra e(lock_);
    const size_t n = paradas_.size();
    for (size_t i = 0; i + 1 < n; ++i) {
        const TColorDeg& p = paradas_[i];
        const TColorDeg& q = paradas_[i + 1];
        const double vp = p.Valor(), vq = q.Valor();
        // Half-open, so a value equal to a stop belongs to the interval that begins there. The
        // last stop's own value matches none and takes its colour after the loop.
        if (!(vp <= v && v < vq)) continue;
        if (std::fabs(vq - vp) < 0.00001) return Color(p.color);
        // Within the interval t lies in [0, 1); an endless stop makes it no number.
        const double t = (v - vp) / (vq - vp);
        // Weight of the upper colour in 256ths: t = 0.5 gives 128, and a channel going from 0 to
        // 255 becomes 32640 >> 8 = 127. The test on t also keeps a NaN from being converted to an
        // integer.
        const int c = t >= 0 && t <= 1 ? static_cast<int>(t * 256.0) : 0;
        auto canal = [&](int s) { return (c * Canal(q.color, s) + (256 - c) * Canal(p.color, s)) >> 8; };
        return TColorIG(canal(0), canal(8), canal(16));
    }
    if (n > 1) return Color(v < paradas_.front().Valor() ? paradas_.front().color : paradas_.back().color);
    return TColorIG(0, 0, 0);
}

// Returns at once when the tables stand, so it can be called before each tile.
void TColorVariableParams::Prepara_Tablas() {
    if (tablas_) return;
    const size_t n = paradas_.size();
    desplazamiento_ = 16;
    rojo_.resize(n);
    verde_.resize(n);
    azul_.resize(n);
    entero_.resize(n);
    // n is unsigned: n - 1 on an empty list would wrap to a huge size.
    escala_.assign(n > 0 ? n - 1 : 0, 0);
    for (size_t i = 0; i + 1 < n; ++i) {
        const double dif = paradas_[i + 1].Valor() - paradas_[i].Valor();
        // Stops that are not numbers (a "nan" in the file) give no step, as stops too close do.
        escala_[i] = !(std::fabs(dif) >= 0.01) ? 0 : static_cast<int32_t>(65536.0 / dif);
    }
    for (size_t i = 0; i < n; ++i) {
        rojo_[i] = Canal(paradas_[i].color, 0);
        verde_[i] = Canal(paradas_[i].color, 8);
        azul_[i] = Canal(paradas_[i].color, 16);
        const double v = paradas_[i].Valor();
        // Values beyond 32 bits (none in a sound file) are held at the limits.
        entero_[i] = std::isnan(v) ? 0 : static_cast<int32_t>(std::clamp(v, -2147483648.0, 2147483647.0));
    }
    tablas_ = true;
}

// The two weights add up to about 2^24, which the shift by 24 takes out again. Stops at 0 and 100
// have scale 655, so 50 weighs both at 8384000, and two channels of 255 give 254. Without tables,
// values take the first or last stop's colour.
TColorIG TColorVariableParams::Color_Valor_Entero(int32_t a) const {
    const size_t n = paradas_.size();
    if (tablas_) {
        for (size_t i = 0; i + 1 < n; ++i) {
            const int64_t b = entero_[i], c = entero_[i + 1];
            if (!(b <= a && a < c)) continue;
            const int64_t d = escala_[i];
            // In 64 bits: a scale of a narrow interval may weigh more than 2^24 in all.
            const int64_t B = ((a - b) * d) << 8, C = ((c - a) * d) << 8;
            // The clamp is needed because the scale comes from the exact stop values and the
            // distances from truncated ones. Stops at 0.9 and 2.0 have scale 59578 but lie 2
            // apart, so the weights exceed the full sum.
            auto canal = [&](const std::vector<int32_t>& t) {
                const int64_t x = (t[i + 1] * B + t[i] * C) >> 24;
                return static_cast<int>(std::clamp<int64_t>(x, 0, 255));
            };
            return TColorIG(canal(rojo_), canal(verde_), canal(azul_));
        }
    }
    if (n > 1) return Color(a < paradas_.front().Valor() ? paradas_.front().color : paradas_.back().color);
    return TColorIG(0, 0, 0);
}

bool TColorVariableParams::Lee(const TStringNomFitx& fichero, DString& mensaje) {
    TCriticalSectionKVXEntra e(lock_);
    TFicheroKVX f;
    if (!f.Abre(fichero.nom_total(), ABRE_LECTURA | ABRE_BINARIO)) {
        mensaje = "Error opening ";
        mensaje << fichero.nom_fitx_ext();
        return false;
    }
    int32_t version = 0;
    f >> version;
    if (f.Error_Lectura() || version != kVersionHipcolrs) {
        mensaje << "Version error in " << fichero.nom_total();
        return false;
    }
    double minimo = 0, maximo = 0;
    int32_t n = 0;
    f >> minimo >> maximo >> n;
    // A record takes 4 + 1 + 8 + 8 = 21 bytes, so a damaged count that the rest of the file cannot
    // hold is refused before memory is reserved for it. The product is formed in 64 bits to avoid
    // overflow.
    const int64_t quedan = f.FileSize64() - f.PosActual64();
    if (f.Error_Lectura() || n < 0 || int64_t(n) * kRegistroHipcolrs > quedan) {
        mensaje << "Error reading " << fichero.nom_total();
        return false;
    }
    // Read into a new list: the live gradient changes only once the whole file has been read.
    std::vector<TColorDeg> nuevas;
    nuevas.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        TColorDeg d = Parada(kBlanco, 0.0, true);
        unsigned char fijo = 1;
        f >> d.color >> fijo >> d.valor_dado >> d.valor_actual;
        d.fijo = fijo ? 1 : 0;
        Inserta(nuevas, d);
    }
    if (f.Error_Lectura()) {
        mensaje << "Error reading " << fichero.nom_total();
        return false;
    }
    paradas_.swap(nuevas);
    minimo_ = minimo;
    maximo_ = maximo;
    Libera_Tablas();
    return true;
}

// Field order and widths must match what Lee reads; the count is cast to 32 bits for that reason.
// The closing call stands first in the result, so the file is closed after a failed write too.
bool TColorVariableParams::Gravate(const TStringNomFitx& fichero) {
    TCriticalSectionKVXEntra e(lock_);
    TFicheroKVX f;
    if (!f.Abre(fichero.nom_total(), ABRE_ESCRITURA | ABRE_BINARIO | ABRE_SEGURO)) return false;
    f << kVersionHipcolrs << minimo_ << maximo_ << static_cast<int32_t>(paradas_.size());
    for (const TColorDeg& d : paradas_)
        f << d.color << static_cast<unsigned char>(d.fijo ? 1 : 0) << d.valor_dado << d.valor_actual;
    const bool ok = !f.Error_Escritura();
    return f.CierraEx(ok) && ok;
}

std::vector<TColorDeg> TColorVariableParams::Paradas() const {
    TCriticalSectionKVXEntra e(lock_);
    return paradas_;
}

double TColorVariableParams::Minimo() const {
    TCriticalSectionKVXEntra e(lock_);
    return minimo_;
}

double TColorVariableParams::Maximo() const {
    TCriticalSectionKVXEntra e(lock_);
    return maximo_;
}
