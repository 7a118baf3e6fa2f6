// The 3D view of vector maps: on the recording OpenGL table the ribbons of lines (their width, the
// narrower inner line of a double road, contour heights), buildings (walls only above 10 units,
// shaded walls, a roof the tessellator rejects drawn as a fan from then on) and the primitive
// limit, textured wall panels and roofs from the texture source or the cache, areas of raised
// layers; on Mesa's software renderer, headless, a building and a textured roof read back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/files/fichero_kvx_datos.h"
#include "geodesy/proyeccion_handle.h"
#include "graphics/opengl/idc_opengl.h"
#include "graphics/opengl/textura_ig.h"
#include "graphics/tests/gl_falso.h"
#include "graphics/tests/mesa_prueba.h"
#include "maps/vector/cache_texturas.h"
#include "maps/vector/dib_vect.h"
#include "maps/vector/mapa_vectorial_fast.h"
#include "maps/vector/pinta_vect.h"
#include "maps/vector/tests/prueba_vector.h"
#include "platform/draw/superficie.h"
#include "tools/demo_maps/escritor_rmap.h"
#include "ui/harness/golden.h"
#include "viewer/view/alt_server.h"
#include "viewer/view/idc_quorvgps.h"
#include "viewer/view/opciones_repinta.h"

namespace {

using Puntos = std::vector<std::pair<int32_t, int32_t>>;

constexpr uint32_t kRojo = 0x0000C0u, kBlanco = 0xFFFFFFu, kVerde = 0x00A000u;
constexpr int kCapaCalle = 1, kCapaEdificio = 2, kCapaCurva = 1061;

// What the client arrays held at each draw of 16-bit vertices.
struct TDibujo {
    GLenum modo = 0;
    std::vector<int> v;  // x, y, z
    uint32_t color = 0;  // 0x00BBGGRR of the current colour
    GLuint textura = 0;  // the texture bound while texturing is on, else 0
    std::vector<double> st;  // per vertex s, t through the texture matrix, when an array is on
    int Cuenta() const { return int(v.size() / 3); }
};
struct TGrabacion {
    const GLshort* vertices = nullptr;
    GLenum tipo = 0;
    int componentes = 0;
    uint32_t color = 0;
    std::vector<TDibujo> dibujos;
    // Texturing: the bound name, GL_TEXTURE_2D on, the coordinate array, and the texture matrix
    // as s' = a s + ts, t' = b t + tt.
    GLuint ligada = 0;
    bool texturas_on = false, coords_on = false;
    const GLshort* coords = nullptr;
    GLenum modo_matriz = GL_MODELVIEW;
    double a = 1, b = 1, ts = 0, tt = 0;
};
TGrabacion g_g;

// Colours read back through the GL floats: within 2 on each channel.
bool Cerca(uint32_t a, uint32_t b) {
    for (int k = 0; k < 24; k += 8)
        if (std::abs(int((a >> k) & 0xFF) - int((b >> k) & 0xFF)) > 2) return false;
    return true;
}

// A source of terrain heights that leaves the heights it is given (contours keep theirs) and
// counts its batches.
class TAlturasFijas : public TAltServer {
  public:
    bool Imagen_Relieve_Area(TDibIG&, const TMatriz3&, int, int, int, int, int&, uint32_t&) override {
        return false;
    }
    bool Hay_Datos_Relieve() override { return true; }
    bool Rejilla_Alturas(int n, const uint8_t*, int16_t* h, const TMatriz3&, int, const vector2D&,
                         const vector2D&, int, uint32_t& tick) override {
        ++consultas;
        for (int i = 0; i < n; ++i) h[i] = static_cast<int16_t>(h[i] + suelo);
        tick = 0;
        return true;
    }
    bool Altura_En(float&, const TPuntoCoord&) override { return false; }
    bool Punto3D_Con_Altura(vector3D&, int) override { return false; }
    bool Pantalla_A_Coord(const TPointIG&, TPuntoCoord&) override { return false; }
    int consultas = 0;
    int16_t suelo = 0;
};

TRegistroEscritura Registro(int capa, uint8_t tipo, Puntos p, std::string texto = "") {
    TRegistroEscritura r;
    r.capa = capa;
    r.tipo = tipo;
    r.puntos = std::move(p);
    r.texto = std::move(texto);
    return r;
}

TRegistroEscritura Bloque(Puntos p, uint16_t altura, uint16_t color = 0xF800) {
    TRegistroEscritura r = Registro(kCapaEdificio, 3, std::move(p));
    r.con_3d = true;
    r.a3d.altura = altura;
    r.a3d.color = color;
    return r;
}

// A one-cell map of 1 km from (500000, 4980000) in UTM 31 with the records given.
std::string Mapa_Una_Celda(const std::string& nombre, const std::vector<TRegistroEscritura>& registros,
                           const std::string& nota = "") {
    TMapaEscritura m = Mapa_Basico();
    m.marco[2] = 501000, m.marco[3] = 4981000;
    m.capas = Seccion_Capas({kCapaCalle, kCapaEdificio, kCapaCurva});
    m.niveles.clear();
    TNivelEscritura n;
    n.columnas = 1, n.filas = 1, n.umbral = 50;
    TCeldaEscritura c;
    c.esquinas[0] = 500000, c.esquinas[1] = 4980000, c.esquinas[2] = 501000, c.esquinas[3] = 4981000;
    c.registros = registros;
    c.nota = nota;
    n.celdas.push_back(Escribe_Celda(c, Version_Celdas_De(m.version), m.tipo_celdas, 12));
    m.niveles.push_back(n);
    return Escribe_Mapa_Prueba(nombre, m);
}

class TVistaGL : public IDC_QuorvGPS {};

// A map view in the 3D mode drawing through OpenGL over the map's one cell.
class Pinta3DBase : public VectorPrueba {
  protected:
    void SetUp() override {
        VectorPrueba::SetUp();
        Reinicia_Estado_Texturas_GL();
        OpenGL_Inicia();
        vista.view_ancho = ancho_vista;
        vista.view_alto = alto_vista;
        ASSERT_TRUE(vista.BeginPaintDBuffer(plat::Contexto_Pantalla(), nullptr, 2, true));
        DString error;
        ASSERT_TRUE(vista.BeginOpenGL("", error)) << error.c_str();
        vista.gl_activo = true;
        ASSERT_TRUE(proy.String_a_Proyeccion("0,UTM,31,N,", error)) << error.c_str();
        vista.Set_Proyeccion(proy);
        vista.Servidor_Alturas = &alturas;
    }
    void TearDown() override {
        vista.Fin_3D_GL();
        vista.EndPaintDBuffer(nullptr);
        vista.Cerrar();
        OpenGL_Libera();
        Reinicia_Estado_Texturas_GL();
        VectorPrueba::TearDown();
    }
    // Looks at the cell's centre from above (the plan view) or tilted in 3D.
    void Mira(int modo_3d, float inclinacion = 0.3f, float ppm = 0.2f) {
        vista.Set_Modo_3D(modo_3d);
        vista.Inclinacion = modo_3d ? inclinacion : 0.0f;
        TPuntoCoord c;
        ASSERT_TRUE(proy.Proy_a_Coord(500500, 4980500, c));
        const TOpcionesRepinta sin_repintar(0, 0, 1);
        ASSERT_TRUE(vista.Centra_En_Coord_Pixel(c, nullptr, ppm, &sin_repintar));
        ASSERT_TRUE(vista.Recalcula_Matrices());
        ASSERT_TRUE(vista.Calcula_Zona_Visible());
    }
    // Opens the map, reads its cell with a plan-view paint, then paints it in the 3D view.
    void Abre_Y_Pinta(TMapaVectorialFast& v, const std::string& f, float inclinacion = 0.3f,
                      float ppm = 0.2f) {
        DString error;
        ASSERT_TRUE(Abre(v, f, error)) << error.c_str();
        Estilos(v);
        Mira(0, 0.3f, ppm);
        int32_t selector = -1;
        vista.gl_activo = false;
        ASSERT_TRUE(v.Dibuja(vista, selector));
        vista.gl_activo = true;
        ASSERT_TRUE(v.contenido_3d.load());
        Mira(2, inclinacion, ppm);
        Pinta(v);
    }
    bool Pinta(TMapaVectorialFast& v) {
        g_g.dibujos.clear();
        EXPECT_TRUE(vista.Inicia_3D_GL(0, false));
        vista.Primitivas_3D_Dibujadas = 0;
        int32_t selector = -1;
        vista.Texto_Estado = "";
        const bool r = v.Dibuja(vista, selector);
        vista.Fin_3D_GL();
        return r;
    }
    static void Estilos(TMapaVectorialFast& v) {
        TCapaPolilineas* calle = v.Capas_Mapa()->Busca_Capa_Id(kCapaCalle);
        TCapaPolilineas* edificio = v.Capas_Mapa()->Busca_Capa_Id(kCapaEdificio);
        TCapaPolilineas* curva = v.Capas_Mapa()->Busca_Capa_Id(kCapaCurva);
        ASSERT_TRUE(calle && edificio && curva);
        calle->dia.Color_Linea = TColorIG(kRojo);
        calle->dia.Color_Relleno = TColorIG(kBlanco);
        calle->dia.Estilo_Pluma = 7;  // a double road
        calle->dia.Ancho_Pluma = 3;
        calle->dia.Ancho_Metros = 20;
        edificio->dia.Color_Linea = TColorIG(kVerde);
        edificio->dia.Color_Relleno = TColorIG(kVerde);
        curva->dia.Color_Linea = TColorIG(kRojo);
        curva->dia.Ancho_Pluma = 1;
        curva->dia.Ancho_Metros = 0;
        for (TCapaPolilineas* c : {calle, edificio, curva}) c->noche = c->dia;
    }
    std::vector<TDibujo> De(GLenum modo) const {
        std::vector<TDibujo> r;
        for (const TDibujo& d : g_g.dibujos)
            if (d.modo == modo) r.push_back(d);
        return r;
    }
    int ancho_vista = 200, alto_vista = 150;
    TVistaGL vista;
    TProyeccion proy;
    TAlturasFijas alturas;
};

class Pinta3D : public Pinta3DBase {
  protected:
    void SetUp() override {
        g_g = TGrabacion();
        TFuncionesGL& t = falso.tabla;
        t.glVertexPointer = [](GLint n, GLenum tipo, GLsizei, const void* p) {
            g_g.vertices = static_cast<const GLshort*>(p);
            g_g.tipo = tipo;
            g_g.componentes = n;
        };
        t.glColor4f = [](GLfloat r, GLfloat g, GLfloat b, GLfloat) {
            const auto k = [](GLfloat x) { return uint32_t(std::lround(x * 255)); };
            g_g.color = k(r) | (k(g) << 8) | (k(b) << 16);
        };
        t.glDrawArrays = [](GLenum m, GLint primero, GLsizei n) {
            if (g_g.tipo != GL_SHORT || g_g.componentes != 3) return;
            TDibujo d;
            d.modo = m;
            d.color = g_g.color;
            d.textura = g_g.texturas_on ? g_g.ligada : 0;
            for (int i = primero; i < primero + n; ++i) {
                for (int k = 0; k < 3; ++k) d.v.push_back(g_g.vertices[3 * i + k]);
                if (g_g.coords_on && g_g.coords)
                    d.st.insert(d.st.end(),
                                {g_g.a * g_g.coords[2 * i] + g_g.ts, g_g.b * g_g.coords[2 * i + 1] + g_g.tt});
            }
            g_g.dibujos.push_back(std::move(d));
        };
        t.glBindTexture = [](GLenum, GLuint n) { g_g.ligada = n; };
        t.glEnable = [](GLenum c) { g_g.texturas_on |= c == GL_TEXTURE_2D; };
        t.glDisable = [](GLenum c) { g_g.texturas_on &= c != GL_TEXTURE_2D; };
        t.glEnableClientState = [](GLenum c) { g_g.coords_on |= c == GL_TEXTURE_COORD_ARRAY; };
        t.glDisableClientState = [](GLenum c) { g_g.coords_on &= c != GL_TEXTURE_COORD_ARRAY; };
        t.glTexCoordPointer = [](GLint, GLenum tipo, GLsizei, const void* p) {
            g_g.coords = tipo == GL_SHORT ? static_cast<const GLshort*>(p) : nullptr;
        };
        t.glMatrixMode = [](GLenum m) { g_g.modo_matriz = m; };
        t.glLoadIdentity = [] {
            if (g_g.modo_matriz == GL_TEXTURE) g_g.a = g_g.b = 1, g_g.ts = g_g.tt = 0;
        };
        t.glTranslatef = [](GLfloat x, GLfloat y, GLfloat) {
            if (g_g.modo_matriz == GL_TEXTURE) g_g.ts += g_g.a * x, g_g.tt += g_g.b * y;
        };
        t.glScalef = [](GLfloat x, GLfloat y, GLfloat) {
            if (g_g.modo_matriz == GL_TEXTURE) g_g.a *= x, g_g.b *= y;
        };
        Pinta3DBase::SetUp();
    }
    TFalsoGL falso;
};

TEST_F(Pinta3D, LinesLieAsRibbonsAndContoursAtTheirHeight) {
    const std::string f = Mapa_Una_Celda(
        "cintas.mpvf", {Registro(kCapaCalle, 0, {{1000, 2000}, {2000, 2000}, {2000, 3000}}, "Road"),
                        Registro(kCapaCurva, 0, {{1000, 1000}, {3000, 1100}, {3100, 3000}}, "250"),
                        Bloque({{2500, 2500}, {2600, 2500}, {2600, 2600}, {2500, 2600}}, 5)});
    TMapaVectorialFast v(nullptr);
    alturas.suelo = 7;
    Abre_Y_Pinta(v, f);
    EXPECT_EQ(alturas.consultas, 1);
    const std::vector<TDibujo> tiras = De(GL_TRIANGLE_STRIP);
    // The casing in pass 0 in the pen colour, the inner line in pass 1 in the second colour.
    ASSERT_EQ(tiras.size(), 2u);
    EXPECT_TRUE(Cerca(tiras[0].color, kRojo)) << std::hex << tiras[0].color;
    EXPECT_TRUE(Cerca(tiras[1].color, kBlanco)) << std::hex << tiras[1].color;
    const double paso = 1000.0 / (4093 - 2);
    for (size_t t = 0; t < 2; ++t) {
        SCOPED_TRACE(t);
        // Two vertices a point, at the point's terrain height.
        ASSERT_EQ(tiras[t].Cuenta(), 6);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(tiras[t].v[3 * size_t(i) + 2], 7);
    }
    // Across the first point (the road runs east): 1.3 times the 20 m, and the inner line two
    // grid units narrower a side.
    const int fuera = tiras[0].v[1] - tiras[0].v[4], dentro = tiras[1].v[1] - tiras[1].v[4];
    EXPECT_NEAR(fuera * paso, 26.0, 2 * paso);
    EXPECT_EQ(dentro, fuera - 4);
    EXPECT_EQ(tiras[0].v[0], 1000);
    EXPECT_EQ(tiras[0].v[3], 1000);
    // The corner point takes the mean of both segments' offsets.
    EXPECT_EQ(tiras[0].v[6] - 2000, -(tiras[0].v[9] - 2000));
    EXPECT_NE(tiras[0].v[6], 2000);
    EXPECT_NE(tiras[0].v[7], 2000);
    // A line without a metre width is a line strip, and a contour stands at its label's height.
    const std::vector<TDibujo> lineas = De(GL_LINE_STRIP);
    ASSERT_EQ(lineas.size(), 1u);
    ASSERT_EQ(lineas[0].Cuenta(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(lineas[0].v[3 * size_t(i) + 2], 257);
    // The heights are kept: a second paint asks for none.
    ASSERT_TRUE(Pinta(v));
    EXPECT_EQ(alturas.consultas, 1);
    EXPECT_EQ(De(GL_TRIANGLE_STRIP).size(), 2u);
}

TEST_F(Pinta3D, RasterizationModeTwoDrawsNoLines) {
    const std::string f = Mapa_Una_Celda(
        "sin_lineas.mpvf", {Registro(kCapaCalle, 0, {{1000, 2000}, {2000, 2000}}),
                            Bloque({{1900, 1900}, {2100, 1900}, {2100, 2100}, {1900, 2100}}, 40)});
    Config_EscribeInt("3D", "RasterizationMode", 2);
    TMapaVectorialFast v(nullptr);
    Abre_Y_Pinta(v, f);
    EXPECT_TRUE(De(GL_TRIANGLE_STRIP).empty());
    EXPECT_TRUE(De(GL_LINE_STRIP).empty());
    EXPECT_FALSE(De(GL_TRIANGLE_FAN).empty());
}

TEST_F(Pinta3D, BuildingsShowWallsAboveTenUnitsAndShadedByTheLight) {
    const std::string f = Mapa_Una_Celda(
        "bloques.mpvf", {Bloque({{1500, 1900}, {1700, 1900}, {1700, 2100}, {1500, 2100}}, 10),
                         Bloque({{2000, 1900}, {2200, 1900}, {2200, 2100}, {2000, 2100}}, 11)});
    TMapaVectorialFast v(nullptr);
    Abre_Y_Pinta(v, f);
    std::vector<TDibujo> techos, paredes;
    for (const TDibujo& d : De(GL_TRIANGLE_FAN)) {
        ASSERT_EQ(d.Cuenta(), 4);
        const bool plano = d.v[2] == d.v[5] && d.v[5] == d.v[8] && d.v[8] == d.v[11];
        (plano ? techos : paredes).push_back(d);
    }
    // Two roofs at their heights in the block colour (RGB565 red), walls only round the 11.
    ASSERT_EQ(techos.size(), 2u);
    EXPECT_EQ(techos[0].v[2], 10);
    EXPECT_EQ(techos[1].v[2], 11);
    EXPECT_TRUE(Cerca(techos[0].color, 0xF8)) << std::hex << techos[0].color;
    ASSERT_EQ(paredes.size(), 4u);
    for (const TDibujo& p : paredes) {
        EXPECT_GE(p.v[0], 2000);
        EXPECT_EQ(std::max({p.v[2], p.v[5], p.v[8], p.v[11]}), 11);
        EXPECT_EQ(std::min({p.v[2], p.v[5], p.v[8], p.v[11]}), 0);
    }
    // Lit from the south-west above: the walls facing north and south catch more light than
    // those facing east and west, which keep the ambient part alone.
    const auto rojo = [](const TDibujo& d) { return int(d.color & 0xFF); };
    const auto este_oeste = [](const TDibujo& d) { return d.v[0] == d.v[3]; };
    for (const TDibujo& p : paredes) {
        SCOPED_TRACE(p.v[0]);
        if (este_oeste(p))
            EXPECT_NEAR(rojo(p), 0.2 * 0xF8, 3);
        else
            EXPECT_NEAR(rojo(p), (0.2 + 0.8 * 1.2 * std::sqrt(0.5)) * 0xF8, 3);
    }
    EXPECT_EQ(vista.Primitivas_3D_Dibujadas, 2 + 4 + 4);
}

TEST_F(Pinta3D, ByNightABuildingsOwnColourFollowsItsLayersNightFill) {
    // Two blocks of 11 units: one in the building layer's day fill (the colour the map writer gives
    // a building without one of its own), one red. By night the layer's fill is half as bright:
    // the first takes that night fill, the red one darkens alike; by day again both are as stored.
    const uint16_t verde565 = TColorIG(kVerde).Col16bits();
    const std::string f = Mapa_Una_Celda(
        "noche.mpvf", {Bloque({{1500, 1900}, {1700, 1900}, {1700, 2100}, {1500, 2100}}, 11, verde565),
                       Bloque({{2000, 1900}, {2200, 1900}, {2200, 2100}, {2000, 2100}}, 11, 0xF800)});
    TMapaVectorialFast v(nullptr);
    DString error;
    ASSERT_TRUE(Abre(v, f, error)) << error.c_str();
    const struct {
        const char* que;
        bool noche;
        uint32_t verde, rojo;  // the roofs, 0x00BBGGRR
    } casos[] = {
        {"by day", false, kVerde, 0xF8},
        {"by night", true, 0x005000, 0x7C},
        {"by day again", false, kVerde, 0xF8},
    };
    bool leida = false;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        Config_EscribeInt("Windows", "Vision_Nocturna", c.noche ? 1 : 0);
        if (!leida) {
            Estilos(v);
            v.Capas_Mapa()->Busca_Capa_Id(kCapaEdificio)->noche.Color_Relleno = TColorIG(0x005000u);
            Mira(0);
            int32_t selector = -1;
            vista.gl_activo = false;
            ASSERT_TRUE(v.Dibuja(vista, selector));
            vista.gl_activo = true;
            Mira(2);
            leida = true;
        }
        Pinta(v);
        std::vector<TDibujo> techos[2], paredes[2];
        for (const TDibujo& d : De(GL_TRIANGLE_FAN)) {
            const bool plano = d.v[2] == d.v[5] && d.v[5] == d.v[8] && d.v[8] == d.v[11];
            const int cual = d.v[0] >= 2000 ? 1 : 0;
            (plano ? techos : paredes)[cual].push_back(d);
        }
        ASSERT_EQ(techos[0].size(), 1u);
        ASSERT_EQ(techos[1].size(), 1u);
        EXPECT_TRUE(Cerca(techos[0][0].color, c.verde)) << std::hex << techos[0][0].color;
        EXPECT_TRUE(Cerca(techos[1][0].color, c.rojo)) << std::hex << techos[1][0].color;
        // The walls are shaded from the same colour, each by its facing.
        ASSERT_EQ(paredes[1].size(), 4u);
        for (const TDibujo& p : paredes[1]) {
            const double luz = p.v[0] == p.v[3] ? 0.2 : 0.2 + 0.8 * 1.2 * std::sqrt(0.5);
            EXPECT_NEAR(int(p.color & 0xFF), luz * (c.rojo & 0xFF), 3) << std::hex << p.color;
        }
        ASSERT_EQ(paredes[0].size(), 4u);
        for (const TDibujo& p : paredes[0]) {
            const double luz = p.v[0] == p.v[3] ? 0.2 : 0.2 + 0.8 * 1.2 * std::sqrt(0.5);
            EXPECT_NEAR(int((p.color >> 8) & 0xFF), luz * ((c.verde >> 8) & 0xFF), 3) << std::hex << p.color;
        }
        vista.Fin_3D_GL();
    }
    Config_EscribeInt("Windows", "Vision_Nocturna", 0);
}

TEST_F(Pinta3D, ARoofTheTessellatorRejectsIsAFanFromThenOn) {
    // An outline crossing itself, from which ear clipping cannot cut every triangle whichever way
    // round it is given.
    const Puntos lazo = {{2300, 2100}, {2500, 2300}, {2200, 2100}, {2400, 2400},
                         {2200, 2300}, {2500, 1900}, {2000, 1800}};
    const std::string f = Mapa_Una_Celda("lazo.mpvf", {Bloque(lazo, 5)});
    TMapaVectorialFast v(nullptr);
    Abre_Y_Pinta(v, f);
    const size_t primeros = De(GL_TRIANGLE_FAN).size();
    ASSERT_TRUE(Pinta(v));
    // The second paint draws the whole outline as one fan.
    const std::vector<TDibujo> abanicos = De(GL_TRIANGLE_FAN);
    ASSERT_EQ(abanicos.size(), 1u);
    EXPECT_EQ(abanicos[0].Cuenta(), int(lazo.size()));
    EXPECT_TRUE(De(GL_TRIANGLES).empty());
    EXPECT_LE(primeros, 1u);
}

TEST_F(Pinta3D, PrimitiveLimitStopsTheCell) {
    std::vector<TRegistroEscritura> r;
    for (int i = 0; i < 6; ++i)
        r.push_back(Bloque(
            {{1000 + 400 * i, 1900}, {1200 + 400 * i, 1900}, {1200 + 400 * i, 2100}, {1000 + 400 * i, 2100}},
            50));
    const std::string f = Mapa_Una_Celda("limite.mpvf", r);
    Config_EscribeInt("3D", "MaxBuildingFacesToDraw", 10);
    TMapaVectorialFast v(nullptr);
    Abre_Y_Pinta(v, f);
    // Each block counts 4 walls, 4 for the building and 1 roof: the second passes the limit.
    EXPECT_EQ(De(GL_TRIANGLE_FAN).size(), 10u);
    EXPECT_EQ(vista.Primitivas_3D_Dibujadas, 18);
}

TEST_F(Pinta3D, TheNearestCellsUnderTheViewAreDrawn) {
    // 3 x 3 cells of 300 m round the view's centre, each with a block whose height tells its cell.
    TMapaEscritura m = Mapa_Basico();
    m.marco[0] = 500050, m.marco[1] = 4980050, m.marco[2] = 500950, m.marco[3] = 4980950;
    m.capas = Seccion_Capas({kCapaCalle, kCapaEdificio, kCapaCurva});
    m.niveles.clear();
    TNivelEscritura n;
    n.columnas = 3, n.filas = 3, n.umbral = 50;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            TCeldaEscritura celda;
            celda.esquinas[0] = 500050 + 300.0 * c, celda.esquinas[1] = 4980050 + 300.0 * r;
            celda.esquinas[2] = celda.esquinas[0] + 300, celda.esquinas[3] = celda.esquinas[1] + 300;
            celda.registros.push_back(
                Bloque({{1900, 1900}, {2200, 1900}, {2200, 2200}, {1900, 2200}}, uint16_t(20 + 3 * r + c)));
            n.celdas.push_back(Escribe_Celda(celda, Version_Celdas_De(m.version), m.tipo_celdas, 12));
        }
    m.niveles.push_back(n);
    const std::string f = Escribe_Mapa_Prueba("frustum.mpvf", m);
    TMapaVectorialFast v(nullptr);
    Abre_Y_Pinta(v, f);
    std::set<int> celdas;
    for (const TDibujo& d : De(GL_TRIANGLE_FAN))
        if (d.v[2] == d.v[5] && d.v[5] == d.v[8]) celdas.insert(d.v[2] - 20);
    // Four of the nine: the bottom row's middle cell, under the view's base point, and its three
    // neighbours; the far row none.
    EXPECT_EQ(celdas, (std::set<int>{0, 1, 2, 4}));
}

TEST_F(Pinta3D, AViewWhoseTopShowsSkyDrawsTheGroundBelowItsHorizon) {
    const std::string f =
        Mapa_Una_Celda("cielo.mpvf", {Bloque({{1900, 1900}, {2100, 1900}, {2100, 2100}, {1900, 2100}}, 40)});
    TMapaVectorialFast v(nullptr);
    Abre_Y_Pinta(v, f, 1.3f);
    // The client's top corners see no ground.
    vector2D suelo;
    EXPECT_FALSE(vista.Pantalla_a_Proy(vector2D::XY(0, 0), suelo));
    EXPECT_EQ(De(GL_TRIANGLE_FAN).size(), 5u);
}

TEST_F(Pinta3D, AMapWithoutThreeDContentDrawsNothingInTheThreeDView) {
    const std::string f =
        Mapa_Una_Celda("plano.mpvf", {Registro(kCapaCalle, 0, {{1000, 2000}, {2000, 2000}})});
    TMapaVectorialFast v(nullptr);
    DString error;
    ASSERT_TRUE(Abre(v, f, error)) << error.c_str();
    Mira(2);
    EXPECT_FALSE(Pinta(v));
    EXPECT_TRUE(g_g.dibujos.empty());
}

// A building of an OpenStreetMap extract with a height, a minimum height and a colour, made into a
// map by "quorv osm2map", stands in the 3D view between its tagged heights in its colour.
TEST_F(Pinta3D, ABuildingTheMapWriterRaisesStandsBetweenItsTaggedHeights) {
    TPuntoCoord c;
    ASSERT_TRUE(proy.Proy_a_Coord(500500, 4980500, c));
    const double lon = c.Lon_Grados(), lat = c.Lat_Grados();
    const double dy = 30 / 111320.0, dx = dy / std::cos(lat * M_PI / 180);
    char osm[2048];
    std::snprintf(osm, sizeof osm,
                  "<?xml version='1.0' encoding='UTF-8'?>\n<osm version='0.6' generator='test'>\n"
                  "<node id='1' version='1' lat='%.8f' lon='%.8f'/>\n<node id='2' version='1' lat='%.8f' lon='%.8f'/>\n"
                  "<node id='3' version='1' lat='%.8f' lon='%.8f'/>\n<node id='4' version='1' lat='%.8f' lon='%.8f'/>\n"
                  "<way id='10' version='1'><nd ref='1'/><nd ref='2'/><nd ref='3'/><nd ref='4'/><nd ref='1'/>"
                  "<tag k='building' v='yes'/><tag k='height' v='25'/><tag k='min_height' v='5'/>"
                  "<tag k='building:colour' v='#0000ff'/></way>\n</osm>\n",
                  lat - dy, lon - dx, lat - dy, lon + dx, lat + dy, lon + dx, lat + dy, lon - dx);
    const std::string fuente = Carpeta_Vector() + "/torre.osm", f = Carpeta_Vector() + "/torre.mpvf";
    {
        FILE* o = std::fopen(fuente.c_str(), "w");
        ASSERT_NE(o, nullptr);
        std::fputs(osm, o);
        std::fclose(o);
    }
    ASSERT_EQ(std::system((std::string(QUORV_DIST "/quorv osm2map '") + fuente + "' '" + f + "' > /dev/null").c_str()),
              0);
    TMapaVectorialFast v(nullptr);
    DString error;
    ASSERT_TRUE(Abre(v, f, error)) << error.c_str();
    // Close enough for the finest level, the one that keeps buildings.
    Mira(0, 0.3f, 1.0f);
    int32_t selector = -1;
    vista.gl_activo = false;
    ASSERT_TRUE(v.Dibuja(vista, selector));
    vista.gl_activo = true;
    ASSERT_TRUE(v.contenido_3d.load());
    Mira(2, 0.3f, 1.0f);
    Pinta(v);
    int techos = 0, paredes = 0;
    for (const TDibujo& d : g_g.dibujos) {
        std::set<int> z;
        for (int i = 0; i < d.Cuenta(); ++i) z.insert(d.v[3 * size_t(i) + 2]);
        // The writer's heights are centimetres.
        if (z == std::set<int>{2500}) {
            ++techos;
            // The tagged blue, through RGB565.
            EXPECT_TRUE(Cerca(d.color, 0xF80000u)) << std::hex << d.color;
        } else if (d.modo == GL_TRIANGLE_FAN && z == std::set<int>{500, 2500}) {
            ++paredes;
        }
    }
    EXPECT_EQ(techos, 1);
    EXPECT_EQ(paredes, 4);
}

// A texture source of one picture, counting what it is asked.
class TFuenteUna : public TFuenteTexturasVect {
  public:
    TFuenteUna() { imagen.Crea(8, 8, 16); }
    TDibIG* Textura(int32_t a, int32_t b) override {
        peticiones.push_back({a, b});
        return &imagen;
    }
    TDibIG imagen;
    std::vector<std::pair<int32_t, int32_t>> peticiones;
};

TEST_F(Pinta3D, PanelsAndRoofsTakeTheirTexturesFromTheSourceOrTheCache) {
    const Puntos cuadrado = {{1900, 1900}, {2100, 1900}, {2100, 2100}, {1900, 2100}};
    const Puntos pares = {{0, 0}, {128, 0}, {128, 128}, {0, 128}};
    const auto panel = [&] {
        TRegistroEscritura r = Registro(kCapaEdificio, 0, {{1900, 1900}, {2100, 1900}});
        r.con_3d = true, r.a3d.altura = 20, r.a3d.color = 0xF800, r.a3d.techo = pares;
        return r;
    };
    const auto techo = [&](Puntos p, int x, Puntos t, int id_1 = -1, int id_2 = -1) {
        for (auto& q : p) q.first += x;
        TRegistroEscritura r = Bloque(p, 20);
        r.a3d.techo = std::move(t);
        if (id_1 >= 0)
            r.a3d.con_texturas = true, r.a3d.textura[0] = uint16_t(id_1), r.a3d.textura[1] = uint16_t(id_2);
        return r;
    };
    enum { kNinguna, kFuente, kCache };
    struct TEsperado {
        int textura;  // which picture the draw binds
        double s0;    // s of the draw's third corner (pair 128, 128)
    };
    struct TCaso {
        const char* nombre;
        std::vector<TRegistroEscritura> registros;
        bool con_fuente, ajuste;
        std::vector<TEsperado> esperados;  // the panel's fan, or the roofs in record order
    };
    const TCaso casos[] = {
        {"a panel from the source", {panel()}, true, true, {{kFuente, 0.5}}},
        {"a panel with building textures off", {panel()}, true, false, {{kNinguna, 0}}},
        {"a panel without a source", {panel()}, false, true, {{kNinguna, 0}}},
        {"a roof without ids from the source", {techo(cuadrado, 0, pares)}, true, true, {{kFuente, 0.5}}},
        // The cache's slot 1 moved by the paint's offset 3; the next roof is back on the cell's scale.
        {"a roof by its ids from the cache",
         {techo(cuadrado, 0, pares, 7, 8), techo(cuadrado, 400, pares)},
         true,
         true,
         {{kCache, 4.5}, {kFuente, 0.5}}},
        {"a roof of ids the cache lacks", {techo(cuadrado, 0, pares, 9, 9)}, true, true, {{kNinguna, 0}}},
        {"a roof of fewer pairs than points",
         {techo(cuadrado, 0, {{0, 0}, {128, 0}})},
         true,
         true,
         {{kNinguna, 0}}},
    };
    TDibIG otra, en_cache;
    otra.Crea(4, 4, 16);
    en_cache.Crea(16, 16, 16);
    int k = 0;
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Config_EscribeBool("3D", "DrawBuildingTexture", c.ajuste);
        TFuenteUna fuente;
        TCacheTexturas cache;
        cache.Anyade(1, 1, nullptr, otra);
        cache.Anyade(7, 8, nullptr, en_cache);
        TMapaVectorialFast v(nullptr);
        v.fuente_texturas = c.con_fuente ? &fuente : nullptr;
        v.cache_texturas = &cache;
        v.desplazamiento_texturas = 3;
        Abre_Y_Pinta(v, Mapa_Una_Celda("texturas" + std::to_string(k++) + ".mpvf", c.registros, "n"));
        if (HasFatalFailure()) return;
        std::vector<TDibujo> dibujos;
        for (const TDibujo& d : De(GL_TRIANGLE_FAN)) {
            std::set<int> z;
            for (int i = 0; i < d.Cuenta(); ++i) z.insert(d.v[3 * size_t(i) + 2]);
            // The panel is the cell's one fan; of buildings, the roofs.
            if (c.registros[0].puntos.size() == 2 || z == std::set<int>{20}) dibujos.push_back(d);
        }
        ASSERT_EQ(dibujos.size(), c.esperados.size());
        for (size_t i = 0; i < dibujos.size(); ++i) {
            SCOPED_TRACE(i);
            const TDibujo& d = dibujos[i];
            const TEsperado& e = c.esperados[i];
            ASSERT_EQ(d.Cuenta(), 4);
            if (e.textura == kNinguna) {
                EXPECT_EQ(d.textura, 0u);
                EXPECT_TRUE(Cerca(d.color, 0xF8)) << std::hex << d.color;
                continue;
            }
            int32_t hueco = -1;
            TEntradaTextura* entrada = cache.Busca(hueco, 7, 8, nullptr);
            ASSERT_NE(entrada, nullptr);
            EXPECT_EQ(hueco, 1);
            const GLuint nombre = e.textura == kFuente ? fuente.imagen.textura : entrada->imagen.textura;
            EXPECT_NE(nombre, 0u);
            EXPECT_EQ(d.textura, nombre);
            EXPECT_TRUE(Cerca(d.color, kBlanco)) << std::hex << d.color;
            ASSERT_EQ(d.st.size(), 8u);
            EXPECT_DOUBLE_EQ(d.st[4], e.s0);
            EXPECT_DOUBLE_EQ(d.st[5], 0.5);
            EXPECT_DOUBLE_EQ(d.st[0], e.s0 - 0.5);
        }
        // The source is asked with the paint's request values.
        for (const auto& q : fuente.peticiones) EXPECT_EQ(q, std::make_pair(0, 0));
        if (c.registros[0].puntos.size() == 2) {
            // The panel stands from the base to the top between its two points.
            EXPECT_EQ(dibujos[0].v,
                      (std::vector<int>{1900, 1900, 20, 2100, 1900, 20, 2100, 1900, 0, 1900, 1900, 0}));
        }
        vista.Fin_3D_GL();
    }
}

TEST_F(Pinta3D, ABuildingWithATexturedRoofStandsOnWallsLitAsAPlainBlocksAre) {
    // One block of 11 units, its roof plain, textured from the source, or named by texture ids
    // the cache holds or lacks: its four walls are lit by their facing alike.
    const Puntos cuadrado = {{2000, 1900}, {2200, 1900}, {2200, 2100}, {2000, 2100}};
    const Puntos pares = {{0, 0}, {128, 0}, {128, 128}, {0, 128}};
    struct TCaso {
        const char* nombre;
        bool con_pares;
        int id;  // texture ids (both), -1 none
    };
    const TCaso casos[] = {
        {"a plain roof", false, -1},
        {"a roof from the source", true, -1},
        {"a roof by ids from the cache", true, 7},
        {"a roof by ids the cache lacks", true, 9},
    };
    TDibIG en_cache;
    en_cache.Crea(16, 16, 16);
    int k = 0;
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.nombre);
        TRegistroEscritura r = Bloque(cuadrado, 11);
        if (c.con_pares) r.a3d.techo = pares;
        if (c.id >= 0)
            r.a3d.con_texturas = true, r.a3d.textura[0] = r.a3d.textura[1] = uint16_t(c.id);
        TFuenteUna fuente;
        TCacheTexturas cache;
        cache.Anyade(7, 7, nullptr, en_cache);
        TMapaVectorialFast v(nullptr);
        v.fuente_texturas = &fuente;
        v.cache_texturas = &cache;
        Abre_Y_Pinta(v, Mapa_Una_Celda("techo_paredes" + std::to_string(k++) + ".mpvf", {r}, "n"));
        if (HasFatalFailure()) return;
        std::vector<TDibujo> paredes;
        for (const TDibujo& d : De(GL_TRIANGLE_FAN))
            if (!(d.v[2] == d.v[5] && d.v[5] == d.v[8] && d.v[8] == d.v[11])) paredes.push_back(d);
        ASSERT_EQ(paredes.size(), 4u);
        for (const TDibujo& p : paredes) {
            SCOPED_TRACE(p.v[0]);
            EXPECT_EQ(p.textura, 0u);
            // Lit from the south-west above: east and west faces keep the ambient part alone.
            const double luz = p.v[0] == p.v[3] ? 0.2 : 0.2 + 0.8 * 1.2 * std::sqrt(0.5);
            EXPECT_NEAR(int(p.color & 0xFF), luz * 0xF8, 3) << std::hex << p.color;
            EXPECT_EQ((p.color >> 8) & 0xFFFF, 0u) << std::hex << p.color;
        }
        vista.Fin_3D_GL();
    }
}

TEST_F(Pinta3D, AreasOfARaisedLayerLieOnTheTerrainAndOthersAreNotDrawn) {
    const Puntos lago = {{1000, 1000}, {1400, 1000}, {1400, 1400}, {1000, 1400}};
    Puntos prado = lago;
    for (auto& q : prado) q.first += 1000;
    const std::string f =
        Mapa_Una_Celda("elevadas.mpvf", {Registro(kCapaCurva, 3, lago), Registro(kCapaCalle, 3, prado),
                                         Bloque({{3000, 3000}, {3100, 3000}, {3100, 3100}}, 5)});
    TMapaVectorialFast v(nullptr);
    alturas.suelo = 7;
    Abre_Y_Pinta(v, f);
    TCapaPolilineas* elevada = v.Capas_Mapa()->Busca_Capa_Id(kCapaCurva);
    ASSERT_NE(elevada, nullptr);
    for (const TDibujo& d : g_g.dibujos) EXPECT_GE(d.v[0], 2500);  // no area is raised yet
    elevada->atributo_1120 = 1;
    elevada->dia.Color_Relleno = elevada->noche.Color_Relleno = TColorIG(kVerde);
    ASSERT_TRUE(Pinta(v));
    std::vector<TDibujo> areas;
    for (const TDibujo& d : g_g.dibujos)
        if (d.v[0] < 2500) areas.push_back(d);
    // The one of the raised layer, in its fill colour at its points' terrain height.
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].modo, GLenum(GL_TRIANGLE_FAN));
    ASSERT_EQ(areas[0].Cuenta(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_LT(areas[0].v[3 * size_t(i)], 1500);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(areas[0].v[3 * size_t(i) + 2], 7);
    EXPECT_TRUE(Cerca(areas[0].color, kVerde)) << std::hex << areas[0].color;
}

// ---- on Mesa ----------------------------------------------------------------------------------------

class Pinta3DMesa : public Pinta3DBase {
  protected:
    static void SetUpTestSuite() { Usa_Mesa_Sin_Pantalla(); }
};

TEST_F(Pinta3DMesa, ABuildingAndARoadStandWhereTheirGroundIs) {
    // A green block of 40 units round the cell's centre, and a road to its south.
    TRegistroEscritura b = Bloque({{1900, 1900}, {2200, 1900}, {2200, 2200}, {1900, 2200}}, 40, 0x07E0);
    const std::string f =
        Mapa_Una_Celda("mesa.mpvf", {b, Registro(kCapaCalle, 0, {{500, 1200}, {3500, 1200}}, "Road")});
    TMapaVectorialFast v(nullptr);
    vista.Clear(TColorIG(0, 0, 0));
    Abre_Y_Pinta(v, f);
    vista.EndPaintDBuffer(nullptr);
    TDibIG out;
    ASSERT_TRUE(vista.SavePaintDBuffer(out, false));
    int verdes = 0, xs = 0, ys = 0, calle = 0, otros = 0, calle_y0 = 150, calle_y1 = -1;
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x) {
            TColorIG c;
            c.Lee16bits_565(static_cast<uint16_t>(out.GetPixelIndex(x, y)));
            const int r = c.Red(), g = c.Green(), a = c.Blue();
            if (g > 40 && r < 30 && a < 30) {
                ++verdes, xs += x, ys += y;
            } else if ((r > 200 && g > 200 && a > 200) || (r > 150 && g < 30 && a < 30)) {
                ++calle;
                calle_y0 = std::min(calle_y0, y), calle_y1 = std::max(calle_y1, y);
            } else if (r + g + a > 0) {
                ++otros;
            }
        }
    // The roof (about 75 m square at 0.2 pixels per metre) in the middle of the view, seen from
    // above: the upward faces are not culled.
    ASSERT_GT(verdes, 150);
    EXPECT_NEAR(xs / verdes, 100, 10);
    EXPECT_NEAR(ys / verdes, 75, 15);
    // The road runs across the view below the block (south), a few pixels wide.
    EXPECT_GT(calle, 150 * 2);
    EXPECT_GT(calle_y0, ys / verdes + 10);
    EXPECT_LE(calle_y1 - calle_y0, 8);
    EXPECT_EQ(otros, 0);
}

TEST_F(Pinta3DMesa, ARoofTakesItsTexturesPicture) {
    // The green block again, its roof pairs spanning the whole of a blue picture.
    TRegistroEscritura b = Bloque({{1900, 1900}, {2200, 1900}, {2200, 2200}, {1900, 2200}}, 40, 0x07E0);
    b.a3d.techo = {{0, 0}, {255, 0}, {255, 255}, {0, 255}};
    TFuenteUna fuente;
    fuente.imagen.SetAllPixels(TColorIG(0, 0, 255));
    TMapaVectorialFast v(nullptr);
    v.fuente_texturas = &fuente;
    vista.Clear(TColorIG(0, 0, 0));
    Abre_Y_Pinta(v, Mapa_Una_Celda("mesa_textura.mpvf", {b}));
    vista.EndPaintDBuffer(nullptr);
    TDibIG out;
    ASSERT_TRUE(vista.SavePaintDBuffer(out, false));
    int azules = 0, verdes = 0;
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x) {
            TColorIG c;
            c.Lee16bits_565(static_cast<uint16_t>(out.GetPixelIndex(x, y)));
            if (c.Blue() > 200 && c.Red() < 30 && c.Green() < 30) ++azules;
            if (c.Green() > 40 && c.Red() < 30 && c.Blue() < 30) ++verdes;
        }
    // The roof seen from above is the picture's blue; only the walls keep the block's green.
    EXPECT_GT(azules, 150);
    EXPECT_LT(verdes, azules / 4);
    EXPECT_FALSE(fuente.peticiones.empty());
}

TEST_F(Pinta3DMesa, RoofsTakeTheCompanionRastersTileOfTheirCellOrOfTheCellsName) {
    // The companion raster: 2 x 2 tiles of 256 pixels in four colours, stored from the north, so
    // the map's one cell (row 0, the south) lies under the bottom-left tile.
    TImagenDemo suelo;
    suelo.Crea(512, 512, 24);
    const uint8_t colores[2][2][3] = {{{255, 255, 0}, {255, 0, 255}}, {{0, 0, 255}, {255, 0, 0}}};
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x)
            for (int k = 0; k < 3; ++k)
                suelo.rgb[3 * (size_t(y) * 512 + size_t(x)) + size_t(k)] = colores[y / 256][x / 256][k];
    TOpcionesRMAP o;
    o.niveles = 1;
    std::string e;
    TRegistroEscritura b = Bloque({{1900, 1900}, {2200, 1900}, {2200, 2200}, {1900, 2200}}, 40, 0x07E0);
    b.a3d.techo = {{0, 0}, {255, 0}, {255, 255}, {0, 255}};
    enum { kAzul, kMagenta, kVerdeBloque };
    struct TCaso {
        const char* nombre;
        const char* nota;
        bool con_raster, ajuste;
        int color;
    } casos[] = {
        {"the cell's own tile", "", true, true, kAzul},
        {"the tile the cell's name gives", "1 1", true, true, kMagenta},
        {"the name unheeded with the setting off", "1 1", true, false, kAzul},
        {"a name without two numbers", "roofs", true, true, kAzul},
        {"no companion raster", "", false, true, kVerdeBloque},
    };
    int k = 0;
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each frame is read back at the end of its paint: a fresh view and context per case.
        if (k > 0) {
            TearDown();
            SetUp();
            if (HasFatalFailure()) return;
        }
        Config_EscribeBool("3D", "Buildings_Usar_Suelo_para_Techo", c.ajuste);
        const std::string nombre = "companion" + std::to_string(k++);
        const std::string f = Mapa_Una_Celda(nombre + ".mpvf", {b}, c.nota);
        if (c.con_raster) {
            ASSERT_TRUE(
                Escribe_RMAP((Carpeta_Vector() + "/" + nombre + ".rmapf").c_str(), suelo, o, nullptr, e))
                << e;
        }
        TMapaVectorialFast v(nullptr);
        vista.Clear(TColorIG(0, 0, 0));
        Abre_Y_Pinta(v, f);
        if (HasFatalFailure()) return;
        vista.EndPaintDBuffer(nullptr);
        TDibIG out;
        ASSERT_TRUE(vista.SavePaintDBuffer(out, false));
        int cuenta[3] = {0, 0, 0}, otros = 0;
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 200; ++x) {
                TColorIG p;
                p.Lee16bits_565(static_cast<uint16_t>(out.GetPixelIndex(x, y)));
                const bool r = p.Red() > 200, g = p.Green() > 200, a = p.Blue() > 200;
                if (a && !r && !g) {
                    ++cuenta[kAzul];
                } else if (a && r && !g) {
                    ++cuenta[kMagenta];
                } else if (p.Green() > 40 && p.Red() < 30 && p.Blue() < 30) {
                    ++cuenta[kVerdeBloque];
                } else if (r || g || a) {
                    ++otros;
                }
            }
        // The roof seen from above shows the one colour; the walls keep the block's green.
        EXPECT_GT(cuenta[c.color], 150);
        EXPECT_EQ(otros, 0);
        for (int j = 0; j < 2; ++j) {
            if (j != c.color) {
                EXPECT_LT(cuenta[j], 10) << j;
            }
        }
    }
}

TEST_F(Pinta3DMesa, APointNamingAModelBesideTheMapStandsAsThatModel) {
    // A flat magenta square of 600 grid units a side at 5 units over the cell's centre.
    const std::string carpeta = Carpeta_Vector() + "/modelos";
    std::filesystem::create_directories(carpeta + "/sub");
    const std::string modelo =
        "VERSION=1\r\nCOLOR=(255,0,255)\r\nQUAD=[-300,-300,5]:[300,-300,5]:[300,300,5]:[-300,300,5]\r\n";
    for (const std::string& f :
         {carpeta + "/torre.3di", carpeta + "/sub/torre.3di", Carpeta_Vector() + "/fuera.3di"})
        std::ofstream(f) << modelo;
    struct TCaso {
        const char* nombre;
        const char* texto;
        bool visto;
    } casos[] = {
        {"a model beside the map", "torre.3di", true},
        {"a model in a folder of its own", "sub/torre.3di", false},
        {"a model out of the map's folder", "../fuera.3di", false},
        {"a model that is missing", "ninguno.3di", false},
        {"a name that is no model", "torre", false},
    };
    int k = 0;
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (k > 0) {
            TearDown();
            SetUp();
            if (HasFatalFailure()) return;
        }
        TRegistroEscritura punto = Registro(kCapaCalle, 1, {{2000, 2000}}, c.texto);
        // The 3D view draws maps with 3D content: a low block in a corner gives it.
        const std::string f =
            Mapa_Una_Celda("modelo" + std::to_string(k++) + ".mpvf",
                           {Bloque({{100, 100}, {200, 100}, {200, 200}, {100, 200}}, 5), punto});
        const std::string dentro = carpeta + "/" + std::filesystem::path(f).filename().string();
        std::filesystem::rename(f, dentro);
        TMapaVectorialFast v(nullptr);
        vista.Clear(TColorIG(0, 0, 0));
        Abre_Y_Pinta(v, dentro);
        if (HasFatalFailure()) return;
        vista.EndPaintDBuffer(nullptr);
        TDibIG out;
        ASSERT_TRUE(vista.SavePaintDBuffer(out, false));
        int magenta = 0, xs = 0, ys = 0;
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 200; ++x) {
                TColorIG p;
                p.Lee16bits_565(static_cast<uint16_t>(out.GetPixelIndex(x, y)));
                if (p.Red() > 150 && p.Blue() > 150 && p.Green() < 60) ++magenta, xs += x, ys += y;
            }
        if (!c.visto) {
            EXPECT_EQ(magenta, 0);
            continue;
        }
        // About 145 m square at 0.2 pixels a metre, in the middle of the view.
        ASSERT_GT(magenta, 300);
        EXPECT_NEAR(xs / magenta, 100, 10);
        EXPECT_NEAR(ys / magenta, 75, 15);
    }
}

}  // namespace

namespace {

TEST_F(Pinta3DMesa, AQuarterOfBlocksTexturedRoofsAndAModelAt480x640ByDayAndNight) {
    // A red block, a blue one whose roof takes a chequered picture, and a magenta model standing
    // beside the map, over a road: walls lit by their facing whatever their roof, the picture on
    // its roof, the model where its point is.
    ancho_vista = 480, alto_vista = 640;
    const std::string carpeta = Carpeta_Vector() + "/barrio";
    std::filesystem::create_directories(carpeta);
    std::ofstream(carpeta + "/torre.3di")
        << "VERSION=1\r\nCOLOR=(255,0,255)\r\n"
           "QUAD=[-150,-150,4000]:[150,-150,4000]:[150,150,4000]:[-150,150,4000]\r\n";
    TRegistroEscritura rojo = Bloque({{1300, 2300}, {1800, 2300}, {1800, 2800}, {1300, 2800}}, 3000, 0xF800);
    TRegistroEscritura azul = Bloque({{2300, 2300}, {2800, 2300}, {2800, 2900}, {2300, 2900}}, 5000, 0x001F);
    azul.a3d.techo = {{0, 0}, {255, 0}, {255, 255}, {0, 255}};
    const std::string f = Mapa_Una_Celda(
        "barrio.mpvf", {Registro(kCapaCalle, 0, {{400, 2000}, {3700, 2000}}, "Road"), rojo, azul,
                        Registro(kCapaCalle, 1, {{2000, 3400}}, "torre.3di")});
    const std::string dentro = carpeta + "/barrio.mpvf";
    std::filesystem::rename(f, dentro);
    TFuenteUna fuente;
    ASSERT_TRUE(fuente.imagen.Crea(8, 8, 16));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            fuente.imagen.SetPixel(x, y, ((x + y) % 2 ? TColorIG(255, 255, 0) : TColorIG(0, 128, 0)).Col16bits());
    for (const bool noche : {false, true}) {
        SCOPED_TRACE(noche ? "night" : "day");
        // A surface of the frame's size for each theme.
        TearDown();
        SetUp();
        if (HasFatalFailure()) return;
        Config_EscribeInt("Windows", "Vision_Nocturna", noche ? 1 : 0);
        TMapaVectorialFast v(nullptr);
        v.fuente_texturas = &fuente;
        vista.Clear(noche ? TColorIG(0x383838u) : TColorIG(0xE0E8EBu));
        Abre_Y_Pinta(v, dentro, 1.0f, 0.8f);
        if (HasFatalFailure()) return;
        vista.EndPaintDBuffer(nullptr);
        TDibIG out;
        ASSERT_TRUE(vista.SavePaintDBuffer(out, false));
        ASSERT_EQ(out.Width(), 480);
        ASSERT_EQ(out.AHeight(), 640);
        std::vector<uint16_t> px(480 * 640);
        int magenta = 0, amarillo = 0;
        std::set<int> rojos, azules;  // the shades of the red block and of the blue one's walls
        for (int y = 0; y < 640; ++y) {
            const int fila = out.Height() < 0 ? y : 639 - y;
            for (int x = 0; x < 480; ++x) {
                const uint16_t q = static_cast<uint16_t>(out.GetPixelIndex(x, fila));
                px[size_t(y) * 480 + size_t(x)] = q;
                TColorIG c;
                c.Lee16bits_565(q);
                if (c.Red() > 150 && c.Blue() > 150 && c.Green() < 60) ++magenta;
                if (c.Red() > 200 && c.Green() > 200 && c.Blue() < 60) ++amarillo;
                if (c.Green() < 20 && c.Blue() < 20 && c.Red() > 20) rojos.insert(c.Red() / 16);
                if (c.Red() < 20 && c.Green() < 20 && c.Blue() > 20) azules.insert(c.Blue() / 16);
            }
        }
        EXPECT_GT(magenta, 300);
        EXPECT_GT(amarillo, 150);
        EXPECT_GE(rojos.size(), 2u);
        EXPECT_GE(azules.size(), 2u);
        const TResultadoGolden r =
            Compara_Golden(px, 480, 640,
                           std::string(QUORV_TEST_DATA) + "/golden/barrio_3d_480x640_" +
                               (noche ? "night" : "day") + ".png");
        EXPECT_TRUE(r.ok) << r.mensaje;
    }
}

TEST(Atributos3DLocales, RaisedLayersGetZeroedRecordsAndShadedWalls) {
    TCapasPolilineas capas;
    auto* alta = new TCapaPolilineas();
    alta->id = kCapaEdificio;
    alta->altura = 2.0f;
    alta->dia.Color_Linea = TColorIG(0x0000F0u);
    capas.Anyade_Capa(alta);
    auto* llana = new TCapaPolilineas();
    llana->id = kCapaCalle;
    capas.Anyade_Capa(llana);
    TCeldaEscritura c;
    c.esquinas[0] = 500000, c.esquinas[1] = 4980000, c.esquinas[2] = 501000, c.esquinas[3] = 4981000;
    c.registros = {Registro(kCapaEdificio, 3, {{100, 100}, {300, 100}, {300, 300}, {100, 300}}),
                   Registro(kCapaCalle, 0, {{0, 0}, {50, 50}})};
    const std::vector<uint8_t> b = Escribe_Celda(c, 15, 1, 12);
    TFicheroKVXdatos f(ABRE_LECTURA | ABRE_BINARIO, b.data(), static_cast<int>(b.size()));
    TDibVect d;
    ASSERT_TRUE(d.Lee_Celda(f, 1, &capas, 15, 12));
    ASSERT_TRUE(d.atributos3d.empty());
    d.Crea_Atributos_3D();
    EXPECT_TRUE(d.atributos_locales);
    ASSERT_NE(d.registros[0].atributos, nullptr);
    EXPECT_EQ(d.registros[1].atributos, nullptr);
    EXPECT_EQ(d.registros[0].atributos->altura, 0);
    EXPECT_TRUE(d.Es_Edificio(0));
    // One wall a point, in the layer's colour lit by the scene's light.
    EXPECT_EQ(d.registros[0].atributos->indice_paredes, 1);
    ASSERT_EQ(d.colores_paredes.size(), 4u);
    for (uint32_t k : d.colores_paredes) {
        const int rojo = int(k & 0xFF);
        EXPECT_TRUE(std::abs(rojo - int(0.2 * 0xF0)) <= 1 ||
                    std::abs(rojo - int((0.2 + 0.8 * 1.2 * std::sqrt(0.5)) * 0xF0)) <= 1)
            << rojo;
    }
    // Made once: a second call changes nothing.
    d.Crea_Atributos_3D();
    EXPECT_EQ(d.atributos3d.size(), 1u);
}

}  // namespace
