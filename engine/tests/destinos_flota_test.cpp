// The fleet's destination lists: the history's size limit and merging of near entries, its file, the
// own destinations with their home and order, the current destination taken from the history, the
// itinerary's first stop and distances, and the navigations with their resume text.
#include <fstream>
#include <string>
#include <vector>

#include "engine/tests/prueba_hub.h"
#include "settings/config/config.h"

namespace {

class DestinosFlota : public HubPrueba {
  protected:
    void SetUp() override {
        HubPrueba::SetUp();
        TStringNomFitx::Set_this_Path_de_AppData(dir_.c_str());
    }
    void TearDown() override {
        TStringNomFitx::Set_this_Path_de_AppData("");
        HubPrueba::TearDown();
    }
    // A destination the given metres north of a base position.
    static TGeoCode Destino(const char* nombre, double norte, const char* ciudad = "") {
        TGeoCode g;
        TPuntoCoord::Desplaza_Rumbo_Distancia(En(2.0, 41.0), g.posicion, 0.0, norte);
        g.nombre_lugar = nombre;
        g.ciudad = ciudad;
        return g;
    }
    static std::vector<std::string> Nombres(TListaGeoCodes& l) {
        std::vector<std::string> n;
        for (int i = 0; i < l.Num_GeoCodes(); ++i) n.push_back(l.GeoCode(i)->nombre_lugar.c_str());
        return n;
    }
    TControlFlota& flota() { return hub->fleet; }
};

TEST_F(DestinosFlota, TheHistoryKeepsTheFifteenNewestAndItsFile) {
    for (int i = 0; i < 16; ++i)
        flota().Anyade_Historico(Destino(("d" + std::to_string(i)).c_str(), 1000.0 * i));
    TListaGeoCodes& h = *flota().Get_Historicos();
    ASSERT_EQ(h.Num_GeoCodes(), 15);
    EXPECT_STREQ(h.GeoCode(0)->nombre_lugar.c_str(), "d15");
    EXPECT_STREQ(h.GeoCode(14)->nombre_lugar.c_str(), "d1");
    EXPECT_STREQ(flota().Primer_Historico()->nombre_lugar.c_str(), "d15");
    TBaliza* w = flota().Ultimo_Historico();
    ASSERT_EQ(w, &flota().lastHistoric);
    EXPECT_TRUE(w->coord == h.GeoCode(0)->posicion);

    // Written after every change, in the application-data folder, and read on first use.
    TListaGeoCodes leida;
    DString error;
    ASSERT_TRUE(leida.Lee(TStringNomFitx(Ruta("historics.gwpt").c_str()), error, nullptr));
    EXPECT_EQ(Nombres(leida), Nombres(h));
    TDatos_QuorvGPS_Pocket otro(raiz.get());
    EXPECT_EQ(Nombres(*otro.fleet.Get_Historicos()), Nombres(h));
}

TEST_F(DestinosFlota, ANearDestinationRefreshesItsEntryInsteadOfAddingOne) {
    TGeoCode viejo = Destino("Old name", 0, "Girona");
    viejo.calle = "Rambla";
    flota().Anyade_Historico(viejo);
    flota().Anyade_Historico(Destino("Far", 5000));
    // 30 m away, without a city: the entry takes its position and name, keeps its city and street.
    TGeoCode cerca = Destino("New name", 30);
    flota().Anyade_Historico(cerca);
    TListaGeoCodes& h = *flota().Get_Historicos();
    ASSERT_EQ(Nombres(h), (std::vector<std::string>{"New name", "Far"}));
    EXPECT_TRUE(h.GeoCode(0)->posicion == cerca.posicion);
    EXPECT_STREQ(h.GeoCode(0)->ciudad.c_str(), "Girona");
    EXPECT_STREQ(h.GeoCode(0)->calle.c_str(), "Rambla");

    // Two entries within 50 m of the new destination: the later one in the list is refreshed.
    TListaGeoCodes& l = *flota().Get_Historicos();
    l.geocodes.Vacia();
    flota().Anyade_Historico(Destino("south", 0));
    flota().Anyade_Historico(Destino("north", 60));  // 60 m apart: two entries
    ASSERT_EQ(Nombres(l), (std::vector<std::string>{"north", "south"}));
    flota().Anyade_Historico(Destino("middle", 30));
    EXPECT_EQ(Nombres(l), (std::vector<std::string>{"middle", "north"}));
}

TEST_F(DestinosFlota, TheHomeIsOneAndTheOwnDestinationsAreSortedWhenRead) {
    {
        TListaGeoCodes l;
        for (const char* n : {"Zeta", "Alfa"}) {
            auto* g = new TGeoCode(Destino(n, 100));
            l.geocodes.Inserta(g);
        }
        DString error;
        ASSERT_TRUE(
            l.GravateComo(TStringNomFitx(Ruta("MyDestinations.gwpt").c_str()), error, nullptr, nullptr));
    }
    EXPECT_EQ(flota().Get_Home(), nullptr);
    EXPECT_EQ(Nombres(*flota().Get_Lista_Destinos(0)), (std::vector<std::string>{"Alfa", "Zeta"}));
    flota().Set_Home(Destino("first", 0));
    flota().Set_Home(Destino("second", 10));
    TListaGeoCodes& d = *flota().Get_Lista_Destinos(0);
    ASSERT_EQ(d.Num_GeoCodes(), 3);
    EXPECT_EQ(flota().Get_Home(), d.GeoCode(0));
    EXPECT_TRUE(d.GeoCode(0)->posicion == Destino("", 10).posicion);
    // Saved only on request.
    TListaGeoCodes antes;
    DString error;
    ASSERT_TRUE(antes.Lee(TStringNomFitx(Ruta("MyDestinations.gwpt").c_str()), error, nullptr));
    EXPECT_EQ(antes.Num_GeoCodes(), 2);
    EXPECT_TRUE(flota().Guarda_Mis_Destinos(error)) << error.c_str();
    TListaGeoCodes despues;
    ASSERT_TRUE(despues.Lee(TStringNomFitx(Ruta("MyDestinations.gwpt").c_str()), error, nullptr));
    EXPECT_EQ(despues.Num_GeoCodes(), 3);
    EXPECT_EQ(despues.GeoCode(0)->tipo_geocode, kGeoCodeCasa);
}

TEST_F(DestinosFlota, TheCurrentDestinationIsTheNewestHistoryEntryWithin100m) {
    TDatosMovilMovingMap* m = flota().Movil_Actual();
    ASSERT_NE(m, nullptr);
    TGeoCode p;
    EXPECT_FALSE(flota().Destino_Actual(p));
    TGeoCode conocido = Destino("Known address", 0, "Figueres");
    flota().Anyade_Historico(conocido);
    TBaliza objetivo;
    objetivo.SetSubString(TBaliza::TEXTO_NOMBRE, "WP");
    TPuntoCoord::Desplaza_Rumbo_Distancia(conocido.posicion, objetivo.coord, 0.0, 80.0);
    m->target = &objetivo;
    ASSERT_TRUE(flota().Destino_Actual(p));
    EXPECT_STREQ(p.nombre_lugar.c_str(), "Known address");
    EXPECT_STREQ(p.ciudad.c_str(), "Figueres");
    // 120 m away: the waypoint itself.
    TPuntoCoord::Desplaza_Rumbo_Distancia(conocido.posicion, objetivo.coord, 0.0, 120.0);
    ASSERT_TRUE(flota().Destino_Actual(p));
    EXPECT_STREQ(p.nombre_lugar.c_str(), "WP");
    EXPECT_EQ(p.tipo_geocode, kGeoCodeBaliza);

    // The itinerary starts with it, once.
    flota().Prepara_Itinerario();
    TListaGeoCodes& it = *flota().Get_Lista_Destinos(1);
    ASSERT_EQ(it.Num_GeoCodes(), 1);
    flota().Prepara_Itinerario();
    EXPECT_EQ(it.Num_GeoCodes(), 1);
    m->target = nullptr;

    // Refreshed from the newest history entry while the mobile has no address.
    DString error;
    flota().Refresca_Itinerario(1, error);
    EXPECT_TRUE(error.IsEmpty());
    EXPECT_NEAR(it.GeoCode(0)->distancia, 120.0, 0.5);
    EXPECT_EQ(it.GeoCode(0)->tiempo, -1);
    flota().Get_Historicos()->geocodes.Vacia();
    flota().Refresca_Itinerario(1, error);
    EXPECT_STREQ(error.c_str(), Texto_Idioma("MovingMap", 172).c_str());
}

// Without settings a navigation still stops: there is no routing flag to clear and no route to follow.
TEST_F(DestinosFlota, ANavigationStopsWithoutSettings) {
    ASSERT_EQ(Config(), nullptr);
    flota().Para_Navegacion();
    EXPECT_EQ(flota().Siguiente_Baliza_Ruta(), nullptr);
}

// ---- navigations ----------------------------------------------------------------------------------

class NavegacionDestinos : public DestinosFlota {
  protected:
    void SetUp() override {
        Crea_Config();
        DestinosFlota::SetUp();
    }
    void TearDown() override {
        DestinosFlota::TearDown();
        Libera_Config();
    }
    static std::string Reanuda() { return Config()->IsRoutingNow.c_str(); }
};

TEST_F(NavegacionDestinos, NavigationsRecordHowToResumeThemAndWaypointsEnterTheHistory) {
    TBalizas fichero(nullptr, 0);
    fichero.nombre.Set_nom_total("/data/points.wpt");
    auto* w = new TBaliza(&fichero);
    w->SetSubString(TBaliza::TEXTO_NOMBRE, "Cairn");
    w->coord = En(2.0, 41.0);
    fichero.Anyade_Baliza(w, -1, false);
    flota().Navega_A_Baliza(w);
    EXPECT_EQ(Reanuda(), "N>W>/data/points.wpt>Cairn");
    ASSERT_NE(flota().Primer_Historico(), nullptr);
    EXPECT_EQ(flota().Primer_Historico()->tipo_geocode, kGeoCodeBaliza);
    EXPECT_STREQ(flota().Primer_Historico()->nombre_baliza.c_str(), "Cairn");

    // A waypoint of no file: the newest history entry resumes it, and it still enters the history.
    TBaliza suelta;
    suelta.SetSubString(TBaliza::TEXTO_NOMBRE, "Loose");
    suelta.coord = En(2.5, 41.5);
    flota().Navega_A_Baliza(&suelta);
    EXPECT_EQ(Reanuda(), "#HISTORIC");
    EXPECT_EQ(flota().Get_Historicos()->Num_GeoCodes(), 2);
    EXPECT_STREQ(flota().Primer_Historico()->nombre_baliza.c_str(), "Loose");

    // A route towards its second point; with the option, the history entry; no history entry.
    TRuta r(nullptr);
    r.nombre.Set_nom_total("Coast");
    r.Anyade_Punto(En(3.0, 42.0), "A");
    r.Anyade_Punto(En(3.0, 42.1), "B");
    flota().Navega_A_Ruta(&r, 1, false);
    DString esperado("N>T>");
    DString n, p;
    r.Nom__Elemento(n);
    r.GetBaliza(1)->Nom__Elemento(p);
    esperado << n << ">" << p;
    EXPECT_EQ(Reanuda(), esperado.c_str());
    EXPECT_EQ(flota().Movil_Actual()->navOption, 0);
    flota().Navega_A_Ruta(&r, 0, true);
    EXPECT_EQ(Reanuda(), "#HISTORIC");
    EXPECT_EQ(flota().Movil_Actual()->navOption, 1);
    EXPECT_EQ(flota().Get_Historicos()->Num_GeoCodes(), 2);

    // Without the start-up step that offers to continue, nothing is recorded.
    Config()->UIPageInitialSteps = "stepShowPageIdioma:first";
    Config()->IsRoutingNow = "";
    flota().Navega_A_Baliza(w);
    flota().Navega_A_Ruta(&r, 1, false);
    EXPECT_EQ(Reanuda(), "");
    flota().Para_Navegacion();
}

}  // namespace
