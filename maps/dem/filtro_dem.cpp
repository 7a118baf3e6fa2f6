/*
 * Turns 16-bit elevation tiles into an 8-bit grey relief or an RGB565 coloured picture. Both paths
 * load the tile into a top-first array of altitudes, derive slope terms where shading applies, and
 * write in the source's row direction. The coloured path also puts altitudes on the colour step,
 * looks them up in a gradient under its lock, and then blackens pixels where the step drops, using
 * adjoining tiles when given.
 */
#include "maps/dem/filtro_dem.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "maps/dem/hipsometrico.h"
#include "settings/config/config.h"

namespace {

// Altitudes below this count as -1 in every slope and colour.
constexpr int kMinimoValido = -9998;

// The shift of the slope terms: the significant bits of the altitude scale at this resolution,
// less 8 (so 0 for a scale of 200).
int Desplazamiento(int32_t escala_altitud, double escala) {
    const double l = static_cast<double>(escala_altitud) * escala;
    // Capped before the cast, which is undefined for a double too big for uint32_t. Results run
    // from -8, for a product under 1, to 24; a product of 1000 has 10 bits and gives 2.
    const uint32_t v = l >= 1.0 ? (l >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32_t>(l)) : 0u;
    return static_cast<int>(std::bit_width(v)) - 8;
}

// A negative n shifts left: d = 3 with n = -2 gives 12. Right shifts round down, so -5 with n = 1
// gives -3.
int32_t Desplaza(int32_t d, int n) {
    if (n >= 0) return n >= 31 ? (d < 0 ? -1 : 0) : d >> n;
    return -n >= 24 ? (d < 0 ? INT32_MIN / 2 : INT32_MAX / 2) : static_cast<int32_t>(static_cast<uint32_t>(d) << -n);
}

// The samples of a 16-bit tile as altitudes, top row first, in host order, with every altitude
// below -9998 as -1 when limpia.
struct TMuestras {
    int ancho = 0, alto = 0;
    std::vector<int32_t> v;

    bool Carga(const TDibIG& dib, const TFiltroDibDemBase& f) {
        ancho = dib.Width();
        alto = dib.AHeight();
        const uint8_t* bits = dib.GetBits();
        if (!bits || dib.Bits_Per_Pixel() != 16 || ancho <= 0 || alto <= 0) return false;
        const int fila = TDibIG::ScanBytes(ancho, 16);
        const bool de_abajo = dib.Height() > 0;
        v.resize(size_t(ancho) * size_t(alto));
        for (int y = 0; y < alto; ++y) {
            const uint8_t* p = bits + int64_t(de_abajo ? alto - 1 - y : y) * fila;
            int32_t* d = &v[size_t(y) * size_t(ancho)];
            for (int x = 0; x < ancho; ++x) {
                int16_t s;
                std::memcpy(&s, p + 2 * x, 2);
                // The bytes must be in host order before the comparison. -9999 becomes -1, while
                // -9998 stays.
                const int32_t a = f.Orden_Bytes(s);
                d[x] = a < kMinimoValido ? -1 : a;
            }
        }
        return true;
    }
    int32_t En(int x, int y) const { return v[size_t(y) * size_t(ancho) + size_t(x)]; }
};

// The slope term of every pixel for the shading direction s and shift k.
void Pendientes(const TMuestras& m, int s, int k, std::vector<int32_t>& g) {
    const int w = m.ancho, h = m.alto;
    g.resize(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int32_t a, b;
            int n = k;
            // a lies on the side named by s and b opposite, so ground falling away from that side
            // gets a positive term and turns darker. An s of 0 works as 1.
            if (s == 3 || s == 4) {
                const int izq = x > 0 ? x - 1 : x, der = x < w - 1 ? x + 1 : x;
                // At the edge the pixel replaces its missing neighbour, so the difference spans
                // one cell instead of two, and one shift less makes up for it. At 10 m per cell
                // and k = 1, inside gives 20 >> 1 = 10 and the edge 10 >> 0 = 10.
                if (x == 0 || x == w - 1) n = k - 1;
                a = m.En(s == 3 ? izq : der, y);
                b = m.En(s == 3 ? der : izq, y);
            } else {
                const int arr = y > 0 ? y - 1 : y, aba = y < h - 1 ? y + 1 : y;
                if (y == 0 || y == h - 1) n = k - 1;
                a = m.En(x, s == 2 ? aba : arr);
                b = m.En(x, s == 2 ? arr : aba);
            }
            g[size_t(y) * size_t(w) + size_t(x)] = Desplaza(a - b, n);
        }
    }
}

// Row y (top first) of a bitmap made with the source's row direction.
uint8_t* Fila_Destino(TDibIG& d, int y, int alto, int bits) {
    const int fila = TDibIG::ScanBytes(d.Width(), bits);
    return d.GetBits() + int64_t(d.Height() > 0 ? alto - 1 - y : y) * fila;
}

}  // namespace

TAjustesDem TAjustesDem::Configurados() {
    TAjustesDem a;
    if (TConfig* c = Config()) {
        a.salto = static_cast<int>(static_cast<float>(c->Salto_Color_Todo_DEM));
        a.sombreado = c->Sombreado_Todo_DEM;
        a.curvas = c->Pintar_Curvas_Nivel_DEM;
        a.sombras_aparte = c->DrawMapsShadingRelief;
    }
    return a;
}

int16_t TFiltroDibDemBase::Cuantiza(int32_t c, int32_t b) const {
    if (c == sin_datos) c = -1;
    if (b > 1) {
        // Division truncates toward zero: with b = 20, 57 gives 40 and -57 gives -40. A positive
        // altitude under one step would fall to 0, so it becomes 1 and then 2: 7 ends as 2.
        int16_t q = static_cast<int16_t>((c / b) * b);
        if (q < 1 && c > 0) q = 1;
        c = q;
    }
    if (c == 1) c = 2;
    return static_cast<int16_t>(c);
}

bool TFiltroDibDemBase::Sombrea_Grises(const TDibIG& origen, TDibIG& destino, double escala) {
    TMuestras m;
    if (!m.Carga(origen, *this)) return false;
    const int w = m.ancho, h = m.alto;
    if (!destino.Crea(w, origen.Height() > 0 ? h : -h, 8) || !destino.GetBits()) return false;
    destino.Crea_Paleta_Grises();
    std::vector<int32_t> g;
    Pendientes(m, Ajustes().sombreado, Desplazamiento(escala_altitud, escala), g);
    for (int y = 0; y < h; ++y) {
        uint8_t* p = Fila_Destino(destino, y, h, 8);
        // Flat ground is 232. A term of 50 gives 182, 200 stops at 64 and -40 stops at 255.
        for (int x = 0; x < w; ++x)
            p[x] = static_cast<uint8_t>(std::clamp(232 - g[size_t(y) * size_t(w) + size_t(x)], 64, 255));
    }
    destino.Modificado();
    return true;
}

bool TFiltroDibDemBase::Colorea(const TDibIG& origen, TDibIG& destino, TDibIG* const* vecinas, double escala,
                                TColorVariableParams* gradiente) {
    if (!gradiente) gradiente = Hipsometrico();
    TMuestras m;
    if (!gradiente || !m.Carga(origen, *this)) return false;
    const int w = m.ancho, h = m.alto;
    if (!destino.Crea(w, origen.Height() > 0 ? h : -h, 16, 565) || !destino.GetBits()) return false;
    const TAjustesDem a = Ajustes();
    const int salto = a.salto;
    const bool sombrear = a.sombreado != 0 && !a.sombras_aparte;
    const bool curvas = a.curvas && salto > 5;
    const int gw = w + 2;
    std::vector<int16_t> rejilla;
    // The extra cell on every side lets the contour test read four neighbours without bounds
    // checks; pixel (x, y) sits at (x + 1, y + 1).
    if (curvas) rejilla.assign(size_t(gw) * size_t(h + 2), 0);
    std::vector<int32_t> g;
    if (sombrear) Pendientes(m, a.sombreado, Desplazamiento(escala_altitud, escala), g);

    // Held until the function returns, since every pixel lookup relies on the tables prepared next
    // and the gradient can be shared between calls.
    TCriticalSectionKVXEntra cerrojo(gradiente->Lock());
    gradiente->Prepara_Tablas();
    for (int y = 0; y < h; ++y) {
        uint8_t* p = Fila_Destino(destino, y, h, 16);
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            const int16_t v = Cuantiza(m.v[i], salto);
            const TColorIG c = gradiente->Color_Valor_Entero(v);
            // Brightness in 256ths: 230 unshaded, 232 on flat shaded ground, at least 10. Slopes
            // facing the light can pass 256, hence the cap on each channel. A term of 100 gives
            // 132, which takes a red of 200 to 103.
            const int t = sombrear ? std::max(232 - g[i], 10) : 230;
            const int r = std::min((t * c.Red()) >> 8, 255), gr = std::min((t * c.Green()) >> 8, 255),
                      b = std::min((t * c.Blue()) >> 8, 255);
            const uint16_t px = static_cast<uint16_t>(((r >> 3) << 11) | ((gr >> 2) << 5) | (b >> 3));
            std::memcpy(p + 2 * x, &px, 2);
            if (curvas) rejilla[size_t(y + 1) * size_t(gw) + size_t(x + 1)] = v;
        }
    }
    if (curvas) {
        // Rim pixels are tested only where a neighbour supplies values; elsewhere the border still
        // holds 0 and would draw false lines. Sides are 0 above, 1 below, 2 left and 3 right.
        int r0 = 1, r1 = h - 2, c0 = 1, c1 = w - 2;
        // A neighbour of exactly the tile's size fills its side of the border and extends the test.
        auto vecina = [&](int lado, TMuestras& n) {
            const TDibIG* d = vecinas ? vecinas[lado] : nullptr;
            return d && d->GetBits() && d->Width() == w && d->AHeight() == h && n.Carga(*d, *this);
        };
        TMuestras n;
        if (vecina(0, n)) {
            for (int x = 0; x < w; ++x) rejilla[size_t(x + 1)] = Cuantiza(n.En(x, h - 1), salto);
            r0 = 0;
        }
        if (vecina(1, n)) {
            for (int x = 0; x < w; ++x) rejilla[size_t(h + 1) * size_t(gw) + size_t(x + 1)] = Cuantiza(n.En(x, 0), salto);
            r1 = h - 1;
        }
        if (vecina(2, n)) {
            for (int y = 0; y < h; ++y) rejilla[size_t(y + 1) * size_t(gw)] = Cuantiza(n.En(w - 1, y), salto);
            c0 = 0;
        }
        if (vecina(3, n)) {
            for (int y = 0; y < h; ++y) rejilla[size_t(y + 1) * size_t(gw) + size_t(w + 1)] = Cuantiza(n.En(0, y), salto);
            c1 = w - 1;
        }
        for (int y = r0; y <= r1; ++y) {
            uint8_t* p = Fila_Destino(destino, y, h, 16);
            for (int x = c0; x <= c1; ++x) {
                if ((y == r0 || y == r1) && (x == c0 || x == c1)) continue;
                const size_t k = size_t(y + 1) * size_t(gw) + size_t(x + 1);
                const int16_t v = rejilla[k];
                // Only the higher side is blackened, so a line is not doubled. With a step of 20,
                // 41 beside 39 compares 40 with 20 and turns black; 5 beside 0 compares 2 with 0,
                // so the shore is drawn too.
                if (rejilla[k - 1] < v || rejilla[k + 1] < v || rejilla[k - size_t(gw)] < v ||
                    rejilla[k + size_t(gw)] < v)
                    std::memset(p + 2 * x, 0, 2);
            }
        }
    }
    destino.Modificado();
    return true;
}

bool TFiltroDibDem::Necesita_Vecinas(int variante) {
    if (variante == 2) return false;
    const TAjustesDem a = Ajustes();
    // Keep this the same test as curvas in Colorea; if it were stricter, contour lines would stop
    // short of the tile edges.
    return a.curvas && a.salto > 5;
}

bool TFiltroDibDem::Aplica(const TDibIG& origen, TDibIG& destino, TDibIG* const* vecinas, double escala,
                           TMonitorProc*, int variante, const TMatriz3*) {
    return variante == 1 ? Colorea(origen, destino, vecinas, escala) : Sombrea_Grises(origen, destino, escala);
}

bool TFiltroDibDemSombras::Aplica(const TDibIG& origen, TDibIG&destino, TDibIG* const*, double escala, TMonitorProc*,
                                  int, const TMatriz3*) {
    return Sombrea_Grises(origen, destino, escala);
}
