// The engine-value option kinds one by one: what editing each writes through the viewer (and so into
// "gps.ini"), with the datum and projection lists and the time-zone table of the program folder.
#include <filesystem>
#include <string>
#include <vector>

#include "base/dates/zona_horaria.h"
#include "elements/campos/val_campo.h"
#include "geodesy/datums.h"
#include "graphics/dc/objetos_ig.h"
#include "geodesy/lista_proyecciones.h"
#include "settings/config/config.h"
#include "settings/pages/campo_config.h"
#include "settings/pages/servicios_paginas.h"
#include "settings/tests/vocabulario_prueba.h"

namespace {

class VisorRegistro : public IVisorAjustes {
  public:
    bool Set_Config_Str(const char* s, const char* k, const char* t) override {
        escritos.push_back(std::string(s) + "/" + k + "=" + t);
        return IVisorAjustes::Set_Config_Str(s, k, t);
    }
    std::vector<std::string> escritos;
};

class TiposOpcion : public VocabularioPrueba {
  protected:
    void SetUp() override {
        VocabularioPrueba::SetUp();
        for (const char* f : {"datumsb.dat", "timezones.dat"})
            std::filesystem::copy_file(std::string(QUORV_DIST) + "/" + f, Ruta(f));
        DString e;
        ASSERT_TRUE(ListaDatums().Carga(e)) << e.c_str();
        ListaProyecciones().Carga_De(Ruta("projections").c_str());
    }
    void TearDown() override {
        ListaProyecciones().Libera();
        ListaDatums().Vacia();
        VocabularioPrueba::TearDown();
    }
    VisorRegistro visor_;
};

TEST_F(TiposOpcion, EditsWriteTheSettingsText) {
    Idioma();
    Config()->num_idioma = 0;
    const int wgs84 = ListaDatums().Busca_Datum("WGS 84");
    ASSERT_GE(wgs84, 0);
    struct Caso {
        int tipo, aux;
        double numero;
        const char* texto;
        std::vector<std::string> escritos;
    };
    const Caso casos[] = {
        {29, 0, 0, "", {"Coordenadas/Sistema=0", "Coordenadas/DatumDisplay=0"}},
        {30, 0, 0, "WGS 84", {"Coordenadas/DatumDisplay=" + std::to_string(wgs84), "Files/Recent_Datums=WGS 84"}},
        {31, 0, 0, "", {}},  // the language it already has
        {46, 0, 0, "", {"TiempoReal/TimeZoneAutoSummer=0"}},
        {55, 0, 0, "pins.zip", {"Directorios/IconosBalizas_Combo_2=pins.zip"}},
        {57, 0, 0, "sea.hipcolrs", {"Colores/Hypsometric_Colors=sea.hipcolrs"}},
        {58, 0, 1, "", {"Mapa/PrimaryProjection=1"}},
        {59, 0, 0, "/x/y/plane.3di", {"TiempoReal/Nom_3DIcon_MovingMap_Anim=plane.3di"}},
        {101, 0, 3, "", {"Tracks/Filtro_Categoria_Actividad=3"}},
        {102, 0, -1, "", {}},  // unchanged
        {54, 0, 255, "", {"Balizas/Color=0x000000FF"}},
        {104, 0, 5, "x", {}},
    };
    for (const Caso& c : casos) {
        visor_.escritos.clear();
        TCampoConfigRaro o(c.tipo, c.aux, "x", -1, &visor_);
        TValCampo v(c.numero, c.texto, nullptr);
        EXPECT_TRUE(o.Modifica_Valor(v)) << c.tipo;
        EXPECT_EQ(visor_.escritos, c.escritos) << c.tipo;
    }
    // The same through the typed settings.
    TCampoConfigRaro fuente(53, 0, "x", -1, &visor_);
    TValCampo t(14, "", nullptr);
    EXPECT_TRUE(fuente.Modifica_Valor(t));
    TValCampo r;
    ASSERT_TRUE(fuente.Retorna_Valor(r, false));
    EXPECT_EQ(r.valor, 14);
    TCampoConfigRaro icono(33, 0, "x", -1, &visor_);
    TValCampo i(0, "/somewhere/arrow.png", nullptr);
    EXPECT_TRUE(icono.Modifica_Valor(i));
    EXPECT_STREQ(Config()->Nom_Bitmap_MovingMap2.GetValor().c_str(), "arrow.png");
    ASSERT_TRUE(icono.Retorna_Valor(r, false));
    EXPECT_NE(std::string(r.texto.c_str()).find("movingmap.zip!"), std::string::npos);
    Config()->Flush();
    const std::string ini = Contenido(Ruta("gps.ini"));
    for (const char* l : {"Hypsometric_Colors=sea.hipcolrs", "PrimaryProjection=1", "Filtro_Categoria_Actividad=3"})
        EXPECT_NE(ini.find(l), std::string::npos) << l;
    // Kinds without an engine value of their own refuse edits; 50 and 56 are read-only.
    for (int k : {67, 90, 999}) {
        TCampoConfigRaro o(k, 0, "x", -1, &visor_);
        TValCampo v(1, "", nullptr);
        EXPECT_FALSE(o.Modifica_Valor(v)) << k;
        EXPECT_FALSE(o.Retorna_Valor(v, false)) << k;
    }
    EXPECT_EQ(TCampoConfigRaro::Magnitud_Tipo(67), 22);
    EXPECT_FALSE(TCampoConfigRaro(50, 0, "x", -1, &visor_).Editable());
    // The time zone: the list of the table, and the choice stored.
    TCampoConfigRaro zona(42, 0, "x", -1, &visor_);
    VectorP<TValCampo> l;
    ASSERT_TRUE(zona.Get_Lista(l));
    TValCampo z(3, "", nullptr);
    EXPECT_TRUE(zona.Modifica_Valor(z));
    ASSERT_TRUE(zona.Retorna_Valor(r, false));
    EXPECT_EQ(r.valor, 3);
    EXPECT_STREQ(r.texto.c_str(), l.Elem(3)->texto.c_str());
    // Datums: recent first, then all.
    TCampoConfigRaro datum(30, 0, "x", -1, &visor_);
    VectorP<TValCampo> d;
    ASSERT_TRUE(datum.Get_Lista(d));
    EXPECT_STREQ(d.Elem(0)->texto.c_str(), "WGS 84");
    // The IGC name setting is cleaned before the preview.
    Config()->Default_IGC_Name = "a_b";
    TCampoConfigRaro igc(56, 0, "x", -1, &visor_);
    igc.Retorna_Valor(r, false);
    EXPECT_STREQ(Config()->Default_IGC_Name.c_str(), "abY");
    EXPECT_FALSE(igc.Editable());
}

// Setting options on a font, a colour held as a whole number, a text and a decimal per routing
// profile: what they read and the exact text each edit leaves in "gps.ini".
TEST_F(TiposOpcion, FontsIntegerColoursAndProfileTexts) {
    Idioma();
    Config()->OffRoadOnRoadMode = 1;  // on-road with the default vehicle type 2: profile slot 6
    struct Caso {
        int tipo, mag;
        const char *seccion, *clave;
        double numero;
        const char* texto;
        const char* escrito;  // what the viewer is asked to store
        const char* linea;    // the line of "gps.ini" after it
    };
    const Caso casos[] = {
        {11, 0, "Graficas", "Background", 255, "", "Graficas/Background=0x000000FF", "\nBackground=255\r\n"},
        {11, 0, "Graficas", "Background2", 0x00FF8000, "", "Graficas/Background2=0x00FF8000", "\nBackground2=16744448\r\n"},
        {3, 37, "Graficas", "Fuente", 0, "\"Verdana\" 14 400 0 0 0 0 0", "Graficas/Fuente=\"Verdana\" 14 400 0 0 0 0 0",
         "\nFuente=\"Verdana\" 14 400 0 0 0 0 0\r\n"},
        {3, 0, "Windows", "UITheme", 0, "blue", "Windows/UITheme=blue",
         "\nUITheme=green|green|green|highcontrast|gray|gray|blue|gray|\r\n"},
        {2, 0, "TiempoReal", "CruiseSpeed", 7.25, "7.25", "TiempoReal/CruiseSpeed=7.25",
         "\nCruiseSpeed=0.8299999833,4.1599998474,22.2199993134,5.5500001907,0.8299999833,4.1599998474,7.2500000000,"
         "5.5500001907,\r\n"},
    };
    for (const Caso& c : casos) {
        visor_.escritos.clear();
        TCampoConfigAdv o("x", c.tipo, c.seccion, c.clave, "", c.mag, "", &visor_);
        TValCampo v(c.numero, c.texto, nullptr);
        EXPECT_TRUE(o.Modifica_Valor(v)) << c.clave;
        EXPECT_EQ(visor_.escritos, std::vector<std::string>{c.escrito}) << c.clave;
        Config()->Flush();
        EXPECT_NE(Contenido(Ruta("gps.ini")).find(c.linea), std::string::npos) << c.linea;
        TValCampo r;
        ASSERT_TRUE(o.Retorna_Valor(r, false));
        if (c.tipo == 11) {
            EXPECT_EQ(r.valor, c.numero) << c.clave;
            EXPECT_STREQ(r.texto.c_str(), "");
        } else {
            EXPECT_STREQ(r.texto.c_str(), c.texto) << c.clave;
        }
    }
    EXPECT_EQ(static_cast<int>(Config()->Background), 255);
    EXPECT_EQ(Config()->Fuente_Graficas.GetFontSize(), 14);
    // The other profiles keep theirs, and a decimal shows the digits it has.
    Config()->OffRoadOnRoadMode = 0;
    EXPECT_STREQ(Config()->UITheme.GetValor().c_str(), "green");
    TValCampo crucero;
    ASSERT_TRUE(TCampoConfigAdv("x", 2, "TiempoReal", "CruiseSpeed", "", 0, "", &visor_).Retorna_Valor(crucero, false));
    EXPECT_STREQ(crucero.texto.c_str(), "0.83");

    // A font option hands out the font description and stores one handed back.
    TCampoConfigAdv fuente("x", 3, "Graficas", "Fuente", "", 37, "", &visor_);
    TValCampo f;
    ASSERT_TRUE(fuente.Retorna_Valor(f, false));
    ASSERT_NE(f.dato, nullptr);
    LOGFONTW lf = static_cast<TFontIG*>(f.dato)->lf;
    lf.lfHeight = 16;
    lf.lfWeight = 700;
    TFontIG nueva;
    nueva.lf = lf;
    TValCampo g(0, "Verdana", nullptr);
    g.dato = &nueva;
    EXPECT_TRUE(fuente.Modifica_Valor(g));
    Config()->Flush();
    EXPECT_NE(Contenido(Ruta("gps.ini")).find("\nFuente=\"Verdana\" 16 700 0 0 0 0 0\r\n"), std::string::npos);
    EXPECT_EQ(Config()->Fuente_Graficas.GetFontSize(), 16);
    // A font option on a setting that is no font carries no description.
    TCampoConfigAdv texto("x", 3, "Graficas", "BackImage", "", 37, "", &visor_);
    TValCampo b;
    ASSERT_TRUE(texto.Retorna_Valor(b, false));
    EXPECT_EQ(b.dato, nullptr);
}

// Avoiding toll and unpaved roads, as check boxes of the road navigation page: each clears or sets
// its bit of the current profile's route parameters, which the route search reads, and keeps the
// other bits and the other profiles' values.
TEST_F(TiposOpcion, AvoidingTollAndUnpavedRoadsClearsTheirBitOfTheProfilesRouteParameters) {
    Config()->OffRoadOnRoadMode = 0;
    const int fuera_de_carretera = Config()->Params_Shortest_Route.GetValor();
    Config()->OffRoadOnRoadMode = 1;  // on-road with the default vehicle type 2: profile slot 6, "07"
    const struct {
        int tipo;
        bool evita_antes;  // toll roads are allowed by default, unpaved ones are not
        int evita, parametros;
    } casos[] = {{107, false, 1, 0x06}, {107, true, 0, 0x07}, {108, true, 0, 0x17}, {108, false, 1, 0x07}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.tipo) + " " + std::to_string(c.evita));
        TCampoConfigRaro o(c.tipo, 0, "x", -1, &visor_);
        EXPECT_EQ(o.Magnitud(), 22) << "a check box";
        TValCampo antes;
        ASSERT_TRUE(o.Retorna_Valor(antes, false));
        EXPECT_EQ(antes.valor != 0, c.evita_antes);
        TValCampo v(c.evita, "", nullptr);
        ASSERT_TRUE(o.Modifica_Valor(v));
        EXPECT_EQ(Config()->Params_Shortest_Route.GetValor(), c.parametros);
        TValCampo despues;
        ASSERT_TRUE(o.Retorna_Valor(despues, false));
        EXPECT_EQ(despues.valor, c.evita);
    }
    Config()->OffRoadOnRoadMode = 0;
    EXPECT_EQ(Config()->Params_Shortest_Route.GetValor(), fuera_de_carretera);
}

TEST_F(TiposOpcion, ADateShowsItsDayAndNoDateShowsEmpty) {
    Idioma();
    TvarConfig* ajuste = Config()->Busca("Mapa", "LastTime_Scan_forMaps");
    ASSERT_NE(ajuste, nullptr);
    TCampoConfigAdv o("x", 3, "Mapa", "LastTime_Scan_forMaps", "", 16, "", &visor_);
    struct Caso {
        const char* guardado;
        const char* mostrado;
    };
    const Caso casos[] = {
        {"24-DEC-2007 08:05:03", "24-12-2007"},
        {"00-NUL-0 00:00:00", ""},  // the null date, as the writers store it
        {"@", "01-01-2000"},         // the setting's default
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.guardado);
        ajuste->SetValorStr(c.guardado, false);
        TValCampo r;
        ASSERT_TRUE(o.Retorna_Valor(r, false));
        EXPECT_STREQ(r.texto.c_str(), c.mostrado);
    }
    // An emptied date is stored as the null date, which shows empty again.
    visor_.escritos.clear();
    TValCampo vacia(0, "", nullptr);
    EXPECT_TRUE(o.Modifica_Valor(vacia));
    EXPECT_EQ(visor_.escritos, std::vector<std::string>{"Mapa/LastTime_Scan_forMaps=00-NUL-0 00:00:00"});
    TValCampo r;
    ASSERT_TRUE(o.Retorna_Valor(r, false));
    EXPECT_STREQ(r.texto.c_str(), "");
}

}  // namespace
