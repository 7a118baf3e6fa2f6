// TPDAUIEngineResourceManager: finds a skin's files (bitmaps, layouts, style sheets, compiled
// pages) with fallbacks from the current skin to the default skin and to the shared "base" folder,
// and with landscape variants, and keeps the bitmaps it loaded so that every element naming the same
// bitmap shares one copy. The engine owns one manager for the bitmaps whose names contain "common";
// every page owns one for its own bitmaps. Bitmaps stay owned by their manager.
//
// Names are joined under the engine's skins folder with a backslash (the file layer takes either
// separator). A relative name with a ".." component finds nothing, so that a skin file cannot reach
// outside the skins folder; absolute names are used as given.
#pragma once
#include "base/containers/vector_templates.h"
#include "base/strings/dstring.h"

class TDibIG;
class TFicheroKVX;
class TPDAUIEngine;

// One cached bitmap under the name it was asked for; the resource owns the bitmap.
class TPDAUIEngineResource {
  public:
    TPDAUIEngineResource(const DString& n, TDibIG* b) : name(n), bitmap(b) {}
    ~TPDAUIEngineResource();
    TPDAUIEngineResource(const TPDAUIEngineResource&) = delete;
    TPDAUIEngineResource& operator=(const TPDAUIEngineResource&) = delete;
    int GetMemoryUsed() const;

    DString name;
    TDibIG* bitmap;
};

class TPDAUIEngineResourceManager {
  public:
    explicit TPDAUIEngineResourceManager(TPDAUIEngine* engine = nullptr) : engine_(engine) {}
    virtual ~TPDAUIEngineResourceManager() = default;
    TPDAUIEngineResourceManager(const TPDAUIEngineResourceManager&) = delete;
    TPDAUIEngineResourceManager& operator=(const TPDAUIEngineResourceManager&) = delete;

    // The engine whose skins folder and settings the manager reads (a page's manager gets it when
    // the page is loaded). Without an engine only application bitmaps are found.
    void SetEngine(TPDAUIEngine* engine) { engine_ = engine; }
    TPDAUIEngine* Engine() const { return engine_; }

    // The bitmap of that name, owned by the manager (or by the engine's manager for "common"
    // names); null when there is none.
    virtual TDibIG* GetBitmap(const DString& nombre) { return GetBitmap(nombre, false, false); }
    // With celdas clear, "strip[index,width,height]" names one cell of a strip. With recarga the
    // file is read again and its image swapped into the cached bitmap.
    TDibIG* GetBitmap(const DString& nombre, bool celdas, bool recarga);
    // One cell of a horizontal strip of equal cells, cached as its own bitmap under strip "_" index.
    // Only a cell wholly inside the strip is cut.
    TDibIG* GetBitmapCell(const DString& tira, int indice, int ancho, int alto, bool recarga);
    // The whole text of a skin file by the text search order; the name becomes the file name found
    // (with extension, without folder). Empty when nothing was found.
    DString LoadTextResource(DString& nombre, DString& error);
    // The compiled page of that name open for binary reading (the caller deletes it), or null; the
    // name becomes the file name found.
    TFicheroKVX* OpenCompiledPage(DString& pagina, DString& error);
    // Reads every cached bitmap again in place (names without "["), from the last to the first, so
    // the pointers elements hold stay valid.
    void ReloadAll();
    virtual void Clear() { recursos_.Vacia(); }
    // The name a cached bitmap was asked for, in this manager or the engine's; empty when neither
    // holds it.
    DString Nombre_De(const TDibIG* bitmap) const;
    int GetCount() const { return recursos_.Num_Elem(); }
    int GetMemoryUsed() const;

    // Bitmaps of the application's own, named in a skin or layout as "0x" and their address in
    // hexadecimal; only a registered bitmap is ever found so. The application keeps ownership and
    // unregisters the bitmap before deleting it.
    static DString RegisterApplicationBitmap(TDibIG* bitmap);
    static void UnregisterApplicationBitmap(TDibIG* bitmap);

  private:
    TPDAUIEngineResource* Busca(const DString& nombre) const;
    TDibIG* Lee_Bitmap(const DString& nombre) const;
    bool Es_Del_Motor() const;

    TPDAUIEngine* engine_;
    VectorP<TPDAUIEngineResource> recursos_{20, 20, true};
};
