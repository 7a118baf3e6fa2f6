/*
 * Fetches pictures on a background thread and hands them to elements on the user-interface thread.
 * The two sides share the atomic engine_: the completion callback reads it to post a command, and
 * Cancel clears it so that later completions are dropped. An element is remembered by its id, not
 * by pointer, because it may be gone when its file arrives; the id is also built into the file
 * name, which is checked before the file is used.
 */
#include "ui/engine/download/download_manager.h"

#include <string>
#include <vector>

#include "base/files/fitx_utils.h"
#include "base/files/nom_fitx.h"
#include "comms/web/descarga_thread.h"
#include "platform/files.h"
#include "ui/elements/page/page.h"
#include "ui/engine/engine/ui_engine.h"

namespace {

constexpr const char* kPrefijo = "tempuiedm";
constexpr int kAleatorios = 8;

// The content type as the completion carries it: without the characters that split the command.
DString Tipo_Limpio(const DString& t) {
    DString r;
    for (const char* p = t.c_str(); *p; ++p)
        if (*p != ',' && *p != '(' && *p != ')') r += *p;
    return r;
}

// Deletes the manager's temporary files from its folder.
void Borra_Temporales(const DString& carpeta) {
    std::vector<plat::TEntradaCarpeta> v;
    // An empty folder name means that no request has created the folder yet.
    if (carpeta.IsEmpty() || !plat::Lista_Carpeta(carpeta.c_str(), v)) return;
    for (const auto& x : v)
        if (plat::Coincide_Patron("tempuiedm*", x.nombre.c_str()))
            plat::Borra((std::string(carpeta.c_str()) + "/" + x.nombre).c_str());
}

}  // namespace

PDAUIEngineDownloadManager::PDAUIEngineDownloadManager(TPDAUIEngine* engine) : engine_(engine) {}

PDAUIEngineDownloadManager::~PDAUIEngineDownloadManager() {
    Cancel();
}

void PDAUIEngineDownloadManager::GetBitmapAsync(TPDAUIEngineElement* elemento, const DString& url) {
    TPDAUIEngine* e = engine_.load();
    if (!e || !elemento) return;
    if (carpeta_.IsEmpty()) {
        // A folder of our own (readable by us only) inside the temporary folder.
        std::string c;
        if (!plat::Crea_Carpeta_Temporal(e->tempPath.c_str(), "uidescargas", c)) return;
        carpeta_ = c.c_str();
    }
    if (!hilo_) hilo_ = std::make_unique<TThreadFileDownload>();
    DString nombre(kPrefijo);
    nombre << elemento->id;
    DString azar;
    azar.RandomText(kAleatorios);
    // For id 1007 the name is tempuiedm1007 followed by eight random characters, 21 in total;
    // Nombre_Propio checks this same shape, so the two must change together.
    nombre += azar;
    TStringNomFitx destino;
    destino.Set_Path_y_Fitx(carpeta_.c_str(), nombre.c_str());
    DString id;
    id << elemento->id;
    hilo_->DownLoadFile(destino.nom_total(), url.c_str(), id.c_str(), &OnDownloadEnd, this);
}

void PDAUIEngineDownloadManager::OnDownloadEnd(void* manager, TDownloadData* d, DString&, bool ok) {
    auto* m = static_cast<PDAUIEngineDownloadManager*>(manager);
    TPDAUIEngine* e = m->engine_.load();
    if (!e || !d) return;
    DString t(kComandoFinDescarga);
    // The fields are separated by commas inside parentheses, which is why the content type is
    // stripped of those characters. The file travels as a bare name and the completion puts the
    // folder back from carpeta_.
    t << "(" << d->campos << "," << (ok ? "1" : "0") << "," << TStringNomFitx(d->fichero).nom_fitx_ext()
      << "," << Tipo_Limpio(d->tipo_contenido) << ")";
    e->PostCommand(TPDAUIEngineCommand(nullptr, t.c_str()));
}

bool PDAUIEngineDownloadManager::Nombre_Propio(int id, const DString& f) const {
    DString esperado(kPrefijo);
    esperado << id;
    const int n = esperado.strlen();
    if (carpeta_.IsEmpty() || f.strlen() != n + kAleatorios || f.strncmp(esperado.c_str(), n) != 0)
        return false;
    // The random tail must be digits or capitals A to F, which also keeps path separators out of
    // an accepted name.
    for (int k = n; k < n + kAleatorios; ++k) {
        const char c = f.c_str()[k];
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    }
    return true;
}

void PDAUIEngineDownloadManager::GetBitmapAsyncEndInUIThread(int id, bool ok, const DString& fichero,
                                                             const DString& tipo) {
    TPDAUIEngine* e = engine_.load();
    if (!e) return;
    TPDAUIEngineElement* el = nullptr;
    TPDAUIEngineElementPage* pagina = nullptr;
    // The page is kept along with the element, since the picture is loaded through that page and
    // the layout is redone there.
    for (int k = 0; k < e->NumPages() && !el; ++k)
        if ((el = e->PageAt(k)->FindById(id))) pagina = e->PageAt(k);
    if (!el || !ok) return;
    // Only a file this manager named, in its own folder, is ever touched.
    if (!Nombre_Propio(id, fichero)) return;
    TStringNomFitx f;
    f.Set_Path_y_Fitx(carpeta_.c_str(), fichero.c_str());
    const char* ext = nullptr;
    if (tipo == "image/jpg" || tipo == "image/jpeg")
        ext = ".jpg";
    else if (tipo == "image/png")
        ext = ".png";
    else if (tipo == "image/bmp")
        ext = ".bmp";
    // Another content type leaves the file under its name without extension. When the rename
    // fails, the element keeps the image it had.
    if (ext) {
        TStringNomFitx con(f.d_str() + ext);
        if (!TFitxUtils::Move_File(f, con)) return;
        f = con;
    }
    TDibIG* b =
        carga_ ? carga_(dato_carga_, pagina, f.d_str()) : pagina->resourceManager.GetBitmap(f.d_str());
    el->imageBitmap = b;
    pagina->Relayout();
    pagina->Invalidate();
}

void PDAUIEngineDownloadManager::Cancel() {
    Borra_Temporales(carpeta_);
    // Cleared before the thread is stopped, so a completion that starts during the stop finds no
    // engine and posts nothing. GetBitmapAsync also returns at once from here on.
    engine_.store(nullptr);
    if (hilo_) {
        hilo_->Cancel();
        hilo_.reset();
    }
    // What the thread finished while it was being stopped goes too, and then the folder.
    Borra_Temporales(carpeta_);
    if (!carpeta_.IsEmpty()) plat::Borra_Carpeta(carpeta_.c_str());
}
