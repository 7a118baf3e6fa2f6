// The command layer: the two dispatch levels, the state query's framework and the shared
// operations that close elements.
#include <cmath>
#include <stdexcept>
#include <string>

#include "elements/contenedor/contenedor.h"
#include "elements/model/flags_elemento.h"
#include "elements/waypoints/baliza.h"
#include "elements/waypoints/balizas.h"
#include "engine/interfaz/engine_interface.h"
#include "tracks/vol_gps.h"
#include "platform/clock.h"
#include "viewer/visor/tests/prueba_visor.h"

namespace {

// Never returns a value: the throw stands in for a command handler that fails midway. Its
// signature is the one Pon_Accion_Comanda accepts, so the same function can be registered at
// either dispatch level.
int Lanza(TVisor_QuorvGPS_Comun&, TComandasQuorvGPS, const char*, int) {
    throw std::runtime_error("handler");
}

}  // namespace

TEST_F(VisorTest, TheDispatchAnswersNoOpsAndUnknownNumbersAndLogsOnlyTheNumber) {
    struct Caso {
        int comanda;
        int respuesta;
    };
    // The answer does not tell whether a number sits among known ones: 903 answers 1 while its
    // neighbour 904 answers 0, as 5 and 850 do. A row with answer 0 must still be logged.
    for (const Caso& c :
         {Caso{172, 1}, Caso{903, 1}, Caso{904, 0}, Caso{2543, 1}, Caso{1013, 1}, Caso{5, 0}, Caso{850, 0}}) {
        // Made anew for each row, because the size check below expects exactly the one line of
        // this row's command.
        TLogPrueba log;
        EXPECT_EQ(visor_->Ejecuta_Comanda(c.comanda, 0, "/pwd=secret", -1), c.respuesta) << c.comanda;
        ASSERT_EQ(TLogPrueba::Lineas().size(), 1u) << c.comanda;
        // Compared whole rather than searched, so any part of the argument text "/pwd=secret"
        // reaching the log would fail here.
        EXPECT_EQ(TLogPrueba::Lineas()[0], "command:" + std::to_string(c.comanda));
    }
}

TEST_F(VisorTest, AThrowingHandlerLeavesOneLineAndTheExceptionGoesOn) {
    for (bool dispositivo : {true, false}) {
        // The registration returns the handler it replaces. Null here proves that 4242 was free at
        // this level, so the exception can only come from Lanza.
        ASSERT_EQ(Pon_Accion_Comanda(4242, dispositivo, Lanza), nullptr);
        TLogPrueba log;
        EXPECT_THROW(visor_->Ejecuta_Comanda(4242, 0, nullptr, -1), std::runtime_error);
        EXPECT_EQ(TLogPrueba::Lineas(), (std::vector<std::string>{"command:4242", "UEx: EC-4242\n"}));
        // Taking the handler out again must give Lanza back. It also leaves the level empty, which
        // the last call of the test relies on.
        EXPECT_EQ(Pon_Accion_Comanda(4242, dispositivo, nullptr), Lanza);
    }
    // With both levels emptied the number is unknown again: answer 0 and no exception.
    EXPECT_EQ(visor_->Ejecuta_Comanda(4242, 0, nullptr, -1), 0);
}

TEST_F(VisorTest, TheStateQueryPresetsAndChecksTheSelectionAtMostEvery100Ms) {
    // The starting values differ from every preset (7 against 0, and 0 against 1), so a query that
    // left an argument untouched would be noticed.
    int estilo = 7, marcada = 7;
    uint8_t visible = 0, activa = 0;
    visor_->Estado_Comanda(12345, estilo, marcada, visible, activa, nullptr);
    EXPECT_EQ(estilo, 0);
    EXPECT_EQ(marcada, 0);
    EXPECT_EQ(visible, 1);
    EXPECT_EQ(activa, 1);

    // The selected element is checked only when more than 100 ms have passed.
    TElementoGPS elemento(TOG_Track, nullptr);
    // The selection points at a local object, so it has to be cleared before the test returns.
    hub_->currentElement = &elemento;
    // A full second puts the first query well past the 100 ms limit, so it performs a check and t0
    // becomes the reference time.
    host_->Avanza_Reloj(1000);
    const uint32_t t0 = plat::Tick_Ms();
    visor_->Estado_Comanda(101, estilo, marcada, visible, activa, "");
    EXPECT_EQ(Tick_Comprobacion_Seleccion(), t0);
    // The queries fall 50 and 100 ms after the check at t0. Neither may move the recorded tick; if
    // the first did, the second would be measured from the wrong moment.
    for (uint32_t paso : {50u, 50u}) {
        host_->Avanza_Reloj(paso);
        visor_->Estado_Comanda(101, estilo, marcada, visible, activa, "");
        EXPECT_EQ(Tick_Comprobacion_Seleccion(), t0) << "100 ms is not more than 100";
    }
    // One more millisecond makes 101 since t0, the first whole value over the limit, and the
    // recorded tick moves to t0 + 101.
    host_->Avanza_Reloj(1);
    visor_->Estado_Comanda(101, estilo, marcada, visible, activa, "");
    EXPECT_EQ(Tick_Comprobacion_Seleccion(), t0 + 101);
    hub_->currentElement = nullptr;
}

TEST_F(VisorTest, ClosingElementsClosesTheUnmodifiedAndQueuesQuestionsForTheOthers) {
    TElementoGPS a(TOG_Track, nullptr), b(TOG_Track, nullptr), c(TOG_Track, nullptr);
    a.nombre = TStringNomFitx("/datos/a.gpx");
    b.nombre = TStringNomFitx("/datos/b.gpx");
    {
        VectorP<TElementoGPS> lista(3, 3, false);
        for (TElementoGPS* e : {&a, &b, &c}) lista.Inserta(e);
        // With nothing modified no question is needed: the answer is 1 and the list comes back
        // empty.
        EXPECT_EQ(visor_->Cierra_Elementos(lista), 1);
        EXPECT_EQ(lista.Num_Elem(), 0);
    }
    a.Set_Flag(bModificado, true);
    b.Set_Flag(bModificado, true);
    VectorP<TElementoGPS> lista(3, 3, false);
    for (TElementoGPS* e : {&a, &b, &c}) lista.Inserta(e);
    // One modified element is enough for the answer 0. Here a and b need a question each, while c,
    // unmodified, adds no step.
    EXPECT_EQ(visor_->Cierra_Elementos(lista), 0);
    // The newest step is asked at once, the other waits on the stack.
    EXPECT_EQ(visor_->DlgStat, 52);
    // The list order is a, b, c, so b is the last one queued and the first one asked about; a is
    // left as the single entry on the stack.
    EXPECT_EQ(visor_->DlgElem, &b);
    ASSERT_EQ(visor_->PilaDlgStats.Num_Elem(), 1);
    EXPECT_EQ(visor_->PilaDlgStats[0].estado, 52);
    EXPECT_EQ(visor_->PilaDlgStats[0].elemento, &a);
    ASSERT_FALSE(host_->Cajas().empty());
    EXPECT_NE(host_->Cajas().back().find("b.gpx"), std::string::npos) << host_->Cajas().back();
    // Moving on takes a from the stack into DlgElem, which leaves the stack empty.
    visor_->Continua_Pasos();
    EXPECT_EQ(visor_->DlgElem, &a);
    EXPECT_EQ(visor_->PilaDlgStats.Num_Elem(), 0);
}

TEST_F(VisorTest, AModifiedElementWithoutAFileOfItsOwnIsAskedAboutWithStyle4131) {
    int estilo = 0;
    // The context pointer carries the address of estilo, which lets a lambda without captures hand
    // the style back to the test.
    hub_->SetCallbackMessageBox(
        [](void* c, const char*, const char*, int s, int, TCallbackQuorv*) {
            *static_cast<int*>(c) = s;
            return 2;
        },
        &estilo);
    TElementoGPS e(TOG_Track, nullptr);
    e.nombre = TStringNomFitx("/datos/nuevo.gpx");
    // New and with a file of its own: still asked, never saved over.
    e.Set_Flag(bModificado | 0x2 | 0x1, true);
    EXPECT_EQ(visor_->Cierra_Elemento(&e), 0);
    EXPECT_EQ(estilo, 4131);
    EXPECT_EQ(visor_->DlgStat, 52);
    EXPECT_EQ(visor_->DlgElem, &e);
}

TEST_F(VisorTest, TheViewTurnsTheShortWayAndTheTiltDownShowsNo3D) {
    // From 350 degrees to north the short way is 10 degrees forward. The destination is therefore
    // a full turn, 2 pi, and not 0, and the speed is positive; aiming at 0 would mean turning back
    // through 350 degrees.
    visor_->Dc_Pocket.Set_Rotacion(static_cast<float>(350.0 * 3.14159265358979 / 180.0));
    visor_->Gira_Vista_A(0);
    EXPECT_FLOAT_EQ(visor_->Velocidad_Rotacion, 0.05f);
    EXPECT_NEAR(visor_->Rotacion_Destino, 2 * 3.14159265358979, 1e-4);
    visor_->Dc_Pocket.Set_Modo_3D(1);
    // A negative tilt speed means the view is on its way down to flat, so the visible mode is
    // already 0 although the mode set is still 1. Once the speed is 0 the set mode shows again.
    visor_->Velocidad_Inclinacion = -0.01f;
    EXPECT_EQ(visor_->Modo_3D_Visible(), 0);
    visor_->Velocidad_Inclinacion = 0;
    EXPECT_EQ(visor_->Modo_3D_Visible(), 1);
    visor_->Dc_Pocket.Set_Modo_3D(0);
}

namespace {

// What the replacement player was last asked to play. The field mensaje goes the other way: a test
// sets it to choose the outcome, and empty means success. The index starts at -99 because -1 is an
// index the viewer really passes.
struct TReproduccion {
    TContenedor* contenedor = nullptr;
    int tipo = 0, indice = -99, veces = 0;
    const char* mensaje = "";
};
// Global because the player is a plain function without a context argument.
TReproduccion g_reproduccion;

// Records the call instead of playing. It succeeds only while the configured message is empty;
// otherwise it hands that message to the caller and returns false.
bool Reproduce_Registrando(TVisor_QuorvGPS_Comun&, TContenedor* c, int tipo, DString* mensaje, int indice) {
    g_reproduccion.contenedor = c;
    g_reproduccion.tipo = tipo;
    g_reproduccion.indice = indice;
    ++g_reproduccion.veces;
    if (mensaje) *mensaje = g_reproduccion.mensaje;
    return *g_reproduccion.mensaje == 0;
}

struct TListas {
    TElementoGPS* elemento = nullptr;
    int flags = 0, veces = 0;
};

}  // namespace

// Swaps the attachment player and the list and message box callbacks for recorders, so a test can
// tell whether a request played something, offered the list or showed a message.
class AdjuntosTest : public VisorTest {
  protected:
    void SetUp() override {
        VisorTest::SetUp();
        // A fatal assertion only leaves the base SetUp, not this one, so without the check the
        // code below would go on with a fixture that is not ready.
        if (HasFatalFailure()) return;
        g_reproduccion = TReproduccion();
        antes_ = Pon_Reproductor_Adjuntos(Reproduce_Registrando);
        EngineInterface()->SetCallbackListas(
            [](void* c, TElementoGPS* e, int flags, const TTipoObjetoGPS*, EFlagsContextMenuElemGPS,
               const char*) {
                auto* l = static_cast<TListas*>(c);
                l->elemento = e;
                l->flags = flags;
                ++l->veces;
                return 1;
            },
            &listas_);
        hub_->SetCallbackMessageBox(
            [](void* c, const char*, const char*, int s, int, TCallbackQuorv*) {
                *static_cast<int*>(c) = s;
                return 1;
            },
            &estilo_);
    }
    void TearDown() override {
        Pon_Reproductor_Adjuntos(antes_);
        // A test may have selected an object on its own stack, which no longer exists by now; the
        // pointer is dropped before the base class tears down.
        hub_->currentElement = nullptr;
        VisorTest::TearDown();
    }
    // A waypoint of the hub, selected, with attachments of the kinds given.
    TBaliza* Baliza_Con(const std::vector<std::pair<const char*, int>>& adjuntos) {
        auto* f = new TBalizas(nullptr);
        // The counter gives every file its own name, since one test adds several to the same hub.
        f->nombre = ("adjuntos" + std::to_string(++ficheros_) + ".wpt").c_str();
        auto* b = new TBaliza(nullptr);
        f->Anyade_Baliza(b, -1, false);
        EXPECT_TRUE(hub_->waypointFiles.Anyade_Fichero(f));
        EXPECT_TRUE(b->CreateContenedor());
        for (const auto& a : adjuntos) b->GetContenedor(-1)->Anyade_Fichero(a.first, "", a.second);
        hub_->currentElement = b;
        return b;
    }
    TReproductorAdjuntos antes_ = nullptr;
    TListas listas_;
    int estilo_ = 0, ficheros_ = 0;
};

TEST_F(AdjuntosTest, MinusTwoPlaysTheSinglePlayableAttachmentAndOffersTheListOtherwise) {
    struct Caso {
        std::vector<std::pair<const char*, int>> adjuntos;
        const char* texto;
        int indice;  // -99: the list is offered, nothing plays
    };
    // In the first row the icon and the small image do not count as playable, which leaves the
    // sound, at index 1 of the container. Two playable kinds make "-2" offer the list. A file name
    // selects its own index, while an empty text and "7", which names no attachment, both pass -1.
    const Caso casos[] = {
        {{{"icono.png", kAdjuntoIcono}, {"aviso.wav", kAdjuntoSonido}, {"mini.jpg", kAdjuntoImagenPequenya}},
         "-2",
         1},
        {{{"aviso.wav", kAdjuntoSonido}, {"foto.jpg", kAdjuntoImagen}}, "-2", -99},
        {{{"aviso.wav", kAdjuntoSonido}, {"foto.jpg", kAdjuntoImagen}}, "foto.jpg", 1},
        {{{"aviso.wav", kAdjuntoSonido}, {"foto.jpg", kAdjuntoImagen}}, "", -1},
        {{{"aviso.wav", kAdjuntoSonido}, {"foto.jpg", kAdjuntoImagen}}, "7", -1},
    };
    for (const Caso& c : casos) {
        // Both records are cleared for each row because the counts are compared exactly.
        g_reproduccion = TReproduccion();
        listas_ = TListas();
        TBaliza* b = Baliza_Con(c.adjuntos);
        TElementoGPS lista(TOG_Track, nullptr);
        visor_->Reproduce_Adjunto_Seleccion(&lista, c.texto);
        if (c.indice == -99) {
            EXPECT_EQ(g_reproduccion.veces, 0) << c.texto;
            EXPECT_EQ(listas_.veces, 1) << c.texto;
            EXPECT_EQ(listas_.elemento, &lista);
        } else {
            ASSERT_EQ(g_reproduccion.veces, 1) << c.texto;
            EXPECT_EQ(g_reproduccion.contenedor, b->GetContenedor(-1));
            EXPECT_EQ(g_reproduccion.tipo, 5);
            EXPECT_EQ(g_reproduccion.indice, c.indice) << c.texto;
            EXPECT_EQ(listas_.veces, 0) << c.texto;
        }
    }
}

TEST_F(AdjuntosTest, AFailedPlaybackShowsItsMessageAndNoSelectionPlaysNothing) {
    Baliza_Con({{"aviso.wav", kAdjuntoSonido}});
    // A non-empty message makes the replacement player fail, which must lead to a box with style
    // 4112.
    g_reproduccion.mensaje = "cannot play";
    visor_->Reproduce_Adjunto_Seleccion(nullptr, "");
    EXPECT_EQ(g_reproduccion.veces, 1);
    EXPECT_EQ(estilo_, 4112);

    // A waypoint the hub does not hold carries nothing to play.
    TBaliza suelta(nullptr);
    ASSERT_TRUE(suelta.CreateContenedor());
    suelta.GetContenedor(-1)->Anyade_Fichero("aviso.wav", "", kAdjuntoSonido);
    hub_->currentElement = &suelta;
    g_reproduccion = TReproduccion();
    visor_->Reproduce_Adjunto_Seleccion(nullptr, "-2");
    EXPECT_EQ(g_reproduccion.veces, 0);
    // Not even the list is offered, although the text is "-2".
    EXPECT_EQ(listas_.veces, 0);
}

TEST_F(AdjuntosTest, ATrackPointWithoutAttachmentsPlaysItsSegments) {
    auto* t = new TVolGPS(&hub_->tracks);
    hub_->tracks.Anyade_Vuelo(t, -1);
    for (int i = 0; i < 3; ++i) {
        auto* p = new TPuntVol();
        // Point 0 starts the segment and points 1 and 2 continue it, so all three belong to one
        // segment.
        p->flags = i > 0 ? kPuntoContinua : 0;
        t->Inserta_Punt(p, -1, false);
    }
    // The attachment hangs from the segment data of point 0, while the selection below is point 2.
    // Playing it shows that the search goes from the selected point back to the start of its
    // segment.
    TDatosTramoTrack* tramo = t->Puntos[0].CreateTramo();
    tramo->contenedor = new TContenedor(t);
    tramo->contenedor->Anyade_Fichero("tramo.txt", "", kAdjuntoTexto);
    hub_->currentElement = t;
    visor_->Subindice_Seleccionado[0] = 2;
    visor_->Reproduce_Adjunto_Seleccion(nullptr, "-2");
    ASSERT_EQ(g_reproduccion.veces, 1);
    EXPECT_EQ(g_reproduccion.contenedor, tramo->contenedor);
    EXPECT_EQ(g_reproduccion.indice, 0);
    visor_->Subindice_Seleccionado[0] = -1;
}
