// The data hub: its element factory and admission, look-ups, the aliveness test, message-box
// routing, the window poster under many threads, and saving, renaming and the vanished-file sweep.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "base/files/fitx_utils.h"
#include "base/services/servicios.h"
#include "base/tests/carpeta_prueba.h"
#include "elements/elementos_inicio.h"
#include "elements/exchange/intercambio.h"
#include "elements/ficheros/ficheros_elementos.h"
#include "engine/datos/datos_quorvgps.h"
#include "engine/tests/prueba_engine.h"
#include "engine/tests/prueba_hub.h"
#include "geodesy/datums.h"
#include "geodesy/polyline/polilinea.h"
#include "platform/caja_mensaje.h"
#include "platform/window/ventana_ui.h"

namespace {

// Every message goes straight to the window's default handling. The tests below need windows with
// an identity and a queue, not windows that react to anything.
intptr_t Proc_Datos(void*, plat::TVentanaUI* v, uint32_t m, intptr_t a, intptr_t b) {
    return v->Proc_Defecto(m, a, b);
}

class Datos : public HubPrueba {
  protected:
    // A waypoint file of one waypoint under the hub, named as given.
    TBalizas* Fichero_Balizas(const std::string& nombre) {
        // The file starts without a parent and is handed to the hub, so the pointer returned is a
        // borrowed one: a test must not delete it, and it goes stale once the hub removes the
        // file.
        auto* b = new TBalizas(nullptr, 0);
        b->nombre.Set_nom_total(nombre.c_str());
        auto* w = new TBaliza(b);
        w->nombre.Set_nom_total("Cairn");
        w->CoordPtr(0)->lon = 12345678;
        w->CoordPtr(0)->lat = 45678901;
        b->Anyade_Baliza(w, -1, false);
        // EXPECT and not ASSERT, because a fatal gtest assertion returns without a value and would
        // not compile in a function that returns a pointer.
        EXPECT_TRUE(hub->Anyade_Objeto(b));
        return b;
    }
};

// ---- factory and admission ------------------------------------------------------------------------

TEST_F(Datos, TheFactoryMakesEachTypeUnderItsParentAndNothingElse) {
    struct Caso {
        int tipo;
        bool hecho;
    };
    // The accepted numbers are not one range: 0 to 3, 7 and 60 give an element, while 4, 5, 6, 8
    // and 255 give null. A new type in the factory needs its row here.
    for (const Caso c : {Caso{0, true},
                         {1, true},
                         {2, true},
                         {3, true},
                         {7, true},
                         {60, true},
                         {4, false},
                         {5, false},
                         {6, false},
                         {8, false},
                         {255, false}}) {
        // The caller owns what the factory returns. The parent passed in is just recorded in the
        // element, so each one is freed at the end of its pass.
        std::unique_ptr<TElementoGPS> e(TDatos_QuorvGPS::CreaElementoGPS(c.tipo, raiz.get()));
        ASSERT_EQ(e != nullptr, c.hecho) << c.tipo;
        // For the refused types null is the right answer, and the checks below would read through
        // it.
        if (!e) continue;
        EXPECT_EQ(e->Tipo_Obj(), c.tipo);
        EXPECT_EQ(e->GetPadre(), raiz.get());
    }
    // A null parent is accepted too. The casts check the real class behind the number, which
    // Tipo_Obj() alone would not prove.
    std::unique_ptr<TElementoGPS> t(TDatos_QuorvGPS::CreaElementoGPS(0, nullptr));
    EXPECT_NE(dynamic_cast<TVolGPS*>(t.get()), nullptr);
    std::unique_ptr<TElementoGPS> p(TDatos_QuorvGPS::CreaElementoGPS(7, nullptr));
    EXPECT_NE(dynamic_cast<TPolilineaCoords*>(p.get()), nullptr);
    std::unique_ptr<TElementoGPS> f(TDatos_QuorvGPS::CreaElementoGPS(3, raiz.get()));
    EXPECT_EQ(static_cast<TBalizas*>(f.get())->Num_Balizas(), 0);
}

TEST_F(Datos, AnUnnamedWaypointFileReplacesTheDefaultOneAndGetsTheNewName) {
    // The unnamed, empty file the collection holds while there is no other.
    hub->waypointFiles.ficheros.Inserta(new TBalizas(&hub->waypointFiles, 0));
    // The count tells replacing from joining: 1 with the default file, still 1 after the unnamed
    // file is added, then 2 once b.wpt comes in.
    ASSERT_EQ(hub->waypointFiles.Num_Ficheros(), 1);
    auto* b = new TBalizas(nullptr, 0);
    ASSERT_TRUE(hub->Anyade_Objeto(b));
    ASSERT_EQ(hub->waypointFiles.Num_Ficheros(), 1);
    EXPECT_EQ(hub->waypointFiles.Fichero(0), b);
    EXPECT_EQ(b->GetPadre(), &hub->waypointFiles);
    EXPECT_FALSE(b->nombre.IsEmpty());
    // A second file joins the first.
    auto* c = new TBalizas(nullptr, 0);
    c->nombre.Set_nom_total(Ruta("b.wpt").c_str());
    ASSERT_TRUE(hub->Anyade_Objeto(c));
    EXPECT_EQ(hub->waypointFiles.Num_Ficheros(), 2);
    // Tracks and routes go to theirs; a waypoint is refused and stays the caller's.
    auto* t = new TVolGPS(nullptr);
    ASSERT_TRUE(hub->Anyade_Objeto(t));
    EXPECT_EQ(hub->Busca_Track(t), t);
    EXPECT_EQ(t->GetPadre(), &hub->tracks);
    auto* r = new TRuta(nullptr);
    ASSERT_TRUE(hub->Anyade_Objeto(r));
    EXPECT_EQ(hub->Busca_Ruta(r), r);
    // This waypoint may live on the stack just because the hub refuses it. An admitted element
    // belongs to the hub, as the ones made with new above do.
    TBaliza w(nullptr);
    EXPECT_FALSE(hub->Anyade_Objeto(&w));
}

TEST_F(Datos, CreaLeeAnyadeReportsEachFailureAndLeavesNothingBehind) {
    DString error;
    // Type 8 is one the factory refuses, so the call stops before the file name matters and gives
    // this fixed text as its error.
    EXPECT_EQ(hub->Crea_Lee_Anyade(8, TStringNomFitx(Ruta("x.map").c_str()), nullptr, error, false), nullptr);
    EXPECT_STREQ(error.c_str(), "Fallo en DatosC->CreaElementoGPS");
    // Emptied so that the check after the next call proves that the failed read wrote a message of
    // its own, and not that the first text was still there.
    error = "";
    EXPECT_EQ(hub->Crea_Lee_Anyade(3, TStringNomFitx(Ruta("missing.gpx").c_str()), nullptr, error, false),
              nullptr);
    EXPECT_FALSE(error.IsEmpty());
    // The element made for the missing file was dropped after the failed read, not left in the
    // collection half made.
    EXPECT_EQ(hub->waypointFiles.Num_Ficheros(), 0);
    // A waypoint is read but no collection takes it.
    TBalizas b(nullptr, 0);
    b.nombre.Set_nom_total(Ruta("one.gpx").c_str());
    auto* w = new TBaliza(&b);
    w->CoordPtr(0)->lat = 1000000;
    b.Anyade_Baliza(w, -1, false);
    DString e2;
    // The file is written from a local object that the hub does not know. The look-up at the end
    // can therefore find nothing but the element that Crea_Lee_Anyade read and added.
    ASSERT_TRUE(b.GravateComo(b.nombre, e2, nullptr, nullptr)) << e2.c_str();
    TElementoGPS* f = hub->Crea_Lee_Anyade(3, b.nombre, nullptr, error, false);
    ASSERT_NE(f, nullptr) << error.c_str();
    EXPECT_EQ(hub->Busca_Elemento_Por_Fichero(b.nombre), f);
}

TEST_F(Datos, BuscaOCreaTrackOfAMissingFileMakesAnEmptyRecordingTrack) {
    // Both widths must be in the settings before the track is made, since a new recording track
    // takes them from there: 7.5 into Grosor_Metros and 4 into Grosor. The two keys are spelled
    // differently and have to stay as they stand.
    Config_EscribeString("TiempoReal", "Espesor_m_Track_MovingMap", "7.5");
    Config_EscribeInt("TiempoReal", "Espesor__Track_Movingmap", 4);
    const TStringNomFitx f(Ruta("log.trk").c_str());
    TVolGPS* t = hub->Busca_o_Crea_Track(f);
    ASSERT_NE(t, nullptr);
    // A missing file is no failure on this path, unlike in Crea_Lee_Anyade: the track comes back
    // with no points, but already named and held by the hub.
    EXPECT_EQ(t->Puntos.Num_Elem(), 0);
    EXPECT_FLOAT_EQ(t->Grosor_Metros, 7.5f);
    EXPECT_EQ(t->Grosor, 4);
    EXPECT_STREQ(t->nombre.nom_total(), f.nom_total());
    EXPECT_EQ(hub->Busca_Track(t), t);
    // The same name, whatever its case, finds it again.
    std::string otra = Ruta("LOG.TRK");
    // The same pointer and a count of 1 together show that the second call found the track and did
    // not add a twin under the other spelling.
    EXPECT_EQ(hub->Busca_o_Crea_Track(TStringNomFitx(otra.c_str())), t);
    EXPECT_EQ(hub->tracks.Num_Vuelos(), 1);
}

TEST_F(Datos, OpenedFilesBecomeTheHubsKindsAndTheMemoryCountsThem) {
    // Crea_Elemento_Fichero takes no hub argument, yet its answer depends on a living hub: a
    // TVolGPS here, and null for the same call after hub.reset() below.
    std::unique_ptr<TElementoGPS> t(Crea_Elemento_Fichero(TOG_Track));
    EXPECT_NE(dynamic_cast<TVolGPS*>(t.get()), nullptr);
    const int64_t antes = hub->Memoria_Usada();
    EXPECT_GE(antes, static_cast<int64_t>(sizeof(TDatos_QuorvGPS)));
    auto* v = new TVolGPS(nullptr);
    // A thousand points give the track some weight of its own, so the total has to rise clearly
    // once the hub holds it.
    for (int i = 0; i < 1000; ++i) v->Puntos.Anyade_Nuevo()->tiempo = i + 1.0;
    ASSERT_TRUE(hub->Anyade_Objeto(v));
    EXPECT_GT(hub->Memoria_Usada(), antes);
    // The hub goes here and takes the track v with it, so nothing after this line may use v.
    hub.reset();
    std::unique_ptr<TElementoGPS> r(Crea_Elemento_Fichero(TOG_Track));
    EXPECT_EQ(r, nullptr);
}

// ---- aliveness and look-ups -----------------------------------------------------------------------

TEST_F(Datos, EsElementoConocidoFollowsWhatTheHubHolds) {
    EXPECT_FALSE(hub->Es_Elemento_Conocido(nullptr));
    // The hub's own six collections count as known even while they are empty. The casts give the
    // list a single element type, which the braces need.
    for (const TElementoGPS* c :
         {static_cast<TElementoGPS*>(&hub->mapSet), static_cast<TElementoGPS*>(&hub->waypointFiles),
          static_cast<TElementoGPS*>(&hub->elevationModels), static_cast<TElementoGPS*>(&hub->routes),
          static_cast<TElementoGPS*>(&hub->tracks), static_cast<TElementoGPS*>(&hub->fleet)})
        EXPECT_TRUE(hub->Es_Elemento_Conocido(c));
    TBalizas* b = Fichero_Balizas(Ruta("a.wpt"));
    TElementoGPS* w = b->balizas.Elem(0);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(hub->Es_Elemento_Conocido(b));
    EXPECT_TRUE(hub->Es_Elemento_Conocido(w));
    EXPECT_EQ(hub->Busca_Baliza(w), w);
    EXPECT_EQ(hub->Busca_Fichero_Balizas(b), b);
    // An element that the hub does not hold, unless it is the current one.
    TBaliza suelta(nullptr);
    EXPECT_FALSE(hub->Es_Elemento_Conocido(&suelta));
    EXPECT_EQ(hub->Busca_Baliza(&suelta), nullptr);
    hub->currentElement = &suelta;
    EXPECT_TRUE(hub->Es_Elemento_Conocido(&suelta));
    // Cleared before the local waypoint goes out of scope, or the hub would be left with the
    // address of a dead object.
    hub->currentElement = nullptr;
    // After the removal this pointer is good for its address alone. Es_Elemento_Conocido has to
    // compare addresses with what the hub holds and must not read through the one it is asked
    // about.
    const TElementoGPS* borrado = b;
    hub->waypointFiles.Elimina_Fichero(0);
    EXPECT_FALSE(hub->Es_Elemento_Conocido(borrado));
}

// ---- message boxes --------------------------------------------------------------------------------

struct TLlamadaCaja {
    std::string texto, caption;
    int estilo = -1, n = -1, llamadas = 0;
};
// The first argument is the pointer registered along with the callback. The answer 6 differs from
// the 1 of a hidden box, so the value MessageBox returns tells which way the message went.
int Caja_Host(void* c, const char* texto, const char* caption, int estilo, int n, TCallbackQuorv*) {
    auto& l = *static_cast<TLlamadaCaja*>(c);
    l.texto = texto;
    l.caption = caption;
    l.estilo = estilo;
    l.n = n;
    ++l.llamadas;
    return 6;
}

TEST_F(Datos, MessageBoxesGoToTheHostUnlessHiddenOrForAnotherWindow) {
    TLogPrueba log;
    TLlamadaCaja host;
    hub->SetCallbackMessageBox(&Caja_Host, &host);
    // Bit 30 answers OK, showing and logging nothing.
    EXPECT_EQ(hub->MessageBox("quiet", "t", kMB_SinMostrar | 4), 1);
    EXPECT_EQ(host.llamadas, 0);
    EXPECT_TRUE(log.Lineas().empty());
    EXPECT_EQ(hub->MessageBox("Save?", "Zelnor", 4, 9), 6);
    EXPECT_EQ(host.llamadas, 1);
    EXPECT_EQ(host.texto, "Save?");
    EXPECT_EQ(host.caption, "Zelnor");
    EXPECT_EQ(host.estilo, 4);
    EXPECT_EQ(host.n, 9);
    EXPECT_TRUE(log.Contiene("MessageBox Save?"));
    // The opener's own messages take the same way.
    FicherosElementos()->Mensaje("from the opener", "c", 0);
    EXPECT_EQ(host.llamadas, 2);
    EXPECT_EQ(host.texto, "from the opener");
    // A dialog owned by another window than the main one goes to the system's box.
    plat::TOpcionesVentanaUI o;
    std::unique_ptr<plat::TVentanaUI> principal(plat::TVentanaUI::Crea(o, "main", &Proc_Datos, nullptr));
    std::unique_ptr<plat::TVentanaUI> otra(plat::TVentanaUI::Crea(o, "other", &Proc_Datos, nullptr));
    ASSERT_TRUE(principal && otra);
    // The route depends on two windows, the main one and the owner of dialogs. When they differ
    // the system answers, here with kIDOK and the host's count still at 2; when they are the same
    // the host is called again and the count becomes 3.
    hub->Pon_Ventana_Principal(principal.get());
    hub->Set_Ventana_Dialogos(otra.get());
    EXPECT_EQ(hub->MessageBox("system", "c", 0), plat::kIDOK);
    EXPECT_EQ(host.llamadas, 2);
    hub->Set_Ventana_Dialogos(principal.get());
    hub->MessageBox("host again", "c", 0);
    EXPECT_EQ(host.llamadas, 3);
    // The hub holds the address of the local host, so the callback is taken out before that object
    // goes.
    hub->SetCallbackMessageBox(nullptr, nullptr);
}

// ---- the window poster ----------------------------------------------------------------------------

TEST_F(Datos, ABurstOfRealTimeMessagesLeavesAtMostOneQueued) {
    // There is no poster until the hub is given a main window.
    EXPECT_EQ(hub->eventPoster, nullptr);
    plat::TOpcionesVentanaUI o;
    std::unique_ptr<plat::TVentanaUI> v(plat::TVentanaUI::Crea(o, "main", &Proc_Datos, nullptr));
    ASSERT_TRUE(v);
    hub->Pon_Ventana_Principal(v.get());
    ASSERT_NE(hub->eventPoster, nullptr);
    std::atomic<int> enviados{0};
    std::vector<std::thread> hilos;
    for (int i = 0; i < 8; ++i)
        hilos.emplace_back([&] {
            // Eight threads make 8,000 attempts in all while nobody empties the queue, so they
            // compete for the one free place.
            for (int k = 0; k < 1000; ++k)
                if (hub->eventPoster->PostEventoSinRepetir(kMsgTiempoReal, 4, 0)) ++enviados;
        });
    // All threads must be done before the queue is counted, or a late post could slip in behind
    // the loop below.
    for (auto& h : hilos) h.join();
    EXPECT_GE(enviados.load(), 1);
    int en_cola = 0;
    plat::TMensaje m;
    // Peek with true takes each message out, so the loop ends on an empty queue. Other messages
    // the window may have received are passed over and not counted.
    while (v->Peek(m, true))
        if (m.mensaje == kMsgTiempoReal) ++en_cola;
    EXPECT_EQ(en_cola, 1);
    // Once taken, the next one is queued again, and a plain post always queues.
    EXPECT_TRUE(hub->eventPoster->Envia_Unico(kMsgTiempoReal, 4, 0));
    // The message of the line before is still waiting, so the single post is refused, while the
    // plain post after it is queued all the same.
    EXPECT_FALSE(hub->eventPoster->Envia_Unico(kMsgTiempoReal, 4, 0));
    EXPECT_TRUE(hub->eventPoster->Envia(kMsgTiempoReal, 4, 0));
}

// A window that goes while a real-time thread posts: the poster the thread holds is aimed at no
// window first, and the posts that follow answer false instead of reaching the freed window.
TEST_F(Datos, AWindowLetGoUnderAPostingThreadIsNeverPostedToAgain) {
    plat::TOpcionesVentanaUI o;
    std::unique_ptr<plat::TVentanaUI> v(plat::TVentanaUI::Crea(o, "main", &Proc_Datos, nullptr));
    ASSERT_TRUE(v);
    hub->Pon_Ventana_Principal(v.get());
    // The thread works with this bare pointer, so the hub must keep the same poster object when
    // the window is let go. Replacing it would leave the thread with a freed one.
    TEventoGPS* poster = hub->eventPoster.get();
    ASSERT_NE(poster, nullptr);
    std::atomic<bool> fin{false};
    std::atomic<int> tras{0};
    std::atomic<bool> suelta{false};
    std::thread hilo([&] {
        while (!fin) {
            // Read before the post, so that a refusal is counted just when the window had already
            // been let go as the post began.
            const bool antes = suelta.load();
            if (!poster->Envia(kMsgTiempoReal, 1, 0) && antes) ++tras;
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The order matters: first the poster loses its window, then the flag tells the thread, and
    // the window is freed last. Freeing it first would let a post reach a dead window.
    hub->Pon_Ventana_Principal(nullptr);
    suelta = true;
    // The thread keeps the same poster, and the window goes while it posts.
    EXPECT_EQ(hub->eventPoster.get(), poster);
    v.reset();
    // Gives the thread time to post after the window is gone. Without such posts tras could stay
    // at 0 and the test would prove nothing.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    fin = true;
    hilo.join();
    EXPECT_GT(tras.load(), 0);
}

// ---- saving ---------------------------------------------------------------------------------------

TEST_F(Datos, TheSaveListTakesModifiedFilesTracksAndRoutesInOrderWithoutLiveLogs) {
    TBalizas* b1 = Fichero_Balizas(Ruta("a.wpt"));
    TBalizas* b2 = Fichero_Balizas(Ruta("b.wpt"));
    auto* t = new TVolGPS(nullptr);
    auto* log = new TVolGPS(nullptr);
    auto* r = new TRuta(nullptr);
    auto* r2 = new TRuta(nullptr);
    for (TElementoGPS* e : {static_cast<TElementoGPS*>(r), static_cast<TElementoGPS*>(t),
                            static_cast<TElementoGPS*>(log), static_cast<TElementoGPS*>(r2)})
        ASSERT_TRUE(hub->Anyade_Objeto(e));
    // A track still being recorded is left out of the list even when modified. With b1 unmodified
    // as well, four of the six elements remain.
    log->Es_Active_Log = 1;
    for (TElementoGPS* e :
         {static_cast<TElementoGPS*>(b1), static_cast<TElementoGPS*>(b2), static_cast<TElementoGPS*>(t),
          static_cast<TElementoGPS*>(log), static_cast<TElementoGPS*>(r), static_cast<TElementoGPS*>(r2)})
        e->Set_Flag(bModificado, true);
    b1->Set_Flag(bModificado, false);
    // The list merely points at elements that the hub keeps; l2 below names the same ones again.
    VectorP<TElementoGPS> l(10, 10, false);
    hub->GetElemParaGuardar(l);
    ASSERT_EQ(l.Num_Elem(), 4);
    // The order goes by kind first, files, tracks and routes, and then by the order of adding.
    // That is why t comes before r, although r was added first.
    EXPECT_EQ(l.Elem(0), b2);
    EXPECT_EQ(l.Elem(1), t);
    EXPECT_EQ(l.Elem(2), r);
    EXPECT_EQ(l.Elem(3), r2);
    // Detached from its mobile, the log is listed.
    log->Es_Active_Log = 0;
    VectorP<TElementoGPS> l2(10, 10, false);
    hub->GetElemParaGuardar(l2);
    EXPECT_EQ(l2.Num_Elem(), 5);
}

TEST_F(Datos, AutosaveSavesOnlyTheFilesMarkedForIt) {
    EXPECT_FALSE(hub->Guarda_Elementos_autoguardar());
    TBalizas* a = Fichero_Balizas(Ruta("a.gpx"));
    TBalizas* b = Fichero_Balizas(Ruta("b.gpx"));
    a->Set_Flag(bModificado, true);
    b->Set_Flag(bModificado, true);
    // Modified is not enough: without bAutoguardar nothing is written and the answer is false. It
    // turns true once a file was saved.
    EXPECT_FALSE(hub->Guarda_Elementos_autoguardar());
    EXPECT_FALSE(TFitxUtils::Verifica_Existencia_Archivo(a->nombre));
    a->Set_Flag(bAutoguardar, true);
    EXPECT_TRUE(hub->Guarda_Elementos_autoguardar());
    EXPECT_TRUE(TFitxUtils::Verifica_Existencia_Archivo(a->nombre));
    EXPECT_FALSE(TFitxUtils::Verifica_Existencia_Archivo(b->nombre));
    EXPECT_FALSE(a->Modificado());
    VectorP<TElementoGPS> l(10, 10, false);
    hub->GetElemParaGuardar(l);
    ASSERT_EQ(l.Num_Elem(), 1);
    EXPECT_EQ(l.Elem(0), b);
    // Saving cleared the modified flag of a, and b was not marked, so a second pass finds nothing
    // to do even though b still has changes.
    EXPECT_FALSE(hub->Guarda_Elementos_autoguardar());
}

TEST_F(Datos, RenamingKeepsTheFolderAndTheExtensionUnlessGivenOne) {
    auto* t = new TVolGPS(nullptr);
    t->nombre.Set_nom_total(Ruta("Trip.gpx").c_str());
    for (int i = 0; i < 3; ++i) {
        TPuntVol& p = *t->Puntos.Anyade_Nuevo();
        p.coord.lon = 1000000 + i * 1000;
        p.coord.lat = 45000000;
        p.tiempo = 1700000000 + i;
        p.Set_Continua(true);
    }
    ASSERT_TRUE(hub->Anyade_Objeto(t));
    VectorP<TElementoGPS> l(2, 2, false);
    l.Inserta(t);
    // Saved first so that there is an old file on disk; the checks on Trip.gpx below would
    // otherwise pass without anything having been removed.
    ASSERT_TRUE(hub->Guarda_Elementos(l, false));
    ASSERT_TRUE(TFitxUtils::Verifica_Existencia_Archivo(t->nombre));
    EXPECT_TRUE(hub->Renombra_Fichero(t, "Holiday"));
    EXPECT_EQ(std::string(t->nombre.nom_total()), Ruta("Holiday.gpx"));
    // The content is checked along with the name: <gpx here and <kml below show that the second
    // rename converted the track and did not just change the ending.
    EXPECT_NE(Texto(Ruta("Holiday.gpx")).find("<gpx"), std::string::npos);
    EXPECT_FALSE(TFitxUtils::Verifica_Existencia_Archivo(TStringNomFitx(Ruta("Trip.gpx").c_str())));
    // Another extension is another format, written before the old file goes.
    EXPECT_TRUE(hub->Renombra_Fichero(t, "Holiday.kml"));
    EXPECT_EQ(std::string(t->nombre.nom_total()), Ruta("Holiday.kml"));
    EXPECT_NE(Texto(Ruta("Holiday.kml")).find("<kml"), std::string::npos);
    EXPECT_FALSE(TFitxUtils::Verifica_Existencia_Archivo(TStringNomFitx(Ruta("Holiday.gpx").c_str())));
}

TEST_F(Datos, ARenameThatCannotBeWrittenKeepsTheOldFileAndName) {
    TLogPrueba log;
    TBalizas* b = Fichero_Balizas(Ruta("Trip.gpx"));
    VectorP<TElementoGPS> l(2, 2, false);
    l.Inserta(b);
    ASSERT_TRUE(hub->Guarda_Elementos(l, false));
    const std::string antes = b->nombre.nom_total();
    // A new name has to be a plain file name. Either kind of slash, a control character such as a
    // tab, or an empty text is refused before anything changes.
    for (const char* malo : {"../x", "a/b", "a\\b", "x\ty", ""}) {
        EXPECT_FALSE(hub->Renombra_Fichero(b, malo)) << malo;
        EXPECT_EQ(std::string(b->nombre.nom_total()), antes);
    }
    EXPECT_FALSE(TFitxUtils::Verifica_Existencia_Archivo(TStringNomFitx(Ruta("x.gpx").c_str())));
    // No waypoint-file writer makes KML: the save fails, is reported and logged, and the old file stays.
    EXPECT_FALSE(hub->Renombra_Fichero(b, "Holiday.kml"));
    EXPECT_EQ(std::string(b->nombre.nom_total()), antes);
    EXPECT_TRUE(TFitxUtils::Verifica_Existencia_Archivo(b->nombre));
    EXPECT_TRUE(log.Contiene("Renombra_Fichero: saving failed " + Ruta("Holiday.kml")));
    // Another file of the new name is never replaced.
    {
        FILE* f = std::fopen(Ruta("Taken.gpx").c_str(), "w");
        ASSERT_NE(f, nullptr);
        // The known content would reveal a write over this file. "Taken" gets the old extension,
        // so the rename aims at exactly this Taken.gpx.
        std::fputs("kept", f);
        std::fclose(f);
    }
    EXPECT_FALSE(hub->Renombra_Fichero(b, "Taken"));
    EXPECT_EQ(std::string(b->nombre.nom_total()), antes);
    EXPECT_EQ(Texto(Ruta("Taken.gpx")), "kept");
    EXPECT_TRUE(log.Contiene("Renombra_Fichero: file exists " + Ruta("Taken.gpx")));
    // Read-only: nothing happens.
    b->Set_Flag(bSoloLectura, true);
    hub->Renombra_Fichero(b, "Other");
    EXPECT_EQ(std::string(b->nombre.nom_total()), antes);
}

TEST_F(Datos, ARemovedCardTakesOnlyTheElementsThatLivedOnIt) {
    const std::string tarjeta = Ruta("card");
    ASSERT_TRUE(plat::Crea_Carpeta(tarjeta.c_str()));
    TBalizas* en_tarjeta = Fichero_Balizas(tarjeta + "/a.gpx");
    TBalizas* fuera = Fichero_Balizas(Ruta("b.gpx"));
    TBalizas* cambiado = Fichero_Balizas(tarjeta + "/c.gpx");
    // A file that was never saved has nothing on disk either. The bNuevo flag sets it apart from
    // one whose file has vanished.
    auto* nunca = new TBalizas(nullptr, 0);
    nunca->nombre.Set_nom_total("New.gpx");
    nunca->Set_Flag(bNuevo, true);
    ASSERT_TRUE(hub->Anyade_Objeto(nunca));
    VectorP<TElementoGPS> l(4, 4, false);
    for (TBalizas* b : {en_tarjeta, fuera, cambiado}) l.Inserta(b);
    ASSERT_TRUE(hub->Guarda_Elementos(l, false));
    TVolGPS* t = hub->Busca_o_Crea_Track(TStringNomFitx((tarjeta + "/t.trk").c_str()));
    DString error;
    ASSERT_TRUE(t->GravateComo(t->nombre, error, nullptr, nullptr)) << error.c_str();
    t->TeGuarde();
    // Changed after its save, so memory holds the only copy of the change once the card is gone.
    // The sweep must keep such an element.
    cambiado->Set_Flag(bModificado, true);
    // The sweep has to clear this pointer as well: the current element counts as known whatever
    // the collections hold, so a stale one would make the checks below fail.
    hub->currentElement = en_tarjeta;
    ASSERT_EQ(std::system(("rm -rf '" + tarjeta + "'").c_str()), 0);
    // Copied before the sweep, because the elements may be freed by it and their addresses are all
    // that can be used afterwards.
    const TElementoGPS* ido = en_tarjeta;
    const TElementoGPS* ido_t = t;
    hub->Elimina_Ficheros_Desaparecidos();
    EXPECT_EQ(hub->currentElement, nullptr);
    EXPECT_FALSE(hub->Es_Elemento_Conocido(ido));
    EXPECT_FALSE(hub->Es_Elemento_Conocido(ido_t));
    EXPECT_EQ(hub->tracks.Num_Vuelos(), 0);
    // Four files were added and just the unmodified one on the card goes, which leaves the one
    // outside, the changed one and the new one.
    ASSERT_EQ(hub->waypointFiles.Num_Ficheros(), 3);
    EXPECT_TRUE(hub->Es_Elemento_Conocido(fuera));
    EXPECT_TRUE(hub->Es_Elemento_Conocido(cambiado));
    EXPECT_TRUE(hub->Es_Elemento_Conocido(nunca));
}

}  // namespace
