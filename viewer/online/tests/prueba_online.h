// What the online features' tests share: a loopback server answering by path, the language lines
// the features show, the host's dialogs recorded, and the common log kept.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "base/services/servicios.h"
#include "base/services/texto_formato.h"
#include "comms/web/tests/servidor_prueba.h"
#include "engine/interfaz/callbacks_host.h"
#include "viewer/online/visor_online.h"

// The English texts of data/lang/online.txt and the few others the features show.
class TIdiomaOnline : public IServiciosIdioma {
  public:
    DString Texto(const char* seccion, int linea) override {
        static const std::map<std::pair<std::string, int>, const char*> t = {
            {{"DuvidAZI", 1}, "QuorvGPS Zelnor"},
            {{"DuvidAZI", 50}, "Error: %s File not found"},
            {{"DuvidAZI", 81}, "Operation cancelled by the user"},
            {{"DuvidAZI", 329}, "Downloading"},
            {{"Menu", 218}, "Download data"},
            {{"Menu", 261}, "Choose the data to download:"},
            {{"Menu", 262}, "Error %d in the data list of the server"},
            {{"Menu", 426}, "The %s service takes only these file types: %s"},
            {{"TrackServer", 4}, "Uploading the track"},
        };
        auto i = t.find({seccion, linea});
        return DString(i == t.end() ? "_???_" : i->second);
    }
};

// The viewer as the features see it, counting its rescans and pages.
class TVisorPrueba : public TVisorOnline {
  public:
    using TVisorOnline::TVisorOnline;
    // Counts instead of scanning, so tests can pass a null data hub. The virtual methods not
    // overridden here keep their defaults, and slow operations and pending choices take the real
    // path.
    void Indexa_Mapas() override { ++escaneos; }
    void Solicita_Repintado() override { ++repintados; }
    int escaneos = 0, repintados = 0;
};

class PruebaOnline : public ::testing::Test {
  protected:
    // A derived fixture must call this before it writes its settings, because the settings are
    // emptied here.
    void SetUp() override {
        Config_Memoria_Vacia();
        SetServiciosIdioma(&idioma);
        // The log is static and outlives each test, so entries of the previous one would otherwise
        // remain.
        Registro().clear();
        SetRegistraComun([](const char* t, bool) { Registro() += std::string(t) + "\n"; });
        host.SetCallbackMessageBox(
            [](void* c, const char* texto, const char* titulo, int estilo, int, TCallbackQuorv*) {
                auto* p = static_cast<PruebaOnline*>(c);
                p->cajas.push_back({texto ? texto : "", titulo ? titulo : "", estilo});
                return 1;
            },
            this);
        // Records the question and returns at once. The answer is given later by the test itself,
        // through the host's EndAskRadio.
        host.SetCallbackAskRadio(
            [](void* c, const char* titulo, const char* pregunta, Vector<DString>& opciones, int elegida) {
                auto* p = static_cast<PruebaOnline*>(c);
                p->pregunta = std::string(titulo) + "|" + pregunta + "|" + std::to_string(elegida);
                p->opciones.clear();
                for (int i = 0; i < opciones.Num_Elem(); ++i) p->opciones.emplace_back(opciones[i].c_str());
                return 1;
            },
            this);
        host.SetCallbackActuChecks([](void* c) { ++static_cast<PruebaOnline*>(c)->checks; }, this);
    }
    // The server stops first, while the members its handler reads, including those of a derived
    // fixture, still exist. The language service is then detached because idioma dies with the
    // fixture.
    void TearDown() override {
        srv.reset();
        SetRegistraComun(nullptr);
        SetServiciosIdioma(nullptr);
        Config_Memoria_Vacia();
    }
    // Starts the server; every request is answered by the function of its path (without query).
    void Arranca(std::function<std::string(const TPeticionPrueba&)> ruta) {
        // The function returns the complete response, which is sent as it stands. It is copied
        // into the handler, so the caller's object may go.
        srv = std::make_unique<TServidorPrueba>(
            [ruta](const TPeticionPrueba& p, TConexionPrueba& c) { c.Envia(ruta(p)); });
    }
    // "/zelnordata/?version=238" gives "/zelnordata/". Without a "?" find returns npos and the
    // whole text is kept.
    static std::string Ruta_De(const TPeticionPrueba& p) { return p.destino.substr(0, p.destino.find('?')); }
    // Static so that the log callback, which captures nothing, can reach it.
    static std::string& Registro() {
        static std::string r;
        return r;
    }
    struct TCaja {
        std::string texto, titulo;
        int estilo;
    };

    TIdiomaOnline idioma;
    TCallbacksHost host;
    TCarpetaTemporal dir;
    std::unique_ptr<TServidorPrueba> srv;
    std::vector<TCaja> cajas;
    std::string pregunta;
    std::vector<std::string> opciones;
    int checks = 0;
};
