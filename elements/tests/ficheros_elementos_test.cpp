// Opening and saving element files through the opener, with the stand-ins the main program would
// install: its file picker, its message box and its progress page.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "base/monitors/procesos_lentos.h"
#include "base/services/servicios.h"
#include "base/tests/carpeta_prueba.h"
#include "elements/elementos_inicio.h"
#include "elements/ficheros/ficheros_elementos.h"
#include "elements/ficheros/registro_formatos.h"
#include "elements/model/elemento_gps.h"
#include "elements/tests/prueba_elementos.h"

namespace {

// An element whose reader and writer record what they were given and answer as told.
class TElemFichero : public TElementoGPS {
  public:
    // The reader acts only on LANZA, LENTO and FALLA and succeeds in the other modes; the writer
    // knows them all. AVISO and TEXTO both succeed but leave a text behind, and RENOMBRA changes
    // the element's name before it fails.
    enum EModo { BIEN, FALLA, LANZA, AVISO, TEXTO, RENOMBRA, LENTO, PUERTA };
    explicit TElemFichero(int tipo = TOG_Balizas, const char* n = "") : TElementoGPS(tipo, nullptr) {
        nombre.Set_nom_total(n);
        // Both flags start set, so a test can tell a save that cleared one from a save that left
        // it alone.
        Set_Flag(bGuardarDirecto, true);
        Set_Flag(bModificado, true);
    }
    bool GravateComo(const TStringNomFitx& f, DString& error, TMonitorProc*, const char* opciones) override {
        // What was received is noted before the mode is acted on, so a call that fails or throws
        // still leaves its trace. Null options are stored as "(none)" to tell them from an empty
        // string.
        escrito = f.nom_total();
        opciones_escritura = opciones ? opciones : "(none)";
        hilo_escritura = std::this_thread::get_id();
        ++escrituras;
        switch (modo) {
            case FALLA:
                error << "disk full";
                return false;
            case LANZA:
                // The thrown text is not expected in any message: the opener reports its own
                // "Undefined Exception writing" followed by the file name.
                throw DString("broken");
            case AVISO:
                // A leading '@' makes the text of a successful save worth showing. The box gets it
                // without the '@', while the plain text of TEXTO is dropped.
                error = "@written with notes";
                return true;
            case TEXTO:
                error = "written";
                return true;
            case RENOMBRA:
                nombre.Set_nom_total("renamed.wpt");
                error = "no room";
                return false;
            case LENTO:
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                return true;
            // Holds the worker inside this write, so a test can change things around it before
            // letting it go on.
            case PUERTA:
                // Bounded: a test that never opens the gate still ends.
                for (int i = 0; i < 10000 && !puerta.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return true;
            case BIEN:
                return true;
        }
        return true;
    }
    bool LeeEx(const TStringNomFitx& f, DString& error, TMonitorProc*, bool, const char* opciones) override {
        leido = f.nom_total();
        opciones_lectura = opciones ? opciones : "(none)";
        hilo_lectura = std::this_thread::get_id();
        ++lecturas;
        // An int is no std::exception, so only a handler that takes everything can turn it into an
        // error text.
        if (modo == LANZA) throw 3;
        if (modo == LENTO) std::this_thread::sleep_for(std::chrono::milliseconds(300));
        if (modo == FALLA) {
            error = "bad file";
            return false;
        }
        return true;
    }
    // These three answers steer the opener: an empty element is not written, the proposed name
    // fills the dialog, and a name that is not natural keeps the element's own name after a save.
    bool Es_Vacio() const override { return vacio; }
    TStringNomFitx Get_Nom_Guardar_Como() override { return propuesto; }
    bool NombreElemNatural() const override { return natural; }

    EModo modo = BIEN;
    // Atomic because the test's thread opens it while the worker keeps reading it.
    std::atomic<bool> puerta{false};  // PUERTA: the writer waits until it opens
    bool vacio = false;
    bool natural = true;
    TStringNomFitx propuesto;
    std::string escrito, opciones_escritura, leido, opciones_lectura;
    std::thread::id hilo_escritura, hilo_lectura;
    int escrituras = 0, lecturas = 0;
};

struct TMensaje {
    std::string texto, titulo;
    int estilo;
};

// The host's dialog chooses the pair whose description holds a text, and may give another name.
struct TSelector {
    std::string descripcion;
    std::string nombre;  // empty: keep the proposed one
    bool cancela = false;
    // From here down the fields are filled by the dialog for the test to check. The -1 values
    // remain if it is never called.
    int llamadas = 0;
    int tipo_dialogo = -1, preseleccionado = -1;
    bool sincrono = false;
    std::string titulo, propuesto;
};

// Stands in for the host's file picker. It first notes what the opener asked for, then changes the
// request as a user would, and returns 1 for accepted or 0 for cancelled.
int Selector(void* c, TOpenFileNameQuorv& p) {
    auto& s = *static_cast<TSelector*>(c);
    ++s.llamadas;
    s.tipo_dialogo = p.tipo_dialogo;
    s.titulo = p.titulo.c_str();
    s.preseleccionado = p.tipo_seleccionado;
    s.propuesto = p.fichero.c_str();
    s.sincrono = p.sincrono;
    // Leaves before the request is touched, so a cancelled dialog hands back the type and name it
    // was given.
    if (s.cancela) return 0;
    // Pairs are "description|patterns", counted from 1.
    const std::string f = p.filtro.c_str();
    std::vector<std::string> partes;
    size_t a = 0;
    for (size_t b; (b = f.find('|', a)) != std::string::npos; a = b + 1) partes.push_back(f.substr(a, b - a));
    // The text after the last bar has no bar to end it, so the loop misses it and it is added
    // here.
    partes.push_back(f.substr(a));
    // Descriptions sit at even places: index 2 is the second pair, 2 / 2 + 1 = 2. The loop does
    // not stop at a match, so the last matching pair wins, and with no match the preselected type
    // stays.
    for (size_t i = 0; i + 1 < partes.size(); i += 2)
        if (partes[i].find(s.descripcion) != std::string::npos)
            p.tipo_seleccionado = static_cast<int>(i / 2) + 1;
    if (!s.nombre.empty()) p.fichero = s.nombre.c_str();
    p.aceptado = true;
    return 1;
}

class Ficheros : public CarpetaPrueba {
  protected:
    void SetUp() override {
        CarpetaPrueba::SetUp();
        Elementos_Inicia();
        // The opener remembers the folder chosen for a kind, so the settings are emptied before
        // and after each test to keep one test's folder out of the next.
        Config_Memoria_Vacia();
        SetServiciosIdioma(&idioma_);
        // The test's own thread, compared later with the threads noted by reader and writer to
        // tell whether a worker was used.
        hilo_ = std::this_thread::get_id();
        FicherosElementos()->Set_Callback(Caja, this);
        Set_Dialogo_Fichero(Selector, &selector_);
    }
    void TearDown() override {
        // The progress callback may hold a pointer to this fixture and the language service is one
        // of its members, so both are uninstalled before the fixture goes.
        SetCallbackProcesosLentos(nullptr, nullptr, nullptr);
        SetServiciosIdioma(nullptr);
        Config_Memoria_Vacia();
        Elementos_Libera();
        CarpetaPrueba::TearDown();
    }
    // Notes the message and answers OK. It serves as the opener's own callback and, in one test,
    // as the general message box engine.
    static int Caja(void* c, const char* texto, const char* titulo, int estilo) {
        static_cast<Ficheros*>(c)->mensajes_.push_back({texto, titulo, estilo});
        return kIDOk;
    }
    // The progress page: shown until the worker has ended, as the main program's modal page is.
    static bool Pagina(void* host, TMonitorProc& m, const char* mensaje, const char*, bool& abandona,
                       EModoProcesosLentos, bool) {
        // A null message is noted as an empty text, since a std::string cannot be built from null.
        static_cast<Ficheros*>(host)->paginas_.push_back(mensaje ? mensaje : "");
        while (!m.acabado.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        abandona = false;
        return true;
    }
    // Until this is called no page is installed, and saves run on the test's own thread.
    void Con_Progreso() { SetCallbackProcesosLentos(Pagina, nullptr, this); }
    // A progress page whose user gives up at once.
    static bool Pagina_Abandona(void*, TMonitorProc&, const char*, const char*, bool& abandona, EModoProcesosLentos,
                                bool) {
        // Returns without waiting for acabado, so the worker is left running behind the caller's
        // back.
        abandona = true;
        return true;
    }

    TIdiomaPrueba idioma_;
    TSelector selector_;
    std::vector<TMensaje> mensajes_;
    std::vector<std::string> paginas_;
    std::thread::id hilo_;
};

TEST_F(Ficheros, NewWaypointFileSavedAsGpxThroughTheDialog) {
    TElemFichero e(TOG_Balizas, "");
    e.Set_Flag(bNuevo, true);
    e.propuesto = Ruta("nuevo.wpt").c_str();
    // Picks the pair by a piece of its description; the checks below show it to be the one for
    // GPX, subtype 705.
    selector_.descripcion = "DuvidAZI 178";
    selector_.nombre = Ruta("salida");  // the picker gives no extension
    ASSERT_TRUE(FicherosElementos()->Guarda_Elemento(e));
    EXPECT_TRUE(selector_.sincrono);
    EXPECT_EQ(selector_.tipo_dialogo, kDialogoGuardarComo);
    EXPECT_EQ(selector_.titulo, "Menu 16");
    EXPECT_EQ(selector_.preseleccionado, 1);  // the proposed name's WPT, offered without its extension
    EXPECT_EQ(selector_.propuesto, Ruta("nuevo"));
    EXPECT_EQ(e.opciones_escritura, "/subtipo=705");
    // The dialog gave "salida", so the extension comes from the chosen pair and not from the
    // proposed name, which was a WPT.
    EXPECT_EQ(e.escrito, Ruta("salida.GPX"));
    EXPECT_FALSE(e.Flag(bNuevo));
    EXPECT_FALSE(e.Flag(bModificado));
    EXPECT_TRUE(mensajes_.empty());
    // The chosen folder is the kind's from now on.
    TVecDatosSubtipo l;
    DString f, x, inicial, c, y;
    // Kind 4 is the dialog of waypoint files, the same one used by the save above, so its starting
    // folder must now be the one just chosen.
    ASSERT_TRUE(Prepara_Filtro_Tipo_Fichero(4, f, x, inicial, c, y, true, TStringNomFitx(), l, nullptr));
    EXPECT_EQ(inicial.c_str(), dir_);

    // A cancelled dialog changes nothing.
    TElemFichero otro(TOG_Balizas, "");
    selector_.cancela = true;
    EXPECT_FALSE(FicherosElementos()->Guarda_Elemento(otro));
    EXPECT_EQ(otro.escrituras, 0);
    // Cancelling does not count as a failed save, which would have cleared this flag.
    EXPECT_TRUE(otro.Flag(bGuardarDirecto));
}

TEST_F(Ficheros, FailingAndThrowingWritersClearDirectSave) {
    // Each failure runs both on the test's thread and on a worker. An exception does not cross to
    // the waiting thread by itself, so the worker has to turn it into text for both runs to give
    // the same message.
    struct Caso {
        TElemFichero::EModo modo;
        bool hilo;
        std::string error;
    } casos[] = {
        {TElemFichero::FALLA, false, "disk full"},
        {TElemFichero::FALLA, true, "disk full"},
        {TElemFichero::LANZA, false, "Undefined Exception writing " + Ruta("a.wpt")},
        {TElemFichero::LANZA, true, "Undefined Exception writing " + Ruta("a.wpt")},
    };
    for (const Caso& c : casos) {
        mensajes_.clear();
        if (c.hilo)
            Con_Progreso();
        else
            SetCallbackProcesosLentos(nullptr, nullptr, nullptr);
        TElemFichero e(TOG_Balizas, Ruta("a.wpt").c_str());
        e.modo = c.modo;
        EXPECT_FALSE(FicherosElementos()->Guarda_Elemento(e));
        EXPECT_FALSE(e.Flag(bGuardarDirecto));
        // The element stays modified, since its changes have not reached the disk.
        EXPECT_TRUE(e.Flag(bModificado));
        // A direct save gives the writer null options; a subtype is passed only after a choice in
        // the dialog.
        EXPECT_EQ(e.opciones_escritura, "(none)");
        EXPECT_EQ(e.hilo_escritura != hilo_, c.hilo);
        ASSERT_EQ(mensajes_.size(), 1u);
        EXPECT_EQ(mensajes_[0].texto, c.error);
        EXPECT_EQ(mensajes_[0].titulo, "DuvidAZI 1");
        EXPECT_EQ(mensajes_[0].estilo, kMB_Error);
    }
}

TEST_F(Ficheros, OutcomeReports) {
    struct Caso {
        TElemFichero::EModo modo;
        bool vacio;
        bool ok;
        int escrituras;
        std::vector<std::string> mensajes;
    } casos[] = {
        {TElemFichero::BIEN, false, true, 1, {}},
        {TElemFichero::TEXTO, false, true, 1, {}},
        {TElemFichero::AVISO, false, true, 1, {"written with notes"}},
        {TElemFichero::FALLA, true, true, 0, {}},  // empty: nothing to save
    };
    for (const Caso& c : casos) {
        mensajes_.clear();
        TElemFichero e(TOG_Track, Ruta("t.trk").c_str());
        e.modo = c.modo;
        e.vacio = c.vacio;
        EXPECT_EQ(FicherosElementos()->Guarda_Elemento(e), c.ok);
        EXPECT_EQ(e.escrituras, c.escrituras);
        std::vector<std::string> vistos;
        for (const TMensaje& m : mensajes_) {
            vistos.push_back(m.texto);
            // Notes on a successful save use the information style, not the error style.
            EXPECT_EQ(m.estilo, kMB_Informacion);
        }
        EXPECT_EQ(vistos, c.mensajes);
    }
}

TEST_F(Ficheros, ListGoesOnAfterAFailure) {
    Con_Progreso();
    VectorP<TElementoGPS> lista(10, 10, false);
    TElemFichero a(TOG_Balizas, "/x/a.wpt"), b(TOG_Track, "/x/b.trk"), c(TOG_Balizas, "/x/c.wpt");
    b.modo = TElemFichero::FALLA;
    for (TElemFichero* e : {&a, &b, &c}) lista.Inserta(e);
    // With false the whole list is tried: b fails between a and c, both are still written, and the
    // result is false because of b alone.
    EXPECT_FALSE(FicherosElementos()->Guarda_Elementos(lista, false));
    EXPECT_EQ(a.escrito, "/x/a.wpt");
    EXPECT_EQ(c.escrito, "/x/c.wpt");
    EXPECT_FALSE(a.Flag(bModificado));
    EXPECT_FALSE(c.Flag(bModificado));
    EXPECT_TRUE(a.Flag(bGuardarDirecto));
    EXPECT_FALSE(b.Flag(bGuardarDirecto));
    EXPECT_NE(a.hilo_escritura, hilo_);
    ASSERT_EQ(mensajes_.size(), 1u);
    EXPECT_EQ(mensajes_[0].texto, "disk full");

    // A writer that throws after another one failed does not wipe out that failure's text.
    mensajes_.clear();
    // Now b and c both fail in one run. Their texts are joined by a line break into a single
    // message, in list order.
    c.modo = TElemFichero::LANZA;
    EXPECT_FALSE(FicherosElementos()->Guarda_Elementos(lista, false));
    EXPECT_FALSE(c.Flag(bGuardarDirecto));
    ASSERT_EQ(mensajes_.size(), 1u);
    EXPECT_EQ(mensajes_[0].texto, "disk full\r\nUndefined Exception writing /x/c.wpt");
    c.modo = TElemFichero::BIEN;

    // One by one stops at the first failure.
    a.escrituras = c.escrituras = 0;
    // With true the order decides what is saved: a is written, b fails and c is not reached. a is
    // written again although it is no longer modified.
    EXPECT_FALSE(FicherosElementos()->Guarda_Elementos(lista, true));
    EXPECT_EQ(a.escrituras, 1);
    EXPECT_EQ(c.escrituras, 0);
}

TEST_F(Ficheros, AWorkerGivenUpOnNeverMarksTheElementsNorFollowsTheList) {
    SetCallbackProcesosLentos(Pagina_Abandona, nullptr, this);
    VectorP<TElementoGPS> lista(10, 10, false);
    TElemFichero a(TOG_Balizas, "/x/a.wpt"), b(TOG_Balizas, "/x/b.wpt"), c(TOG_Balizas, "/x/c.wpt");
    // The gate keeps the worker in the first element, so the list is sure to change before the
    // worker reaches the second.
    a.modo = TElemFichero::PUERTA;
    b.modo = TElemFichero::FALLA;
    for (TElemFichero* e : {&a, &b}) lista.Inserta(e);
    EXPECT_FALSE(FicherosElementos()->Guarda_Elementos(lista, false));
    // Giving up does not stop the worker; it is counted as abandoned until it ends and is
    // collected.
    ASSERT_EQ(Procesos_Lentos_Abandonados(), 1);
    // The user goes on: the list changes while the worker still writes the first element.
    lista.Elimina_Ptr(&b);
    lista.Inserta(&c);
    a.puerta.store(true);
    // Waits about five seconds at most. The elements live on this stack, so the worker must have
    // ended before they are looked at or destroyed.
    for (int i = 0; i < 5000 && Procesos_Lentos_Abandonados() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Libera_Procesos_Abandonados();
    }
    ASSERT_EQ(Procesos_Lentos_Abandonados(), 0);
    EXPECT_EQ(c.escrituras, 0) << "the worker followed the list after the user gave up";
    // b is written although it has left the list, which shows that the worker goes by its own copy
    // of it.
    EXPECT_EQ(b.escrituras, 1) << "the worker writes the list as it stood when the save began";
    EXPECT_TRUE(a.Flag(bModificado)) << "an outcome nobody waited for marked the element saved";
    // The write of b failed, yet its flag stays set: flags are changed only for a caller that
    // waited for the outcome.
    EXPECT_TRUE(b.Flag(bGuardarDirecto));
    EXPECT_TRUE(c.Flag(bModificado));
}

TEST_F(Ficheros, SaveAsKeepsOrRestoresTheName) {
    // A failed save puts back the name the writer changed; a save under a name that is not the
    // element's own keeps the old one too.
    TElemFichero e(TOG_Balizas, "/x/old.wpt");
    e.modo = TElemFichero::RENOMBRA;
    e.propuesto = "/x/old.wpt";
    selector_.descripcion = "Balizas 0";
    EXPECT_FALSE(FicherosElementos()->Guarda_Como_Dialogo(e, -1));
    EXPECT_STREQ(e.nombre.nom_total(), "/x/old.wpt");
    // The subtype of the chosen pair reaches the writer even though the save then fails.
    EXPECT_EQ(e.opciones_escritura, "/subtipo=700");

    TElemFichero n(TOG_Balizas, "/x/old.wpt");
    // The save goes to the proposed file, but the element is not renamed after it.
    n.natural = false;
    n.propuesto = "/x/new.wpt";
    EXPECT_TRUE(FicherosElementos()->Guarda_Como_Dialogo(n, -1));
    EXPECT_EQ(n.escrito, "/x/new.wpt");
    EXPECT_STREQ(n.nombre.nom_total(), "/x/old.wpt");
}

TEST_F(Ficheros, DialogKinds) {
    // dialogo is the number of the dialog kind, -1 when the element has none, and an empty titulo
    // means that no title is set.
    struct Caso {
        int tipo;
        const char* nombre;
        int dialogo;
        const char* titulo;
    } casos[] = {
        {TOG_Track, "a.trk", 0, "Vuelos 8"},
        {TOG_Ruta, "a.rte", 5, ""},
        {TOG_Baliza, "", 51, ""},
        {TOG_Polilinea, "", 51, ""},
        {TOG_Balizas, "", 4, "Menu 16"},
        {TOG_Relieve, "x.3DR", 15, ""},
        {TOG_Relieve, "x.hdr", 16, ""},
        {TOG_Dem, "", 16, ""},
        {TOG_Mapa, "x.MPV", 24, "Mapas 17"},
        {TOG_Mapa, "x.map", 2, "Mapas 17"},
        {TOG_MapaVectorial, "", 24, ""},
        {TOG_Polar, "", 35, ""},
        {TOG_ListaCapas, "", 55, ""},
        {TOG_Imagen, "", 52, ""},
        {TOG_Tipo59, "", 59, ""},
        {TOG_CjtoTracks, "", -1, ""},
    };
    for (const Caso& c : casos) {
        TElemFichero e(c.tipo, c.nombre);
        // The kind alone does not always decide: TOG_Mapa gives 24 for "x.MPV" but 2 for "x.map",
        // and TOG_Relieve gives 15 or 16 by its extension.
        EXPECT_EQ(TFicherosElementos::Tipo_Dialogo(e), c.dialogo) << c.tipo << " " << c.nombre;
        DString t;
        TFicherosElementos::Titulo_Dialogo(e, t);
        EXPECT_STREQ(t.c_str(), c.titulo) << c.tipo;
    }
    // Without the host's dialog, kinds the registry does not know end with their message.
    Set_Dialogo_Fichero(nullptr, nullptr);
    // This message goes through the general engine, so the recorder has to be installed there as
    // well.
    Set_MessageBox_Engine(Caja, this);
    for (int tipo : {TOG_Polar, TOG_MapaVectorial, TOG_ListaCapas}) {
        mensajes_.clear();
        TElemFichero e(tipo, "/x/a");
        EXPECT_FALSE(FicherosElementos()->Guarda_Como_Dialogo(e, -1));
        ASSERT_EQ(mensajes_.size(), 1u);
        EXPECT_EQ(mensajes_[0].titulo, "Unknown extension");
        EXPECT_EQ(e.escrituras, 0);
    }
    // The engine holds a pointer to this fixture, so it is removed before the test ends.
    Set_MessageBox_Engine(nullptr, nullptr);
    EXPECT_EQ(selector_.llamadas, 0);
}

TEST_F(Ficheros, OpeningWithProgress) {
    TElemFichero e;
    DString error;
    // Internet addresses are refused with a reason, before any reader.
    for (const char* n : {"http://example.org/a.gpx", "https://example.org/a.gpx"}) {
        // Emptied on each pass, so the reason must come from this call and not from the address
        // before.
        error = "";
        EXPECT_FALSE(
            FicherosElementos()->Abre_Con_Progreso(e, TStringNomFitx(n), error, true, nullptr, nullptr));
        EXPECT_FALSE(error.IsEmpty());
        // strstr gives a position, or -1 when the text is absent, so this asks that the reason
        // quote the refused address.
        EXPECT_NE(error.strstr(n), -1);
    }
    EXPECT_EQ(e.lecturas, 0);

    // With the caller's monitor at once, here; otherwise on the runner's thread.
    TMonitorProc monitor;
    Con_Progreso();
    ASSERT_TRUE(
        FicherosElementos()->Abre_Con_Progreso(e, TStringNomFitx("/x/a.wpt"), error, true, "/o=1", &monitor));
    EXPECT_EQ(e.hilo_lectura, hilo_);
    EXPECT_EQ(e.opciones_lectura, "/o=1");
    ASSERT_TRUE(
        FicherosElementos()->Abre_Con_Progreso(e, TStringNomFitx("/x/a.wpt"), error, true, nullptr, nullptr));
    EXPECT_NE(e.hilo_lectura, hilo_);
    EXPECT_EQ(e.opciones_lectura, "(none)");
    // Without progress the reader runs directly.
    ASSERT_TRUE(FicherosElementos()->Abre_Con_Progreso(e, TStringNomFitx("/x/a.wpt"), error, false, nullptr,
                                                       nullptr));
    EXPECT_EQ(e.hilo_lectura, hilo_);

    // An exception must give the same text on the caller's thread and on the worker, and both
    // calls must return false.
    for (bool monitor_propio : {true, false}) {
        e.modo = TElemFichero::LANZA;
        error = "";
        EXPECT_FALSE(FicherosElementos()->Abre_Con_Progreso(e, TStringNomFitx("/x/b.wpt"), error, true,
                                                            nullptr, monitor_propio ? &monitor : nullptr));
        EXPECT_STREQ(error.c_str(), "Undefined Exception reading /x/b.wpt");
    }
    EXPECT_TRUE(mensajes_.empty());  // the caller reports reading errors
}

TEST_F(Ficheros, SlowOperationsShowTheirProgressTexts) {
    // A worker that outlasts the runner's first wait gets the progress page, with the texts of the
    // operation: opening and saving one file, saving a list.
    Con_Progreso();
    TElemFichero e(TOG_Balizas, "/x/a.wpt");
    // Slows the reader and the writer alike, so the one element serves all three operations.
    e.modo = TElemFichero::LENTO;
    DString error;
    EXPECT_TRUE(
        FicherosElementos()->Abre_Con_Progreso(e, TStringNomFitx("/x/a.wpt"), error, true, nullptr, nullptr));
    EXPECT_TRUE(FicherosElementos()->Guarda_Elemento(e));
    VectorP<TElementoGPS> lista(1, 1, false);
    lista.Inserta(&e);
    // The options are handed on to the writer as given, without a dialog to choose the subtype.
    EXPECT_TRUE(FicherosElementos()->Guarda_Lista(lista, "/subtipo=700"));
    EXPECT_EQ(e.opciones_escritura, "/subtipo=700");
    // One page for each operation, in the order they ran.
    EXPECT_EQ(paginas_, (std::vector<std::string>{"DuvidAZI 82", "DuvidAZI 122", "Saving Files..."}));
}

// Global because the log callback is a plain function without a context pointer to carry the
// fixture.
std::vector<std::string> g_log;
void Recoge_Log(const char* t, bool) {
    g_log.push_back(t);
}

TEST_F(Ficheros, MessagesWithoutAMessageBoxGoToTheEngineLog) {
    // Removes the callback installed by SetUp, which would otherwise take both messages.
    FicherosElementos()->Set_Callback(nullptr, nullptr);
    g_log.clear();
    SetRegistraComun(Recoge_Log);
    // Answers OK although nobody saw the message, so a caller goes on as if it had been accepted.
    EXPECT_EQ(FicherosElementos()->Mensaje("no room", "Title", kMB_Error), kIDOk);
    FicherosElementos()->Informa_Aviso("@saved", "T2");
    // Uninstalled before the check, so nothing logged later ends up in g_log.
    SetRegistraComun(nullptr);
    // Each entry is the title, a colon and the text; the '@' that marks a note is removed here
    // too.
    EXPECT_EQ(g_log, (std::vector<std::string>{"Title: no room", "T2: saved"}));
}

}  // namespace
