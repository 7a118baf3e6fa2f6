// The viewer's open road and file operations over the headless map page: dispatch by file type,
// downloads from a loopback server, the refusal of programs and libraries, saving, deleting,
// renaming, the sub-track and the shell through a recording xdg-open first on the PATH.
#include <dlfcn.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/files/fitx_utils.h"
#include "base/monitors/procesos_lentos.h"
#include "comms/web/tests/servidor_prueba.h"
#include "elements/ficheros/ficheros_elementos.h"
#include "engine/hooks/servicios_movil.h"
#include "engine/interfaz/engine_interface.h"
#include "tracks/ruta.h"
#include "tracks/vol_gps.h"
#include "elements/waypoints/balizas.h"
#include "viewer/visor/tests/prueba_visor.h"
#include "maps/mapa/capas_mapa.h"
#include "maps/mapa/mapa.h"
#include "platform/caja_mensaje.h"
#include "viewer/visor/visor_ficheros.h"

namespace fs = std::filesystem;

namespace {

// A file that doesn't exist gives an empty string. Abiertos relies on this while the handler has
// not written anything yet.
std::string Lee(const std::string& f) {
    std::ifstream s(f, std::ios::binary);
    std::stringstream b;
    b << s.rdbuf();
    return b.str();
}

// Replaces what the file held. The temporary stream is closed at the end of the statement, so the
// next step finds the file complete.
void Escribe(const std::string& f, const std::string& texto) {
    std::ofstream(f, std::ios::binary) << texto;
}

// Gives each test a work folder, a recording xdg-open, a message box that keeps its texts and a
// fixed answer to questions. What it changes in the process, such as PATH and the host's
// callbacks, outlives a test and has to be undone or set again.
class FicherosOpsTest : public VisorTest {
  protected:
    void SetUp() override {
        VisorTest::SetUp();
        trabajo_ = carpeta_ + "/trabajo";
        fs::create_directories(trabajo_ + "/bin");
        // The recording handler appends what it was given, one line each.
        Escribe(trabajo_ + "/bin/xdg-open",
                "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + trabajo_ + "/abiertos'\n");
        // A file written through a stream is not executable, and the PATH search would pass over
        // it.
        ASSERT_EQ(chmod((trabajo_ + "/bin/xdg-open").c_str(), 0755), 0);
        const char* path = std::getenv("PATH");
        path_ = path ? path : "";
        // The work folder goes in front, so its xdg-open is found before the system's. The old
        // value stays in path_ for TearDown.
        setenv("PATH", (trabajo_ + "/bin:" + path_).c_str(), 1);
        marca_ = trabajo_ + "/cargada";
        // Tells the trap library where to leave its mark when it is loaded, so the file's
        // existence shows whether its code ran.
        setenv("QUORV_TRAMPA", marca_.c_str(), 1);
        EngineInterface()->SetCallbackMessageBox(&Caja, this);
        // The recorded sounds are not part of the fixture, so those of an earlier test are
        // dropped.
        Sonidos_Grabados().Borra();
    }
    void TearDown() override {
        TCallbacksHost& c = EngineInterface()->Callbacks();
        // The tests pass local Dialogos objects to these callbacks, and those are gone by now.
        // They are cleared before the base TearDown, so nothing it does can reach them.
        c.SetCallbackFileOpen(nullptr, nullptr);
        c.SetCallbackInputText(nullptr, nullptr);
        setenv("PATH", path_.c_str(), 1);
        unsetenv("QUORV_TRAMPA");
        VisorTest::TearDown();
    }
    // Static because the host takes a plain function and a context; the context is the fixture
    // that SetUp passed.
    static int Caja(void* c, const char* texto, const char*, int, int, TCallbackQuorv*) {
        auto* t = static_cast<FicherosOpsTest*>(c);
        t->cajas_.push_back(texto ? texto : "");
        return t->respuesta_;
    }
    TElementoGPS* Abre(const std::string& f) {
        return visor_->Abre_Fichero(TStringNomFitx(f.c_str()), 0, "", false, -1);
    }
    // The lines the recording handler wrote, waiting up to 5 s for n of them.
    std::vector<std::string> Abiertos(size_t n) {
        std::vector<std::string> v;
        // Polls 500 times at 10 ms. The handler is another process, so its line may come later
        // than the call that started it. If time runs out, the lines found so far are returned and
        // the caller's comparison fails.
        for (int i = 0; i < 500; ++i) {
            // The whole file is read again on each pass, so the earlier lines must go or they
            // would count twice.
            v.clear();
            std::istringstream s(Lee(trabajo_ + "/abiertos"));
            for (std::string l; std::getline(s, l);) v.push_back(l);
            if (v.size() >= n) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return v;
    }
    // A waypoint file of one waypoint, written by the registry's writer.
    std::string Fichero_Balizas(const char* nombre) {
        // The collection has no parent and never joins the hub, so opening the file later yields a
        // new element.
        TBalizas b(nullptr, 0);
        TPuntoCoord p;
        p.Grados_a_Coord(TPuntoGrados(2.2, 41.41));
        b.Nueva_Baliza_En(p, "");
        const std::string f = trabajo_ + "/" + nombre;
        EXPECT_TRUE(FicherosElementos()->Guarda_Como(TStringNomFitx(f.c_str()), b, "")) << f;
        return f;
    }

    std::string trabajo_, path_, marca_;
    std::vector<std::string> cajas_;
    // No is the default answer, so a test must ask for yes before a confirmation deletes anything.
    int respuesta_ = plat::kIDNO;
};

TEST_F(FicherosOpsTest, TheOpenRoadDispatchesByFileType) {
    // Fixtures written by the registry's own writers.
    const std::string wpt = Fichero_Balizas("puntos.wpt");
    {
        TRuta r(nullptr);
        TPuntoCoord a, b;
        a.Grados_a_Coord(TPuntoGrados(2.2, 41.41));
        b.Grados_a_Coord(TPuntoGrados(2.21, 41.42));
        r.Anyade_Punto(a, "A");
        r.Anyade_Punto(b, "B");
        ASSERT_TRUE(
            FicherosElementos()->Guarda_Como(TStringNomFitx((trabajo_ + "/camino.rte").c_str()), r, ""));
    }
    TElementoGPS* gpx = Abre(Demo("demo_drive.gpx"));
    ASSERT_NE(gpx, nullptr);
    ASSERT_EQ(gpx->Tipo_Obj(), TOG_Track);
    ASSERT_TRUE(
        FicherosElementos()->Guarda_Como(TStringNomFitx((trabajo_ + "/drive.trk").c_str()), *gpx, ""));
    // Removing it releases it from the hub.
    ASSERT_TRUE(visor_->Elimina_Objeto(gpx, 0));
    // Back to zero, so the two tracks counted after the loop are the loop's own: drive.trk and
    // demo_drive.gpx.
    EXPECT_EQ(hub_->tracks.Num_Vuelos(), 0);
    // A few bytes are enough, because these files are told apart by their extension.
    Escribe(trabajo_ + "/clip.avi", "RIFF");
    Escribe(trabajo_ + "/tono.wav", "RIFF");
    Escribe(trabajo_ + "/notas.xyz", "?");
    cajas_.clear();

    struct Caso {
        std::string fichero;
        int tipo;  // the element's type, -1 none
    };
    for (const Caso& c : {Caso{wpt, TOG_Balizas}, Caso{trabajo_ + "/camino.rte", TOG_Ruta},
                          Caso{trabajo_ + "/drive.trk", TOG_Track}, Caso{Demo("demo_drive.gpx"), TOG_Track},
                          Caso{Demo("demo_detail.rmap"), TOG_Mapa}, Caso{trabajo_ + "/clip.avi", -1},
                          Caso{trabajo_ + "/tono.wav", -1}}) {
        TElementoGPS* e = Abre(c.fichero);
        // A null result without a message means the file was handed on, as with the video and the
        // sound. An unknown type, at the end of the test, also gives null but adds a message.
        if (c.tipo < 0) {
            EXPECT_EQ(e, nullptr) << c.fichero;
        } else {
            ASSERT_NE(e, nullptr) << c.fichero;
            EXPECT_EQ(e->Tipo_Obj(), c.tipo) << c.fichero;
        }
    }
    // The streamed text is evaluated only when the check fails, so cajas_[0] is not touched while
    // the list is empty.
    EXPECT_TRUE(cajas_.empty()) << cajas_[0];
    EXPECT_EQ(hub_->tracks.Num_Vuelos(), 2);
    EXPECT_EQ(hub_->routes.rutas.Num_Elem(), 1);

    // The video went to the desktop's handler, the sound to the sound thread.
    EXPECT_EQ(Abiertos(1), (std::vector<std::string>{trabajo_ + "/clip.avi"}));
    const std::vector<TSonidoPedido> sonidos = Sonidos_Grabados().Pedidos();
    ASSERT_EQ(sonidos.size(), 1u);
    EXPECT_STREQ(sonidos[0].ficheros.at(0).c_str(), (trabajo_ + "/tono.wav").c_str());

    // "|sel:" names a file beside the selected element.
    Escribe(trabajo_ + "/otro.wpt", Lee(wpt));
    // The selected element supplies the folder: with puntos.wpt selected, "|sel:otro.wpt" means
    // otro.wpt in the work folder.
    hub_->currentElement = hub_->Busca_Elemento_Por_Fichero(TStringNomFitx(wpt.c_str()));
    ASSERT_NE(hub_->currentElement, nullptr);
    TElementoGPS* otro = Abre("|sel:otro.wpt");
    ASSERT_NE(otro, nullptr);
    EXPECT_STREQ(otro->nombre.nom_fitx_ext(), "otro.wpt");

    // A workspace takes the place of what is open: its drive and map.
    Abre(Demo("demo_drive.cjt"));
    // Two tracks were open before the workspace and one is left, so the workspace replaced them
    // and did not add to them.
    EXPECT_EQ(hub_->tracks.Num_Vuelos(), 1);
    EXPECT_NE(hub_->Busca_Elemento_Por_Fichero(TStringNomFitx(Demo("demo_drive.gpx").c_str())), nullptr);
    EXPECT_EQ(hub_->mapSet.Num_Mapas(), 1);
    EXPECT_TRUE(cajas_.empty());

    // An unknown type is told, with its extension, when nothing was opened.
    EXPECT_EQ(Abre(trabajo_ + "/notas.xyz"), nullptr);
    ASSERT_EQ(cajas_.size(), 1u);
    EXPECT_EQ(cajas_[0], "Unknown map file type: xyz");
}

TEST_F(FicherosOpsTest, NoPathStartsAProgramOrLoadsALibrary) {
    const std::string trampa = QUORV_TEST_TRAMPA;
    // If the library were missing, every refusal below would pass without proving anything.
    ASSERT_TRUE(fs::exists(trampa));
    // Counts what reaches the server. It must stay at 0: the address ending in .exe is refused by
    // its name, before any request.
    int peticiones = 0;
    TServidorPrueba srv([&](const TPeticionPrueba&, TConexionPrueba& c) {
        ++peticiones;
        c.Envia(Respuesta(200, "MZ"));
    });
    // A workspace whose file list names the library.
    std::string cjt = Lee(Demo("demo_drive.cjt"));
    const size_t i = cjt.find("demo_drive.gpx");
    // Without this check, a workspace that no longer names the track would make replace throw.
    ASSERT_NE(i, std::string::npos);
    cjt.replace(i, std::strlen("demo_drive.gpx"), trampa);
    Escribe(trabajo_ + "/trampa.cjt", cjt);

    struct Caso {
        std::string ruta, caja;
    };
    // The rows with quotes show how a line is split. In "\"/bin/tool.EXE\"-x" the quoted part is
    // the file and -x its argument. When the quotes enclose the whole line, " Funcion texto"
    // counts as part of the file name, and the message repeats it.
    for (const Caso& c :
         {Caso{"x.exe", "Programs are not started: x.exe"},
          Caso{"\"/bin/tool.EXE\"-x", "Programs are not started: /bin/tool.EXE"},
          Caso{trampa, "Cannot Load DLL: " + trampa},
          Caso{"\"" + trampa + "\"Funcion texto", "Cannot Load DLL: " + trampa},
          Caso{"\"" + trampa + " Funcion texto\"", "Cannot Load DLL: " + trampa + " Funcion texto"},
          Caso{srv.Base() + "/a.exe", "Programs are not started: " + srv.Base() + "/a.exe"},
          Caso{trabajo_ + "/trampa.cjt", "Cannot Load DLL: " + trampa}}) {
        // Emptied on each pass, so cajas_[0] is the first message of this row.
        cajas_.clear();
        Abre(c.ruta);
        ASSERT_FALSE(cajas_.empty()) << c.ruta;
        EXPECT_EQ(cajas_[0], c.caja) << c.ruta;
    }
    EXPECT_EQ(peticiones, 0);
    // The mark is missing, so no row loaded the library, not even the workspace that lists it.
    EXPECT_FALSE(fs::exists(marca_));
    // The shell takes no executable, script or launcher either.
    for (const char* f : {"prog.sh", "lanza.desktop", "ejecutable.txt"})
        Escribe(trabajo_ + "/" + f, "#!/bin/sh\n");
    // Takes the place of the script text that the loop wrote under this name.
    Escribe(trabajo_ + "/lanza.desktop", "[Desktop Entry]\n");
    Escribe(trabajo_ + "/doc.txt", "text");
    // The name says document, but the file begins like a script and may be executed.
    ASSERT_EQ(chmod((trabajo_ + "/ejecutable.txt").c_str(), 0755), 0);
    // Starts with the signature of a Windows program under a video's name; elf.dat below does the
    // same with the ELF signature.
    Escribe(trabajo_ + "/imagen.avi", "MZ\x90");
    // The literal is split because a hexadecimal escape takes every hex digit that follows:
    // "\x7fELF" would read 7fE as one character.
    Escribe(trabajo_ + "/elf.dat",
            "\x7f"
            "ELF\x02");
    for (const char* f : {"prog.sh", "lanza.desktop", "ejecutable.txt", "falta.txt", "imagen.avi", "elf.dat"})
        EXPECT_FALSE(visor_->Abre_Con_Shell(TStringNomFitx((trabajo_ + "/" + f).c_str()), "")) << f;
    DString error;
    EXPECT_FALSE(visor_->ShellOpen(TStringNomFitx((trabajo_ + "/falta.txt").c_str()), "", error));
    EXPECT_STREQ(error.c_str(), "file not found");
    // A plain text file is accepted, so the refusals above do not come from the handler or the
    // folder.
    EXPECT_TRUE(visor_->ShellOpen(TStringNomFitx((trabajo_ + "/doc.txt").c_str()), "", error));
    EXPECT_EQ(Abiertos(1), (std::vector<std::string>{trabajo_ + "/doc.txt"}));

    // The trap itself works: loaded, it leaves its mark.
    void* h = dlopen(trampa.c_str(), RTLD_NOW);
    // The library is loaded last, because loading creates the file whose absence was checked
    // above.
    ASSERT_NE(h, nullptr);
    dlclose(h);
    EXPECT_TRUE(fs::exists(marca_));
}

TEST_F(FicherosOpsTest, DownloadsOpenFromATemporaryFileThatGoesAfterwards) {
    const std::string gpx = Lee(Demo("demo_drive.gpx"));
    TServidorPrueba srv([&](const TPeticionPrueba& p, TConexionPrueba& c) {
        // The first address carries the file name in its path. The second has none, so the name
        // has to come from the Content-Disposition header. Everything else is missing.
        if (p.destino == "/rutas/drive.gpx")
            c.Envia(Respuesta(200, gpx));
        else if (p.destino == "/get?id=7")
            c.Envia(Respuesta(200, gpx, "Content-Disposition: attachment; filename=\"../x.gpx\"\r\n"));
        else
            c.Envia(Respuesta(404, "missing"));
    });
    const std::string temporal = TFitxUtils::Carpeta_Temporal().c_str();
    // The error code keeps a folder that can't be opened from throwing; it then counts as 0 files.
    auto Cuenta_Temporales = [&] {
        int n = 0;
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(temporal, ec);
             it != fs::recursive_directory_iterator(); ++it)
            n += it->is_regular_file() ? 1 : 0;
        return n;
    };
    // Later compared with the count after the downloads, so files that were already in the folder
    // do not matter.
    const int antes = Cuenta_Temporales();

    TElementoGPS* e = Abre(srv.Base() + "/rutas/drive.gpx");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Tipo_Obj(), TOG_Track);
    EXPECT_STREQ(e->nombre.nom_fitx_ext(), "drive.gpx");
    // The element keeps the name of its download although the file is already gone: it was read
    // into memory.
    EXPECT_FALSE(fs::exists(e->nombre.nom_total()));

    // The server's name is made a plain name in the temporary folder.
    TElementoGPS* x = Abre(srv.Base() + "/get?id=7");
    ASSERT_NE(x, nullptr);
    // The header's "../x.gpx" loses its folder part, so the file lands in the temporary folder and
    // not in the one above.
    EXPECT_STREQ(x->nombre.nom_fitx_ext(), "x.gpx");
    EXPECT_TRUE(TStringNomFitx(x->nombre.npath()).Igual_A(TStringNomFitx(temporal.c_str()), false))
        << x->nombre.nom_total();
    EXPECT_FALSE(fs::exists(x->nombre.nom_total()));
    EXPECT_TRUE(cajas_.empty());

    // A failed download opens nothing, is told, and leaves no file.
    EXPECT_EQ(Abre(srv.Base() + "/falta.gpx"), nullptr);
    EXPECT_EQ(cajas_.size(), 1u);
    EXPECT_EQ(Cuenta_Temporales(), antes);
    // One request for each address, so the failed download was not tried again.
    EXPECT_EQ(srv.Peticiones().size(), 3u);
}

// The user gives up on every slow operation at once.
bool Abandona_Ya(void*, TMonitorProc&, const char*, const char*, bool& abandona, EModoProcesosLentos, bool) {
    // Installed as the callback for slow operations; it gives up the first time it is asked.
    abandona = true;
    return true;
}

TEST_F(FicherosOpsTest, ADownloadGivenUpOnLeavesNoFileThenOrLater) {
    // Atomic because the server's handler reads it while the test sets it.
    std::atomic<bool> sigue{false};
    // With 100000 bytes of content, the first half of the answer holds the headers and part of the
    // body, so the download is already receiving data when it is given up.
    const std::string respuesta = Respuesta(200, std::string(100000, 'x'));
    TServidorPrueba srv([&](const TPeticionPrueba&, TConexionPrueba& c) {
        // Half the answer, then the rest once the user has given up.
        c.Envia(respuesta.substr(0, respuesta.size() / 2));
        // Waits for the test's signal, but only for a limited number of 1 ms steps, so the handler
        // ends even if the signal never comes.
        for (int i = 0; i < 10000 && !sigue.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        c.Envia(respuesta.substr(respuesta.size() / 2));
    });
    // A folder of its own, so any file found in it at the end was left by this download.
    const std::string carpeta = carpeta_ + "/bajadas";
    fs::create_directories(carpeta);
    SetCallbackProcesosLentos(Abandona_Ya, nullptr, nullptr);
    EXPECT_FALSE(visor_->Descarga_URL_Fichero((srv.Base() + "/lento.gpx").c_str(),
                                              TStringNomFitx((carpeta + "/lento.gpx").c_str()), "Downloading...",
                                              nullptr));
    // Removed at once, since it would give up on every later slow operation as well.
    SetCallbackProcesosLentos(nullptr, nullptr, nullptr);
    // Only now does the rest of the answer arrive. The abandoned download can go on with it, which
    // is the moment a late file could appear.
    sigue.store(true);
    // Each pass frees the abandoned operations that have ended, until none is left or 10000 passes
    // have gone by.
    for (int i = 0; i < 10000 && Procesos_Lentos_Abandonados() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Libera_Procesos_Abandonados();
    }
    // Fatal, because an operation still running could write its file after the folder has been
    // listed.
    ASSERT_EQ(Procesos_Lentos_Abandonados(), 0);
    std::vector<std::string> quedan;
    for (const auto& f : fs::directory_iterator(carpeta)) quedan.push_back(f.path().filename().string());
    EXPECT_TRUE(quedan.empty()) << quedan.front();
    EXPECT_EQ(cajas_.size(), 1u) << "the user is told the download was given up";
}

// Stands in for the host's dialogs. A test passes its own object as the context, and the two
// callbacks record what they were asked and return 1.
struct Dialogos {
    std::vector<int> ficheros;  // the dialog kinds asked for
    std::string elegido;        // answered synchronously when set
    std::vector<std::string> textos;
    static int FileOpen(void* c, TOpenFileNameQuorv& p) {
        auto* d = static_cast<Dialogos*>(c);
        d->ficheros.push_back(p.tipo_dialogo);
        // Only a synchronous request with a chosen file is answered here. Otherwise the dialog
        // stays open as far as the viewer knows, which is what the DlgStat checks look at.
        if (p.sincrono && !d->elegido.empty()) {
            p.fichero = d->elegido.c_str();
            p.aceptado = true;
        }
        return 1;
    }
    static int InputText(void* c, const char*, const char*, const char* inicial, int, bool) {
        // Records the text proposed to the user and supplies no new name, so no file is renamed.
        static_cast<Dialogos*>(c)->textos.push_back(inicial ? inicial : "");
        return 1;
    }
};

TEST_F(FicherosOpsTest, SavingDeletingAndRenamingGoThroughTheHostsDialogs) {
    TCallbacksHost& callbacks = EngineInterface()->Callbacks();
    Dialogos d;
    const std::string wpt = Fichero_Balizas("borrar.wpt");
    TElementoGPS* b = Abre(wpt);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->PermisoBorrarArchivo());

    // Without the host's dialogs save-as and rename do nothing but log.
    callbacks.SetCallbackFileOpen(nullptr, nullptr);
    callbacks.SetCallbackInputText(nullptr, nullptr);
    // Flag 0x01 marks the element as new, which sends a plain save to save-as. It is cleared
    // further down to test saving in place.
    b->Set_Flag(0x01, true);
    visor_->Guarda_Archivo(b, false);
    // Zero means that no dialog is pending.
    EXPECT_EQ(visor_->DlgStat, 0);
    visor_->Renombra_Elemento(b, "");
    EXPECT_EQ(visor_->DlgStat, 0);

    callbacks.SetCallbackFileOpen(&Dialogos::FileOpen, &d);
    callbacks.SetCallbackInputText(&Dialogos::InputText, &d);
    // A new element goes to save-as; closing after gives 19.
    visor_->Guarda_Archivo(b, false);
    EXPECT_EQ(d.ficheros, (std::vector<int>{kDialogoGuardarComo}));
    EXPECT_EQ(visor_->DlgStat, 17);
    EXPECT_EQ(visor_->DlgElem, b);
    visor_->Guarda_Archivo_Como(b, true);
    EXPECT_EQ(visor_->DlgStat, 19);
    // In place once it has its file.
    b->Set_Flag(0x01, false);
    // Removed so that finding it again proves that the save wrote it.
    fs::remove(wpt);
    visor_->Guarda_Archivo(b, false);
    EXPECT_TRUE(fs::exists(wpt));
    // Still the two dialogs of the save-as calls above: saving in place asked for none, and
    // DlgStat went from 19 back to 0.
    EXPECT_EQ(d.ficheros.size(), 2u);
    EXPECT_EQ(visor_->DlgStat, 0);

    visor_->Renombra_Elemento(b, "");
    // The proposed text is the file's name without its folder and extension.
    EXPECT_EQ(d.textos, (std::vector<std::string>{"borrar"}));
    EXPECT_EQ(visor_->DlgStat, 7);
    EXPECT_EQ(visor_->DlgElem, b);

    // Read-only elements and those that refuse keep their file, without a question.
    cajas_.clear();
    // Flag 0x10 makes the element read-only, and not even "/force=1" gets past it.
    b->Set_Flag(0x10, true);
    visor_->Borra_Fichero_Disco(b, "/force=1");
    visor_->Renombra_Elemento(b, "");
    EXPECT_EQ(d.textos.size(), 1u);
    b->Set_Flag(0x10, false);
    // Here the element itself refuses through PermisoBorrarArchivo, with no flag set.
    TElementoGPS* mapa = Abre(Demo("demo_detail.rmap"));
    ASSERT_NE(mapa, nullptr);
    ASSERT_FALSE(mapa->PermisoBorrarArchivo());
    visor_->Borra_Fichero_Disco(mapa, "/force=1");
    EXPECT_TRUE(fs::exists(Demo("demo_detail.rmap")));
    EXPECT_TRUE(cajas_.empty());

    // Without "/force=1" only yes deletes.
    visor_->Borra_Fichero_Disco(b, "");
    ASSERT_EQ(cajas_.size(), 1u);
    EXPECT_EQ(cajas_[0], "Delete borrar.wpt from the disk?");
    EXPECT_TRUE(fs::exists(wpt));
    EXPECT_EQ(hub_->Busca_Elemento_Por_Fichero(TStringNomFitx(wpt.c_str())), b);
    respuesta_ = plat::kIDYES;
    // Selected first, so the check below can show that deleting the file also drops the selection.
    hub_->currentElement = b;
    visor_->Borra_Fichero_Disco(b, "");
    EXPECT_FALSE(fs::exists(wpt));
    EXPECT_EQ(hub_->Busca_Elemento_Por_Fichero(TStringNomFitx(wpt.c_str())), nullptr);
    // Only the address is compared; the element has left the hub and b must not be followed any
    // more.
    EXPECT_NE(hub_->currentElement, b);

    // "/force=1" asks nothing.
    const std::string otro = Fichero_Balizas("forzado.wpt");
    TElementoGPS* f = Abre(otro);
    ASSERT_NE(f, nullptr);
    cajas_.clear();
    visor_->Borra_Fichero_Disco(f, "/force=1");
    EXPECT_FALSE(fs::exists(otro));
    EXPECT_TRUE(cajas_.empty());

    // Deleting an element asks by its name unless forced.
    TElementoGPS* r = Abre(Demo("demo_drive.gpx"));
    ASSERT_NE(r, nullptr);
    // Back to no, since the answer was yes for the deletion above.
    respuesta_ = plat::kIDNO;
    visor_->Borra_Elemento(r, "");
    ASSERT_EQ(cajas_.size(), 1u);
    // Only the beginning is compared, because the rest depends on the element's name.
    EXPECT_EQ(cajas_[0].rfind("Do you really want to delete ", 0), 0u) << cajas_[0];
    EXPECT_EQ(hub_->tracks.Num_Vuelos(), 1);
    visor_->Borra_Elemento(r, "/force=1");
    EXPECT_EQ(hub_->tracks.Num_Vuelos(), 0);
    EXPECT_EQ(cajas_.size(), 1u);
}

TEST_F(FicherosOpsTest, ASubTrackNeedsThreePointsAroundTheSelection) {
    TCallbacksHost& callbacks = EngineInterface()->Callbacks();
    Dialogos d;
    // With a file chosen in advance, the dialog is answered inside the call, so the sub-track is
    // on disk when it returns.
    d.elegido = trabajo_ + "/parte.trk";
    callbacks.SetCallbackFileOpen(&Dialogos::FileOpen, &d);
    auto* t = dynamic_cast<TVolGPS*>(Abre(Demo("demo_drive.gpx")));
    ASSERT_NE(t, nullptr);
    while (t->Puntos.Num_Elem() > 3) t->Elimina_SubObjeto(t->Puntos.Num_Elem() - 1);
    t->Recalculate();
    // With three points left, index 1 is the one that has a neighbour on each side.
    visor_->Subindice_Seleccionado[0] = 1;
    visor_->Guarda_Subtrack(t);
    ASSERT_EQ(d.ficheros.size(), 1u);
    ASSERT_TRUE(fs::exists(d.elegido));
    // The sub-track goes to its file only; the hub still holds just the original.
    EXPECT_EQ(hub_->tracks.Num_Vuelos(), 1);
    // Read directly by the registry and not through the viewer, so the hub's tracks do not change.
    TVolGPS leido;
    DString error;
    ASSERT_TRUE(
        FicherosElementos()->LeeEx_Directo(leido, TStringNomFitx(d.elegido.c_str()), "", error, nullptr))
        << error.c_str();
    EXPECT_EQ(leido.Puntos.Num_Elem(), 3);

    // Two points are left, so nothing follows the selected index 1, and the save ends before
    // asking for a file.
    t->Elimina_SubObjeto(2);
    t->Recalculate();
    visor_->Guarda_Subtrack(t);
    EXPECT_EQ(d.ficheros.size(), 1u);
}

TEST_F(FicherosOpsTest, TheModifiedElementsAreSavedOneStepEach) {
    const std::string a = Fichero_Balizas("a.wpt"), b = Fichero_Balizas("b.wpt");
    TElementoGPS* ea = Abre(a);
    TElementoGPS* eb = Abre(b);
    ASSERT_NE(ea, nullptr);
    ASSERT_NE(eb, nullptr);
    ea->TeModifique(nullptr);
    eb->TeModifique(nullptr);
    // Elements with flag 0x02 are not queued.
    eb->Set_Flag(0x02, true);
    // Both files are removed, so the one that comes back shows which element was saved.
    fs::remove(a);
    fs::remove(b);
    EXPECT_TRUE(visor_->Guarda_Modificados(false));
    EXPECT_TRUE(fs::exists(a));
    EXPECT_FALSE(fs::exists(b));
    // The queue is empty and no dialog is pending, so the whole save was carried out within the
    // call.
    EXPECT_EQ(visor_->PilaDlgStats.Num_Elem(), 0);
    EXPECT_EQ(visor_->DlgStat, 0);
}

// The elevation models' reader is not part of this system: a model that reads any file stands in.
class TRelieveFalso : public TMapa {
  public:
    // Sets the type that the dispatch test below expects from an opened .cdem file.
    explicit TRelieveFalso(TElementoGPS* padre) : TMapa(padre) { tipo = TOG_Relieve; }
    // Accepts anything without reading it, but keeps the name, so the element knows its file.
    bool LeeEx(const TStringNomFitx& f, DString&, TMonitorProc*, bool, const char*) override {
        nombre = f;
        return true;
    }
    TMapa* Get_Relieve() override { return this; }
};

TEST_F(FicherosOpsTest, TheLastElevationModelRemovedInFull3DLeavesMode1) {
    Set_Creador_Relieve([](TElementoGPS* padre) -> TMapa* { return new TRelieveFalso(padre); });
    Escribe(trabajo_ + "/alto.cdem", "x");
    TElementoGPS* dem = Abre(trabajo_ + "/alto.cdem");
    // The creator is shared by the whole program, so it is taken away as soon as the file is open.
    Set_Creador_Relieve(nullptr);
    ASSERT_NE(dem, nullptr) << (cajas_.empty() ? "" : cajas_[0]);
    ASSERT_EQ(dem->Tipo_Obj(), TOG_Relieve);
    ASSERT_EQ(hub_->elevationModels.Num_Combinados(), 1);
    // Mode 2 is set while a model is present; losing the last one has to bring it down to 1, not
    // to 0.
    visor_->Dc_Pocket.Set_Modo_3D(2);
    ASSERT_TRUE(visor_->Elimina_Objeto(dem, 0));
    EXPECT_EQ(hub_->elevationModels.Num_Combinados(), 0);
    EXPECT_EQ(visor_->Dc_Pocket.Modo_3D(), 1);
}

TEST_F(FicherosOpsTest, TheShellGetsDocumentsFoldersAndWebAddresses) {
    Escribe(trabajo_ + "/doc.txt", "text");
    // The file explorer gets the folder, never the file.
    visor_->Show_File_Explorer(TStringNomFitx((trabajo_ + "/doc.txt").c_str()));
    EXPECT_EQ(Abiertos(1), (std::vector<std::string>{trabajo_}));
    // A path that doesn't exist opens nothing, so the second recorded line is that of the bin
    // folder, which is opened itself and not through its parent.
    visor_->Show_File_Explorer(TStringNomFitx((trabajo_ + "/none").c_str()));
    visor_->Show_File_Explorer(TStringNomFitx((trabajo_ + "/bin").c_str()));
    EXPECT_EQ(Abiertos(2), (std::vector<std::string>{trabajo_, trabajo_ + "/bin"}));
    // A relative path is the program folder's; addresses go only as http or https.
    EXPECT_TRUE(visor_->Abre_Con_Shell(TStringNomFitx("trabajo/doc.txt"), "-x"));
    // "trabajo/doc.txt" is completed with the test's folder, which serves as the program folder
    // here.
    EXPECT_EQ(Abiertos(3).back(), carpeta_ + "/trabajo/doc.txt");
    EXPECT_FALSE(visor_->Abre_Con_Shell(TStringNomFitx("ftp://example.org/a.txt"), ""));
    // The scheme is accepted, but a space in the address is not.
    EXPECT_FALSE(visor_->Abre_Con_Shell(TStringNomFitx("https://example.org/a b"), ""));
    EXPECT_TRUE(visor_->Abre_Con_Shell(TStringNomFitx("https://example.org/a.html"), ""));
    // The fourth line is the https address, so the two refused addresses left nothing in the list.
    EXPECT_EQ(Abiertos(4).back(), "https://example.org/a.html");
}

}  // namespace
