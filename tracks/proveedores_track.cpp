// The track providers' list and its menu entries. The identifiers and formats go into a command
// parameter that the send command splits at blanks, "=" and "|": only plain names pass.
#include "tracks/proveedores_track.h"

#include <memory>
#include <mutex>

#include "base/files/fichero_kvx.h"
#include "base/files/fitx_utils.h"
#include "base/files/nom_fitx.h"
#include "base/services/servicios.h"
#include "comms/web/descarga_thread.h"
#include "comms/web/json.h"
#include "settings/menus/vector_comandas.h"
#include "settings/menus/version_programa.h"

namespace {

// This command enters the menu without a parameter when there is no list, and otherwise once for
// each accepted provider with its parameter.
constexpr int kComandaEnviaTrack = 780;
constexpr int kComandaProveedores = 2619;
constexpr const char* kFicheroProveedores = "ptp.dat";
constexpr int kLargoMaximoId = 64;

// Guards g_descargas, which is made at the first refresh and taken away by Libera.
std::mutex g_cerrojo;
std::unique_ptr<TThreadFileDownload> g_descargas;

// An identifier or a format: 1 to 64 characters of [A-Za-z0-9._-].
bool Nombre_Simple(const DString& t) {
    const int n = t.strlen();
    if (n == 0 || n > kLargoMaximoId) return false;
    for (int i = 0; i < n; ++i) {
        const char c = t[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
              c == '-'))
            return false;
    }
    return true;
}

// Bytes of 128 and above are kept, so accented letters in UTF-8 survive. The unsigned cast
// matters: as signed chars they would be negative and fail the test for 32.
DString Sin_Control(const DString& t) {
    DString out;
    for (int i = 0; i < t.strlen(); ++i) {
        const unsigned char c = static_cast<unsigned char>(t[i]);
        if (c >= 32 && c != 127) out << static_cast<char>(c);
    }
    return out;
}

// The download and the menu both take the path from here, so they work on the same file.
TStringNomFitx Fichero_Proveedores() {
    TStringNomFitx f;
    f.Set_Path_y_Fitx(TStringNomFitx::Ret_Path_AppData().c_str(), kFicheroProveedores);
    return f;
}

}  // namespace

void TProveedoresTrack::Actualiza_Proveedores() {
    const DString host = Config_LeeString("Internet", "Data_Server_Host", "");
    if (host.IsEmpty()) return;
    DString url("https://");
    url << host << "/sharetrack/providers.php?version=" << kVersionPrograma
        << "&lang=" << Config_LeeInt("General", "num_idioma", 0);
    // Held until the download is queued, so Libera cannot take the thread away between its
    // creation and its use.
    std::lock_guard<std::mutex> g(g_cerrojo);
    if (!g_descargas) {
        g_descargas = std::make_unique<TThreadFileDownload>();
        g_descargas->Init();
    }
    g_descargas->DownLoadFile(Fichero_Proveedores().nom_total(), url.c_str(), "", nullptr, nullptr);
}

void TProveedoresTrack::Libera() {
    // Declared outside the inner block, so the thread object is destroyed after the lock is
    // released, and a slow stop does not hold up others at the lock. A later refresh makes a new
    // one.
    std::unique_ptr<TThreadFileDownload> t;
    {
        std::lock_guard<std::mutex> g(g_cerrojo);
        t = std::move(g_descargas);
    }
}

bool TProveedoresTrack::Anyade_Menu_Proveedores(TVectorComandas& menu, bool submenu) {
    DString texto;
    const TStringNomFitx f = Fichero_Proveedores();
    if (TFitxUtils::Existe_Fichero(f)) {
        TFicheroKVX fichero;
        // A file that is absent or cannot be opened leaves the text empty, which leads to the
        // plain send entry.
        if (fichero.Abre(f.nom_total(), ABRE_LECTURA | ABRE_BINARIO)) fichero.Lee_Todo_Str(texto);
    }
    return Anyade_Menu_Proveedores_Texto(texto, menu, submenu);
}

bool TProveedoresTrack::Anyade_Menu_Proveedores_Texto(const DString& texto, TVectorComandas& menu, bool submenu) {
    CJSON raiz;
    // Points into raiz, which must therefore live until the loop is done.
    CJSON* lista = nullptr;
    if (!texto.IsEmpty() && raiz.Parse(texto)) {
        CJSON* tp = raiz.Busca_Miembro("TrackProviders");
        if (tp) lista = tp->Busca_Miembro("Providers");
        if (lista && lista->kind != CJSON::Array) lista = nullptr;
    }
    const int n = lista ? lista->Num_Elementos() : 0;
    if (n == 0) {
        menu.Anyade_Comanda(kComandaEnviaTrack);
        return false;
    }
    auto* sub = submenu ? new TVectorComandas() : nullptr;
    TVectorComandas& destino = submenu ? *sub : menu;
    destino.Anyade_Comanda(kComandaProveedores);
    for (int i = 0; i < n; ++i) {
        const CJSON* p = lista->Elemento(i);
        // An entry that does not fit is skipped alone; the rest of the list still counts.
        if (!p || p->kind != CJSON::Objeto) continue;
        const DString id = p->Texto_Miembro("Id");
        const DString nombre = Sin_Control(p->Texto_Miembro("Name"));
        // The id has to be a plain name because it goes into the parameter, while the display name
        // only loses its control characters.
        if (id.IsEmpty() || nombre.IsEmpty() || !Nombre_Simple(id)) continue;
        // Id "abc" with the formats "igc" and "gpx" gives "/provider=abc /formats=igc|gpx|".
        // Without usable formats the part after the "=" stays empty.
        DString parametro("/provider=");
        parametro << id << " /formats=";
        if (const CJSON* formatos = p->Busca_Miembro("Formats")) {
            for (int k = 0; k < formatos->Num_Elementos(); ++k) {
                const CJSON* f = formatos->Elemento(k);
                if (f && f->kind == CJSON::Texto_ && Nombre_Simple(f->Texto())) parametro << f->Texto() << "|";
            }
        }
        destino.Anyade_Comanda(kComandaEnviaTrack, false, nombre.c_str(), parametro.c_str());
    }
    // The popup is added last, when its entries are complete.
    if (submenu) menu.Anyade_Popup(Texto_Idioma(SECCION_DUVIDAZI, 96).c_str(), sub, 0);
    return true;
}
