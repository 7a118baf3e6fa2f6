/*
 * Reads pictures of many formats into a bitmap that either holds its own pixels or answers through
 * a source, fuente_. Lee fetches the file, Lee2 picks a reader from the extension, and the readers
 * for maps, tiles and plug-ins create a source, perhaps wrap it in a cell cache, and hand it to
 * Pon_Fuente, which owns it from then on. Lee_GranBitmap then opens it and either copies a picture
 * that fits whole into own storage or keeps the source for Genera_SubTdib2 to draw zones on
 * demand. FragmentaEnCeldas goes the other way and turns own pixels into a source.
 */
#include "graphics/pictures/dib_format.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "base/files/fichero_kvx.h"
#include "base/services/servicios.h"
#include "base/xml/item_xml.h"
#include "graphics/pictures/lector_gif.h"
#include "graphics/pictures/servicios_imagen.h"
#include "platform/files.h"

namespace {

std::atomic<bool> g_renderizando{false};

// Plain substring search, case-sensitive: null options hold nothing, and a longer option that
// contains the text also counts.
bool Tiene_Opcion(const char* opciones, const char* opcion) {
    return opciones && std::strstr(opciones, opcion) != nullptr;
}

// The extension that chooses the reader: "/ftype=" when given, else the name's.
// The kind of a picture named without an extension, from its first bytes.
DString Extension_Por_Contenido(const char* nombre) {
    // An unreadable file or unknown signature gives an empty extension, which Lee2 ends up
    // reporting as unknown.
    TFicheroKVX f;
    unsigned char m[8] = {};
    if (!f.Abre(nombre, ABRE_LECTURA | ABRE_BINARIO)) return DString("");
    const bool leido = f.LeeBytes(m, 8);
    f.Cierra();
    if (!leido) return DString("");
    if (m[0] == 'B' && m[1] == 'M') return DString("BMP");
    if (m[0] == 0x89 && m[1] == 'P' && m[2] == 'N' && m[3] == 'G') return DString("PNG");
    if (m[0] == 0xFF && m[1] == 0xD8) return DString("JPG");
    if (m[0] == 'G' && m[1] == 'I' && m[2] == 'F' && m[3] == '8') return DString("GIF");
    return DString("");
}

// With "/ftype=PNG /x=100" the result is PNG: 7 skips the option's own text and the copy stops at
// a semicolon, blank or line end. A given type wins over the name, and the content is looked at
// only when the name has no extension.
DString Extension_Lectura(const char* nombre, const char* opciones) {
    const char* t = opciones ? std::strstr(opciones, "/ftype=") : nullptr;
    if (!t) {
        DString ext(TStringNomFitx(nombre).extension());
        return ext.IsEmpty() ? Extension_Por_Contenido(nombre) : ext;
    }
    t += 7;
    size_t n = std::strcspn(t, "; \r\n");
    DString ext;
    for (size_t i = 0; i < n; ++i) ext += t[i];
    return ext;
}

// Always returns false, so a reader can set its message and fail in one statement; a null error
// drops the text.
bool Error_Texto(DString* error, const char* texto, const char* nombre = nullptr) {
    if (error) {
        *error = texto;
        if (nombre) *error += nombre;
    }
    return false;
}

// Deletes the downloaded file whatever the reading gives.
struct TBorraAlSalir {
    // Empty while nothing was downloaded, so a local picture is never unlinked.
    std::string nombre;
    ~TBorraAlSalir() {
        if (!nombre.empty()) unlink(nombre.c_str());
    }
};

}  // namespace

bool Renderizando_Gran_Bitmap() { return g_renderizando.load(); }

// ---- virtual operations ---------------------------------------------------------------------------

TDibIGformat::~TDibIGformat() { TDibIGformat::Deletea(); }

// While fuente_ is held the size comes from it, not from own storage; the height keeps its sign,
// which may be negative.
int TDibIGformat::Width() const { return fuente_ ? fuente_->ancho : TDibIG::Width(); }
int TDibIGformat::Height() const { return fuente_ ? fuente_->alto : TDibIG::Height(); }

TColorIG TDibIGformat::GetPixel(int x, int y) const { return fuente_ ? fuente_->GetPixel(x, y, 0) : TDibIG::GetPixel(x, y); }

TColorIG TDibIGformat::GetPixel_Ex(int x, int y, TParamsSubTDib& params) const {
    return fuente_ ? fuente_->GetPixelL(x, y, params) : TDibIG::GetPixel(x, y);
}

int TDibIGformat::MemoriaUsada() const {
    int64_t total = 112;
    if (fuente_) total += fuente_->MemoriaUsada();
    if (Es_Ok(2)) total += TDibIG::MemoriaUsada();
    return total > INT32_MAX ? INT32_MAX : static_cast<int>(total);
}

void TDibIGformat::Deletea() {
    fuente_.reset();
    TDibIG::Deletea();
}

int TDibIGformat::Bits_Per_Pixel() const { return fuente_ ? fuente_->Bits_Per_Pixel() : TDibIG::Bits_Per_Pixel(); }

void TDibIGformat::Aplica_Filtro(const std::shared_ptr<TFiltroDib>& filtro) {
    if (fuente_) fuente_->Aplica_Filtro(filtro);
    else TDibIG::Aplica_Filtro(filtro);
}

void TDibIGformat::ResetFiltro() {
    if (fuente_) fuente_->ResetFiltro();
}

void TDibIGformat::SetTransparentColor(TParansTransparentColor& t) {
    if (fuente_) fuente_->SetTransparentColor(t);
    else TDibIG::SetTransparentColor(t);
}

bool TDibIGformat::EsTransparente() const { return fuente_ ? fuente_->EsTransparente() : false; }

// Takes ownership of the source and releases the previous one; null just releases. The same
// pointer again is skipped, since reset would delete the very object it then keeps.
void TDibIGformat::Pon_Fuente(TVisorGrandesBitmaps* fuente) {
    if (fuente != fuente_.get()) fuente_.reset(fuente);
}

// On success destino is rewritten to start at 0,0 with, on each axis, the smaller of the two
// sizes. A 1000x100 origen for a 250x400 destino has fx 4 and fy 0.25, so destino comes back as
// 250x100.
bool TDibIGformat::Genera_SubTdib2(TRectIG& origen, TRectIG& destino, TParamsSubTDib& params) {
    if (!fuente_ || !fuente_->abierto || origen.Width() <= 0 || origen.Height() <= 0 || destino.Width() <= 0 ||
        destino.Height() <= 0)
        return false;
    float fx = float(origen.Width()) / float(destino.Width());
    float fy = float(origen.Height()) / float(destino.Height());
    int ancho = fx > 1.0f ? destino.Width() : origen.Width();
    int alto = fy > 1.0f ? destino.Height() : origen.Height();
    bool ok;
    g_renderizando.store(true);
    try {
        ok = fuente_->Lee_Zona_Ex(origen, destino, params);
    } catch (...) {
        // The flag is cleared on this path too, or Renderizando_Gran_Bitmap would go on answering
        // true.
        g_renderizando.store(false);
        RegistraComun("Exception in pVisorGrandesBitmaps->Lee_Zona_Ex", true);
        params.error = "Exception in pVisorGrandesBitmaps->Lee_Zona_Ex";
        return false;
    }
    g_renderizando.store(false);
    if (ok) destino = TRectIG(0, 0, ancho, alto);
    return ok;
}

// Only an svg is read again for a new size, and just when both sides differ; one side that already
// fits keeps the current picture.
void TDibIGformat::PrepareToPaint(int ancho, int alto) {
    if (!nombre_.es_extension("svg")) return;
    if (ancho == Width() || alto == AHeight()) return;
    // The size goes into a copy: appended to opciones_ itself, each new size would pile up another
    // /x and /y.
    DString opciones = opciones_;
    opciones << " /x=" << ancho << " /y=" << alto;
    DString nombre = nombre_.d_str();
    DString error;
    Lee2(nombre.c_str(), &error, nullptr, opciones.c_str());
}

// ---- reading ------------------------------------------------------------------------------------

bool TDibIGformat::Lee(const char* nombre, DString* error, TMonitorProc* monitor, const char* opciones) {
    // Name and options are kept for PrepareToPaint, which reads the picture again from them.
    nombre_.Set_nom_total(nombre);
    opciones_ = opciones ? opciones : "";
    Deletea();
    if (!nombre) return Error_Texto(error, "Error: File not found: ");

    // Declared before the download so that a failed or partial one is removed too.
    TBorraAlSalir descarga;
    const char* leer = nombre;
    if (std::strncmp(nombre, "http://", 7) == 0) {
        FuncionDescargaFichero descarga_http = DescargaFichero();
        if (!descarga_http) return Error_Texto(error, "No HTTP client to download ", nombre);
        // The temporary file takes the address's extension, because Lee2 chooses the reader by it.
        descarga.nombre = Crea_Fichero_Temporal(TStringNomFitx(nombre).ExtensionInet().c_str());
        if (descarga.nombre.empty()) return Error_Texto(error, "Cannot create a temporary file to download ", nombre);
        if (!descarga_http(nombre, descarga.nombre.c_str(), error, monitor)) return false;
        leer = descarga.nombre.c_str();
    }
    if (Lee2(leer, error, monitor, opciones)) return true;

    // A folder that exists only as a zip archive of its name: the picture is its member.
    TStringNomFitx n(leer);
    if (n.es_extension("cbmp")) return false;
    TStringNomFitx archivo(n.npath());
    if (archivo.IsEmpty()) return false;
    // For maps/a.png the folder maps becomes maps.zip and the picture is asked for as
    // maps.zip!/a.png; a folder already named .zip is taken as it is.
    if (!archivo.es_extension("zip")) archivo.Set_nom_total(archivo.d_str() + ".zip");
    if (!plat::Existe(archivo.nom_total()) || plat::Es_Carpeta(archivo.nom_total())) return false;
    DString miembro = archivo.d_str();
    miembro << "!/" << n.nom_fitx_ext();
    return Lee2(miembro.c_str(), error, monitor, opciones);
}

// Built-in formats are tried first and the plug-ins get what remains. ext decides alone, in upper
// or lower case.
bool TDibIGformat::Lee2(const char* nombre, DString* error, TMonitorProc* monitor, const char* opciones) {
    DString ext = Extension_Lectura(nombre, opciones);
    auto es = [&ext](const char* e) { return ext.Strcmpi(e) == 0; };
    if (es("BMP")) return ReadFile_BMP(nombre, error, monitor);
    if (es("CBMP")) return Lee_CBMP(nombre, error);
    if (es("DEM9")) return Lee_DEM9(nombre, error);
    if (es("RMAP") || es("CDEM") || es("RTMAP") || es("RMAPF"))
        return Lee_QuorvGPS_Format(nombre, error, monitor, opciones);
    if (es("RMAPT") || es("RTILE")) return Lee_Tiles_Format(nombre, nullptr, error, monitor, opciones);
    if (es("GIF")) return Lee_GIF(nombre, error);

    TFuentesImagen* fuentes = FuentesImagen();
    // The plug-ins are asked with a made-up name such as x.PNG, because ext may come from /ftype
    // or the content and not be in the real name.
    DString tipo("x.");
    tipo += ext;
    if (fuentes && !ext.IsEmpty() && fuentes->Soporta_Fichero(tipo.c_str())) {
        if (fuentes->Lee_Por_Nombre(tipo.c_str())) return Lee_PlugIn(nombre, error, monitor, opciones);
        // Plug-ins read from memory: the block is handed under a registered name.
        TFicheroKVX f;
        std::unique_ptr<uint8_t[]> datos;
        int64_t n = 0;
        if (f.Abre(nombre, ABRE_LECTURA | ABRE_BINARIO)) {
            n = f.FileSize64();
            if (n > 0 && n < INT32_MAX) datos.reset(new (std::nothrow) uint8_t[static_cast<size_t>(n)]);
            if (datos && !f.LeeBytes(datos.get(), static_cast<int>(n))) datos.reset();
            f.Cierra();
        }
        if (!datos) return Lee_PlugIn(nombre, error, monitor, opciones);
        DString memoria = TRegistroMemoriaImagen::Registra(datos.get(), static_cast<int>(n), ext.c_str());
        bool ok = Lee_PlugIn(memoria.c_str(), error, monitor, opciones);
        // Removed only after Lee_PlugIn returns, since it can open the name twice, and before
        // datos frees the block registered under it.
        TRegistroMemoriaImagen::Quita(memoria);
        return ok;
    }
    return Error_Texto(error, "Unknown bitmap file extension: ", TStringNomFitx(nombre).nom_fitx_ext());
}

bool TDibIGformat::Lee_CBMP(const char* nombre, DString* error) {
    TFicheroKVX f;
    if (!f.Abre(nombre, ABRE_LECTURA | ABRE_BINARIO)) return Error_Texto(error, "Error: File not found: ", nombre);
    if (TDibIG::Lee_CBMP(f, error, nullptr)) return true;
    return Error_Texto(error, "Error reading the CBMP file: ", nombre);
}

bool TDibIGformat::Guarda_CBMP(const char* nombre, DString* error) {
    TFicheroKVX f;
    if (!f.Abre(nombre, ABRE_ESCRITURA | ABRE_BINARIO, error)) return false;
    bool ok = TDibIG::Guarda_CBMP(f, error, nullptr);
    // CierraEx runs first so that the file is closed after a failed write too.
    return f.CierraEx(ok, error) && ok;
}

bool TDibIGformat::Lee_DEM9(const char* nombre, DString* error) {
    TStringNomFitx n(nombre);
    TFicheroKVX f;
    if (!f.Abre(nombre, ABRE_LECTURA | ABRE_BINARIO)) return Error_Texto(error, "Error: File not found: ", n.nom_fitx_ext());
    int64_t tam = f.FileSize64();
    if (tam <= 0 || tam > INT32_MAX) return Error_Texto(error, "Error reading dem9 file");
    std::unique_ptr<uint8_t[]> datos(new (std::nothrow) uint8_t[static_cast<size_t>(tam)]);
    if (!datos || !f.LeeBytes(datos.get(), static_cast<int>(tam))) return Error_Texto(error, "Error reading dem9 file");
    // The colouring function fills this bitmap, so it must exist first: 128x128 in 16 bits 565,
    // the negative height making it top-down.
    if (!Crea(128, -128, 16, 565, nullptr)) return Error_Texto(error, "Error reading dem9 file");
    FuncionColoreaDem colorea = ColoreaDibDem();
    if (!colorea || colorea(datos.get(), static_cast<int>(tam), *this) != 1)
        return Error_Texto(error, "Error decompressing the DEM9 data of ", n.nom_fitx_ext());
    return true;
}

bool TDibIGformat::Lee_GIF(const char* nombre, DString* error) { return Lee_Fichero_GIF(nombre, *this, error); }

// Two opens: the first learns whether the map fits whole and its cell size, the second, in
// Lee_GranBitmap, is the one that stays. /nocache skips the first and reads from the source
// directly.
bool TDibIGformat::Lee_QuorvGPS_Format(const char* nombre, DString* error, TMonitorProc* monitor,
                                       const char* opciones) {
    Deletea();
    TFuentesImagen* fuentes = FuentesImagen();
    TVisorGrandesBitmaps* fuente = fuentes ? fuentes->Crea_QuorvGPS_Format() : nullptr;
    if (!fuente) return Error_Texto(error, "No reader of raster maps is installed for ", nombre);
    int modo_tiles = Tiene_Opcion(opciones, "/forcetiles") ? 1 : 0;
    if (Tiene_Opcion(opciones, "/nocache")) {
        Pon_Fuente(fuente);
        return Lee_GranBitmap(nombre, error, monitor, modo_tiles, opciones);
    }
    if (!fuente->Abre(nombre, error, 1, nullptr)) {
        delete fuente;
        return false;
    }
    if (fuente->Cabe_Entero() || Tiene_Opcion(opciones, "/OnlyHeader")) {
        fuente->Cierra();
        Pon_Fuente(fuente);
        return Lee_GranBitmap(nombre, error, monitor, 0, nullptr);
    }
    TPointIG celda = fuente->Tamanyo_Celda();
    fuente->Cierra();
    TVisorGrandesBitmaps* cache =
        fuentes->Crea_Cache(fuente, celda.x, celda.y, true, 0.75f, true, false, false, 0, 0);
    // Until a cache exists the source belongs to this method, so it is deleted here; afterwards
    // only the cache refers to it.
    if (!cache) {
        delete fuente;
        return Error_Texto(error, "Cannot create the cell cache for ", nombre);
    }
    Pon_Fuente(cache);
    return Lee_GranBitmap(nombre, error, monitor, modo_tiles, nullptr);
}

bool TDibIGformat::Lee_Tiles_Format(const char* nombre, TItemXML* item, DString* error, TMonitorProc* monitor,
                                    const char* opciones) {
    Deletea();
    TFuentesImagen* fuentes = FuentesImagen();
    TVisorTilesBase* fuente = fuentes ? fuentes->Crea_Tiles() : nullptr;
    if (!fuente) return Error_Texto(error, "No reader of tiled rasters is installed for ", nombre);
    bool ok = item ? fuente->Abre_XML(*item, nombre, error) : fuente->Abre(nombre, error, 1, opciones);
    if (!ok) {
        delete fuente;
        return false;
    }
    // The source is already open here, so it is kept as it is and just marked, without the second
    // open of Lee_GranBitmap.
    if (fuente->Cabe_Entero() || Tiene_Opcion(opciones, "/OnlyHeader") || Tiene_Opcion(opciones, "/nocache")) {
        Pon_Fuente(fuente);
        fuente->abierto = true;
        return true;
    }
    TPointIG celda = fuente->Tamanyo_Celda();
    // Tiles are files already: the web-map disk cache stays off, so that a web map of the same name
    // never answers for them.
    TVisorGrandesBitmaps* cache =
        fuentes->Crea_Cache(fuente, celda.x, celda.y, true, 0.75f, false, false, false, 0, 0);
    if (!cache) {
        delete fuente;
        return Error_Texto(error, "Cannot create the cell cache for ", nombre);
    }
    Pon_Fuente(cache);
    return Lee_GranBitmap(nombre, error, monitor, 0, nullptr);
}

bool TDibIGformat::Lee_PlugIn(const char* nombre, DString* error, TMonitorProc* monitor, const char* opciones) {
    Deletea();
    TFuentesImagen* fuentes = FuentesImagen();
    TVisorPlugInBase* fuente = fuentes ? fuentes->Crea_PlugIn() : nullptr;
    if (!fuente) return Error_Texto(error, "No picture plug-in is installed for ", nombre);
    if (!fuente->Abre(nombre, error, 1, opciones)) {
        delete fuente;
        return false;
    }
    // The open alone answers whether the picture can be read; the bitmap stays empty, with neither
    // source nor pixels.
    if (Tiene_Opcion(opciones, "/nobits")) {
        delete fuente;
        return true;
    }
    TTilingPlugIn tiling;
    bool tiles = fuente->Tiling(tiling);
    bool notiles = Tiene_Opcion(opciones, "/notiles");
    bool forcetiles = Tiene_Opcion(opciones, "/forcetiles");
    // No cache when the plug-in offers no tiling and none is forced, or when /notiles is given,
    // which wins over /forcetiles.
    if ((!tiles && !forcetiles) || notiles) {
        Pon_Fuente(fuente);
        // The source is open from above, so its pixels are copied whatever its size, without
        // asking Cabe_Entero.
        if (notiles) return Carga_GranBitmapEntero(error);
    } else {
        TVisorGrandesBitmaps* cache = fuentes->Crea_Cache(
            fuente, tiling.celda_ancho, tiling.celda_alto, (tiling.flags & kTilingSegundoPlano) != 0, tiling.escala,
            (tiling.flags & kTilingDisco) != 0, (tiling.flags & kTilingBarras) != 0,
            (tiling.flags & kTilingCortaBorde) != 0, tiling.hilos, 0);
        if (!cache) {
            delete fuente;
            return Error_Texto(error, "Cannot create the cell cache for ", nombre);
        }
        Pon_Fuente(cache);
    }
    // The options go with the second open too: a plug-in renders at the size they give.
    return Lee_GranBitmap(nombre, error, monitor, forcetiles ? 1 : 0, opciones);
}

// Opens the source that Pon_Fuente already installed. modo 1 comes from /forcetiles and keeps the
// source even when the picture fits whole.
bool TDibIGformat::Lee_GranBitmap(const char* nombre, DString* error, TMonitorProc*, int modo, const char* opciones) {
    if (!fuente_) return false;
    if (!fuente_->Abre(nombre, error, 1, opciones)) {
        // A source that did not open is dropped, so the bitmap does not answer with its size.
        Pon_Fuente(nullptr);
        return false;
    }
    if (fuente_->Cabe_Entero() && modo != 1) return Carga_GranBitmapEntero(error);
    fuente_->abierto = true;
    return true;
}

bool TDibIGformat::Carga_GranBitmapEntero(DString* error) {
    if (!fuente_) return false;
    // Detached first, so that the bitmap answers with its own storage while the zone is written.
    const std::shared_ptr<TVisorGrandesBitmaps> fuente = std::move(fuente_);
    TParamsSubTDib params;
    // The source writes into this same bitmap. zona serves as origin and destination, so the copy
    // is one to one; a negative alto is made positive for it.
    params.dib = this;
    params.multithread = 0;
    int alto = fuente->alto < 0 ? -fuente->alto : fuente->alto;
    TRectIG zona(0, 0, fuente->ancho, alto);
    bool ok;
    try {
        ok = fuente->Lee_Zona_Ex(zona, zona, params);
    } catch (...) {
        ok = false;
        params.error = "Exception in pVisorGrandesBitmaps->Lee_Zona_Ex";
    }
    if (ok) {
        if (cabecera_) {
            cabecera_->res_x = 7874;
            cabecera_->res_y = 7874;
        }
        return true;
    }
    if (error && !params.error.IsEmpty()) *error = params.error;
    return false;
}

// Accepts an rtile item with exactly one child, which describes the tiles; another shape gives
// false with error untouched.
bool TDibIGformat::Lee_XML(TItemXML& item, const char* nombre, DString* error, const char* opciones) {
    if (item.nombre != "rtile" || item.Num_Hijos() != 1 || !item.Hijo(0)) return false;
    return Lee_Tiles_Format(nombre, item.Hijo(0), error, nullptr, opciones);
}

// Goes by the name's extension alone, without the look at the content that Lee has. On the plug-in
// path the three outputs are set only on success.
bool TDibIGformat::Lee_Cabecera_File(const char* nombre, int& ancho, int& alto, int& bits) {
    TStringNomFitx n(nombre);
    if (n.es_extension("BMP")) return TDibIG::Lee_Cabecera_File_BMP(nombre, ancho, alto, bits);
    if (n.es_extension("CBMP")) return TDibIG::Lee_Cabecera_File_CBMP(nombre, ancho, alto, bits);
    if (n.es_extension("GIF")) return Lee_Cabecera_GIF(nombre, ancho, alto, bits);
    TFuentesImagen* fuentes = FuentesImagen();
    if (!fuentes || !fuentes->Soporta_Fichero(nombre)) return false;
    std::unique_ptr<TVisorPlugInBase> fuente(fuentes->Crea_PlugIn());
    DString error;
    if (!fuente || !fuente->Abre_Cabecera(nombre, &error)) return false;
    ancho = fuente->ancho;
    alto = fuente->alto;
    bits = fuente->Bits_Per_Pixel();
    return true;
}

bool TDibIGformat::FragmentaEnCeldas() {
    if (fuente_ || !Es_Ok(1)) return false;
    // The constructor takes the pixels out of this bitmap, so from here until Pon_Fuente it has
    // neither storage nor source.
    auto* fragmentos = new TDibIGFragmenterGrandesBitmaps(*this);
    TFuentesImagen* fuentes = FuentesImagen();
    TVisorGrandesBitmaps* fuente = fragmentos;
    // Without image services or a cache the fragmenter itself is the source, and zones are cut
    // straight from the pixels.
    if (fuentes) {
        if (TVisorGrandesBitmaps* cache =
                fuentes->Crea_Cache(fragmentos, 256, 256, true, 0.75f, false, false, false, 0, 0))
            fuente = cache;
    }
    Pon_Fuente(fuente);
    DString error;
    fuente->Abre(nullptr, &error, 1, nullptr);
    fuente->abierto = true;
    return true;
}

// ---- writing ------------------------------------------------------------------------------------

bool TDibIGformat::Guarda(const char* nombre, DString* error, TMonitorProc* monitor) {
    if (premultiplicado) return Error_Texto(error, "Cannot save PreMultiplied Images");
    // Saving changes this bitmap: 32 and 16 bits become 24 in memory before the extension is even
    // looked at.
    if (TDibIG::Bits_Per_Pixel() == 32) ConvertDIB_32_24(nullptr);
    else if (TDibIG::Bits_Per_Pixel() == 16) ConvertDIB_16_24(565);
    TStringNomFitx n(nombre);
    if (n.es_extension("BMP")) {
        if (SaveFile_BMP(nombre, monitor)) return true;
        return Error_Texto(error, "Error saving the BMP file");
    }
    if (n.es_extension("png")) return Guarda_PlugIn(nombre, error, monitor);
    return false;
}

bool TDibIGformat::Guarda_PlugIn(const char* nombre, DString* error, TMonitorProc* monitor) {
    TFuentesImagen* fuentes = FuentesImagen();
    if (!GetBits()) return Error_Texto(error, "Error in TDibIGformat::Guarda_PlugIn");
    if (!fuentes) return Error_Texto(error, "No picture plug-in is installed to save ", nombre);
    return fuentes->Guarda_PlugIn(*this, nombre, error, monitor);
}

// ---- the fragmenting source ---------------------------------------------------------------------

TDibIGFragmenterGrandesBitmaps::TDibIGFragmenterGrandesBitmaps(TDibIG& dib) {
    dib_.Swap(dib);
    dib_.premultiplicado = dib.premultiplicado;
    ancho = dib_.Width();
    alto = dib_.Height();
}

bool TDibIGFragmenterGrandesBitmaps::Lee_Zona_Ex(const TRectIG& zona, const TRectIG& destino,
                                                 TParamsSubTDib& params) {
    if (!params.dib) return false;
    // Genera_SubTdib_dir takes the destination before the zone, the opposite of this method.
    // painted is set before drawing, so it is 1 even when the drawing returns false.
    params.painted = 1;
    return dib_.Genera_SubTdib_dir(destino, zona, *params.dib, false, nullptr);
}
