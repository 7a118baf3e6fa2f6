#include "maps/vector/etiquetas_vect.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "base/services/servicios.h"
#include "base/strings/dstring.h"
#include "base/strings/dustring.h"
#include "graphics/dc/idc.h"
#include "graphics/dc/objetos_ig.h"
#include "graphics/fonts/font_glf.h"

namespace {

// A glyph on a segment that runs right to left by more than this share of its length (about 12
// degrees past the vertical) reads upside down; less steep, it reads down the road.
constexpr double kInclinacionLegible = 0.2;

// Places a glyph cell with the caller's transform.
class TColocacionFija : public TColocacionGLF {
  public:
    explicit TColocacionFija(const TMatriz3& m) : m_(m) {}
    bool Coloca(const TRectIG&, const TRectIG&, TMatriz3& out) override {
        out = m_;
        return true;
    }

  private:
    const TMatriz3& m_;
};

// The glyph-atlas pages of one face.
class TFuenteAtlas : public TFuenteGlifos {
  public:
    bool Crea(const char* cara, int tam) { return paginas_.Crea(cara, tam, ESTILO_GLF_CALLE, true, false); }
    TSizeIG Extension(const char16_t* texto) override { return paginas_.Tamany_Texto(texto); }
    int Dibuja_Glifo(IDC& dc, char16_t c, const TMatriz3& m) override {
        TColocacionFija col(m);
        return paginas_.Pinta_Char(c, nullptr, &col, 0, dc);
    }

  private:
    TFontGLFPaginas paginas_;
};

std::unique_ptr<TFuenteGlifos> g_fuente;
bool g_fuente_intentada = false;

int Raiz_Entera(int64_t d2) { return static_cast<int>(std::lround(std::sqrt(static_cast<double>(d2)))); }

int Longitud(const TPointIG& a, const TPointIG& b) {
    const int64_t dx = b.x - a.x, dy = b.y - a.y;
    return Raiz_Entera(dx * dx + dy * dy);
}

}  // namespace

TFuenteGlifos* Fuente_Etiquetas(IDC& dc) {
    if (!g_fuente && !g_fuente_intentada) {
        g_fuente_intentada = true;
        auto f = std::make_unique<TFuenteAtlas>();
        if (f->Crea("arial", 16 * std::max(1, dc.escala_dispositivo))) g_fuente = std::move(f);
    }
    return g_fuente.get();
}

void Libera_Fuente_Etiquetas() {
    g_fuente.reset();
    g_fuente_intentada = false;
}

void Pon_Fuente_Etiquetas(std::unique_ptr<TFuenteGlifos> f) {
    g_fuente = std::move(f);
    g_fuente_intentada = true;
}

void Pon_Fuente_Etiquetas_Puntos(IDC& dc, const char* cara, bool noche) {
    // One font a face, device scale and character set, kept by the painting thread: a font made for each
    // label opened its face again and loaded and hinted every glyph of the label anew.
    thread_local std::map<std::tuple<std::string, int, int>, std::unique_ptr<TFontIG>> fuentes;
    const std::string nombre = cara && *cara ? cara : "Tahoma";
    const int escala = std::max(1, dc.escala_dispositivo);
    std::unique_ptr<TFontIG>& f = fuentes[{nombre, escala, IDC::charset_idc}];
    if (!f) {
        LOGFONTW lf;
        Pon_Cara_Font(lf, nombre.c_str());
        lf.lfCharSet = static_cast<uint8_t>(IDC::charset_idc);
        lf.lfHeight = 12;
        lf.lfWeight = 400;
        f = std::make_unique<TFontIG>();
        f->Create(lf, float(escala));
    }
    dc.SetFont(*f);
    dc.SetTextColor(noche ? TColorIG(0xFFFFFFu) : TColorIG(0u));
    dc.SetBkMode(1);
}

void TEtiquetaRecorrido::Vacia() {
    cuenta_ = 0;
    texto_impresion_ = texto_calle_ = ultimo_escrito_ = nullptr;
    sentido_ = -2;
}

void TEtiquetaRecorrido::Descarga(IDC& dc, const TRectIG& vista, int codepage) {
    if (texto_impresion_ == ultimo_escrito_) texto_impresion_ = nullptr;
    if (Pinta(dc, vista, codepage))
        ultimo_escrito_ = texto_calle_;
    else
        texto_calle_ = texto_impresion_ = nullptr;
    sentido_ = -2;
    cuenta_ = 0;
}

void TEtiquetaRecorrido::Anyade_Tramo(IDC& dc, const TPointIG* pts, int n, const char* p, int ancho,
                                      const TRectIG& vista, int d, int codepage) {
    if (!pts || n < 2 || (!p && d == 0)) return;
    ancho_ = ancho;
    if (cuenta_ > 0 && ((p != texto_impresion_ && p != texto_calle_) || pts[0] != puntos_[cuenta_ - 1] || sentido_ != d))
        Descarga(dc, vista, codepage);
    const char* impresion = p;
    if (cuenta_ == 0 && (p == texto_impresion_ || p == texto_calle_)) {
        if (d == 0) return;
        // The name was written in this cell already: only the direction mark.
        if (p == texto_calle_) impresion = nullptr;
    }
    if (puntos_.empty()) puntos_.assign(kCapacidad, TPointIG(0, 0));
    if (cuenta_ + n > kCapacidad) return;
    texto_impresion_ = impresion;
    texto_calle_ = p;
    const int desde = cuenta_ > 0 ? 1 : 0;
    for (int i = desde; i < n; ++i) puntos_[static_cast<size_t>(cuenta_++)] = pts[i];
    if (sentido_ == -2) sentido_ = d;
}

bool TEtiquetaRecorrido::Pinta(IDC& dc, const TRectIG& vista, int codepage) {
    if (cuenta_ < 2 || cuenta_ > kMaxPuntosEtiqueta) return false;
    TFuenteGlifos* fuente = Fuente_Etiquetas(dc);
    if (!fuente) return false;
    std::vector<TPointIG> q(puntos_.begin(), puntos_.begin() + cuenta_);
    int sentido = sentido_;
    // Text always runs left to right.
    if (q.back().x < q.front().x) {
        std::reverse(q.begin(), q.end());
        if (sentido == 1 || sentido == -1) sentido = -sentido;
    }
    const auto texto_de = [&](int s) {
        std::string t;
        if (texto_impresion_ && texto_impresion_ != ultimo_escrito_) t = texto_impresion_;
        if (s == 1 || s == -1) {
            if (!t.empty()) t += "  ";
            t += s == 1 ? ">" : "<";
        }
        return t;
    };

    std::vector<int> seg(q.size() - 1);
    int L = 0;
    for (size_t i = 0; i + 1 < q.size(); ++i) L += seg[i] = Longitud(q[i], q[i + 1]);
    const TSizeIG ext = fuente->Extension(DUString(texto_de(sentido).c_str(), -1, codepage).c_str());
    const int W = ext.width + ancho_;
    const int h = ext.height;
    size_t a = 0, b = q.size() - 1;  // the first and last point kept
    const auto fuera = [&](const TPointIG& p) { return !vista.Contains(p); };
    while (fuera(q[a]) && b - a + 1 > 2 && W < L - seg[a]) L -= seg[a++];
    while (fuera(q[b]) && b - a + 1 > 2 && W < L - seg[b - 1]) L -= seg[--b];
    if (b - a + 1 < 2 || W > L) return false;

    int quitado_a = 0, quitado_b = 0;  // path trimmed off each end to centre the text
    for (bool quitado = true; 2 * W < L && quitado;) {
        quitado = false;
        if (b - a + 1 > 2 && L - seg[a] > 2 * W) {
            L -= seg[a];
            quitado_a += seg[a];
            ++a;
            quitado = true;
        }
        if (b - a + 1 > 2 && L - seg[b - 1] > 2 * W) {
            L -= seg[b - 1];
            quitado_b += seg[b - 1];
            --b;
            quitado = true;
        }
    }
    // The text covers about its own length of the kept piece from where the pen starts; the part of
    // that stretch on segments running right to left (by more than inclinacion of their length) reads
    // upside down; "usado" of it lies on the piece.
    const auto a_la_izquierda = [&](int desde, double& usado, double inclinacion) {
        double izquierda = 0, resto = ext.width;
        for (size_t i = a; i < b && resto > 0; ++i) {
            const int len = seg[i];
            if (len <= 0) continue;
            const double salta = std::clamp<double>(desde, 0, len);
            desde -= len;
            const double usa = std::min(resto, len - salta);
            if (q[i + 1].x - q[i].x < -inclinacion * len) izquierda += usa;
            resto -= usa;
        }
        usado = ext.width - resto;
        return izquierda;
    };
    const auto da_la_vuelta = [&] {
        std::reverse(q.begin() + static_cast<std::ptrdiff_t>(a), q.begin() + static_cast<std::ptrdiff_t>(b) + 1);
        std::reverse(seg.begin() + static_cast<std::ptrdiff_t>(a), seg.begin() + static_cast<std::ptrdiff_t>(b));
        std::swap(quitado_a, quitado_b);
        if (sentido == 1 || sentido == -1) sentido = -sentido;
    };
    int t = std::clamp(ancho_ / 2 - quitado_a, 0, 10);
    // Where most of it runs right to left (a road that leaves the view, a near-vertical road) the
    // piece is read from its other end.
    double usado = 0;
    const auto hacia_la_izquierda = [&](int desde) {
        const double izquierda = a_la_izquierda(desde, usado, 0);
        return 2 * izquierda > usado;
    };
    if (hacia_la_izquierda(t)) {
        da_la_vuelta();
        t = std::clamp(ancho_ / 2 - quitado_a, 0, 10);
    }
    // Still partly upside down (a hairpin about as long as the name): the name moves along the
    // piece, read from either end, to the first stretch it lies on the right way up; where there is
    // none it is left out.
    if (a_la_izquierda(t, usado, kInclinacionLegible) > 0) {
        bool hallado = false;
        for (int vuelta = 0; vuelta < 2 && !hallado; ++vuelta) {
            if (vuelta == 1) da_la_vuelta();
            for (int d = std::clamp(ancho_ / 2 - quitado_a, 0, 10); d + ext.width <= L; d += 2)
                if (a_la_izquierda(d, usado, kInclinacionLegible) == 0 && usado >= ext.width) {
                    t = d;
                    hallado = true;
                    break;
                }
        }
        if (!hallado) return false;
        // The pen starts on the segment that holds its offset.
        while (a < b && t >= seg[a]) t -= seg[a++];
    }
    const DUString ancho_texto(texto_de(sentido).c_str(), -1, codepage);
    const char16_t* u = ancho_texto.c_str();
    const int nu = ancho_texto.strlen();

    int k = 0;
    for (size_t i = a; i < b && k < nu; ++i) {
        const int len = seg[i];
        if (len < 6) {
            // Too short to carry a glyph: the pen passes over it, so that the next glyph neither
            // leaves a gap nor overlaps the last one.
            t = k == 0 ? std::max(0, t - len) : t - len;
            continue;
        }
        const double ux = double(q[i + 1].x - q[i].x) / len, uy = double(q[i + 1].y - q[i].y) / len;
        // Across the segment by half the text height, so that the text is centred on the road.
        const double sx = 0.5 * h * uy, sy = -0.5 * h * ux;
        const double x0 = q[i].x + sx, y0 = q[i].y + sy, x1 = q[i + 1].x + sx, y1 = q[i + 1].y + sy;
        const double bx0 = std::min(x0, x1), bx1 = std::max(x0, x1), by0 = std::min(y0, y1), by1 = std::max(y0, y1);
        double px = x0 + t * ux, py = y0 + t * uy;
        const auto dentro = [&] {
            const double fx = std::floor(px), fy = std::floor(py);
            return fx >= std::floor(bx0) && fx <= bx1 && fy >= std::floor(by0) && fy <= by1;
        };
        bool primero = true;
        while (k < nu && (primero || dentro())) {
            primero = false;
            TMatriz3 m;
            m.m[0][0] = ux, m.m[0][1] = -uy, m.m[0][2] = px;
            m.m[1][0] = uy, m.m[1][1] = ux, m.m[1][2] = py;
            const int avance = fuente->Dibuja_Glifo(dc, u[k++], m);
            px += avance * ux;
            py += avance * uy;
        }
        t = static_cast<int>(std::lround(std::hypot(px - x1, py - y1))) + 1;
    }
    return true;
}
