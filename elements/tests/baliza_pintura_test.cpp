// The waypoint on the map drawing context of the viewer over a memory surface: icon look-up and its
// negative cache, composed icons, the icon pack and background pictures the build draws (judged by
// pngcheck), the scale limit, label placement, the label box, the cross, the reduced form, the
// proximity circle's segments, click distances, the drag line and the hint.
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/tests/orden_prueba.h"
#include "base/files/zip_kvx.h"
#include "elements/campos/val_campo.h"
#include "elements/elementos_inicio.h"
#include "elements/model/seleccion_elementos.h"
#include "elements/waypoints/balizas.h"
#include "geodesy/datums.h"
#include "geodesy/proyeccion_handle.h"
#include "graphics/icons/dib_cache.h"
#include "graphics/tests/ficheros_prueba.h"
#include "ui/harness/golden_gtest.h"
#include "viewer/tests/vista_prueba.h"

namespace {

// A shell command's standard output and exit status.
std::string Ejecuta(const std::string& comando, int& estado) { return Ejecuta_Orden(comando, &estado); }

class PinturaBaliza : public VistaPrueba {
  protected:
    void SetUp() override {
        VistaPrueba::SetUp();
        Elementos_Inicia();
        SetCodepageGlobal(65001);
        Instala_Backend_Zip();
        ListaDatums().Vacia();
        DString error;
        ASSERT_TRUE(ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error)) << error.c_str();
        // The symbols the build draws, in this program folder.
        std::filesystem::copy(QUORV_DIST "/symbols", dir_ + "/symbols", std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(dir_ + "/pts");
        Crea_DibCache();
        lista_.nombre.Set_nom_total((dir_ + "/pts/list.wpt").c_str());
        static TProyeccion p;
        ASSERT_TRUE(p.String_a_Proyeccion("0,UTM,31,N,", error)) << error.c_str();
        dc().Set_Proyeccion(p);
        // One pixel per metre.
        Centra(1.0f);
        Blanco();
        b_ = Nueva("WP1");
    }
    void TearDown() override {
        Libera_DibCache();
        Elementos_Libera();
        VistaPrueba::TearDown();
    }
    // The view on the centre at a number of pixels per metre.
    void Centra(float escala) {
        ASSERT_TRUE(dc().Centra_En_Coord_Pixel(Centro(), nullptr, escala, nullptr));
        ASSERT_TRUE(dc().Recalcula_Matrices());
    }
    static TPuntoCoord Centro() {
        TPuntoCoord c;
        c.Grados_a_Coord(TPuntoGrados(2.5, 41.4));
        return c;
    }
    void Blanco() {
        dc().SetPen(TColorIG(255, 255, 255), 1, 0);
        dc().SetBrush(TColorIG(255, 255, 255));
        dc().Rectangle(TRectIG(0, 0, W, H));
    }
    TBaliza* Nueva(const char* nombre) {
        auto* b = new TBaliza(&lista_);
        b->SetSubString(TBaliza::TEXTO_NOMBRE, nombre);
        b->coord = Centro();
        lista_.Anyade_Baliza(b, -1, false);
        return b;
    }
    TPointIG Punto(TBaliza& b) {
        TPointIG p;
        EXPECT_TRUE(dc().Coord_a_Pixel(b.coord, p));
        return p;
    }
    uint32_t P(int x, int y) { return dc().GetPixel(TPointIG(x, y)).Palabra() & 0xF8FCF8u; }
    static uint32_t C(uint32_t c) { return c & 0xF8FCF8u; }
    bool Es_Blanco(int x, int y) { return P(x, y) == C(0xFFFFFF); }
    // The rectangle that hit tests find, by scanning a window around a point up to a column.
    TRectIG Rect_Etiqueta(TBaliza& b, const TPointIG& p, int caja, int x_max = INT32_MAX) {
        TRectIG r(INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN);
        for (int y = p.y - 80; y <= p.y + 80; ++y)
            for (int x = p.x - 150; x <= std::min(p.x + 150, x_max); ++x) {
                const TPointIG q(x, y);
                if (!b.Pinta_o_Localiza(dc(), p, 0, true, true, caja, false, &q)) continue;
                r.left = std::min(r.left, x);
                r.top = std::min(r.top, y);
                r.right = std::max(r.right, x + 1);
                r.bottom = std::max(r.bottom, y + 1);
            }
        return r;
    }
    void Escribe(const std::string& ruta, const Bytes& b) {
        FILE* f = std::fopen(ruta.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(b.data(), 1, b.size(), f);
        std::fclose(f);
    }
    static Bytes BMP(int lado, uint8_t rojo) {
        std::vector<Bytes> filas(static_cast<size_t>(lado));
        for (auto& f : filas)
            for (int x = 0; x < lado; ++x) f.insert(f.end(), {10, 20, rojo});
        return BMP_Prueba(lado, lado, 24, {}, filas);
    }

    TBalizas lista_;
    TBaliza* b_ = nullptr;
};

TEST_F(PinturaBaliza, TheBuildsSymbolsAreValidPicturesAndAnArchive) {
    std::string lista;
    for (const char* n : {"w_SELECTED", "w_OVER", "w_REPOSE", "wf_SELECTED", "wf_OVER", "wf_REPOSE"})
        lista += std::string(" '") + QUORV_DIST "/symbols/internal/" + n + ".png'";
    int estado = -1;
    const std::string out = Ejecuta("pngcheck" + lista + " 2>&1", estado);
    ASSERT_NE(out.find("No errors"), std::string::npos) << "pngcheck is missing or failed: " << out;
    EXPECT_EQ(estado, 0) << out;
    // The frames are squares; the pins are narrower than tall, so that they stand on the position.
    EXPECT_NE(out.find("w_REPOSE.png (32x32"), std::string::npos) << out;
    EXPECT_NE(out.find("wf_REPOSE.png (32x44"), std::string::npos) << out;
    // The pack: one 24-bit picture per named symbol.
    const std::string zip = Ejecuta(std::string("python3 -m zipfile -t '") + QUORV_DIST + "/symbols/quorvgps.zip' 2>&1",
                                     estado);
    EXPECT_EQ(estado, 0) << zip;
    TDibIGyMask* marina = DibCache()->Busca_Icono(DString("Marina"));
    ASSERT_NE(marina, nullptr);
    EXPECT_EQ(marina->Width(), 24);
    EXPECT_EQ(marina->Height(), 24);
    // The symbol field's choices: "none" first, then every icon of the pack with its picture.
    VectorP<TValCampo> opciones(300, 100, true);
    ASSERT_TRUE(b_->Get_Lista_Campo(nullptr, 703, opciones));
    const std::string miembros = Ejecuta(std::string("python3 -m zipfile -l '") + QUORV_DIST +
                                         "/symbols/quorvgps.zip' | grep -c '\\.bmp '", estado);
    EXPECT_EQ(opciones.Num_Elem(), 1 + std::stoi(miembros));
    EXPECT_EQ(opciones.Elem(0)->icono, nullptr);
    ASSERT_GT(opciones.Num_Elem(), 1);
    EXPECT_NE(opciones.Elem(1)->icono, nullptr);
}

TEST_F(PinturaBaliza, AMissingSymbolIsLookedUpOnceUntilTheSymbolChanges) {
    b_->SetSubString(TBaliza::TEXTO_SIMBOLO, "No Such Symbol");
    b_->Pinta(dc(), true, true, 0, true);
    EXPECT_TRUE(b_->atributos & TBaliza::bitIconoFallido);
    int i = 0;
    TStringNomFitx f;
    EXPECT_EQ(b_->GetIcon(i, f), nullptr);
    EXPECT_EQ(i, -1);

    TValCampo v(0, "Marina", nullptr);
    DString error;
    ASSERT_TRUE(b_->Modifica_Campo_Global2(703, v, error));
    EXPECT_FALSE(b_->atributos & TBaliza::bitIconoFallido);
    TDibIGyMask* icono = b_->GetIcon(i, f);
    ASSERT_NE(icono, nullptr);
    EXPECT_EQ(Dstrcmpi(DString(f.nom_fitx_sinext()).c_str(), "Marina"), 0);
    TValCampo leido;
    TParamsRetValCampo p;
    ASSERT_TRUE(b_->Retorna_Val_Campo_Global2(703, leido, p));
    EXPECT_EQ(leido.icono, icono);
}

TEST_F(PinturaBaliza, ASymbolBesideTheFileAndAComposedIcon) {
    Escribe(dir_ + "/pts/myplace.bmp", BMP(10, 200));
    Escribe(dir_ + "/pts/yours.bmp", BMP(14, 100));
    struct {
        const char* simbolo;
        int ancho;
    } casos[] = {{"myplace", 10}, {"myplace.bmp", 10}, {"yours.bmp", 14}};
    for (const auto& c : casos) {
        TBaliza* w = Nueva("x");
        w->SetSubString(TBaliza::TEXTO_SIMBOLO, c.simbolo);
        ASSERT_TRUE(w->Resuelve_Icono()) << c.simbolo;
        EXPECT_EQ(w->icono->Width(), c.ancho) << c.simbolo;
    }

    // An overlay: the copy is cached under the symbol, "_" and the second icon number.
    b_->SetSubString(TBaliza::TEXTO_SIMBOLO, "Flag");
    b_->SetSubString(TBaliza::TEXTO_ICONO2, "Bell.bmp");
    b_->num_icono2 = 0;
    ASSERT_TRUE(b_->Resuelve_Icono());
    TDibIGyMask* compuesto = DibCache()->Busca_o_Carga("Flag_0", true);
    ASSERT_NE(compuesto, nullptr);
    EXPECT_EQ(b_->icono, compuesto);
    EXPECT_NE(compuesto, DibCache()->Busca_Icono(DString("Flag")));
    TBaliza* otra = Nueva("y");
    otra->SetSubString(TBaliza::TEXTO_SIMBOLO, "Flag");
    otra->SetSubString(TBaliza::TEXTO_ICONO2, "Bell.bmp");
    ASSERT_TRUE(otra->Resuelve_Icono());
    EXPECT_EQ(otra->icono, compuesto);
}

TEST_F(PinturaBaliza, TheScaleLimitHidesAndTheViewSkipsFarPoints) {
    b_->escala_limite = Float_a_Decimal16(1500);
    EXPECT_TRUE(b_->Visible_Escala(100.0f / 1400));
    EXPECT_FALSE(b_->Visible_Escala(100.0f / 1600));
    b_->escala_limite = 0;
    EXPECT_TRUE(b_->Visible_Escala(1e-6f));
    b_->escala_limite = kDecimal16_Menos1;
    EXPECT_TRUE(b_->Visible_Escala(1e-6f));
    b_->Set_Flag(bVisible, false);
    EXPECT_FALSE(b_->Visible_Escala(1.0f));
    EXPECT_FALSE(b_->Pinta(dc(), true, true, 0, true));
    b_->Set_Flag(bVisible, true);
    // Far outside the view: nothing drawn, not an error.
    TBaliza* lejos = Nueva("far");
    lejos->coord.Grados_a_Coord(TPuntoGrados(2.6, 41.5));
    EXPECT_TRUE(lejos->Pinta(dc(), true, true, 0, true));
    int tintados = 0;
    for (int y = 0; y < H; y += 2)
        for (int x = 0; x < W; x += 2) tintados += !Es_Blanco(x, y);
    EXPECT_EQ(tintados, 0);
}

// A file paints its waypoints by its own thresholds: nothing in a quick paint of more than 500 or a
// simplified one of more than 20; no labels in a simplified paint, a quick one of more than 100, or
// with more than 10 on the screen; the reduced icon beyond 5000 on the screen.
TEST_F(PinturaBaliza, AFilePaintsItsWaypointsByItsThresholds) {
    struct Caso {
        const char* nombre;
        int total, en_pantalla;
        bool rapido, simplificado, visible;
        bool pintado, etiquetas, reducido;
    } const casos[] = {
        {"five", 5, 5, false, false, true, true, true, false},
        {"eleven on the screen", 11, 11, false, false, true, true, false, false},
        {"eleven, ten on the screen", 11, 10, false, false, true, true, true, false},
        {"a quick paint of 100", 100, 5, true, false, true, true, true, false},
        {"a quick paint of 101", 101, 5, true, false, true, true, false, false},
        {"a quick paint of 500", 500, 5, true, false, true, true, false, false},
        {"a quick paint of 501", 501, 5, true, false, true, false, false, false},
        {"a simplified paint of 20", 20, 5, false, true, true, true, false, false},
        {"a simplified paint of 21", 21, 5, false, true, true, false, false, false},
        {"5000 on the screen", 5000, 5000, false, false, true, true, false, false},
        {"5001 on the screen", 5001, 5001, false, false, true, true, false, true},
        {"a hidden file", 5, 5, false, false, false, false, false, false},
    };
    // The first waypoint alone at the top left, the others on a grid below it; the rest far away.
    auto posicion = [](int i, int en_pantalla) {
        if (i == 0) return TPointIG(40, 40);
        const int paso = en_pantalla > 100 ? 8 : 60;
        const int por_fila = (W - 40) / paso;
        return TPointIG(20 + ((i - 1) % por_fila) * paso, 120 + ((i - 1) / por_fila) * paso);
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        TBalizas f;
        for (int i = 0; i < c.total; ++i) {
            auto* b = new TBaliza(&f);
            b->SetSubString(TBaliza::TEXTO_NOMBRE, ("wp" + std::to_string(i)).c_str());
            b->SetSubString(TBaliza::TEXTO_SIMBOLO, "No Such Symbol");
            b->atributos &= ~TBaliza::bitCirculo;
            if (i < c.en_pantalla)
                ASSERT_TRUE(dc().Pixel_a_Coord(posicion(i, c.en_pantalla), b->coord));
            else
                b->coord.Grados_a_Coord(TPuntoGrados(2.6, 41.5));
            f.Anyade_Baliza(b, -1, false);
        }
        f.Set_Flag(bVisible, c.visible);
        TBaliza& primera = *f.GetBaliza(0);
        const TPointIG p = Punto(primera);
        Blanco();
        const TRectIG etiqueta = Rect_Etiqueta(primera, p, 0);
        ASSERT_GT(etiqueta.Width(), 4);
        Blanco();
        dc().Pintado_Rapido = c.rapido;
        dc().Dibujo_Simplificado = c.simplificado;
        f.Pinta_Balizas(dc(), false);
        dc().Pintado_Rapido = dc().Dibujo_Simplificado = false;
        int cerca = 0, en_etiqueta = 0;
        for (int y = p.y - 3; y <= p.y + 3; ++y)
            for (int x = p.x - 3; x <= p.x + 3; ++x) cerca += !Es_Blanco(x, y);
        for (int y = etiqueta.top; y < etiqueta.bottom; ++y)
            for (int x = std::max(etiqueta.left, p.x + 6); x < etiqueta.right; ++x) en_etiqueta += !Es_Blanco(x, y);
        EXPECT_EQ(cerca > 0, c.pintado) << cerca;
        EXPECT_EQ(en_etiqueta > 0, c.etiquetas) << en_etiqueta;
        // The reduced form is one pixel: its neighbours stay white.
        if (c.pintado) {
            EXPECT_EQ(Es_Blanco(p.x + 2, p.y) && Es_Blanco(p.x, p.y - 2), c.reducido);
        }
    }
    // Only named waypoints or those with a symbol, when asked.
    TBalizas f;
    auto* sin_nada = new TBaliza(&f);
    sin_nada->SetSubString(TBaliza::TEXTO_SIMBOLO, "");
    sin_nada->SetSubString(TBaliza::TEXTO_NOMBRE, "");
    sin_nada->coord = Centro();
    f.Anyade_Baliza(sin_nada, -1, false);
    Blanco();
    f.Pinta_Balizas(dc(), true);
    const TPointIG c = Punto(*sin_nada);
    int tintados = 0;
    for (int y = c.y - 20; y <= c.y + 20; ++y)
        for (int x = c.x - 20; x <= c.x + 20; ++x) tintados += !Es_Blanco(x, y);
    EXPECT_EQ(tintados, 0);
}

// A file of six waypoints painted by the file on a 480 x 640 screen at one pixel per metre: icons
// from the pack, a missing one's cross, names and a description, a proximity circle, the selected
// waypoint and the one under the pointer.
TEST_F(PinturaBaliza, AWaypointFileAt480By640EqualsItsGolden) {
    constexpr int w = 480, h = 640;
    TDibIGrasterizable dib;
    ASSERT_TRUE(dib.Crea(w, h));
    TVistaPrueba v;
    v.BeginPaint(dib);
    static TProyeccion utm;
    DString error;
    ASSERT_TRUE(utm.String_a_Proyeccion("0,UTM,31,N,", error)) << error.c_str();
    v.Set_Proyeccion(utm);
    ASSERT_TRUE(v.Centra_En_Coord_Pixel(Centro(), nullptr, 1.0f, nullptr));
    ASSERT_TRUE(v.Recalcula_Matrices());
    v.SetPen(TColorIG(255, 255, 255), 1, 0);
    v.SetBrush(TColorIG(255, 255, 255));
    v.Rectangle(TRectIG(0, 0, w, h));
    TBalizas f;
    const struct {
        const char* nombre;
        const char* simbolo;
        const char* descripcion;
        int x, y, radio;
    } puntos[] = {
        {"Marina", "Marina", "", 120, 140, 0},       {"Harbour bar", "Bar", "Open late", 330, 200, 0},
        {"Light", "Light", "", 90, 330, 60},         {"Bank", "Bank", "", 360, 390, 0},
        {"Unknown", "No Such Symbol", "", 200, 500, 0}, {"Fuel", "Gas Station", "", 380, 560, 0},
    };
    std::vector<TBaliza*> b;
    for (const auto& p : puntos) {
        auto* x = new TBaliza(&f);
        x->SetSubString(TBaliza::TEXTO_NOMBRE, p.nombre);
        x->SetSubString(TBaliza::TEXTO_SIMBOLO, p.simbolo);
        x->SetSubString(TBaliza::TEXTO_DESCRIPCION, p.descripcion);
        if (p.radio) {
            x->radio_proximidad = Float_a_Decimal16(static_cast<float>(p.radio));
        } else {
            x->atributos &= ~TBaliza::bitCirculo;
        }
        ASSERT_TRUE(v.Pixel_a_Coord(TPointIG(p.x, p.y), x->coord));
        f.Anyade_Baliza(x, -1, false);
        b.push_back(x);
    }
    f.Pinta_Balizas(v, false, b[1], b[3]);
    std::vector<uint16_t> px(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px[static_cast<size_t>(y) * w + x] = v.GetPixel(TPointIG(x, y)).Col16bits_565();
    v.EndPaint();
    Compara_Con_Golden(px, w, h, "waypoint_file_480x640.png");
}

TEST_F(PinturaBaliza, LabelPlacement) {
    const TPointIG p(100, 100);
    const TSizeIG t(40, 10);
    struct {
        int posicion;
        TRectIG esperado;
    } casos[] = {
        {1, TRectIG(80, 84, 120, 94)},    // above
        {2, TRectIG(80, 106, 120, 116)},  // below
        {3, TRectIG(54, 95, 94, 105)},    // left
        {4, TRectIG(106, 95, 146, 105)},  // right
        {5, TRectIG(80, 95, 120, 105)},   // centred
    };
    for (const auto& c : casos) {
        TRectIG r;
        b_->Rect_Texto(c.posicion, r, p, t, 6);
        EXPECT_EQ(r, c.esperado) << c.posicion;
    }
    // Position 0 follows the setting.
    Config()->TextPos = 3;
    TRectIG r;
    b_->Rect_Texto(0, r, p, t, 6);
    EXPECT_EQ(r, casos[2].esperado);

    // Drawn without icon the label is centred on the point; with one, at the waypoint's position,
    // here on the left of the icon.
    const TPointIG q = Punto(*b_);
    b_->atributos &= ~(1u << 2);
    TRectIG centrada = Rect_Etiqueta(*b_, q, 0);
    EXPECT_NEAR((centrada.left + centrada.right) / 2.0, q.x, 1.0);
    EXPECT_NEAR((centrada.top + centrada.bottom) / 2.0, q.y, 1.0);
    b_->atributos |= 1u << 2;
    b_->Set_Pos_Texto(3);
    b_->SetSubString(TBaliza::TEXTO_SIMBOLO, "Marina");
    b_->atributos &= ~(3u << 22);  // no background picture: the icon's own 24 pixels
    const int d = 1 + (24 + 4) / 2;
    // Left of the icon's hit square.
    TRectIG izquierda = Rect_Etiqueta(*b_, q, 0, q.x - d);
    EXPECT_EQ(izquierda.right, q.x - d);  // the icon square ends 14 px left of the point, the label further
    EXPECT_NEAR((izquierda.top + izquierda.bottom) / 2.0, q.y, 1.0);
    EXPECT_EQ(izquierda.Width(), centrada.Width());
}

TEST_F(PinturaBaliza, IconCrossLabelBoxAndReducedForm) {
    const TPointIG p = Punto(*b_);
    // The icon centred on the point.
    b_->SetSubString(TBaliza::TEXTO_SIMBOLO, "Marina");
    b_->atributos &= ~(3u << 22);
    b_->atributos &= ~TBaliza::bitCirculo;
    ASSERT_TRUE(b_->Pinta(dc(), false, false, 0, true));
    ASSERT_NE(b_->icono, nullptr);
    EXPECT_EQ(P(p.x, p.y), C(b_->icono->Dib().GetPixel(12, 12).Palabra()));

    // A missing icon: a cross of three pixels in the waypoint's colour.
    Blanco();
    TBaliza* sin = Nueva("none");
    sin->SetSubString(TBaliza::TEXTO_SIMBOLO, "No Such Symbol");
    sin->Set_Color(0x0000FF);
    sin->atributos &= ~TBaliza::bitCirculo;
    ASSERT_TRUE(sin->Pinta(dc(), false, false, 0, true));
    EXPECT_EQ(P(p.x - 3, p.y), C(0x0000FF));
    EXPECT_EQ(P(p.x, p.y - 3), C(0x0000FF));
    EXPECT_TRUE(Es_Blanco(p.x + 2, p.y + 2));
    EXPECT_TRUE(Es_Blanco(p.x + 5, p.y));

    // A selected label is boxed: filled with the background colour and framed.
    Blanco();
    TBaliza* caja = Nueva("Boxed");
    caja->atributos &= ~((1u << 2) | TBaliza::bitCirculo);
    caja->Set_Transparente(false);
    caja->Set_Color_Fondo(0xFFFFFF);
    TTElementoGPS_Sels sel;
    sel.flags = TTElementoGPS_Sels::kSeleccionado;
    caja->Pinta_Elemento(dc(), nullptr, &sel);
    const TRectIG r = Rect_Etiqueta(*caja, p, 1);
    ASSERT_GT(r.Width(), 4);
    EXPECT_EQ(P(r.left, r.top), C(0x6F6E6F));
    EXPECT_EQ(P(r.right - 1, r.bottom - 1), C(0x6F6E6F));
    EXPECT_EQ(P(r.left + (r.right - r.left) / 2, r.bottom - 1), C(0x6F6E6F));
    EXPECT_TRUE(Es_Blanco(r.left - 1, r.top));
    // On a dark background the frame is light.
    Blanco();
    caja->Set_Color_Fondo(0x202020);
    caja->Pinta_Elemento(dc(), nullptr, &sel);
    EXPECT_EQ(P(r.left, r.top), C(0xCDCDCD));
    EXPECT_EQ(P(r.left + 1, r.top + 1), C(0x202020));

    // The reduced form sets one pixel whose colour value is the radius argument.
    Blanco();
    TBaliza* punto = Nueva("dot");
    punto->radio_proximidad = Float_a_Decimal16(20);  // 20 m at 1 px/m
    ASSERT_TRUE(punto->Pinta(dc(), true, true, 0, false));
    EXPECT_EQ(dc().GetPixel(p).Palabra() & 0xF8FCF8u, C(20));
    EXPECT_TRUE(Es_Blanco(p.x + 1, p.y));
    EXPECT_TRUE(Es_Blanco(p.x, p.y - 1));
}

TEST_F(PinturaBaliza, TheProximityCircleSegments) {
    struct {
        float radio;  // metres, at 1 px/m
        int segmentos;
    } casos[] = {{4, 0}, {3, 0}, {10, 8}, {80, 40}, {10000, 2500}, {40000, 2500}};
    for (const auto& c : casos) {
        b_->radio_proximidad = Float_a_Decimal16(c.radio);
        EXPECT_EQ(b_->Pinta_Circulo(dc()), c.segmentos) << c.radio;
    }
    // Without a radius of its own a waypoint with attachments takes the route default, 50 m.
    b_->radio_proximidad = 0;
    EXPECT_EQ(b_->Pinta_Circulo(dc()), 0);
    b_->CreateContenedor();
    EXPECT_EQ(b_->Pinta_Circulo(dc()), 25);

    // Drawn in blue around the point, 10 px away for 10 m.
    Blanco();
    b_->Borra_Contenedor();
    b_->radio_proximidad = Float_a_Decimal16(10);
    b_->atributos &= ~(1u << 2);
    ASSERT_TRUE(b_->Pinta(dc(), false, false, 0, true));
    const TPointIG p = Punto(*b_);
    int azules = 0;
    for (int dx = 9; dx <= 11; ++dx) azules += P(p.x + dx, p.y) == C(0xFF0000);
    EXPECT_GE(azules, 1);
    EXPECT_TRUE(Es_Blanco(p.x + 15, p.y));
    // Not drawn when the setting says so.
    Blanco();
    Config()->Draw_Circle = false;
    ASSERT_TRUE(b_->Pinta(dc(), false, false, 0, true));
    for (int dx = 9; dx <= 11; ++dx) EXPECT_TRUE(Es_Blanco(p.x + dx, p.y));
    // At 2 px/m the 10 m circle lies 20 px away, in 10 segments.
    Config()->Draw_Circle = true;
    Centra(2.0f);
    Blanco();
    EXPECT_EQ(b_->Pinta_Circulo(dc()), 10);
    ASSERT_TRUE(b_->Pinta(dc(), false, false, 0, true));
    const TPointIG q = Punto(*b_);
    azules = 0;
    for (int dx = 19; dx <= 21; ++dx) azules += P(q.x + dx, q.y) == C(0xFF0000);
    EXPECT_GE(azules, 1);
    EXPECT_TRUE(Es_Blanco(q.x + 10, q.y));
}

TEST_F(PinturaBaliza, ClickDistanceAndTheDragLine) {
    b_->SetSubString(TBaliza::TEXTO_SIMBOLO, "Marina");
    b_->atributos &= ~(3u << 22);
    const TPointIG p = Punto(*b_);
    int d = -1;
    EXPECT_TRUE(b_->Distancia_Click(dc(), TPointIG(p.x + 3, p.y - 3), d));
    EXPECT_EQ(d, 0);
    EXPECT_FALSE(b_->Distancia_Click(dc(), TPointIG(p.x + 200, p.y + 150), d));
    EXPECT_EQ(d, 350);

    b_->Pinta_Drag(dc(), TPointIG(p.x + 40, p.y), 0, 0);
    EXPECT_EQ(P(p.x + 20, p.y), C(0));
    Config()->Vision_Nocturna = 1;
    Blanco();
    dc().SetPen(TColorIG(0, 0, 0), 1, 0);
    dc().SetBrush(TColorIG(0, 0, 0));
    dc().Rectangle(TRectIG(p.x, p.y - 5, p.x + 50, p.y + 5));
    b_->Pinta_Drag(dc(), TPointIG(p.x + 40, p.y), 0, 0);
    EXPECT_EQ(P(p.x + 20, p.y), C(0xFFFFFF));
}

TEST_F(PinturaBaliza, Hints) {
    b_->coord.altura = 0.5f;
    b_->SetSubString(TBaliza::TEXTO_DESCRIPCION, "By the river");
    b_->atributos &= ~1u;  // the name is not on the map
    b_->atributos &= ~2u;
    DString h, pos;
    b_->coord.Coord_a_String(pos, false, -1);
    b_->Hint_Elemento(h, 0, nullptr, 0);
    const std::string esperado = std::string("WP1  ") + pos.c_str() + "  \r\nBy the river\r\nlist.wpt";
    EXPECT_EQ(std::string(h.c_str()), esperado);

    b_->coord.altura = 1234;
    b_->atributos |= 1u | 2u;
    b_->Hint_Elemento(h, 0, nullptr, 0);
    EXPECT_EQ(std::string(h.c_str()), std::string("1234  ") + pos.c_str() + "  \r\nlist.wpt");
    // No altitude is no altitude, not -9999.
    b_->coord.altura = -9999;
    b_->Hint_Elemento(h, 0, nullptr, 0);
    EXPECT_EQ(std::string(h.c_str()), std::string(pos.c_str()) + "  \r\nlist.wpt");
}

}  // namespace
