/*
 * Builds and ties together the collections of maps, elevation models, tracks, waypoint files,
 * routes and moving mobiles, and answers for them as one. An element enters by being made without
 * a parent, read from its file and then admitted to the collection of its kind, which becomes
 * responsible for it. The look-ups take a pointer and give it back only if a collection still
 * holds it. The catalogue is searched and measured under its lock, and messages go to the host's
 * callback or to a system box. The Pocket form at the end passes notices and scale questions to
 * the viewer.
 */
#include "engine/datos/datos_quorvgps.h"

#include <atomic>
#include <new>
#include <string>

#include "base/files/fitx_utils.h"
#include "base/services/servicios.h"
#include "elements/ficheros/ficheros_elementos.h"
#include "elements/geocode/geocode.h"
#include "engine/engine_library.h"
#include "engine/hooks/servicios_engine.h"
#include "engine/hooks/visor_datos.h"
#include "geodesy/polyline/polilinea.h"
#include "graphics/icons/dib_cache.h"
#include "maps/raster/cache_celdas.h"
#include "maps/mapa/capas_mapa.h"
#include "maps/mapa/mapa.h"
#include "maps/mapa/modelo_relieve.h"
#include "platform/caja_mensaje.h"
#include "platform/dispositivo.h"
#include "tracks/track_ruta_base.h"

namespace {

// Atomic because Tolerancia_Pick_Pixels reads it without a lock. The initial 15 equals what the
// constructor works out for a scale of 1.0.
std::atomic<float> tolerancia_pick{15.0f};

// Menu texts carry & as the mark of a shortcut key. Every & is dropped, so "&Maps" gives "Maps",
// before the first letter is raised.
DString Nombre_Coleccion(const char* seccion, int linea, bool mayuscula) {
    // idioma-lineas: Menu 5, Menu 17, Menu 20, Menu 42, Menu 61
    const DString t = Texto_Idioma(seccion, linea);
    DString n;
    for (const char* c = t.c_str(); *c; ++c)
        if (*c != '&') n << *c;
    if (mayuscula) n.Primera_Letra_Mayusculas();
    return n;
}

// Files the opener detects become the hub's kinds of element.
TElementoGPS* Crea_Elemento_Hub(int tipo) {
    return TDatos_QuorvGPS::CreaElementoGPS(tipo, nullptr);
}

// The opener and saver's messages take the hub's way.
int MessageBox_Ficheros(void* hub, const char* texto, const char* titulo, int estilo) {
    // The cast is exact only because SetCallbackMessageBox registers this as a TDatos_QuorvGPS
    // pointer. Registering a derived or base pointer as the context would break it.
    return static_cast<TDatos_QuorvGPS*>(hub)->MessageBox(texto, titulo, estilo);
}

}  // namespace

plat::TCerrojo& Cerrojo_Catalogo() {
    static plat::TCerrojo cerrojo;
    return cerrojo;
}

float Tolerancia_Pick_Pixels() {
    return tolerancia_pick.load();
}

// The fleet receives the hub while later members are still unbuilt, so its constructor may keep
// the pointer but must not use the catalogue through it. The body then links the map set and the
// elevation models in both directions, as each consults the other.
TDatos_QuorvGPS::TDatos_QuorvGPS(TElementoGPS* padre)
    : mapSet(padre),
      tracks(padre),
      waypointFiles(padre),
      routes(padre),
      elevationModels(padre),
      fleet(padre, this),
      catalogue(std::make_unique<TIndiceMapasDispositivo>(padre)),
      marinePoiInfo(padre, 0) {
    const double escala = Config_LeeDouble("Windows", "UIWindowsScale", 1.0);
    // Picking tolerance in pixels: a scale of 1.0 gives 15 and a scale of 2.0 gives 20.
    tolerancia_pick.store(static_cast<float>(escala * 5.0 + 10.0));
    mapSet.Set_Catalogo(catalogue.get());
    mapSet.Set_Relieves(&elevationModels);
    elevationModels.Set_Conjunto(&mapSet);
    // Each map the set reports as removed goes through Olvida_Elemento. The lambda holds this, so
    // the destructor has to clear it.
    mapSet.al_quitar_mapa = [this](TMapa* m) { Olvida_Elemento(m); };
    marinePoiInfo.nombre = "Navionics POI info";
    Set_Crea_Elemento_Fichero(&Crea_Elemento_Hub);
}

TDatos_QuorvGPS::~TDatos_QuorvGPS() {
    // The set goes last, after the fleet the hook would tell.
    mapSet.al_quitar_mapa = nullptr;
    // The routing threads end before any route they may work on goes.
    detailThread.reset();
    routingThread.reset();
    Set_Crea_Elemento_Fichero(nullptr);
    // The opener was given this as its context, so the link is cut before the hub goes. It is
    // touched only if a callback was installed here.
    if (TFicherosElementos* fe = FicherosElementos(); fe && messageBoxCallback)
        fe->Set_Callback(nullptr, nullptr);
    // The members go in the reverse order of their building; the catalogue and the poster first.
    mapSet.Set_Catalogo(nullptr);
    // The map set holds plain pointers to the catalogue and the elevation models. Both are cleared
    // before the catalogue is freed, so that the set's own destruction cannot follow them.
    mapSet.Set_Relieves(nullptr);
    catalogue.reset();
    eventPoster.reset();
    heldTracks.Vacia();
}

// ---- binding -------------------------------------------------------------------------------------

void TDatos_QuorvGPS::Pon_Nombres_Colecciones() {
    tracks.nombre = Nombre_Coleccion(SECCION_MENU, 42, true).c_str();
    mapSet.nombre = Nombre_Coleccion(SECCION_MENU, 5, true).c_str();
    waypointFiles.nombre = Nombre_Coleccion(SECCION_MENU, 17, false).c_str();
    routes.nombre = Nombre_Coleccion(SECCION_MENU, 20, false).c_str();
    elevationModels.nombre = Nombre_Coleccion(SECCION_MENU, 61, false).c_str();
    // Unlike the other names, the fleet's text is used as it comes, without removing any & from
    // it.
    fleet.nombre = Texto_Idioma("MovingMap", 53).c_str();
}

void TDatos_QuorvGPS::Pon_Ventana_Principal(plat::TVentanaUI* ventana) {
    mainWindow = ventana;
    // The real-time threads hold the poster they were started with: it stays, aimed anew.
    if (eventPoster) eventPoster->Pon_Ventana(ventana);
    else eventPoster.reset(new (std::nothrow) TEventoGPShWin(ventana));
}

// A null f uninstalls the callback, here and in the shared opener. If there is no shared opener at
// the time of the call, only the hub remembers the callback.
void TDatos_QuorvGPS::SetCallbackMessageBox(TCallbackMessageBox f, void* contexto) {
    messageBoxCallback = f;
    messageBoxContexto = contexto;
    if (TFicherosElementos* fe = FicherosElementos())
        fe->Set_Callback(f ? &MessageBox_Ficheros : nullptr, this);
}

int TDatos_QuorvGPS::MessageBox(const char* texto, const char* caption, int estilo, int a,
                                TCallbackQuorv* b) {
    // A silent message is neither logged nor shown, and the caller gets 1 as if it had been
    // answered.
    if (estilo & kMB_SinMostrar) return 1;
    DString linea("MessageBox ");
    linea << (texto ? texto : "");
    RegistraComun(linea.c_str(), true);
    // When dialogs belong to a window other than the main one, the system box is used even if the
    // host installed a callback.
    if (ventana_dialogos && mainWindow && ventana_dialogos != mainWindow)
        return plat::Caja_Mensaje_Sistema(texto, caption, estilo);
    // The host answers at once: the button the user pressed.
    if (messageBoxCallback) return messageBoxCallback(messageBoxContexto, texto, caption, estilo, a, b);
    return plat::Caja_Mensaje_Sistema(texto, caption, estilo);
}

// ---- factory and admission -----------------------------------------------------------------------

TElementoGPS* TDatos_QuorvGPS::CreaElementoGPS(int tipo, TElementoGPS* padre) {
    // Gives null both for a kind with no case here and when memory runs out, so callers check a
    // single result. The caller owns the new element.
    switch (tipo) {
        case TOG_Track:
            return new (std::nothrow) TVolGPS(padre);
        case TOG_Ruta:
            return new (std::nothrow) TRuta(padre);
        case TOG_Baliza:
            return new (std::nothrow) TBaliza(padre);
        case TOG_Balizas:
            return new (std::nothrow) TBalizas(padre, 0);
        case TOG_Relieve:
            return Crea_Relieve(padre);
        case TOG_Polilinea:
            return new (std::nothrow) TPolilineaCoords(padre);
        // This constructor takes no parent, so the parent is set afterwards, and only if the
        // allocation succeeded.
        case TOG_GeoCode: {
            auto* g = new (std::nothrow) TGeoCode();
            if (g) g->SetPadre(padre);
            return g;
        }
        default:
            return nullptr;
    }
}

// True means the collection has taken the element; on false it stays the caller's, and
// Crea_Lee_Anyade then deletes it. Both the declared kind and the real class must agree, or the
// element is refused before anything is changed.
bool TDatos_QuorvGPS::Anyade_Objeto(TElementoGPS* e) {
    if (!e) return false;
    switch (e->Tipo_Obj()) {
        case TOG_Track: {
            auto* t = dynamic_cast<TVolGPS*>(e);
            if (!t) return false;
            t->SetPadre(&tracks);
            tracks.Anyade_Vuelo(t, -1);
            return true;
        }
        case TOG_Ruta: {
            auto* r = dynamic_cast<TRuta*>(e);
            if (!r) return false;
            r->SetPadre(&routes);
            routes.Anyade_Ruta(r, -1);
            return true;
        }
        case TOG_Balizas: {
            auto* b = dynamic_cast<TBalizas*>(e);
            if (!b) return false;
            // The unnamed default file gives way to the first real one.
            if (!waypointFiles.Hay_Balizas()) waypointFiles.Vacia();
            // A file without a name gets a default one before it joins the collection, where
            // look-ups by file compare names.
            if (b->nombre.IsEmpty()) b->Set_Default_New_Name();
            b->SetPadre(&waypointFiles);
            waypointFiles.ficheros.Inserta(b);
            return true;
        }
        case TOG_Relieve: {
            auto* m = dynamic_cast<TMapa*>(e);
            if (!m) return false;
            // The elevation models hold the element, but its parent is the map set. The map order
            // is refreshed because a new model may change it.
            elevationModels.Anyade(m);
            mapSet.Actualiza_Orden_Mapas();
            m->SetPadre(&mapSet);
            return true;
        }
        default:
            return false;
    }
}

// Reading comes before admission, so a file that fails halfway never shows up in a collection.
// Kinds the factory makes but Anyade_Objeto has no case for, such as a lone waypoint or a
// polyline, are read and then deleted with an error. The pointer returned belongs to the
// collection, not to the caller.
TElementoGPS* TDatos_QuorvGPS::Crea_Lee_Anyade(int tipo, const TStringNomFitx& fichero, const char* opciones,
                                               DString& error, bool flag) {
    TElementoGPS* e = CreaElementoGPS(tipo, nullptr);
    if (!e) {
        error = "Fallo en DatosC->CreaElementoGPS";
        return nullptr;
    }
    if (!Lee_Elemento(*e, fichero, opciones, error, flag)) {
        delete e;
        return nullptr;
    }
    if (!Anyade_Objeto(e)) {
        error = "Fallo en  DatosC->Anyade_Objeto";
        delete e;
        return nullptr;
    }
    return e;
}

bool TDatos_QuorvGPS::Lee_Elemento(TElementoGPS& e, const TStringNomFitx& fichero, const char* opciones,
                                   DString& error, bool flag) {
    // With the flag the element's own LeeEx does the reading; without it the opener does. The
    // local opener serves when no shared one exists.
    if (flag) return e.LeeEx(fichero, error, nullptr, flag, opciones);
    TFicherosElementos* fe = FicherosElementos();
    TFicherosElementos local;
    return (fe ? *fe : local).LeeEx_Directo(e, fichero, opciones, error, nullptr);
}

// A track already loaded under this name is returned as it is, with no settings applied again.
// Otherwise a new one is set up, filled from the file if that exists, and added even when the read
// fails, so the result is not null.
TVolGPS* TDatos_QuorvGPS::Busca_o_Crea_Track(const TStringNomFitx& fichero) {
    const int i = tracks.Busca_Nombre(fichero.nom_total());
    if (i >= 0) return tracks.Vuelo(i);
    auto* t = new TVolGPS(&tracks);
    t->nombre = fichero;
    t->Grosor_Metros = static_cast<float>(Config_LeeDouble("TiempoReal", "Espesor_m_Track_MovingMap", -1.0));
    // The constructor's own width is the default, so a missing setting leaves it unchanged.
    t->Grosor = Config_LeeInt("TiempoReal", "Espesor__Track_Movingmap", t->Grosor);
    DString version(QUORV_ENGINE_VERSION);
    const char* prefijo = "_Version__";
    const char* v = version.c_str();
    // Finding the prefix at position 0 tests whether the text starts with it. Only then is it
    // skipped, so "_Version__X" is passed on as "X".
    if (std::string(v).rfind(prefijo, 0) == 0) v += std::string(prefijo).size();
    std::string id;
    plat::Id_Dispositivo("Zelnor", id);
    t->Set_Datos_Registrador("Zelnor", v, id.c_str(), "", nullptr);
    if (Config_LeeInt("Tracks", "DefaultTrackFormat", 0) == 2) t->Inicia_Firma_IGC();
    if (TFitxUtils::Verifica_Existencia_Archivo(fichero)) {
        DString error;
        // Recording goes on from the last stored point. With 100 points read, Tiempo_Append takes
        // the time of point 99 and Indice_Escrito becomes 99. An empty or failed read leaves both
        // as the constructor set them.
        if (t->Lee(fichero, error, nullptr) && t->Puntos.Num_Elem() > 0) {
            t->Tiempo_Append.Set_Segundos1970(t->Puntos[t->Puntos.Num_Elem() - 1].tiempo);
            t->Indice_Escrito = t->Puntos.Num_Elem() - 1;
        }
        // Set again after the read, so that whatever Lee does to the name, the next Busca_Nombre
        // for this file finds the track.
        t->nombre = fichero;
    }
    tracks.Anyade_Vuelo(t, -1);
    return t;
}

// ---- look-ups ------------------------------------------------------------------------------------

TVolGPS* TDatos_QuorvGPS::Busca_Track(const TElementoGPS* e) {
    if (!e) return nullptr;
    for (int i = 0; i < tracks.Num_Vuelos(); ++i)
        if (tracks.Vuelo(i) == e) return tracks.Vuelo(i);
    // A track being recorded may belong to a mobile and not to the collection, so the fleet is
    // asked last. The cast gives null if its answer is no TVolGPS.
    return dynamic_cast<TVolGPS*>(fleet.Track_Movil(e));
}

TElementoGPS* TDatos_QuorvGPS::Busca_Movil(const TElementoGPS* e) {
    return e ? fleet.Busca_Movil(e) : nullptr;
}

TBaliza* TDatos_QuorvGPS::Busca_Baliza(const TElementoGPS* e) {
    // The kind is read from the element itself, so e must point to a live object here, unlike the
    // look-ups that only compare addresses.
    if (!e || e->Tipo_Obj() != TOG_Baliza) return nullptr;
    for (int i = 0; i < waypointFiles.Num_Ficheros(); ++i) {
        TBalizas* f = waypointFiles.Fichero(i);
        // Files in mode 3 are passed over, so a waypoint held only by one of them is not found
        // here.
        if (!f || f->modo == 3) continue;
        if (f->Busca_Elemento_GPS(*e)) return const_cast<TBaliza*>(static_cast<const TBaliza*>(e));
    }
    // Routes and tracks can hold waypoints of their own. The static cast rests on the kind checked
    // at the top.
    if (routes.Busca_Elemento_GPS(*e) || tracks.Busca_Elemento_GPS(*e))
        return const_cast<TBaliza*>(static_cast<const TBaliza*>(e));
    return nullptr;
}

TBalizas* TDatos_QuorvGPS::Busca_Fichero_Balizas(const TElementoGPS* e) {
    // Testing e in the loop condition keeps a null pointer from matching an empty slot.
    for (int i = 0; e && i < waypointFiles.Num_Ficheros(); ++i)
        if (waypointFiles.Fichero(i) == e) return waypointFiles.Fichero(i);
    return nullptr;
}

TRuta* TDatos_QuorvGPS::Busca_Ruta(const TElementoGPS* e) {
    for (int i = 0; e && i < routes.rutas.Num_Elem(); ++i)
        if (routes.rutas.Elem(i) == e) return routes.rutas.Elem(i);
    return nullptr;
}

// The result is either a map of the set or, when e lies inside one, e itself. Callers must not
// take it for a TMapa unchecked.
TElementoGPS* TDatos_QuorvGPS::Busca_Mapa(const TElementoGPS* e) {
    if (!e) return nullptr;
    for (int i = 0; i < mapSet.Num_Mapas(); ++i) {
        TMapa* m = mapSet.GetMapa(i);
        if (m == e) return m;
        if (m && m->Busca_Elemento_GPS(*e)) return const_cast<TElementoGPS*>(e);
    }
    return nullptr;
}

TMapa* TDatos_QuorvGPS::Busca_Relieve(const TElementoGPS* e) {
    for (int i = 0; e && i < elevationModels.Num_Propios(); ++i)
        if (elevationModels.Propio(i) == e) return elevationModels.Propio(i);
    return nullptr;
}

TElementoGPS* TDatos_QuorvGPS::Busca_Track_o_Ruta(const TElementoGPS* e) {
    if (TVolGPS* t = Busca_Track(e)) return t;
    return Busca_Ruta(e);
}

// The first match wins, in the order maps, elevation models, tracks, waypoint files, routes. A
// name shared by a map and a track therefore gives the map.
TElementoGPS* TDatos_QuorvGPS::Busca_Elemento_Por_Fichero(const TStringNomFitx& f) {
    const auto igual = [&f](const TElementoGPS* e) {
        return e && Dstrcmpi(e->nombre.nom_total(), f.nom_total()) == 0;
    };
    for (int i = 0; i < mapSet.Num_Mapas(); ++i)
        if (igual(mapSet.GetMapa(i))) return mapSet.GetMapa(i);
    for (int i = 0; i < elevationModels.Num_Propios(); ++i)
        if (igual(elevationModels.Propio(i))) return elevationModels.Propio(i);
    for (int i = 0; i < tracks.Num_Vuelos(); ++i)
        if (igual(tracks.Vuelo(i))) return tracks.Vuelo(i);
    for (int i = 0; i < waypointFiles.Num_Ficheros(); ++i)
        if (igual(waypointFiles.Fichero(i))) return waypointFiles.Fichero(i);
    for (int i = 0; i < routes.rutas.Num_Elem(); ++i)
        if (igual(routes.rutas.Elem(i))) return routes.rutas.Elem(i);
    return nullptr;
}

TBalizas* TDatos_QuorvGPS::Get_Balizas_Actual() {
    DString nota;
    TBalizas* b = waypointFiles.Valida_Balizas_Activas(nota);
    // The note is only shown; the waypoint file is returned whatever the user answers.
    if (!nota.IsEmpty()) MessageBox(nota.c_str(), Texto_Idioma(SECCION_DUVIDAZI, 1).c_str(), 0);
    return b;
}

// Accepts the current element, the collections themselves and what they contain. The second
// parameter is not used.
bool TDatos_QuorvGPS::Es_Elemento_Conocido(const TElementoGPS* e, int) {
    if (!e) return false;
    if (currentElement && (e == currentElement || currentElement->Busca_Elemento_GPS(*e))) return true;
    if (tracks.Busca_Elemento_GPS(*e) || waypointFiles.Busca_Elemento_GPS(*e) ||
        poiFiles.Busca_Elemento_GPS(*e) || routes.Busca_Elemento_GPS(*e) ||
        marinePoiInfo.Busca_Elemento_GPS(*e))
        return true;
    if (elevationModels.Busca_Elemento_GPS(*e)) return true;
    if (e == &fleet || fleet.Busca_Movil(e)) return true;
    if (mapSet.Busca_Elemento_GPS(*e)) return true;
    if (catalogue) {
        // The lock covers only the catalogue search and is released at the end of this block.
        TBloqueoCatalogo bloqueo;
        if (catalogue->Busca_Elemento_GPS(*e)) return true;
    }
    return e == &mapSet || e == &waypointFiles || e == &elevationModels || e == &routes || e == &tracks;
}

// ---- forwarding ----------------------------------------------------------------------------------

bool TDatos_QuorvGPS::Anyade_Fichero_Balizas(TBalizas* b) {
    // The parent is changed only once the collection has accepted the file, so a refused one keeps
    // its old parent.
    if (!b || !waypointFiles.Anyade_Fichero(b)) return false;
    b->SetPadre(&waypointFiles);
    return true;
}

bool TDatos_QuorvGPS::Hay_Mapas() {
    // Elevation data: the own models and those the layers of loaded maps give.
    return elevationModels.Num_Combinados() > 0;
}

// Widens r in place and never resets it, so the caller supplies the starting rectangle. The result
// tells whether anything made it grow.
bool TDatos_QuorvGPS::Extension(TRectCoord& r, int flag) {
    bool crecio = mapSet.Incre_Extremos(r);
    auto suma = [&](TElementoGPS* e) {
        // Incre_Extremos is called first and its result noted after, so every element is measured
        // even when an earlier one has already grown the rectangle.
        if (e && e->Incre_Extremos(r)) crecio = true;
    };
    for (int i = 0; i < tracks.Num_Vuelos(); ++i) suma(tracks.Vuelo(i));
    for (int i = 0; i < waypointFiles.Num_Ficheros(); ++i) suma(waypointFiles.Fichero(i));
    for (int i = 0; i < routes.rutas.Num_Elem(); ++i)
        if (routes.rutas.Hay_Elem(i)) suma(routes.rutas.Elem(i));
    for (int i = 0; i < elevationModels.Num_Propios(); ++i) suma(elevationModels.Propio(i));
    // Only the lowest bit counts: flags 1 and 3 include the fleet, 0 and 2 do not.
    if (flag & 1) suma(&fleet);
    return crecio;
}

void TDatos_QuorvGPS::Invalida_Listas_Archivos() {
    tracks.manager.listado = false;
    waypointFiles.manager.listado = false;
    routes.manager.listado = false;
}

void TDatos_QuorvGPS::Para_Fuente(int tipo, int) {
    fleet.Para_Threads_TiempoReal(tipo);
}

TElementoGPS* TDatos_QuorvGPS::Activa_Mapa(TElementoGPS* e) {
    auto* m = dynamic_cast<TMapa*>(e);
    // Elevation models are also TMapa, so the cast alone is not enough and the kind must be
    // TOG_Mapa. A PrimaryMapMode of 1 leaves the active map alone. The element comes back
    // unchanged in every case.
    if (m && e->Tipo_Obj() == TOG_Mapa && Config_LeeInt("Mapa", "PrimaryMapMode", 0) != 1)
        mapSet.Pon_Mapa_Activo(m);
    return e;
}

int64_t TDatos_QuorvGPS::Memoria_Usada() {
    int64_t n = mapSet.Memoria_Usada() + Memoria_Cache_Celdas();
    if (TDibCache* c = DibCache()) n += c->MemoriaUsada();
    if (catalogue) {
        // The catalogue is measured under its lock, held for this block only.
        TBloqueoCatalogo bloqueo;
        n += catalogue->MemoriaUsada();
    }
    for (int i = 0; i < tracks.Num_Vuelos(); ++i)
        if (TVolGPS* t = tracks.Vuelo(i)) n += t->MemoriaUsada();
    n += routes.MemoriaUsada();
    n += waypointFiles.MemoriaUsada();
    n += poiFiles.MemoriaUsada();
    return n + static_cast<int64_t>(sizeof(*this));
}

float TDatos_QuorvGPS::Altura_Relieve(const TPuntoCoord& p, float defecto) const {
    return elevationModels.Altura(p, false, defecto);
}

// ---- the Pocket form -----------------------------------------------------------------------------

TDatos_QuorvGPS_Pocket::~TDatos_QuorvGPS_Pocket() {
    // The real-time threads hold the poster, so they are stopped before it is freed. This has to
    // happen here, while the Pocket form's overrides are still in force; the base destructor then
    // finds the poster already empty.
    fleet.Para_Threads_TiempoReal(-1);
    eventPoster.reset();
}

void TDatos_QuorvGPS_Pocket::Avisa_Datos_Modificados(TElementoGPS* elemento, int flag) {
    if (viewer) viewer->Avisa_Datos_Modificados(elemento, flag);
}

void TDatos_QuorvGPS_Pocket::Repinta(int modo) {
    if (viewer) viewer->Repinta(modo);
}

double TDatos_QuorvGPS_Pocket::Zoom_Relativo() {
    return viewer ? viewer->Zoom_Relativo() : 0;
}

double TDatos_QuorvGPS_Pocket::Escala_Relativa() {
    // Zero stands for no scale yet, either because there is no viewer or because its view is not
    // ready.
    if (!viewer || !viewer->Vista_Lista()) return 0;
    const double c = viewer->Factor_Escala() * mapSet.Escala_PixM_Activo();
    // The inverse of the combined scale: a factor of 0.5 with 0.4 for the active map gives 0.2,
    // and so 5. A product of 0.00001 or less is returned as it is, which avoids dividing by zero.
    return c > 0.00001 ? 1.0 / c : c;
}
