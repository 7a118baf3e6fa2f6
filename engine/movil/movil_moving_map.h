// TDatosMovilMovingMap: one moving object on the map: the user's own GPS position, a replayed or
// simulated position, or a remote mobile of the fleet. The fleet object (TControlFlota) creates it
// as its child element and hands it every fix; the mobile turns fixes into a filtered position with
// speed and course, keeps the recent fixes as a short track, follows a route or a target, records
// its automatic track log, names and draws itself and feeds the live-tracking sender.
//
// Threads: the intake runs on the thread that delivers fixes, painting and field values on the main
// window's thread. recentFixes, the track log and the followed route are read and changed under
// element blocks (TThreadBlockElem) with the labels "MMap:...".
#pragma once
#include <cstdint>

#include "base/dates/temps.h"
#include "base/geometry/rect_ig.h"
#include "base/numeric/vectores.h"
#include "base/strings/dstring.h"
#include "comms/gps/datos_gps.h"
#include "elements/model/elemento_gps.h"
#include "elements/waypoints/baliza.h"
#include "geodesy/proyeccion_handle.h"
#include "geodesy/punto_coord.h"
#include "geodesy/sun_position.h"
#include "graphics/icons/dib_ig_mask.h"
#include "tracks/punt_vol.h"
#include "tracks/vol_gps.h"

class IDCcoord;
class TControlFlota;
class TDatos_QuorvGPS;
class TDibIGformat;
class TGeoCode;
class TObjeto3D;
class TTrackRutaBase;
class TTElementoGPS_Sels;
struct TParamsSubTDib;

// Trip counter kinds (index into tripCounters).
enum : int32_t {
    kContadorParcial = 0,         // partial odometer, m
    kContadorTotal = 1,           // total odometer, m
    kContadorTotalB = 2,          // second total odometer, m
    kContadorAscenso = 3,         // ascent, m
    kContadorDescenso = 4,        // descent, m
    kContadorReservado = 5,       // kept free
    kContadorVelocidadMedia = 6,  // average-speed distance, m, with its start time
    kContadorCO2 = 7,             // CO2 total, kg
    kContadorCO2Parcial = 8,      // CO2 partial, kg
    kNumContadores = 9
};

// One trip counter of a mobile; its value survives a restart through a setting of "TiempoReal".
struct TContadorMovil {
    int32_t kind = 0;
    float value = 0;
    float savedValue = 0;   // value when it was last written to its setting
    float total = 0;        // sum of every step added, never decreased
    uint8_t countDown = 0;  // steps are subtracted from value
    TTempsUTC start;        // null until the first step
    float pendingClimb = 0;
    float pendingDrop = 0;

    // Sets the kind, clears the rest, and loads the value from its setting (keep) or clears the
    // setting (not keep); savedValue = value.
    void Carga_Contador(int tipo, bool keep);
    // Writes the counter to its setting.
    void Guarda_Contador(bool reset);
    void Reset_Contador();
    // One fix step: distance, climb (m) and speed (m/s).
    void Suma_Paso(float distancia, float subida, float velocidad);
    // The value to show.
    float Valor() const;
    // Average rate since start, the pause (s) taken off.
    double Media(double pausa) const;
};

// Sums of the positions taken while the mobile stands still.
struct TPromedioParado {
    double sumLon = 0;
    double sumLat = 0;
    int32_t count = 0;
};

// The calculated road route whose itinerary the mobile follows.
struct TEstadoRuta {
    TTrackRutaBase* calcRoute = nullptr;  // not owned
    int32_t calcRouteIndex = -1;
    uint8_t calcRouteFlag = 0;
};

// The file of the symbol pictures of the mobiles, below the program folder.
constexpr const char* kZipSimbolosMovil = "symbols/movingmap.zip";

// Whether an identifier from outside may name a log file: not empty, at most 64 bytes, no path
// separator, no "..", no control character and no leading dot.
bool Id_Valido_Nombre_Log(const DString& id);
// An identifier as a key of the "Vehicles" settings: "%", "[", "]", "=", line breaks, a leading ";"
// and trailing blanks written as "%" and two hex digits, so that no identifier can break the
// settings file or share a key with another.
DString Clave_Vehiculo(const DString& id);

class TDatosMovilMovingMap : public TElementoGPS, public IMovilTrack {
  public:
    TDatosMovilMovingMap(TDatos_QuorvGPS* hub, TControlFlota* flota);
    ~TDatosMovilMovingMap() override;
    TDatosMovilMovingMap(const TDatosMovilMovingMap&) = delete;
    TDatosMovilMovingMap& operator=(const TDatosMovilMovingMap&) = delete;

    // ---- element operations ------------------------------------------------------------------
    void Nom__Elemento(DString& texto) override;
    // Grows the rectangle by the current position once the mobile is active and holds a fix.
    bool Incre_Extremos(TRectCoord& r) override;
    int ObtenHijos_Adv(VectorP<TElementoGPS>& out, TObtenHijosParams* params) override;
    TDibIGyMask* GetIcon(int& indice, TStringNomFitx& fichero) override;
    void Obten_Campos_Props(TCampos& campos) override;
    bool Campo_Global_Editable(TEnumCampo campo) const override;
    bool Modifica_Campo_Global2(TEnumCampo campo, TValCampo& valor, DString& error) override;
    // The value of a data field (campos_movil.cpp); false when the mobile has no answer.
    bool Retorna_Val_Campo_Global2(TEnumCampo campo, TValCampo& valor, TParamsRetValCampo& p) override;
    bool Get_Lista_Campo(IDCcoord* dc, TEnumCampo campo, VectorP<TValCampo>& lista) override;
    bool Visible_Modificable() override { return true; }
    void SetViewedPos(const TPuntoCoord& p) override;
    bool SetMenuPopup(TVectorComandas& menu, EFlagsContextMenuElemGPS flags, int v) override;

    // ---- the mobile's own virtual operations --------------------------------------------------
    // The replayed track; none for a plain mobile.
    virtual TTrackRutaBase* Track_Reproducido();
    // The symbol picture's name.
    virtual DString Nom_Bitmap();
    // The 3D model file.
    virtual TStringNomFitx Path_Icono3D();
    // The name shown in lists.
    virtual void Nombre_Movil(DString& texto);

    // ---- the recording track's view of the mobile ---------------------------------------------
    bool Visible() const override;
    int Modo_Aberracion() const override { return sourceKind == 3 ? 3 : 0; }

    // ---- position intake ----------------------------------------------------------------------
    // Takes one fix; true when a new epoch was stored and the navigation computation succeeded.
    bool Anyade(bool force, const TDatosGPSActual& fix);
    bool Acepta_Posicion(TPuntVol& p);
    // Lets the device clock follow the fix's GPS time.
    void Ajusta_Hora_GPS(const TDatosGPSActual& fix);

    // ---- navigation state ---------------------------------------------------------------------
    // The position to show; choice bits: 1 may snap to the route, 2 may use the road magnet.
    void Ultimo(TPuntoCoord& p, int choice = 0, bool useViewed = false, bool useGround = false);
    // The last point of recentFixes.
    TPuntVol UltimoV();
    TPuntoCoord Destino_Pos();
    bool CalculaNavegacion(int& step, int advance = 0);
    void Avanza_Navegacion(int advance);
    void Repite_Aviso(bool arrived);
    void Anuncia_Baliza(TBaliza* baliza, bool arrived, float distancia);
    // The extrapolation along the route between fixes: the route position was moved.
    bool Extrapola(uint32_t ms, int& code);

    // ---- navigation start and reset -----------------------------------------------------------
    void Reset_Navegacion();
    void Ini_Navegacion(TBaliza* w);
    void Ini_Navegacion(TTrackRutaBase* r, int index);
    void Set_Posicion_En_Ruta(TTrackRutaBase* calculada, int index);
    bool Hay_Navegacion();
    bool Hay_Punto_Anterior();
    bool Hay_Punto_Siguiente();
    // Slot n (16 bytes) of the followed route's position cache; none.
    const void* Cache_Poi_Ruta(int n);

    // ---- automatic track log ------------------------------------------------------------------
    void Inicia_Movil(int source, TVolGPS* track);
    bool Asigna_Track(TVolGPS* track);
    bool Grabando();

    // ---- trip counters ------------------------------------------------------------------------
    void Carga_Contadores(bool keep);
    void Guarda_Contadores();

    // ---- field values (campos_movil.cpp) ------------------------------------------------------
    // The field's value without the exception guard of Retorna_Val_Campo_Global2.
    bool Valor_Campo(TEnumCampo campo, TValCampo& valor, TParamsRetValCampo& p);
    // The speed limit shown (m/s): the road's, or the user's "UserMaxSpeed" (km/h) when that is
    // set and lower or the road has none; negative when there is none.
    double Limite_Velocidad();
    // Depth k (0 here, 1 the next route waypoint, 2 anchorPosition) from the loaded marine charts,
    // at most every 3 s and only for boats ("Vehicle_Type" 3).
    void Refresca_Profundidad(int k, const TPuntoCoord& pos);

    // ---- symbols and vehicles -----------------------------------------------------------------
    void Carga_Icono();
    // True when the parent fleet holds more than one mobile.
    bool Varios_Moviles();
    void Guarda_Vehiculo();
    void Carga_Vehiculo();
    // The vehicle text of the mobile ("A" + fleetId, then the property words, each ended by "*").
    DString Texto_Vehiculo();
    // One property word; prefixed words (from remote fixes) carry 6 characters before the "X".
    void Aplica_Propiedad(const DString& word, bool prefixed);
    // The texts a fix carries: property text and name text.
    void Textos_Fix(const TDatosGPSActual& fix);
    void Pinta_Icono(const TPointIG& p, IDCcoord& dc, float angle);
    void Pinta_BMP_Extra(IDCcoord& dc, const char* name);
    float Angulo_Icono(float course, float reference);
    float Rumbo_Mostrado();
    // Reads extraFile into symbolImage (a bare name from the symbols folder); none when that fails.
    void Lee_Imagen_Extra();

    // ---- painting (pintura_movil.cpp) ----------------------------------------------------------
    // The target line, the symbol (picture, cross or 3D model), the name and, in 2D, the overlays;
    // true when the mobile was drawn.
    bool Pinta(IDCcoord& dc, bool selected, bool showNames);
    // The selection circle when the selection record has bit value 2.
    void Pinta_Elemento(IDCcoord& dc, TParamsSubTDib* params, TTElementoGPS_Sels* sels) override;
    // What the view follows (i: 1 asks the ground altitude; e: the replay's time offset, ms): the
    // position shown, the course shown, stopped and the speed; nothing without a fix kind.
    bool GetCoordsView(int i, TPuntoCoord& p, float& a, bool& b, float& c, int& d, int e, float& f) override;
    // The still averager's mean position, else the position shown.
    void Posicion_Promediada(TPuntoCoord& p);
    // The lower of speed and the recent fixes' average speed over 5 s.
    float Velocidad_Vista();

    // ---- overlays (overlays_movil.cpp) ----------------------------------------------------------
    // The fixed ring: true when it was drawn.
    bool Pinta_Anillo_Fijo(IDCcoord& dc);
    // The distance rings: false when one of them lies on the fixed ring.
    bool Pinta_Anillos_Variables(IDCcoord& dc);
    void Pinta_Linea_Proa(IDCcoord& dc);
    void Pinta_Radio_Giro(IDCcoord& dc);
    void Pinta_Vectores(IDCcoord& dc);
    void Pinta_Linea_Elastica(IDCcoord& dc);
    // The screen rotation, radians.
    float Angulo_Pantalla();
    // Whole seconds since the last intake.
    double Segundos_Sin_Datos();
    static TRectIG Rect_Centrado(const TPointIG& p, int halfWidth, int halfHeight);
    // The on-screen direction of the course: 0 to the right, counter-clockwise positive.
    float Theta_Pantalla(IDCcoord& dc);

    // ---- live tracking, home and segments -----------------------------------------------------
    void Envia_Posiciones(const TPuntVol& actual, int& step);
    void Marca_Home();
    void Nuevo_Tramo();
    void Color_Tramo();
    void Estilo_Tramo();

    // ---- members in declaration order ---------------------------------------------------------
    int32_t sourceIndex = 0;
    TVolGPS* trackLog = nullptr;  // not owned: the hub's track set holds it
    uint8_t intakeFlag = 0;
    uint8_t hasPosition = 0;
    int32_t sourceKind = 0;             // 0 receiver, 3 replay or simulation
    TDibIGyMask* symbolIcon = nullptr;  // not owned: the icon cache holds it
    float speed = 0;                    // m/s
    uint8_t stopped = 0;
    float bearing = 0;  // radians
    float compassHeading = -1.0f;
    float routeBearing = -1.0f;
    float roadBearing = -1.0f;
    uint8_t accelWanted = 0;
    float accel = 0, accelPrev = 0, accelPrev2 = 0;
    int32_t accelTrend = 0;
    float accelComp2 = 0, accelComp1 = 0;
    TPuntoCoord snappedPosition;
    TPuntoCoord referencePoint;
    TPuntoCoord viewedPosition;
    uint32_t viewedTick = 0;
    TVolGPS recentFixes;
    TPointIG screenPos;
    vector3D screenVector;
    TPuntoCoord anchorPosition;
    DString fleetId;
    DString label;
    TStringNomFitx symbolFile;
    TDatosGPSActual lastFix;
    TGeoCode* geocode = nullptr;  // owned
    TTempsUTC lastSentTime;
    TTempsUTC lastMovingTime;
    double trackStopTimeAtStop = 0;
    TTempsUTC stopStart;
    uint8_t lastReceiver = 0;
    DString vehicleText1, vehicleName, vehicleText2, vehicleText3;
    DString vehicleText4;
    TElementoGPS* extraElement = nullptr;  // owned
    TStringNomFitx extraFile;
    TDibIGformat* symbolImage = nullptr;  // owned
    TContadorMovil tripCounters[kNumContadores];
    TPromedioParado stillAverager;
    float maxAltitude = 0;
    float maxSpeed = 0;
    int32_t lastSavedMinute = 0;
    TPuntVolPromedio pointAverager;
    TTrackRutaBase* route = nullptr;  // not owned
    TEstadoRuta routeState;
    TBaliza* target = nullptr;      // not owned: targetCopy or the single destination
    TBaliza* targetSlot = nullptr;  // not owned
    TBaliza targetCopy;
    TBaliza* homeWaypoint = nullptr;           // owned
    TElementoGPS* positionWaypoint = nullptr;  // owned
    float routeIndex = -1.0f;
    float routeDistance = -1.0f;
    float routeDistanceShown = 0;
    int32_t offCourseCount = 0;
    uint8_t navOption = 0;
    TTempsUTC offCourseSince;
    float distToRoute = -1.0f;
    uint8_t bearingLocked = 0;
    uint32_t searchHoldUntil = 0;
    uint32_t lastIntakeTick = 0;
    uint32_t lastSpeedWarnTick = 0;
    float distToNext = -1.0f;
    float distToEnd = -1.0f;
    float onRoadChangeDist = 0;
    float routeClimb[3] = {-10.0f, -10.0f, -10.0f};
    float depths[3] = {-10.0f, -10.0f, -10.0f};
    double timeToNext = -1.0, timeToEnd = -1.0;
    double cruiseTimeToNext = -1.0, cruiseTimeToEnd = -1.0;
    float bearingToNext = -1.0f;
    TSunPosition sun;
    uint8_t jumpRejected = 0;
    TPuntVol rejectedFix;
    TDatos_QuorvGPS* hub = nullptr;  // not owned
    TObjeto3D* model3D = nullptr;    // owned
    TDibIGyMask icon;
    DString iconName;
    uint8_t trackLogNewSegment = 1;
    uint8_t hasData = 0;
    TTempsUTC lastPaintTime;
    TTempsUTC lastTrackSave;
    TProyeccionStock projection{2};
    uint32_t lastLocateTick = 0;
    // The elastic line's end on the screen; the line is drawn only once something set it.
    TPointIG elasticEnd{0, 0};
    uint8_t elasticEndSet = 0;
    // The 3D model failed to read: it is not tried again.
    uint8_t model3DFailed = 0;

    // ---- navigation: what the route following adds ------------------------------------------
    // The route waypoint targetCopy was last taken from (not owned): it is copied again only when
    // the next waypoint changes, so that the proximity warnings it consumes are not renewed.
    TBaliza* targetSource = nullptr;
    // The view's timer step between fixes: the extrapolation since the last location.
    bool Timer_Play();
};
