// Painting the map set through the view's drawing context over a memory frame, with a recording
// output that notes every zone asked, blit, pen, outline and stencil fill before drawing it: the
// stencil walk, the relief shading pass, elevation models left out in 3D, the zoom and heading
// limits, the direction letters, the blend modes, the outline pens, the mask fill and the flip of a
// bottom-up image. The maps are small pictures in memory calibrated over UTM 31N.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/services/servicios.h"
#include "maps/mapa/mapa_vacio.h"
#include "geodesy/datums.h"
#include "geodesy/polyline/polilinea.h"
#include "graphics/dc/imagen_ig.h"
#include "graphics/pictures/dib_format.h"
#include "maps/conjunto/cjto_charts.h"
#include "maps/conjunto/tests/prueba_conjunto.h"
#include "viewer/view/idc_quorvgps.h"

namespace {

constexpr uint16_t kRojo = 0xF800, kVerde = 0x07E0, kAzul = 0x001F, kMagenta = 0xF81F, kBlanco = 0xFFFF;

struct Zona {
    std::string mapa;
    int alpha, variant, multithread;
    char marca;
    bool con_color;
};
struct Copia {
    TRectIG destino, origen;
    unsigned flags, alpha;
};

// Notes each call, then draws it as the view would.
class SalidaGrabadora : public TSalidaMapas {
  public:
    using TSalidaMapas::TSalidaMapas;
    void Zona_Pedida(TMapa& m, const TParamsSubTDib& p) override {
        zonas.push_back({m.nombre.nom_fitx_ext(), p.alpha, p.variant, p.multithread, p.variant_mark,
                         p.color_transparente != nullptr});
    }
    bool Blit(const TRectIG& d, const TRectIG& o, TDibIG& dib, const TAdvStetchDIBitsData& datos) override {
        blits.push_back({d, o, datos.flags, datos.alpha});
        return TSalidaMapas::Blit(d, o, dib, datos);
    }
    void Pluma(const TColorIG& c, int ancho, int estilo) override {
        plumas.push_back(std::to_string(c.Red()) + "," + std::to_string(c.Green()) + "," +
                         std::to_string(c.Blue()) + " " + std::to_string(ancho) + " " +
                         std::to_string(estilo));
        TSalidaMapas::Pluma(c, ancho, estilo);
    }
    bool Polilinea(TPolilineaCoords& p) override {
        ++polilineas;
        return TSalidaMapas::Polilinea(p);
    }
    bool Relleno_Stencil(const TPointIG* pts, int n) override {
        const bool r = TSalidaMapas::Relleno_Stencil(pts, n);
        stencil.push_back(r);
        modo_stencil_despues = vista.GetStencilMode();
        return r;
    }
    std::string Zonas() const {
        std::string s;
        for (const Zona& z : zonas) s += (s.empty() ? "" : ",") + z.mapa;
        return s;
    }
    std::vector<Zona> zonas;
    std::vector<Copia> blits;
    std::vector<std::string> plumas;
    std::vector<bool> stencil;
    int polilineas = 0;
    int modo_stencil_despues = -1;
};

// A map element whose element type the test chooses (elevation models are type 6).
class MapaTipo : public TMapa {
  public:
    explicit MapaTipo(int t) : TMapa(nullptr) { tipo = Tipo_Objeto(t); }
};

TPuntoCoord UTM(double x, double y) {
    TPuntoUTM u;
    u.zona = 31;
    u.banda = 'T';
    u.x = x;
    u.y = y;
    TPuntoCoord c;
    c.UTM_a_Coord(u);
    return c;
}

class PintaMapas : public ::testing::Test {
  protected:
    static constexpr int W = 200, H = 100;
    // The view's centre; at 0.02 pixels per metre it shows 10 km by 5 km.
    static constexpr double X0 = 435000, Y0 = 4600000;

    // An elevation model under a smaller raster, with every grid painted: "d.bmp" then "r.bmp".
    TMapa* Relieve_Bajo_Raster() {
        Config_EscribeBool("DEM", "Pintar_Grid_Todo__DEM", true);
        TMapa* r = Mapa("r.bmp", X0 - 3000, Y0 - 2000, X0 + 3000, Y0 + 2000, kRojo);
        TMapa* d =
            Mapa("d.bmp", X0 - 20000, Y0 - 10000, X0 + 20000, Y0 + 10000, kAzul, false, kTipoElementoRelieve);
        Anyade(d);
        Anyade(r);
        return d;
    }

    void SetUp() override {
        Datums_Prueba();
        DString error;
        ASSERT_TRUE(utm_.String_a_Proyeccion("0,UTM,31,N,", error)) << error.c_str();
        ASSERT_TRUE(frame_.Crea(W, H));
        vista_.BeginPaint(frame_);
        vista_.Set_Proyeccion(utm_);
        Coloca(0.02f, 0);
        vista_.SetBrush(TColorIG(255, 255, 255));
        vista_.Clear(TColorIG(255, 255, 255));
    }
    void TearDown() override {
        vista_.EndPaint();
        Config_Memoria_Vacia();
    }
    void Coloca(float escala, float rumbo) {
        vista_.Rotacion = rumbo;
        const TOpcionesRepinta sin_repintar(0, 0, 1);
        ASSERT_TRUE(vista_.Centra_En_Coord_Pixel(UTM(X0, Y0), nullptr, escala, &sin_repintar));
        ASSERT_TRUE(vista_.Recalcula_Matrices());
    }
    // A map of one colour over a UTM rectangle (west, south, east, north), 100 pixels wide; a
    // positive height stores the rows bottom-up.
    TMapa* Mapa(const char* nombre, double o, double s, double e, double n, uint16_t color,
                bool de_abajo = false, int tipo = kTipoElementoMapa) {
        auto* m = new MapaTipo(tipo);
        const int w = 100, h = static_cast<int>(std::lround(100 * (n - s) / (e - o)));
        EXPECT_TRUE(Calibra_Mapa_Vacio(*m, UTM(o, s), UTM(e, n), w, h, &utm_));
        m->virtual_ = false;
        m->nombre = TStringNomFitx(nombre);
        m->fichero_imagen = m->nombre;
        m->Set_Flag(bVisible, true);
        m->imagen = new TDibIGformat;
        EXPECT_TRUE(m->imagen->Crea(w, de_abajo ? h : -h, 16, 565));
        Rellena(*m->imagen, color, color);
        m->ancho = w;
        m->alto = h;
        m->Poligono_Defecto();
        return m;
    }
    // The top half of the picture in one colour, the bottom half in another.
    static void Rellena(TDibIG& d, uint16_t arriba, uint16_t abajo) {
        const int h = d.AHeight();
        for (int fila = 0; fila < h; ++fila) {
            const int y = d.Height() < 0 ? fila : h - 1 - fila;  // picture row of the stored row
            auto* p =
                reinterpret_cast<uint16_t*>(d.GetBits() + static_cast<size_t>(fila) * d.LineSizeBytes());
            for (int x = 0; x < d.Width(); ++x) p[x] = y < h / 2 ? arriba : abajo;
        }
    }
    void Anyade(TMapa* m) {
        DString error;
        ASSERT_TRUE(set_.Anyade_Mapa(m, error, nullptr, nullptr)) << error.c_str();
    }
    uint16_t Pixel(int x, int y) const { return static_cast<uint16_t>(frame_.GetPixelIndex(x, y)); }
    void Pinta(SalidaGrabadora& s) {
        TOpcionesPintaMapas o;
        set_.Pinta_Mapas(s, o, nullptr);
    }

    TProyeccion utm_;
    TDibIGrasterizable frame_;
    IDC_QuorvGPS vista_;
    TCjtoCharts set_{nullptr};
};

TEST_F(PintaMapas, TheStencilWalkStopsAtTheFirstMapThatHidesTheView) {
    // a covers the west half of the view; b and c cover all of it.
    TMapa* a = Mapa("a.bmp", X0 - 5000, Y0 - 2500, X0, Y0 + 2500, kRojo);
    TMapa* b = Mapa("b.bmp", X0 - 8000, Y0 - 4000, X0 + 8000, Y0 + 4000, kVerde);
    TMapa* c = Mapa("c.bmp", X0 - 20000, Y0 - 10000, X0 + 20000, Y0 + 10000, kAzul);
    Anyade(c);
    Anyade(b);
    Anyade(a);
    ASSERT_EQ(set_.GetOrden(0), a);
    ASSERT_EQ(set_.GetOrden(2), c);
    a->fraccion_cargada = b->fraccion_cargada = 0.25f;
    SalidaGrabadora s(vista_);
    Pinta(s);
    // a does not hide the view, b does: b is painted, then a on it; c not at all.
    EXPECT_EQ(s.stencil, (std::vector<bool>{false, true}));
    EXPECT_EQ(s.modo_stencil_despues, 0);
    EXPECT_EQ(s.Zonas(), "b.bmp,a.bmp");
    EXPECT_EQ(Pixel(W / 4, H / 2), kRojo);
    EXPECT_EQ(Pixel(3 * W / 4, H / 2), kVerde);
    EXPECT_EQ(a->fraccion_cargada, 1.0f);
    EXPECT_EQ(b->fraccion_cargada, 1.0f);
    // Every blit of an opaque map on the rasteriser goes through the map's transform.
    for (const Copia& bl : s.blits) EXPECT_EQ(bl.flags, unsigned(TAdvStetchDIBitsData::TRANSFORMADA));

    // With a single map there is no walk.
    set_.Elimina_Mapa(a);
    set_.Elimina_Mapa(b);
    SalidaGrabadora sola(vista_);
    Pinta(sola);
    EXPECT_TRUE(sola.stencil.empty());
    EXPECT_EQ(sola.Zonas(), "c.bmp");
    EXPECT_EQ(Pixel(W / 4, H / 2), kAzul);
}

TEST_F(PintaMapas, ReliefShadingPaintsTheElevationModelAgainAtAlpha257) {
    TMapa* d = Relieve_Bajo_Raster();
    {
        SalidaGrabadora s(vista_);
        Pinta(s);
        EXPECT_EQ(s.Zonas(), "d.bmp,r.bmp");
        EXPECT_EQ(vista_.Flags_Capas_Debajo, 3);
    }
    Config_EscribeBool("Mapa", "DrawMapsShadingRelief", true);
    SalidaGrabadora s(vista_);
    Pinta(s);
    ASSERT_EQ(s.Zonas(), "d.bmp,r.bmp,d.bmp");
    EXPECT_EQ(s.zonas[0].alpha, 255);
    EXPECT_EQ(s.zonas[0].variant, 1);
    EXPECT_EQ(s.zonas[2].alpha, 257);
    EXPECT_EQ(s.zonas[2].variant, 2);
    EXPECT_FALSE(s.zonas[2].con_color);
    EXPECT_EQ(d->opacidad, 255);
    // Without the whole-grid setting the model is not painted, nor counted.
    Config_EscribeBool("DEM", "Pintar_Grid_Todo__DEM", false);
    SalidaGrabadora sin(vista_);
    Pinta(sin);
    EXPECT_EQ(sin.Zonas(), "r.bmp");
    EXPECT_EQ(vista_.Flags_Capas_Debajo, 1);
}

TEST_F(PintaMapas, ElevationModelsAtTheEndAreLeftOutOfATexturedView) {
    Relieve_Bajo_Raster();
    vista_.Set_Modo_3D(2);
    vista_.Inclinacion = 0.3f;
    Coloca(0.02f, 0);
    vista_.Calcula_Zona_Visible();
    SalidaGrabadora s(vista_);
    Pinta(s);
    EXPECT_EQ(s.Zonas(), "r.bmp");
    Config_EscribeInt("3D", "ForceDrawDEM_3D", 1);
    SalidaGrabadora forzado(vista_);
    Pinta(forzado);
    EXPECT_EQ(forzado.Zonas(), "d.bmp,r.bmp");
}

TEST_F(PintaMapas, ZoomAndHeadingLimitsAndDirectionLetters) {
    TMapa* m = Mapa("town.cbir", X0 - 20000, Y0 - 10000, X0 + 20000, Y0 + 10000, kRojo);
    Anyade(m);
    struct Caso {
        float max_zoom, min_zoom, orientacion, rango, rumbo;
        const char* zonas;
        char marca;
    };
    const float g = static_cast<float>(M_PI / 180);
    const Caso casos[] = {
        {-1, -1, -1, -1, 0, "town.cbir", 'N'},
        {0.01f, -1, -1, -1, 0, "", 0},  // the view shows 0.02 pixels per metre
        {-1, 0.03f, -1, -1, 0, "", 0},
        {0.03f, 0.01f, -1, -1, 0, "town.cbir", 'N'},
        {-1, -1, 90 * g, 20 * g, 80 * g, "town.cbir", 'W'},
        {-1, -1, 90 * g, 20 * g, 60 * g, "", 0},  // beyond the half-range
        {-1, -1, -1, -1, float(M_PI), "town.cbir", 'S'},
        {-1, -1, -1, -1, float(-M_PI / 2), "town.cbir", 'E'},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.max_zoom << " " << c.min_zoom << " " << c.rumbo);
        m->max_zoom = c.max_zoom;
        m->min_zoom = c.min_zoom;
        m->orientacion = c.orientacion;
        m->orientacion_rango = c.rango;
        Coloca(0.02f, c.rumbo);
        SalidaGrabadora s(vista_);
        Pinta(s);
        EXPECT_EQ(s.Zonas(), c.zonas);
        if (!s.zonas.empty()) {
            EXPECT_EQ(s.zonas[0].marca, c.marca);
        }
    }
    m->nombre = m->fichero_imagen = TStringNomFitx("town.bmp");
    m->max_zoom = m->min_zoom = m->orientacion = m->orientacion_rango = -1;
    SalidaGrabadora s(vista_);
    Pinta(s);
    ASSERT_EQ(s.zonas.size(), 1u);
    EXPECT_EQ(s.zonas[0].marca, '*');
}

TEST_F(PintaMapas, BlendModesAndTheTransparentColourOfSeveralMaps) {
    TMapa* arriba = Mapa("top.bmp", X0 - 5000, Y0 - 2500, X0, Y0 + 2500, kMagenta);
    TMapa* abajo = Mapa("below.bmp", X0 - 20000, Y0 - 10000, X0 + 20000, Y0 + 10000, kAzul);
    // The top map's west half is its transparent colour; its east half red.
    for (int fila = 0; fila < arriba->imagen->AHeight(); ++fila) {
        auto* p = reinterpret_cast<uint16_t*>(arriba->imagen->GetBits() +
                                              static_cast<size_t>(fila) * arriba->imagen->LineSizeBytes());
        for (int x = 50; x < 100; ++x) p[x] = kRojo;
    }
    arriba->color_transparente = 0xff00ff;
    arriba->opacidad = 128;
    Calcula_Transparencia(*arriba);
    Anyade(abajo);
    Anyade(arriba);
    SalidaGrabadora s(vista_);
    Pinta(s);
    ASSERT_EQ(s.Zonas(), "below.bmp,top.bmp");
    // A map that blends fills no stencil: the walk goes past it.
    EXPECT_TRUE(s.stencil.empty());
    EXPECT_TRUE(s.zonas[1].con_color);
    ASSERT_EQ(s.blits.size(), 2u);
    EXPECT_EQ(s.blits[1].flags,
              unsigned(TAdvStetchDIBitsData::TRANSPARENTE | TAdvStetchDIBitsData::TRANSPARENTE16 |
                       TAdvStetchDIBitsData::ALPHA | TAdvStetchDIBitsData::TRANSFORMADA));
    EXPECT_EQ(s.blits[1].alpha, 128u);
    // The transparent half shows the map below; the red half is blended over it.
    const uint16_t debajo = Pixel(W / 2 - 60, H / 2);
    EXPECT_GE(debajo & 31, 29);
    EXPECT_LE(debajo >> 11, 1);
    const uint16_t mezcla = Pixel(W / 2 - 10, H / 2);
    EXPECT_GT(mezcla >> 11, 10);
    EXPECT_GT(mezcla & 31, 10);
    // A single map keeps the caller's parameters: its colour is not passed.
    set_.Elimina_Mapa(abajo);
    SalidaGrabadora sola(vista_);
    Pinta(sola);
    ASSERT_EQ(sola.blits.size(), 1u);
    EXPECT_FALSE(sola.zonas[0].con_color);
    EXPECT_EQ(sola.blits[0].flags,
              unsigned(TAdvStetchDIBitsData::ALPHA | TAdvStetchDIBitsData::TRANSFORMADA));
}

TEST_F(PintaMapas, OutlinePensAndTheMaskFill) {
    std::unique_ptr<TMapa> m(Mapa("m.bmp", X0 - 20000, Y0 - 10000, X0 + 20000, Y0 + 10000, kRojo));
    SalidaGrabadora s(vista_);
    Pinta_Borde(s, *m, 1);
    Pinta_Borde(s, *m, 2);
    Pinta_Borde(s, *m, 0);
    EXPECT_EQ(s.plumas, (std::vector<std::string>{"240,0,255 8 1241", "0,0,255 2 0", "80,80,80 1 0"}));
    EXPECT_EQ(s.polilineas, 3);
    vista_.Set_Modo_3D(2);
    Pinta_Borde(s, *m, 1);
    EXPECT_EQ(s.plumas.size(), 3u);
    vista_.Set_Modo_3D(0);

    // An opaque map over the whole view fills the stencil and hides it; nothing is drawn.
    vista_.Clear(TColorIG(255, 255, 255));
    EXPECT_TRUE(Pinta_Mascara(s, *m));
    EXPECT_EQ(s.modo_stencil_despues, 0);
    EXPECT_EQ(Pixel(W / 2, H / 2), kBlanco);
    // A smaller one fills but does not hide it.
    std::unique_ptr<TMapa> pequeno(Mapa("p.bmp", X0 - 2000, Y0 - 2000, X0 + 2000, Y0 + 2000, kRojo));
    EXPECT_FALSE(Pinta_Mascara(s, *pequeno));
    EXPECT_EQ(s.stencil, (std::vector<bool>{true, false}));
    // A map with a transparent colour, a blended one or a hidden one does not fill it at all.
    m->color_transparente = 0x00ff00;
    EXPECT_FALSE(Pinta_Mascara(s, *m));
    m->color_transparente = -1;
    m->necesita_mezcla = true;
    EXPECT_FALSE(Pinta_Mascara(s, *m));
    m->necesita_mezcla = false;
    m->Set_Flag(bVisible, false);
    EXPECT_FALSE(Pinta_Mascara(s, *m));
    EXPECT_EQ(s.stencil.size(), 2u);
}

TEST_F(PintaMapas, ABottomUpImageIsReadByStoredRows) {
    // The view shows only the northern quarter of the map: the top rows of the picture, red.
    TMapa* m = Mapa("up.bmp", X0 - 20000, Y0 - 37500, X0 + 20000, Y0 + 2500, kRojo, true);
    Rellena(*m->imagen, kRojo, kAzul);
    const int h = m->imagen->Height();
    ASSERT_GT(h, 0);
    Anyade(m);
    SalidaGrabadora s(vista_);
    Pinta(s);
    ASSERT_EQ(s.blits.size(), 1u);
    // The zone under the view is the first rows of the picture, the last stored rows.
    EXPECT_GT(s.blits[0].origen.top, h / 2);
    EXPECT_EQ(s.blits[0].origen.bottom, h);
    EXPECT_EQ(Pixel(W / 2, H / 2), kRojo);
    EXPECT_EQ(Pixel(W / 2, 5), kRojo);
}

}  // namespace
