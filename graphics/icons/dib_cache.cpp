/*
 * Keeps loaded icons in a list keyed by full path without extension and hands out pointers to the
 * pictures inside its own entries. Icons enter one file at a time, as slices of an icon sheet, as
 * pack members given in memory, or as pictures the caller already has. A bare icon name is
 * resolved through an index of the symbols folder, built on the first such search, and then loaded
 * by path like the others. The choice lists and internal pictures use that same load-by-path step.
 * One object serves the program, between Crea_DibCache and Libera_DibCache.
 */
#include "graphics/icons/dib_cache.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/files/fichero_kvx.h"
#include "base/files/fichero_kvx_datos.h"
#include "base/services/servicios.h"
#include "graphics/icons/paquetes_zip.h"
#include "graphics/pictures/servicios_imagen.h"
#include "platform/files.h"

namespace {

// Null before Crea_DibCache and after Libera_DibCache, so DibCache() can return null.
TDibCache* g_cache = nullptr;

// Makes the cache key. "flags/red.png" and "flags/red.bmp" share the key "flags/red", so whichever
// is loaded first serves both names.
TStringNomFitx Sin_Extension(const char* nombre) {
    TStringNomFitx n(nombre);
    n.Cambia_Ext("");
    return n;
}

DString Mayusculas(const DString& s) {
    DString m = s;
    m.A_Mayusculas();
    return m;
}

TStringNomFitx Carpeta_Simbolos() {
    TStringNomFitx s;
    s.Set_Path_y_Fitx(TStringNomFitx::Ret_Path_Exe().c_str(), "symbols");
    return s;
}

TStringNomFitx En_Carpeta(const TStringNomFitx& carpeta, const char* hoja) {
    TStringNomFitx n;
    n.Set_Path_y_Fitx(carpeta.nom_total(), hoja);
    return n;
}

// The words of an icon sheet's text: "1|name|W|H|icon1|icon2...". False unless it has at least
// four words and the first reads as 1.
bool Palabras_Hoja(const DString& texto, Vector<DString>& palabras) {
    texto.Separa_En_Palabras("|", palabras, -1, false, 0);
    if (palabras.Num_Elem() < 4) return false;
    DString primera = palabras[palabras.Base()];
    int version = 0;
    primera >> version;
    return version == 1;
}

bool Lee_Hoja(const TStringNomFitx& nombre, TDibIG& hoja, DString& texto) {
    TFicheroKVX f;
    if (!f.Abre(nombre.nom_total(), ABRE_LECTURA | ABRE_BINARIO)) return false;
    return hoja.Lee_CBMP(f, nullptr, &texto);
}

// Orders by icon name, then by pack, so equal names from different packs lie together and a search
// from the start meets them in pack order.
int Compara_Indice(TIndexBMP* a, TIndexBMP* b, void*) {
    int c = a->icono.Strcmp(b->icono.c_str());
    return c != 0 ? c : a->paquete.Strcmp(b->paquete.c_str());
}

// Calls the function with the file names of the pack: zip members, or the files of a folder.
bool Miembros_Paquete(const TStringNomFitx& paquete, Vector<DString>& miembros) {
    // A pack may be unpacked: a folder that bears the pack's name is listed in place of the zip,
    // without its subfolders.
    if (plat::Es_Carpeta(paquete.nom_total())) {
        std::vector<plat::TEntradaCarpeta> entradas;
        if (!plat::Lista_Carpeta(paquete.nom_total(), entradas)) return false;
        for (const plat::TEntradaCarpeta& e : entradas)
            if (!e.atributos.carpeta) miembros.Anyade(DString(e.nombre.c_str()));
        return true;
    }
    return Lista_Miembros_Paquete(paquete.nom_total(), miembros);
}

}  // namespace

TDibCache* DibCache() { return g_cache; }
void Crea_DibCache() {
    // A second call keeps the existing cache, so pointers already handed out stay valid.
    if (!g_cache) g_cache = new TDibCache;
}
void Libera_DibCache() {
    // Ends the life of the cache's entries; icon pointers obtained from it must not be used
    // afterwards.
    delete g_cache;
    g_cache = nullptr;
}

// Drops any folder and extension given: "other/flags.cbmp" becomes flags.zip in the symbols
// folder.
TStringNomFitx Nom_Paquete_Simbolos(const char* paquete) {
    TStringNomFitx n = En_Carpeta(Carpeta_Simbolos(), TStringNomFitx(paquete).nom_fitx_ext());
    n.Cambia_Ext("zip");
    return n;
}

TDibCache::TDibCache() : entradas_(0, 1000, true), indice_(0, 3000, true) {}
TDibCache::~TDibCache() = default;

TElemDibCache* TDibCache::Busca_Clave(const TStringNomFitx& clave) const {
    for (int i = 0; i < entradas_.Num_Elem(); ++i) {
        TElemDibCache* e = const_cast<TElemDibCache*>(entradas_.Elem(i + entradas_.Base()));
        if (e->clave == clave) return e;
    }
    return nullptr;
}

// Returns the cached icon or loads it; the cache keeps ownership. A name without extension is
// tried with ".png", then ".bmp", then as it stands, and the recursion ends there because the
// longer names have an extension. With sin_carga no file is read. A failed load leaves no entry,
// so the next call for that name tries again.
TDibIGyMask* TDibCache::Busca_o_Carga(const char* nombre, bool sin_carga) {
    if (!nombre || !*nombre) return nullptr;
    TStringNomFitx clave = Sin_Extension(nombre);
    if (TElemDibCache* e = Busca_Clave(clave)) return &e->icono;
    if (sin_carga) return nullptr;
    if (*TStringNomFitx(nombre).extension() == 0) {
        DString con = nombre;
        con += ".png";
        if (TDibIGyMask* i = Busca_o_Carga(con.c_str())) return i;
        con = nombre;
        con += ".bmp";
        if (TDibIGyMask* i = Busca_o_Carga(con.c_str())) return i;
        // A member named without an extension: the picture reader tells its kind by its first bytes.
    }
    auto* e = new TElemDibCache;
    // Cleared before each attempt, so it describes the latest one: for a name without extension,
    // the attempt with the bare name.
    error_carga_ = "";
    if (!e->icono.Lee(nombre, &error_carga_)) {
        delete e;
        return nullptr;
    }
    e->clave = clave;
    e->nombre_corto = TStringNomFitx(nombre).nom_fitx_sinext();
    entradas_.Inserta(e);
    return &e->icono;
}

TDibIGyMask* TDibCache::Anyade(const char* nombre, const TDibIGyMask& icono) {
    TStringNomFitx clave = Sin_Extension(nombre);
    // An icon already under this key wins: the one passed in is ignored and the cached one
    // returned.
    if (TElemDibCache* e = Busca_Clave(clave)) return &e->icono;
    auto* e = new TElemDibCache;
    e->icono = icono;
    e->clave = clave;
    e->nombre_corto = TStringNomFitx(nombre).nom_fitx_sinext();
    entradas_.Inserta(e);
    return &e->icono;
}

// ---- the index of the symbols folder -----------------------------------------------------------

void TDibCache::Anyade_Indice(const DString& icono, const DString& paquete) {
    // Both names are stored in upper case because Busca_Icono compares them exactly with
    // upper-case text.
    auto* item = new TIndexBMP;
    item->icono = Mayusculas(icono);
    item->paquete = Mayusculas(paquete);
    indice_.Inserta(item);
}

// Recognises three kinds of pack: a folder whose name ends in "zip", a "cbmp" icon sheet and a
// real zip file. Icons are recorded by name only; no entry enters the cache here. Running it again
// starts from an empty index.
void TDibCache::Construye_Indice() {
    indice_.Vacia();
    TStringNomFitx simbolos = Carpeta_Simbolos();
    std::vector<plat::TEntradaCarpeta> entradas;
    plat::Lista_Carpeta(simbolos.nom_total(), entradas);
    for (const plat::TEntradaCarpeta& e : entradas) {
        TStringNomFitx nombre(e.nombre.c_str());
        TStringNomFitx ruta = En_Carpeta(simbolos, e.nombre.c_str());
        DString paquete = nombre.nom_fitx_ext();
        // Tested before the plain zip case below, which would otherwise take the folder for an
        // archive.
        if (nombre.es_extension("zip") && e.atributos.carpeta) {
            std::vector<plat::TEntradaCarpeta> ficheros;
            plat::Lista_Carpeta(ruta.nom_total(), ficheros);
            for (const plat::TEntradaCarpeta& f : ficheros) {
                TStringNomFitx n(f.nombre.c_str());
                if (!f.atributos.carpeta && (n.es_extension("png") || n.es_extension("bmp")))
                    Anyade_Indice(n.nom_fitx_sinext(), paquete);
            }
        } else if (nombre.es_extension("cbmp") && !e.atributos.carpeta) {
            TDibIG hoja;
            DString texto;
            Vector<DString> palabras;
            // A sheet that cannot be read or has a malformed text is skipped, and the scan goes on
            // with the next entry.
            if (!Lee_Hoja(ruta, hoja, texto) || !Palabras_Hoja(texto, palabras)) continue;
            // The first four words are the header; icon names start at word 4.
            // "1|flags|16|16|red|blue" adds RED and BLUE.
            for (int i = 4; i < palabras.Num_Elem(); ++i)
                Anyade_Indice(TStringNomFitx(palabras[i + palabras.Base()]).nom_fitx_sinext(), paquete);
        } else if (nombre.es_extension("zip")) {
            TStringNomFitx hoja = ruta;
            hoja.Cambia_Ext("cbmp");
            // A sheet beside the zip takes its place: with flags.cbmp present, flags.zip is
            // skipped so its icons are not indexed twice.
            if (plat::Existe(hoja.nom_total())) continue;
            Vector<DString> miembros;
            if (!Lista_Miembros_Paquete(ruta.nom_total(), miembros)) continue;
            for (int i = 0; i < miembros.Num_Elem(); ++i) {
                TStringNomFitx m(miembros[i + miembros.Base()]);
                m.Cambia_Ext("");
                Anyade_Indice(m.d_str(), paquete);
            }
        }
    }
    // The last argument before the comparison is the index of the last element itself, not one
    // past it; fewer than two elements need no sorting.
    if (indice_.Num_Elem() > 1) indice_.Ordena(indice_.Base(), indice_.Base() + indice_.Num_Elem() - 1, Compara_Indice);
    // Set even when nothing was found, so an empty symbols folder is not scanned on every search.
    indice_hecho_ = true;
}

// The pack is written as a folder of the path even when it is a zip, which gives its icons the
// same form of key as those of an unpacked folder.
TDibIGyMask* TDibCache::Busca_en_Paquete(const char* paquete, const char* icono) {
    TStringNomFitx n = En_Carpeta(En_Carpeta(Carpeta_Simbolos(), paquete), icono);
    return Busca_o_Carga(n.nom_total());
}

// An absolute path is tried directly first; if that fails, the search goes on with its file name
// alone, without folder or extension, through the index.
TDibIGyMask* TDibCache::Busca_Icono(const DString& nombre) {
    TStringNomFitx n(nombre);
    if (n.Path_Absoluto()) {
        if (TDibIGyMask* i = Busca_o_Carga(nombre.c_str())) return i;
    }
    // The last search is remembered, so drawing many items with one icon does not repeat the scans
    // below.
    if (memo_valido_ && nombre == memo_nombre_) return memo_icono_;
    memo_nombre_ = nombre;
    // The memo starts as null before the search, so a miss is remembered too.
    memo_icono_ = nullptr;
    memo_valido_ = true;
    if (!indice_hecho_) Construye_Indice();

    DString preferido = Mayusculas(
        Nom_Paquete_Simbolos(Config_LeeString("Directorios", "IconosBalizas_Combo_2", "quorvgps.zip").c_str())
            .nom_fitx_ext());
    DString buscado = Mayusculas(n.nom_fitx_sinext());
    const TIndexBMP* hallado = nullptr;
    // The first pass accepts only the pack named in the settings, the second any pack. If FLAG is
    // in both A.ZIP and the preferred QUORVGPS.ZIP, the latter is chosen although A.ZIP sorts
    // first.
    for (int i = 0; i < indice_.Num_Elem() && !hallado; ++i) {
        const TIndexBMP& item = indice_[i + indice_.Base()];
        if (item.icono == buscado && item.paquete == preferido) hallado = &item;
    }
    for (int i = 0; i < indice_.Num_Elem() && !hallado; ++i) {
        const TIndexBMP& item = indice_[i + indice_.Base()];
        if (item.icono == buscado) hallado = &item;
    }
    if (hallado) memo_icono_ = Busca_en_Paquete(hallado->paquete.c_str(), hallado->icono.c_str());
    return memo_icono_;
}

// ---- icon sheets and zip packs ------------------------------------------------------------------

void TDibCache::Carga_Hoja_CBMP(const char* paquete) {
    // Loads a whole pack at once, from the sheet if there is one, else from the zip. A sheet that
    // exists but is refused ends the call without trying the zip.
    if (!paquete || !*paquete) return;
    TStringNomFitx hoja(paquete);
    hoja.Cambia_Ext("cbmp");
    if (plat::Existe(hoja.nom_total())) {
        TDibIG dib;
        DString texto;
        Vector<DString> palabras;
        if (!Lee_Hoja(hoja, dib, texto) || !Palabras_Hoja(texto, palabras) || dib.Bits_Per_Pixel() != 16) return;
        int b = palabras.Base();
        int ancho = 0, alto = 0;
        DString w = palabras[b + 2], h = palabras[b + 3];
        w >> ancho;
        h >> alto;
        // The sheet must be exactly one icon wide, because whole rows are copied below and a row
        // of the sheet has to fit a row of the icon.
        if (ancho < 1 || alto < 1 || ancho != dib.Width()) return;
        // The copying below counts rows from the top, so the sheet is put in that order before its
        // bits are read.
        dib.SetYDirection(false);
        int iconos = palabras.Num_Elem() - 4;
        // The first icon stands for the whole sheet: if it is cached, the sheet counts as loaded.
        // The true argument keeps this check from reading a file.
        if (iconos < 1 || Busca_o_Carga(En_Carpeta(hoja, palabras[b + 4].c_str()).nom_total(), true)) return;
        // The sheet's rows are its icons one under another, the top icon first.
        int fila = dib.LineSizeBytes();
        int fila_alpha = dib.BytesFilaAlphas();
        // Stops at the first icon that does not lie wholly within the sheet. With icons 16 high
        // and a sheet of 40 rows, k = 2 would need 48, so two are made whatever the number of
        // names. The 64-bit product cannot overflow.
        for (int k = 0; k < iconos && int64_t(k + 1) * alto <= dib.AHeight(); ++k) {
            const DString& icono = palabras[b + 4 + k];
            auto* e = new TElemDibCache;
            // A missing transparency plane counts as failure when the sheet has one. Icons
            // inserted before the failure stay in the cache.
            if (!e->icono.Crea(ancho, -alto, 16, dib.alphas != nullptr) || (dib.alphas && !e->icono.Dib().alphas)) {
                delete e;
                return;
            }
            TDibIG& d = e->icono.Dib();
            for (int y = 0; y < alto; ++y) {
                // Row y of icon k is sheet row k * alto + y: for icon 2, row 3, height 16, that is
                // row 35.
                std::memcpy(d.GetBits() + int64_t(y) * d.LineSizeBytes(), dib.GetBits() + int64_t(k * alto + y) * fila,
                            size_t(fila));
                if (dib.alphas)
                    std::memcpy(d.alphas + int64_t(y) * d.BytesFilaAlphas(),
                                dib.alphas + int64_t(k * alto + y) * fila_alpha, size_t(fila_alpha));
            }
            // The pixels were copied unconverted, so the icon must carry the sheet's premultiplied
            // state.
            d.premultiplicado = dib.premultiplicado;
            TStringNomFitx completo = En_Carpeta(hoja, icono.c_str());
            e->icono.nombre = completo;
            // The key treats the sheet file as a folder holding the icon, the same path that the
            // check on the first icon builds.
            e->clave = Sin_Extension(completo.nom_total());
            e->nombre_corto = icono;
            entradas_.Inserta(e);
        }
        return;
    }
    TStringNomFitx zip(paquete);
    zip.Cambia_Ext("zip");
    DString nombre_zip = Mayusculas(zip.nom_fitx_ext());
    // One entry whose folder bears the zip's name is enough to skip the load. Only the last part
    // of the folder path is compared, without regard to case.
    for (int i = 0; i < entradas_.Num_Elem(); ++i) {
        TStringNomFitx carpeta(entradas_[i + entradas_.Base()].clave.npath());
        if (Mayusculas(carpeta.nom_fitx_ext()) == nombre_zip) return;
    }
    Carga_Miembros_Paquete(zip.nom_total(), *this);
}

// Decodes one pack member held in memory and files it under the pack's path. Empty or null data is
// ignored, and a picture that cannot be decoded leaves no entry.
void TDibCache::Anyade_de_Memoria(const char* paquete, const char* miembro, int n, const char* datos) {
    if (n <= 0 || !datos) return;
    auto* e = new TElemDibCache;
    bool ok = false;
    TStringNomFitx m(miembro);
    if (m.es_extension("png")) {
        // The picture reader reads PNG from files: a file of our own, removed at once.
        std::string temporal = Crea_Fichero_Temporal("png");
        if (!temporal.empty()) {
            FILE* f = std::fopen(temporal.c_str(), "wb");
            bool escrito = f && std::fwrite(datos, 1, size_t(n), f) == size_t(n);
            // The close counts as part of the write, since buffered bytes may fail only then. It
            // stands first in the expression so that the file is closed even after a failed write.
            if (f) escrito = std::fclose(f) == 0 && escrito;
            ok = escrito && e->icono.Lee(temporal.c_str(), &error_carga_);
            // Removed whether or not the picture could be read, so no temporary file is left
            // behind.
            unlink(temporal.c_str());
        }
    } else {
        // A member with any extension other than png is read as a BMP, straight from memory.
        TFicheroKVXdatos f(ABRE_LECTURA | ABRE_BINARIO, datos, n);
        ok = e->icono.Lee_BMP(f);
    }
    if (!ok) {
        delete e;
        return;
    }
    TStringNomFitx completo = En_Carpeta(TStringNomFitx(paquete), miembro);
    // The icon is named by its place in the pack, not by the temporary file a PNG was read from.
    e->icono.nombre = completo;
    e->clave = Sin_Extension(completo.nom_total());
    e->nombre_corto = miembro;
    entradas_.Inserta(e);
}

// ---- choice lists -------------------------------------------------------------------------------

int TDibCache::Rellena_Combo_Iconos(const char* paquete, TListaIconosCombo& lista, bool path_completo) {
    // Lists the pack's members by name, numbered from 1, and returns how many there are, or 0 when
    // the pack cannot be listed. Filling the list also loads the icons into the cache.
    TStringNomFitx pack = Nom_Paquete_Simbolos(paquete);
    Vector<DString> miembros;
    if (!Miembros_Paquete(pack, miembros)) return 0;
    int n = miembros.Num_Elem();
    std::vector<DString> orden;
    for (int i = 0; i < n; ++i) orden.push_back(miembros[i + miembros.Base()]);
    // Selection sort without regard to case; the earlier of equal names stays first.
    for (int i = 0; i < n; ++i) {
        int menor = i;
        for (int j = i + 1; j < n; ++j)
            if (orden[size_t(j)].Strcmpi(orden[size_t(menor)].c_str()) < 0) menor = j;
        if (menor != i) {
            // The chosen name is moved, not swapped, so the names it passes keep their order. From
            // b, B, a this gives a, b, B, where a swap would give a, B, b. The copy is taken first
            // because the erase destroys the original.
            DString t = orden[size_t(menor)];
            orden.erase(orden.begin() + menor);
            orden.insert(orden.begin() + i, t);
        }
    }
    for (int p = 0; p < n; ++p) {
        TStringNomFitx completo = En_Carpeta(pack, orden[size_t(p)].c_str());
        DString texto = path_completo ? completo.d_str() : TStringNomFitx(orden[size_t(p)]).nom_fitx_sinext();
        // The icon may be null when a member cannot be loaded; the item is added and counted all
        // the same.
        lista.Anyade_Item(p + 1, texto, Busca_o_Carga(completo.nom_total()));
    }
    return n;
}

int TDibCache::Rellena_Combo_Iconos_Balizas(TListaIconosCombo& lista) {
    // Number 0 is the item without an icon, free because the pack's items start at 1. The count
    // returned includes it, so it is 1 even if the pack cannot be listed.
    lista.Anyade_Item(0, Texto_Idioma(SECCION_ICONOS_BALIZAS, 26), nullptr);
    DString pack = Config_LeeString("Directorios", "IconosBalizas_Combo_2", "quorvgps.zip");
    return 1 + Rellena_Combo_Iconos(pack.c_str(), lista, false);
}

int TDibCache::Rellena_Combo_Iconos_MovingMap(TListaIconosCombo& lista) {
    // The setting is read on each call, so another pack takes effect the next time the list is
    // filled.
    DString pack = Config_LeeString("Directorios", "dir_icons_movingmap_3", "movingmap.zip");
    return Rellena_Combo_Iconos(pack.c_str(), lista, false);
}

int TDibCache::Rellena_Combo_Iconos_CourseTrack(TListaIconosCombo& lista) {
    DString pack = Config_LeeString("Directorios", "CouseTrackIcons_3", "garmin_edge.zip");
    return Rellena_Combo_Iconos(pack.c_str(), lista, false);
}

// An estimate: the strings and pictures measured, plus fixed amounts per entry. It is summed in 64
// bits and capped at INT32_MAX, so a large cache cannot turn negative.
int TDibCache::MemoriaUsada() const {
    int64_t total = 116;
    for (int i = 0; i < entradas_.Num_Elem(); ++i) {
        const TElemDibCache& e = entradas_[i + entradas_.Base()];
        total += e.clave.d_str().memsize() + e.nombre_corto.memsize() + e.icono.MemoriaUsada() + 120;
    }
    for (int i = 0; i < indice_.Num_Elem(); ++i) {
        const TIndexBMP& x = indice_[i + indice_.Base()];
        total += x.icono.memsize() + x.paquete.memsize() + 8;
    }
    return total > INT32_MAX ? INT32_MAX : int(total);
}

// ---- internal pictures --------------------------------------------------------------------------

TDibIGyMask* TDibCache::Interna_(Interna i, const char* fichero) {
    // The slot only borrows the pointer; the entry belongs to the cache's list. A picture that
    // failed to load leaves the slot null and is tried again at the next call.
    if (!internas_[i]) {
        TStringNomFitx n = En_Carpeta(En_Carpeta(Carpeta_Simbolos(), "internal"), fichero);
        internas_[i] = Busca_o_Carga(n.nom_total());
    }
    return internas_[i];
}

TDibIGyMask* TDibCache::Icono_Shortcut() { return Interna_(kShortcut, "shortcut.bmp"); }
TDibIGyMask* TDibCache::Icono_Tunel() { return Interna_(kTunel, "tunnel.png"); }
TDibIGyMask* TDibCache::Icono_PuntTrack() { return Interna_(kPuntTrack, "PuntTrack.png"); }

// The flag picks between two picture sets, w_ for true and p_ for false. The w_ slots are shared
// with Icono_Estado, so each file is looked up once for both.
TDibIGyMask* TDibCache::Icono_Over(bool baliza) {
    return baliza ? Interna_(kW_Over, "w_OVER.png") : Interna_(kP_Over, "p_OVER.png");
}

TDibIGyMask* TDibCache::Icono_Selected(bool baliza) {
    return baliza ? Interna_(kW_Selected, "w_SELECTED.png") : Interna_(kP_Selected, "p_SELECTED.png");
}

// Bit 1 outranks bit 2: flags 3 gives the SELECTED picture. With neither bit set the result is the
// REPOSE picture if reposo is true, else null, meaning no picture for that state.
TDibIGyMask* TDibCache::Icono_Estado(int flags, bool wf, bool reposo) {
    if (flags & 1) return wf ? Interna_(kWF_Selected, "wf_SELECTED.png") : Interna_(kW_Selected, "w_SELECTED.png");
    if (flags & 2) return wf ? Interna_(kWF_Over, "wf_OVER.png") : Interna_(kW_Over, "w_OVER.png");
    if (reposo) return wf ? Interna_(kWF_Repose, "wf_REPOSE.png") : Interna_(kW_Repose, "w_REPOSE.png");
    return nullptr;
}
