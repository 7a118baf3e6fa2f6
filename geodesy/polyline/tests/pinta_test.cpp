// Painting through the real map drawing context over a 16-bit memory surface (pixels checked at
// chosen places), and through the recording OpenGL table for the 3D back-end.
#include <cmath>
#include <cstdlib>

#include "elements/model/seleccion_elementos.h"
#include "geodesy/datums.h"
#include "geodesy/polyline/polilinea.h"
#include "geodesy/proyeccion_handle.h"
#include "viewer/tests/vista_gl_prueba.h"

namespace {

constexpr uint32_t kBlanco = 0xFFFFFF, kRojo = 0x0000FF, kAzul = 0xFF0000, kVerde = 0x00FF00;

bool Parecido(const TColorIG& c, uint32_t esperado) {
    const TColorIG e(esperado);
    return std::abs(c.Red() - e.Red()) <= 8 && std::abs(c.Green() - e.Green()) <= 8 && std::abs(c.Blue() - e.Blue()) <= 8;
}

}  // namespace

class PintaPolilinea : public VistaPrueba {
  protected:
    void SetUp() override {
        VistaPrueba::SetUp();
        ListaDatums().Vacia();
        DString error;
        ASSERT_TRUE(ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error)) << error.c_str();
        ASSERT_TRUE(utm_.Set_Tipo(0));
        TPuntoCoord zona;
        zona.Grados_a_Coord(TPuntoGrados(2.0, 41.0));
        utm_.Set_Zona_Punto(zona);
        dc().Set_Proyeccion(utm_);
        ASSERT_NE(dc().Id_Proyeccion(), 0);
        Mira(1.0f);
    }

    // The view centred on (430000, 4540000) at a scale in pixels per metre, the surface white.
    void Mira(float escala) {
        Coloca(vector3D(kX, kY, 0), escala, 0, 0, 0);
        dc().Clear(TColorIG(kBlanco));
    }
    TPuntoCoord Metros(double x, double y) {
        TPuntoCoord c;
        EXPECT_TRUE(utm_.Proy_a_Coord(x, y, c));
        return c;
    }
    // The pixel at projected metres.
    TColorIG En(double x, double y) {
        vector2D s;
        EXPECT_TRUE(dc().Proy_a_Pantalla(vector3D(x, y, 0), s));
        return dc().GetPixel(TPointIG(static_cast<int>(s.x), static_cast<int>(s.y)));
    }
    // Whether the colour is at the pixel of projected metres or one beside it.
    bool Cerca_De(double x, double y, uint32_t color) {
        vector2D s;
        EXPECT_TRUE(dc().Proy_a_Pantalla(vector3D(x, y, 0), s));
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (Parecido(dc().GetPixel(TPointIG(static_cast<int>(s.x) + dx, static_cast<int>(s.y) + dy)), color))
                    return true;
        return false;
    }
    int No_Blancos(int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (!Parecido(dc().GetPixel(TPointIG(x, y)), kBlanco)) ++n;
        return n;
    }
    // A square of side 2a around the centre, closed.
    std::vector<TPuntoCoord> Cuadrado(double a) {
        return {Metros(kX - a, kY - a), Metros(kX + a, kY - a), Metros(kX + a, kY + a), Metros(kX - a, kY + a),
                Metros(kX - a, kY - a)};
    }
    static void Pon(TPolilineaCoords& l, const std::vector<TPuntoCoord>& v) {
        l.Set_Puntos(v.data(), static_cast<int>(v.size()));
    }

    static constexpr double kX = 430000, kY = 4540000;
    TProyeccion utm_;
};

TEST_F(PintaPolilinea, PointStepFollowsTheSegmentLengthAndTheCount) {
    struct {
        int puntos;
        double pixeles_segmento;
        int modo;
        bool partes;
        int paso;
    } casos[] = {{6000, 0.0999, 0, false, 20}, {30000, 1.05, 0, false, 10}, {6000, 0.0999, 1, false, 1},
                 {2000, 0.0999, 0, true, 1},   {2000, 0.5, 0, false, 4}};
    for (const auto& c : casos) {
        TPolilineaCoords l;
        std::vector<TPuntoCoord> v;
        for (int i = 0; i < c.puntos; ++i) v.push_back(Metros(kX - c.puntos / 2 + i, kY + (i % 2)));
        Pon(l, v);
        if (c.partes) l.Set_Partes({c.puntos / 2, c.puntos - c.puntos / 2}, false);
        ASSERT_TRUE(l.Proyecta(static_cast<uint16_t>(dc().Id_Proyeccion()), false));
        // Pixels per metre that make the mean segment (length over count) that many pixels.
        const double ppm = c.pixeles_segmento * c.puntos / l.Longitud();
        Mira(static_cast<float>(ppm));
        EXPECT_TRUE(l.Pinta_Polilinea(dc(), c.modo, nullptr, true));
        EXPECT_EQ(l.Ultimo_Paso(), c.paso) << c.puntos << " " << c.pixeles_segmento;
        if (!c.partes) {
            // Every step-th point, and the last.
            EXPECT_EQ(l.Ultima_Cuenta(), (c.puntos - 1 + c.paso - 1) / c.paso + 1) << c.puntos;
        }
    }
    // Something was drawn along the line.
    EXPECT_GT(No_Blancos(0, 0, W, H), 0);
}

TEST_F(PintaPolilinea, LabelOfAOnePointPolylineByItsSizeOnTheGround) {
    for (float escala : {3.0f, 2.0f}) {
        Mira(escala);
        TPolilineaCoords l;
        Pon(l, {Metros(kX, kY)});
        l.nombre = "Cim";
        l.Get_Etiqueta()->Tam_Metros = 2;
        l.Get_Estilo()->Color_Linea = TColorIG(0u);
        ASSERT_TRUE(l.Pinta_Polilinea(dc(), 0, nullptr, true));
        // 2 m x 3 px/m x 1.6 makes 9.6 pixels, drawn; at 2 px/m 6.4, below 8, not drawn.
        const int tinta = No_Blancos(0, 0, W, H);
        if (escala > 2.5f)
            EXPECT_GT(tinta, 10) << escala;
        else
            EXPECT_EQ(tinta, 0) << escala;
    }
    // Without a label record: the cross and the square.
    Mira(1);
    TPolilineaCoords sin;
    Pon(sin, {Metros(kX, kY)});
    ASSERT_TRUE(sin.Pinta_Polilinea(dc(), 0, nullptr, true));
    EXPECT_TRUE(Parecido(En(kX, kY), 0));
}

TEST_F(PintaPolilinea, AWidthOnTheGroundFollowsThePixelsPerMetre) {
    // A line 10 m wide: 20 px at 2 px/m, 40 px at 4 px/m.
    for (float escala : {2.0f, 4.0f}) {
        Mira(escala);
        TPolilineaCoords l;
        Pon(l, {Metros(kX - 60, kY), Metros(kX + 60, kY)});
        l.Get_Estilo()->Color_Linea = TColorIG(kAzul);
        l.Get_Estilo()->Ancho_Metros = 10;
        ASSERT_TRUE(l.Pinta_Polilinea(dc(), 0, nullptr, true));
        EXPECT_TRUE(Parecido(En(kX, kY + 4), kAzul)) << escala;
        EXPECT_TRUE(Parecido(En(kX, kY - 4), kAzul)) << escala;
        EXPECT_TRUE(Parecido(En(kX, kY + 8), kBlanco)) << escala;
    }
}

TEST_F(PintaPolilinea, AreasFillOutlineAndLeaveTheirHoles) {
    struct {
        int8_t relleno;
        int modo;
        uint32_t centro;  // the pixel in the middle
        uint32_t borde;   // on the outline
    } casos[] = {
        {0, 0, kRojo, kAzul},   // solid: filled, outlined in the line colour
        {1, 0, kBlanco, kAzul},  // clear: only the outline
        {0, 2, kBlanco, TColorIG(kAzul).Negative2().Palabra()},  // marked: never filled, colours inverted
    };
    for (const auto& c : casos) {
        Mira(1);
        TPolilineaCoords a;
        a.Tipo_Polilinea = POLI_AREA;
        Pon(a, Cuadrado(100));
        TEstiloPolilinea* e = a.Get_Estilo();
        e->Estilo_Relleno = c.relleno;
        e->Color_Relleno = TColorIG(kRojo);
        e->Color_Linea = TColorIG(kAzul);
        e->Ancho_Pluma = 3;
        ASSERT_TRUE(a.Pinta_Polilinea(dc(), c.modo, nullptr, true));
        EXPECT_TRUE(Parecido(En(kX, kY), c.centro)) << int(c.relleno) << " " << c.modo;
        EXPECT_TRUE(Cerca_De(kX - 100, kY, c.borde)) << int(c.relleno) << " " << c.modo;
        EXPECT_TRUE(Parecido(En(kX - 130, kY), kBlanco));
    }
    // Two rings: the hole stays unpainted.
    Mira(1);
    TPolilineaCoords anillos;
    anillos.Tipo_Polilinea = POLI_AREA;
    std::vector<TPuntoCoord> v = Cuadrado(100), hueco = Cuadrado(40);
    v.insert(v.end(), hueco.begin(), hueco.end());
    Pon(anillos, v);
    anillos.TeModifique(nullptr);
    ASSERT_NE(anillos.Partes(), nullptr);
    anillos.Get_Estilo()->Estilo_Relleno = 0;
    anillos.Get_Estilo()->Color_Relleno = TColorIG(kVerde);
    anillos.Get_Estilo()->Color_Linea = TColorIG(kVerde);
    ASSERT_TRUE(anillos.Pinta_Polilinea(dc(), 0, nullptr, true));
    EXPECT_TRUE(Parecido(En(kX + 70, kY), kVerde));
    EXPECT_TRUE(Parecido(En(kX, kY), kBlanco));
}

// An area's outline as wide on the ground as its style says: rounded to whole pixels, at least one.
TEST_F(PintaPolilinea, AnAreaOutlineWidthOnTheGroundIsRounded) {
    struct {
        float ancho_metros;
        float escala;  // pixels per metre
        int ancho_pluma;
        double fuera;  // pixels outside the edge where the outline must still be
    } casos[] = {{0.5f, 8.0f, 1, 1.5}, {0.4f, 6.0f, 1, 1.0}, {0.1f, 1.0f, 0, 0.0}};
    for (const auto& c : casos) {
        Mira(c.escala);
        TPolilineaCoords a;
        a.Tipo_Polilinea = POLI_AREA;
        Pon(a, Cuadrado(5));
        TEstiloPolilinea* e = a.Get_Estilo();
        e->Estilo_Relleno = 0;
        e->Color_Relleno = TColorIG(kRojo);
        e->Color_Linea = TColorIG(kAzul);
        e->Ancho_Pluma = c.ancho_pluma;
        e->Ancho_Metros = c.ancho_metros;
        ASSERT_TRUE(a.Pinta_Polilinea(dc(), 0, nullptr, true));
        EXPECT_TRUE(Cerca_De(kX - 5 - c.fuera / c.escala, kY, kAzul)) << c.ancho_metros << " m at " << c.escala;
        EXPECT_TRUE(Parecido(En(kX, kY), kRojo));
    }
}

// The view's selection record reaches the painting: a selected or marked area is drawn as its
// outline only, a marked one in the inverted colour.
TEST_F(PintaPolilinea, TheSelectionRecordChoosesThePainting) {
    struct {
        uint32_t flags;
        uint32_t centro;
        uint32_t borde;
    } casos[] = {{0, kRojo, kAzul},
                 {TTElementoGPS_Sels::kSeleccionado, kBlanco, kAzul},
                 {TTElementoGPS_Sels::kBajoPuntero, kBlanco, 0x00FFFF}};
    for (const auto& c : casos) {
        Mira(1);
        TPolilineaCoords a;
        a.Tipo_Polilinea = POLI_AREA;
        Pon(a, Cuadrado(100));
        a.Get_Estilo()->Estilo_Relleno = 0;
        a.Get_Estilo()->Color_Relleno = TColorIG(kRojo);
        a.Get_Estilo()->Color_Linea = TColorIG(kAzul);
        a.Get_Estilo()->Ancho_Pluma = 1;
        TTElementoGPS_Sels sels;
        sels.flags = c.flags;
        a.Pinta_Elemento(dc(), nullptr, &sels);
        EXPECT_TRUE(Parecido(En(kX, kY), c.centro)) << c.flags;
        EXPECT_TRUE(Cerca_De(kX - 100, kY, c.borde)) << c.flags;
    }
}

TEST_F(PintaPolilinea, LayerStyleFillsWhatTheOwnStyleLeavesUnset) {
    struct TCapaPrueba : TCapaPolilineas {
        TEstiloPolilinea estilo;
        const TEstiloPolilinea* GetEstilo_DiaNoche() override { return &estilo; }
        bool Etiquetas_Visibles() override { return false; }
    } capa;
    capa.estilo.Color_Relleno = TColorIG(kVerde);
    capa.estilo.Estilo_Relleno = 0;
    TPolilineaCoords a;
    a.Tipo_Polilinea = POLI_AREA;
    a.Capa = &capa;
    Pon(a, Cuadrado(100));
    ASSERT_TRUE(a.Pinta_Polilinea(dc(), 0, nullptr, true));
    EXPECT_TRUE(Parecido(En(kX, kY), kVerde));
    // A scale limit hides it in normal mode when the view's metres per pixel exceed it.
    a.Get_Estilo()->Escala_Limite = 2;
    Mira(1.0f / 3);
    EXPECT_FALSE(a.Pinta_Polilinea(dc(), 0, nullptr, true));
    EXPECT_EQ(No_Blancos(0, 0, W, H), 0);
    EXPECT_TRUE(a.Pinta_Polilinea(dc(), 1, nullptr, true));
    // A layer that hides labels hides a one-point polyline's name in normal mode.
    Mira(1);
    TPolilineaCoords p;
    p.Capa = &capa;
    p.nombre = "Pic";
    p.Get_Etiqueta()->Tam_Metros = 20;
    p.Get_Estilo()->Icono = nullptr;
    Pon(p, {Metros(kX, kY)});
    ASSERT_TRUE(p.Pinta_Polilinea(dc(), 0, nullptr, true));
    EXPECT_EQ(No_Blancos(0, 0, W, H), 0);
}

TEST_F(PintaPolilinea, ArrowOfARouteLegAndQuadrilaterals) {
    // A leg whose last four points make a closed triangle ahead: filled in the line colour.
    TPolilineaCoords flecha;
    Pon(flecha, {Metros(kX - 200, kY), Metros(kX, kY), Metros(kX, kY + 40), Metros(kX + 60, kY),
                 Metros(kX, kY - 40)});
    flecha.Get_Estilo()->Color_Linea = TColorIG(kAzul);
    ASSERT_TRUE(flecha.Pinta_Polilinea(dc(), TPolilineaCoords::PINTA_FLECHA, nullptr, true));
    EXPECT_TRUE(Parecido(En(kX + 20, kY), kAzul));
    Mira(1);
    ASSERT_TRUE(flecha.Pinta_Polilinea(dc(), 0, nullptr, true));
    EXPECT_TRUE(Parecido(En(kX + 20, kY + 5), kBlanco));
    // Four points of kind 5 draw their quadrilateral a, b, d, c.
    Mira(1);
    TPolilineaCoords q;
    q.Tipo_Polilinea = POLI_CUADRILATEROS;
    Pon(q, {Metros(kX - 50, kY - 50), Metros(kX + 50, kY - 50), Metros(kX - 50, kY + 50), Metros(kX + 50, kY + 50)});
    q.Get_Estilo()->Color_Relleno = TColorIG(kRojo);
    q.Get_Estilo()->Estilo_Relleno = 0;
    ASSERT_TRUE(q.Pinta_Polilinea(dc(), 0, nullptr, true));
    EXPECT_TRUE(Parecido(En(kX, kY), kRojo));
    EXPECT_TRUE(Parecido(En(kX + 30, kY + 10), kRojo));
}

// The 3D back-end on the recording OpenGL table.
class PintaPolilinea3D : public VistaGLPrueba<PintaPolilinea> {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(VistaGLPrueba<PintaPolilinea>::SetUp());
        gl_->Set_Proyeccion(utm_);
        gl_->Set_Modo_3D(1);
        gl_->Centra_En_Punto3D(vector3D(kX, kY, 0), nullptr, 1.0f, nullptr);
        ASSERT_TRUE(gl_->Recalcula_Matrices());
        falso.Limpia();
    }
    // (mode, count) of each glDrawArrays.
    std::vector<std::pair<int, int>> Dibujos() const {
        std::vector<std::pair<int, int>> r;
        for (const TLlamadaGL& l : falso.De("glDrawArrays"))
            r.emplace_back(static_cast<int>(l.args[0]), static_cast<int>(l.args[2]));
        return r;
    }
};

TEST_F(PintaPolilinea3D, AreasDrawTheirOutlineTheArrowItsFan) {
    using V = std::vector<std::pair<int, int>>;
    std::vector<TPuntoCoord> seis = {Metros(kX, kY),      Metros(kX + 10, kY), Metros(kX + 20, kY + 5),
                                     Metros(kX + 20, kY + 20), Metros(kX, kY + 20), Metros(kX - 5, kY + 10)};
    struct {
        uint8_t tipo;
        int puntos;
        int modo;
        V esperado;
    } casos[] = {
        {POLI_AREA, 6, 0, V{{GL_LINE_STRIP, 7}}},
        {POLI_AREA, 4, 0, V{{GL_LINE_STRIP, 5}, {GL_TRIANGLE_FAN, 4}}},
        {0, 5, TPolilineaCoords::PINTA_FLECHA, V{{GL_LINE_STRIP, 5}, {GL_TRIANGLE_FAN, 4}}},
        {0, 3, TPolilineaCoords::PINTA_FLECHA, V{{GL_LINE_STRIP, 3}}},
        {0, 6, 0, V{{GL_LINE_STRIP, 6}}},
    };
    for (const auto& c : casos) {
        TPolilineaCoords l;
        l.Tipo_Polilinea = c.tipo;
        Pon(l, std::vector<TPuntoCoord>(seis.begin(), seis.begin() + c.puntos));
        falso.Limpia();
        gl_->Primitivas_3D_Dibujadas = 0;
        ASSERT_TRUE(l.Pinta_Polilinea(*gl_, c.modo, nullptr, true));
        EXPECT_EQ(Dibujos(), c.esperado) << int(c.tipo) << " " << c.puntos << " " << c.modo;
        EXPECT_EQ(gl_->Primitivas_3D_Dibujadas, static_cast<int>(c.esperado.size()));
    }
}
