// PDAUIEngineDownloadManager: pictures from the network for elements of the pages. A request is
// queued on a background download thread into a private folder of the engine's temporary folder;
// its end is posted to the engine's command queue as a command text, and at the next tick, on the
// user-interface thread, the picture becomes the element's image.
#pragma once
#include <atomic>
#include <memory>

#include "base/strings/dstring.h"

class TPDAUIEngine;
class TPDAUIEngineElement;
class TPDAUIEngineElementPage;
class TThreadFileDownload;
class TDibIG;
struct TDownloadData;

class PDAUIEngineDownloadManager {
  public:
    // How a page's picture is loaded from a downloaded file; by default the page's resource manager.
    using FuncCargaBitmap = TDibIG* (*)(void* dato, TPDAUIEngineElementPage* pagina, const DString& fichero);

    explicit PDAUIEngineDownloadManager(TPDAUIEngine* engine = nullptr);
    virtual ~PDAUIEngineDownloadManager();

    // Starts fetching the picture at the address for the element.
    void GetBitmapAsync(TPDAUIEngineElement* elemento, const DString& url);
    // The download thread's completion: posts the completion command to the engine.
    static void OnDownloadEnd(void* manager, TDownloadData* peticion, DString& error, bool ok);
    // The completion on the user-interface thread: the element that asked (if a stacked page
    // still holds it) gets the picture of the file, named by its content type.
    virtual void GetBitmapAsyncEndInUIThread(int id, bool ok, const DString& fichero, const DString& tipo);
    // Deletes the temporary files, forgets the engine and ends the thread.
    void Cancel();

    void SetBitmapLoader(FuncCargaBitmap f, void* dato) {
        carga_ = f;
        dato_carga_ = dato;
    }
    // The private folder of the downloads (empty until the first request).
    const DString& Carpeta() const { return carpeta_; }

  private:
    bool Nombre_Propio(int id, const DString& fichero) const;

    std::atomic<TPDAUIEngine*> engine_;
    std::unique_ptr<TThreadFileDownload> hilo_;
    DString carpeta_;
    FuncCargaBitmap carga_ = nullptr;
    void* dato_carga_ = nullptr;
};

// The command that carries a completion to the user-interface thread.
constexpr const char* kComandoFinDescarga = "PDAUIEngineDownloadManager.GetBitmapAsyncEndInUIThread";
