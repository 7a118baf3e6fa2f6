// The map viewer: the one object through which the main program drives the map view. It is the
// engine's viewer (IVisorEngine: made by the factory that Instala_Visor installs), the data hub's
// (IVisorDatos), the parent element of the hub's collections and the elevation server of its
// drawing context.
//
// Two layers: TVisor_QuorvGPS_Comun holds the device-independent logic, TVisor_QuorvGPSPocket the
// device layer (its own drawing context, painting, host callbacks, the timer work). The virtual
// operations of the common layer are declared in slot order, reserved slots included (slot 0 the
// destructor, 1 to 6 the elevation operations of TAltServer); the main program reaches them by
// position, so a new virtual goes at the end of the device layer, never in between.
//
// Where the bodies are:
//   visor_quorvgps.cpp     construction, fields, the small slots, states, screen keeping, settings
//                          model, element lists and the element part's overrides
//   visor_pintado.cpp      painting (RepintateI, Pinta and its steps, Actualiza_Colorv)
//   visor_camara.cpp       the camera recentring on the followed element, with rotation and autozoom
//   visor_tiempo_real.cpp  real-time intake, moving-map control, the timer step, CPU-load mode
//   visor_mapas.cpp        automatic map choice, view fitting, nearby searches, Zoom_Relativo
//   visor_ficheros.cpp     opening files and the saved view (Abre_Fichero .. Zoom_A_Elemento),
//                          downloads and the refusal of programs and libraries
//   visor_guardar.cpp      saving, deleting, renaming, sub-tracks, removing elements, the shell
//   visor_dialogos.cpp     the host dialogs' answers (End*), the queued dialog steps
//   visor_puntero.cpp      pointer input, the hit test, selection, the wheel zoom and the tap hint
//   visor_api.cpp          the external-application requests (Ejec_QuorvGPS_API, Ejecuta_Peticion_API)
//   visor_alertas.cpp      proximity alerts and the attachment player
//   visor_enlaces.cpp      the navigation link, web pages, the status report, the viewer's global fields
//   visor_navegacion.cpp   starting, cancelling and following navigation, the routing options
//   visor_3d.cpp           the 3D modes, leaving full 3D, opening a model where the view is, the
//                          camera flight TTransicionador3D
//   visor_elevacion.cpp    the elevation service (TAltServer) over the hub's elevation models
//   visor_inicio.cpp       start-up stages, the start-up thread, workspaces, closing
//   visor_comandas.cpp     the command dispatch, its action and state-rule tables, shared operations
//   visor_cmd_vista.cpp    the view navigation commands
//   visor_cmd_movil.cpp    the moving-map, track-log and receiver commands
//   visor_cmd_navegacion.cpp the navigation, routing and replay commands, the home destination
//   visor_elementos.cpp    element commands, context menus, the field action, a new route at the
//                          pointer and the track edits a text answer completes
//   visor_respuestas.cpp   the dialog answers' actions, the destinations the engine forwards
//   visor_cmd_online.cpp   the online commands and the viewer's side of the online features
// The common layer's inline slot bodies are the defaults that the device layer overrides.
#pragma once
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <memory>

#include "base/containers/vector_templates.h"
#include "base/dates/temps.h"
#include "base/files/nom_fitx.h"
#include "base/monitors/procesos_lentos.h"
#include "base/geometry/rect_ig.h"
#include "base/strings/dstring.h"
#include "elements/geocode/geocode.h"
#include "elements/model/elemento_gps.h"
#include "elements/model/tipo_objeto.h"
#include "engine/hooks/visor_datos.h"
#include "engine/hooks/visor_engine.h"
#include "geodesy/punto_coord.h"
#include "geodesy/rect_coord.h"
#include "graphics/dc/imagen_ig.h"
#include "graphics/doc/documento_dibujo.h"
#include "platform/threads.h"
#include "settings/commands/comandas.h"
#include "tracks/vol_gps.h"
#include "viewer/view/alt_server.h"
#include "viewer/view/cielo.h"
#include "viewer/view/idc_quorvgps.h"
#include "viewer/view/opciones_repinta.h"
#include "viewer/online/visor_online.h"
#include "viewer/radares/radares_ruta.h"

class TDatos_QuorvGPS;
class TDatos_QuorvGPS_Pocket;
class TDatosMovilMovingMap;
class TDatosGPSActual;
class TModeloRelieve;
class TProyeccion;
class TCapaPolilineas;
class TCapasPolilineas;
class TConfigManagerMain;
class TAlarmsManager;
class TMonitorProc;
class TVectorComandas;
class TCampos;
struct TVistaGuardada;  // the saved view record (visor_ficheros)
// One on-road leg search (visor_navegacion).
struct TPeticionTramoVisor;
class TBaliza;
class TRuta;
class TTrackRutaBase;

namespace plat {
class TVentanaUI;
}

// Map-window states (Estado).
enum TEnumEstadoWinMapa : int32_t {
    ESTADO_NORMAL = 0,
    ESTADO_PRIMER_PUNTO_RUTA = 13,
    ESTADO_ELIGE_PUNTO = 20,
    ESTADO_ELIGE_PUNTO_MUEVE = 21,
    ESTADO_MUEVE_ELEMENTO = 22,
    ESTADO_EDITA_PUNTOS = 23,
    ESTADO_ELIGE_PUNTO_SIN_NORTE = 25,
    ESTADO_ELIGE_PUNTO_SIN_NORTE_MUEVE = 26,
};

// The selection crosshair drawn over the map.
struct TCruzSeleccion {
    bool activa = false;
    TPuntoCoord coord;
    int32_t x = 0, y = 0;
};

// The camera flight towards a place or along a moving element (visor_3d.cpp): the view follows it
// as an element while it runs, and the timer work steps it. It speeds up over the first half and
// brakes so as to stop on the target; the camera distance may go straight to the target's or rise
// over a long flight and come down.
class TTransicionador3D : public TElementoGPS {
  public:
    TTransicionador3D() : TElementoGPS(TOG_Tipo9, nullptr) {}

    // Starts a flight from the view's centre to the target (duration 0 or less: from the screen
    // distance, at most 7000 ms; a target scale below 0.000001 keeps the camera distance). False,
    // and nothing starts, for a flight under 1 m or under 10 ms.
    bool Inicia(IDC_QuorvGPS& dc, TElementoGPS* seguido, const TPuntoCoord& objetivo, int32_t duracion_ms,
                float escala_objetivo, float rumbo);
    // A flight to where the element is, then along with it.
    bool Inicia_Desde_Elemento(IDC_QuorvGPS& dc, TElementoGPS* e, int32_t duracion_ms);
    // 0 not running, 1 running, 2 just finished.
    int Paso(IDC_QuorvGPS& dc);
    // What the view follows: the current position, the heading, the answer kind and, when the
    // flight zooms, the current scale; true while it runs.
    bool GetCoordsView(int i, TPuntoCoord& p, float& a, bool& b, float& c, int& d, int e, float& f) override;
    static float Interpola(float a, float b, float transcurrido, float total);

    int32_t Duracion = 0;
    float Longitud = 0, Media_Longitud = 0;
    uint32_t Tick_Inicio = 0, Tick_Fin = 0, Tick_Ultimo_Paso = 0, Tick_Primer_Paso = 0;
    TPuntoCoord Posicion;
    vector3D Punto_Inicio, Punto_Objetivo, Punto_Actual;
    float Velocidad = 0, Aceleracion = 0, Rumbo_Objetivo = 0, Rumbo = -10.0f;
    int32_t Tipo_Zoom = 0;  // 0 keep the distance, 1 start to target, 3 up to the middle and down
    float Distancia_Inicio = 0, Distancia_Objetivo = 0, Distancia_Media = 0;
    float Escala_Actual = -1.0f;
    TPuntoCoord Coord_Inicio, Coord_Objetivo;
    float Distancia_Coords = 0;
    float Escala_Objetivo = -1.0f;
    uint8_t En_Marcha = 0;
    int32_t Clase_Respuesta = 0;  // 2 while following an element
    TElementoGPS* Seguido = nullptr;  // not owned; asked every step where it is
};

// The start-up loading thread (visor_inicio.h).
class TThreadStart;

// The colour-by-value parameters of the tracks ("Colorv"): the field, its value range and the
// gradient (Actualiza_Colorv).
class TColorv;

// The online features the viewer owns (viewer/online).
class TDescargasDatos;
class TCanalesBroadcast;
class TComparteTrack;

// The third base, TVisorOnline, is the online features' side of the viewer: its host callbacks,
// its data hub (Datos) and the operations they call, which the viewer overrides.
class TVisor_QuorvGPS_Comun : public TAltServer, public TElementoGPS, public TVisorOnline {
  public:
    // A queued dialog step (Part of the dialog handling).
    struct TElemPilaDlgStats {
        int32_t estado = 0;
        TElementoGPS* elemento = nullptr;
        DString texto;
    };

    explicit TVisor_QuorvGPS_Comun(IDC_QuorvGPS* dc);
    TVisor_QuorvGPS_Comun(const TVisor_QuorvGPS_Comun&) = delete;
    TVisor_QuorvGPS_Comun& operator=(const TVisor_QuorvGPS_Comun&) = delete;

    // ---- virtual slots in order ----------------------------------------------------------------
    /*  0 */ ~TVisor_QuorvGPS_Comun() override;
    // 1-6: the elevation operations of TAltServer, answered from the data hub's first elevation
    // model (visor_elevacion.cpp).
    bool Imagen_Relieve_Area(TDibIG& dib, const TMatriz3& pantalla_a_mundo, int ancho, int alto, int celda,
                             int shift, int& nivel, uint32_t& tick_reintento) override;
    bool Hay_Datos_Relieve() override;
    bool Rejilla_Alturas(int n, const uint8_t* puntos, int16_t* alturas, const TMatriz3& m, int id_proyeccion,
                         const vector2D& esquina_baja, const vector2D& esquina_alta, int shift,
                         uint32_t& tick_reintento) override;
    bool Altura_En(float& altura, const TPuntoCoord& c) override;
    bool Punto3D_Con_Altura(vector3D& p, int modo) override;
    bool Pantalla_A_Coord(const TPointIG& p, TPuntoCoord& out) override;
    /*  7 */ virtual void Avisa_ObjetoSelecc() {}
    // How a command is shown: check style (0 plain, non-zero a check item), checked, shown, enabled.
    /*  8 */ virtual void Estado_Comanda(TComandasQuorvGPS id, int& estilo, int& marcada, uint8_t& visible,
                                         uint8_t& activa, const char* texto);
    // The command id that asks for the closing (the main program's pages pass theirs) is not read.
    /*  9 */ virtual bool Prepara_Cierre(bool parar_tiempo_real, int comanda = -1);
    /* 10 */ virtual void Menu_Contextual(TVectorComandas& menu, EFlagsContextMenuElemGPS flags,
                                          TElementoGPS* e);
    // 1 when the command was handled, 0 when the number is unknown; pasa is handed on unread, the
    // numeric argument is -1 when the caller has none.
    /* 11 */ virtual int Ejecuta_Comanda(TComandasQuorvGPS id, int pasa, const char* texto, int argumento);
    /* 12 */ virtual int Ejecuta_Comanda_Elemento(TComandasQuorvGPS id, TElementoGPS* e, int argumento,
                                                  const char* texto, int extra);
    /* 13 */ bool Avisa_EjecutaComanda(TComandasQuorvGPS, const char*) override { return false; }
    /* 14 */ virtual bool Reservado_14() { return false; }
    /* 15 */ virtual bool Elimina_Objeto(TElementoGPS* e, int flag);
    /* 16 */ virtual bool Elemento_Conocido(const TElementoGPS* e, int flag) = 0;
    /* 17 */ virtual void Error_GPS(const char*) {}
    /* 18 */ virtual void GPS_Desconectado() {}
    // A file that does not exist gives the language's text naming it in error, and false.
    /* 19 */ virtual bool Muestra_Imagen(TStringNomFitx&, DString&, const char*, int) { return false; }
    /* 20 */ virtual bool Muestra_Texto(const char*, DString&, const char*, int) { return false; }
    /* 21 */ virtual void Cierra_Vista_Imagen() {}
    /* 22 */ virtual void Cierra_Vista_Texto() {}
    /* 23 */ virtual void Comanda_172() {}
    /* 24 */ virtual bool Guarda_Modificados(bool preguntar);
    /* 25 */ virtual bool Avisa_Properties(TElementoGPS*, int) { return false; }
    /* 26 */ virtual bool Accion_Pendiente(uint8_t& byte) {
        byte = 0;
        return false;
    }
    /* 27 */ virtual void Reservado_27() {}
    /* 28 */ virtual bool Reservado_28() { return false; }
    /* 29 */ virtual bool Activa_CPU100() { return false; }
    /* 30 */ virtual void Activa_Moving_Map(int) {}
    /* 31 */ virtual bool Reservado_31() { return false; }
    /* 32 */ virtual bool Accion_Elemento(TElementoGPS* e, int accion);
    /* 33 */ virtual int Estado_Moving_Map();
    /* 34 */ virtual bool Simulacion_OnRoad();
    /* 35 */ virtual bool Abre_Con_Shell(const TStringNomFitx& fichero, const char* parametros);
    /* 36 */ virtual bool Reservado_36() { return true; }
    /* 37 */ void Abre_Fichero_Web(const char*) override {}
    /* 38 */ virtual bool Reservado_38() { return false; }
    /* 39 */ virtual void Set_Config_Str(const char* seccion, const char* clave, const char* valor);
    /* 40 */ virtual void Cambia_Idioma(int idioma);
    /* 41 */ virtual void Texto_Ninguno(DString&) {}
    /* 42 */ virtual void Reservado_42() {}
    /* 43 */ virtual void Reservado_43() {}
    /* 44 */ virtual int Nueva_Baliza_Seleccion(TBaliza* baliza, const char* nombre);
    /* 45 */ virtual void Borra_Punto_Seleccionado();
    /* 46 */ virtual bool Lista_Descargas(int) = 0;
    /* 47 */ virtual void Reservado_47() {}
    /* 48 */ virtual void Reservado_48() {}
    /* 49 */ virtual void Reservado_49() {}
    /* 50 */ virtual void Restablece_Configuracion() {}
    /* 51 */ virtual bool Editando_Puntos() { return false; }
    /* 52 */ virtual void SetEstado(int) {}
    /* 53 */ virtual int Mensaje_Tiempo_Real(int tipo, void* registro);
    /* 54 */ virtual void Conmuta_Moving_Map() {}
    /* 55 */ virtual void Reservado_55() {}
    /* 56 */ virtual bool Modo_CPU100() = 0;
    // The element list of a pending-dialog code (56: the element's attached files).
    /* 57 */ virtual int Avisa_Listas(TElementoGPS*, int) { return 0; }
    /* 58 */ virtual plat::TVentanaUI* Ventana_Principal() = 0;
    /* 59 */ virtual TElementoGPS* Objeto_En_Punto(const TPointIG& p, int& subindice);
    /* 60 */ virtual void Reservado_60() {}
    /* 61 */ virtual void Reservado_61() {}
    /* 62 */ virtual void Reservado_62() {}
    /* 63 */ virtual void Para_Detalle_Itinerario() {}
    /* 64 */ virtual void Reservado_64() {}
    /* 65 */ virtual void Reservado_65() {}
    /* 66 */ virtual void Avisa_DatosModif(TElementoGPS*) {}
    /* 67 */ virtual void ActuChecks() = 0;
    /* 68 */ virtual void Pinta(bool rapido) = 0;
    /* 69 */ virtual bool Es_Ventana_Activa() { return true; }
    /* 70 */ virtual void Modo_Arrastre() {}
    /* 71 */ virtual void Reservado_71() {}
    /* 72 */ virtual bool Estado_Edicion() { return false; }
    /* 73 */ virtual void Reservado_73() {}
    /* 74 */ virtual bool Reservado_74() { return true; }

    // ---- element part (TElementoGPS slots) -----------------------------------------------------
    bool GetCoordProximityCenter(TPuntoCoord& p) override;

    // ---- real-time intake, moving-map control, timer step (visor_tiempo_real.cpp) ---------------
    int MsgTiempoReal(int tipo, void* registro);
    void Procesa_Movil(TDatosMovilMovingMap* movil);
    void Vigila_Parada(int indice_movil);
    void Comprueba_Envio_Posiciones();
    int Nuevo_Punto_Moving_Map(TDatosMovilMovingMap* movil, TDatosGPSActual& fijo, bool procesa);
    void LeeNuevoPunto_NMEA(const char* sentencia);
    void CancelMovingMap();
    void ReconnectGPS();
    void Sigue_Elemento(TElementoGPS* e, bool con_transicion, int indice);
    void Sigue_Movil_Actual();
    void Sincroniza_Reproduccion();
    // A scoped pause of the moving map for the operations that need the GPS port.
    struct Pausa_Moving_Map {
        explicit Pausa_Moving_Map(TVisor_QuorvGPS_Comun& v) : visor(v) {}
        ~Pausa_Moving_Map() {
            if (en_marcha) visor.Conmuta_Moving_Map();
        }
        Pausa_Moving_Map(const Pausa_Moving_Map&) = delete;
        Pausa_Moving_Map& operator=(const Pausa_Moving_Map&) = delete;
        TVisor_QuorvGPS_Comun& visor;
        bool en_marcha = false;
    };

    // ---- map choice, view fitting, nearby searches (visor_mapas.cpp) ---------------------------
    int Cambio_Mapa_Automatico(const TPuntoCoord& p, TDatosMovilMovingMap* movil);
    bool Abre_Mejor_Mapa(const TPuntoCoord& p, bool automatico, DString* elegido, int criterio,
                         TDatosMovilMovingMap* movil);
    bool Abre_Mapa_Routing(bool avisar, int criterio, TMonitorProc* monitor, const DString& nombre);
    bool Carga_Mapa_Vectorial_Routing();
    void Zoom_Todo(bool alejar, TElementoGPS* e);
    void Extension_Datos(TRectCoord& r, int flag);
    void Ajusta_Vista(const TRectCoord& r, bool alejar, TElementoGPS* e);
    bool Rect_Visible(TRectCoord& r, float factor);
    void Crea_Mapa_Vacio(const TRectCoord& r, const TProyeccion* p);
    double Zoom_Relativo();
    bool Vista_Vacia();
    int GetProximityPOIS(uint32_t flags, TCapaPolilineas* capa, int tipo_posicion, TGeoCode* geocode,
                         const char* categoria, VectorP<TElementoGPS>& resultado, int cuenta);
    TPuntoCoord Posicion_Referencia(int tipo_posicion, const TGeoCode* geocode);
    int Busca_POIs_Capa(const TPuntoCoord& p, int32_t id, const DString& categoria, VectorP<TElementoGPS>& resultado,
                        int cuenta);
    int Busca_POIs_Cercanos(uint32_t flags, TCapaPolilineas* capa, int tipo_posicion, TGeoCode* geocode,
                            const char* categoria, VectorP<TElementoGPS>& resultado, int cuenta,
                            TMonitorProc* monitor);
    TVolGPS* Localiza_Punto_Track_Proximo(const TPuntoCoord& c, const TPointIG& p, float& distancia,
                                          int& punto, int& fin_tramo);
    TCapasPolilineas* Capas_De_Mapa(TElementoGPS* portador, int peticion, VectorP<TElementoGPS>& lista);

    // ---- file opening and the saved view (visor_ficheros.cpp) ----------------------------------
    TElementoGPS* Abre_Fichero(const TStringNomFitx& fichero, int reservado, const char* opciones, bool zoom,
                               int tipo);
    TElementoGPS* Abre_Fichero_Sin_Hilo(const TStringNomFitx& fichero, const char* opciones);
    TElementoGPS* Abre_Ficheros(const Vector<TStringNomFitx>& ficheros, int reservado, bool zoom, int tipo,
                                const char* opciones);
    TElementoGPS* Abre_Archivo(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor,
                               const char* opciones, int tipo);
    bool Guarda_Vista(TVistaGuardada& r);
    bool Restaura_Vista(const TVistaGuardada& r);
    void Vista_Tras_Mapas(bool restaura, TVistaGuardada& r);
    void Ajusta_Proyeccion_Vista();
    void Zoom_A_Rectangulo(const TRectCoord& r, float margen_m, bool animar);
    bool Zoom_A_Elemento(TElementoGPS* e, float metros_pixel, float margen_m, bool animar);

    // ---- downloads, saving, deleting, renaming, sub-tracks, the shell (visor_ficheros.cpp,
    // visor_guardar.cpp) -----------------------------------------------------------------------
    // A program or library path is refused with its message (and logged): true when refused.
    bool Rechaza_Programa(const TStringNomFitx& fichero);
    // Downloads an http or https address into a new temporary file named after the address or the
    // server's name; false (nothing left behind) when refused or failed.
    bool Descarga_Para_Abrir(const DString& url, TStringNomFitx& local);
    bool Descarga_URL_Fichero(const char* url, const TStringNomFitx& local, const char* titulo,
                              DString* nombre_servidor);
    void Guarda_Archivo(TElementoGPS* e, bool cerrar);
    void Guarda_Archivo_Como(TElementoGPS* e, bool cerrar);
    void Borra_Fichero_Disco(TElementoGPS* e, const char* opciones);
    void Borra_Elemento(TElementoGPS* e, const char* opciones);
    void Renombra_Elemento(TElementoGPS* e, const char* opciones);
    void Olvida_Elemento(TElementoGPS* e);
    void Guarda_Subtrack(TElementoGPS* e);
    void Show_File_Explorer(const TStringNomFitx& ruta);

    // ---- command execution's shared operations (visor_comandas.cpp) ----------------------------
    void Propiedades_Elemento(TElementoGPS* e);
    // 1 when the element was closed; 0 when it stays (a failed save, or a question asked).
    int Cierra_Elemento(TElementoGPS* e);
    void Pregunta_Guardar(TElementoGPS* e);
    // The list is the caller's and does not own the elements.
    int Cierra_Elementos(VectorP<TElementoGPS>& lista);
    // Pops the newest queued dialog step into the pending record and acts on its code.
    void Continua_Pasos();
    // Plays an attachment of the hub's selected track point or waypoint: the one named by the
    // text, or with "-2" the single playable one, else offers the element's attached files.
    void Reproduce_Adjunto_Seleccion(TElementoGPS* lista, const char* texto);
    // The attachments of the selection: the selected track point's (else its segment's), or the
    // selected waypoint's; null when there are none.
    TContenedor* Contenedor_Seleccion();
    bool Coord_Centro_Vista(TPuntoCoord& c);
    int Pide_Texto(const char* pregunta, const char* titulo, const char* inicial, int& abierto, int modo);
    void Cierra_Pagina(int valor);
    bool Detiene_Moving_Map();
    void Gira_Vista_A(float angulo);
    int Modo_3D_Visible();

    // ---- workspaces and closing (visor_inicio.cpp) ---------------------------------------------
    bool Abre_Espacio(const TStringNomFitx& fichero, DString* texto, const char* opciones, bool prepara);
    bool Guarda_Espacio(const TStringNomFitx& fichero, DString* texto);
    void Borra_Todo(bool flag);

    // ---- painting helpers the later parts call (visor_pintado.cpp) ------------------------------
    void Actualiza_Colorv();
    // The repaint request of every viewer part.
    void Solicita_Repintado(const TOpcionesRepinta* o);
    // A slow operation of the viewer (Ejecuta_Proceso_Lento); the paints it held back are asked for
    // again when it ends.
    bool Proceso_Lento(TDatosProcesoLento& datos) override;
    bool Proceso_Lento(TFuncProcesoLento operacion, void* user, DString& resultado, const char* mensaje,
                       const char* caption, bool en_hilo);
    // The camera recentring on the followed element (visor_camara.cpp); true when it centred.
    bool Recenter_CamaraExaclava();

    // ---- 3D mode, camera flights and following (visor_3d.cpp) ------------------------------------
    // The 3D command: cycles the modes as Mode3Dbutton says, or takes the mode 0 to 2 the text
    // holds, with the tilt animation where the mode changes between flat and tilted.
    void Cambia_Modo_3D(const char* texto);
    // Leaves full 3D for 2D (or for flat 3D); the camera comes down to height 0.
    void Sale_3D(bool a_2d);
    bool Relieve_Disponible();
    // Opens the finest catalogued elevation model at a coordinate unless one is loaded; true when
    // one is loaded now.
    bool Abre_Relieve_En(const TPuntoCoord& c);
    // The followed element while the viewer still knows it (and the fleet runs its source).
    TElementoGPS* Elemento_Seguido_Valido();
    // While set (by an outside application) the camera does not recentre on the followed element.
    bool Centrado_Pausado = false;

    // ---- camera flight to a place (visor_3d.cpp) -----------------------------------------------
    // Flies the camera to a coordinate (at the terrain's height) with a target scale (below
    // 0.000001: the camera distance stays) and a heading for the view (-10: none); the view
    // follows the flight. False, and nothing starts, for an empty view or a flight too short.
    bool Vuela_A(const TPuntoCoord& c, float escala, float rumbo);

    // ---- elevation service (visor_elevacion.cpp) -----------------------------------------------
    bool Alturas_Celda(TDibIG& rejilla, const TMatriz3& transformacion, int ancho, int alto, int celda,
                       int nivel, uint32_t& expira, int& sombreado) override;
    // The sampling grid of a screen area over the model at the index: the grid-to-model matrix, its
    // columns and rows (samples at least 5 world units apart) and the step between them.
    bool Prepara_Muestreo(const TMatriz3& m, TMatriz3& rejilla, int ancho, int alto, int celda, int shift,
                          int& columnas, int& filas, int& paso, int indice);
    // The hub's elevation model at the index with its samples readable, or null.
    TModeloRelieve* Modelo_Relieve(int indice);

    // ---- proximity alerts and attachments (visor_alertas.cpp) ----------------------------------
    // The proximity check after a new position of the followed mobile.
    void Alerta_Proximidad(const TPuntoCoord& p, TDatosMovilMovingMap* movil);
    // Plays one attachment of the element's container (index 0 or more) or those a mode allows
    // (-1 all, -2 all but sounds, -3 only the alarm attachment, -4 all but it), as a playback kind
    // (2 waypoint alert, 11 speed-camera alert, 9 request); true when any played.
    bool Reproduce_Adjunto(TElementoGPS* e, int tipo, const char* datos, int indice, int parametro,
                           const char* titulo);
    // The same over a container (a track point's or segment's has no element of its own); a view
    // that cannot show its file leaves its error in the message when one is given.
    bool Reproduce_Adjunto_Contenedor(TContenedor* c, int tipo, const char* datos, int indice, int parametro,
                                      const char* titulo, DString* mensaje);
    // Every allowed attachment of the element, as a request (the hub's attachment hook).
    bool Reproduce_Adjuntos(TElementoGPS* e, int parametro);
    // The content of the file's variant in the user's language ("_" and the short code before
    // the extension), else of the file itself; false when neither opens.
    static bool Lee_Texto_Idioma(const TStringNomFitx& fichero, DString& texto);

    // ---- element commands and context menus (visor_elementos.cpp) -------------------------------
    // The track edits a text answer completes (pending codes 10, 11 and 34), with the element and
    // the text.
    void Reduce_Puntos_Track(TElementoGPS* e, const char* texto);
    void Ruta_Desde_Track(TElementoGPS* e, const char* texto);
    void Tiempos_Velocidad_Constante(TElementoGPS* e, const char* texto);
    // A route or waypoint file edited point by point: selected, state 23, its last point selected.
    void Edita_Puntos_Elemento(TElementoGPS* e);
    // Sends an element to the receiver with the moving map paused for the transfer: mode 0 a
    // waypoint file, or a waypoint as a one-waypoint list (the route, for a route's point), 1 a
    // track, 2 a route; true when the transfer ran.
    bool Envia_Receptor(TElementoGPS* e, int modo);

    // ---- starting, cancelling and following navigation (visor_navegacion.cpp) -------------------
    // A change between on-road and off-road mode: the maps that fit it, the navigation again.
    void Cambio_Modo_Ruta();
    // The routing-option commands (2501 to 2536); any other id answers the vehicle type.
    int Opcion_Ruta(TComandasQuorvGPS id, const char* texto);
    // Follows the element's points from the start index (0 when it has no such point).
    void Navega_Ruta(TTrackRutaBase* elemento, int inicio, bool onroad);
    // Navigates to a waypoint (on the roads when the mode asks it); exceptions are logged and
    // passed on.
    void Moving_Map_Goto_Waypoint(TBaliza* baliza, TGeoCode* lugar, bool de_ruta, int tipo_tramo,
                                  bool preguntar);
    // Straight-line navigation to a waypoint.
    void Navega_Baliza(TBaliza* baliza, TGeoCode* lugar);
    bool Calcula_Ruta_OnRoad(TGeoCode& inicio, TGeoCode& destino, TRuta* ruta, float cercania, int tipo_tramo,
                             float rumbo, bool preguntar);
    // The leg search as a slow process; its failure is shown and logged.
    bool Busca_Tramo_Lento(TPeticionTramoVisor& peticion);
    void Error_Routing(TPeticionTramoVisor& peticion);
    // Along the itinerary's destinations; 1.
    int Moving_Map_Goto_Itinerary();
    // Ends the navigation and deletes the calculated routes, except the one about to be filled again.
    void Cancela_Navegacion(bool itinerario, TRuta* conserva = nullptr);
    void Inicia_Simulacion(TRuta* ruta);
    void Arranca_Reproduccion();
    // Plays the video of the same name (".avi") with the shell, when asked to.
    void Video_Elemento(const TStringNomFitx& fichero);
    // Route following after a new position of the mobile.
    void Sigue_Ruta(TDatosMovilMovingMap* movil);
    // Drops a destination waypoint the viewer no longer knows.
    void Comprueba_Baliza_Destino();
    void Start_Thread_Detallado(TRuta* ruta);
    void Stop_Thread_Detallado();
    // The routing thread is calculating (false without a thread).
    bool Routing_Ocupado() const;

    // ---- navigation, routing and replay commands (visor_cmd_navegacion.cpp) ----------------------
    // The current navigation recalculated towards the last destination (on the roads, or outdoors
    // with "Outdoor_Routing"): a simulated drive is routed again and replayed, any other navigation
    // starts again; false when nothing was recalculated.
    bool Recalcula_Navegacion();
    // An on-road route between two places, appended to the route collection: shown in its
    // properties page, else driven by the simulation. The places are kept as the simulator's and
    // the end enters the destination history; null (no route left) when the search fails.
    TRuta* Ruta_Entre_Lugares(TGeoCode& inicio, TGeoCode& fin, bool propiedades, bool reproducir,
                              bool conserva_nombres);
    // The replay of a loaded track: started (false when nothing could start) and stopped.
    bool Inicia_Reproduccion();
    void Para_Reproduccion();
    // Closes the current mobile's recorded track (saved, or asked about, when modified), which the
    // mobile then forgets; the track log stops first when asked. Cierra_Elemento's answer, 0
    // without a recorded track.
    int Cierra_Track_Grabado(bool parar_log);

    // ---- the map-window state and queries ------------------------------------------------------
    TDatos_QuorvGPS* Hub() const { return Datos; }
    IDC_QuorvGPS& Vista() { return *Dc; }

    // ---- fields in declaration order -----------------------------------------------------------
    int32_t Estado = ESTADO_NORMAL;
    IDC_QuorvGPS* Dc = nullptr;  // not owned
    VectorP<TVolGPS> Tracks_Vista{1, 1, true};
    TStringNomFitx Fichero_Espacio;
    // Read by the cell cache's loader threads.
    std::atomic<int32_t> Duracion_Pintado_Total{0};
    std::atomic<int32_t> Duracion_Pintado{0};
    std::atomic<uint32_t> Tick_Ultimo_Pintado{0};
    bool Pintado_Hecho = false;
    float Velocidad_Inclinacion = 0, Paso_Inclinacion = 0, Velocidad_Rotacion = 0, Rotacion_Destino = 0;
    TTransicionador3D Transicion;
    TElementoGPS* Elemento_Tras_Transicion = nullptr;
    TElementoGPS* Elemento_Seguido = nullptr;
    TElementoGPS* Elemento_Resaltado = nullptr;
    TElementoGPS* Elemento_Arrastrado = nullptr;
    int32_t Subindice_Resaltado[2] = {-1, -1};
    int32_t Subindice_Seleccionado[2] = {-1, -1};
    int32_t Subindice_Arrastrado = -1;
    TPointIG Pos_Pulsado{0, 0}, Pos_Movido{0, 0}, Pos_Arrastre{0, 0}, Pos_Foco{0, 0};
    TElementoGPS* Ultima_Alarma = nullptr;
    std::unique_ptr<TCruzSeleccion> Cruz_Seleccion;
    std::unique_ptr<TColorv> Colorv;
    std::atomic<bool> API_Posiciones{true};  // set by the start-up thread
    int32_t DlgStat = 0;
    TElementoGPS* DlgElem = nullptr;
    DString DlgTexto;
    DString Texto_Pista;
    TPuntoCoord Coord_Texto_Pista;
    uint32_t Tick_Texto_Pista = 0;  // when the hint was made
    TPointIG Pos_Movil_Pantalla[2] = {{-1000, 0}, {-1000, 0}};
    bool Retomar_Navegacion = false;
    TGeoCode Geocode_Seleccion;
    TGeoCode Geocode_Puntero;
    bool Sin_Zoom_Total = false;
    bool Prueba_Pintado = false;
    TPuntoCoord Coord_Elegida;
    DString Ultima_Sentencia_NMEA;
    bool Opciones_Ruta_Cambiadas = true;
    VectorI<TElemPilaDlgStats> PilaDlgStats{10, 10, true};
    bool Menu_Refrescar = false;
    bool Reproduccion_Sincronizada = false;
    std::unique_ptr<TElementoGPS> Ruta_Detalle_Sim;
    // A paint was left out while a slow operation ran.
    std::atomic<bool> Repintado_Tras_Lento{false};
    // The pointer-gesture record: the last position and the count of moves.
    TPointIG Ultimo_Gesto{0x7fffffff, 0x7fffffff};
    int32_t Cuenta_Gesto = 0;

    // ---- view navigation and moving-map commands (visor_cmd_vista.cpp, visor_cmd_movil.cpp) -----
    // The metres per pixel at which the rectangle fills the view, the projected extent no less than
    // m on a side; 1e-7 without a client area or a projection.
    float Escala_Ajuste(const TRectCoord& r, IDC_QuorvGPS& dc, float m);
    // One arrow-key step (key code 37 to 40, numeric argument n, -1 for none); 1 when it acted.
    int Paso_Tecla(int tecla, int n);
    // The keyboard cursor and the copy of its last point.
    TCursorCruz Cursor_Teclas;
    TPointIG Punto_Cursor{0, 0};
    uint8_t Indicador_143 = 0;
    // The cameras along the followed route and the speed gadget, refreshed on each position;
    // Barra_Radares is whether the main program shows the gadget's bar.
    TRadaresRuta Radares{nullptr};
    bool Barra_Radares = false;
    // The position whose properties the view-centre commands show.
    TPuntoCoord Coord_Propiedades;
    // Scales the zoom step of a held key.
    float Velocidad_Zoom = 1.0f;

    // ---- the online features (visor_cmd_online.cpp) ----------------------------------------------
    // The data download lists, the broadcast channels, and the track sharing with the Dropbox
    // transfer (which keeps the viewer's Dropbox connection).
    std::unique_ptr<TDescargasDatos> Descargas_Datos;
    std::unique_ptr<TCanalesBroadcast> Canales_Broadcast;
    std::unique_ptr<TComparteTrack> Envios_Online;
    void Solicita_Repintado() override { Solicita_Repintado(nullptr); }
    // The choice is the viewer's pending dialog: DlgStat and DlgTexto.
    void Espera_Eleccion(int codigo, const char* texto) override;
};

class TVisor_QuorvGPSPocket : public TVisor_QuorvGPS_Comun, public IVisorEngine, public IVisorDatos {
  public:
    TVisor_QuorvGPSPocket();
    ~TVisor_QuorvGPSPocket() override;

    // ---- what the engine interface forwards to the viewer ----------------------------------------
    using TVisor_QuorvGPS_Comun::Ejecuta_Comanda;
    void Ejecuta_Comanda(int comanda, const char* argumento) override {
        Ejecuta_Comanda(static_cast<TComandasQuorvGPS>(comanda), 0, argumento, -1);
    }
    void ReconnectGPS() override { TVisor_QuorvGPS_Comun::ReconnectGPS(); }
    IDC_QuorvGPS* Contexto_Mapa() override { return Dc; }
    bool SpeedRadarBar_Visible() override { return Barra_Radares; }
    // Navigation (visor_navegacion.cpp).
    using TVisor_QuorvGPS_Comun::Moving_Map_Goto_Waypoint;
    void Moving_Map_Goto_Waypoint(TBaliza& baliza) override;
    void Moving_Map_Goto_Itinerary() override { TVisor_QuorvGPS_Comun::Moving_Map_Goto_Itinerary(); }
    // The home destination, the recalculation and the simulation (visor_cmd_navegacion.cpp).
    // Fija_Home completes the place through the address search and, when that succeeds, makes it
    // the home destination (told in a message box when asked).
    void Fija_Home(const TGeoCode& lugar, bool mostrar);
    void SetHomePosition(const TGeoCode& lugar, bool flag) override { Fija_Home(lugar, flag); }
    void RecalculaRutaRouting() override;
    bool Simulate(TGeoCode& inicio, TGeoCode& destino, bool propiedades, bool reproducir,
                  bool conserva_nombres) override;

    // ---- slots the device layer overrides ------------------------------------------------------
    void Avisa_ObjetoSelecc() override;
    bool Avisa_EjecutaComanda(TComandasQuorvGPS id, const char* texto) override;
    bool Elimina_Objeto(TElementoGPS* e, int flag) override;
    bool Elemento_Conocido(const TElementoGPS* e, int flag) override;
    int Ejecuta_Comanda(TComandasQuorvGPS id, int pasa, const char* texto, int argumento) override;
    void Error_GPS(const char* texto) override;
    void GPS_Desconectado() override;
    void Cierra_Vista_Imagen() override;
    void Cierra_Vista_Texto() override;
    void Comanda_172() override;
    bool Avisa_Properties(TElementoGPS* e, int modo) override;
    bool Activa_CPU100() override;
    void Activa_Moving_Map(int modo) override;
    void Texto_Ninguno(DString& texto) override;
    void Restablece_Configuracion() override;
    bool Editando_Puntos() override { return Estado == ESTADO_EDITA_PUNTOS; }
    void SetEstado(int estado) override;
    int Mensaje_Tiempo_Real(int tipo, void* registro) override;
    void Conmuta_Moving_Map() override { Activa_Moving_Map(-1); }
    bool Modo_CPU100() override { return Modo_CPU100_Activo; }
    int Avisa_Listas(TElementoGPS* e, int codigo) override;
    bool Muestra_Imagen(TStringNomFitx& fichero, DString& error, const char* titulo, int modo) override;
    bool Muestra_Texto(const char* fichero, DString& error, const char* titulo, int modo) override;
    plat::TVentanaUI* Ventana_Principal() override;
    void Para_Detalle_Itinerario() override;
    void Avisa_DatosModif(TElementoGPS* e) override;
    void ActuChecks() override;
    void Pinta(bool rapido) override;
    bool Es_Ventana_Activa() override;
    void Modo_Arrastre() override;
    bool Estado_Edicion() override {
        return Estado != ESTADO_NORMAL && Estado != ESTADO_ELIGE_PUNTO_SIN_NORTE &&
               Estado != ESTADO_ELIGE_PUNTO_SIN_NORTE_MUEVE;
    }
    /* 75 */ virtual TElementoGPS* Busca_Elemento_Por_Fichero(const TStringNomFitx& fichero);
    /* 76 */ virtual void Envia_Mensaje(uint32_t mensaje, intptr_t parametro);

    // ---- element part overrides ----------------------------------------------------------------
    int ObtenHijos_Adv(VectorP<TElementoGPS>& out, TObtenHijosParams* params) override;
    int TieneHijos() const override { return 1; }
    TDibIGyMask* GetIcon(int& indice, TStringNomFitx& fichero) override;
    void Obten_Campos_Props(TCampos& campos) override;
    bool DeleteElement(TElementoGPS* e, int modo) override;
    TElementoGPS* LoadElement(TStringNomFitx& fichero) override;
    bool SetMenuPopup(TVectorComandas& menu, EFlagsContextMenuElemGPS flags, int v) override;

    // ---- IVisorEngine --------------------------------------------------------------------------
    TElementoGPS* Elemento() override { return this; }
    void Pon_Datos(IDatosEngine* datos) override;
    void Pon_Ventana(plat::TVentanaUI* ventana) override { Set_Ventana_Principal(ventana); }
    bool En_Play() override { return Modo_CPU100(); }
    void Msg_Timer_Play() override;
    void Borra_Thread_Start() override { Borra_Hilo_Inicio(); }
    void Ejec_QuorvGPS_API(uint32_t codigo, intptr_t palabra) override;

    // ---- IVisorDatos ---------------------------------------------------------------------------
    void Avisa_Datos_Modificados(TElementoGPS* elemento, int flag) override;
    void Repinta(int modo) override;
    bool Vista_Lista() override { return !Vista_Vacia(); }
    double Metros_Pixel() override;
    double Factor_Escala() override;
    double Zoom_Relativo() override { return TVisor_QuorvGPS_Comun::Zoom_Relativo(); }

    // ---- exported operations -------------------------------------------------------------------
    void Set_Datos(TDatos_QuorvGPS_Pocket* hub);
    void Set_Ventana_Principal(plat::TVentanaUI* ventana);
    void Actu_Pantalla();
    int Memoria_UI();
    void Borra_Hilo_Inicio();
    // Start-up (visor_inicio.cpp): stage 1 with a file given at start (or none), the map window's
    // size and a link or command text; stage 2 starts the start-up thread.
    void Carga_AutoOpen1(const char* fichero, int ancho, int alto, const DString& texto);
    void Carga_AutoOpen2();
    void Comprueba_Carpetas(bool crear);
    void Indexa_Mapas(TMonitorProc* monitor, bool forzar, bool escanear);
    // The body of the start-up thread.
    void Carga_Inicio_Hilo(TMonitorProc& monitor);
    TElementoGPS* GetConfigManager(DString& error, TComandasQuorvGPS id, const char* seccion);
    void Get_Lista_Elems(int tipo, VectorP<TElementoGPS>& lista);
    void Get_Lista_Elems_Campos(int tipo, TCampos& campos, DString& titulo);
    void Desplaza_Orden_Elements(int flag, TElementoGPS* e, int pasos);
    bool GetSelectedPos(TGeoCode& g);
    void GetContextMenuPolivData(TVectorComandas& menu, TEnumCampo campo);
    // The slow process of the language change; true.
    bool Cambia_Idioma_Lento(int idioma);
    // Waits up to 5 s for the storage card (not when ahora is set) and reports it.
    void SD_Changed(bool ahora);
    void PlayVarioStart(double valor, int a, int b);
    void PlayVarioStop();
    static void Texto_Version(DString& texto);
    static int GetVersionNumDll();
    static void Normaliza_Version(DString& texto);
    // The shell's open (visor_guardar.cpp): false with "file not found" in the error text when
    // Abre_Con_Shell refuses.
    bool ShellOpen(const TStringNomFitx& fichero, const char* parametros, DString& error);
    // Painting into the map gadget's context (visor_pintado.cpp).
    void RepintateI(IDC& destino, const TRectIG* rect, bool rapido);
    // Real-time (visor_tiempo_real.cpp).
    bool IsOkToRepaint();
    // The host's two screen points of the mobile: the north-up one, then the track-up one.
    void SetPixelPosMobile(TPointIG p, TPointIG p_track_up) override;
    void Paso_Temporizador(uint8_t& repinta);
    void Programa_Fin_CPU100(uint32_t ms);
    bool Paso_Animacion_Visor(uint32_t transcurrido, uint8_t& repinta);

    // ---- external-application requests (visor_api.cpp) ----------------------------------------
    // One coded request; 1, or for codes 19 and 20 the navigation's result. The text is emptied
    // except for 19 and 20.
    int Ejecuta_Peticion_API(int codigo, DString& texto);

    // ---- links, web pages, the status report, the viewer's fields (visor_enlaces.cpp) ----------
    // A "zelnor://navigateto/" link; true when it started a navigation.
    bool Abre_Link_Navegacion(const char* texto);
    void Abre_Fichero_Web(const char* url) override;
    // The status report archive beside the first data folder.
    void Crea_Informe_Estado();
    // The archive's name for a local time ("Zelnor_yyyymmdd_hhm_report.zip").
    static DString Nombre_Informe_Estado(const TTempsLocal& hora);
    bool Retorna_Val_Campo_Global2(TEnumCampo campo, TValCampo& valor, TParamsRetValCampo& p) override;

    // ---- painting steps (visor_pintado.cpp) ----------------------------------------------------
    void Prepara_Pintado();
    void Limpia_Fondo();
    void Pinta_Cielo_Visor(IDC_QuorvGPS& dc);
    void Pinta_Contenido(IDC_QuorvGPS& dc);
    void Pinta_Datos(IDC_QuorvGPS& dc);
    void Pinta_Texto_Pista(IDC_QuorvGPS& dc);
    void Pinta_Estado_Envio(IDC_QuorvGPS& dc);
    void Fin_Pintado(IDC_QuorvGPS& dc);

    // ---- element commands and context menus (visor_elementos.cpp) -------------------------------
    int Ejecuta_Comanda_Elemento(TComandasQuorvGPS id, TElementoGPS* e, int argumento, const char* texto,
                                 int extra) override;
    void Menu_Contextual(TVectorComandas& menu, EFlagsContextMenuElemGPS flags, TElementoGPS* e) override;
    // The engine interface's context menu of the map view or an element.
    void GetContextMenuMapa(TVectorComandas& menu, EFlagsContextMenuElemGPS flags, TElementoGPS* e) override {
        Menu_Contextual(menu, flags, e);
    }
    // The menu of a list page of the main program (kind 0 to 3, any other the element's own).
    void Get_Context_Menu_List(int tipo, TElementoGPS* e, TVectorComandas& menu);

    // ---- host dialogs and their answers (visor_dialogos.cpp) -----------------------------------
    // The engine interface's answers, with the host's arguments; each acts on DlgStat.
    void EndMessageBox(int boton);
    void EndAskRadio(int resultado, int indice);
    void EndInputText(int resultado, const char* texto);
    void EndProperties(TElementoGPS* e, int resultado);
    void EndLists(TElementoGPS* e, TElementoGPS* ignorado, TElementoGPS* elegido);
    void EndFileOpen(int resultado, const char* ruta, int indice_filtro);
    void EndAskGeoCode(int resultado, TGeoCode& geocode);
    // The queued dialog steps, last in first out.
    void Apila_Dlg(const TElemPilaDlgStats& paso);
    void Vacia_Pila_Dlg();
    // Whether the menus need rebuilding since the last call.
    bool RefreshMenu();
    float Escala_Mapa_Mas_Basto();
    // Centres the view on a position at the coarsest loaded map's scale, as the user's move.
    void Centra_Escala_Mapas(const TPuntoCoord& p);

    // ---- pointer input and map gestures (visor_puntero.cpp) ------------------------------------
    void MouseDown(int x, int y, int boton, double tiempo);
    void MouseMove(int x, int y, int boton, double tiempo);
    void MouseUp(int x, int y, int boton);
    void MouseDblClick(int x, int y);
    // The hit test; par: the point's index and its sign extension. A tap search skips what only a
    // deliberate press selects.
    TElementoGPS* Objeto_En_Punto(const TPointIG& p, int32_t par[2], bool solo_toque);
    TElementoGPS* Objeto_En_Punto(const TPointIG& p, int& subindice) override;
    // Hit test and focus on the result; false when nothing changed.
    bool SetFocus_Objeto_Coords(const TPointIG& p, bool solo_toque);
    void Selecciona_Elemento(TElementoGPS* e);
    void Borra_Punto_Seleccionado() override;
    // Zoom about a screen point (null: the centre) by steps of the wheel.
    void Zoom_Rueda(float pasos, const TPointIG* punto, float factor);
    void Construye_Pista(DString& texto, const TPuntoCoord& c);
    // The tap hint goes once it has shown ms, as the map page's messages go; true when it went.
    bool Caduca_Texto_Pista(uint32_t ms);
    // par[1] is set by the vector maps only (their feature's cell); -2 leaves it to the caller.
    TElementoGPS* Busca_En_Punto(const TPointIG& p, int32_t par[2], bool solo_toque);
    TElementoGPS* Movil_En_Punto(const TPointIG& p, float tolerancia);
    void Olvida_Consulta_Carta();

    // ---- dialog answer actions and destinations (visor_respuestas.cpp) -------------------------
    // A new waypoint in a waypoint list (the current file when the list is gone), a copy of the
    // source when given, its properties page opened; -1.
    int Nueva_Baliza_GeoCode(TElementoGPS* lista, const TPuntoCoord& p, TBaliza* origen);
    // A one-point track at the last pointer position, being edited; false without a position.
    bool Nuevo_Track_Punto(TElementoGPS* e, const char* nombre);
    void Nuevo_Fichero_Balizas(const char* nombre);
    void Nueva_Ruta(const char* nombre);
    // Degrees; a turn off north makes the moving map track-up.
    void Fija_Rotacion_Mapa(const char* texto);
    // Threshold n of the current mobile, in the user's distance unit; under 1 m changes nothing.
    void Fija_Umbral_Movil(int n, const char* texto);
    void Guarda_Capas(TElementoGPS* e);
    void Ordena_Balizas_GeoCode(TElementoGPS* e, const TPuntoCoord& p);
    // The demonstration of the pending code (26 on-road, 33 off-road).
    void Inicia_Demo();
    // The on-road demonstration's destination: the end of the demo drive.
    TPuntoCoord Destino_Demo();
    void Aplica_Cambio_Idioma(int n);
    void Cambia_Idioma(int idioma) override;
    void CambiaIdioma(int idioma) override;
    void Moving_Map_Goto_Geocode(const TGeoCode& lugar) override;
    bool Ir_A_Geocode(const TGeoCode& lugar);
    void Moving_Map_Goto_Punto(const TPuntoCoord& p, const char* etiqueta);
    bool ReCalcula_Coord_Geocode(TGeoCode& lugar) override;
    // The engine's nearby POIs: of a category element (none: the maps' category layers) or of a
    // category number; the places found as geocodes, the layers as elements (not owned).
    bool GetProximityPOIS(int tipo, TElementoGPS* elemento, int a, const TGeoCode& lugar, const char* texto,
                          VectorP<TElementoGPS>& elementos, Vector<TGeoCode>& lugares) override;
    bool GetProximityPOIS(int tipo, int a, int capa, int b, int c, const TGeoCode& lugar, const char* texto,
                          VectorP<TElementoGPS>& elementos, Vector<TGeoCode>& lugares) override;
    // A vector map for that kind of search (2 POIs, 3 addresses, 4 names) loaded or opened, the
    // named one when given; the caller tells the user when there is none.
    bool Carga_Mapa_Vectorial_Routing(int tipo, const char* fichero) override;
    bool SetDefaultCountry(const DString& pais) override;
    bool GetLastSimulateGeocodes(TGeoCode& inicio, TGeoCode& destino) override;

    TDatos_QuorvGPS_Pocket* Datos_Pocket = nullptr;  // not owned
    IDC_ZazadoROR Dc_Pocket;
    plat::TVentanaUI* Ventana = nullptr;  // not owned
    TImagenIG Imagen;
    std::atomic<bool> Mapas_Indexados{false};  // set by the start-up thread
    uint32_t Fin_CPU100 = 0;
    std::atomic<bool> Modo_CPU100_Activo{false};  // read by the cell cache's loader threads
    uint32_t Tick_CPU100 = 0;
    std::unique_ptr<TConfigManagerMain> Config_Manager;
    std::unique_ptr<TAlarmsManager> Alarmas;
    std::unique_ptr<TThreadStart> Hilo_Inicio;
    int32_t Modo_3D_Guardado = -1;
    TCieloFondo Cielo;
    TCronometro Cronometro_Pintado;
    int32_t Tiempos_Pintado[11] = {};
    // The last run of the screen keeping; 0: never.
    uint32_t Tick_Actu_Pantalla = 0;
    bool Actu_Pantalla_Hecho = false;
    // What the external-application channel answers with.
    IDatosEngine* Datos_Engine = nullptr;  // not owned
    TEstadoAPI Estado_API;
    // A press waits for its release.
    uint8_t Puntero_Abajo = 0;
    // How long the last hit test took, in milliseconds.
    int64_t Duracion_Busqueda = 0;

    // ---- view navigation commands the engine interface forwards (visor_cmd_vista.cpp) ----------
    void CursorFlechas_KeyUp(int tecla, int b) override;
    bool Cursor_Flechas(TPointIG& p) override;

    // ---- the online features (visor_cmd_online.cpp) ----------------------------------------------
    bool Lista_Descargas(int) override;
    // The catalogue scanned again after new files: the scan flag cleared first.
    void Indexa_Mapas() override;

    // ---- the relief and recentring questions the engine forwards, the viewer's progress field ---
    bool IsReal3DPosible() override { return Relieve_Disponible(); }
    // The mode the map page's 2D/3D buttons and toast show: a view tilting down is 2D already.
    int Get3DMode() override { return Modo_3D_Visible(); }
    // The wheel's notches (their sign) zoom about the pointer's screen point.
    void ZoomWheel(int pasos, TPointIG punto, double factor) override {
        Zoom_Rueda(static_cast<float>(pasos), &punto, static_cast<float>(factor));
    }
    void PauseMovingMapCentering(bool pausa) override { Centrado_Pausado = pausa; }
    // Field 2206: the route calculation's progress (true), else the start-up thread's (false).
    bool Progreso_Trabajo(TValCampo& valor);
};

// A command's action at one of the two levels (the device's or the common one); the command
// parts install theirs. Pon_Accion_Comanda answers the action it replaces; null removes one.
using TAccionComanda = int (*)(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS id, const char* texto, int argumento);
TAccionComanda Pon_Accion_Comanda(TComandasQuorvGPS id, bool dispositivo, TAccionComanda f);
// Whether a command has a state rule and no action at either level: it shows a state that no run
// changes.
bool Solo_Estado_Comanda(TComandasQuorvGPS id);
// What a command's state rule reads and writes: the record (preset plain, shown and enabled) and
// the state query's common values. The protocol is the main connection's, null without one.
class TProtocolo;
struct TEstadoComanda {
    int estilo = 0;
    int marcada = 0;
    uint8_t visible = 1;
    uint8_t activa = 1;
    bool vista_vacia = false;
    bool editable = true;
    TProtocolo* protocolo = nullptr;
    const char* texto = "";  // never null
};
using TReglaEstado = void (*)(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS id, TEstadoComanda& e);
// The state rule of a number; answers the rule it replaces, null removes one.
TReglaEstado Pon_Regla_Estado(TComandasQuorvGPS id, TReglaEstado f);
// The command parts install their actions and state rules here, once per process.
void Instala_Comandas_Visor();
// One action (at the device or the common level) and one state rule for each number; a null one
// is left as it is.
void Registra_Comandas(std::initializer_list<int> ids, bool dispositivo, TAccionComanda accion,
                       TReglaEstado regla);
// The actions and state rules of the view navigation commands (visor_cmd_vista.cpp) and of the
// moving-map, track-log and receiver commands (visor_cmd_movil.cpp).
void Instala_Comandas_Vista();
void Instala_Comandas_Movil();
// The element, list and file commands (visor_cmd_elementos.cpp).
void Instala_Comandas_Elementos();
// The navigation, routing and replay commands (visor_cmd_navegacion.cpp).
void Instala_Comandas_Navegacion();
// The broadcast and Dropbox commands (visor_cmd_online.cpp).
void Instala_Comandas_Online();
// The attachment playback that the selection's command plays through (container, playback kind,
// message for the user, index or mode); true when something played. The viewer's own player
// plays unless another is installed (tests record); null puts the own one back. Answers the
// player it replaces.
using TReproductorAdjuntos = bool (*)(TVisor_QuorvGPS_Comun& v, TContenedor* c, int tipo, DString* mensaje,
                                      int indice);
TReproductorAdjuntos Pon_Reproductor_Adjuntos(TReproductorAdjuntos f);
// The display, device and sound commands (visor_cmd_pantalla.cpp) and the demonstration, test
// and diagnostic commands (visor_cmd_demo.cpp).
void Instala_Comandas_Pantalla();
void Instala_Comandas_Demo();
// Plays through the installed player, else the viewer's own; false when nothing played.
bool Reproduce_Con_Reproductor(TVisor_QuorvGPS_Comun& v, TContenedor* c, int tipo, DString* mensaje, int indice);
// The process-wide state of the command layer back to its start (the last selection check).
void Reinicia_Estado_Comandas();
// The tick of the last check whether the hub's selected element is still known (0: none yet).
uint32_t Tick_Comprobacion_Seleccion();
// The address search that finds a place's position (the first result); none until the maps'
// search is installed. Answers the one it replaces.
using TBuscaGeoCode = bool (*)(const TGeoCode& pregunta, TGeoCode& resultado);
TBuscaGeoCode Pon_Busca_GeoCode(TBuscaGeoCode f);
// The application's title, the caption of the viewer's message boxes.
DString Titulo_Aplicacion();
// The engine's single viewer while it exists (null otherwise).
TVisor_QuorvGPSPocket* Visor_Actual();
// Installs the viewer's factory in the engine (null-safe to call twice); Retira_Visor restores the
// bare root element.
void Instala_Visor();
void Retira_Visor();

// ---- the waypoint-file commands on one element and the remote-map caching -----------------------
// 403 (close or save), 406 (save the waypoint files) and 407 (save as) on the waypoint file of the
// element, the active one without an element (visor_cmd_elementos.cpp); 1.
int Comanda_Fichero_Balizas(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS id, TElementoGPS* e);
// The remote-map caching's request and body: viewer/visor/cachea_mapas.h.
