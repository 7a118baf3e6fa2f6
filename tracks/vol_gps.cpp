/*
 * Builds, copies, loads, saves and queries a track: an ordered list of timed points plus the
 * attributes that track files carry. Loading and saving choose the format by file extension and
 * hand the work to format methods or to an installed exchange object. Changes to the points go
 * through TeModifique, which marks the derived values out of date so that a later Recalculate
 * refreshes them. Time queries treat the list as sorted by time, and many other methods build on
 * that search: mark navigation, the live drawing range and its delay. Hooks shared by all tracks
 * sit in atomics and may be absent, so each use tests for null first.
 */
#include "tracks/vol_gps.h"

#include <atomic>
#include <cmath>

#include "base/services/servicios.h"
#include "base/xml/item_xml.h"
#include "elements/campos/val_campo.h"
#include "elements/contenedor/contenedor.h"
#include "elements/model/bloqueo_elemento.h"
#include "geodesy/proyeccion_handle.h"
#include "graphics/dc/idc.h"
#include "graphics/icons/dib_cache.h"

namespace {

// The three hooks are atomic because setters and readers may run on different threads. Readers
// load a hook once into a local and test and call that same value, so a change in between cannot
// turn a tested pointer into null. Nothing here deletes the installed object, so whoever installs
// it must keep it alive while tracks can use it.
std::atomic<IIntercambioTracks*> intercambio{nullptr};
std::atomic<FuncionTipoTrackPlugIn> tipo_plugin{nullptr};
std::atomic<FuncionRelojTrack> reloj{nullptr};

// The injected clock wins over the system time, which lets the live drawing range be computed for
// a chosen moment.
double Ahora_UTC() {
    if (FuncionRelojTrack f = reloj.load()) return f();
    return TTempsUTC::Ahora_Segundos1970();
}

bool Extension_Es(const TStringNomFitx& f, std::initializer_list<const char*> lista) {
    for (const char* e : lista)
        if (f.es_extension(e)) return true;
    return false;
}

}  // namespace

void Set_Intercambio_Tracks(IIntercambioTracks* i) { intercambio.store(i); }
void Set_Tipo_Track_PlugIn(FuncionTipoTrackPlugIn f) { tipo_plugin.store(f); }
void Set_Reloj_Track(FuncionRelojTrack f) { reloj.store(f); }

// Returns the ring to its empty state, for the constructor as well as for a later reset. The fill
// value -1 in cambios lies inside the limits that Purga_Ultimos_Puntos tests, so an unused slot is
// never taken for an implausible change.
void TUltimosPuntos::Borra() {
    indice = -1;
    ultimo = -1;
    lleno = 0;
    velocidad_sustituta = -1.0f;
    velocidad_max = 0;
    for (int i = 0; i < kSlots; ++i) {
        velocidades[i] = -1.0f;
        tiempos[i] = -1.0;
        posiciones[i] = TPuntoCoord();
        cambios[i] = -1.0f;
    }
}

// ---- construction -------------------------------------------------------------------------------

TVolGPS::TVolGPS(TElementoGPS* padre) : TTrackRutaBase(TOG_Track, padre) {
    Masa = Config_LeeDouble("_Default", "Masa_Objeto", 80);
    Color = TColoresIG::Siguiente_Color_Predeterminado_NoW();
    // The three category entries exist from the start with the value -1 (not set), so the list has
    // an entry for each field before any file is read.
    for (int32_t c : {401, 402, 403}) {
        TCategoria k;
        k.campo = c;
        Categorias.Anyade(k);
    }
    Set_Flag(bNuevo, false);
}

// Only the owned pointers are deleted; Movil and Firma_Conectada belong to others and must not be
// freed here.
TVolGPS::~TVolGPS() {
    delete Tarea;
    delete Firma;
}

// Replaces this track's points and the attributes listed below with those of o, taking the points
// primero to ultimo inclusive. Attributes are copied one by one, so a new member reaches copies
// only when it is added here. Tarea is not in the list: it is an owned pointer, and sharing it
// would make both destructors delete the same object.
void TVolGPS::Copia_De(const TVolGPS& o, int primero, int ultimo) {
    Puntos.Vacia();
    // Clearing the whole group first matters: the next call can only switch on flags that o has,
    // so a flag set here but not in o would otherwise survive.
    Set_Flag(kFlagsBaseElemento, false);
    Set_Flag(o.Flags() & kFlagsBaseElemento, true);
    nombre = o.nombre;
    Piloto = o.Piloto;
    Icono = o.Icono;
    Icono3D = o.Icono3D;
    Color = o.Color;
    Diferencia_Horaria = o.Diferencia_Horaria;
    Tiene_Diferencia_Horaria = o.Tiene_Diferencia_Horaria;
    Despegue = o.Despegue;
    Aterrizaje = o.Aterrizaje;
    Email = o.Email;
    Id_Usuario = o.Id_Usuario;
    Registrador_Id = o.Registrador_Id;
    Registrador_Fabricante = o.Registrador_Fabricante;
    Registrador_Extra = o.Registrador_Extra;
    Sensor_Presion = o.Sensor_Presion;
    Descripcion = o.Descripcion;
    Texto_IGC = o.Texto_IGC;
    Tipo_Planeador = o.Tipo_Planeador;
    Id_Planeador = o.Id_Planeador;
    Id_Concurso = o.Id_Concurso;
    Clase_Concurso = o.Clase_Concurso;
    sin_tiempos = o.sin_tiempos;
    Tiempos_Iguales = o.Tiempos_Iguales;
    Marca_E = o.Marca_E;
    Nombre_Receptor = o.Nombre_Receptor;
    Fecha_Texto = o.Fecha_Texto;
    Dif_Texto = o.Dif_Texto;
    Tiene_Altitudes_Previo = o.Tiene_Altitudes_Previo;
    Tiene_Altitudes = o.Tiene_Altitudes;
    Tiene_Puntos_Validos = o.Tiene_Puntos_Validos;
    Byte_Posterior = o.Byte_Posterior;
    Entero_V_A = o.Entero_V_A;
    VZ_Max_Usuario = o.VZ_Max_Usuario;
    VZ_Min_Usuario = o.VZ_Min_Usuario;
    Alt_Min_Usuario = o.Alt_Min_Usuario;
    Alt_Max_Usuario = o.Alt_Max_Usuario;
    Distancia_Usuario = o.Distancia_Usuario;
    Entero_V_B = o.Entero_V_B;
    Energia_Usuario = o.Energia_Usuario;
    Distancias_De_Fichero = o.Distancias_De_Fichero;
    Campos_IGC.Vacia();
    for (int i = 0; i < o.Campos_IGC.Num_Elem(); ++i)
        if (o.Campos_IGC.Hay_Elem(i)) Campos_IGC.Anyade(*o.Campos_IGC.Elem(i));
    Firma_Bloqueada = o.Firma_Bloqueada;
    Registro_G = o.Registro_G;
    Firma_Presente = o.Firma_Presente;
    Firma_Propia = o.Firma_Propia;
    Polar = o.Polar;

    const int n = o.Puntos.Num_Elem();
    if (n > 0) {
        // The range is clamped to the source, so callers may pass loose limits. With n = 5, a
        // request for -3 to 99 becomes 0 to 4, while 4 to 2 stays reversed and copies no points.
        if (ultimo > n - 1) ultimo = n - 1;
        if (ultimo < 0) ultimo = 0;
        if (primero > n - 1) primero = n - 1;
        if (primero < 0) primero = 0;
        if (ultimo >= primero) {
            Puntos.Reserva(ultimo - primero + 1, true);
            for (int i = primero; i <= ultimo; ++i) {
                // Empty slots are skipped, so the copy can hold fewer points than the range spans.
                // That is why the whole-copy test below also compares the resulting count with n.
                if (!o.Puntos.Existe(i)) continue;
                *Puntos.Anyade_Nuevo() = o.Puntos[i];
            }
        }
    }
    // A copy of every point keeps the log as it was, and with it another recorder's record (its
    // kept text is written back unchanged); a copy of a part drops it. An own record starts
    // afresh on the copy.
    const bool entera = n > 0 && primero == 0 && ultimo == n - 1 && Puntos.Num_Elem() == n;
    // The record object is deleted directly here, not through Cancela_Firma, so that the presence
    // flags, Registro_G and Texto_IGC copied above stay in place.
    if (entera && o.Firma_Presente && !o.Firma_Propia) {
        delete Firma;
        Firma = nullptr;
    } else {
        Cancela_Firma(2);
        if (o.Firma_Presente && o.Firma_Propia) Inicia_Firma_IGC();
    }
    // Must come before Recalculate: it sets Recalcular, which marks the derived values as
    // belonging to the old points.
    TeModifique(nullptr);
    Recalculate(0, false);
}

// Only a track destination is accepted, since the untyped pointer is cast to TVolGPS without any
// further check. An empty source passes -1 as the last index, which Copia_De never uses when there
// are no points.
bool TVolGPS::Clonate(TTipoObjetoGPS tipo, void* destino) const {
    if (tipo != TOG_Track || !destino) return false;
    auto* d = static_cast<TVolGPS*>(destino);
    d->Copia_De(*this, 0, Puntos.Num_Elem() - 1);
    // Set after the copy, so that the clone ends with the source's modified state whatever
    // Copia_De did to the flag on its way.
    d->Set_Flag(bModificado, Flag(bModificado));
    return true;
}

// ---- points and segments ------------------------------------------------------------------------

void TVolGPS::Proyecta_Punto(TPuntVol& p) {
    // Zero means that no projection is chosen; x_proy and y_proy then keep their values.
    if (Proyeccion == 0) return;
    TProyeccionStock proy(Proyeccion);
    double x = -1.0, y = -1.0;
    proy.Coord_a_Proy(p.coord, x, y);
    p.x_proy = static_cast<float>(x);
    p.y_proy = static_cast<float>(y);
}

// Appends a point at the end and drops the security record, because the recorded text no longer
// matches the points. A null point is refused with false; otherwise the track owns the point.
bool TVolGPS::Anyade_Punt(TPuntVol* punto, int, bool recalcula) {
    if (!punto) return false;
    {
        // The writer block covers only projection and insertion. It ends with this scope, before
        // Recalculate, which takes a writer block of its own.
        TThreadBlockElem bloqueo(this, true, "TVolGPS::Anyade_Punt");
        Proyecta_Punto(*punto);
        Puntos.Inserta(punto, -1);
    }
    TeModifique(nullptr);
    Reinicia_Firma();
    if (recalcula) {
        Recalcular = 1;
        Recalculate(0, false);
    }
    return true;
}

// Inserts before or at a given position, any negative index meaning the end, and answers the index
// given by the list, or -1 for a null point. With actualiza false the rectangle, the altitude
// extremes and the out-of-date mark are left to the caller, which suits adding many points
// followed by one recalculation.
int TVolGPS::Inserta_Punt(TPuntVol* punto, int indice, bool actualiza) {
    if (!punto) return -1;
    TPuntVol& p = *punto;
    const int i = Puntos.Inserta(punto, indice < 0 ? -1 : indice);
    Proyecta_Punto(p);
    Tiene_Puntos_Validos = 1;
    if (!actualiza) return i;
    Rectangulo.Crece_Incluyendo(p.coord, 0, false);
    const float a = p.coord.altura;
    // The count already includes the new point, so below 2 means it is the only one and its
    // altitude replaces the old extremes. An altitude at or below kSinAltitudLimite never becomes
    // the minimum, as it would hide the real one.
    if (Puntos.Num_Elem() < 2) {
        Alt_Max = a;
        if (a > kSinAltitudLimite) Alt_Min = a;
    } else {
        if (a > Alt_Max) Alt_Max = a;
        if (a > kSinAltitudLimite && a < Alt_Min) Alt_Min = a;
    }
    TeModifique(nullptr);
    return i;
}

// Walks back to the nearest point whose tramo flag starts a segment. With starts at 0 and 5, index
// 7 gives 5 and index 3 gives 0. Out-of-range indexes are clamped, and point 0 counts as a start
// even without the flag. An empty track also answers 0, so callers must check the count before
// using the index.
int TVolGPS::Inicio_Tramo(int i) const {
    const int n = Puntos.Num_Elem();
    if (n == 0) return 0;
    if (i > n - 1) i = n - 1;
    if (i < 0) i = 0;
    while (i > 0 && !(Puntos.Existe(i) && Puntos[i].tramo)) --i;
    return i;
}

// Measured from Tiempo_Inicio, so when Inicio_Registro is set the span counts from there and not
// from the first point.
TDifTemps TVolGPS::Duracion() {
    TTempsUTC a, b;
    Tiempo_Inicio(a);
    Tiempo_Final(b);
    return b - a;
}

TTempsLocal TVolGPS::Hora_Inicio_Local() {
    TTempsUTC t;
    Tiempo_Inicio(t);
    TTempsLocal l;
    l.Desde_UTC(t, Get_Diferencia_Horaria());
    return l;
}

TTempsLocal TVolGPS::Hora_Fin_Local() {
    TTempsUTC t;
    Tiempo_Final(t);
    TTempsLocal l;
    l.Desde_UTC(t, Get_Diferencia_Horaria());
    return l;
}

// The track's own offset applies only once it has been set; otherwise the program-wide one is
// used. The separate flag lets an offset of zero be a real choice.
TDifTemps TVolGPS::Get_Diferencia_Horaria() const {
    return Tiene_Diferencia_Horaria ? Diferencia_Horaria : ::Get_Diferencia_Horaria();
}

void TVolGPS::Set_Diferencia_Horaria(TDifTemps d) {
    Diferencia_Horaria = d;
    Tiene_Diferencia_Horaria = 1;
    TeModifique(nullptr);
}

// ---- flight-recorder data -----------------------------------------------------------------------

void TVolGPS::Set_Datos_Registrador(const char* id1, const char* id2, const char* extra, const char* piloto,
                                    const char* fabricante) {
    Registrador_Fabricante = fabricante ? fabricante : "";
    Registrador_Id = id1 ? id1 : "";
    // Both identifiers share one field, separated by two blanks: "A" and "B" give "A  B". A null
    // id2 leaves the blanks at the end.
    Registrador_Id << "  " << (id2 ? id2 : "");
    Registrador_Extra = extra ? extra : "";
    // An empty pilot name from the device does not erase one that is already there.
    if (piloto && *piloto) Piloto = piloto;
}

void TVolGPS::Carga_Datos_IGC_Defecto() {
    Despegue = Config_LeeString("_Default", "Defecto_Nombre_Despegue", "");
    Piloto = Config_LeeString("_Default", "Defecto_Nombre_Piloto", "");
    Tipo_Planeador = Config_LeeString("_Default", "Defecto_Glider_Type", "");
    Id_Planeador = Config_LeeString("_Default", "Default_glider_id", "");
    Clase_Concurso = Config_LeeString("_Default", "Default_competition_class", "");
    Id_Concurso = Config_LeeString("_Default", "Default_competition_id", "");
}

void TVolGPS::Asigna_Color_Siguiente() { Color = TColoresIG::Siguiente_Color_Predeterminado_NoW(); }

// Forgets the security record together with the kept log text it refers to. Firma is set to null
// after the delete because the destructor and Copia_De delete it again.
void TVolGPS::Reinicia_Firma() {
    Firma_Presente = 0;
    Firma_Propia = 0;
    Registro_G = "";
    Texto_IGC = "";
    Lineas_IGC[0] = "";
    delete Firma;
    Firma = nullptr;
}

// Answers true when the tag was taken. A name already present wins over the file's, while a
// description is replaced.
bool TVolGPS::Lee_Etiqueta_XML(const TItemXML& nodo, bool flag) {
    if (flag) return false;
    if (nodo.nombre == "name") {
        if (nombre.IsEmpty()) nombre.Set_nom_total(nodo.valor);
        return true;
    }
    if (nodo.nombre == "desc") {
        Descripcion = nodo.valor;
        return true;
    }
    return false;
}

// ---- files --------------------------------------------------------------------------------------

bool TVolGPS::Lee(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor) {
    return LeeEx(fichero, error, monitor, false, nullptr);
}

// Loads the tracks of an exchange file into a temporary list and keeps only the first one found.
// The list owns its tracks and frees them on return, hence the copy instead of taking the pointer.
bool TVolGPS::Lee_XML(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor) {
    IIntercambioTracks* x = intercambio.load();
    if (!x) {
        error << "Exchange-format files cannot be read here: " << fichero.nom_total();
        return false;
    }
    VectorP<TVolGPS> tracks(10, 10, true);
    if (!x->Lee_Tracks(fichero, tracks, error, monitor)) return false;
    TVolGPS* primero = nullptr;
    for (int i = 0; i < tracks.Num_Elem() && !primero; ++i)
        if (tracks.Hay_Elem(i)) primero = tracks.Elem(i);
    if (!primero) {
        error << "No track in " << fichero.nom_total();
        return false;
    }
    Copia_De(*primero, 0, primero->Puntos.Num_Elem() - 1);
    // Has to follow Copia_De, which overwrote nombre with the name of the track read.
    nombre = fichero;
    // The file holds other tracks too. Under a TRK name, saving this one writes a separate file
    // instead of replacing the shared one: "tour.gpx" with three tracks becomes "tour.trk".
    if (tracks.Num_Elem() > 1) nombre.Cambia_Ext("trk");
    return true;
}

// Chooses the reader by extension. The flag asks for the header only; the exchange formats ignore
// it and read everything. The name is set before reading, so it stays on the track even if the
// reader fails.
bool TVolGPS::LeeEx(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor, bool flag, const char*) {
    nombre = fichero;
    Recalcular = 1;
    bool ok;
    if (fichero.es_extension("TRK")) {
        ok = Abre_TRK(fichero, error, monitor, flag);
    } else if (fichero.es_extension("BTRK")) {
        ok = Lee_BTRK(fichero, error, monitor, flag);
    } else if (fichero.es_extension("PLT")) {
        ok = Lee_PLT(fichero, error, monitor);
    } else if (Extension_Es(fichero, {"IGC", "IGZ"})) {
        ok = Abre_IGC(fichero, error, monitor, flag);
    } else if (Extension_Es(fichero, {"GPX", "KML", "KMZ", "TCX", "CRS"})) {
        ok = Lee_XML(fichero, error, monitor);
    } else {
        error << "Unknown file format opening track: " << nombre.nom_total();
        return false;
    }
    // Derived values are computed only after a successful read; Recalcular was set above so that
    // they count as out of date.
    if (ok) Recalculate(0, false);
    return ok;
}

// Chooses the writer by extension, and the track takes the new name along the way. The check for
// dropped points must stay first, since the writers below work from the points in memory.
bool TVolGPS::GravateComo(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor,
                          const char* opciones) {
    // Once points have been dropped from memory only the growing file holds them all.
    if (Puntos_Quitados > 0) {
        // Another file would receive only the points still in memory.
        if (Dstrcmpi(fichero.nom_total(), nombre.nom_total()) != 0) {
            error = "Error name in GravateAppendReduciendo ";
            error << fichero.nom_total();
            return false;
        }
        return GravateAppendReduciendo(error, 100000);
    }
    if (fichero.es_extension("IGC")) {
        nombre = fichero;
        return Guarda_IGC_Temporal(error, true, monitor);
    }
    if (fichero.es_extension("TRK")) {
        nombre = fichero;
        return Guarda_TRK(error, monitor);
    }
    if (fichero.es_extension("BTRK")) {
        nombre = fichero;
        return Crea_BTRK(error);
    }
    if (fichero.es_extension("PLT")) {
        nombre = fichero;
        return false;
    }
    if (fichero.es_extension("TCX") || fichero.es_extension("CRS")) {
        // Training-centre files are read only.
        error << "Unknown file format: " << fichero.nom_total();
        return false;
    }
    const bool gpx = fichero.es_extension("GPX");
    if (gpx || fichero.es_extension("KML") || fichero.es_extension("KMZ")) {
        // A GPX writer already sees the new name on the track, whereas for KML and KMZ the track
        // still has its old name during the write and takes the new one afterwards.
        if (gpx) nombre = fichero;
        IIntercambioTracks* x = intercambio.load();
        bool ok = false;
        if (x)
            ok = x->Guarda_Track(*this, fichero, error, monitor, opciones);
        else
            error << "Exchange-format files cannot be written here: " << fichero.nom_total();
        nombre = fichero;
        // Only a successful write marks the track as saved, so a failed one leaves its changes
        // pending.
        if (ok) TeGuarde();
        return ok;
    }
    error << "Unknown file format saving tracks: " << fichero.nom_total();
    return false;
}

TStringNomFitx TVolGPS::Get_Nom_Guardar_Como() {
    TStringNomFitx n = nombre;
    // These names are offered as TRK because GravateComo does not write either format.
    if (n.es_extension("PLT") || n.es_extension("CMP")) n.Cambia_Ext("TRK");
    return n;
}

// ---- element behaviour --------------------------------------------------------------------------

void TVolGPS::Nom__Elemento(DString& texto) {
    if (!Nombre_Corto.IsEmpty())
        texto = Nombre_Corto;
    else
        texto = nombre.nom_fitx_ext();
    if (Es_Active_Log) texto << " *";
}

bool TVolGPS::GetTitulo(DString& texto) {
    Nom__Elemento(texto);
    return true;
}

TDibIGyMask* TVolGPS::GetIcon(int& indice, TStringNomFitx& fichero) {
    indice = Es_Active_Log ? 26 : 3;
    fichero.Vacia();
    return nullptr;
}

// Writes the points primero to ultimo under the node; a negative or too large ultimo means the
// last point. A writer passed in takes precedence, and the exchange object is consulted only
// without one. If that object refuses a point the method stops with false, and the points written
// before it remain in the node. An empty track succeeds without writing.
bool TVolGPS::Escribe_Puntos_XML(TItemXML& nodo, int primero, int ultimo, FuncionPuntoXML escritor) {
    IIntercambioTracks* x = escritor ? nullptr : intercambio.load();
    if (!escritor && !x) return false;
    TThreadBlockElem bloqueo(this, false, "TVolGPS::Escribe_Puntos_XML");
    const int n = Puntos.Num_Elem();
    if (primero < 0) primero = 0;
    if (ultimo < 0 || ultimo > n - 1) ultimo = n - 1;
    for (int i = primero; i <= ultimo; ++i) {
        if (!Puntos.Existe(i)) continue;
        if (escritor)
            escritor(Puntos[i], nodo);
        else if (!x->Escribe_Punto_XML(Puntos[i], nodo))
            return false;
    }
    return true;
}

TContenedor* TVolGPS::GetContenedor(int i) { return Puntos.Existe(i) ? Puntos[i].contenedor : nullptr; }

TPuntoCoord* TVolGPS::CoordPtr(int i) { return Puntos.Existe(i) ? &Puntos[i].coord : nullptr; }

float TVolGPS::Rumbo(int i) { return Rumbo_Tramo(i - 1); }

bool TVolGPS::Busca_Elemento_GPS(const TElementoGPS& e) const {
    // Comparing with the track itself needs no element data, so it is answered before taking the
    // reader block. The const_cast below exists only because the block takes a non-const element.
    if (&e == this) return true;
    auto* yo = const_cast<TVolGPS*>(this);
    TThreadBlockElem bloqueo(yo, false, "TVolGPS::Busca_Elemento_GPS");
    return TTrackRutaBase::Busca_Elemento_GPS(e);
}

// Every change reported through here makes the derived values stale, so code that edits points
// directly must call it or set Recalcular itself.
void TVolGPS::TeModifique(TeModifiqueParam* param) {
    TTrackRutaBase::TeModifique(param);
    Recalcular = 1;
}

bool TVolGPS::UnLoad() {
    if (Es_Active_Log) {
        const double t = Config_LeeDouble("Tracks", "AppendPreviousTrackTime", 0);
        DString v;
        // The sign carries the information: the stored time is made negative and its size is kept,
        // so 600 becomes -600 and -600 stays as it is, however often the log is unloaded.
        v << -std::fabs(t);
        Config_EscribeString("Tracks", "AppendPreviousTrackTime", v.c_str());
    }
    const bool r = DeleteElement(this, 1);
    // Members are touched only when the deletion was refused, because after a successful one this
    // object may no longer exist. A refused track is made visible again.
    if (!r) Set_Flag(bVisible, true);
    return r;
}

bool TVolGPS::Aceptas_Drag(TElementoGPS& e, bool soltar) {
    if (Flag(bSoloLectura) || !soltar) return false;
    switch (static_cast<int>(e.Tipo_Obj())) {
        case 0:
        case 2:
        case 3:
        case 17:
        case 36:
        case 51:
            return true;
        default:
            return false;
    }
}

// False for drawing and shape files and for types claimed by a plug-in; without a plug-in hook
// only the fixed extensions count.
bool TVolGPS::NombreElemNatural() const {
    if (Extension_Es(nombre, {"DGN", "DXF", "SHP"})) return false;
    if (FuncionTipoTrackPlugIn f = tipo_plugin.load())
        if (f(nombre)) return false;
    return true;
}

bool TVolGPS::RequierePreguntarProy(const TStringNomFitx& fichero) const {
    return Extension_Es(fichero, {"DGN", "DXF", "SHP", "DWG", "CSV"});
}

// Grows r by this track's extent and answers whether it contributed. A track without points falls
// back on its stored rectangle, if that is valid.
bool TVolGPS::Incre_Extremos(TRectCoord& r) {
    const int n = Puntos.Num_Elem();
    if (n == 0) {
        if (!Rectangulo.valido) return false;
        r.Crece_Incluyendo_Rect(Rectangulo);
        return true;
    }
    if (!Tiene_Puntos_Validos) return false;
    bool alguno = false;
    // A first pass finds out whether there is any valid point. If so, the second pass leaves the
    // invalid ones out, so they cannot stretch the extent; if there is none, all points count.
    for (int i = 0; i < n; ++i)
        if (Puntos.Existe(i) && Puntos[i].Valido()) {
            alguno = true;
            break;
        }
    for (int i = 0; i < n; ++i) {
        if (!Puntos.Existe(i)) continue;
        const TPuntVol& p = Puntos[i];
        if (!alguno || p.Valido()) r.Crece_Incluyendo(p.coord, 0, false);
    }
    return true;
}

// ---- line operations ----------------------------------------------------------------------------

int TVolGPS::Vertice_En_Tiempo(double utc, bool acotar) {
    const int n = Puntos.Num_Elem();
    if (n == 0) return -1;
    if (utc < Puntos[0].tiempo) return acotar ? 0 : -1;
    if (utc > Puntos[n - 1].tiempo) return acotar ? n - 1 : -1;
    int lo = 0, hi = n - 1;
    while (lo < hi) {
        const int m = lo + (hi - lo) / 2;
        // A point within a millisecond of the asked time is not before it.
        if (Puntos[m].tiempo < utc - 0.001)
            lo = m + 1;
        else
            hi = m;
    }
    return lo;
}

void TVolGPS::Tiempo_Inicio(TTempsUTC& t) {
    // A start time below one second since 1970 counts as not set, and the first point's time is
    // used instead.
    if (Inicio_Registro.Segundos1970() >= 1.0) {
        t = Inicio_Registro;
        return;
    }
    if (Puntos.Num_Elem() > 0)
        t.Set_Segundos1970(Puntos[0].tiempo);
    else
        t.Set_Nulo();
}

void TVolGPS::Tiempo_Final(TTempsUTC& t) {
    const int n = Puntos.Num_Elem();
    if (n > 0)
        t.Set_Segundos1970(Puntos[n - 1].tiempo);
    else
        t.Set_Nulo();
}

void TVolGPS::Tiempo_UTC_Vertice(TTempsUTC& t, int i) {
    const int n = Puntos.Num_Elem();
    if (n == 0) {
        t.Set_Nulo();
        return;
    }
    // Indexes are clamped, so -1 answers the first point's time and a too large index the last
    // one's. Only an empty track gives a null time.
    if (i < 0) i = 0;
    if (i > n - 1) i = n - 1;
    t.Set_Segundos1970(Puntos[i].tiempo);
}

void TVolGPS::Tiempo_Local_Vertice(TTempsLocal& t, int i) {
    TTempsUTC u;
    Tiempo_UTC_Vertice(u, i);
    t.Desde_UTC(u, Get_Diferencia_Horaria());
}

float TVolGPS::Distancia_Vertice(int i) {
    if (i < 0 || !Puntos.Existe(i)) return 0;
    return Puntos[i].distancia;
}

// Linear search for the first point whose distance reaches the one asked: with 0, 100 and 250,
// asking for 120 gives index 2. Beyond the end it answers the last index, which is -1 for an empty
// track.
int TVolGPS::Vertice_En_Distancia(double distancia) {
    const int n = Puntos.Num_Elem();
    for (int i = 0; i < n; ++i)
        if (Puntos.Existe(i) && !(Puntos[i].distancia < distancia)) return i;
    return n - 1;
}

// A track presents itself as a single leg, so the vertex index passes through unchanged with leg
// 0.
bool TVolGPS::Vertice_A_Tramo(int i, int& baliza, int& vertice) {
    baliza = 0;
    vertice = i;
    return true;
}

bool TVolGPS::Retorna_Val_Campo_Vertice(TEnumCampo campo, int, int vertice, TValCampo& valor,
                                        TParamsRetValCampo& p) {
    return Retorna_Val_Campo_Punto(campo, vertice, valor, p);
}

bool TVolGPS::Tiene_Alturas() {
    if (Tiene_Altitudes || Tiene_Altitudes_Previo) return true;
    const int n = Puntos.Num_Elem();
    if (n == 0) return false;
    if (Puntos[n - 1].coord.altura > 0) Tiene_Altitudes = 1;
    return true;
}

void TVolGPS::Recalcula() {
    Recalcular = 1;
    Recalculate(0, false);
}

// Moves t to ten seconds before the previous point with attachments. With marks at 100 and 200 s,
// starting from 250 gives 190, and a second call gives 90, since the search then begins before the
// mark at 200. t becomes null when there is no earlier mark, and stays unchanged when it lies
// outside the track.
void TVolGPS::Tiempo_Marca_Anterior(TTempsUTC& t) {
    const int k = Vertice_En_Tiempo(t.Segundos1970(), false);
    if (k < 0) return;
    for (int i = k - 1; i >= 0; --i)
        if (Puntos.Existe(i) && Puntos[i].Tiene_Adjuntos()) {
            t.Set_Segundos1970(Puntos[i].tiempo - 10);
            return;
        }
    t.Set_Nulo();
}

void TVolGPS::Tiempo_Marca_Siguiente(TTempsUTC& t) {
    const int k = Vertice_En_Tiempo(t.Segundos1970(), false);
    if (k < 0) return;
    for (int i = k + 1; i < Puntos.Num_Elem(); ++i)
        if (Puntos.Existe(i) && Puntos[i].Tiene_Adjuntos()) {
            // Forward navigation lands exactly on the mark. The search starts after the current
            // vertex, so repeating the call moves on to the next one.
            t.Set_Segundos1970(Puntos[i].tiempo);
            return;
        }
    t.Set_Nulo();
}

// ---- drawing helpers ----------------------------------------------------------------------------

void TVolGPS::Pinta_Marcas_Puntos(IDC& dc, const TPointIG* puntos, int n, const uint8_t* visibles,
                                  const TColorIG* colores) {
    if (!puntos || n <= 0) return;
    TDibIGyMask* icono = nullptr;
    // The icon is used only for fewer than 1000 uncoloured points; larger sets, coloured ones and
    // a missing icon get plain rectangles.
    if (!colores && n < 1000)
        if (TDibCache* c = DibCache()) {
            TStringNomFitx f;
            f.Set_Path_y_Fitx(TStringNomFitx::Ret_Path_Exe().c_str(), "symbols/marca_punto.bmp");
            icono = c->Busca_Icono(f.d_str());
        }
    if (!colores && !icono) {
        dc.SetPen(TColoresIG::F_Black(), 1, 0);
        dc.SetBrush(TColoresIG::F_Black());
    }
    for (int i = 0; i < n; ++i) {
        if (visibles && !visibles[i]) continue;
        const TPointIG& p = puntos[i];
        if (colores) {
            dc.SetPen(colores[i], 1, 0);
            dc.SetBrush(colores[i]);
        } else if (icono) {
            const int w = icono->Width(), h = icono->Height();
            // The right and bottom edges are computed from the left and top ones plus the full
            // size, so odd icons are not scaled: a width of 7 runs from x - 3 to x + 4.
            dc.StretchDIBits_Mask(TRectIG(p.x - w / 2, p.y - h / 2, p.x - w / 2 + w, p.y - h / 2 + h),
                                  TRectIG(0, 0, w, h), *icono);
            continue;
        }
        dc.Rectangle(TRectIG(p.x - 3, p.y - 3, p.x + 3, p.y + 3));
    }
}

// Narrows the range to draw and sets the ground width of a live track from the configuration.
// False means that nothing is to be drawn, because the mobile is hidden or mode 3 is set.
bool TVolGPS::Parametros_Track_Vivo(int& primero, int& ultimo, float& grosor_metros) {
    grosor_metros = Grosor_Metros;
    if (Es_Active_Log || Es_Track_Vivo) {
        if (Movil && !Movil->Visible()) return false;
        const int modo = Config_LeeInt("TiempoReal", "Modo_Pintar_Track_MovingMap", 0);
        if (modo == 3) return false;
        if (modo == 1 || modo == 2) {
            const double t = Ahora_UTC() - Config_LeeDouble("TiempoReal", "Tiempo_Cola_Track_Movingmap", 7200);
            const int i = Vertice_En_Tiempo(t, false);
            // The tail start can only move primero forward. If the tail reaches back before the
            // first point the search gives -1, and the range stays as the caller set it.
            if (i >= 0 && i > primero) primero = i;
        }
        const DString texto = Config_LeeString("TiempoReal", "Animacion_Retardada", "0");
        TDifTemps retardo;
        // The delay is first read as a time text, and failing that as a plain number of seconds.
        // Values up to half a second count as no delay.
        if (!retardo.Lee_Str(texto.c_str())) retardo = TDifTemps(std::atof(texto.c_str()));
        if (retardo.segundos > 0.5) {
            // The clamped search keeps a usable end: if the delayed moment is before the first
            // point, only point 0 remains. A limit passed by the caller is never extended.
            const int i = Vertice_En_Tiempo(Ahora_UTC() - retardo.segundos, true);
            ultimo = ultimo < 0 ? i : std::min(ultimo, i);
        }
    }
    if ((Es_Active_Log || Es_Track_Vivo || Modo_Pintado == 1) && grosor_metros < 0)
        grosor_metros = static_cast<float>(Config_LeeDouble("TiempoReal", "Espesor_m_Track_MovingMap", 2));
    return true;
}

void TVolGPS::Purga_Ultimos_Puntos() {
    TUltimosPuntos& u = Ultimos_Puntos;
    std::lock_guard<std::recursive_mutex> cerrojo(u.cerrojo);
    // Runs only when the last slot has just been filled and the ring has not yet wrapped. Up to
    // then slot order is time order, which the shifting below relies on.
    if (u.lleno || u.ultimo != TUltimosPuntos::kSlots - 1) return;
    // Going from the last slot down means that entries moved into slot i were already checked, so
    // none is skipped. Dropping slot 8 moves slot 9 into its place and steps ultimo back from 9 to
    // 8.
    for (int i = TUltimosPuntos::kSlots - 1; i >= 0; --i) {
        if (u.cambios[i] <= 11.14125f && u.cambios[i] >= -11.11f) continue;
        for (int k = i; k < TUltimosPuntos::kSlots - 1; ++k) {
            u.velocidades[k] = u.velocidades[k + 1];
            u.tiempos[k] = u.tiempos[k + 1];
            u.posiciones[k] = u.posiciones[k + 1];
            u.cambios[k] = u.cambios[k + 1];
        }
        const int z = TUltimosPuntos::kSlots - 1;
        u.velocidades[z] = -1.0f;
        u.tiempos[z] = -1.0;
        u.cambios[z] = -1.0f;
        if (u.ultimo > -1) --u.ultimo;
    }
}
