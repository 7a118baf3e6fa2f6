/*
 * Keeps the installed voice pack in step with the configured language and voice. The wanted
 * identity is compared with the first line of "current.ini"; when they differ, a slow operation
 * empties the current folder, unpacks an archive there, converts its Ogg files and writes the
 * marker. The old marker is deleted with the other files and the new one comes last, so an
 * installation that stops midway is not taken for a finished one.
 */
#include "routing/sound/pack_sonidos.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/files/zip_utils.h"
#include "base/monitors/monitor_proc.h"
#include "base/monitors/procesos_lentos.h"
#include "base/services/servicios.h"
#include "base/threads/thread_kvx.h"
#include "platform/files.h"
#include "routing/sound/ogg_wav.h"
#include "settings/config/config.h"
#include "settings/lang/idioma_gps.h"

namespace {

// An empty folder gets no slash, so the result stays relative instead of pointing at the root.
std::string Une_Ruta(std::string a, const char* b) {
    if (!a.empty() && a.back() != '/') a += '/';
    return a + b;
}

std::string Carpeta_Actual(const char* programa) {
    return Une_Ruta(programa ? programa : "", "symbols/sounds/current");
}

// Only the name is lowered, so the extension must be passed in lower case. A name that is nothing
// but the extension does not match.
bool Termina_En(const std::string& n, const char* ext) {
    const size_t e = std::char_traits<char>::length(ext);
    if (n.size() <= e) return false;
    for (size_t i = 0; i < e; ++i)
        if (std::tolower(static_cast<unsigned char>(n[n.size() - e + i])) != ext[i]) return false;
    return true;
}

// The count moves only when there is a monitor to show it.
void Paso(TMonitorProc* m, int& n) {
    if (m) m->SetNpasos(++n);
}

}  // namespace

// Language code, backslash and voice number, such as "en\1"; without a configuration the voice is
// 1. Instala_Pack_En splits the text at that backslash, so both must change together.
DString Identidad_Pack_Sonidos() {
    TConfig* c = Config();
    DString id(Nom_Curt_Idioma_Actual());
    id << '\\' << (c ? c->voice.GetValor() : 1);
    return id;
}

// Not a pure query, since it also removes "blankfile". A missing or unreadable marker counts as
// not installed.
bool Pack_Sonidos_Instalado(const char* programa, const DString& identidad) {
    const std::string actual = Carpeta_Actual(programa);
    const std::string blank = Une_Ruta(actual, "blankfile");
    if (plat::Existe(blank.c_str())) plat::Borra(blank.c_str());
    FILE* f = plat::Abre_Stream(Une_Ruta(actual, "current.ini").c_str(), "rb");
    if (!f) return false;
    std::string linea;
    // Reads the first line only, without its line end, and at most 256 characters of it.
    for (int c; (c = std::fgetc(f)) != EOF && c != '\n' && c != '\r' && linea.size() < 256;)
        linea += static_cast<char>(c);
    std::fclose(f);
    return linea == identidad.c_str();
}

bool Instala_Pack_En(const char* programa, const DString& identidad, DString& error, TMonitorProc* monitor,
                     TResultadoPack* resultado) {
    RegistraComun("init_Process_Current_Sound", true);
    TThreadKVX::SetPrioridadActual(2);
    if (monitor) monitor->Start(78);
    int pasos = 0;
    // Filled in before any early return, so a failed installation reports no pack and no files.
    if (resultado) {
        resultado->identidad = identidad;
        resultado->pack = "";
        resultado->ficheros = 0;
    }
    // The identity is "code\voice"; the pack files drop the backslash.
    const std::string id = identidad.c_str();
    // For "en\0" the backslash is at 2, which gives code "en" and voice 0. Without a backslash the
    // whole text is the code and the voice is 1.
    const size_t barra = id.find('\\');
    const std::string codigo = id.substr(0, barra);
    const int voz = barra == std::string::npos ? 1 : std::atoi(id.c_str() + barra + 1);
    const std::string store = Une_Ruta(programa ? programa : "", "symbols/sounds/store");
    // In order of preference: "es\0" tries es0.tar, es1.tar and en1.tar, and "es\1" tries es1.tar,
    // es0.tar and en1.tar. The first that exists as a file is taken.
    const std::string candidatos[] = {Une_Ruta(store, (codigo + std::to_string(voz) + ".tar").c_str()),
                                      Une_Ruta(store, (codigo + (voz == 0 ? "1" : "0") + ".tar").c_str()),
                                      Une_Ruta(store, "en1.tar")};
    std::string pack;
    for (const std::string& c : candidatos)
        if (plat::Existe(c.c_str()) && !plat::Es_Carpeta(c.c_str())) {
            pack = c;
            break;
        }
    // Chosen before anything is deleted, so that a missing pack keeps the words already installed.
    if (pack.empty()) {
        error = "No sounds files";
        return false;
    }
    const std::string actual = Carpeta_Actual(programa);
    if (!plat::Es_Carpeta(actual.c_str())) {
        std::string parcial;
        // Parents come first, so that each folder has somewhere to be created.
        for (const char* p : {"symbols", "symbols/sounds", "symbols/sounds/current"}) {
            parcial = Une_Ruta(programa ? programa : "", p);
            plat::Crea_Carpeta(parcial.c_str());
        }
    }
    std::vector<plat::TEntradaCarpeta> hay;
    plat::Lista_Carpeta(actual.c_str(), hay);
    // Subfolders are left alone. "current.ini" goes with the rest, so from here until the end the
    // folder names no installed pack.
    for (const plat::TEntradaCarpeta& e : hay) {
        if (e.atributos.carpeta) continue;
        plat::Borra(Une_Ruta(actual, e.nombre.c_str()).c_str());
        Paso(monitor, pasos);
    }
    if (!Desenzipa_TarGz(pack.c_str(), actual.c_str())) {
        error = "No tar sounds files";
        return false;
    }
    Paso(monitor, pasos);
    hay.clear();
    plat::Lista_Carpeta(actual.c_str(), hay);
    // Sorting makes the order of conversion independent of the order in which the system lists the
    // folder.
    std::sort(hay.begin(), hay.end(),
              [](const plat::TEntradaCarpeta& a, const plat::TEntradaCarpeta& b) { return a.nombre < b.nombre; });
    int hechos = 0;
    for (const plat::TEntradaCarpeta& e : hay) {
        if (e.atributos.carpeta || !Termina_En(e.nombre, ".ogg")) continue;
        const std::string ogg = Une_Ruta(actual, e.nombre.c_str());
        const std::string wav = ogg.substr(0, ogg.size() - 4) + ".wav";
        // A file that does not decode leaves an empty or partial ".wav"; the others still go in.
        Convierte_OGG_a_WAV(ogg.c_str(), wav.c_str());
        plat::Borra(ogg.c_str());
        ++hechos;
        Paso(monitor, pasos);
    }
    FILE* ini = plat::Abre_Stream(Une_Ruta(actual, "current.ini").c_str(), "wb");
    if (ini) {
        // Names the identity asked for even when a fallback archive was installed; otherwise the
        // next check with the same settings would install again.
        std::fputs(identidad.c_str(), ini);
        std::fclose(ini);
    }
    RegistraComun("fin_Process_Current_Sound", true);
    if (resultado) {
        resultado->pack = pack.c_str();
        resultado->ficheros = hechos;
    }
    return true;
}

// The identity is read when the operation runs, not passed on by whoever launched it.
bool Proceso_Instala_Sonidos(void*, DString& error, TMonitorProc* monitor) {
    return Instala_Pack_En(plat::Carpeta_Programa().c_str(), Identidad_Pack_Sonidos(), error, monitor);
}

void Instala_Pack_Sonidos() {
    const DString id = Identidad_Pack_Sonidos();
    if (Pack_Sonidos_Instalado(plat::Carpeta_Programa().c_str(), id)) return;
    DString resultado;
    Ejecuta_Proceso_Lento(Proceso_Instala_Sonidos, nullptr, resultado, Linea_Idioma('E', 1).c_str(),
                          Linea_Idioma('E', 228).c_str(), true);
}
