// Element commands and context menus over the headless map page: the host's dialogs are recording
// stand-ins set through the engine interface, the transfers to the receiver recording hooks.
#include <filesystem>
#include <string>
#include <vector>

#include "elements/colecciones/manager_tramos.h"
#include "elements/contenedor/contenedor.h"
#include "elements/ficheros/dialogo_fichero.h"
#include "elements/ficheros/ficheros_elementos.h"
#include "engine/movil/movil_moving_map.h"

#include "elements/waypoints/baliza.h"
#include "elements/waypoints/balizas.h"
#include "engine/hooks/servicios_engine.h"
#include "engine/interfaz/engine_interface.h"
#include "settings/config/config.h"
#include "settings/menus/vector_comandas.h"
#include "settings/units/unidades.h"
#include "tracks/ruta.h"
#include "tracks/vol_gps.h"
#include "viewer/visor/tests/prueba_visor.h"

namespace {

// Takes the longitude first: Punto(2.0, 41.0) lies at 2 degrees east and 41 degrees north.
TPuntoCoord Punto(double lon, double lat) {
    TPuntoCoord p;
    p.Vector2D_a_Coord(vector2D::XY(lon, lat));
    return p;
}

// What the transfer hooks were given, one line for each call: the kind and a count, such as "ruta
// 3".
struct TEnvios {
    std::vector<std::string> lineas;
};
// The transfer hooks have no context argument, so they find the record of the running test through
// this pointer. SetUp sets it and TearDown clears it.
TEnvios* g_envios = nullptr;

// Fixture for the element commands. Each host dialog is replaced by a callback that writes down
// what it was asked and returns at once, and each transfer to the receiver by a hook that notes
// what it was given. A test builds its elements with Fichero, Ruta and Track, runs a command with
// Ejecuta, and then checks the pending code, the records and the hub.
class ElementosTest : public VisorTest {
  protected:
    void SetUp() override {
        VisorTest::SetUp();
        // A fatal failure in the base SetUp leaves that function but not this one, and the lines
        // below need the host it creates.
        if (HasFatalFailure()) return;
        TQuorvGPSEngineInterface& e = Engine();
        // Notes the prompt, the default text and the kind, joined by bars. Returning 1 says that
        // the dialog was shown; the typed text comes later through EndInputText.
        e.SetCallbackInputText(
            [](void* c, const char*, const char* pregunta, const char* inicial, int opcion, bool) {
                static_cast<ElementosTest*>(c)->textos_.push_back(std::string(pregunta) + "|" + inicial +
                                                                  "|" + std::to_string(opcion));
                return 1;
            },
            this);
        e.SetCallbackAskGeoCode(
            [](void* c, const char* titulo, int tipo, const char*) {
                static_cast<ElementosTest*>(c)->lugares_.push_back(std::string(titulo) + "|" +
                                                                   std::to_string(tipo));
                return 1;
            },
            this);
        // Keeps the element pointers in the order in which the pages were asked for.
        e.SetCallbackProperties(
            [](void* c, TElementoGPS* el, int) {
                static_cast<ElementosTest*>(c)->propiedades_.push_back(el);
                return 1;
            },
            this);
        // Notes the style and the text, as in "4|Delete the waypoint uno?". The value returned is
        // taken as the user's button at once, so a test picks the answer through `respuesta_`.
        e.SetCallbackMessageBox(
            [](void* c, const char* texto, const char*, int estilo, int, TCallbackQuorv*) {
                auto* t = static_cast<ElementosTest*>(c);
                t->cajas_.push_back(std::to_string(estilo) + "|" + texto);
                return t->respuesta_;
            },
            this);
        envios_.lineas.clear();
        g_envios = &envios_;
        TServiciosEngine& s = ServiciosEngine();
        // A copy of the whole hook table, taken before the first hook is replaced, because the
        // table is shared and TearDown has to put it back.
        servicios_ = s;
        s.envia_balizas = [](TBalizas& b) {
            g_envios->lineas.push_back("balizas " + std::to_string(b.Num_Balizas()));
            return true;
        };
        s.envia_ruta = [](TRuta& r) {
            g_envios->lineas.push_back("ruta " + std::to_string(r.Num_Balizas()));
            return true;
        };
        s.envia_tracks = [](VectorP<TVolGPS>& l) {
            g_envios->lineas.push_back("tracks " + std::to_string(l.Num_Elem()));
            return true;
        };
    }
    void TearDown() override {
        // The table goes back before the pointer is cleared, so no hook that reads `g_envios` is
        // still installed when it is null.
        ServiciosEngine() = servicios_;
        g_envios = nullptr;
        VisorTest::TearDown();
    }
    TQuorvGPSEngineInterface& Engine() { return *host_->Engine().Engine(); }
    // Runs a command on an element. `texto` carries the command's options, such as "/force=1" to
    // skip a question, or "713".
    int Ejecuta(TComandasQuorvGPS id, TElementoGPS* e, const char* texto = "") {
        return visor_->Ejecuta_Comanda_Elemento(id, e, 0, texto, -1);
    }

    // Builds a waypoint file with a path in the test folder and adds it to the hub. The waypoints
    // lie on latitude 41, 0.01 degrees apart from longitude 2.0 eastwards, so three names stand at
    // 2.00, 2.01 and 2.02.
    TBalizas* Fichero(const char* fichero, std::initializer_list<const char*> nombres) {
        auto* b = new TBalizas(&hub_->waypointFiles);
        b->nombre = TStringNomFitx((carpeta_ + "/" + fichero).c_str());
        double lon = 2.0;
        for (const char* n : nombres) {
            auto* w = new TBaliza(b);
            w->coord = Punto(lon, 41.0);
            w->SetSubString(TBaliza::TEXTO_NOMBRE, n);
            b->Anyade_Baliza(w, -1, false);
            lon += 0.01;
        }
        // EXPECT and not ASSERT, because ASSERT can be used only in functions that return void.
        EXPECT_TRUE(hub_->Anyade_Objeto(b));
        return b;
    }
    // Like Fichero, but for a route: `puntos` points named p0, p1 and so on, each 0.01 degrees
    // east of the one before.
    TRuta* Ruta(const char* fichero, int puntos) {
        auto* r = new TRuta(&hub_->routes);
        r->nombre = TStringNomFitx((carpeta_ + "/" + fichero).c_str());
        for (int i = 0; i < puntos; ++i)
            r->Anyade_Punto(Punto(2.0 + 0.01 * i, 41.0), ("p" + std::to_string(i)).c_str());
        EXPECT_TRUE(hub_->Anyade_Objeto(r));
        return r;
    }
    // Builds a track of one segment with 10 seconds between points, so five points last 40
    // seconds. The latitude steps through 0, 0.0005 and 0.001 degrees and starts again, so the
    // line zigzags and the points are not all in a row.
    TVolGPS* Track(int puntos) {
        auto* k = new TVolGPS(&hub_->tracks);
        k->nombre = TStringNomFitx((carpeta_ + "/k.trk").c_str());
        for (int i = 0; i < puntos; ++i) {
            auto* p = new TPuntVol();
            p->coord = Punto(2.0 + 0.001 * i, 41.0 + 0.0005 * (i % 3));
            p->tiempo = 1714996800.0 + 10.0 * i;
            // Joins each point to the one before it. The first has nothing to join to and starts
            // the segment.
            if (i > 0) p->Set_Continua(true);
            k->Inserta_Punt(p, -1, false);
        }
        // Has to follow the last insertion, because it works out the track's values from its
        // points.
        k->Recalcula();
        EXPECT_TRUE(hub_->Anyade_Objeto(k));
        return k;
    }
    // Reduces a menu to its command ids, so that a whole menu can be compared with a list.
    static std::vector<int> Ids(const TVectorComandas& m) {
        std::vector<int> v;
        for (int i = 0; i < m.Numero(); ++i) v.push_back(m[i]->comanda);
        return v;
    }

    std::vector<std::string> textos_, lugares_, cajas_;
    std::vector<TElementoGPS*> propiedades_;
    // 7 is the Windows value for no, so questions are refused unless a test sets 6 for yes.
    int respuesta_ = 7;
    TEnvios envios_;
    TServiciosEngine servicios_;
};

TEST_F(ElementosTest, TextInputsSetTheirPendingCodeWithTheElement) {
    // Twelve points, because command 2207 offers the track's own number of points as the default:
    // hence the 12 in "Number of points to keep|12|0".
    TVolGPS* k = Track(12);
    struct Caso {
        TComandasQuorvGPS id;
        int codigo;
        const char* pregunta;  // the prompt, its default and its kind
    };
    const Caso casos[] = {
        {868, 53, "Name of the new waypoint||0"},
        {2214, 54, "Name of the new track||0"},
        {754, 11, "Number of route points|10|2"},
        {2207, 10, "Number of points to keep|12|0"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.id);
        // Code and element are reset for each case, so what is checked below was set by this
        // command.
        visor_->DlgStat = 0;
        visor_->DlgElem = nullptr;
        textos_.clear();
        EXPECT_EQ(Ejecuta(c.id, k), 1);
        EXPECT_EQ(visor_->DlgStat, c.codigo);
        EXPECT_EQ(visor_->DlgElem, k);
        ASSERT_EQ(textos_.size(), 1u);
        EXPECT_EQ(textos_[0], c.pregunta);
    }
    // A track with times asks before its times are replaced; "no" ends the command.
    visor_->DlgStat = 0;
    textos_.clear();
    Ejecuta(2208, k);
    ASSERT_EQ(cajas_.size(), 1u);
    // Style 4 is the yes and no box of Windows.
    EXPECT_EQ(cajas_[0], "4|The track already has times. Replace them?");
    EXPECT_TRUE(textos_.empty());
    respuesta_ = 6;
    Ejecuta(2208, k);
    EXPECT_EQ(visor_->DlgStat, 34);
    ASSERT_EQ(textos_.size(), 1u);
    EXPECT_EQ(textos_[0], "Speed|12|1");

    // Without the host's text input nothing is asked and no code is set.
    Engine().SetCallbackInputText(nullptr, nullptr);
    // With no dialog there will be no answer, so a code set here would stay pending.
    visor_->DlgStat = 0;
    Ejecuta(868, k);
    Ejecuta(754, k);
    EXPECT_EQ(visor_->DlgStat, 0);
}

TEST_F(ElementosTest, ConfirmationsAskUnlessForcedAndEndTheCommandOnNo) {
    TBalizas* b = Fichero("a.wpt", {"uno", "dos"});
    // Held as a plain pointer; after the forced delete below it must not be dereferenced.
    TBaliza* w = b->GetBaliza(0);
    // Makes the waypoint the last alarm too. A refused delete has to leave this reference, and a
    // real one has to clear it.
    visor_->Ultima_Alarma = w;
    Ejecuta(452, w);
    ASSERT_EQ(cajas_.size(), 1u);
    EXPECT_EQ(cajas_[0], "4|Delete the waypoint uno?");
    EXPECT_EQ(visor_->Ultima_Alarma, w);  // answered no: nothing happened
    EXPECT_EQ(b->Num_Balizas(), 2);
    Ejecuta(452, w, "/force=1");
    EXPECT_EQ(cajas_.size(), 1u);
    EXPECT_EQ(visor_->Ultima_Alarma, nullptr);
    EXPECT_EQ(b->Num_Balizas(), 1);

    TVolGPS* k = Track(6);
    const int n = k->Puntos.Num_Elem();
    // The segment to delete is the one that holds the selected point, here point 1.
    visor_->Subindice_Seleccionado[0] = 1;
    Ejecuta(769, k);
    ASSERT_EQ(cajas_.size(), 2u);
    // Style 36 is 32 + 4: the question icon with the yes and no buttons.
    EXPECT_EQ(cajas_[1], "36|Delete this segment of the track?");
    EXPECT_EQ(k->Puntos.Num_Elem(), n);
    // The option has to be found after other text as well, not just at the start.
    Ejecuta(769, k, "x /force=1");
    EXPECT_EQ(cajas_.size(), 2u);
    // The track is a single segment, so deleting the segment takes all six points.
    EXPECT_EQ(k->Puntos.Num_Elem(), 0);

    // Emptying asks even when forced, and keeps the file name.
    const TStringNomFitx nombre = b->nombre;
    Ejecuta(2621, b);
    EXPECT_EQ(b->Num_Balizas(), 1);
    respuesta_ = 6;
    Ejecuta(2621, b, "/force=1");
    // Four boxes in all: one for the waypoint, one for the segment and two for the emptying, the
    // forced one included.
    EXPECT_EQ(cajas_.size(), 4u);
    EXPECT_EQ(b->Num_Balizas(), 0);
    EXPECT_STREQ(b->nombre.nom_total(), nombre.nom_total());
}

TEST_F(ElementosTest, SortingByDistanceAsksForAnAddressOnlyWhenTheHostSearches) {
    TBalizas* b = Fichero("s.wpt", {"lejos", "medio", "cerca"});
    // The view's centre lies beyond the last waypoint: nearest first reverses the file.
    visor_->Vista().Centra_En_Coord_Escala(Punto(2.5, 41.0), visor_->Vista().Get_Escala());
    Ejecuta(409, b, "713");
    EXPECT_EQ(visor_->DlgStat, 51);
    EXPECT_EQ(visor_->DlgElem, b);
    ASSERT_EQ(lugares_.size(), 1u);
    EXPECT_EQ(lugares_[0], "Address to search for|4");
    // The order must not change while the address is still awaited.
    EXPECT_STREQ(b->GetBaliza(0)->GetSubString(TBaliza::TEXTO_NOMBRE).c_str(), "lejos");

    visor_->DlgStat = 0;
    // Without an address search the command goes straight on and sorts by the distance from the
    // centre of the view.
    Engine().SetCallbackAskGeoCode(nullptr, nullptr);
    Ejecuta(409, b, "713");
    EXPECT_EQ(visor_->DlgStat, 0);
    EXPECT_EQ(lugares_.size(), 1u);
    // The centre is at longitude 2.5 and the file runs from 2.00 to 2.02, so "cerca" at 2.02 is
    // the nearest and "lejos" at 2.00 the farthest.
    EXPECT_STREQ(b->GetBaliza(0)->GetSubString(TBaliza::TEXTO_NOMBRE).c_str(), "cerca");
    EXPECT_STREQ(b->GetBaliza(2)->GetSubString(TBaliza::TEXTO_NOMBRE).c_str(), "lejos");
    // Sorting must move the waypoints without taking them from their file, so each still has `b`
    // as its parent.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(b->GetBaliza(i)->GetPadre(), b);
}

TEST_F(ElementosTest, TheAddressSearchFillsTheElementsFileOrTheDefaultOne) {
    TBalizas* b = Fichero("g.wpt", {"uno"});
    TRuta* r = Ruta("r.rte", 3);
    struct Caso {
        TComandasQuorvGPS id;
        TElementoGPS* e;
        TElementoGPS* lista;
    };
    // A waypoint file and a route are their own list; for a single point of a route, the pending
    // element has to be the route that holds it.
    for (const Caso& c : {Caso{408, b, b}, Caso{856, r, r}, Caso{408, r->GetBaliza(1), r}}) {
        visor_->DlgStat = 0;
        Ejecuta(c.id, c.e);
        EXPECT_EQ(visor_->DlgStat, 41);
        EXPECT_EQ(visor_->DlgElem, c.lista);
    }
    // The viewer is not a list, so the active waypoint file is taken.
    Ejecuta(408, visor_);
    EXPECT_EQ(visor_->DlgElem, hub_->waypointFiles.GetBalizasActivas());
    EXPECT_EQ(lugares_.size(), 4u);
}

// The place answering the address question of command 408 adds a waypoint there; a place chosen as a
// waypoint gives a copy of it, unless that waypoint has gone since.
TEST_F(ElementosTest, TheAddressAnswerAddsAWaypointCopyingTheChosenOne) {
    TBalizas* b = Fichero("geo.wpt", {"Port", "Pier"});
    TBaliza* puerto = b->GetBaliza(0);
    puerto->SetSubString(TBaliza::TEXTO_DESCRIPCION, "north quay");
    struct Caso {
        const char* nombre;
        TBaliza* elegida;     // the geocode's element, or null
        bool borrar_antes;    // the element is closed before the answer arrives
        const char* descripcion;  // what the new waypoint carries
    } const casos[] = {
        {"a place with no waypoint", nullptr, false, ""},
        {"a chosen waypoint is copied", puerto, false, "north quay"},
        {"a chosen waypoint that went", b->GetBaliza(1), true, ""},
    };
    // The rows took their waypoint pointers before the loop, so the row that deletes its waypoint
    // has to come last.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        TGeoCode lugar;
        lugar.posicion = Punto(2.5, 41.5);
        if (c.elegida) {
            // Copies the place data of the waypoint, its position included, so the address's own
            // position has to be set again on the next line.
            lugar = *c.elegida;
            lugar.posicion = Punto(2.5, 41.5);
            // The link to the chosen waypoint is kept apart from the copied data. The answer
            // follows it to find what to copy.
            lugar.elemento.Set(c.elegida);
        }
        if (c.borrar_antes) {
            b->Elimina_SubObjeto(b->Busca_Pos_Baliza(c.elegida));
            // The link becomes null when its waypoint is deleted, so the answer does not reach an
            // object that no longer exists.
            EXPECT_EQ(lugar.elemento.Get(), nullptr);
        }
        visor_->DlgStat = 0;
        Ejecuta(408, b);
        ASSERT_EQ(visor_->DlgStat, 41);
        // Counted after the possible deletion, so that one more means the new waypoint.
        const int antes = b->Num_Balizas();
        Engine().EndAskGeoCode(1, lugar);
        ASSERT_EQ(b->Num_Balizas(), antes + 1);
        // New waypoints go to the end, so the old count is the index of the new one.
        TBaliza* nueva = b->GetBaliza(antes);
        EXPECT_EQ(nueva->coord, Punto(2.5, 41.5));
        EXPECT_STREQ(nueva->GetSubString(TBaliza::TEXTO_DESCRIPCION).c_str(), c.descripcion);
        // Just the copied row has a name to compare; the other two have no waypoint to take it
        // from.
        if (c.elegida && !c.borrar_antes) {
            EXPECT_STREQ(nueva->GetSubString(TBaliza::TEXTO_NOMBRE).c_str(), "Port");
        }
    }
}

TEST_F(ElementosTest, TableOfElementCommandsAndTheirEffects) {
    TBalizas* b = Fichero("t.wpt", {"a", "b", "c"});
    TRuta* r = Ruta("Ruta Uno.rte", 3);
    TVolGPS* k = Track(5);
    // Kept to show by identity, not by name, that reversing moves the same waypoints.
    TBaliza* primero = r->GetBaliza(0);

    // Properties of every kind of element.
    for (TComandasQuorvGPS id : {151, 282, 451, 1251, 751, 653}) Ejecuta(id, k);
    // Each id opens the page of the element it is given, here the same track six times.
    EXPECT_EQ(propiedades_.size(), 6u);

    // The selected track point's page (760), and its segment's (767) from the segment's first
    // point; none without a selected point.
    k->Puntos[2].CreateTramo();
    // Point 3 is selected and a segment was made to start at point 2, so the point's page must
    // give index 3 and the segment's page index 2.
    visor_->Subindice_Seleccionado[0] = 3;
    struct Pagina {
        TComandasQuorvGPS id;
        bool segmento;
        int indice;
    };
    for (const Pagina& c : {Pagina{760, false, 3}, Pagina{767, true, 2}}) {
        SCOPED_TRACE(c.id);
        propiedades_.clear();
        // A leftover code that opening the page has to clear.
        visor_->DlgStat = 9;
        Ejecuta(c.id, k);
        ASSERT_EQ(propiedades_.size(), 1u);
        // The cast gives null if the page of the whole track was opened in place of the point's.
        auto* punto = dynamic_cast<TManagerTramos*>(propiedades_[0]);
        ASSERT_NE(punto, nullptr);
        EXPECT_EQ(punto->track, k);
        EXPECT_EQ(punto->segmento, c.segmento);
        EXPECT_EQ(punto->indice, c.indice);
        // The page has to refer to the point inside the track, not to a copy, for its edits to
        // reach the track.
        EXPECT_EQ(punto->punto, &k->Puntos[c.indice]);
        EXPECT_EQ(visor_->DlgStat, 0);
    }
    propiedades_.clear();
    // Beyond the five points of the track, so no point is selected.
    visor_->Subindice_Seleccionado[0] = 99;
    Ejecuta(760, k);
    Ejecuta(767, k);
    // A waypoint file has no track points, so no page opens although the command is the same.
    Ejecuta(760, b);
    EXPECT_TRUE(propiedades_.empty());

    // The route reversed.
    Ejecuta(854, r);
    EXPECT_EQ(r->GetBaliza(2), primero);

    // The route made into a track named after its file.
    const int tracks = hub_->tracks.Num_Vuelos();
    Ejecuta(861, r);
    ASSERT_EQ(hub_->tracks.Num_Vuelos(), tracks + 1);
    // The new track is added at the end of the collection.
    TVolGPS* nuevo = hub_->tracks.Vuelo(hub_->tracks.Num_Vuelos() - 1);
    // The name is "Track from " and the route's file name without its extension, with ".trk"
    // added.
    EXPECT_STREQ(nuevo->nombre.nom_fitx_ext(), "Track from Ruta Uno.trk");
    EXPECT_TRUE(nuevo->Flag(bNuevo));
    EXPECT_TRUE(nuevo->Modificado());
    EXPECT_GT(nuevo->Puntos.Num_Elem(), 0);

    // The current waypoint file.
    Ejecuta(418, b);
    EXPECT_EQ(hub_->waypointFiles.activo, b);

    // A waypoint moved down and back up.
    TBaliza* w = b->GetBaliza(0);
    Ejecuta(2602, w);
    EXPECT_EQ(b->GetBaliza(1), w);
    Ejecuta(2601, w);
    EXPECT_EQ(b->GetBaliza(0), w);

    // The track reversed.
    const TPuntoCoord ultimo = k->Puntos[k->Puntos.Num_Elem() - 1].coord;
    Ejecuta(2215, k);
    EXPECT_TRUE(k->Puntos[0].coord == ultimo);

    // Editing the points of the track and of the route.
    Ejecuta(762, k);
    EXPECT_EQ(visor_->Estado, ESTADO_EDITA_PUNTOS);
    EXPECT_EQ(hub_->currentElement, k);
    // Editing starts at the last point: index 4 of the five here, and index 2 for the three-point
    // route below.
    EXPECT_EQ(visor_->Subindice_Seleccionado[0], k->Puntos.Num_Elem() - 1);
    visor_->SetEstado(ESTADO_NORMAL);
    Ejecuta(850, r);
    EXPECT_EQ(visor_->Estado, ESTADO_EDITA_PUNTOS);
    EXPECT_EQ(hub_->currentElement, r);
    EXPECT_EQ(visor_->Subindice_Seleccionado[0], 2);
    visor_->SetEstado(ESTADO_NORMAL);

    // The transfers to the receiver: a file, one waypoint, a route's point (its route), a track,
    // a route.
    Ejecuta(454, b);
    Ejecuta(454, w);
    Ejecuta(454, r->GetBaliza(1));
    Ejecuta(756, k);
    Ejecuta(855, r);
    // The numbers are counts of waypoints, except for tracks, where the hook is given a list of
    // tracks and 1 means one track.
    EXPECT_EQ(envios_.lineas,
              (std::vector<std::string>{"balizas 3", "balizas 1", "ruta 3", "tracks 1", "ruta 3"}));

    // Ids that do nothing, and searches that find nothing: no dialog, no change.
    for (TComandasQuorvGPS id : {285, 375, 654, 2622, 354, 851, 757, 870}) EXPECT_EQ(Ejecuta(id, k), 1);
    // Commands meant for another kind of element, a route's on a track and a track's on a waypoint
    // file, must leave things as they are.
    Ejecuta(854, k);
    Ejecuta(2215, b);
    Ejecuta(418, k);
    EXPECT_EQ(hub_->waypointFiles.activo, b);
    // The record is not emptied during this test, so this covers every command above.
    EXPECT_TRUE(cajas_.empty());
    EXPECT_TRUE(textos_.empty());
}

// The last call of the attachment player, and how many calls there were.
struct TReproducido {
    TContenedor* contenedor = nullptr;
    int tipo = -1, indice = -1, veces = 0;
};
// Global because the player is a plain function with no context argument.
TReproducido g_reproducido;

bool Reproduce_Registrando_Elementos(TVisor_QuorvGPS_Comun&, TContenedor* c, int tipo, DString*, int indice) {
    // The whole record is replaced, so the old count is read and raised in the same statement.
    g_reproducido = {c, tipo, indice, g_reproducido.veces + 1};
    return true;
}

TEST_F(ElementosTest, FileCommandsSaveDeleteRenameAndClose) {
    namespace fs = std::filesystem;
    std::vector<int> dialogos;
    // Records the kind of dialog asked for. It chooses no file, so a save-as command stays pending
    // with code 17.
    Engine().SetCallbackFileOpen(
        [](void* c, TOpenFileNameQuorv& p) {
            static_cast<std::vector<int>*>(c)->push_back(p.tipo_dialogo);
            return 1;
        },
        &dialogos);
    TBalizas* b = Fichero("g.wpt", {"uno", "dos"});
    TVolGPS* k = Track(4);
    TRuta* r = Ruta("g.rte", 3);
    // Takes away the mark of a new element: the saves below are to write to the path each element
    // already has. The casts give the list one common type.
    for (TElementoGPS* e :
         {static_cast<TElementoGPS*>(b), static_cast<TElementoGPS*>(k), static_cast<TElementoGPS*>(r)})
        e->Set_Flag(bNuevo, false);

    // Saving in place: the waypoint file (also from one of its waypoints), the track of a point.
    struct Guardado {
        TComandasQuorvGPS id;
        TElementoGPS* e;
        TElementoGPS* guardado;
    };
    // Three different commands save the waypoint file in place, and 752 does the same for the
    // track.
    for (const Guardado& g :
         {Guardado{374, b, b}, Guardado{581, b, b}, Guardado{860, b, b}, Guardado{752, k, k}}) {
        SCOPED_TRACE(g.id);
        // Removed first, so that finding the file afterwards proves that this command wrote it.
        fs::remove(g.guardado->nombre.nom_total());
        Ejecuta(g.id, g.e);
        EXPECT_TRUE(fs::exists(g.guardado->nombre.nom_total()));
    }
    EXPECT_TRUE(dialogos.empty());

    // Saving under a new name asks the host's file dialog; 866 first clears the route's format mark.
    r->origen_ozi = 1;
    for (const Guardado& g : {Guardado{582, b, b}, Guardado{753, k, k}, Guardado{866, r, r}}) {
        SCOPED_TRACE(g.id);
        visor_->DlgStat = 0;
        Ejecuta(g.id, g.e);
        EXPECT_EQ(visor_->DlgStat, 17);
        EXPECT_EQ(visor_->DlgElem, g.guardado);
    }
    EXPECT_EQ(dialogos, (std::vector<int>(3, kDialogoGuardarComo)));
    // The mark was set to 1 before the loop, so the 0 shows that 866 cleared it.
    EXPECT_EQ(r->origen_ozi, 0);
    visor_->DlgStat = 0;

    // The waypoint-file commands on an element take the element's file: 406 saves the file of a
    // waypoint in place, 407 asks a new name for it in the own format, 403 closes it.
    fs::remove(b->nombre.nom_total());
    Ejecuta(406, b->GetBaliza(1));
    EXPECT_TRUE(fs::exists(b->nombre.nom_total()));
    // Still three dialogs: 406 wrote the file without asking.
    EXPECT_EQ(dialogos.size(), 3u);
    // Set so that the reset done by 407 can be seen.
    b->formato_ozi = 1;
    Ejecuta(407, b->GetBaliza(0));
    EXPECT_EQ(visor_->DlgStat, 17);
    EXPECT_EQ(visor_->DlgElem, b);
    EXPECT_EQ(b->formato_ozi, 0);
    EXPECT_EQ(dialogos.size(), 4u);
    visor_->DlgStat = 0;
    TBalizas* d = Fichero("d.wpt", {"cuatro"});
    // Neither new nor modified, so closing the file has nothing to ask about.
    d->Set_Flag(bNuevo, false);
    d->Set_Flag(bModificado, false);
    TBalizas* activo = hub_->waypointFiles.GetBalizasActivas();
    // `d` must not be the active file, or closing it would change the active one and the last
    // check would mean nothing.
    ASSERT_NE(activo, d);
    Ejecuta(403, d);
    EXPECT_EQ(hub_->Busca_Fichero_Balizas(d), nullptr);
    EXPECT_EQ(hub_->waypointFiles.GetBalizasActivas(), activo);

    // Renaming asks for the new name.
    ASSERT_TRUE(b->PermisoBorrarArchivo());
    Ejecuta(599, b);
    EXPECT_EQ(visor_->DlgStat, 7);
    ASSERT_EQ(textos_.size(), 1u);
    // "|g|0" has four characters, so it must start four before the end: the default is the file
    // name without its extension, and the kind is 0.
    EXPECT_EQ(textos_[0].rfind("|g|0"), textos_[0].size() - 4) << textos_[0];
    visor_->DlgStat = 0;

    // Deleting the file from the disk, and the element, with and without the question.
    const std::string fichero = b->nombre.nom_total();
    // The default answer is no, so the question is asked and the file stays on the disk.
    Ejecuta(598, b);
    ASSERT_EQ(cajas_.size(), 1u);
    EXPECT_TRUE(fs::exists(fichero));
    Ejecuta(598, b, "/force=1");
    EXPECT_FALSE(fs::exists(fichero));
    // `b` is gone by now, so the search uses the path that was copied before.
    EXPECT_EQ(hub_->Busca_Elemento_Por_Fichero(TStringNomFitx(fichero.c_str())), nullptr);
    TBalizas* c = Fichero("c.wpt", {"tres"});
    const TStringNomFitx nombre_c = c->nombre;
    Ejecuta(2617, c);
    EXPECT_EQ(cajas_.size(), 2u);
    // Refused: the same object is still found under its name.
    EXPECT_EQ(hub_->Busca_Elemento_Por_Fichero(nombre_c), c);
    Ejecuta(2617, c, "/force=1");
    // The count stays the same, because the forced command does not ask.
    EXPECT_EQ(cajas_.size(), 2u);
    EXPECT_EQ(hub_->Busca_Elemento_Por_Fichero(nombre_c), nullptr);

    // Closing: an unmodified element at once, a modified one asks whether to save it; 750 closes
    // the track of a point, 786 every other track.
    TVolGPS* k2 = Track(3);
    TVolGPS* k3 = Track(3);
    const int tracks = hub_->tracks.Num_Vuelos();
    Ejecuta(852, k2);
    EXPECT_EQ(hub_->tracks.Num_Vuelos(), tracks - 1);
    // Marks the track as modified, so that closing it has to ask first. It stays open with code 52
    // pending.
    k3->TeModifique(nullptr);
    Ejecuta(2604, k3);
    EXPECT_EQ(hub_->tracks.Num_Vuelos(), tracks - 1);
    EXPECT_EQ(visor_->DlgStat, 52);
    EXPECT_EQ(visor_->DlgElem, k3);
    visor_->DlgStat = 0;
    k3->Set_Flag(bNuevo, false);
    // An unmodified track, so that 786 has one it can close without asking.
    Track(2);
    Ejecuta(786, k);  // k3 is modified: it is asked about, the unmodified one closes
    // What is left is `k`, which the command keeps, and `k3`, which waits for its answer.
    EXPECT_EQ(hub_->tracks.Num_Vuelos(), 2);
    EXPECT_EQ(visor_->DlgElem, k3);
    Ejecuta(750, k);
    EXPECT_EQ(hub_->tracks.Num_Vuelos(), 1);
    EXPECT_EQ(hub_->tracks.Vuelo(0), k3);
    // The callback holds the address of the local `dialogos`, so it is removed before that goes
    // out of scope.
    Engine().SetCallbackFileOpen(nullptr, nullptr);
}

TEST_F(ElementosTest, ReplayFollowingAndAttachmentCommands) {
    std::vector<int> paginas;
    Engine().SetCallbackClosePage([](void* c, int v) { static_cast<std::vector<int>*>(c)->push_back(v); },
                                  &paginas);
    TVolGPS* k = Track(5);
    TVolGPS* sin = Track(5);
    // Takes the times out of the points; Recalcula then has to run for the track to count as one
    // without times.
    for (int i = 0; i < sin->Puntos.Num_Elem(); ++i) sin->Puntos[i].tiempo = 0;
    sin->Recalcula();

    // A track without times is refused with its message; one point is no replay at all.
    ASSERT_TRUE(sin->Sin_Tiempos());
    Ejecuta(758, sin);
    ASSERT_EQ(cajas_.size(), 1u);
    // Style 4112 is 4096 + 16: system modal with the error icon.
    EXPECT_EQ(cajas_[0], "4112|This track has no times: it cannot be replayed.");
    EXPECT_NE(hub_->animElement, sin);
    TVolGPS* uno = Track(1);
    Ejecuta(758, uno);
    EXPECT_NE(hub_->animElement, uno);

    // 758 replays from the start and closes the page; 761 from the selected point of the selection.
    Ejecuta(758, k);
    EXPECT_EQ(hub_->animElement, k);
    TTempsUTC inicio;
    k->Tiempo_Inicio(inicio);
    // One close request so far, with the value -1.
    EXPECT_EQ(paginas, (std::vector<int>{-1}));
    // Cleared so that a replay started below can be told from the one started above.
    hub_->animElement = nullptr;
    hub_->currentElement = k;
    // No point is selected, so the first 761 must not start anything.
    visor_->Subindice_Seleccionado[0] = -1;
    // The viewer is passed as the element: 761 works on the hub's current element and the selected
    // index.
    Ejecuta(761, visor_);
    EXPECT_EQ(hub_->animElement, nullptr);
    visor_->Subindice_Seleccionado[0] = 3;
    Ejecuta(761, visor_);
    EXPECT_EQ(hub_->animElement, k);
    TTempsUTC punto;
    k->Tiempo_UTC_Vertice(punto, 3);
    // Both sides are measured from the start of the track. Point 3 comes three steps of 10 seconds
    // later, so the clock should stand at about 30 seconds.
    EXPECT_NEAR(hub_->animClock.Segundos1970() - inicio.Segundos1970(),
                punto.Segundos1970() - inicio.Segundos1970(), 1.0);
    // Still one: 761 leaves the page open, unlike 758.
    EXPECT_EQ(paginas.size(), 1u);

    // 853 follows the route from its first point.
    TRuta* r = Ruta("f.rte", 3);
    Ejecuta(853, r);
    TDatosMovilMovingMap* m = hub_->fleet.Movil_Actual();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->route, r);

    // 2000 plays the attachment itself, kind 5 with its index; 150 the selection's.
    const TReproductorAdjuntos antes = Pon_Reproductor_Adjuntos(Reproduce_Registrando_Elementos);
    TBalizas* b = Fichero("a.wpt", {"uno"});
    TBaliza* w = b->GetBaliza(0);
    auto* cont = new TContenedor(w);
    w->contenedor = cont;
    cont->Anyade_Fichero("a.txt", "", 6);
    // The second file of the container, so its index is 1.
    TFitxCont* segundo = cont->Anyade_Fichero("b.wav", "", 1);
    g_reproducido = {};
    Ejecuta(2000, segundo);
    EXPECT_EQ(g_reproducido.veces, 1);
    EXPECT_EQ(g_reproducido.contenedor, cont);
    EXPECT_EQ(g_reproducido.tipo, 5);
    EXPECT_EQ(g_reproducido.indice, 1);
    hub_->currentElement = w;
    // Here the attachment is found by its name in the selected waypoint, so the index is 1 again
    // although a.txt comes first.
    Ejecuta(150, w, "b.wav");
    EXPECT_EQ(g_reproducido.veces, 2);
    EXPECT_EQ(g_reproducido.indice, 1);
    // The player is shared, so the previous one is put back.
    Pon_Reproductor_Adjuntos(antes);
    Engine().SetCallbackClosePage(nullptr, nullptr);
}

TEST_F(ElementosTest, TheTextAnswersCompleteTheTrackEditsAndTheNewRoute) {
    TVolGPS* k = Track(40);
    struct Caso {
        int codigo, resultado;
        const char* texto;
        // A `puntos` of -1 means that the number of points is not checked, because a reduction
        // does not promise the exact number asked for.
        int puntos, rutas;  // the track's points and the routes added after the answer
    };
    const int rutas = hub_->routes.rutas.Num_Elem();
    // The cases share the track, so their order matters: the refused reduction must be checked
    // while there are still 40 points.
    for (const Caso& c : {Caso{10, 0, "10", 40, 0}, Caso{10, 1, "10", -1, 0}, Caso{11, 0, "5", -1, 0},
                          Caso{11, 1, "5", -1, 1}}) {
        // Gives each case its own number: code 10 with result 1 shows as 101.
        SCOPED_TRACE(c.codigo * 10 + c.resultado);
        visor_->DlgStat = c.codigo;
        visor_->DlgElem = k;
        visor_->EndInputText(c.resultado, c.texto);
        EXPECT_EQ(visor_->DlgStat, 0);
        if (c.puntos >= 0) {
            EXPECT_EQ(k->Puntos.Num_Elem(), c.puntos);
        }
        EXPECT_EQ(hub_->routes.rutas.Num_Elem(), rutas + c.rutas);
    }
    // Ten points were asked for; up to twelve are accepted.
    EXPECT_LE(k->Puntos.Num_Elem(), 12);

    // 34: constant-speed times.
    const double v = Unidades()->Convierte_a_Metrico(36.0, 3);
    visor_->DlgStat = 34;
    visor_->DlgElem = k;
    visor_->EndInputText(1, "36");
    const int n = k->Puntos.Num_Elem();
    // Time multiplied by speed has to give the length of the track again, within five per cent.
    EXPECT_NEAR((k->Puntos[n - 1].tiempo - k->Puntos[0].tiempo) * v, k->Distancia_Total(),
                0.05 * k->Distancia_Total());

    // 53: a new route at the pointer, named by the text.
    ASSERT_NE(visor_->Abre_Fichero(TStringNomFitx(Demo("demo_topo.map").c_str()), 0, "", true, -1), nullptr);
    visor_->Pos_Pulsado = TPointIG(400, 240);
    // The view has to be painted once before the pointer's place on the screen can be turned into
    // a position.
    host_->Pinta();
    const int antes = hub_->routes.rutas.Num_Elem();
    visor_->DlgStat = 53;
    // No element is pending, so the route starts from the pointer and not from a waypoint.
    visor_->DlgElem = nullptr;
    visor_->EndInputText(1, "nueva");
    ASSERT_EQ(hub_->routes.rutas.Num_Elem(), antes + 1);
    EXPECT_STREQ(hub_->routes.rutas.Elem(antes)->nombre.nom_fitx_ext(), "nueva.rte");
    visor_->SetEstado(ESTADO_NORMAL);
}

TEST_F(ElementosTest, TrackEditsCompletedByTheTextAnswer) {
    TVolGPS* k = Track(40);
    visor_->Reduce_Puntos_Track(k, "50");  // not fewer: nothing
    EXPECT_EQ(k->Puntos.Num_Elem(), 40);
    visor_->Reduce_Puntos_Track(k, "10");
    EXPECT_LE(k->Puntos.Num_Elem(), 12);
    // However strong the reduction, a track keeps at least its two ends.
    EXPECT_GE(k->Puntos.Num_Elem(), 2);

    const int rutas = hub_->routes.rutas.Num_Elem();
    visor_->Ruta_Desde_Track(k, "1");  // at least 3 points
    ASSERT_EQ(hub_->routes.rutas.Num_Elem(), rutas + 1);
    EXPECT_GE(hub_->routes.rutas.Elem(rutas)->Num_Balizas(), 2);

    // The speed is in the user's unit: the track lasts its length over that speed in metres a second.
    const double v = Unidades()->Convierte_a_Metrico(36.0, 3);
    ASSERT_GT(v, 0.0);
    visor_->Tiempos_Velocidad_Constante(k, "36");
    const int n = k->Puntos.Num_Elem();
    ASSERT_GE(n, 2);
    // As an example, 36 km/h is 10 metres a second, so 1000 metres would take 100 seconds.
    const double s = k->Puntos[n - 1].tiempo - k->Puntos[0].tiempo;
    EXPECT_NEAR(s * v, k->Distancia_Total(), 0.05 * k->Distancia_Total());
}

TEST_F(ElementosTest, ANewRouteAtThePointer) {
    // Without a view the pointer has no position: nothing is made.
    const int antes = hub_->routes.rutas.Num_Elem();
    // Returns 0 when nothing was made and 1 when the route exists.
    EXPECT_EQ(visor_->Nueva_Baliza_Seleccion(nullptr, "x"), 0);
    EXPECT_EQ(hub_->routes.rutas.Num_Elem(), antes);
    ASSERT_NE(visor_->Abre_Fichero(TStringNomFitx(Demo("demo_topo.map").c_str()), 0, "", true, -1), nullptr);
    visor_->Pos_Pulsado = TPointIG(400, 240);
    host_->Pinta();  // the view's transforms are made by the first paint
    const int rutas = hub_->routes.rutas.Num_Elem();
    // The text contains a step up to the parent folder; just its file name part may be used.
    ASSERT_EQ(visor_->Nueva_Baliza_Seleccion(nullptr, "../mia"), 1);
    ASSERT_EQ(hub_->routes.rutas.Num_Elem(), rutas + 1);
    TRuta* r = hub_->routes.rutas.Elem(rutas);
    ASSERT_EQ(r->Num_Balizas(), 1);
    EXPECT_STREQ(r->nombre.nom_fitx_ext(), "mia.rte");  // in the data folder, whatever the text
    EXPECT_STREQ(r->nombre.Obten_Carpeta().nom_total(),
                 TStringNomFitx(Config()->Dir_Datos(0)).Obten_Carpeta().nom_total());
    // A route named by the user does not count as new, while the unnamed one below does.
    EXPECT_FALSE(r->Flag(bNuevo));
    EXPECT_EQ(r->GetBaliza(0)->GetSubString(TBaliza::TEXTO_NOMBRE).c_str()[0], 'r');
    EXPECT_EQ(visor_->Estado, ESTADO_EDITA_PUNTOS);
    EXPECT_EQ(hub_->currentElement, r);
    // Editing goes on from the single point that was just made.
    EXPECT_EQ(visor_->Subindice_Seleccionado[0], 0);

    // A held waypoint is copied; without a name the route stays new.
    TBalizas* b = Fichero("n.wpt", {"casa"});
    ASSERT_EQ(visor_->Nueva_Baliza_Seleccion(b->GetBaliza(0), nullptr), 1);
    // The first route is still there, so the second stands one place further on.
    TRuta* s = hub_->routes.rutas.Elem(rutas + 1);
    EXPECT_STREQ(s->GetBaliza(0)->GetSubString(TBaliza::TEXTO_NOMBRE).c_str(), "casa");
    EXPECT_TRUE(s->GetBaliza(0)->coord == b->GetBaliza(0)->coord);
    EXPECT_TRUE(s->Flag(bNuevo));
}

TEST_F(ElementosTest, AWaypointsLinkOpensItsFileAndNeverAProgram) {
    TBalizas* b = Fichero("l.wpt", {"uno"});
    TBaliza* w = b->GetBaliza(0);
    const int tracks = hub_->tracks.Num_Vuelos();
    // A program, a library in quotes with arguments, and the same in upper case without quotes:
    // following these links must add no track and no route.
    for (const char* programa : {"x.exe", "\"lib.dll\" fn arg", "lib.DLL fn arg"}) {
        w->SetSubString(TBaliza::TEXTO_LINK, programa);
        Ejecuta(583, w);
        EXPECT_EQ(hub_->tracks.Num_Vuelos() + hub_->routes.rutas.Num_Elem(), tracks) << programa;
    }
    w->SetSubString(TBaliza::TEXTO_LINK, Demo("demo_drive.gpx").c_str());
    Ejecuta(583, w);
    // A GPX file can hold tracks as well as routes, so both are counted.
    EXPECT_GT(hub_->tracks.Num_Vuelos() + hub_->routes.rutas.Num_Elem(), tracks);
}

TEST_F(ElementosTest, TheFieldActionNamesTheReceiverConnection) {
    // 2900 is not handled and shows no box, while 2901 is handled and shows one.
    EXPECT_FALSE(visor_->Accion_Elemento(visor_, 2900));
    EXPECT_TRUE(cajas_.empty());
    EXPECT_TRUE(visor_->Accion_Elemento(visor_, 2901));
    ASSERT_EQ(cajas_.size(), 1u);
    // Searching backwards from position 0 can match just at the start, so this checks how the text
    // begins. 4096 is the system modal style with a plain OK button.
    EXPECT_EQ(cajas_[0].rfind("4096|", 0), 0u) << cajas_[0];
}

TEST_F(ElementosTest, ContextMenus) {
    TBalizas* b = Fichero("m.wpt", {"uno"});
    TRuta* r = Ruta("m.rte", 2);
    TVolGPS* k = Track(4);
    TVectorComandas menu;

    // No element: the position part, then 329.
    ASSERT_NE(visor_->Abre_Fichero(TStringNomFitx(Demo("demo_topo.map").c_str()), 0, "", true, -1), nullptr);
    ASSERT_FALSE(visor_->Vista_Vacia());
    // The qualified name calls the common menu and passes by the device's own version, which is
    // tested further down with the plain name.
    visor_->TVisor_QuorvGPS_Comun::Menu_Contextual(menu, 0, nullptr);
    EXPECT_EQ(Ids(menu), (std::vector<int>{-1, 10, 805, 10, 329}));
    ASSERT_NE(menu[0]->Sub(), nullptr);
    EXPECT_EQ(Ids(*menu[0]->Sub()), (std::vector<int>{450, 868, 2214, 1101}));
    EXPECT_STREQ(menu[0]->nombre.c_str(), "Position..");
    // The list form leaves 329 out; no position part and no element gives an empty menu.
    visor_->TVisor_QuorvGPS_Comun::Menu_Contextual(menu, 0x04, nullptr);
    EXPECT_EQ(Ids(menu), (std::vector<int>{-1, 10, 805, 10}));
    visor_->TVisor_QuorvGPS_Comun::Menu_Contextual(menu, 0x80, nullptr);
    EXPECT_EQ(menu.Numero(), 0);

    // Each kind: the position part (a waypoint without the chart symbol lacks 450), then its own.
    struct Caso {
        TElementoGPS* e;
        int sub;  // entries of the position sub-menu
    };
    for (const Caso& c : {Caso{b->GetBaliza(0), 3}, Caso{r, 4}, Caso{k, 4}, Caso{b, 0}}) {
        visor_->TVisor_QuorvGPS_Comun::Menu_Contextual(menu, 0, c.e);
        TVectorComandas propio;
        c.e->SetMenuPopup(propio, 0, -1);
        const std::vector<int> ids = Ids(menu);
        // With the position part, four entries (-1, 10, 805, 10) come before the element's own;
        // without it there are three. So 805 is two places before the element's first entry in
        // both cases: index 2 or index 1.
        const int posicion = c.sub ? 4 : 3;
        ASSERT_EQ(ids.size(), static_cast<size_t>(posicion + propio.Numero()));
        if (c.sub) {
            EXPECT_EQ(menu[0]->Sub()->Numero(), c.sub);
        }
        EXPECT_EQ(ids[posicion - 2], 805);
        for (int i = 0; i < propio.Numero(); ++i) EXPECT_EQ(ids[posicion + i], propio[i]->comanda);
        // Only the element's own.
        visor_->TVisor_QuorvGPS_Comun::Menu_Contextual(menu, 0x02, c.e);
        // Emptied before it is filled again, so the entries of the first fill cannot count.
        propio.Vacia();
        c.e->SetMenuPopup(propio, 0x02, -1);
        EXPECT_EQ(Ids(menu), Ids(propio));
    }

    // The device menu: built for the selected element, empty for an unknown element or on request.
    hub_->currentElement = r;
    visor_->Menu_Contextual(menu, 0x02, nullptr);
    TVectorComandas propio;
    r->SetMenuPopup(propio, 0x02, visor_->Subindice_Seleccionado[0]);
    EXPECT_EQ(menu.Numero(), propio.Numero());
    // Belongs to no collection of the hub, so the viewer does not know it.
    TVolGPS suelto(nullptr);
    visor_->Menu_Contextual(menu, 0, &suelto);
    EXPECT_EQ(menu.Numero(), 0);
    visor_->Menu_Contextual(menu, 0x10, r);
    EXPECT_EQ(menu.Numero(), 0);

    // Editing a route with a waypoint of a file under the pointer: 805 first, 1609 second, 456 last.
    visor_->SetEstado(ESTADO_EDITA_PUNTOS);
    // This waypoint belongs to a waypoint file and not to the route being edited, which is what
    // brings in 456.
    visor_->Elemento_Resaltado = b->GetBaliza(0);
    visor_->Menu_Contextual(menu, 0, nullptr);
    std::vector<int> ids = Ids(menu);
    ASSERT_GE(ids.size(), 3u);
    EXPECT_EQ(ids[0], 805);
    EXPECT_EQ(ids[1], 1609);
    EXPECT_EQ(ids.back(), 456);
    // Now a point of the edited route itself, so 456 must no longer close the menu.
    visor_->Elemento_Resaltado = r->GetBaliza(0);
    visor_->Menu_Contextual(menu, 0, nullptr);
    EXPECT_NE(Ids(menu).back(), 456);
    visor_->SetEstado(ESTADO_NORMAL);
    // Cleared so that the pages below are built without a waypoint under the pointer.
    visor_->Elemento_Resaltado = nullptr;

    // The list pages.
    TVectorComandas lista;
    visor_->Get_Context_Menu_List(0, r, lista);
    EXPECT_EQ(lista.Numero(), 0);
    visor_->Get_Context_Menu_List(3, r, lista);
    ids = Ids(lista);
    ASSERT_GE(ids.size(), 4u);
    EXPECT_EQ((std::vector<int>(ids.begin(), ids.begin() + 3)), (std::vector<int>{803, 801, 10}));
    EXPECT_EQ(ids.back(), 123);
    lista.Vacia();
    visor_->Get_Context_Menu_List(2, b, lista);
    ids = Ids(lista);
    // For a waypoint file the file commands close the menu, so 123 cannot be the last entry as it
    // is for the route. The count below checks that it is there exactly once.
    EXPECT_EQ((std::vector<int>(ids.end() - 4, ids.end())), (std::vector<int>{10, 406, 407, 403}));
    int veces = 0;
    for (int id : ids) veces += id == 123;
    EXPECT_EQ(veces, 1);
}

TEST_F(ElementosTest, AnEmptyViewGivesNoPositionMenu) {
    ASSERT_TRUE(visor_->Vista_Vacia());
    TVectorComandas menu;
    // An entry put in beforehand, to show that the call empties the menu it is given.
    menu.Anyade_Comanda(10);
    visor_->TVisor_QuorvGPS_Comun::Menu_Contextual(menu, 0, nullptr);
    EXPECT_EQ(menu.Numero(), 0);
    // The element-only menu needs no view.
    TVolGPS* k = Track(3);
    visor_->TVisor_QuorvGPS_Comun::Menu_Contextual(menu, 0x02, k);
    EXPECT_GT(menu.Numero(), 0);
}

}  // namespace

TEST_F(ElementosTest, ANewWaypointAtAnAddressTakesItAsItsDescription) {
    ASSERT_NE(visor_->Abre_Fichero(TStringNomFitx(Demo("monaco.mpvf").c_str()), 0, "", true, -1), nullptr);
    // Made without waypoints, so the first new one has index 0 and is used again at the end.
    TBalizas* b = Fichero("direcciones.wpt", {});
    struct {
        double lon, lat;
        const char* calle;  // null: no description
    } casos[] = {
        {7.4211587, 43.7367444, "Rue Grimaldi"},  // where the address search places that street
        {7.4600, 43.7000, nullptr},               // at sea, in no city
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.lat);
        const int antes = b->Num_Balizas();
        // With no waypoint to copy, the description has to come from the address search at that
        // position.
        visor_->Nueva_Baliza_GeoCode(b, Punto(c.lon, c.lat), nullptr);
        ASSERT_EQ(b->Num_Balizas(), antes + 1);
        const std::string d = b->GetBaliza(antes)->GetSubString(TBaliza::TEXTO_DESCRIPCION).c_str();
        if (!c.calle) {
            EXPECT_EQ(d, "");
            continue;
        }
        // The city first, then the street: the street runs through more than one city's box.
        const size_t k = d.find(c.calle);
        EXPECT_NE(k, std::string::npos) << d;
        // Found, but not at the very start: some text has to stand before the street.
        EXPECT_GT(k, 0u) << d;
    }
    // A copy keeps the description it had.
    TBaliza* w = b->GetBaliza(0);
    w->SetSubString(TBaliza::TEXTO_DESCRIPCION, "mine");
    // The same position as the first case, where the search does find an address; the copied
    // "mine" must not be replaced by it.
    visor_->Nueva_Baliza_GeoCode(b, Punto(7.4211587, 43.7367444), w);
    EXPECT_STREQ(b->GetBaliza(b->Num_Balizas() - 1)->GetSubString(TBaliza::TEXTO_DESCRIPCION).c_str(), "mine");
}
