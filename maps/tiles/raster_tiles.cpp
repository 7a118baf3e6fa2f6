/*
 * Reads the XML index of a tiled raster into a list of levels and answers zone reads, point
 * queries and tile listings from them. A zone read chooses a level, scales the zone to it, derives
 * a tile's column and row, builds the file name from the level's pattern, looks for that file and
 * lets the loaded picture copy the pixels. Opening has to succeed first, because the later
 * arithmetic divides by tile sizes and dereferences locks that only opening sets up. The recent
 * tiles of a level are shared state: its lock is taken before an entry is looked up and kept until
 * the entry is no longer used.
 */
#include "maps/tiles/raster_tiles.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/files/iterador_fitx.h"
#include "base/numeric/numeros.h"
#include "base/services/servicios.h"
#include "base/xml/item_xml.h"
#include "base/xml/parser_xml.h"
#include "graphics/pictures/dib_format.h"
#include "platform/files.h"
#include "settings/config/config.h"

namespace {

// A decimal integer, saturated to 32 bits; a missing child or a text without digits reads 0.
int32_t Entero(const TItemXML& it, const char* nombre) {
    // strtoll itself stops at the 64-bit limits, so even a number of thirty digits arrives here
    // with the right sign and is then cut to the 32-bit limit.
    long long v = std::strtoll(it.Valor_Hijo(nombre).c_str(), nullptr, 10);
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// Level numbers come straight from the index, and shifting a 32-bit int by a negative count or by
// 32 or more is undefined, so 40 becomes 31 and -2 becomes 0.
int Desplazamiento(int n) { return std::clamp(n, 0, 31); }

// The result is false in every case, so that a caller can store the message and fail in one return
// statement.
bool Falla(DString* error, const char* texto, const char* nombre = nullptr) {
    if (error) {
        *error = texto;
        if (nombre) *error += nombre;
    }
    return false;
}

// The two "%0Nd" fields of a pattern as written in the index: both inside the file name without
// its extension, no other "%" anywhere.
bool Analiza_Patron(const DString& texto, TRasterFileTiles& l) {
    // For "t/%03d_%03d.png" the file name starts at hoja = 2 and is base = 9 characters long
    // without its extension. The fields are found at 2 and 7 and stored as positions 0 and 5, each
    // of width 3.
    TStringNomFitx p(texto);
    const char* t = texto.c_str();
    const size_t total = std::strlen(t);
    const size_t hoja = total - std::strlen(p.nom_fitx_ext());
    const size_t base = p.nom_fitx_sinext().strlen();
    int n = 0;
    for (size_t i = 0; i < total; ++i) {
        if (t[i] != '%') continue;
        // The test of i + 4 comes before the characters after the "%" are read, so a pattern
        // ending in "%" is refused without looking past its end.
        if (n == 2 || i < hoja || i + 4 > hoja + base || t[i + 1] != '0' || t[i + 2] < '1' || t[i + 2] > '9' ||
            t[i + 3] != 'd')
            return false;
        l.pos_campo[n] = static_cast<int32_t>(i - hoja);
        l.ancho_campo[n] = t[i + 2] - '0';
        ++n;
        // With the loop's own step this passes the four characters of the field.
        i += 3;
    }
    return n == 2;
}

// A name found as such (wildcards allowed).
bool Busca_Directo(const DString& nombre, TStringNomFitx& hallado) {
    // Without wildcards the name must be an existing file; a folder of that name does not count.
    if (!std::strpbrk(nombre.c_str(), "*?")) {
        if (!plat::Existe(nombre.c_str()) || plat::Es_Carpeta(nombre.c_str())) return false;
        hallado.Set_nom_total(nombre);
        return true;
    }
    // With wildcards the first match that is not a folder wins, in the order the iterator gives
    // them.
    TIteradorFitx it{TStringNomFitx(nombre)};
    while (it.Siguiente())
        if (!it.Es_Carpeta) {
            hallado = it.Fitx_Actual;
            return true;
        }
    return false;
}

// The same file name in the sub-folders, depth first, never through a folder link; at most
// 'carpetas' folders are read, so that a pattern naming a folder high in the file system (the
// root, a home) answers in a moment instead of walking all that lies below it.
bool Busca_En_Subcarpetas(const DString& carpeta, const char* hoja, int profundidad, int& carpetas,
                          TStringNomFitx& hallado) {
    // The budget is passed by reference and shared by the whole recursion, so it limits the
    // folders read in one search and not those of one branch.
    if (profundidad > kProfundidadTeselas || carpetas <= 0) return false;
    // Counted before the listing, so a folder that cannot be read uses up budget too.
    --carpetas;
    std::vector<plat::TEntradaCarpeta> entradas;
    if (!plat::Lista_Carpeta(carpeta.IsEmpty() ? "." : carpeta.c_str(), entradas)) return false;
    for (const plat::TEntradaCarpeta& e : entradas) {
        if (!e.atributos.carpeta || e.atributos.enlace) continue;
        DString sub = carpeta;
        sub << "/" << e.nombre.c_str();
        DString nombre = sub;
        nombre << "/" << hoja;
        // A file lying directly in the sub-folder is preferred to one deeper inside it, and both
        // are tried before the next sibling.
        if (Busca_Directo(nombre, hallado)) return true;
        if (Busca_En_Subcarpetas(sub, hoja, profundidad + 1, carpetas, hallado)) return true;
        if (carpetas <= 0) return false;
    }
    return false;
}

// Each call starts with a full budget of folders, so a tile looked for under several map folders
// gets that budget for each of them.
bool Busca_Con_Subcarpetas(const DString& nombre, TStringNomFitx& hallado) {
    if (Busca_Directo(nombre, hallado)) return true;
    TStringNomFitx n(nombre);
    int carpetas = kMaxCarpetasTeselas;
    return Busca_En_Subcarpetas(n.npath(), n.nom_fitx_ext(), 1, carpetas, hallado);
}

// The configured map folders when there is more than one.
std::vector<DString> Carpetas_Mapas() {
    std::vector<DString> r;
    TConfig* c = Config();
    if (!c) return r;
    int n = c->Maps2.Num_Carpetas();
    // With a single folder there is no other place to look, and the callers take an empty list to
    // mean just that.
    if (n <= 1) return r;
    for (int i = 0; i < n; ++i) r.push_back(c->Maps2.Carpeta(i));
    return r;
}

// The name relative to the first map folder it lies in; false when it lies in none.
bool Relativo_A_Mapas(const std::vector<DString>& carpetas, const DString& nombre, DString& relativo) {
    for (const DString& c : carpetas) {
        TStringNomFitx copia(nombre);
        // The subtraction changes the name it works on, hence the copy for each folder; what is
        // left in it is the relative name.
        if (copia.Resta_Path(c.c_str())) {
            relativo = copia.d_str();
            return true;
        }
    }
    return false;
}

DString Une(const DString& carpeta, const DString& relativo) {
    TStringNomFitx n;
    n.Set_Path_y_Fitx(carpeta.c_str(), relativo.c_str());
    return n.d_str();
}

// Files of the extension in the folder and its sub-folders (no folder links), up to the limit.
void Lista_Carpeta_Teselas(const DString& carpeta, const char* ext, bool con_carpeta, int profundidad,
                           std::vector<DString>& nombres) {
    if (profundidad > kProfundidadTeselas) return;
    std::vector<plat::TEntradaCarpeta> entradas;
    if (!plat::Lista_Carpeta(carpeta.IsEmpty() ? "." : carpeta.c_str(), entradas)) return;
    for (const plat::TEntradaCarpeta& e : entradas) {
        // The list is shared by the recursion and by successive calls, so the limit covers the
        // total and is tested before each entry.
        if (static_cast<int>(nombres.size()) >= kMaxListaTeselas) return;
        // Only links to folders are skipped, which keeps the walk out of cycles; a link to a file
        // is listed like a file.
        if (e.atributos.enlace && e.atributos.carpeta) continue;
        DString completo = carpeta;
        completo << "/" << e.nombre.c_str();
        if (e.atributos.carpeta) {
            Lista_Carpeta_Teselas(completo, ext, con_carpeta, profundidad + 1, nombres);
            continue;
        }
        TStringNomFitx n(completo);
        if (!n.es_extension(ext)) continue;
        nombres.push_back(con_carpeta ? completo : n.nom_fitx_sinext());
    }
}

}  // namespace

// ---- one recent tile ------------------------------------------------------------------------------

TDibIGTileFitx::~TDibIGTileFitx() { delete dib; }

// ---- one level ------------------------------------------------------------------------------------

TRasterFileTiles::~TRasterFileTiles() { TRasterFileTiles::Libera(); }

// Deletes each entry together with its picture, so no pointer obtained from Tesela may be in use.
// Lee_Zona refuses the level afterwards because the lock is gone.
void TRasterFileTiles::Libera() {
    for (TDibIGTileFitx* t : recientes) delete t;
    recientes.clear();
    cerrojo.reset();
}

// With the pattern "t/%03d_%03d.png" the numbers 7 and 12 give "t/007_012.png". The width is a
// minimum: 1234 in a field of width 3 keeps its four digits. It relies on the positions that
// Analiza_Patron has checked.
DString TRasterFileTiles::Formatea(int64_t primero, int64_t segundo) const {
    const char* t = patron.nom_total();
    const size_t hoja = std::strlen(t) - std::strlen(patron.nom_fitx_ext());
    DString r;
    size_t i = 0;
    for (int k = 0; k < 2; ++k) {
        size_t pos = hoja + static_cast<size_t>(pos_campo[k]);
        for (; i < pos; ++i) r += t[i];
        char num[32];
        std::snprintf(num, sizeof num, "%0*lld", ancho_campo[k], static_cast<long long>(k == 0 ? primero : segundo));
        r += num;
        // Continues behind the four characters of the field in the pattern, however many digits
        // were written.
        i = pos + 4;
    }
    r += t + i;
    return r;
}

bool TRasterFileTiles::Nombre_Tesela(int columna, int fila, TStringNomFitx& nombre) {
    // Grid position to file number: with tx0 = 100 and dtx = 2, column 3 is number 106. The
    // product of two 32-bit values fits in 64 bits, so extreme index values do not overflow.
    int64_t c = int64_t(tx0) + int64_t(columna) * dtx;
    int64_t f = int64_t(ty0) + int64_t(fila) * dty;
    DString n = orden == 2 ? Formatea(f, c) : Formatea(c, f);
    nombre.Set_nom_total(n);
    // The pattern's own folder and what lies below it come first; the other map folders are
    // searched only when that fails.
    if (Busca_Con_Subcarpetas(n, nombre)) return true;
    std::vector<DString> carpetas = Carpetas_Mapas();
    DString relativo;
    if (carpetas.empty() || !Relativo_A_Mapas(carpetas, n, relativo)) return false;
    for (const DString& c2 : carpetas) {
        DString otro = Une(c2, relativo);
        // This is the place already searched above.
        if (otro == n) continue;
        if (Busca_Con_Subcarpetas(otro, nombre)) return true;
    }
    // On failure the caller still gets the expected name, which Tesela_En_Punto shows for a
    // missing tile.
    nombre.Set_nom_total(n);
    return false;
}

TDibIGTileFitx* TRasterFileTiles::Tesela(int columna, int fila, bool cargar, DString* error, TMonitorProc* monitor) {
    for (TDibIGTileFitx* t : recientes) {
        if (t->columna != columna || t->fila != fila) continue;
        // An entry without a picture satisfies a caller that only wants the name and whether the
        // file exists.
        if (t->dib || !cargar) return t;
        // An entry made without loading falls through: a second one is made for the same tile and
        // put in front, so later lookups meet the newer one first.
        if (t->con_carga) return nullptr;  // a remembered failure
    }
    // Makes room before the insertion, so the list never exceeds four. The evicted entry is
    // deleted, which is why callers must hold the lock while they use one.
    if (recientes.size() > 3) {
        delete recientes.back();
        recientes.pop_back();
    }
    auto* t = new TDibIGTileFitx();
    t->columna = columna;
    t->fila = fila;
    t->con_carga = cargar;
    t->existe = Nombre_Tesela(columna, fila, t->fichero);
    // Stored before the loading is tried, so that a failure is remembered and the next request
    // does not search the disk again while the entry stays in the list.
    recientes.insert(recientes.begin(), t);
    if (!cargar) return t;
    if (t->existe) {
        auto* dib = new TDibIGformat();
        DString e;
        // A picture that loads but offers no source counts as a failure, since Lee_Zona reads
        // through that source.
        if (dib->Lee(t->fichero.nom_total(), &e, monitor, "/nocache /forcetiles") && dib->Fuente()) {
            t->dib = dib;
            return t;
        }
        delete dib;
    }
    // A file that exists but does not load gives a message from the language table; a missing file
    // gives just a blank, which is not empty and yet shows nothing.
    if (error) *error = t->existe ? Texto_Idioma("DuvidAZI", 253) : DString(" ");
    return nullptr;
}

bool TRasterFileTiles::Lee_Zona(const TRectIG& zona, const TRectIG& destino, TParamsSubTDib& params) {
    if (fichero_ancho <= 0 || fichero_alto <= 0 || destino.Width() < 1 || !cerrojo) return false;
    // The tile is chosen by the top-left corner alone; the zone is not split among neighbouring
    // tiles.
    const int columna = zona.left / fichero_ancho, fila = zona.top / fichero_alto;
    // Source pixels for each destination pixel. With files of 4096 and cells of 256 the limit is
    // 16, so a zone 8001 wide drawn into 400 has ratio 20 and is refused before a tile is looked
    // up.
    float ratio = float(zona.right - zona.left - 1) / float(destino.Width());
    if (ratio > float(celdas_por_fichero)) return false;  // too detailed for the zone
    TCriticalSectionKVXEntra cs(*cerrojo);
    TDibIGTileFitx* t = Tesela(columna, fila, true, &params.error, params.monitor);
    if (!t) {
        // A remembered failure returns no text, so a blank is put in to leave the error non-empty.
        if (params.error.IsEmpty()) params.error = " ";
        return false;
    }
    const int dx = columna * fichero_ancho, dy = fila * fichero_alto;
    // From level pixels to pixels of the tile: with files 1000 wide, left = 2300 lies in column 2
    // and becomes 300.
    TRectIG z(zona.left - dx, zona.top - dy, zona.right - dx, zona.bottom - dy);
    return t->dib->Fuente()->Lee_Zona_Ex(z, destino, params);
}

// ---- the source -----------------------------------------------------------------------------------

TRasterFileTilesMultLayer::~TRasterFileTilesMultLayer() { TRasterFileTilesMultLayer::Cierra(); }

// An empty level list is what marks the source as closed; the other methods test for it.
void TRasterFileTilesMultLayer::Cierra() {
    for (TRasterFileTiles* l : niveles) delete l;
    niveles.clear();
}

bool TRasterFileTilesMultLayer::Abre(const char* nombre, DString* error, int, const char*) {
    // An open source answers true without looking at the name; to read another index, call Cierra
    // first.
    if (!niveles.empty()) return true;
    Cierra();
    if (!nombre) return Falla(error, "Error: File not found: ");
    TItemXML raiz;
    TParserXML parser;
    if (!parser.Lee_Fichero(nombre, raiz, error)) return false;
    if (raiz.nombre.Strcmp("QuorvGPSRasterTiled") != 0)
        return Falla(error, "Not a tiled raster index (no QuorvGPSRasterTiled root): ", nombre);
    return Lee_Indice(raiz, nombre, error);
}

// The root's name is not checked here, unlike in Abre.
bool TRasterFileTilesMultLayer::Abre_XML(TItemXML& item, const char* nombre, DString* error) {
    if (!niveles.empty()) return true;
    Cierra();
    return Lee_Indice(item, nombre ? nombre : "", error);
}

// Works in two passes, since missing tile sizes can be filled in only once the image size and the
// level list are known. Each failure after a level was added closes the source again, so a partly
// read index is never left open.
bool TRasterFileTilesMultLayer::Lee_Indice(TItemXML& raiz, const char* nombre, DString* error) {
    ancho = Entero(raiz, "pixelstotx");
    alto = Entero(raiz, "pixelstoty");
    // Missing, zero or negative values leave the current preference as it is.
    if (int p = Entero(raiz, "preferent_layer"); p > 0) capa_preferente = p;
    const TStringNomFitx indice(nombre);
    for (int i = 0; i < raiz.Num_Hijos(); ++i) {
        TItemXML* h = raiz.Hijo(i);
        if (!h || h->nombre.Strcmp("level") != 0) continue;
        auto* l = new TRasterFileTiles();
        // Handed to the list before it is filled, so that Cierra frees it if its pattern is
        // refused.
        niveles.push_back(l);
        l->nivel = Entero(*h, "nlevel");
        l->fichero_ancho = Entero(*h, "filetilex");
        l->fichero_alto = Entero(*h, "filetiley");
        l->celda_ancho = Entero(*h, "tilex");
        l->celda_alto = Entero(*h, "tiley");
        l->orden = Entero(*h, "txyorder");
        l->tx0 = Entero(*h, "tx0");
        l->ty0 = Entero(*h, "ty0");
        l->dtx = Entero(*h, "dtx");
        l->dty = Entero(*h, "dty");
        DString texto(h->Valor_Hijo("filename").c_str());
        if (!Analiza_Patron(texto, *l)) {
            Cierra();
            return Falla(error, "A tile name pattern must hold two fields %0Nd and no other %: ", texto.c_str());
        }
        l->patron.Set_nom_total(texto);
        if (!l->patron.Path_Absoluto()) l->patron.Set_Path_del_Fitx(indice);
        if (l->fichero_ancho >= 32 && l->celda_ancho >= 32) {
            // 4096 / 256 gives 16 cells across a file. A level whose file size is still 0 here and
            // is filled in below keeps 9999, which in practice lifts the ratio limit in Lee_Zona.
            l->celdas_por_fichero = l->fichero_ancho / l->celda_ancho;
            l->exponente_celdas = Exponente_Potencia2(static_cast<unsigned>(l->celdas_por_fichero));
        }
        l->cerrojo = std::make_unique<TCriticalSectionKVX>();
    }
    if (niveles.empty()) return Falla(error, "The tiled raster index has no level: ", nombre);
    // The height may be negative and only its magnitude counts here; INT32_MIN has no positive
    // counterpart in 32 bits and becomes INT32_MAX.
    const int alto_abs = alto < 0 ? (alto == INT32_MIN ? INT32_MAX : -alto) : alto;
    for (size_t i = 0; i < niveles.size(); ++i) {
        TRasterFileTiles* l = niveles[i];
        if (i == 0) {
            // Without sizes the first level is taken as one file covering the whole image.
            if (l->fichero_ancho == 0) l->fichero_ancho = ancho;
            if (l->fichero_alto == 0) l->fichero_alto = alto_abs;
        } else if (l->fichero_ancho == 0) {
            // A further level without a file width is one file holding the reduced image: 10000
            // pixels at level 3 give 1250. A shift of 31 would overflow the int, so it yields 0
            // and the level is refused below.
            int s = Desplazamiento(l->nivel);
            l->fichero_ancho = s >= 31 ? 0 : ancho / (1 << s);
            l->fichero_alto = s >= 31 ? 0 : alto_abs / (1 << s);
        }
        // Zones and points are divided by these sizes: such a level cannot be read.
        if (l->fichero_ancho <= 0 || l->fichero_alto <= 0) {
            // The number is turned into text first, because Cierra deletes the level it comes
            // from.
            DString n;
            n << l->nivel;
            Cierra();
            return Falla(error, "A level of the tiled raster has tile files of no size, level ", n.c_str());
        }
    }
    celda_ancho = niveles[0]->celda_ancho;
    celda_alto = niveles[0]->celda_alto;
    fichero_ancho = niveles[0]->fichero_ancho;
    fichero_alto = niveles[0]->fichero_alto;
    return true;
}

bool TRasterFileTilesMultLayer::Lee_Zona_Ex(const TRectIG& zona, const TRectIG& destino, TParamsSubTDib& params) {
    params.variant = variante;
    if (niveles.empty()) return false;
    const int e = Ratio_Niveles(zona, destino);
    size_t k = 0;
    // Goes from the last level down to the second and takes the first whose exponent does not
    // exceed the wanted one: with exponents 0, 2, 4 and e = 3 the second level is read. If none
    // fits, the first level serves. Stopping at 1 also keeps the unsigned index from wrapping.
    for (size_t i = niveles.size() - 1; i >= 1; --i)
        if (niveles[i]->nivel <= e) {
            k = i;
            break;
        }
    TRectIG z = zona;
    if (k > 0) {
        int s = Desplazamiento(niveles[k]->nivel);
        // Zones arrive in full-size pixels; at exponent 2 a left edge of 4096 becomes 1024.
        z = TRectIG(zona.left >> s, zona.top >> s, zona.right >> s, zona.bottom >> s);
    }
    return niveles[k]->Lee_Zona(z, destino, params);
}

// Gives the first level in index order that has a file at the point. The 0 returned when none has
// one cannot be told from a hit on level 0.
int TRasterFileTilesMultLayer::Nivel_En_Punto(int x, int y) {
    for (TRasterFileTiles* l : niveles) {
        int s = Desplazamiento(l->nivel);
        TCriticalSectionKVXEntra cs(*l->cerrojo);
        // Asks without loading, so only the file search is done. The division is sound because
        // Lee_Indice refuses levels with sizes of zero or less.
        TDibIGTileFitx* t = l->Tesela((x >> s) / l->fichero_ancho, (y >> s) / l->fichero_alto, false, nullptr, nullptr);
        if (t && t->existe) return l->nivel;
    }
    return 0;
}

bool TRasterFileTilesMultLayer::Tesela_En_Punto(int x, int y, DString& texto) {
    texto = "";
    if (niveles.empty()) return false;
    TRasterFileTiles* l = niveles[0];
    int s = Desplazamiento(l->nivel);
    TCriticalSectionKVXEntra cs(*l->cerrojo);
    TDibIGTileFitx* t = l->Tesela((x >> s) / l->fichero_ancho, (y >> s) / l->fichero_alto, false, nullptr, nullptr);
    if (!t) return false;
    // An entry is made even when no file is found; its name is then the expected one and gets the
    // message in front.
    if (!t->existe) texto << Texto_Idioma("DuvidAZI", 306) << ": ";
    texto << t->fichero.nom_fitx_ext();
    return true;
}

void TRasterFileTilesMultLayer::Lista_Tiles(std::vector<DString>& nombres, bool con_carpeta) {
    nombres.clear();
    if (niveles.empty()) return;
    const TStringNomFitx& p = niveles[0]->patron;
    DString carpeta = p.npath();
    const char* ext = p.extension();
    Lista_Carpeta_Teselas(carpeta, ext, con_carpeta, 0, nombres);
    std::vector<DString> carpetas = Carpetas_Mapas();
    DString relativo;
    // The pattern's folder is repeated under each other map folder, and those files share the same
    // limit.
    if (!carpetas.empty() && Relativo_A_Mapas(carpetas, carpeta, relativo)) {
        for (const DString& c : carpetas) {
            DString otra = Une(c, relativo);
            if (otra == carpeta) continue;
            Lista_Carpeta_Teselas(otra, ext, con_carpeta, 0, nombres);
        }
    }
    // Sorted after the limit was applied: with more files than that, the list holds the first ones
    // met and not the first ones by name.
    std::sort(nombres.begin(), nombres.end(), [](const DString& a, const DString& b) { return a.Strcmp(b.c_str()) < 0; });
}

// The inverse of Nombre_Tesela: cuts the two numbers out of a file name and turns them back into
// grid positions.
bool TRasterFileTilesMultLayer::Coords_Tile(const char* nombre, int& columna, int& fila, TRectIGd& rect) {
    if (niveles.empty() || !nombre) return false;
    TRasterFileTiles* l = niveles[0];
    if (l->dtx == 0 || l->dty == 0) return false;
    DString base = TStringNomFitx(nombre).nom_fitx_sinext();
    const int len = base.strlen();
    const int n = l->ancho_campo[0], m = l->ancho_campo[1];
    // In the pattern the first field takes 4 characters, in a real name n digits. For "%03d_%03d"
    // the second field is at 5, and in "007_012" at 5 + 3 - 4 = 4.
    const int p1 = l->pos_campo[0], p2 = l->pos_campo[1] + n - 4;
    if (p1 < 0 || p2 < 0 || p1 + n > len || p2 + m > len) return false;
    // Widths are single digits, so 16 characters hold the number and its terminator. False only
    // when no number starts at the position.
    auto numero = [&base](int pos, int ancho, int64_t& v) {
        char t[16];
        std::memcpy(t, base.c_str() + pos, size_t(ancho));
        t[ancho] = 0;
        char* fin = nullptr;
        v = std::strtoll(t, &fin, 10);
        return fin != t;
    };
    int64_t a, b;
    if (!numero(p1, n, a) || !numero(p2, m, b)) return false;
    int64_t num_col = l->orden == 2 ? b : a, num_fila = l->orden == 2 ? a : b;
    // With tx0 = 100 and dtx = 2 the number 106 gives column 3; so does 107, as the division drops
    // the remainder.
    int64_t c = (num_col - l->tx0) / l->dtx, f = (num_fila - l->ty0) / l->dty;
    // Nine digits less a strongly negative origin can pass 32 bits: 999999999 + 2147483648 does.
    if (c < INT32_MIN || c > INT32_MAX || f < INT32_MIN || f > INT32_MAX) return false;
    columna = static_cast<int>(c);
    fila = static_cast<int>(f);
    // Computed in double, since column times width may exceed an int.
    rect.xmin = double(c) * l->fichero_ancho;
    rect.xmax = rect.xmin + l->fichero_ancho;
    rect.ymin = double(f) * l->fichero_alto;
    rect.ymax = rect.ymin + l->fichero_alto;
    return true;
}
