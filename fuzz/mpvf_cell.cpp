// One stored vector map cell: the first byte gives the cell version (9 to 15) and the storage kind
// (0 to 2), the second the level's grid parameter; the rest is the block. A decoded cell is then
// queried and painted in both passes on the rasteriser, road names included (with a font of fixed
// advances), its grid filling a small frame, and again in the textured 3D view through the
// recording OpenGL table (ribbons, buildings, their z and wall tables, textured panels and roofs).
#include <cmath>
#include <memory>

#include "base/files/fichero_kvx_datos.h"
#include "fuzz/fuzz_comun.h"
#include "graphics/bitmaps/dib_ig.h"
#include "graphics/tests/gl_falso.h"
#include "maps/vector/cache_texturas.h"
#include "maps/vector/dib_vect.h"
#include "maps/vector/etiquetas_vect.h"
#include "maps/vector/pinta_vect.h"
#include "maps/vector/texturas_raster_vect.h"
#include "platform/draw/superficie.h"
#include "viewer/view/idc_quorvgps.h"

namespace {

class TFuenteFija : public TFuenteGlifos {
  public:
    TSizeIG Extension(const char16_t* t) override {
        int n = 0;
        while (t && t[n]) ++n;
        return TSizeIG(6 * n, 8);
    }
    int Dibuja_Glifo(IDC&, char16_t, const TMatriz3&) override { return 6; }
};

bool Finita(const TMatriz3& m) {
    for (const auto& f : m.m)
        for (double v : f)
            if (!std::isfinite(v) || std::fabs(v) > 1e12) return false;
    return true;
}

void Pinta(TDibVect& d) {
    static bool fuente = [] {
        Pon_Fuente_Etiquetas(std::make_unique<TFuenteFija>());
        return true;
    }();
    (void)fuente;
    if (!Finita(d.mapa_a_rejilla) || !Finita(d.rejilla_a_mapa)) return;
    static TDibIGrasterizable frame;
    static const bool creado = frame.Crea(64, 64);
    if (!creado) return;
    IDC_QuorvGPS v;
    v.BeginPaint(frame);
    // Map to grid, then the grid's 4096 units onto the 64 pixels.
    TMatriz3 escala;
    escala.Escala(64.0 / 4096.0);
    v.Set_Plano(escala * d.mapa_a_rejilla);
    TStackBocaTunel bocas;
    TParamsPintaVect p;
    p.vista = TRectIG(0, 0, 64, 64);
    p.mapa_inf = vector2D::XY(d.esquinas[0], d.esquinas[1]);
    p.mapa_sup = vector2D::XY(d.esquinas[2], d.esquinas[3]);
    p.codepage = 65001;
    p.bocas = &bocas;
    for (int pasada = 0; pasada < 2; ++pasada) {
        p.pasada = pasada;
        d.Pinta(v, p);
    }
    if (d.num_registros > 0) d.Pinta_Grupo(v, d.num_registros - 1, true, 65001);
    v.EndPaint();
}

// The 3D view over the recording table, made once: the table stays installed for the process.
IDC_QuorvGPS* Vista_3D() {
    static IDC_QuorvGPS* v = [] {
        static TFalsoGL falso;
        auto* w = new IDC_QuorvGPS();
        w->view_ancho = 64;
        w->view_alto = 64;
        DString error;
        if (!w->BeginPaintDBuffer(plat::Contexto_Pantalla(), nullptr, 2, true) ||
            !w->BeginOpenGL("", error)) {
            delete w;
            return static_cast<IDC_QuorvGPS*>(nullptr);
        }
        w->gl_activo = true;
        w->Set_Modo_3D(2);
        return w;
    }();
    return v;
}

// Building textures for every panel and roof: the source answers each request, the cache holds the
// ids of the cell's first attribute record.
class TFuenteFuzz : public TFuenteTexturasVect {
  public:
    TFuenteFuzz() { imagen.Crea(8, 8, 16); }
    TDibIG* Textura(int32_t, int32_t) override { return &imagen; }
    TDibIG imagen;
};

void Pinta_3D(TDibVect& d) {
    IDC_QuorvGPS* v = Vista_3D();
    if (!v || !Finita(d.rejilla_a_mapa)) return;
    FalsoGL().Limpia();
    static TFuenteFuzz fuente;
    TCacheTexturas cache;
    if (!d.atributos3d.empty())
        cache.Anyade(d.atributos3d[0].textura[0], d.atributos3d[0].textura[1], nullptr, fuente.imagen);
    TParamsPintaVect p;
    p.texturas = &fuente;
    p.cache_texturas = &cache;
    p.desplazamiento_textura = 1;
    // The cell's name, as the map element reads it, asks for the roofs' tile.
    Numeros_Nombre_Celda(d.nota.c_str(), p.peticion_textura[0], p.peticion_textura[1]);
    p.vista = TRectIG(0, 0, 64, 64);
    p.mapa_inf = vector2D::XY(d.esquinas[0], d.esquinas[1]);
    p.mapa_sup = vector2D::XY(d.esquinas[2], d.esquinas[3]);
    p.codepage = 65001;
    for (int pasada = 0; pasada < 2; ++pasada) {
        p.pasada = pasada;
        v->Primitivas_3D_Dibujadas = 0;
        d.Pinta(*v, p);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int version = 9 + (data[0] & 0x0F) % 7, kind = (data[0] >> 4) % 3;
    static const int rejillas[] = {12, 10, 11, -12, 8, 1};
    const int rejilla = rejillas[data[1] % 6];
    TFicheroKVXdatos f(ABRE_LECTURA | ABRE_BINARIO, data + 2, static_cast<int>(size - 2));
    TDibVect d;
    bool ok = false;
    try {
        ok = d.Lee_Celda(f, kind, nullptr, version, rejilla);
    } catch (const char*) {
        ok = false;
    }
    if (ok && d.num_registros > 0) {
        int i;
        float pos;
        d.Busca_Elemento(d.esquinas[0], d.esquinas[1], i, pos, 10, 1.0f, false, 1.0f, nullptr, true);
        d.Busca_Siguiente_Punto(d.esquinas[2], d.esquinas[3], i, pos);
        if (i >= 0) d.Angulo_Punto(i, pos);
        for (int r = 0; r < d.num_registros; ++r) {
            d.Texto_4(r);
            int a, b;
            d.Rango_Grupo(r, a, b);
        }
        d.Memoria();
        Pinta(d);
        Pinta_3D(d);
    }
    return 0;
}
