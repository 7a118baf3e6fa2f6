/*
 * Builds the filter text and the entry list of a file dialog from one constant table of formats,
 * and maps an extension back to an element type. A dialog kind selects format codes; each code
 * found in the table adds one entry to the list and one pair to the filter in the same step, and
 * the combined entry goes to the front of both, so an index is valid for the two alike. The
 * installed plug-in object is asked for more formats and for types the built-in extension lists do
 * not hold. The plug-in pointer and the remembered folders are process-wide state that outlives
 * each dialog.
 */
#include "elements/ficheros/registro_formatos.h"

#include <strings.h>

#include <cstring>

#include "base/services/servicios.h"
#include "settings/config/config.h"

namespace {

// Stands in when no plug-in object is installed: it denies every file type and adds no format, so
// callers use the pointer below without a null test.
class TSinPlugIns : public IFormatosPlugIns {
  public:
    bool Es_Track(const TStringNomFitx&) override { return false; }
    bool Es_Balizas(const TStringNomFitx&) override { return false; }
    bool Es_Mapa(const TStringNomFitx&) override { return false; }
    bool Es_Relieve(const TStringNomFitx&) override { return false; }
    void Anyade_Formatos(TVecDatosSubtipo&, DString&, ECategoriaPlugIn, bool) override {}
};
TSinPlugIns g_sin_plugins;
// Never null, since Set_Formatos_PlugIns swaps null for the default object. The pointer is not
// owned: an installed object has to outlive its use here, or be replaced first.
IFormatosPlugIns* g_plugins = &g_sin_plugins;

// The last-used folder of each dialog kind, and the fallback that always stays empty.
constexpr int kTiposDialogo = 64;
// Indexed by dialog kind, so valid kinds run from 0 to 63. An empty text means nothing is
// remembered for the kind, and Prepara_Filtro_Tipo_Fichero then uses the configured folder.
DString g_carpetas[kTiposDialogo];
const DString g_sin_carpeta;

// Where a format's entry points its dialog.
enum ECarpetaFormato { CF_NINGUNA, CF_DATOS, CF_MAPAS, CF_SCRIPTS };

// One row of the format table. The description is the language line (capitalised when asked)
// followed by the text; without a section, the text alone.
struct TFilaFormato {
    // Key of the row, unique in the table. The same extension may appear under several codes, as
    // GPX does under 10, 705, 803 and 1201, so an extension alone does not identify a row.
    int codigo;
    const char* seccion;
    // Read only when there is a section, as is the capital flag.
    int linea;
    bool capital;
    const char* texto;
    const char* extensiones;  // main first, joined by ';'
    // A kind of folder and not a path, because the real folder is looked up when the entry is
    // built.
    ECarpetaFormato carpeta;
};

// Row order has no effect on a dialog: the order of the codes in Prepara_Filtro_Tipo_Fichero and
// Anyade_Subtipos_Track sets it. Where the text follows a language line, it brings its own leading
// space if one is wanted.
constexpr TFilaFormato kFormatos[] = {
    {0, "Vuelos", 0, true, " (*.TRK)", "TRK", CF_NINGUNA},
    {1, "Vuelos", 0, true, " (*.IGC)", "IGC", CF_NINGUNA},
    {2, "Vuelos", 0, true, " (*.IGZ)", "IGZ", CF_NINGUNA},
    {3, "Vuelos", 85, false, "", "PLT", CF_NINGUNA},
    {4, nullptr, 0, false, "CSV File (*.CSV)", "CSV", CF_NINGUNA},
    {5, "Vuelos", 92, false, "", "CMP", CF_NINGUNA},
    {6, "DuvidAZI", 83, false, "", "TXT", CF_NINGUNA},
    {7, nullptr, 0, false, "APRS logs (*.APRS)", "APRS", CF_NINGUNA},
    {8, nullptr, 0, false, "NMEA logs (*.NMEA)", "NMEA", CF_NINGUNA},
    {9, nullptr, 0, false, "Text Format Tracks (*.txt)", "TXT", CF_NINGUNA},
    {10, "DuvidAZI", 178, false, "", "GPX", CF_NINGUNA},
    {803, "DuvidAZI", 178, false, "", "GPX", CF_NINGUNA},
    {11, nullptr, 0, false, "Magellan Tracklogs (*.log)", "LOG", CF_NINGUNA},
    {12, nullptr, 0, false, "Google Earth Track Files (*.kmz)", "KMZ;KML", CF_DATOS},
    {13, "Vuelos", 0, true, " (*.BTRK)", "BTRK", CF_NINGUNA},
    {14, "Vuelos", 0, true, " (*.TCX)", "TCX;CRS", CF_NINGUNA},
    {15, "Vuelos", 0, true, " (*.BORDER)", "BORDER", CF_NINGUNA},
    {16, "Vuelos", 0, true, " (*.JSON)", "JSON", CF_NINGUNA},
    {100, "Mapas", 3, false, " (*.BMP)", "BMP", CF_NINGUNA},
    {101, "Mapas", 3, false, " (*.JPG)", "JPG", CF_NINGUNA},
    {103, "Mapas", 3, false, " (*.ECW)", "ECW", CF_NINGUNA},
    {104, "Mapas", 3, false, " (*.TIF)", "TIF", CF_NINGUNA},
    {105, nullptr, 0, false, "QuorvGPS RASTER image(*.RMAP)", "RMAP", CF_NINGUNA},
    {106, "Mapas", 3, false, " (*.SID)", "SID", CF_NINGUNA},
    {107, "Mapas", 3, false, " (*.RAS)", "RAS;RS", CF_NINGUNA},
    {110, "Mapas", 3, false, " (*.GIF)", "GIF", CF_NINGUNA},
    {112, "Mapas", 3, false, "jpeg2000 (*.JP2)", "JP2", CF_NINGUNA},
    {190, "Vuelos", 28, false, "", "ICO", CF_NINGUNA},
    {200, "Mapas", 29, false, "", "MPV", CF_NINGUNA},
    {201, nullptr, 0, false, "QuorvGPS Fast Vector Maps (*.MPVF,*.VMAP)", "MPVF;VMAP", CF_NINGUNA},
    {202, "Mapas", 2, false, " (*.IMP)", "IMP", CF_NINGUNA},
    {203, nullptr, 0, false, "Ozi-Exporer Maps (*.map)", "MAP", CF_NINGUNA},
    {205, nullptr, 0, false, "Mapdekode (MapSource) Vector Maps (*.DBX)", "DBX", CF_NINGUNA},
    {206, "Mapas", 28, false, "", "ECW", CF_NINGUNA},
    {209, "Mapas", 2, false, " (*.TFW)", "TFW", CF_NINGUNA},
    {210, "Mapas", 2, false, " (*.JGW)", "JGW", CF_NINGUNA},
    {211, nullptr, 0, false, "QuorvGPS RASTER maps (*.RMAP,*.RTMAP)", "RMAP;RTMAP", CF_NINGUNA},
    {212, nullptr, 0, false, "OpenAir maps (*.txt)", "TXT", CF_NINGUNA},
    {214, "Mapas", 2, false, " MrSID (*.SID)", "SID", CF_NINGUNA},
    {217, "Mapas", 2, false, " jpeg2000 (*.JP2)", "JP2", CF_NINGUNA},
    {218, nullptr, 0, false, "Garmin IMG Maps (*.IMG)", "IMG", CF_NINGUNA},
    {219, nullptr, 0, false, "QuorvGPS Velmora (*.HMAP)", "HMAP", CF_NINGUNA},
    {220, nullptr, 0, false, "GML Vector Maps (*.GML)", "GML", CF_NINGUNA},
    {221, nullptr, 0, false, "MP Vector Maps (*.MP)", "MP", CF_NINGUNA},
    {303, "Mapas", 85, false, " (*.DGN)", "DGN", CF_NINGUNA},
    {304, "Mapas", 71, false, "(*.E00)", "E00", CF_NINGUNA},
    {305, "Mapas", 71, false, "(*.SHP)", "SHP", CF_NINGUNA},
    {306, "Mapas", 70, false, " (*.DWG)", "DWG", CF_NINGUNA},
    {307, "Mapas", 70, false, " (*.DXF)", "DXF", CF_NINGUNA},
    {500, "Relieves", 85, false, " (*.hdr)", "HDR", CF_NINGUNA},
    {501, "DuvidAZI", 46, false, "(*.3DR)", "3DR", CF_NINGUNA},
    {502, nullptr, 0, false, "QuorvGPS DEM (*.cdem)", "CDEM", CF_MAPAS},
    {503, nullptr, 0, false, "RIMINI DEM Format (*.dat)", "DAT", CF_NINGUNA},
    {504, "Relieves", 134, false, "", "TXT", CF_NINGUNA},
    {600, "Vuelos", 0, false, " (*.trk,*.igc,*.plt,*.gpx,*.btrk)", "TRK;IGC;PLT;BTRK;GPX", CF_DATOS},
    {601, nullptr, 0, false, "Waypoints (*.wpt,*.bwpt)", "WPT;BWPT", CF_NINGUNA},
    {602, "Mapas", 2, false, " (*.imp,*.map,*.mpvf,*.vmap)", "IMP;MAP;RMAP;RTMAP;MPVF;VMAP", CF_MAPAS},
    {604, "Relieves", 85, false, " (*.hdr,*.cdem)", "HDR;CDEM", CF_MAPAS},
    {700, "Balizas", 0, false, "", "WPT", CF_DATOS},
    {704, nullptr, 0, false, "Text Format Waypoints (*.txt)", "TXT", CF_NINGUNA},
    {705, "DuvidAZI", 178, false, "", "GPX", CF_DATOS},
    {1201, "DuvidAZI", 178, false, "", "GPX", CF_DATOS},
    {709, nullptr, 0, false, "Geocaching Waypoints (*.LOC)", "LOC", CF_NINGUNA},
    {710, nullptr, 0, false, "Waypoints BWPT (*.BWPT)", "BWPT", CF_DATOS},
    {800, "Rutas", 0, false, "", "RTE", CF_DATOS},
    {801, "Vuelos", 165, false, "", "OLC", CF_NINGUNA},
    {802, "DuvidAZI", 83, false, "", "TXT", CF_NINGUNA},
    {804, nullptr, 0, false, "Magellan Routes  RTE (*.RTE)", "RTE", CF_DATOS},
    {900, nullptr, 0, false, "3D Icon (*.3Di)", "3DI", CF_NINGUNA},
    {901, nullptr, 0, false, "3D Studio Icon (*.3DS)", "3DS", CF_NINGUNA},
    {902, nullptr, 0, false, "3D WRL (*.WRL)", "WRL", CF_NINGUNA},
    {1000, nullptr, 0, false, "All files (*.*)", "*", CF_NINGUNA},
    {1100, nullptr, 0, false, "QuorvGPS Script file (*.qvt)", "QVT", CF_SCRIPTS},
    {1200, "DuvidAZI", 0, false, "", "cjt", CF_DATOS},
    {1202, nullptr, 0, false, "Google Earth Files (*.kmz)", "KMZ;KML", CF_DATOS},
    {1300, "Fotos", 27, false, " (*.JPG)", "JPG", CF_NINGUNA},
    {1500, nullptr, 0, false, "QuorvGPS Hypsometric colors (*.hipcolrs)", "hipcolrs", CF_NINGUNA},
    {1800, "Menu", 277, false, " (*.JPG,*.PNG,*.BMP)", "JPG;PNG;BMP", CF_NINGUNA},
    {1801, "Menu", 278, false, " (*.WAV,*.WMA,*.MP3,*.OGG)", "WAV;WMA;MP3;OGG", CF_NINGUNA},
    {1802, "Video", 0, false, " (*.AVI,*.3GP,*.MPEG,*.MPG,*.MOV,*.MP4,*.OGV)", "AVI;3GP;MPEG;MPG;MOV;MP4;OGV",
     CF_NINGUNA},
    {1803, "Opciones", 274, false, " (*.TXT)", "TXT", CF_NINGUNA},
    {1804, "DuvidAZI", 15, false, " (*.HTM,*.HTML,*.XHTML)", "HTM;HTML;XHTML", CF_NINGUNA},
};

// Linear search by code. The pointer refers to the constant table, so it stays valid and must not
// be freed; null means the code has no row.
const TFilaFormato* Busca_Fila(int codigo) {
    for (const TFilaFormato& f : kFormatos)
        if (f.codigo == codigo) return &f;
    return nullptr;
}

// The first folder of a folder list: the text before its first ';', trimmed.
DString Primera_Carpeta(const DString& lista) {
    DString t(lista);
    const int p = t.strchr(';');
    // Without a ';' the list is a single folder and is kept whole. For example "/maps ; /more" is
    // cut to "/maps " and then trimmed to "/maps".
    if (p >= 0) t = t.SubString(0, p);
    t.Saca_EspaciosTabs_AntesDespues();
    return t;
}

// The live configuration wins; the stored setting is read only when there is none, and only that
// path needs Primera_Carpeta here, since Dir_Mapas takes the choice as its argument.
DString Carpetas_Mapas(bool entera) {
    if (TConfig* c = Config()) return c->Dir_Mapas(entera ? 1 : 0);
    const DString t = Config_LeeString("Directorios", "Maps2", "");
    return entera ? t : Primera_Carpeta(t);
}

DString Carpetas_Fotos(bool entera) {
    if (TConfig* c = Config()) return c->Dir_Fotos(entera ? 1 : 0);
    const DString t = Config_LeeString("Directorios", "Fotos", ".");
    return entera ? t : Primera_Carpeta(t);
}

// The folder follows the executable's path and is not read from the settings. The name "scripts"
// takes the file-name part of the path.
DString Carpeta_Scripts() {
    TStringNomFitx n;
    n.Set_Path_y_Fitx(TStringNomFitx::Ret_Path_Exe().c_str(), "scripts");
    return n.d_str();
}

DString Texto_Descripcion(const TFilaFormato& f) {
    DString d;
    if (const char* s = f.seccion) {
        // Section and line reach the call below as variables, so the marks spell out the pairs the
        // table uses.
        const int n = f.linea;
        // idioma-lineas: Vuelos 0, Vuelos 28, Vuelos 85, Vuelos 92, Vuelos 165, DuvidAZI 0, DuvidAZI 15
        // idioma-lineas: DuvidAZI 46, DuvidAZI 83, DuvidAZI 178, Mapas 2, Mapas 3, Mapas 28, Mapas 29
        // idioma-lineas: Mapas 70, Mapas 71, Mapas 85, Relieves 85, Relieves 134, Balizas 0, Rutas 0
        d = Texto_Idioma(s, n);  // idioma-lineas: Fotos 27, Menu 277, Menu 278, Video 0, Opciones 274
        if (f.capital) d.Primera_Letra_Mayusculas();
    }
    d << f.texto;
    return d;
}

// Appends "description|patterns" and puts a '|' before it unless it is the first pair. Code 12
// gives "Google Earth Track Files (*.kmz)|*.KMZ;*.KML". The '|' separates fields, so a description
// holding one would shift every later pair.
void Anyade_Par(DString& filtro, const DString& descripcion, const TDatosSubtipo& e) {
    if (!filtro.IsEmpty()) filtro << "|";
    filtro << descripcion << "|";
    for (int i = 0; i < e.extensiones.Num_Elem(); ++i) {
        if (i > 0) filtro << ";";
        filtro << "*." << e.extensiones[i];
    }
}

// The list must end with a null pointer, which is what stops the loop. The comparison is exact, so
// the extension has to be in upper case like the lists.
bool Es_Una_De(const char* ext, const char* const* lista) {
    for (; *lista; ++lista)
        if (std::strcmp(ext, *lista) == 0) return true;
    return false;
}

DString Extension_Mayusculas(const TStringNomFitx& f) {
    DString e(f.extension());
    // Only the letters a to z change, by the fixed distance of 32 between the cases in ASCII ('j'
    // is 106, 'J' is 74). The result does not depend on the locale, and other bytes stay as they
    // are.
    for (int i = 0; i < e.strlen(); ++i)
        if (e[i] >= 'a' && e[i] <= 'z') e[i] = static_cast<char>(e[i] - 32);
    return e;
}

}  // namespace

DString Carpetas_Datos(bool entera) {
    if (TConfig* c = Config()) return c->Dir_Datos(entera ? 1 : 0);
    const DString t = Config_LeeString("Directorios", "Data", ".");
    return entera ? t : Primera_Carpeta(t);
}

// Takes effect from the next query or dialog; filters already built are not changed.
void Set_Formatos_PlugIns(IFormatosPlugIns* p) {
    g_plugins = p ? p : &g_sin_plugins;
}

bool Es_Relieve_PlugIn(const TStringNomFitx& fichero) {
    return g_plugins->Es_Relieve(fichero);
}

// The code is looked up before anything is touched, so an unknown one leaves list and filter in
// step. The new entry belongs to the list once inserted.
void Anyade_Subtipo(TVecDatosSubtipo& lista, int codigo, DString& filtro) {
    const TFilaFormato* f = Busca_Fila(codigo);
    if (!f) return;
    auto* e = new TDatosSubtipo;
    const char* p = f->extensiones;
    // Splits the extension text at each ';'. "KMZ;KML" gives n = 3 for "KMZ", steps over the ';',
    // then finds no further one and takes the remaining 3 characters, which ends at the
    // terminator.
    while (*p) {
        const char* fin = std::strchr(p, ';');
        const int n = fin ? static_cast<int>(fin - p) : static_cast<int>(std::strlen(p));
        auto* ext = new DString;
        ext->strncpy(p, n);
        e->extensiones.Inserta(ext);
        p += n;
        if (*p == ';') ++p;
    }
    // The data and map cases store the whole folder list, not just its first folder.
    switch (f->carpeta) {
        case CF_DATOS:
            e->carpeta = Carpetas_Datos(true);
            break;
        case CF_MAPAS:
            e->carpeta = Carpetas_Mapas(true);
            break;
        case CF_SCRIPTS:
            e->carpeta = Carpeta_Scripts();
            break;
        case CF_NINGUNA:
            break;
    }
    e->codigo = codigo;
    lista.Inserta(e);
    // The pair is written from the entry just inserted, so the filter shows exactly the extensions
    // the list holds. Adding one without the other would make the chosen index point at the wrong
    // format.
    Anyade_Par(filtro, Texto_Descripcion(*f), *e);
}

// Must run after all other formats of the dialog have been added, because it gathers only the
// extensions already in the list. Extensions that occur in several entries are repeated, not
// merged.
void Anyade_Todos(TVecDatosSubtipo& lista, const char* titulo, DString& filtro, const char* carpeta) {
    if (lista.Num_Elem() < 2) return;
    DString mostradas, patrones;
    for (int i = 0; i < lista.Num_Elem(); ++i) {
        if (!lista.Hay_Elem(i)) continue;
        const TDatosSubtipo& e = lista[i];
        for (int j = 0; j < e.extensiones.Num_Elem(); ++j) {
            // Two texts grow side by side: one joined by ',' for the user to read and one joined
            // by ';' for the dialog to match.
            if (!mostradas.IsEmpty()) {
                mostradas << ",";
                patrones << ";";
            }
            mostradas << "*." << e.extensiones[j];
            patrones << "*." << e.extensiones[j];
        }
    }
    // Only the readable text is put in lower case; the patterns keep the case of the entries.
    mostradas.A_Minusculas();
    DString descripcion(titulo);
    descripcion << " (" << mostradas << ")";
    // The limit counts the title and the brackets too. "Waypoints (*.wpt,*.gpx)" has 23 characters
    // and is kept, while a longer list gives way to a general language text. The patterns are not
    // shortened.
    if (descripcion.strlen() > 40) descripcion = Texto_Idioma("DuvidAZI", 299);
    DString nuevo(descripcion);
    // Built in a second string because the old filter has to follow the new pair.
    nuevo << "|" << patrones << "|" << filtro;
    filtro = nuevo;
    auto* e = new TDatosSubtipo;
    e->extensiones.Inserta(new DString(""));
    // No table row has a negative code, so -1 cannot be confused with a real format.
    e->codigo = -1;
    e->carpeta = carpeta;
    // Position 0 matches the pair placed at the front of the filter; every earlier entry moves up
    // by one in both.
    lista.Inserta(e, 0);
}

// Saving offers only codes 0, 1 and 10, with neither plug-in formats nor a combined entry. Loading
// adds the rest, then the plug-ins' formats, and the combined entry last so that it covers them
// all.
void Anyade_Subtipos_Track(TVecDatosSubtipo& lista, DString& filtro, bool guardando, bool todos) {
    Anyade_Subtipo(lista, 0, filtro);
    Anyade_Subtipo(lista, 1, filtro);
    if (!guardando) Anyade_Subtipo(lista, 13, filtro);
    Anyade_Subtipo(lista, 10, filtro);
    if (guardando) return;
    for (int c : {12, 3, 5, 6, 7, 11, 8}) Anyade_Subtipo(lista, c, filtro);
    g_plugins->Anyade_Formatos(lista, filtro, PLUGIN_TRACKS, false);
    if (todos) Anyade_Todos(lista, Texto_Idioma("Vuelos", 0).c_str(), filtro, "");
}

// Pass an empty filter and an empty list, since most kinds append to them. Some kinds write the
// filter text directly and add no entries, so a chosen index cannot be looked up in the list for
// those. The default extension and the folder list are written only by the kinds that set them;
// otherwise the caller's values remain.
bool Prepara_Filtro_Tipo_Fichero(int tipo, DString& filtro, DString& extension_defecto,
                                 DString& carpeta_inicial, DString& carpetas, DString& extra, bool guardando,
                                 const TStringNomFitx& fichero, TVecDatosSubtipo& lista,
                                 int* ultimo_formato) {
    DString configurada;
    extra = "";
    if (ultimo_formato) *ultimo_formato = 0;
    auto anyade = [&](std::initializer_list<int> codigos) {
        for (int c : codigos) Anyade_Subtipo(lista, c, filtro);
    };
    // Saving needs one definite format, so no combined entry is offered then.
    auto todos = [&](const DString& titulo, const char* carpeta) {
        if (!guardando) Anyade_Todos(lista, titulo.c_str(), filtro, carpeta);
    };
    switch (tipo) {
        case 0: {
            Anyade_Subtipos_Track(lista, filtro, guardando, true);
            // The current file's own extension is proposed when it has one, else TRK.
            const char* e = fichero.extension();
            extension_defecto = *e ? e : "TRK";
            configurada = Carpetas_Datos(false);
            carpetas = Carpetas_Datos(true);
            break;
        }
        case 1:
            anyade({9, 1000});
            break;
        case 2:
            anyade({202, 201});
            if (!guardando) anyade({211, 219});
            g_plugins->Anyade_Formatos(lista, filtro, PLUGIN_MAPAS, guardando);
            anyade({502});
            todos(Texto_Idioma("Mapas", 2), "");
            configurada = Carpetas_Mapas(false);
            carpetas = Carpetas_Mapas(true);
            break;
        case 3:
            // Assigned rather than appended, so any filter text passed in is replaced.
            filtro = Texto_Idioma("Mapas", 3);
            filtro << "(*.BMP)|*.bmp";
            extension_defecto = "BMP";
            break;
        case 4:
            anyade({700, 705});
            g_plugins->Anyade_Formatos(lista, filtro, PLUGIN_BALIZAS, guardando);
            todos(DString("Waypoints"), "");
            extension_defecto = "WPT";
            configurada = Carpetas_Datos(false);
            carpetas = Carpetas_Datos(true);
            break;
        case 5:
        case 56:
            anyade({800});
            if (!guardando) anyade({801, 802});
            anyade({803});
            // Kind 56 is kind 5 with the track formats added. GPX then appears as 803 and again as
            // 10, told apart only by the code; Busca_Extension finds 803 for a .gpx file because
            // it comes first.
            if (tipo == 56) {
                // The combined entry is held back here because the next call makes one for routes
                // and tracks together.
                Anyade_Subtipos_Track(lista, filtro, guardando, false);
                todos(DString("Routes & Tracks"), "");
            }
            extension_defecto = "RTE";
            configurada = Carpetas_Datos(false);
            carpetas = Carpetas_Datos(true);
            break;
        case 8:
            filtro = Texto_Idioma("Opciones", 33);
            filtro << "|*.txt";
            extension_defecto = "TXT";
            break;
        case 11:
            filtro = Texto_Idioma("DuvidAZI", 15);
            filtro << " (*.HTM,*.HTML,*.XHTML)|*.htm;*.html";
            break;
        case 13:
            anyade({1200, 1201, 1202});
            todos(Texto_Idioma("Menu", 27), "");
            extension_defecto = "CJT";
            configurada = Carpetas_Datos(false);
            carpetas = Carpetas_Datos(true);
            break;
        case 14:
            anyade({502});
            extension_defecto = "CDEM";
            configurada = Carpetas_Mapas(true);
            break;
        case 16:
        case 22:
            anyade({502});
            configurada = Carpetas_Mapas(true);
            break;
        case 25:
            filtro = Texto_Idioma("Mapas", 2);
            filtro << "(*.IMP)|*.imp";
            extension_defecto = "IMP";
            configurada = Carpetas_Mapas(false);
            break;
        case 30:
            anyade({100});
            g_plugins->Anyade_Formatos(lista, filtro, PLUGIN_IMAGENES, guardando);
            if (!guardando) {
                anyade({110});
                todos(Texto_Idioma("Mapas", 3), "");
            }
            break;
        case 31:
            anyade({100, 112, 211});
            g_plugins->Anyade_Formatos(lista, filtro, PLUGIN_IMAGENES, guardando);
            extension_defecto = "BMP";
            configurada = Carpetas_Mapas(false);
            break;
        case 32:
            // Sets only the folder; the filter and the list stay as the caller passed them.
            configurada = Carpetas_Mapas(false);
            break;
        case 33:
            anyade({211});
            break;
        case 40:
            filtro = Texto_Idioma("DuvidAZI", 125);
            filtro << "|*.WAV|Executable files (*.EXE)|*.EXE";
            extension_defecto = "WAV";
            break;
        case 41:
            filtro = "Executable files (*.EXE)|*.EXE";
            extension_defecto = "EXE";
            break;
        case 43: {
            anyade({602, 1200, 1201, 1202});
            g_plugins->Anyade_Formatos(lista, filtro, PLUGIN_MAPAS, guardando);
            anyade({600, 601, 709, 800, 502, 1800, 1801, 1802, 1803, 1804});
            // Data and map folders are joined into one list with ';', which serves both the
            // combined entry and the initial folder.
            DString ambas = Carpetas_Datos(true);
            ambas << ";" << Carpetas_Mapas(true);
            todos(DString("QuorvGPS Files"), ambas.c_str());
            configurada = ambas;
            // Replaces the 0 set at the start; this is the only kind that reads the stored value.
            if (ultimo_formato) *ultimo_formato = Config_LeeInt("Windows", "Last_Open_Format", 0);
            break;
        }
        case 45:
        case 46:
            filtro << "All files (*.*)|*.*";
            if (tipo == 45) configurada = Carpetas_Datos(true);
            break;
        case 48:
            filtro << Texto_Idioma("Menu", 278);
            filtro << " (*.WAV;*.WMA;*.MP3)|*.WAV;*.WMA;*.MP3";
            configurada = Carpetas_Datos(true);
            break;
        case 50:
            anyade({704, 1000});
            break;
        case 51:
            anyade({1100});
            configurada = Carpeta_Scripts();
            break;
        case 52:
            anyade({101});
            extension_defecto = "PHOTO";
            configurada = Carpetas_Fotos(false);
            carpetas = Carpetas_Fotos(true);
            break;
        case 58:
            anyade({1800, 1801, 1802, 1803, 1804, 1000});
            configurada = Carpetas_Datos(true);
            break;
        case 59:
            anyade({1201, 1202});
            todos(Texto_Idioma("Menu", 27), "");
            extension_defecto = "GPX";
            configurada = Carpetas_Datos(false);
            carpetas = Carpetas_Datos(true);
            break;
        default:
            // Leaves before the initial folder is chosen. By then only the extra text and the last
            // format have been reset.
            return false;
    }
    // The remembered folder comes first, then the configured one, then the empty fallback. The
    // range test protects the array, as kinds are plain integers.
    if (tipo >= 0 && tipo < kTiposDialogo && !g_carpetas[tipo].IsEmpty())
        carpeta_inicial = g_carpetas[tipo];
    else if (!configurada.IsEmpty())
        carpeta_inicial = configurada;
    else
        carpeta_inicial = g_sin_carpeta;
    return true;
}

// Positions without an element are skipped but still counted, so the result is a true list index.
// Looking for -1 finds the combined entry if there is one.
int Busca_Codigo(const TVecDatosSubtipo& lista, int codigo) {
    for (int i = 0; i < lista.Num_Elem(); ++i)
        if (lista.Hay_Elem(i) && lista[i].codigo == codigo) return i;
    return -1;
}

// List order decides between entries that share an extension. The result can be used as the index
// of the filter pair as long as both were built together.
int Busca_Extension(const TVecDatosSubtipo& lista, const TStringNomFitx& fichero) {
    if (!*fichero.extension()) return -1;
    for (int i = 0; i < lista.Num_Elem(); ++i) {
        if (!lista.Hay_Elem(i)) continue;
        const TDatosSubtipo& e = lista[i];
        // Every extension of an entry is tried, not just the main one: a .kml file matches the
        // "KMZ;KML" entry on its second. Empty extensions are passed over.
        for (int j = 0; j < e.extensiones.Num_Elem(); ++j)
            if (!e.extensiones[j].IsEmpty() && fichero.es_extension(e.extensiones[j].c_str())) return i;
    }
    return -1;
}

// A null folder clears the slot, which brings back the configured folder, and a kind out of range
// is ignored. The next Prepara_Filtro_Tipo_Fichero call for the same kind reads this slot.
void Recuerda_Carpeta(int tipo, const char* carpeta) {
    if (tipo >= 0 && tipo < kTiposDialogo) g_carpetas[tipo] = carpeta ? carpeta : "";
}

void Olvida_Carpetas() {
    for (DString& c : g_carpetas) c = "";
}

// The built-in list is tried first on the extension; the plug-ins are asked, with the whole file
// name, only when it has no match.
bool Es_Fichero_Track(const TStringNomFitx& fichero, const char* ext) {
    static const char* const kTracks[] = {"TRK", "IGC", "PLT",  "CMP", "FLG",  "TXT", "HRM",  "NMEA",
                                          "LOG", "IGZ", "APRS", "TCX", "BTRK", "CRS", nullptr};
    return Es_Una_De(ext, kTracks) || g_plugins->Es_Track(fichero);
}

// TXT is in this list and in the track list, so the order of the calls in
// Tipo_Fichero_Por_Extension decides what such a file is.
bool Es_Fichero_Balizas(const TStringNomFitx& fichero, const char* ext) {
    static const char* const kBalizas[] = {"WPT", "MRK", "UPT", "LOC", "BWPT", "TXT", nullptr};
    return Es_Una_De(ext, kBalizas) || g_plugins->Es_Balizas(fichero);
}

// The tests run in order and the first match wins, so moving one changes the result for extensions
// that several groups share. The expected type and the dialog kind only bring the track or
// waypoint test forward; if it fails, the general order applies.
int Tipo_Fichero_Por_Extension(const TStringNomFitx& fichero, int esperado, int tipo_dialogo) {
    const DString e = Extension_Mayusculas(fichero);
    const char* ext = e.c_str();
    static const char* const kImagenes[] = {"JPG", "BMP", "PNG", nullptr};
    static const char* const kTextos[] = {"TXT", "HTM", "HTML", "XHTML", nullptr};
    static const char* const kMapas[] = {"IMP", "MAP",  "TIF", "ECW",  "MPV",   "MPR",
                                         "SID", "KAP",  "GEO", "DBX",  "MPVF",  "RMAP",
                                         "JP2", "HMAP", "GML", "VMAP", "RTMAP", nullptr};
    static const char* const kWorkspaces[] = {"PRF", "CJT", nullptr};
    static const char* const kIntercambio[] = {"GPX", "KMZ", "KML", nullptr};
    static const char* const kRelieves[] = {"3DR", "HDR", "DAT", "CDEM", nullptr};
    static const char* const kVideos[] = {"AVI", "WMV", "MPG", "MPEG", "ASF",  "VOB",
                                          "3GP", "MOV", "MP4", "OGV",  nullptr};
    static const char* const kSonidos[] = {"WAV", "WMA", "MP3", "OGG", nullptr};
    // Tracks are tested before waypoints: a TXT file with esperado 0 in a dialog of kind 4 gives
    // 0, not 3. GPX is not in the track list, so unless a plug-in claims it, it still ends as 49.
    if ((tipo_dialogo == 0 || esperado == 0) && Es_Fichero_Track(fichero, ext)) return 0;
    if ((tipo_dialogo == 4 || esperado == 3) && Es_Fichero_Balizas(fichero, ext)) return 3;
    if (Es_Una_De(ext, kImagenes)) return 36;
    // Takes TXT before the general waypoint and track tests below, which would both accept it.
    if (Es_Una_De(ext, kTextos)) return 15;
    // A plug-in that claims the file as a map wins here over the waypoint, route and track groups
    // that follow.
    if (Es_Una_De(ext, kMapas) || g_plugins->Es_Mapa(fichero)) return 8;
    // Reached when waypoints were not expected, so WPT or LOC is recognised in any dialog.
    if (Es_Fichero_Balizas(fichero, ext)) return 3;
    if (std::strcmp(ext, "RTE") == 0) return 1;
    if (Es_Una_De(ext, kWorkspaces)) return 19;
    if (Es_Una_De(ext, kIntercambio)) return 49;
    // The same fallback for tracks, for instance an IGC file opened with no type expected.
    if (Es_Fichero_Track(fichero, ext)) return 0;
    if (std::strcmp(ext, "ZNA") == 0) return 10;
    if (Es_Una_De(ext, kRelieves) || g_plugins->Es_Relieve(fichero)) return 6;
    if (Es_Una_De(ext, kVideos)) return 37;
    if (Es_Una_De(ext, kSonidos)) return 65;
    struct {
        const char* ext;
        int tipo;
    } const kSueltos[] = {{"FGRP", 35}, {"POL", 13}, {"WRL", 45}, {"RDS", 46}, {"QVT", 58}};
    // Extensions that stand alone for their type; none of them is in a group above, so their order
    // does not matter.
    for (const auto& s : kSueltos)
        if (std::strcmp(ext, s.ext) == 0) return s.tipo;
    return -1;
}

// Uses the first "/subtipo=" in the text, matched with exact case. Null options, a missing key and
// a key with no digit after it all give -1.
int32_t Subtipo_Opciones(const char* opciones) {
    static constexpr char kClave[] = "/subtipo=";
    const char* p = opciones ? std::strstr(opciones, kClave) : nullptr;
    if (!p) return -1;
    // The array size counts the terminator, so one is taken off: 10 - 1 = 9 characters are
    // skipped, which lands on the first digit.
    p += sizeof kClave - 1;
    int32_t codigo = 0;
    const char* d = p;
    // Stops at the first character that is not a digit, or after nine digits. "803" builds up as
    // 8, 80, 803. Nine digits reach at most 999999999, which fits in 32 bits, so the sum cannot
    // overflow; further digits are ignored.
    for (; *d >= '0' && *d <= '9' && d - p < 9; ++d) codigo = codigo * 10 + (*d - '0');
    // An unmoved pointer means no digit was read, which keeps "/subtipo=" apart from "/subtipo=0",
    // a valid code.
    return d == p ? -1 : codigo;
}
