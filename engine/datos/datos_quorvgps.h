// TDatos_QuorvGPS: the engine's data hub. It owns every collection of open elements (maps, tracks,
// waypoint, POI and route files, elevation models), the fleet, the device-wide map catalogue and
// the window-message poster; it makes elements by type, admits finished ones into the collection
// of their type, finds them by identity or by file, tells whether one is still alive, shows
// message boxes through the host, and saves, renames and drops the elements' files.
// TDatos_QuorvGPS_Pocket binds it to the map viewer.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "base/containers/vector_templates.h"
#include "base/dates/temps.h"
#include "base/monitors/procesos_lentos.h"
#include "elements/colecciones/colecciones.h"
#include "engine/datos/control_flota.h"
#include "comms/gps/evento_ventana.h"
#include "engine/hooks/servicios_movil.h"
#include "maps/relieve/relieves.h"
#include "engine/rutas/thread_routing.h"
#include "geodesy/punto_coord.h"
#include "maps/catalogo/indice_mapas.h"
#include "maps/conjunto/cjto_charts.h"
#include "platform/threads.h"

class IDC_QuorvGPS;
class IDCcoord;
class IVisorDatos;
class TMapa;
class TTrackRutaBase;
namespace plat {
class TVentanaUI;
}

// Element flag: saved by the autosave without asking.
constexpr uint32_t bAutoguardar = 0x02;
// Message-box style bit: answer OK at once, showing nothing.
constexpr int kMB_SinMostrar = 0x40000000;

// The track animator's call when a replay mobile that the view does not follow reaches another
// event of its track (the attachments of the point it passes) or plays at another speed: the
// event, its value (seconds since the event's segment began) and the play speed.
using FuncionEventoAnimacion = void (*)(void* contexto, TElementoGPS* evento, double valor, float velocidad);

class TDatos_QuorvGPS;
// Replay seconds per real second: "Velocidad" over the time scale, 20 times fast or backwards, 0
// while paused.
float Velocidad_Animador(const TDatos_QuorvGPS& hub);

// The engine-wide pick tolerance in screen pixels, set by the hub's construction.
float Tolerancia_Pick_Pixels();

class TDatos_QuorvGPS {
  public:
    explicit TDatos_QuorvGPS(TElementoGPS* padre);
    virtual ~TDatos_QuorvGPS();
    TDatos_QuorvGPS(const TDatos_QuorvGPS&) = delete;
    TDatos_QuorvGPS& operator=(const TDatos_QuorvGPS&) = delete;

    // ---- virtual operations in slot order ------------------------------------------------------
    virtual int MessageBox(const char* texto, const char* caption, int estilo, int a = 0,
                           TCallbackQuorv* b = nullptr);
    virtual void Avisa_Datos_Modificados(TElementoGPS* elemento, int flag) = 0;
    virtual void Repinta(int modo) = 0;
    virtual void Repinta_Todo(int modo) = 0;
    virtual double Zoom_Relativo() { return 1.0; }
    virtual double Escala_Relativa() { return 1.0; }
    virtual bool Es_Elemento_Conocido(const TElementoGPS* e, int flag = 0);

    // ---- binding -------------------------------------------------------------------------------
    void Pon_Nombres_Colecciones();
    // Keeps the main window and makes the poster for it.
    void Pon_Ventana_Principal(plat::TVentanaUI* ventana);
    // Also the opener and saver's message box, so that its messages take the same way.
    void SetCallbackMessageBox(TCallbackMessageBox f, void* contexto);
    // The window that owns the dialogs shown now; a message box for another window than the main
    // one goes to the system.
    void Set_Ventana_Dialogos(plat::TVentanaUI* v) { ventana_dialogos = v; }

    // ---- factory and admission -----------------------------------------------------------------
    static TElementoGPS* CreaElementoGPS(int tipo, TElementoGPS* padre);
    bool Anyade_Objeto(TElementoGPS* e);
    TElementoGPS* Crea_Lee_Anyade(int tipo, const TStringNomFitx& fichero, const char* opciones,
                                  DString& error, bool flag);
    TVolGPS* Busca_o_Crea_Track(const TStringNomFitx& fichero);

    // ---- look-ups ------------------------------------------------------------------------------
    TVolGPS* Busca_Track(const TElementoGPS* e);
    TElementoGPS* Busca_Movil(const TElementoGPS* e);
    TBaliza* Busca_Baliza(const TElementoGPS* e);
    TBalizas* Busca_Fichero_Balizas(const TElementoGPS* e);
    TRuta* Busca_Ruta(const TElementoGPS* e);
    TElementoGPS* Busca_Mapa(const TElementoGPS* e);
    TMapa* Busca_Relieve(const TElementoGPS* e);
    TElementoGPS* Busca_Track_o_Ruta(const TElementoGPS* e);
    TElementoGPS* Busca_Elemento_Por_Fichero(const TStringNomFitx& fichero);
    TBalizas* Get_Balizas_Actual();

    // ---- text commands of the external-application channel (comandos_texto.cpp) ----------------
    // Numbered actions on the current waypoint file: 12 add a waypoint ("name,description,lon,lat,
    // alt[,symbol]"), 13 remove one by name, 16 move one ("name,lon,lat,alt"), 18 a message box
    // ("x|text|caption|style|value"), 25 end the program. Malformed parameters do nothing.
    void Ejecuta_Accion_Texto(int accion, const char* texto);
    // The channel's data requests ("0" greeting, "2", "3", "8" the fleet's, "4" to "7" the current
    // waypoint file's); the reply is emptied, then filled, malformed requests answer an error text.
    void Ejecuta_Comando_Texto(const char* comando, DString& respuesta);

    // ---- forwarding ----------------------------------------------------------------------------
    bool Anyade_Fichero_Balizas(TBalizas* b);
    bool Hay_Mapas();
    void Invalida_Listas_Archivos();
    void Para_Fuente(int tipo, int flag);
    TElementoGPS* Activa_Mapa(TElementoGPS* e);
    // Bytes held by the maps, the raster cell cache, the icon cache, the catalogue, the open files
    // and the hub itself.
    int64_t Memoria_Usada();
    // The ground altitude at a position: the first elevation model with samples that has one there,
    // else the engine's elevation service; the default where none answers.
    float Altura_Relieve(const TPuntoCoord& p, float defecto = -9999.0f) const;

    // ---- track animator (animador.cpp) ---------------------------------------------------------
    // One tick of a replay mobile: the replay clock advanced by the elapsed milliseconds at the play
    // speed, the mobile's track asked for its data at the clock. Under the simulation port the fix
    // is published as a "GGA" sentence of the simulated port; otherwise it comes back in the record
    // with the deliver flag set. False once the animation stops (paused, no track, a route ended).
    bool Ev_Timer_Animador(TDatosMovilMovingMap* movil, uint32_t ms, bool& repinta, TDatosGPSActual& fijo,
                           bool& entrega);
    // The replay mobile of animElement (the simulation's when not all), or of every loaded track
    // with animElement's made current; null when animElement is not a loaded track.
    TDatosMovilMovingMap* Prepara_Reproduccion(bool todos);
    // The view's timer step while replaying: every active replay mobile ticks once, the replay clock
    // advanced by the first only, and a delivered fix goes to the delivery function (by default the
    // mobile's intake, under the fleet's lock); true while any replay goes on.
    using FuncionEntregaReproduccion = std::function<void(TDatosMovilMovingMap*, TDatosGPSActual&)>;
    bool Paso_Animador(uint32_t ms, bool& repinta, const FuncionEntregaReproduccion& entrega_fijo = nullptr);
    // ---- global fields and receiver information (campos_globales.cpp) ---------------------------
    // The values that belong to no element (memory, battery, storage, the GPS link, the view's
    // zoom and scale), the map set's, then the fleet's; the current position and its ground
    // altitude last. True when one of them answered.
    bool Retorna_Val_Campo_Global(TEnumCampo campo, TValCampo& valor, TParamsRetValCampo& p);
    // Shows the connected receiver's identity in a message box (nothing without a receiver); 0.
    int Muestra_Info_GPS();
    // The bounding rectangle of every loaded element: maps, tracks, waypoint files, routes and
    // elevation models, and with bit 0 of the flag the mobiles with a position. False when empty.
    bool Extension(TRectCoord& r, int flag);

    // ---- saving --------------------------------------------------------------------------------
    void GetElemParaGuardar(VectorP<TElementoGPS>& lista);
    bool Guarda_Elementos(VectorP<TElementoGPS>& lista, bool preguntar);
    bool Guarda_Elementos_autoguardar();
    bool Renombra_Fichero(TElementoGPS* e, const char* nuevo);
    void Elimina_Ficheros_Desaparecidos();

    // ---- element operations (operaciones_elementos.cpp) ------------------------------------------
    // Reads a map file into the map set (the catalogue's path when the file moved) and catalogues
    // it unless the options hold "/noindex"; the error text keeps the first reader's message.
    TMapa* Abre_Mapa(const TStringNomFitx& fichero, DString& error, bool flag, const char* opciones);
    // The elements of an exchange file (GPX, TCX, CRS, KML, KMZ), admitted into their collections;
    // the last one added.
    TElementoGPS* Abre_Fichero_Elementos(const TStringNomFitx& fichero, DString& error, const char* opciones);
    // A new route in routes: the track's points that the reduction keeps.
    void Track_A_Ruta(TVolGPS& track, int modo, double objetivo);
    // Rebuilds the track from the route's points and road legs, timed by the legs' speeds.
    void Ruta_A_Track(TRuta& ruta, TVolGPS& track);
    int Pon_Alturas_Relieve(TElementoGPS& elemento);
    bool Pon_Alturas_Track(TElementoGPS* elemento, int reserva, DString& mensaje, bool modifica);
    void Envia_Balizas_GPS();
    void Envia_Rutas_GPS();
    void Envia_Tracks_GPS();
    // The receiver's waypoints into the current waypoint file, its routes into the collection;
    // false when there is no receiver or the download failed (the hub then holds what it held).
    bool Recibe_Balizas_GPS();
    bool Recibe_Rutas_GPS();
    // An e-mail with the file attached and the subject "QuorvGPS Files"; 0 when it failed.
    int Envia_Fichero_Email(const TStringNomFitx& fichero);
    bool Lista_Paises(Vector<DString>& lista, int& posicion);
    // The country of an address search that names none: the "DefaultCountry" setting, or while it
    // is empty the routing map's first country (a map of one country makes it the default); empty
    // without either.
    DString Pais_Defecto();
    // The keyboard of the address search: the routing map's, else the built-in country keyboard.
    const char16_t* Teclado_Pais();
    // Bit 0: the routing map has a geocoding index with entries; bit 1: the catalogue lists a country.
    int Capacidades_Geocodificacion();
    // Address to positions: a place to search for is looked up in the map set's address indexes,
    // distances measured from the current position (flag 0x08: from the place's own); any other
    // geocode is listed once at the current position. The search's answer.
    int Geocode_a_Coords(const TGeoCode& g, VectorP<TGeoCode>& resultados, int flags, int limite, DString& siguientes);
    // Position to address through the map set (kind 16: with the city, street and number); false
    // when no map answers, or on a fault (reported as diagnostic 12001).
    bool Coords_a_Geocode(const TPuntoCoord& p, float radio, TGeoCode& g, int tipo);
    void Cambia_Datums_Todo(int de, int a);
    bool Sin_Datos();
    bool Solo_Balizas_Defecto();

    // ---- map-view queries (consultas_vista.cpp) ---------------------------------------------------
    // The children of routes, waypoint files and tracks, in that order, asked with the query mode
    // (3 waypoint picking, 1 route picking, 0 transfer lists).
    void Hijos_Visibles(VectorP<TElementoGPS>& lista, int modo);
    // The list's waypoint nearest to x when the tap s hits it or lies closer than the best pixel
    // distance so far (negative: none yet), which it then takes; -1 otherwise.
    int Baliza_Cercana_Lista(TBalizasBase& lista, const TPuntoCoord& x, float& mejor, const TPointIG& s,
                             IDCcoord& v);
    // The visible waypoint under the tap, or a mobile's "Home" within 9 pixels; distance in pixels.
    TBaliza* Busca_Baliza_En_Pantalla(const TPointIG& s, const TPuntoCoord& x, float& distancia, IDCcoord& v);
    // The visible route whose point (index, leg -1) or leg (point -1) lies under the tap; the
    // distance in pixels.
    TRuta* Busca_Ruta_En_Pantalla(const TPuntoCoord& x, float& distancia, int& punto, int& tramo,
                                  const TPointIG& s, IDCcoord& v);
    // The catalogue map whose frame lies nearest to the tap (its entry index), while frames are on.
    TMapa* Busca_Marco_Mapa(const TPointIG& s, float& distancia, int& indice, IDCcoord& v);
    // Grows the rectangle to the open data; restricted, only the kinds the "Centrar_" settings name
    // (all of them when that leaves the rectangle empty); a point grows to 5 km on each side.
    void Extension_Datos(TRectCoord& r, bool restringido);
    void Pinta_Rutas(IDCcoord& v);
    void Pinta_Marcos_Mapas(IDC_QuorvGPS& v);
    // The waypoint whose proximity alarm applies at the position (POI files, the next waypoint of a
    // reached target, waypoint files), while radar alerts are on in road mode; none otherwise.
    TBaliza* Baliza_Alerta(const TPuntoCoord& x, float rumbo, float& distancia);

    // ---- members in declaration order ----------------------------------------------------------
    TCjtoCharts mapSet;
    TVecVuelos tracks;
    TVecBalizas waypointFiles;
    TVecBalizasPOIs poiFiles;
    TVecRutas routes;
    std::unique_ptr<TEventoGPShWin> eventPoster;
    TRelieves elevationModels;
    TControlFlota fleet;
    std::unique_ptr<TIndiceMapasDispositivo> catalogue;
    TElementoGPS* currentElement = nullptr;  // not owned
    TPuntoCoord currentPosition;
    TTempsUTC animClock;
    uint8_t animPaused = 0;
    uint8_t animRewind = 0;
    uint8_t animFast = 0;
    TElementoGPS* animElement = nullptr;  // not owned
    float animTimeScale = 1.0f;
    TBalizas marinePoiInfo;
    uint32_t conmutador[2] = {0, 0};  // the viewer's command switch
    int32_t spareField = -1;
    VectorP<TTrackRutaBase> heldTracks{3, 3, true};
    FuncionEventoAnimacion animCallback = nullptr;
    void* animContexto = nullptr;
    TCallbackMessageBox messageBoxCallback = nullptr;
    void* messageBoxContexto = nullptr;
    plat::TVentanaUI* mainWindow = nullptr;        // not owned
    plat::TVentanaUI* ventana_dialogos = nullptr;  // not owned
    // The itinerary calculation thread, made on the first itinerary refresh; it goes first.
    // The on-road recalculation and itinerary detail threads, made on first need; stopped first.
    std::unique_ptr<TThreadRouting> routingThread;
    std::unique_ptr<TThreadDetallado> detailThread;

  private:
    // Reads an element's file: through its own reader with the flag, else through the opener
    // without progress display.
    bool Lee_Elemento(TElementoGPS& e, const TStringNomFitx& fichero, const char* opciones, DString& error,
                      bool flag);
    // Forgets an element the sweep is about to delete.
    void Olvida_Elemento(TElementoGPS* e);
};

class TDatos_QuorvGPS_Pocket : public TDatos_QuorvGPS {
  public:
    explicit TDatos_QuorvGPS_Pocket(TElementoGPS* padre = nullptr) : TDatos_QuorvGPS(padre) {}
    ~TDatos_QuorvGPS_Pocket() override;

    void Avisa_Datos_Modificados(TElementoGPS* elemento, int flag) override;
    void Repinta(int modo) override;
    void Repinta_Todo(int modo) override { Repinta(modo); }
    double Zoom_Relativo() override;
    double Escala_Relativa() override;
    void Set_Visor(IVisorDatos* v) { viewer = v; }

    IVisorDatos* viewer = nullptr;  // not owned
};

// The catalogue's lock (recursive): held while the catalogue is scanned off the main thread and
// while the main thread reads or changes it.
plat::TCerrojo& Cerrojo_Catalogo();
// The catalogue's lock for a scope; with intenta it is taken only when free (Tomado answers).
class TBloqueoCatalogo {
  public:
    explicit TBloqueoCatalogo(bool intenta = false) {
        if (intenta)
            tomado_ = Cerrojo_Catalogo().TryEntra();
        else
            Cerrojo_Catalogo().Entra();
    }
    ~TBloqueoCatalogo() {
        if (tomado_) Cerrojo_Catalogo().Sale();
    }
    TBloqueoCatalogo(const TBloqueoCatalogo&) = delete;
    TBloqueoCatalogo& operator=(const TBloqueoCatalogo&) = delete;
    bool Tomado() const { return tomado_; }

  private:
    bool tomado_ = true;
};
