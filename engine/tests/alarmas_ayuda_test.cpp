// The alarms manager's property fields, the limit clamp, the help page opened through a fake
// xdg-open on the PATH, and the alternative routes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "base/services/servicios.h"
#include "base/tests/carpeta_prueba.h"
#include "elements/campos/val_campo.h"
#include "engine/alarmas/alarms_manager.h"
#include "engine/ayuda/ayuda.h"
#include "engine/rutas/alternativas_ruta.h"
#include "engine/tests/prueba_engine.h"
#include "platform/caja_mensaje.h"
#include "settings/fields/campos.h"

namespace {

// The ids come back in the order the manager offers them, so comparing the whole vector checks
// order as well as membership. The list is asked for afresh on each call and has to be taken again
// after a switch changes.
std::vector<int> Campos_Ofrecidos(TAlarmsManager& m) {
    TCampos c;
    m.Obten_Campos_Props(c);
    std::vector<int> v;
    for (int i = 0; i < c.Num_Elem(); ++i) v.push_back(c[i].id);
    return v;
}

// A failed read is recorded with the field's number but does not stop the test; the caller then
// gets whatever the value object holds.
double Valor(TAlarmsManager& m, TEnumCampo campo) {
    TValCampo v;
    TParamsRetValCampo p;
    p.SinConvertir = true;
    EXPECT_TRUE(m.Retorna_Val_Campo_Global2(campo, v, p)) << campo;
    return v.valor;
}

// Numeric fields travel in valor and text fields in texto, with 0 as a filler number. A rejected
// change counts as a failure, yet the test goes on.
void Cambia(TAlarmsManager& m, TEnumCampo campo, double valor, const char* texto = "") {
    TValCampo v(valor, texto, nullptr);
    DString error;
    EXPECT_TRUE(m.Modifica_Campo_Global2(campo, v, error));
}

TEST(AlarmsManager, TheFieldsOfferedFollowTheAlarmsSwitches) {
    Config_Memoria_Vacia();
    TAlarmaCampo a;
    a.fieldId = 3;
    TAlarmsManager m;
    EXPECT_EQ(m.Tipo_Obj(), TOG_Ninguno);
    EXPECT_EQ(m.GetPadre(), nullptr);
    // The manager works on this very object, not on a copy: the checks below read a directly after
    // editing through m. Being declared before m, it also outlives it.
    m.Set_Alarma(&a);
    EXPECT_EQ(Campos_Ofrecidos(m), (std::vector<int>{3101, 3102, 3104}));
    Cambia(m, kCampoAlarmaEncima, 1);
    // Switching on the upper limit adds 3103 and 3106 to the three basic fields.
    EXPECT_EQ(Campos_Ofrecidos(m), (std::vector<int>{3101, 3102, 3103, 3104, 3106}));
    Cambia(m, kCampoAlarmaDebajo, 2);
    Cambia(m, kCampoAlarmaSonido, 1);
    EXPECT_EQ(Campos_Ofrecidos(m), (std::vector<int>{3101, 3102, 3103, 3104, 3105, 3106, 3107, 3108}));
    // Repeating an alarm that sounded once makes it sound every 5 seconds.
    Cambia(m, kCampoAlarmaRepite, 1);
    EXPECT_EQ(a.repeatSeconds, 5);
    EXPECT_EQ(Campos_Ofrecidos(m).back(), 3109);
    EXPECT_EQ(Valor(m, kCampoAlarmaRepite), 1);
    // The fraction is dropped, not rounded: 12.7 is stored as 12, not 13.
    Cambia(m, kCampoAlarmaSegundos, 12.7);
    EXPECT_EQ(a.repeatSeconds, 12);
    // Switching repetition off clears the interval itself, so the 12 seconds set above are gone.
    Cambia(m, kCampoAlarmaRepite, 0);
    EXPECT_EQ(a.repeatSeconds, 0);
    Cambia(m, kCampoAlarmaFichero, 0, "bell.wav");
    EXPECT_STREQ(a.soundFile.nom_total(), "bell.wav");
    // Without a units service the limits are taken as they come.
    Cambia(m, kCampoAlarmaMaximo, 120);
    Cambia(m, kCampoAlarmaMinimo, -4.5);
    EXPECT_EQ(a.limitHigh, 120);
    EXPECT_EQ(Valor(m, kCampoAlarmaMinimo), -4.5);
    EXPECT_EQ(Valor(m, kCampoAlarmaEncima), 1);
    Cambia(m, kCampoAlarmaEncima, 0);
    EXPECT_EQ(a.aboveOn, 0);
    // The limits take the watched field's magnitude.
    EXPECT_EQ(m.Magnitud_Campo(kCampoAlarmaMaximo), Magnitud_Campo(3));
    // The watched field's name is shown and never edited.
    TValCampo nombre;
    TParamsRetValCampo p;
    ASSERT_TRUE(m.Retorna_Val_Campo_Global2(kCampoAlarmaNombre, nombre, p));
    DString esperado;
    // The expected text is looked up rather than written out, which keeps the test independent of
    // the wording of field names.
    Nombre_Campo(3, esperado);
    EXPECT_STREQ(nombre.texto.c_str(), esperado.c_str());
    EXPECT_FALSE(m.Campo_Global_Editable(kCampoAlarmaNombre));
    EXPECT_TRUE(m.Campo_Global_Editable(kCampoAlarmaMaximo));
    EXPECT_TRUE(m.Campo_Global_Editable(kCampoAlarmaSegundos));
}

TEST(AlarmsManager, DepthFieldsShowTheDraughtAndKeepTheirLimits) {
    Config_Memoria_Vacia();
    Config_EscribeString("TiempoReal", "CaladoBarco", "2.5");
    TAlarmaCampo a;
    a.fieldId = 385;
    a.belowOn = 1;
    // The stored limit of 9 differs from the draught of 2.5 on purpose: reading 2.5 back shows
    // that the field displays the draught.
    a.limitLow = 9;
    TAlarmsManager m;
    m.Set_Alarma(&a);
    for (TEnumCampo f : {kCampoAlarmaEncima, kCampoAlarmaMaximo, kCampoAlarmaDebajo, kCampoAlarmaMinimo})
        EXPECT_FALSE(m.Campo_Global_Editable(f)) << f;
    EXPECT_TRUE(m.Campo_Global_Editable(kCampoAlarmaSonido));
    EXPECT_EQ(Valor(m, kCampoAlarmaMinimo), 2.5);
    // The draught is removed again so that it cannot reach later tests through the shared
    // settings.
    Config_Memoria_Vacia();
}

TEST(AlarmaCampo, LimitaNarrowsOnlyTheRangesSidesThatAreOn) {
    TAlarmaCampo a;
    a.limitHigh = 50;
    a.limitLow = 10;
    // Limita edits both bounds in place, so each call starts from what the previous one left
    // unless they are set again.
    double bajo = 0, alto = 100;
    a.Limita(bajo, alto);
    EXPECT_EQ(bajo, 0);
    EXPECT_EQ(alto, 100);
    a.aboveOn = 1;
    a.belowOn = 1;
    a.Limita(bajo, alto);
    EXPECT_EQ(bajo, 10);
    EXPECT_EQ(alto, 50);
    // A range already inside the limits must not widen: 20 to 30 within 10 to 50 stays 20 to 30.
    bajo = 20;
    alto = 30;
    a.Limita(bajo, alto);
    EXPECT_EQ(bajo, 20);
    EXPECT_EQ(alto, 30);
}

// ---- the help page ------------------------------------------------------------------------------

class Ayuda : public CarpetaPrueba {
  protected:
    void SetUp() override {
        CarpetaPrueba::SetUp();
        Config_Memoria_Vacia();
        plat::Vacia_Cajas_Sistema();
        ASSERT_EQ(std::system(("mkdir -p '" + Ruta("bin") + "' '" + Ruta("prog/help") + "'").c_str()), 0);
        // The fake handler writes the file it was given.
        Escribe(Ruta("bin/xdg-open"), "#!/bin/sh\nprintf '%s' \"$1\" > '" + Ruta("abierto.tmp") + "'\nmv '" +
                                          Ruta("abierto.tmp") + "' '" + Ruta("abierto") + "'\n");
        // Without the execute bit the search along the PATH would not run the script.
        ASSERT_EQ(chmod(Ruta("bin/xdg-open").c_str(), 0755), 0);
        const char* path = std::getenv("PATH");
        // getenv may return null, which a std::string cannot be built from.
        path_ = path ? path : "";
        // The fake's folder goes first to shadow a real xdg-open; the old PATH stays behind it
        // because the script itself needs mv.
        setenv("PATH", (Ruta("bin") + ":" + path_).c_str(), 1);
        programa_ = std::make_unique<TCarpetaProgramaPrueba>(Ruta("prog"));
    }
    void TearDown() override {
        programa_.reset();
        setenv("PATH", path_.c_str(), 1);
        plat::Vacia_Cajas_Sistema();
        Config_Memoria_Vacia();
        CarpetaPrueba::TearDown();
    }
    // What the fake handler was given, waiting for it a while; empty when it was not started.
    std::string Abierto() {
        // Up to 500 tries of 10 ms give the handler about five seconds, and an empty answer costs
        // all of them. The script writes a temporary file and renames it, so a half-written path
        // is never read here.
        for (int i = 0; i < 500; ++i) {
            const std::string s = Contenido(Ruta("abierto"));
            if (!s.empty()) {
                // Removing the file makes the next call wait for a new opening instead of
                // returning this one again.
                std::remove(Ruta("abierto").c_str());
                return s;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return "";
    }
    std::string path_;
    std::unique_ptr<TCarpetaProgramaPrueba> programa_;
};

TEST_F(Ayuda, ThePageOfTheLanguageOpensWithTheEnglishOneAsFallback) {
    Escribe(Ruta("prog/help/zelnorhelp_en.htm"), "<html>en</html>");
    Escribe(Ruta("prog/help/zelnorhelp_es.htm"), "<html>es</html>");
    struct Caso {
        int idioma;
        const char* pagina;
    };
    // Language 8 takes the Spanish page; French has none and takes the English one.
    for (const Caso& c : {Caso{8, "es"}, Caso{1, "es"}, Caso{2, "en"}, Caso{0, "en"}}) {
        SCOPED_TRACE(c.idioma);
        Config_EscribeInt("General", "num_idioma", c.idioma);
        // Stopping here on failure avoids a pointless wait for a handler that was not started.
        ASSERT_TRUE(Abre_Ayuda());
        EXPECT_EQ(Abierto(), Ruta("prog/help/zelnorhelp_") + c.pagina + ".htm");
    }
    EXPECT_TRUE(plat::Cajas_Sistema_Mostradas().empty());

    // Without the Spanish page, language 8 falls back to English and language 1 does not.
    std::remove(Ruta("prog/help/zelnorhelp_es.htm").c_str());
    Config_EscribeInt("General", "num_idioma", 8);
    ASSERT_TRUE(Abre_Ayuda());
    EXPECT_EQ(Abierto(), Ruta("prog/help/zelnorhelp_en.htm"));
    Config_EscribeInt("General", "num_idioma", 1);
    EXPECT_FALSE(Abre_Ayuda());
    EXPECT_EQ(Abierto(), "");
    const auto cajas = plat::Cajas_Sistema_Mostradas();
    // Exactly one box also shows that the successful fallback of language 8 raised none.
    ASSERT_EQ(cajas.size(), 1u);
    EXPECT_EQ(cajas[0], std::string(Texto_Idioma(SECCION_DUVIDAZI, 1).c_str()) + ": " +
                            Texto_Idioma(SECCION_DUVIDAZI, 233).c_str());
}

TEST_F(Ayuda, AnExecutablePageIsNeverHandedToTheDesktop) {
    Escribe(Ruta("prog/help/zelnorhelp_en.htm"), "#!/bin/sh\n");
    ASSERT_EQ(chmod(Ruta("prog/help/zelnorhelp_en.htm").c_str(), 0755), 0);
    EXPECT_FALSE(Abre_Ayuda());
    EXPECT_EQ(plat::Cajas_Sistema_Mostradas().size(), 1u);
    // The full wait rules out a handler that starts late, not just one that has not started yet.
    EXPECT_EQ(Abierto(), "");
}

// ---- alternative routes -------------------------------------------------------------------------

TEST(AlternativasRuta, TheViewCentresOnThePositionOnlyWithAlternatives) {
    TAlternativasRuta r;
    EXPECT_EQ(r.Tipo_Obj(), TOG_Ninguno);
    EXPECT_EQ(r.seleccion, 0);
    EXPECT_EQ(r.indice1, -1);
    EXPECT_EQ(r.indice3, -1);
    TPuntoCoord p;
    float a = 0, c = 0, f = 0;
    bool b = false;
    int d = 0;
    EXPECT_FALSE(r.GetCoordsView(0, p, a, b, c, d, 0, f));
    r.posicion.Grados_a_Coord(TPuntoGrados(2.0, 41.0));
    // A position alone is not enough while the list of alternatives is empty.
    EXPECT_FALSE(r.GetCoordsView(0, p, a, b, c, d, 0, f));
    auto* alt = r.alternativas.Anyade_Nuevo();
    EXPECT_STREQ(alt->marca.c_str(), "_!!!");
    TPuntoCoord q;
    // This point lies away from the position, so the centre checked below cannot have come from
    // the route line.
    q.Grados_a_Coord(TPuntoGrados(3.0, 42.0));
    alt->linea.Anyade_Punto(q);
    ASSERT_TRUE(r.GetCoordsView(0, p, a, b, c, d, 0, f));
    EXPECT_EQ(p, r.posicion);
    // The outputs started at 0 and false, so these values prove that the call wrote each of them.
    EXPECT_EQ(a, -10.0f);
    EXPECT_TRUE(b);
    EXPECT_EQ(c, -1.0f);
    EXPECT_EQ(d, 2);
    // The rectangle takes the route lines and the position.
    TRectCoord rect;
    ASSERT_TRUE(r.Incre_Extremos(rect));
    EXPECT_TRUE(rect.Contains(q));
    EXPECT_TRUE(rect.Contains(r.posicion));
    // Values other than the defaults are set first, so the reset to 0 and -1 by Vacia can be seen.
    r.seleccion = 3;
    r.indice2 = 7;
    r.Vacia();
    EXPECT_EQ(r.alternativas.Num_Elem(), 0);
    EXPECT_EQ(r.seleccion, 0);
    EXPECT_EQ(r.indice2, -1);
    EXPECT_FALSE(r.GetCoordsView(0, p, a, b, c, d, 0, f));
}

}  // namespace
