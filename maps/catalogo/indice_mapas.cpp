// The catalogue in memory: its entries, the walk of the map folders, the update at start-up and the
// look-ups and choices the map set and the viewer ask for.
#include "maps/catalogo/indice_mapas.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/files/fitx_utils.h"
#include "base/files/iterador_fitx.h"
#include "base/logs/registra.h"
#include "base/monitors/procesos_lentos.h"
#include "base/services/servicios.h"
#include "elements/ficheros/registro_formatos.h"
#include "geodesy/punto_coord.h"
#include "maps/conjunto/cjto_charts.h"
#include "maps/mapa/plugins_mapa.h"
#include "settings/config/config.h"
#include "settings/lang/idioma_gps.h"
#include "settings/menus/vector_comandas.h"

namespace {

// Shared by the scan, the reader and the writer. Each member is tested before it is called, so an
// empty one counts as a failure for the map records and as "no countries" for the scan.
TServiciosIndice g_servicios;
// One update at a time in the whole engine.
std::atomic<bool> g_actualizando{false};

// Never scans by itself from this interval on.
constexpr double kIntervaloNunca = 22895000.0;
// Two file dates this close are the same date.
constexpr double kToleranciaFecha = 60.0;

// Scope guard for g_actualizando. exchange returns the previous value, so of two threads arriving
// together only one sees false and gets libre. The destructor clears the flag only for that owner;
// otherwise a refused caller would release the update still running.
struct TOcupado {
    bool libre;
    TOcupado() : libre(!g_actualizando.exchange(true)) {}
    ~TOcupado() {
        if (libre) g_actualizando.store(false);
    }
};

// The list must end in nullptr, which is what stops the loop.
bool Ext_Una_De(const TStringNomFitx& f, const char* const* lista) {
    for (const char* const* e = lista; *e; ++e)
        if (f.es_extension(*e)) return true;
    return false;
}

// Texts compared as the filters do: upper case, accents and "Ñ" simplified.
DString Forma_Filtro(const char* t) {
    // A null text becomes an empty one, which Pasa_Filtro then takes as no filter at all.
    DString s(t ? t : "");
    s.A_Mayusculas();
    s.SimplificaAcentosEnyesEtc();
    return s;
}

// The filter must already be in the form Forma_Filtro gives; only the file name is converted here.
// It may match anywhere in the name: "rio" becomes "RIO" and is found in "Río_Norte.map", compared
// as "RIO_NORTE.MAP". The folder does not take part.
bool Pasa_Filtro(const TStringNomFitx& f, const DString& filtro) {
    if (filtro.IsEmpty()) return true;
    return Forma_Filtro(f.nom_fitx_ext()).strstr(filtro.c_str()) >= 0;
}

// With bit 0x02 set the menu gets just two commands and no label. Without it, the first command
// carries a label made of the translated text, a colon and the quoted file name.
void Menu_Entrada(TVectorComandas& menu, EFlagsContextMenuElemGPS flags, const TStringNomFitx& f) {
    if (flags & 0x02) {
        menu.Anyade_Comanda(343);
        menu.Anyade_Comanda(364);
        return;
    }
    DString t = Texto_Idioma("Mapas", 104);
    t << ": \"" << f.nom_fitx_ext() << "\"";
    menu.Anyade_Comanda(361, false, t.c_str());
    menu.Anyade_Comanda(329);
}

// Opens the entry's file through the root of the element tree.
bool Carga_Entrada(TElementoGPS& e) {
    // The entry is hidden first, whether or not the load then succeeds.
    e.Set_Flag(bVisible, false);
    TElementoGPS* raiz = e.GetMain();
    // An entry that is its own root hangs from no tree, so there is nobody to ask for the load.
    if (!raiz || raiz == &e) return false;
    TStringNomFitx f = e.nombre;
    return raiz->LoadElement(f) != nullptr;
}

// The limit is inclusive and the sign does not matter: 60 seconds apart is the same date, 61 is a
// change. The reader applies the same 60 seconds to the date of "borders.dat".
bool Fechas_Iguales(const TTemps& a, const TTemps& b) {
    return std::fabs((a - b).segundos) <= kToleranciaFecha;
}

// Falls back to "en" when no language is loaded, so callers never get null for lack of one.
const char* Idioma_Corto() {
    TIdiomaDefGPS* i = IdiomaGPS();
    return i ? i->NomCurtIdioma2(-1) : "en";
}

// Without a log the line is simply dropped.
void Registra(const DString& linea) {
    if (TRegistraGPS* r = RegistroGPS()) r->Escribe(linea.c_str(), true);
}

}  // namespace

// Has the shape of the guarda_mapa service. It must stay paired with Lee_Registro_Mapa: the index
// stores the file date right after the record, so a reader that stops short or goes too far spoils
// everything that follows.
bool Guarda_Registro_Mapa(TMapa& mapa, TFicheroKVX& f) {
    return mapa.Guarda_Indice(f, 0);
}
bool Lee_Registro_Mapa(TMapa& mapa, TFicheroKVX& f, DString& error) {
    return mapa.Lee_IMP_Binario(f, error);
}

// Gives a reference to the live set, not a copy, so a later Set_Servicios_Indice also changes what
// an earlier caller holds.
const TServiciosIndice& Servicios_Indice() {
    return g_servicios;
}
void Set_Servicios_Indice(const TServiciosIndice& s) {
    g_servicios = s;
}

// Written in the index header and compared on reading. Changing the language therefore rejects the
// stored index, and the maps are read again by a scan.
const char* Idioma_Indice() {
    return Idioma_Corto();
}

// The fixed extensions are tried first; the map plug-ins are asked only about the others.
bool Es_Fichero_Mapa_Indice(const TStringNomFitx& f) {
    static const char* const kMapas[] = {"IMP", "MAP",  "TIF",  "ECW",  "MPV",  "MPR",  "KAP",
                                         "DBX", "RMAP", "MPVF", "HMAP", "VMAP", nullptr};
    return Ext_Una_De(f, kMapas) || PlugIn_Soporta_Fichero(f, TTipoPlugInMapa::Cualquiera);
}

bool Es_Fichero_Dem_Indice(const TStringNomFitx& f) {
    return f.es_extension("CDEM") || Es_Relieve_PlugIn(f);
}

// Replaces whatever the caller had in the list. With a configuration object, macros are expanded
// on a copy, so the stored setting keeps them. Without one, the raw setting is split at semicolons
// and trimmed: "a; b" gives "a" and "b", and macros stay as they are.
void Carpetas_Mapas(Vector<DString>& carpetas) {
    carpetas.Vacia();
    if (TConfig* c = Config()) {
        c->Maps2.Lee_Lista(false);
        for (int i = 0; i < c->Maps2.Num_Carpetas(); ++i) {
            DString d = c->Maps2.Carpeta(i);
            c->Sustituye_Macros(d);
            carpetas.Anyade(d);
        }
        return;
    }
    Config_LeeString("Directorios", "Maps2", "").Separa_En_Palabras(";", carpetas, -1, false);
    for (int i = 0; i < carpetas.Num_Elem(); ++i)
        if (carpetas.Hay_Elem(i)) carpetas[i].Saca_EspaciosTabs_AntesDespues();
}

// ---- entries --------------------------------------------------------------------------------------

TChartIndex::TChartIndex(TElementoGPS* padre) : TMapa(padre) {
    // Replaces the type the TMapa constructor left. Map and elevation entries share this value, so
    // it tells a catalogue entry from an open map but not one kind of entry from the other.
    tipo = static_cast<TTipoObjetoGPS>(kTipoElementoEntradaCatalogo);
    Set_Flag(bVisible, false);
}

void TChartIndex::Hint_Elemento(DString& texto, int64_t, TPuntoCoord*, int64_t) {
    texto = nombre.nom_fitx_sinext();
}

bool TChartIndex::Load() {
    return Carga_Entrada(*this);
}

// Bit 0x80 declines the menu before anything is added to it, so false means the menu is untouched.
bool TChartIndex::SetMenuPopup(TVectorComandas& menu, EFlagsContextMenuElemGPS flags, int) {
    if (flags & 0x80) return false;
    Menu_Entrada(menu, flags, nombre);
    return true;
}

TDemIndex::TDemIndex(TElementoGPS* padre) : Tdem(padre) {
    tipo = static_cast<TTipoObjetoGPS>(kTipoElementoEntradaCatalogo);
    Set_Flag(bVisible, false);
}

void TDemIndex::Hint_Elemento(DString& texto, int64_t, TPuntoCoord*, int64_t) {
    texto = nombre.nom_fitx_sinext();
}

void TDemIndex::Nom__Elemento(DString& texto) {
    texto = nombre.nom_fitx_sinext();
}

bool TDemIndex::Load() {
    return Carga_Entrada(*this);
}

bool TDemIndex::SetMenuPopup(TVectorComandas& menu, EFlagsContextMenuElemGPS flags, int) {
    if (flags & 0x80) return false;
    Menu_Entrada(menu, flags, nombre);
    return true;
}

// ---- the catalogue ----------------------------------------------------------------------------------

TIndiceMapasDispositivo::TIndiceMapasDispositivo(TElementoGPS* padre)
    : TElementoGPS(kTipoElementoIndice, padre) {}

TIndiceMapasDispositivo::~TIndiceMapasDispositivo() {
    mapEntries.Vacia(true);
    demEntries.Vacia(true);
    countries.Vacia(true);
}

// hasRoutableMaps returns to 1, not 0: until the entries are examined the catalogue does not deny
// having routable maps. Actualiza_Indice works out the real value at its end, except in
// folder-list mode, which returns earlier.
void TIndiceMapasDispositivo::Vacia() {
    mapEntries.Vacia(true);
    demEntries.Vacia(true);
    countries.Vacia(true);
    hasRoutableMaps = 1;
    folderListMode = 0;
}

namespace {

// Catalogue order of the maps: the file name with extension, then the whole path.
int Compara_Mapa(const TStringNomFitx& a, const TStringNomFitx& b) {
    // The name decides before the folder: "/b/a.map" comes before "/a/b.map", and files of the
    // same name in different folders end up side by side. strcmp makes the order case-sensitive.
    int c = std::strcmp(a.nom_fitx_ext(), b.nom_fitx_ext());
    return c != 0 ? c : std::strcmp(a.nom_total(), b.nom_total());
}

// The first slot whose key is not below the name.
template <class T, class F>
int Cota_Inferior(const VectorP<T>& v, const TStringNomFitx& ruta, F compara) {
    // Halves the range [lo, hi) until it is empty. With keys a, c, e and the name d: mid 1 holds
    // c, so lo becomes 2; mid 2 holds e, so hi becomes 2, and 2 is returned. When every key is
    // below the name the result is Num_Elem(), which is not a valid slot; callers must test for
    // it.
    int lo = 0, hi = v.Num_Elem();
    while (lo < hi) {
        int mid = lo + (hi - lo) / 2;
        if (compara(v[mid].nombre, ruta) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

int Compara_Ruta(const TStringNomFitx& a, const TStringNomFitx& b) {
    return std::strcmp(a.nom_total(), b.nom_total());
}

}  // namespace

// Needs mapEntries ordered by Compara_Mapa, so the nombre of an inserted entry must not be changed
// in place. The range test comes first because the bound may lie past the end, as it does for an
// empty list. Returns -1 when absent; the index holds only until the next insertion or removal.
int TIndiceMapasDispositivo::Busca_Mapa(const TStringNomFitx& ruta) const {
    int i = Cota_Inferior(mapEntries, ruta, Compara_Mapa);
    return i < mapEntries.Num_Elem() && Compara_Mapa(mapEntries[i].nombre, ruta) == 0 ? i : -1;
}

// The elevation list is ordered by whole path alone, so search and insertion must both use
// Compara_Ruta; the maps' order would make the halving miss entries.
int TIndiceMapasDispositivo::Busca_Dem(const TStringNomFitx& ruta) const {
    int i = Cota_Inferior(demEntries, ruta, Compara_Ruta);
    return i < demEntries.Num_Elem() && Compara_Ruta(demEntries[i].nombre, ruta) == 0 ? i : -1;
}

// The entry must have its final nombre before this call, since the name fixes its place. The list
// keeps the pointer, and the caller must not delete it afterwards.
void TIndiceMapasDispositivo::Inserta_Mapa(TChartIndex* e) {
    // After the entries with the same key, so equal keys keep their arrival order.
    int lo = 0, hi = mapEntries.Num_Elem();
    while (lo < hi) {
        int mid = lo + (hi - lo) / 2;
        // "<= 0" moves past equal keys, where Cota_Inferior stops at the first of them: among a,
        // b, b, c a new b goes to slot 3, while the search for b gives 1.
        if (Compara_Mapa(mapEntries[mid].nombre, e->nombre) <= 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    e->SetPadre(this);
    mapEntries.Inserta(e, lo);
}

void TIndiceMapasDispositivo::Inserta_Dem(TDemIndex* e) {
    int lo = 0, hi = demEntries.Num_Elem();
    while (lo < hi) {
        int mid = lo + (hi - lo) / 2;
        if (Compara_Ruta(demEntries[mid].nombre, e->nombre) <= 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    e->SetPadre(this);
    demEntries.Inserta(e, lo);
}

// Stores its own copy, so callers may pass a local that they fill again for the next country.
void TIndiceMapasDispositivo::Anyade_Pais(const TPaisIndice& p) {
    countries.Inserta(new TPaisIndice(p));
}

// The entry that shows the file as its image: its image name is the file's whole path or its name.
int TIndiceMapasDispositivo::Busca_Imagen(const TStringNomFitx& fichero) const {
    // The list is ordered by the entry's name, not by its image, so this has to be a linear walk.
    const char* hoja = fichero.nom_fitx_ext();
    for (int i = 0; i < mapEntries.Num_Elem(); ++i) {
        const TChartIndex& e = mapEntries[i];
        // Each way of naming the file keeps its name: the others need not be tried (the resolved
        // path asks the file system).
        if (e.fichero_imagen.IsEmpty() || std::strcmp(e.fichero_imagen.nom_fitx_ext(), hoja) != 0) continue;
        if (std::strcmp(e.fichero_imagen.nom_total(), fichero.nom_total()) == 0 ||
            std::strcmp(e.fichero_imagen.nom_total(), fichero.nom_fitx_ext()) == 0)
            return i;
        // Last resort for an image stored as a partial path: resolve it and compare the whole
        // path.
        TStringNomFitx r;
        if (e.Ruta_Imagen(r) && std::strcmp(r.nom_total(), fichero.nom_total()) == 0) return i;
    }
    return -1;
}

// ---- the update -------------------------------------------------------------------------------------

bool TIndiceMapasDispositivo::Actualiza_Indice(TProgresoEscaneo* p, bool forzar) {
    // Returns false when another update is running, true in folder-list mode, and otherwise
    // whether the folders were walked. The guard lives until the function ends, so each return
    // path releases the flag.
    TOcupado ocupado;
    if (!ocupado.libre) return false;
    // The reader empties the countries only when it reaches their section. Emptying them here
    // keeps a read that stops earlier from leaving those of the previous update.
    countries.Vacia(true);
    // An explicit folder list bypasses the index file: it is neither read nor written, and the
    // scan settings are not consulted or changed. Both comma and semicolon separate folders.
    if (!folderList.IsEmpty()) {
        Vector<DString> carpetas(10, 10);
        folderList.Separa_En_Palabras(",;", carpetas, -1, false);
        for (int i = 0; i < carpetas.Num_Elem(); ++i)
            if (carpetas.Hay_Elem(i)) carpetas[i].Saca_EspaciosTabs_AntesDespues();
        // Maps kept from an earlier call still carry visto from that walk. Without clearing it,
        // files that have since disappeared would survive the removal in Escanea_Carpetas.
        for (int i = 0; i < mapEntries.Num_Elem(); ++i) mapEntries[i].visto = false;
        bool cambiado = false;
        Escanea_Carpetas(p, carpetas, cambiado);
        folderListMode = 1;
        return true;
    }
    Vector<DString> carpetas(10, 10);
    Carpetas_Mapas(carpetas);
    nombre = TStringNomFitx(carpetas.Num_Elem() > 0 && carpetas.Hay_Elem(0) ? carpetas[0].c_str() : "");
    // A path set beforehand is respected; the default in the application data folder is used only
    // when there is none.
    if (indexPath.IsEmpty()) {
        indexPath = TStringNomFitx("indexmap.dat");
        indexPath.Set_Path_AppData();
    }
    DString error;
    // The entries come back with visto false, which is the state the walk needs to tell present
    // files from missing ones.
    const bool ok = Lee_Fichero_Indice(error);
    indexSaved = ok ? 1 : 0;
    DString linea(indexPath.nom_total());
    linea << " ";
    if (ok) {
        linea << " ok";
    } else {
        linea << " FAILS: " << error;
    }
    Registra(linea);
    if (!ok) Avisa_Error_Global(24001, linea.c_str(), 0);
    if (p) {
        p->hechos = 0;
        // The total is only an estimate taken from the stored catalogue. New files are counted
        // too, so hechos can go past it, and after a failed read it may be 0.
        p->total = mapEntries.Num_Elem() + demEntries.Num_Elem();
    }
    bool escanea = forzar;
    if (!escanea) {
        TDifTemps intervalo(86400);
        intervalo.Lee_Str(Config_LeeString("Mapa", "Scan_forMaps_Interval", "24:00:00").c_str());
        // Starting date for when no scan time is recorded. An empty text, or one beginning with
        // '@', leaves it in place, so an ordinary interval has long since run out.
        TTemps ultima(2000, 1, 1, 0, 0, 0);
        const DString u = Config_LeeString("Mapa", "LastTime_Scan_forMaps", "");
        if (!u.IsEmpty() && u[0] != '@') ultima.Lee_Fecha_Hora_Mes(u.c_str());
        TTemps ahora;
        ahora.Set_Ahora();
        const double s = intervalo.segundos;
        // Any one condition is enough. With "24:00:00", s is 86400: a scan 25 hours ago (90000 s)
        // is due again, one 23 hours ago (82800 s) is not. An interval below one second scans at
        // each update, and a failed read counts only when the interval is below kIntervaloNunca.
        escanea = (!ok && s < kIntervaloNunca) || s < 1 ||
                  Config_LeeBool("Mapa", "Scan_forMaps_NextTime", false) ||
                  (s > 0 && (ahora - ultima).segundos > s);
    }
    if (escanea) {
        // A read that failed halfway has already inserted some entries. They are dropped so that
        // the walk builds the whole catalogue from the files.
        if (!ok) Vacia();
        bool cambiado = false;
        Escanea_Carpetas(p, carpetas, cambiado);
        // A cancelled walk has removed the entries it did not get to mark. Saving then would lose
        // them from the index too, so the file, the "next time" request and the date of the last
        // scan all stay as they were.
        if (!p || !p->cancelar) {
            // When nothing changed the stored index is still right and is not rewritten, but the
            // scan date below moves on all the same.
            if (cambiado) {
                if (p) p->texto = "Saving Index map file";
                Guarda_Fichero_Indice();
            }
            Config_EscribeBool("Mapa", "Scan_forMaps_NextTime", false);
            TTemps ahora;
            ahora.Set_Ahora();
            DString t;
            ahora.Fecha_Hora_Mes_Str(t);
            Config_EscribeString("Mapa", "LastTime_Scan_forMaps", t.c_str());
        }
    }
    hasRoutableMaps = 0;
    for (int i = 0; i < mapEntries.Num_Elem(); ++i)
        if (mapEntries[i].GetTipoMapa() & kMapaRutable) hasRoutableMaps = 1;
    return escanea;
}

void TIndiceMapasDispositivo::Escanea_Carpetas(TProgresoEscaneo* p, const Vector<DString>& carpetas,
                                               bool& cambiado) {
    // Mark and sweep: the walk sets visto on each entry whose file it finds, and the loops after
    // it remove the rest. Folder names of fewer than two characters are skipped.
    for (int i = 0; i < carpetas.Num_Elem(); ++i)
        if (carpetas.Hay_Elem(i) && carpetas[i].strlen() > 1)
            Escanea_Carpeta(TStringNomFitx(carpetas[i].c_str()), cambiado, p);
    if (p) p->texto = "End Scan Files 1";
    // Runs backwards because a removal shifts the entries after it; going forwards would skip the
    // one that moves into the gap.
    for (int i = mapEntries.Num_Elem() - 1; i >= 0; --i) {
        if (!mapEntries[i].visto) {
            mapEntries.Elimina(i);
            cambiado = true;
        }
    }
    for (int i = demEntries.Num_Elem() - 1; i >= 0; --i) {
        if (!demEntries[i].visto) {
            demEntries.Elimina(i);
            cambiado = true;
        }
    }
    // Must follow the removal of maps, since a country stays only while some entry still carries
    // its file name. The search works on a copy because it overwrites its argument with the path
    // it finds.
    for (int i = countries.Num_Elem() - 1; i >= 0; --i) {
        TStringNomFitx f = countries[i].fichero;
        if (!Busca_Ruta_Fichero(f)) countries.Elimina(i);
    }
    if (p) p->texto = "End Scan Files 2";
    for (int i = 0; i < mapEntries.Num_Elem(); ++i) {
        TChartIndex& e = mapEntries[i];
        // Zero means the depth is not known yet. If Bits_Imagen cannot find it the value stays 0
        // and the next scan tries again; once found, cambiado gets it saved so the image need not
        // be asked again.
        if (e.fichero_imagen.IsEmpty() || e.bits_pixel != 0) continue;
        e.Bits_Imagen();
        if (e.bits_pixel != 0) cambiado = true;
    }
    if (p) p->texto = "End Scan Files 3";
}

void TIndiceMapasDispositivo::Escanea_Carpeta(const TStringNomFitx& carpeta, bool& cambiado,
                                              TProgresoEscaneo* p, int profundidad) {
    if (carpeta.d_str()[0] == '0' || (p && p->cancelar)) return;
    // Folder links are not followed and the walk has a floor, so a loop of folders ends.
    if (profundidad > kMaxProfundidadEscaneo) return;
    TStringNomFitx patron;
    patron.Set_Path_y_Fitx(carpeta.nom_total(), "*.*");
    TIteradorFitx it(patron);
    while (it.Siguiente()) {
        const TStringNomFitx& f = it.Fitx_Actual;
        if (it.Es_Carpeta) {
            // A leading dot covers "." and "..", which would lead the walk back to this folder or
            // its parent, as well as hidden folders.
            if (it.Es_Enlace || f.nom_fitx_ext()[0] == '.') continue;
            DString mayus(f.nom_total());
            mayus.A_Mayusculas(false);
            // The whole path is tested in upper case, so "_rtmap" in any case skips the folder and
            // with it everything below.
            const int rt = mayus.strstr("_RTMAP");
            if (rt > 0) continue;
            Escanea_Carpeta(f, cambiado, p, profundidad + 1);
            // The recursive call returns normally when cancelled, so each level has to test again
            // to unwind without visiting its remaining files.
            if (p && p->cancelar) break;
            continue;
        }
        Escanea_Fichero(f, cambiado, p);
        if (p && p->cancelar) break;
    }
}

// Brings the catalogue up to date with one file: a known, unchanged file is marked, a changed map
// is dropped and read again, and a new one is read and inserted. Files that are neither maps nor
// elevation models only refresh the progress text.
void TIndiceMapasDispositivo::Escanea_Fichero(const TStringNomFitx& f, bool& cambiado, TProgresoEscaneo* p) {
    bool contado = false;
    if (Es_Fichero_Mapa_Indice(f)) {
        bool hecho = false;
        TTemps fecha;
        // A file whose date cannot be read is treated as changed, so its entry is rebuilt.
        const bool con_fecha = f.Obten_Fecha(fecha);
        int i = Busca_Mapa(f);
        if (i >= 0) {
            if (con_fecha && Fechas_Iguales(fecha, mapEntries[i].fecha)) {
                mapEntries[i].visto = true;
                contado = hecho = true;
            } else {
                // The old entry goes before the new read, because the duplicate test further down
                // would otherwise find it and reject the new one. If that read fails, the map is
                // left out of the catalogue.
                mapEntries.Elimina(i);
                cambiado = true;
            }
        } else if (Busca_Imagen(f) >= 0) {
            hecho = true;  // its calibration file stands for it
        }
        if (!hecho) {
            // Until Inserta_Mapa takes it, the new entry belongs to this block; the branch that
            // rejects it must delete it.
            TChartIndex* r = new TChartIndex(this);
            DString error;
            bool ok = true;
            // Without headers the entry has only its name, which makes the scan quick but leaves
            // the details unread.
            if (readHeaders)
                ok = r->LeeEx(f, error, nullptr, false, "/nocache");
            else
                r->nombre = f;
            // Reading may give the entry a name other than f, so the name it ended up with is
            // looked up again.
            if (ok && Busca_Mapa(r->nombre) >= 0) ok = false;
            TStringNomFitx imagen;
            if (ok && r->Ruta_Imagen(imagen) && !imagen.IsEmpty()) {
                // Makes the result independent of the order of the walk. If "a.tif" was catalogued
                // first and "a.imp" then names it as its image, the .imp takes its place. In the
                // opposite order "a.tif" is stopped earlier by Busca_Imagen. Any other second
                // claim on the same image is dropped.
                const int s = Busca_Imagen(imagen);
                if (s >= 0) {
                    const char* ext = imagen.extension();
                    if (mapEntries[s].nombre.es_extension(ext) && f.es_extension("imp")) {
                        mapEntries.Elimina(s);
                        cambiado = true;
                    } else {
                        ok = false;
                    }
                }
            }
            if (ok) {
                Vector<DString> nombres(10, 10), alternativos(10, 10);
                int32_t id1 = 0, id2 = 0;
                // The vector data is released only after the service reports countries.
                if (g_servicios.paises && g_servicios.paises(*r, nombres, alternativos, id1, id2)) {
                    Anyade_Paises_De(nombres, alternativos, id1, id2, r->nombre);
                    if (g_servicios.libera_vectorial) g_servicios.libera_vectorial(*r);
                }
                // The rename has to come before Inserta_Mapa, because the list is ordered by this
                // name.
                if (Dstrcmpi(r->nombre.nom_fitx_ext(), "mainfile.imp") == 0)
                    r->nombre = TStringNomFitx(r->nombre.npath().c_str());
                r->visto = true;
                r->fecha = TTempsUTC(fecha);
                Inserta_Mapa(r);
                cambiado = contado = true;
            } else {
                delete r;
            }
        }
    } else if (Es_Fichero_Dem_Indice(f)) {
        // A known elevation file is found by its path alone and just marked; its date is not
        // compared.
        const int i = Busca_Dem(f);
        if (i >= 0) {
            demEntries[i].visto = true;
            contado = true;
        } else {
            TDemIndex* d = new TDemIndex(this);
            DString error;
            bool ok = true;
            if (readHeaders)
                ok = d->Lee_Cabecera(f, error);
            else
                d->nombre = f;
            if (ok) {
                // Set again after the header is read, so that the sort key is the scanned path,
                // the one Busca_Dem will look for next time.
                d->nombre = f;
                d->visto = true;
                Inserta_Dem(d);
                cambiado = contado = true;
            } else {
                delete d;
            }
        }
    }
    // The text shows the count before this file is added: with 4 of 10 done it reads 4/10, and
    // hechos then becomes 5.
    if (p) {
        p->texto = Texto_Idioma("Mapas", 54);
        p->texto << " " << p->hechos << "/" << p->total << " " << f.nom_fitx_ext();
        if (contado && !p->cancelar) ++p->hechos;
    }
}

// conserva favours what is already there: an existing entry wins over the new one, and a file that
// cannot be read is still listed by name. Without it the new entry replaces the old, and an
// unreadable file is ignored.
void TIndiceMapasDispositivo::Anyade_Fichero(const TStringNomFitx& fichero, bool conserva) {
    if (Es_Fichero_Dem_Indice(fichero)) {
        Anyade_DEM(fichero);
        return;
    }
    TChartIndex* e = new TChartIndex(this);
    DString error;
    if (!e->Lee(fichero, error, nullptr)) {
        if (!conserva) {
            delete e;
            return;
        }
        e->nombre = fichero;
    }
    // The search starts only after the read, so a file that fails to load without conserva leaves
    // its existing entry alone.
    for (int i = mapEntries.Num_Elem() - 1; i >= 0; --i) {
        if (std::strcmp(mapEntries[i].nombre.nom_total(), fichero.nom_total()) != 0) continue;
        if (conserva) {
            delete e;
            return;
        }
        mapEntries.Elimina(i);
        break;
    }
    // A file inside one of the map folders asks for a scan at the next start. Resta_Path works on
    // a fresh copy each time, because it may alter the path it is given.
    Vector<DString> carpetas(10, 10);
    Carpetas_Mapas(carpetas);
    for (int i = 0; i < carpetas.Num_Elem(); ++i) {
        TStringNomFitx r = fichero;
        if (carpetas.Hay_Elem(i) && !carpetas[i].IsEmpty() && r.Resta_Path(carpetas[i].c_str())) {
            Config_EscribeBool("Mapa", "Scan_forMaps_NextTime", true);
            break;
        }
    }
    TTemps fecha;
    if (fichero.Obten_Fecha(fecha)) e->fecha = TTempsUTC(fecha);
    Inserta_Mapa(e);
    // Saves only if the index on disk is known to be good. Guarda_Fichero_Indice sets indexSaved
    // to 0 before writing, so after a failed save later changes stay in memory until an update
    // restores it.
    if (indexSaved) Guarda_Fichero_Indice();
}

// The header is read before the old entry is removed, so a file that cannot be read leaves the
// list as it was.
void TIndiceMapasDispositivo::Anyade_DEM(const TStringNomFitx& fichero) {
    TDemIndex* d = new TDemIndex(this);
    DString error;
    if (!d->Lee_Cabecera(fichero, error)) {
        delete d;
        return;
    }
    d->nombre = fichero;
    for (int i = demEntries.Num_Elem() - 1; i >= 0; --i) {
        if (std::strcmp(demEntries[i].nombre.nom_total(), fichero.nom_total()) == 0) {
            demEntries.Elimina(i);
            break;
        }
    }
    Inserta_Dem(d);
}

// Takes out at most one map and one elevation model with exactly this path. The file on disk is
// not touched.
void TIndiceMapasDispositivo::Elimina_Fichero(const TStringNomFitx& fichero) {
    for (int i = mapEntries.Num_Elem() - 1; i >= 0; --i) {
        if (std::strcmp(mapEntries[i].nombre.nom_total(), fichero.nom_total()) == 0) {
            mapEntries.Elimina(i);
            break;
        }
    }
    for (int i = demEntries.Num_Elem() - 1; i >= 0; --i) {
        if (std::strcmp(demEntries[i].nombre.nom_total(), fichero.nom_total()) == 0) {
            demEntries.Elimina(i);
            break;
        }
    }
    if (indexSaved) Guarda_Fichero_Indice();
}

// ---- look-ups -----------------------------------------------------------------------------------------

bool TIndiceMapasDispositivo::Busca_Ruta_Fichero(TStringNomFitx& fichero) {
    // Compares names without folder or case, and the first entry in catalogue order wins when two
    // folders hold the same name. On success the argument becomes the entry's own path, even when
    // it was the image that matched; it is assigned just before returning because buscado comes
    // from its text.
    const char* buscado = fichero.nom_fitx_ext();
    for (int i = 0; i < mapEntries.Num_Elem(); ++i) {
        const TChartIndex& e = mapEntries[i];
        if (Dstrcmpi(e.nombre.nom_fitx_ext(), buscado) == 0 ||
            (!e.fichero_imagen.IsEmpty() && Dstrcmpi(e.fichero_imagen.nom_fitx_ext(), buscado) == 0)) {
            fichero = e.nombre;
            return true;
        }
    }
    return false;
}

void TIndiceMapasDispositivo::Mapas_En_Punto(const TPuntoCoord& x, VectorP<TMapa>& lista, bool remotos,
                                             const char* filtro, bool todos, int32_t mascara) {
    const DString f = Forma_Filtro(filtro);
    for (int i = 0; i < mapEntries.Num_Elem(); ++i) {
        TChartIndex& e = mapEntries[i];
        if (!todos && !e.Contiene_Punto(x, 0)) continue;
        if (e.remoto && !remotos) continue;
        if (!Pasa_Filtro(e.nombre, f)) continue;
        if ((e.GetTipoMapa() & mascara) == 0) continue;
        lista.Inserta(&e);
    }
}

// Common gate for the automatic choices: the user's exclusion counts only if the caller asks for
// it, remote maps need the setting, and a map whose estimated memory does not fit is passed over.
bool TIndiceMapasDispositivo::Candidato(TChartIndex& m, bool exclusion) const {
    if (exclusion && m.excluido) return false;
    if (m.remoto && !Config_LeeBool("Mapa", "AutoLoad_RemoteMaps", false)) return false;
    return TFitxUtils::Cabe_Mapa_En_Memoria(TLimiteMemoria(), m.Memoria_Estimada());
}

// Both points must lie inside the map, but the scale is measured at x1 alone. The highest value
// wins and ties keep the earlier entry. Starting from 0, a map with no positive scale is never
// chosen, and -1 means none qualified.
int TIndiceMapasDispositivo::Mapa_Mas_Detallado(const TPuntoCoord& x1, const TPuntoCoord& x2,
                                                bool exclusion) {
    int mejor = -1;
    float escala = 0;
    for (int i = 0; i < mapEntries.Num_Elem(); ++i) {
        TChartIndex& e = mapEntries[i];
        if (!Candidato(e, exclusion) || !e.Contiene_Punto(x1, 0) || !e.Contiene_Punto(x2, 0)) continue;
        const float m = e.Escala_En_Punto(&x1);
        if (m > escala) {
            escala = m;
            mejor = i;
        }
    }
    return mejor;
}

int TIndiceMapasDispositivo::Busca_Mejor_Mapa(const TPuntoCoord& x, bool exclusion, float c, int k,
                                              int32_t d) {
    if (k < 1 || k > 5) return -1;
    int mejor = -1;
    float valor = 0;
    for (int i = 0; i < mapEntries.Num_Elem(); ++i) {
        TChartIndex& e = mapEntries[i];
        // k 5 is the choice that ignores where the point falls.
        if (k != 5 && !e.Contiene_Punto(x, 0)) continue;
        if (!Candidato(e, exclusion) || (d != 0 && (e.GetTipoMapa() & d) == 0)) continue;
        const float m = e.Escala_En_Punto(&x);
        // With scales 3, 4, 8 and 12 and c = 5: k 1 and 5 take the highest, 12; k 2 takes the
        // nearest, 4 (difference 1); k 3 takes the lowest above c, 8; k 4 takes the highest below
        // c, 4. Comparisons are strict, so a scale equal to c serves neither 3 nor 4, and ties
        // keep the earlier entry.
        switch (k) {
            case 1:
            case 5:
                if (m > 0 && (mejor < 0 || m > valor)) {
                    mejor = i;
                    valor = m;
                }
                break;
            case 2: {
                const float dif = std::fabs(c - m);
                if (mejor < 0 || dif < valor) {
                    mejor = i;
                    valor = dif;
                }
                break;
            }
            case 3:
                if (m > c && (mejor < 0 || m < valor)) {
                    mejor = i;
                    valor = m;
                }
                break;
            case 4:
                if (m < c && (mejor < 0 || m > valor)) {
                    mejor = i;
                    valor = m;
                }
                break;
        }
    }
    return mejor;
}

int TIndiceMapasDispositivo::DEM_En_Punto(const TPuntoCoord& x) {
    int mejor = -1;
    // Starting reference: with n at 0 the second test below cannot succeed yet, so the first model
    // accepted must have cells under 4500.
    double b = 5000.0;
    int64_t n = 0;
    for (int i = 0; i < demEntries.Num_Elem(); ++i) {
        TDemIndex& e = demEntries[i];
        if (!e.Cubre_Punto(x)) continue;
        const double s = e.Tamanyo_Celda();
        const int64_t g = e.Celdas();
        // A clearly finer cell wins outright; within 10% either way the model with fewer cells
        // wins. After one with cells of 30, a cell of 25 (ratio 0.83) replaces it, while one of 28
        // (0.93) does so only if it has fewer cells.
        if (s / b < 0.9 || (s / b < 1.1 && g < n)) {
            b = s;
            n = g;
            mejor = i;
        }
    }
    return mejor;
}

void TIndiceMapasDispositivo::DEMs_En_Punto(const TPuntoCoord& x, VectorP<Tdem>& lista, const char* filtro,
                                            bool todos) {
    const DString f = Forma_Filtro(filtro);
    // Elements the caller already had stay in front; ordering starts after them.
    const int primero = lista.Num_Elem();
    for (int i = 0; i < demEntries.Num_Elem(); ++i) {
        TDemIndex& e = demEntries[i];
        if (!todos && !e.Cubre_Punto(x)) continue;
        if (!Pasa_Filtro(e.nombre, f)) continue;
        const double r = e.Resolucion();
        // Keeps the new part in descending order of Resolucion(), with equal values in order of
        // arrival: 30, 10, 30 becomes 30, 30, 10.
        int pos = primero;
        while (pos < lista.Num_Elem() && !(lista[pos].Resolucion() < r)) ++pos;
        lista.Inserta(&e, pos);
    }
}

// Each name claims the first entry that matches it by file or image name, ignoring case. A later
// name that leads to the same entry gets its first character replaced by '*': in "a.map", "b.map",
// "a.map" the third becomes "*.map". Names that match nothing stay as they are.
void TIndiceMapasDispositivo::Marca_Repetidos(Vector<DString>& nombres) {
    std::vector<bool> marcado(static_cast<size_t>(mapEntries.Num_Elem()), false);
    for (int j = 0; j < nombres.Num_Elem(); ++j) {
        if (!nombres.Hay_Elem(j) || nombres[j].IsEmpty()) continue;
        TStringNomFitx n(nombres[j].c_str());
        for (int i = 0; i < mapEntries.Num_Elem(); ++i) {
            const TChartIndex& e = mapEntries[i];
            if (Dstrcmpi(e.nombre.nom_fitx_ext(), n.nom_fitx_ext()) != 0 &&
                (e.fichero_imagen.IsEmpty() ||
                 Dstrcmpi(e.fichero_imagen.nom_fitx_ext(), n.nom_fitx_ext()) != 0))
                continue;
            if (marcado[static_cast<size_t>(i)])
                nombres[j][0] = '*';
            else
                marcado[static_cast<size_t>(i)] = true;
            break;
        }
    }
}

// For a vector map the caller already has open: unlike the scan, this does not release its data.
// Nothing is added when the service is absent or reports failure.
void TIndiceMapasDispositivo::Anyade_Paises(TMapa& vectorial, const TStringNomFitx& fichero) {
    Vector<DString> nombres(10, 10), alternativos(10, 10);
    int32_t id1 = 0, id2 = 0;
    if (!g_servicios.paises || !g_servicios.paises(vectorial, nombres, alternativos, id1, id2)) return;
    Anyade_Paises_De(nombres, alternativos, id1, id2, fichero);
}

void TIndiceMapasDispositivo::Anyade_Paises_De(const Vector<DString>& nombres,
                                               const Vector<DString>& alternativos, int32_t id1, int32_t id2,
                                               const TStringNomFitx& fichero) {
    // A file contributes its countries once; a repeated call for the same path would otherwise
    // list them twice.
    for (int i = 0; i < countries.Num_Elem(); ++i)
        if (std::strcmp(countries[i].fichero.nom_total(), fichero.nom_total()) == 0) return;
    for (int i = 0; i < nombres.Num_Elem(); ++i) {
        if (!nombres.Hay_Elem(i)) continue;
        TPaisIndice p;
        p.nombre = nombres[i];
        p.fichero = fichero;
        p.id1 = id1;
        p.id2 = id2;
        // Alternative names are optional, as a whole or one by one; the main name fills the gap so
        // that there is something to show.
        p.nombreVisible =
            alternativos.Num_Elem() > 0 && alternativos.Hay_Elem(i) ? alternativos[i] : nombres[i];
        // Converted to UTF-8 before being stored, because the reader labels the names it loads
        // from the index with that same code page.
        p.nombre.ChangeCodepage(65001);
        p.nombreVisible.ChangeCodepage(65001);
        Anyade_Pais(p);
    }
}

// Matches either name without regard to case, but unlike the map filter it does not simplify
// accents. fichero changes only on success.
bool TIndiceMapasDispositivo::Pais_Por_Nombre(const DString& n, TStringNomFitx& fichero) {
    DString buscado(n);
    buscado.A_Mayusculas();
    for (int i = 0; i < countries.Num_Elem(); ++i) {
        DString a = countries[i].nombre, b = countries[i].nombreVisible;
        a.A_Mayusculas();
        b.A_Mayusculas();
        if (a.Strcmp(buscado.c_str()) == 0 || b.Strcmp(buscado.c_str()) == 0) {
            fichero = countries[i].fichero;
            return true;
        }
    }
    return false;
}

bool TIndiceMapasDispositivo::Pais_Por_Ids(int32_t i1, int32_t i2, TStringNomFitx& fichero) {
    for (int i = 0; i < countries.Num_Elem(); ++i) {
        if (countries[i].id1 == i1 && countries[i].id2 == i2) {
            fichero = countries[i].fichero;
            return true;
        }
    }
    return false;
}

// Insertion by displayed name, after any equal ones, so a country present in two files appears
// twice.
void TIndiceMapasDispositivo::Lista_Paises(Vector<DString>& out) {
    out.Vacia();
    for (int i = 0; i < countries.Num_Elem(); ++i) {
        int pos = 0;
        while (pos < out.Num_Elem() && out[pos].Strcmp(countries[i].nombreVisible.c_str()) <= 0) ++pos;
        out.Inserta(new DString(countries[i].nombreVisible), pos);
    }
}

// The mark affects only choices made with exclusion on; Mapas_En_Punto still lists the map. The
// path must match exactly.
bool TIndiceMapasDispositivo::Excluye_Mapa(const TStringNomFitx& fichero) {
    const int i = Busca_Mapa(fichero);
    if (i < 0) return false;
    mapEntries[i].excluido = true;
    return true;
}

// An estimate: elevation entries count at their fixed size, without what they hold elsewhere,
// while maps report their own use.
int64_t TIndiceMapasDispositivo::Memoria_Usada() {
    int64_t m = int64_t(sizeof(TDemIndex)) * demEntries.Num_Elem();
    for (int i = 0; i < mapEntries.Num_Elem(); ++i) m += mapEntries[i].Memoria_Usada(false);
    return m;
}

void TIndiceMapasDispositivo::Cambia_Datums_Todo(int de, int a) {
    for (int i = 0; i < mapEntries.Num_Elem(); ++i) mapEntries[i].Cambia_Datums_Todo(de, a);
    for (int i = 0; i < demEntries.Num_Elem(); ++i) demEntries[i].Cambia_Datums_Todo(de, a);
}

// Compares addresses, so another element with the same file name does not count as a child.
bool TIndiceMapasDispositivo::Busca_Elemento_GPS(const TElementoGPS& e) const {
    for (int i = 0; i < mapEntries.Num_Elem(); ++i)
        if (mapEntries.Elem(i) == &e) return true;
    for (int i = 0; i < demEntries.Num_Elem(); ++i)
        if (demEntries.Elem(i) == &e) return true;
    return false;
}

bool TIndiceMapasDispositivo::Saca_Hijo(TElementoGPS& hijo) {
    for (int i = 0; i < mapEntries.Num_Elem(); ++i) {
        if (mapEntries.Elem(i) == &hijo) {
            mapEntries.Elimina_Pos(i);
            return true;
        }
    }
    for (int i = 0; i < demEntries.Num_Elem(); ++i) {
        if (demEntries.Elem(i) == &hijo) {
            demEntries.Elimina_Pos(i);
            return true;
        }
    }
    return false;
}

// ---- the map set's questions ----------------------------------------------------------------------------

bool TIndiceMapasDispositivo::Fichero_Entrada(int clave1, int clave2, TStringNomFitx& fichero) {
    // clave2 selects the list, 0 for maps and anything else for elevation models, and clave1 is
    // the position in it. Positions shift with insertions and removals, so a key should be used
    // before the catalogue changes. A bad one returns false and leaves fichero alone.
    if (clave2 == 0) {
        if (!mapEntries.Hay_Elem(clave1)) return false;
        fichero = mapEntries[clave1].nombre;
    } else {
        if (!demEntries.Hay_Elem(clave1)) return false;
        fichero = demEntries[clave1].nombre;
    }
    return true;
}

void TIndiceMapasDispositivo::Mapas_En_Punto(const TPuntoCoord& p, bool remotos, int32_t mascara,
                                             Vector<TStringNomFitx>& ficheros) {
    // Built with false so that it only borrows the entries; they must outlive this list.
    VectorP<TMapa> l(20, 20, false);
    Mapas_En_Punto(p, l, remotos, "", false, mascara);
    for (int i = 0; i < l.Num_Elem(); ++i) ficheros.Anyade(l[i].nombre);
}

void TIndiceMapasDispositivo::Entradas_En_Punto(const TPuntoCoord& p, TCjtoCharts& set,
                                                VectorP<TElementoGPS>& out) {
    // A point that has not been filled in asks for the whole catalogue instead of a place.
    const bool todos = !p.Rellenado();
    VectorP<TMapa> mapas(20, 20, false);
    Mapas_En_Punto(p, mapas, true, "", todos, 0xffff);
    // Three groups: local images with a vector file, local images without one, remote sources.
    VectorP<TElementoGPS> vectorial(10, 10, false), locales(10, 10, false), remotos(10, 10, false);
    VectorP<TElementoGPS>* grupos[3] = {&vectorial, &locales, &remotos};
    for (int i = 0; i < mapas.Num_Elem(); ++i) {
        TMapa& m = mapas[i];
        // Maps the set already has are not offered again.
        if (set.Busca_Mapa_Por_Fichero(m.nombre)) continue;
        m.Set_Flag(0x40, false);
        // A remote source goes to the third group even if it also has a vector file.
        const int g = m.Tipo_Fuente() != 0 ? 2 : (m.fichero_vectorial.IsEmpty() ? 1 : 0);
        grupos[g]->Inserta(&m);
    }
    VectorP<TElementoGPS> dems(10, 10, false);
    VectorP<Tdem> en_punto(10, 10, false);
    DEMs_En_Punto(p, en_punto, "", todos);
    // May be null, in which case the inner loop never runs and no elevation model is discarded.
    IRelieves* relieves = set.Get_Relieves();
    for (int i = 0; i < en_punto.Num_Elem(); ++i) {
        bool tenido = false;
        for (int j = 0; relieves && j < relieves->Num_Propios() && !tenido; ++j) {
            TMapa* r = relieves->Propio(j);
            tenido = r && std::strcmp(r->nombre.nom_total(), en_punto[i].nombre.nom_total()) == 0;
        }
        if (tenido) continue;
        en_punto[i].Set_Flag(0x40, false);
        dems.Inserta(en_punto.Elem(i));
    }
    // Each group is sorted by name on its own and then appended, so the order between groups
    // holds: vector, local, remote, elevation. The size test also keeps an empty group from
    // passing -1 as its last position.
    for (VectorP<TElementoGPS>* g : {grupos[0], grupos[1], grupos[2], &dems}) {
        if (g->Num_Elem() > 1) TElementoGPS::Ordena_Por_Nombre(*g, 0, g->Num_Elem() - 1);
        for (int i = 0; i < g->Num_Elem(); ++i) out.Inserta(g->Elem(i));
    }
}
