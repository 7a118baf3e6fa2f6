// The data hub's text commands and numbered actions of the external-application channel, on the
// current waypoint file, with the fleet's replies as the fleet answers them today.
#include <algorithm>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/services/servicios.h"
#include "base/tests/carpeta_prueba.h"
#include "elements/elementos_inicio.h"
#include "elements/waypoints/baliza.h"
#include "engine/datos/datos_quorvgps.h"
#include "engine/movil/movil_moving_map.h"
#include "engine/hooks/visor_datos.h"
#include "engine/tests/prueba_engine.h"
#include "geodesy/datums.h"
#include "platform/window/ventana_ui.h"
#include "settings/config/config.h"

namespace {

struct TVisorAvisos : IVisorDatos {
    int avisos = 0;
    void Avisa_Datos_Modificados(TElementoGPS*, int) override { ++avisos; }
    void Repinta(int) override {}
    bool Vista_Lista() override { return true; }
    double Metros_Pixel() override { return 1.0; }
    double Factor_Escala() override { return 1.0; }
};

struct TCaja {
    std::string texto, caption;
    int estilo = -1, n = -1, llamadas = 0;
};
int Caja_Comandos(void* c, const char* texto, const char* caption, int estilo, int n, TCallbackQuorv*) {
    auto& l = *static_cast<TCaja*>(c);
    l.texto = texto ? texto : "";
    l.caption = caption ? caption : "";
    l.estilo = estilo;
    l.n = n;
    ++l.llamadas;
    return 1;
}

intptr_t Proc_Comandos(void*, plat::TVentanaUI* v, uint32_t m, intptr_t a, intptr_t b) {
    return v->Proc_Defecto(m, a, b);
}

class ComandosTexto : public CarpetaPrueba {
  protected:
    void SetUp() override {
        CarpetaPrueba::SetUp();
        Config_Memoria_Vacia();
        Carga_Datums_Prueba();
        Elementos_Inicia();
        raiz = std::make_unique<TElementoGPS>(TOG_Visor, nullptr);
        hub = std::make_unique<TDatos_QuorvGPS_Pocket>(raiz.get());
        hub->Set_Visor(&visor);
        hub->SetCallbackMessageBox(&Caja_Comandos, &caja);
    }
    void TearDown() override {
        hub->SetCallbackMessageBox(nullptr, nullptr);
        hub.reset();
        raiz.reset();
        Elementos_Libera();
        CarpetaPrueba::TearDown();
    }
    std::string Comando(const char* c) {
        DString r("stale");
        hub->Ejecuta_Comando_Texto(c, r);
        return r.c_str();
    }
    TBalizas& Actual() { return *hub->Get_Balizas_Actual(); }

    TVisorAvisos visor;
    TCaja caja;
    std::unique_ptr<TElementoGPS> raiz;
    std::unique_ptr<TDatos_QuorvGPS_Pocket> hub;
};

// A waypoint's reply: the three numbers within the fixed-point word's step, the texts exactly.
void Compara(const std::string& dada, const std::string& esperada, const char* comando) {
    SCOPED_TRACE(std::string("command ") + comando);
    const auto partes = [](const std::string& t) {
        std::vector<std::string> v;
        size_t i = 0, j;
        while ((j = t.find(',', i)) != std::string::npos) {
            v.push_back(t.substr(i, j - i));
            i = j + 1;
        }
        v.push_back(t.substr(i));
        return v;
    };
    const auto a = partes(dada), b = partes(esperada);
    if (b.size() != 6) {
        EXPECT_EQ(dada, esperada);
        return;
    }
    ASSERT_EQ(a.size(), 6u) << dada;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(std::stod(a[i]), std::stod(b[i]), 2e-7) << dada;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(a[i].substr(a[i].find('.')).size(), b[i].substr(b[i].find('.')).size());
    for (int i = 3; i < 6; ++i) EXPECT_EQ(a[i], b[i]);
}

TEST_F(ComandosTexto, TheTextCommandsAndTheFleetRepliesAnswerInOrder) {
    const std::string simbolo = TBaliza().GetSubString(TBaliza::TEXTO_SIMBOLO).c_str();
    struct Caso {
        const char* comando;
        std::string respuesta;
    };
    // Run in order: each step sees the waypoints the earlier ones left.
    const Caso casos[] = {
        {"0", "hello world!"},
        {"0,any text", "hello world!"},
        {"4", "0"},
        {"5,0", "Error:Out of Range"},
        {"6,2.1,41.3,12", "Error:Wrong Parameters"},
        {"6,2.8125,45,12.5,Home", "ok"},
        {"4", "1"},
        {"5,0", "2.81250000,45.00000000,12.5,Home,," + simbolo},
        // Not a number reads as 0.
        {"5,abc", "2.81250000,45.00000000,12.5,Home,," + simbolo},
        {"5,-1", "Error:Out of Range"},
        {"5,1", "Error:Out of Range"},
        {"6,-5.625,-11.25,0,Cairn,by the lake,Flag", "ok"},
        {"5,1", "-5.62500000,-11.25000000,0.0,Cairn,by the lake,Flag"},
        {"7,nobody", "ok"},
        {"4", "2"},
        {"7,HOME", "ok"},
        {"4", "1"},
        // The fleet's replies: its default mobiles and no source.
        {"2", std::to_string(hub->fleet.Num_Moviles())},
        {"3,7", "Error:No existe el movil"},
        {"3", "Error:No existe el movil"},
        {"8", std::to_string(hub->fleet.Estado_Fuente())},
        {"9", "Error:Wrong command"},
        // A comma in first place starts no argument: the whole text is the command word.
        {",4", "Error:Wrong command"},
        {"", "Error:Wrong command"},
    };
    for (const Caso& c : casos) Compara(Comando(c.comando), c.respuesta, c.comando);
    // The interpreter raises no data-modified notice; the channel's executor refreshes the view.
    EXPECT_EQ(visor.avisos, 0);
    EXPECT_TRUE(Actual().Modificado());
}

TEST_F(ComandosTexto, TheFleetReplyNamesAMobilesPositionIdentifierAndLabel) {
    // The position shown reads the moving-map settings.
    Crea_Config();
    Config()->Inicializa();
    ASSERT_GT(hub->fleet.Num_Moviles(), 0);
    TDatosMovilMovingMap* m = hub->fleet.Movil(0);
    m->fleetId = "12";
    m->label = "Van";
    const std::string r = Comando("3,0");
    // Longitude and latitude with 8 decimals, the altitude with 1, then the identifier and label.
    const size_t a = r.find('.'), b = r.find(',');
    ASSERT_NE(a, std::string::npos) << r;
    ASSERT_NE(b, std::string::npos) << r;
    EXPECT_EQ(b - a, 9u) << r;
    EXPECT_EQ(r.substr(r.size() - 7), ",12,Van") << r;
    EXPECT_EQ(std::count(r.begin(), r.end(), ','), 4) << r;
    Libera_Config();
}

TEST_F(ComandosTexto, TheNumberedActionsChangeTheCurrentFileAndNotify) {
    // 12 with four fields does nothing; with exactly five the symbol stays at its default.
    hub->Ejecuta_Accion_Texto(12, "Home,desc,2.1,41.3");
    EXPECT_EQ(Actual().Num_Balizas(), 0);
    hub->Ejecuta_Accion_Texto(12, "Home,near the door,2.1734,41.3851,12.5");
    ASSERT_EQ(Actual().Num_Balizas(), 1);
    const TBaliza& b = *Actual().GetBaliza(0);
    EXPECT_STREQ(b.GetSubString(TBaliza::TEXTO_NOMBRE).c_str(), "Home");
    EXPECT_STREQ(b.GetSubString(TBaliza::TEXTO_DESCRIPCION).c_str(), "near the door");
    EXPECT_STREQ(b.GetSubString(TBaliza::TEXTO_SIMBOLO).c_str(),
                 TBaliza().GetSubString(TBaliza::TEXTO_SIMBOLO).c_str());
    EXPECT_NEAR(b.coord.Lon_Grados(), 2.1734, 2e-7);
    EXPECT_FLOAT_EQ(b.coord.altura, 12.5f);
    EXPECT_EQ(visor.avisos, 1);
    hub->Ejecuta_Accion_Texto(12, "Peak,,1,2,3,Summit");
    EXPECT_STREQ(Actual().GetBaliza(1)->GetSubString(TBaliza::TEXTO_SIMBOLO).c_str(), "Summit");
    EXPECT_EQ(visor.avisos, 2);

    // 16 takes exactly four fields.
    hub->Ejecuta_Accion_Texto(16, "home,5,6,7,8");
    EXPECT_NEAR(Actual().GetBaliza(0)->coord.Lon_Grados(), 2.1734, 2e-7);
    hub->Ejecuta_Accion_Texto(16, "nobody,5,6,7");
    EXPECT_EQ(visor.avisos, 2);
    hub->Ejecuta_Accion_Texto(16, "home,5,6,7");
    EXPECT_NEAR(Actual().GetBaliza(0)->coord.Lon_Grados(), 5.0, 2e-7);
    EXPECT_NEAR(Actual().GetBaliza(0)->coord.Lat_Grados(), 6.0, 2e-7);
    EXPECT_FLOAT_EQ(Actual().GetBaliza(0)->coord.altura, 7.0f);
    EXPECT_EQ(visor.avisos, 3);

    // 13 removes the first waypoint of that name, whatever the case.
    hub->Ejecuta_Accion_Texto(13, "nobody");
    EXPECT_EQ(visor.avisos, 3);
    hub->Ejecuta_Accion_Texto(13, "PEAK");
    ASSERT_EQ(Actual().Num_Balizas(), 1);
    EXPECT_EQ(visor.avisos, 4);

    // 18: the first field is not used; missing fields are empty or 0.
    const int antes = caja.llamadas;
    hub->Ejecuta_Accion_Texto(18, "x|Hello|Title|64|0");
    EXPECT_EQ(caja.llamadas, antes + 1);
    EXPECT_EQ(caja.texto, "Hello");
    EXPECT_EQ(caja.caption, "Title");
    EXPECT_EQ(caja.estilo, 64);
    EXPECT_EQ(caja.n, 0);
    hub->Ejecuta_Accion_Texto(18, "x|Only");
    EXPECT_EQ(caja.texto, "Only");
    EXPECT_EQ(caja.caption, "");
    EXPECT_EQ(caja.estilo, 0);

    // 25 ends the program by destroying the main window; an unknown action does nothing.
    plat::TOpcionesVentanaUI o;
    std::unique_ptr<plat::TVentanaUI> principal(plat::TVentanaUI::Crea(o, "main", &Proc_Comandos, nullptr));
    ASSERT_TRUE(principal);
    hub->Pon_Ventana_Principal(principal.get());
    hub->Ejecuta_Accion_Texto(99, "x");
    EXPECT_FALSE(principal->Destruida());
    hub->Ejecuta_Accion_Texto(25, "");
    EXPECT_TRUE(principal->Destruida());
    hub->Pon_Ventana_Principal(nullptr);
}

}  // namespace
