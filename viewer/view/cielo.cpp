/*
 * Paints the 3D view's sky, scaled icons, 3D point symbols and the message strip. Carga_Cielo
 * fills a TCieloFondo with a picture and its two edge colours, which the colour functions and
 * Pinta_Cielo then read. Pinta_Cielo does not load it, so Carga_Cielo has to run first for a
 * picture sky to appear. The horizon rows it paints to come from the context's last matrix
 * rebuild.
 */
#include "viewer/view/cielo.h"

#include <cmath>
#include <cstring>

#include "base/files/nom_fitx.h"
#include "graphics/dc/idc.h"
#include "graphics/icons/dib_ig_mask.h"
#include "graphics/opengl/idc_opengl.h"
#include "graphics/pictures/dib_format.h"
#include "viewer/view/ajustes_vista.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
const TColorIG kAzulNoche(0, 0, 0x32);

// The colour of a pixel of a 16-bit picture by its row as seen (0 = top).
TColorIG Pixel_Visto(const TDibIG& d, int x, int fila_vista) {
    // A positive height means rows stored bottom-up: with 100 rows, the top row as seen is stored
    // row 99.
    const int fila = d.Height() > 0 ? d.AHeight() - 1 - fila_vista : fila_vista;
    TColorIG c;
    c.Lee16bits_565(static_cast<uint16_t>(d.GetPixelIndex(x, fila)));
    return c;
}

double En_Media_Vuelta(double a) {
    // fmod keeps the sign and leaves less than one turn, so a single correction each way lands in
    // (-pi, pi]; 3pi/2 becomes -pi/2.
    a = std::fmod(a, 2 * kPi);
    if (a > kPi) a -= 2 * kPi;
    if (a <= -kPi) a += 2 * kPi;
    return a;
}

}  // namespace

TCieloFondo::~TCieloFondo() {
    delete Imagen;
}

int Tipo_Cielo() {
    return ajustes_vista::Vision_Nocturna() != 0 ? 3 : ajustes_vista::Tipo_Fondo_3D();
}

TColorIG Color_Horizonte_Cielo(const TCieloFondo& cielo) {
    switch (Tipo_Cielo()) {
        case 2:
            // Until a picture has loaded, both colour functions fall back to the lower gradient
            // colour, giving a plain sky.
            return cielo.Cargada ? cielo.Color_Abajo : ajustes_vista::Color_Degradado_Abajo();
        case 3:
            return kAzulNoche;
        default:
            return ajustes_vista::Color_Degradado_Abajo();
    }
}

TColorIG Color_Cielo_Alto(const TCieloFondo& cielo) {
    switch (Tipo_Cielo()) {
        case 1:
            return ajustes_vista::Color_Degradado_Arriba();
        case 2:
            return cielo.Cargada ? cielo.Color_Arriba : ajustes_vista::Color_Degradado_Abajo();
        case 3:
            return kAzulNoche;
        default:
            return ajustes_vista::Color_Degradado_Abajo();
    }
}

void Carga_Cielo(TCieloFondo& cielo) {
    if (cielo.Imagen) return;  // tried once per viewer, loaded or not
    // Allocated before anything can fail, so every early return below leaves a non-null picture
    // with Cargada false.
    cielo.Imagen = new TDibIG;
    cielo.Cargada = false;
    DString nombre = ajustes_vista::Dibujo_Fondo_3D();
    if (nombre.IsEmpty()) return;
    TStringNomFitx ruta(nombre.c_str());
    if (!ruta.Path_Absoluto()) {
        DString completo = TStringNomFitx::Ret_Path_Exe();
        const char* c = completo.c_str();
        const size_t n = std::strlen(c);
        if (n == 0 || (c[n - 1] != '/' && c[n - 1] != '\\')) completo << "/";
        completo << "symbols/sky/" << nombre.c_str();
        ruta = TStringNomFitx(completo);
    }
    TDibIGformat f;
    DString error;
    if (!f.Lee(ruta.nom_total(), &error) || !f.Es_Ok()) return;
    cielo.Imagen->Swap(f);
    // Pixel_Visto decodes raw 16-bit values as 565, so this conversion must precede the sampling
    // below.
    if (!cielo.Imagen->ConvertDIB_Bits(16, 565)) return;
    cielo.Cargada = true;
    cielo.Color_Arriba = Pixel_Visto(*cielo.Imagen, 0, 0);
    cielo.Color_Abajo = Pixel_Visto(*cielo.Imagen, 0, cielo.Imagen->AHeight() - 1);
}

// For a width of 800, a rotation of pi/8 gives a quarter of the picture, 200; -pi/8 gives -0.25,
// wrapped to 0.75, about 600.
int Desfase_Cielo(float rotacion, int ancho) {
    double r = En_Media_Vuelta(rotacion);
    r = En_Media_Vuelta(4 * r);
    double q = r / (2 * kPi);
    if (q < 0) q += 1;
    return static_cast<int>(ancho * q);
}

void Pinta_Cielo(TCieloFondo& cielo, IDC_QuorvGPS& dc) {
    const TColorIG horizonte = Color_Horizonte_Cielo(cielo), alto = Color_Cielo_Alto(cielo);
    // Stored before the early return, so the context gets the colour in 2D too.
    dc.Color_Horizonte = horizonte;
    const int m = dc.Modo_3D();
    const int b = m == 2 ? dc.Fila_Horizonte_Lejana + 5 : m == 1 ? dc.Fila_Horizonte : 0;
    if (b < 1) return;
    const TRectIG C = dc.GetClientRect();
    // With a view 400 high and the horizon at row 350, these are 250 and 50: sky from 250 down, a
    // fade to black between them, black above 50. Either can be negative when the horizon is high.
    const int c = dc.Fila_Cielo1, d = dc.Fila_Cielo2;
    dc.SetPen(horizonte, 1, 0);
    dc.SetBrush(horizonte);
    const int tipo = Tipo_Cielo();
    if (tipo == 1) {
        dc.RectangleGradient(TRectIG(C.left, c, C.right, b), true, alto,
                             ajustes_vista::Color_Degradado_Abajo());
    } else if (tipo == 2 && cielo.Cargada) {
        const TRectIG banda(C.left, c, C.right, b);
        const int e = Desfase_Cielo(dc.Get_Rotacion(), banda.Width());
        TRectIG destino = banda;
        destino.Desplaza(e, 0);
        const TRectIG fuente = cielo.Imagen->Rect();
        dc.StretchDIBits(destino, fuente, *cielo.Imagen, 0xCC0020);
        if (e != 0) {
            // The shifted copy leaves the band's left e columns bare. In a band 0..800 with e =
            // 200 the first copy covers 200..1000 and this one -600..200.
            TRectIG hueco(banda.left + e - banda.Width(), banda.top, banda.left + e, banda.bottom);
            dc.StretchDIBits(hueco, fuente, *cielo.Imagen, 0xCC0020);
        }
    } else {
        dc.Rectangle(TRectIG(C.left, C.top, C.right, b));
    }
    if (c > 0) {
        // Ends in the colour at the top of the sky band, so the two join without a step. A
        // negative d only starts the fade above the screen.
        dc.RectangleGradient(TRectIG(C.left, d, C.right, c), true, TColorIG(0, 0, 0), alto);
        if (d > 0) {
            dc.SetPen(TColorIG(0, 0, 0), 1, 0);
            dc.SetBrush(TColorIG(0, 0, 0));
            dc.Rectangle(TRectIG(C.left, C.top, C.right, d));
        }
    }
    if (m == 1) {
        // Haze just below the horizon.
        const bool fino = dc.escala_dispositivo > 1.4;
        // The count times the step stays below 255 (248 or 240), so alpha falls from 247 to 7, or
        // from 239 to 15, and never goes negative.
        const int n = fino ? 31 : 15, paso = fino ? 8 : 16;
        dc.SetPen(horizonte, 1, 0);
        for (int k = 1; k <= n; ++k) {
            const int fila = b + k - 1;
            if (fila < 0 || fila >= C.bottom) continue;
            dc.LineAlpha(C.left, fila, C.right, fila, 255 - k * paso);
        }
    }
}

TSizeIG Tamano_Icono_Escalado(int w, int h, int factor_pantalla, bool limita_32, int minimo) {
    // The 32 limit applies before the minimum, so a larger minimum wins: 48x24 becomes 32x32, then
    // 40x40 with a minimum of 40. Both steps make the icon square.
    if (limita_32 && (w > 32 || h > 32)) w = h = 32;
    if (minimo > 0 && w < minimo) w = h = minimo;
    const float f = static_cast<float>(factor_pantalla) * ajustes_vista::Escala_Iconos();
    return TSizeIG(static_cast<int>(w * f), static_cast<int>(h * f));
}

int Pinta_Icono_Escalado(IDC& dc, const TPointIG& p, TDibIGyMask& icono, bool limita_32, int minimo,
                         bool con_fondo) {
    const TSizeIG t =
        Tamano_Icono_Escalado(icono.Width(), icono.Height(), dc.escala_dispositivo, limita_32, minimo);
    // The far edges are the near edges plus the full size, which keeps odd sizes exact: width 33
    // at x = 100 spans 84..117.
    const TRectIG r(p.x - t.width / 2, p.y - t.height / 2, p.x - t.width / 2 + t.width,
                    p.y - t.height / 2 + t.height);
    if (con_fondo) {
        dc.SetPen(TColoresIG::F_White(), 1, 0);
        dc.SetBrush(TColoresIG::F_White());
        dc.Rectangle(r);
    }
    dc.StretchDIBits_Transparent(r, icono.Dib().Rect(), icono.Dib(), nullptr);
    return t.width;
}

void Pinta_Punto_3D(IDC_QuorvGPS& dc, const vector3D& p, TDibIG& icono, int flags) {
    IDCOpenGL* gl = dc.GetOpenGL();
    if (!gl) return;
    // Truncated once, so that the scale and the drawn position refer to the same point.
    const int x = static_cast<int>(p.x), y = static_cast<int>(p.y), z = static_cast<int>(p.z);
    const float escala = dc.Escala_Punto3D(x, y, z, 0);
    gl->Icono3D(vector3D(x, y, z), escala, dc.Get_Rotacion(), dc.Get_Inclinacion(),
                1.0 / ajustes_vista::Z_Proportion(), icono, flags);
}

void Pinta_Aviso(IDC& dc, const TRectIG& r, const char* texto, const char* estado) {
    // Integer thirds: a height of 50 gives k = 16 and a strip from 32 to 48, leaving the last two
    // rows untouched.
    const int k = (r.bottom - r.top) / 3;
    TRectIG franja(r.left, r.top + 2 * k, r.right, r.top + 3 * k);
    // The state only selects the colour, and null counts as empty; its text is not drawn.
    const TColorIG color = estado && *estado ? TColoresIG::F_LtRed() : TColoresIG::F_LtCyan();
    dc.SetPen(color, 1, 0);
    dc.SetBrush(color);
    dc.Rectangle(franja);
    dc.SetBkColor(color);
    dc.SetFont("Arial", 11, 0, 0, 0, 400, false, false, 0);
    dc.SetTextColor(TColorIG(0, 0, 0));
    TRectIG t(franja.left + 1, franja.top, franja.right, franja.bottom - 1);
    dc.DrawTextA(texto ? texto : "", t, 8, 0);
}
