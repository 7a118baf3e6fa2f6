// Saving of the data hub: which open elements need saving, the silent autosave of the files the
// user edited on the map, renaming an element's file, and the sweep of elements whose files have
// gone (a storage card taken out).
#include <cstring>

#include "base/files/fitx_utils.h"
#include "base/services/servicios.h"
#include "elements/ficheros/ficheros_elementos.h"
#include "engine/datos/datos_quorvgps.h"
#include "maps/mapa/mapa.h"

namespace {

// A new name is one file name: no folder separator, no "..", no control character.
bool Nombre_Valido(const char* n) {
    // Two dots are refused anywhere in the name, so "a..b" fails as well.
    if (!n || !*n || std::strstr(n, "..")) return false;
    // Read as unsigned so that bytes from 0x80 up pass: 0xC3 in a signed char would be -61, below
    // 0x20, and an accented name would be refused.
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(n); *c; ++c)
        if (*c < 0x20 || *c == 0x7f || *c == '/' || *c == '\\' || *c == ':') return false;
    return true;
}

// Kept by the sweep: never saved, or changed since its last save.
bool Conserva(const TElementoGPS& e) {
    // Only an element that was saved, is unchanged and has lost its file can go. The disk is asked
    // last, so new or modified elements cost no file access.
    return e.nombre.IsEmpty() || e.Flag(bNuevo) || e.Modificado() ||
           TFitxUtils::Verifica_Existencia_Archivo(e.nombre);
}

}  // namespace

// Collects waypoint files, tracks, routes and maps, in that order; POI files and elevation models
// are not looked at. The list gets plain pointers and the elements stay with their collections, so
// the caller's list must not own them.
void TDatos_QuorvGPS::GetElemParaGuardar(VectorP<TElementoGPS>& lista) {
    for (int i = 0; i < waypointFiles.Num_Ficheros(); ++i)
        if (TBalizas* b = waypointFiles.Fichero(i); b && b->Modificado()) lista.Inserta(b);
    // A mobile's automatic log is saved by the log itself.
    for (int i = 0; i < tracks.Num_Vuelos(); ++i)
        if (TVolGPS* t = tracks.Vuelo(i); t && !t->Es_Active_Log && t->Modificado()) lista.Inserta(t);
    for (int i = 0; i < routes.rutas.Num_Elem(); ++i)
        if (TRuta* r = routes.rutas.Elem(i); r && r->Modificado()) lista.Inserta(r);
    for (int i = 0; i < mapSet.Num_Mapas(); ++i)
        if (TMapa* m = mapSet.GetMapa(i); m && m->Modificado()) lista.Inserta(m);
}

bool TDatos_QuorvGPS::Guarda_Elementos(VectorP<TElementoGPS>& lista, bool preguntar) {
    TFicherosElementos* fe = FicherosElementos();
    if (!fe) return false;
    return fe->Guarda_Elementos(lista, preguntar);
}

bool TDatos_QuorvGPS::Guarda_Elementos_autoguardar() {
    VectorP<TElementoGPS> lista(10, 10, false);
    GetElemParaGuardar(lista);
    // Walks backwards because each removal shifts the later entries down.
    for (int i = lista.Num_Elem() - 1; i >= 0; --i)
        if (!lista.Hay_Elem(i) || !lista.Elem(i)->Flag(bAutoguardar)) lista.Elimina(i);
    // False here means that there was nothing to save, not that a save failed.
    if (lista.Num_Elem() == 0) return false;
    return Guarda_Elementos(lista, false);
}

bool TDatos_QuorvGPS::Renombra_Fichero(TElementoGPS* e, const char* nuevo) {
    if (!e) return false;
    const bool permiso = e->PermisoBorrarArchivo();
    if (!permiso || e->Flag(bSoloLectura)) return permiso;
    if (!Nombre_Valido(nuevo)) {
        DString linea("Renombra_Fichero: refused name ");
        linea << (nuevo ? nuevo : "");
        RegistraComun(linea.c_str(), true);
        return false;
    }
    // Kept for putting the name back when saving fails and for deleting the old file when it
    // succeeds.
    const TStringNomFitx anterior = e->nombre;
    TStringNomFitx ruta = anterior;
    const DString ext(anterior.extension());
    ruta.Set_nom_fitx_ext(nuevo);
    // A name typed without an extension keeps the old one: "trip.trk" renamed to "alps" becomes
    // "alps.trk", while "alps.gpx" stays as typed.
    if (!*ruta.extension() && !ext.IsEmpty()) ruta.Cambia_Ext(ext.c_str());
    if (e->IsFile()) {
        // A rename never replaces another file.
        if (Dstrcmpi(ruta.nom_total(), anterior.nom_total()) != 0 && TFitxUtils::Existe_Fichero(ruta)) {
            DString linea("Renombra_Fichero: file exists ");
            linea << ruta.nom_total();
            RegistraComun(linea.c_str(), true);
            return false;
        }
        TFicherosElementos* fe = FicherosElementos();
        // Stands in when no shared opener is registered, so a rename works without one.
        TFicherosElementos local;
        // The old file goes only once the new one is written.
        if ((fe ? *fe : local).Guarda_Como(ruta, *e, nullptr)) {
            e->nombre = ruta;
            // When the two paths differ only in case they may name the same file, and deleting the
            // old one would then remove what was just written.
            if (Dstrcmpi(ruta.nom_total(), anterior.nom_total()) != 0) TFitxUtils::Delete_File(anterior);
        } else {
            // Undoes any name the failed save may have left in the element, which goes on pointing
            // at its old file.
            e->nombre = anterior;
            DString linea("Renombra_Fichero: saving failed ");
            linea << ruta.nom_total();
            RegistraComun(linea.c_str(), true);
            return false;
        }
    } else {
        // There is no file to move, so only the name changes, and the element is marked modified
        // so that GetElemParaGuardar can pick it up.
        e->nombre = ruta;
        e->TeModifique(nullptr);
    }
    Invalida_Listas_Archivos();
    return permiso;
}

// Must run while e is still alive, since e itself is asked whether it contains the current or the
// animated element. Those two pointers own nothing and would dangle once e or its parent file is
// deleted.
void TDatos_QuorvGPS::Olvida_Elemento(TElementoGPS* e) {
    fleet.Elemento_Borrado(e);
    if (currentElement && (currentElement == e || e->Busca_Elemento_GPS(*currentElement)))
        currentElement = nullptr;
    if (animElement && (animElement == e || e->Busca_Elemento_GPS(*animElement))) animElement = nullptr;
}

// Each collection is walked from the end, as removals shift the later indices, and each element is
// forgotten before it is removed. POI files and elevation models are not swept.
void TDatos_QuorvGPS::Elimina_Ficheros_Desaparecidos() {
    for (int i = waypointFiles.Num_Ficheros() - 1; i >= 0; --i) {
        TBalizas* b = waypointFiles.Fichero(i);
        if (!b || Conserva(*b)) continue;
        Olvida_Elemento(b);
        waypointFiles.Elimina_Fichero(i);
    }
    for (int i = tracks.Num_Vuelos() - 1; i >= 0; --i) {
        TVolGPS* t = tracks.Vuelo(i);
        if (!t || Conserva(*t)) continue;
        Olvida_Elemento(t);
        tracks.vuelos.Elimina(i);
    }
    for (int i = routes.rutas.Num_Elem() - 1; i >= 0; --i) {
        TRuta* r = routes.rutas.Hay_Elem(i) ? routes.rutas.Elem(i) : nullptr;
        if (!r || Conserva(*r)) continue;
        Olvida_Elemento(r);
        routes.rutas.Elimina(i);
    }
    for (int i = mapSet.Num_Mapas() - 1; i >= 0; --i) {
        TMapa* m = mapSet.GetMapa(i);
        if (!m || Conserva(*m)) continue;
        Olvida_Elemento(m);
        mapSet.Elimina_Mapa(m);
    }
    Invalida_Listas_Archivos();
}
