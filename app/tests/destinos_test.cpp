// The destination pages on the fake seam: the location chooser's rows with and without a routing
// map, the places its ways yield and how it answers the engine's question.
#include <gtest/gtest.h>

#include "app/pages/data/page_arbol_datos.h"
#include "app/pages/destinations/page_choose_location.h"
#include "app/tests/dialogos_prueba.h"
#include "elements/colecciones/colecciones.h"
#include "elements/geocode/geocode.h"
#include "elements/waypoints/baliza.h"
#include "ui/elements/list/listbox.h"

namespace {

class TMotorDestinos : public TMotorDialogos {
  public:
    bool Carga_Mapa_Vectorial_Routing(int modo, const char*) override { return modo == 3 && routing; }
    bool Geocode(TGeoCode& g, int tipo) override {
        const TGeoCode* l = tipo == 0 ? posicion.get() : tipo == 6 ? destino.get() : nullptr;
        if (!l) return false;
        g = *l;
        return true;
    }
    void EndAskGeoCode(int r, TGeoCode& g) override {
        respuestas.push_back(std::to_string(r) + " " + std::to_string(g.tipo_geocode) + " " + g.nombre_baliza.c_str());
    }
    TElementoGPS* Ficheros_Balizas() override { return &ficheros; }
    bool routing = true;
    std::unique_ptr<TGeoCode> posicion, destino;
    std::vector<std::string> respuestas;  // each EndAskGeoCode: result, kind and waypoint name
    TVecBalizas ficheros;
};

TPuntoCoord Pt(int32_t lon, int32_t lat) {
    TPuntoCoord p;
    p.Set_LonLat_Internos(lon, lat);
    return p;
}

TGeoCode* Lugar(int tipo, int32_t lon, int32_t lat) {
    auto* g = new TGeoCode;
    g->tipo_geocode = tipo;
    g->posicion = Pt(lon, lat);
    return g;
}

class Destinos : public Dialogos {
  protected:
    std::unique_ptr<TMotorDialogos> Crea_Motor() override { return std::make_unique<TMotorDestinos>(); }
    TMotorDestinos& M() { return *static_cast<TMotorDestinos*>(motor_dlg_); }
    TPageChooseLocation* Abre(bool contesta, bool oculta) {
        auto* p = new TPageChooseLocation(*app_, DString("Where?"), contesta, oculta);
        UI().ShowPage(p, nullptr);
        Avanza(20);
        return p;
    }
    static std::vector<int> Filas(TPageChooseLocation* p) {
        auto* l = dynamic_cast<TPDAUIEngineElementListBox*>(p->FindElementByName("lstItems", true));
        std::vector<int> r;
        for (int i = 0; l && i < l->NumItems(); ++i) r.push_back(l->Item(i)->tag);
        return r;
    }
    // OK on the row of that way.
    void Via(TPageChooseLocation* p, int via) {
        auto* l = dynamic_cast<TPDAUIEngineElementListBox*>(p->FindElementByName("lstItems", true));
        ASSERT_NE(l, nullptr);
        l->selectedIndex = -1;
        for (int i = 0; i < l->NumItems(); ++i)
            if (l->Item(i)->tag == via) l->selectedIndex = i;
        ASSERT_GE(l->selectedIndex, 0) << via;
        TPDAUIEngineCommand c(nullptr, "ok");
        p->OnCommand(c);
        Avanza(20);
    }
};

TEST_F(Destinos, TheChooserListsItsWaysByRoutingMapAndHideCurrentKeepingTheirValues) {
    struct Caso {
        bool routing, oculta;
        std::vector<int> filas;
    } const casos[] = {
        {true, false, {0, 1, 2, 3, 5, 4, 6, 7, 8}},
        {false, false, {0, 1, 3, 5, 4, 6, 8}},
        {true, true, {2, 3, 5, 4, 6, 7, 8}},
        {false, true, {3, 5, 4, 6, 8}},
    };
    for (const Caso& c : casos) {
        M().routing = c.routing;
        TPageChooseLocation* p = Abre(false, c.oculta);
        EXPECT_EQ(Filas(p), c.filas) << c.routing << c.oculta;
        EXPECT_EQ(p->FindElementByName("lblTitle", true)->label, DString("Where?"));
        p->Close(0);
        Avanza(20);
    }
}

TEST_F(Destinos, ThePresentPositionAndDestinationAnswerTheEngineOnlyWhenThereIsOne) {
    struct Caso {
        int via;
        bool hay;
        const char* respuesta;  // null: no answer, the chooser stays
    } const casos[] = {
        {TPageChooseLocation::kPosicionActual, false, nullptr},
        {TPageChooseLocation::kPosicionActual, true, "1 0 "},
        {TPageChooseLocation::kDestinoActual, false, nullptr},
        {TPageChooseLocation::kDestinoActual, true, "1 6 "},
    };
    for (const Caso& c : casos) {
        M().respuestas.clear();
        M().posicion.reset(c.hay ? Lugar(0, 7420, 43730) : nullptr);
        M().destino.reset(c.hay ? Lugar(6, 7410, 43720) : nullptr);
        TPageChooseLocation* p = Abre(true, false);
        Via(p, c.via);
        if (!c.respuesta) {
            EXPECT_TRUE(M().respuestas.empty()) << c.via;
            ASSERT_EQ(UI().TopPage(), p) << c.via;
            p->Close(0);
            Avanza(20);
            continue;
        }
        EXPECT_EQ(M().respuestas, std::vector<std::string>{c.respuesta}) << c.via;
        EXPECT_EQ(UI().TopPage(), base_) << c.via;
    }
}

TEST_F(Destinos, CancelAnswersTheEngineWithNothingOnlyInAnswerMode) {
    for (bool contesta : {true, false}) {
        M().respuestas.clear();
        TPageChooseLocation* p = Abre(contesta, false);
        TPDAUIEngineCommand c(nullptr, "cancel");
        p->OnCommand(c);
        Avanza(20);
        EXPECT_EQ(UI().TopPage(), base_);
        ASSERT_EQ(M().respuestas.size(), contesta ? 1u : 0u);
        if (contesta) EXPECT_EQ(M().respuestas[0].substr(0, 2), "0 ");
    }
}

TEST_F(Destinos, TheCoordinateEntryGivesKindTenAndItsWaypointGoesEitherWay) {
    M().posicion.reset(Lugar(0, 7420, 43730));
    for (bool acepta : {false, true}) {
        M().respuestas.clear();
        TPageChooseLocation* p = Abre(true, false);
        Via(p, TPageChooseLocation::kCoordenadas);
        auto* b = dynamic_cast<TBaliza*>(p->Baliza_Temporal());
        ASSERT_NE(b, nullptr);
        // The entry starts at the present position.
        EXPECT_EQ(b->coord, M().posicion->posicion);
        TPDAUIEngineElementPage* hoja = UI().TopPage();
        ASSERT_NE(hoja, p);
        b->SetSubString(TBaliza::TEXTO_NOMBRE, "Quay");
        b->coord = Pt(7430, 43740);
        hoja->Close(acepta ? 1 : 0);
        Avanza(20);
        if (!acepta) {
            EXPECT_EQ(UI().TopPage(), p);
            EXPECT_EQ(p->Baliza_Temporal(), nullptr);
            EXPECT_TRUE(M().respuestas.empty());
            p->Close(0);
            Avanza(20);
            continue;
        }
        EXPECT_EQ(UI().TopPage(), base_);
        EXPECT_EQ(M().respuestas, std::vector<std::string>{"1 10 Quay"});
    }
}

TEST_F(Destinos, AChosenWaypointGivesKindSevenAndAnyOtherElementIsIgnored) {
    auto* b = new TBaliza(&M().ficheros);
    b->SetSubString(TBaliza::TEXTO_NOMBRE, "Port");
    b->coord = Pt(7425, 43735);
    TGeoCode otro;
    for (TElementoGPS* elegido : {static_cast<TElementoGPS*>(&otro), static_cast<TElementoGPS*>(b)}) {
        M().respuestas.clear();
        TPageChooseLocation* p = Abre(true, false);
        Via(p, TPageChooseLocation::kBaliza);
        auto* arbol = dynamic_cast<TPageArbolDeDatos*>(UI().TopPage());
        ASSERT_NE(arbol, nullptr);
        arbol->chosen = elegido;
        arbol->Close(1);
        Avanza(20);
        if (elegido == &otro) {
            EXPECT_EQ(UI().TopPage(), p);
            EXPECT_TRUE(M().respuestas.empty());
            p->Close(0);
            Avanza(20);
            continue;
        }
        EXPECT_EQ(UI().TopPage(), base_);
        EXPECT_EQ(M().respuestas, std::vector<std::string>{"1 7 Port"});
    }
    delete b;
}

TEST_F(Destinos, TheEngineQuestionWithFlagFourOpensTheChooserAndAMissingWayLeavesItOpen) {
    app_->AskGeocode("Go where?", 4, "");
    Avanza(20);
    auto* p = dynamic_cast<TPageChooseLocation*>(UI().TopPage());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->FindElementByName("lblTitle", true)->label, DString("Go where?"));
    // A way whose page this build lacks leaves the chooser as it was.
    motor_->log.clear();
    Via(p, TPageChooseLocation::kDireccion);
    EXPECT_EQ(UI().TopPage(), p);
}

}  // namespace
