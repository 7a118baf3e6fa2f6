// TControlFlota: the engine's fleet object, the one place that knows every moving object on the
// map. It owns the mobiles (the own GPS position, a replay and the remote mobiles whose fixes come
// from a fleet or live-tracking source), starts and stops the three real-time source threads, takes
// every fix they deliver and hands it to the right mobile, chooses the current mobile (the one the
// view follows and the commands apply to) and forwards the view's commands to it.
//
// Threads: Nueva_Posicion and Set_DatosGPSActual run on the thread that delivered the fix, the rest
// on the main window's thread. One recursive lock guards the vector of mobiles and the indexes; the
// delivery holds it for the whole intake, so no mobile can be deleted under a running intake. No
// mobile is deleted on the delivering thread: a remote mobile without a log is restarted in place.
#pragma once
#include <cstdint>
#include <memory>

#include "base/containers/vector_templates.h"
#include "base/dates/temps.h"
#include "base/threads/critical_section.h"
#include "comms/gps/datos_gps.h"
#include "elements/geocode/lista_geocodes.h"
#include "elements/model/elemento_gps.h"
#include "engine/alarmas/alarma_campo.h"
#include "engine/movil/movil_moving_map.h"

class IDCcoord;
class IFuenteTiempoReal;
class TDatos_QuorvGPS;
class TEventoGPS;
class TVolGPS;

// The outside position source: the NMEA sentences an outside application hands the viewer. Its
// fixes feed the own mobile (source 0) as a receiver's would, or, when it does not feed the
// moving map, only become that mobile's last fix.
struct TFuenteExterna {
    bool activa = false;
    DString protocolo;
    DString nombre;
    bool moving_map = true;
    TDatosGPSActual fijo;
};

class TControlFlota : public TElementoGPS {
  public:
    static constexpr int kNumFuentes = 3;
    // The first port setting that makes the default mobile a simulation.
    static constexpr int kPuertoSimulacion = -104;
    // The first port setting holds the simulation value.
    static bool Puerto_Simulacion();

    TControlFlota(TElementoGPS* padre, TDatos_QuorvGPS* hub);
    ~TControlFlota() override;
    TControlFlota(const TControlFlota&) = delete;
    TControlFlota& operator=(const TControlFlota&) = delete;

    // ---- element operations ------------------------------------------------------------------
    // Saves every track log, deletes the mobiles and makes the default ones again.
    void Vacia() override;
    bool Retorna_Val_Campo_Global2(TEnumCampo campo, TValCampo& valor, TParamsRetValCampo& p) override;
    bool Incre_Extremos(TRectCoord& r) override;
    int ObtenHijos_Adv(VectorP<TElementoGPS>& out, TObtenHijosParams* params) override;
    TElementoGPS* ObtenHijoSelect() override;
    int TieneHijos() const override;
    TDibIGyMask* GetIcon(int& indice, TStringNomFitx& fichero) override;
    bool Busca_Elemento_GPS(const TElementoGPS& e) const override;
    // The remote text commands of a fleet server or an external application ("2" the number of
    // mobiles, "3,<index>" a mobile's position and names, "8" the source state); the reply is
    // emptied first. Others answer "Error: command unknown:" and the whole command.
    void Respuesta_Comando(const char* comando, DString& respuesta);

    // ---- field alarms (alarmas_flota.cpp) ------------------------------------------------------
    // The alarms in use are listed in "TiempoReal"/"Activated_Alarms"; each keeps its settings
    // string in "Alarms" under its field id. All run on the main window's thread.
    void Carga_Alarmas();
    // The alarm of a field, or none; reads the alarms on first use.
    TAlarmaCampo* Busca_Alarma(int campo);
    // The alarm of a field, made (with its settings read) when missing.
    TAlarmaCampo* Alarma_Campo(int campo);
    // Writes every alarm, drops those with both directions off and rewrites "Activated_Alarms".
    void Guarda_Alarmas();
    // Marks the value as alarmed when its field's alarm holds (the depth fields also below the
    // boat's draught) and, with sound, queues the alarm's sound when its interval has passed.
    // Without metric the value is in the user's unit of the field.
    void Comprueba_Alarma(int campo, TValCampo& valor, bool metrico, bool sonido);
    // Every alarm against the current mobile's metric values, with sound.
    void Comprueba_Alarmas();

    VectorP<TAlarmaCampo> alarms{10, 10, true};
    uint8_t alarmsLoaded = 0;

    // ---- mobiles -----------------------------------------------------------------------------
    int Num_Moviles() const;
    // The mobile at an index; none outside.
    TDatosMovilMovingMap* Movil(int i);
    void Crea_Moviles_Defecto();
    // A new remote mobile of the source; its index.
    int Anyade_Movil_Remoto(int source, const DString& id);
    void Elimina_Movil(TDatosMovilMovingMap* movil);
    void Para_Reproducciones();
    // The replay mobile at the simulation index (0 under the simulation port, else 1), made there
    // when that index holds none, replaying the track; it becomes active and current.
    TDatosMovilMovingMap* Activa_Simulacion(TTrackRutaBase* track);
    // The replay mobile of a track (the last one that replays it), made at selectedSource (appended
    // when none is selected) when there is none; it becomes active, and current when asked.
    TDatosMovilMovingMap* Activa_Reproduccion(TTrackRutaBase* track, bool actual);
    // The mobile that is the element, or whose track log or "Home" waypoint it is; none.
    TElementoGPS* Busca_Movil(const TElementoGPS* e) const;
    // The track log of a mobile of the fleet; none.
    TElementoGPS* Track_Movil(const TElementoGPS* movil) const;

    // ---- sources and threads -----------------------------------------------------------------
    void Activa_Fuente(int kind, TEventoGPS* param);
    void Inicia_Fuente(int kind, TEventoGPS* param);
    // Stops the thread of a kind (every kind when negative) and waits until it has ended.
    void Para_Threads_TiempoReal(int kind, int arg = 0);
    void Para_Moving_Map(int kind);
    void Para_Todo();
    // Appends every mobile's track log to its file, as emptying the fleet does.
    void Guarda_Logs();
    bool Fuente_Activa(int kind);
    // The NMEA sentences the kind's running thread has handled to the end; 0 when none runs.
    uint32_t Sentencias_Tratadas(int kind);
    bool Hay_Movil_Activo();
    bool Hay_Movil_Con_Datos();
    bool Movil_Activo_Sin_Seleccion();
    bool Moving_Map_Activo();
    bool GetStaticNavigation();
    // The settings page's static-navigation switch, kept with the navigation state.
    void Set_Navegacion_Estatica(bool activa) { staticNavigation = activa; }
    // The status code of the moving-map source (0 none, 2 to 5 the receiver's state, 6 selected).
    int Estado_Fuente();
    // The moving-map source's last record: its real-time thread's, else the fleet's current fix.
    TDatosGPSActual Fijo_Fuente();

    // ---- fix delivery (on the delivering thread) ---------------------------------------------
    bool Nueva_Posicion(int source, const TDatosGPSActual& fix);
    void Set_DatosGPSActual(const TDatosGPSActual& fix);
    // The index of the mobile for a fix; negative when none could be made.
    int Busca_O_Crea_Movil(int source, const DString& id, bool startLog, const TTempsUTC& time);

    // ---- current mobile and positions --------------------------------------------------------
    TDatosMovilMovingMap* Movil_Actual();
    int Indice_Movil_Actual();
    void Set_Movil_Actual(int index);
    void Selecciona_Movil(TDatosMovilMovingMap* movil);
    TDatosMovilMovingMap* Movil_Propio();
    int Movil_Mas_Reciente();
    void Elige_Movil_Activo();
    TDatosMovilMovingMap* Get_Movil_Simulando();
    // The mobile the outside source feeds, made when missing; -1 when none.
    int Busca_Movil_Fuente();
    void Posicion_Actual(TPuntoCoord& p);
    void Ultima_Posicion_Recibida(TPuntVol& p);
    void Posicion_Pintada(TPuntoCoord& p);
    int Movil_En_Pantalla(IDCcoord& dc, float tolerance, const TPointIG& point);
    int Indice_Movil_De_Track(const TVolGPS* track);
    void Textos_Posicion(DString& format, DString& xLabel, DString& yLabel, DString& x, DString& y);

    // ---- automatic track log -----------------------------------------------------------------
    // The log's file name; false when the own mobile continues the previous log of the day.
    bool Nombre_Log(TDatosMovilMovingMap& movil, TStringNomFitx& nombre);
    // A remote mobile's log name in the logs folder; false when its identifier may not name a file.
    bool Nombre_Log_Remoto(const TDatosMovilMovingMap& movil, TStringNomFitx& nombre);
    // The logs folder ("Recorded_Tracks3"; a relative one lies in the data folder), made when missing.
    TStringNomFitx Carpeta_Logs();
    void Nueva_Posicion_Movil(int source, TDatosMovilMovingMap& movil, const TTempsUTC& time);
    void Divide_Track_Actual();
    void Borra_Tramo_Actual();

    // ---- trip counters, maxima and chronometer of the current mobile --------------------------
    void Reset_Contador(int kind);
    void Reset_Altura_Maxima();
    void Reset_Velocidad_Maxima();
    // Stop time (2474) and stop and moving time (2475).
    void Reinicia_Parcial();
    void Reinicia_Parcial_Marca();
    void Reinicia_Cronometro();
    void Reset_Todo();
    bool Get_Umbral_Movil(int kind, float& value, bool& countDown);
    void Set_Umbral_Movil(int kind, float value, bool countDown);
    // The job of the engine's beat every 60 s.
    void Guarda_Acumulados();

    // ---- navigation --------------------------------------------------------------------------
    void Para_Navegacion();
    TBaliza* Siguiente_Baliza_Ruta();
    void Set_Posicion_En_Ruta(TTrackRutaBase* calculada, int index);

    // ---- segments of the current mobile's log ------------------------------------------------
    void Color_Tramo();
    void Estilo_Tramo();

    // ---- painting and notifications ----------------------------------------------------------
    void Pinta_Moviles(IDCcoord& dc);
    void Pinta_Estado_Envio(IDCcoord& dc, int x, int y);
    // Told before an element is deleted, so that no mobile keeps pointing at it.
    void Elemento_Borrado(TElementoGPS* e);

    // The lock of the mobiles and indexes (recursive).
    const TCriticalSectionKVX& Cerrojo() const { return lock; }

    // ---- members in declaration order --------------------------------------------------------
    VectorP<TDatosMovilMovingMap> mobiles{10, 10, true};
    TTempsUTC lastFixTime;
    TDatosGPSActual currentFix;
    uint8_t hideMobiles = 0;
    TDatos_QuorvGPS* hub = nullptr;  // not owned
    int32_t currentMobile = -1;
    int32_t selectedSource = -1;
    uint32_t chronoStartTick = 0;
    TEventoGPS* sourceParam = nullptr;  // not owned: the hub's window-message poster
    int32_t startingSource = -1;
    IFuenteTiempoReal* realTimeThreads[kNumFuentes] = {nullptr, nullptr, nullptr};  // owned
    TFuenteExterna outsideSource;
    bool staticNavigation = false;

  private:
    // Stops the mobiles of a source (all for a negative one).
    void Para_Moviles(int kind);
    TCriticalSectionKVX lock;

    // ==== destination lists (destinos_flota.cpp) ==================================================
    // The history of destinations ("historics.gwpt", newest first, at most 15), the user's own
    // destinations with the home ("MyDestinations.gwpt") and the stops of the itinerary
    // ("Itinerary.gwpt"), each read from the application-data folder on first use; and the
    // navigations started from the fleet, recorded in "TiempoReal"/"IsRoutingNow" for a resume.
  public:
    // A new list named after the file in the application-data folder, read when the file exists.
    static std::unique_ptr<TListaGeoCodes> Lee_Lista_Destinos(const char* fichero);
    TListaGeoCodes* Get_Historicos();
    // A destination within 50 m of an entry refreshes that entry and brings it to the front.
    void Anyade_Historico(const TGeoCode& g);
    TGeoCode* Primer_Historico();
    // The newest history entry as a waypoint (lastHistoric); none when the history is empty.
    TBaliza* Ultimo_Historico();
    // Kind 1 the itinerary, any other the own destinations (sorted when first read).
    TListaGeoCodes* Get_Lista_Destinos(int tipo);
    TGeoCode* Get_Home();
    void Set_Home(const TGeoCode& g);
    bool Guarda_Mis_Destinos(DString& error);
    // The current mobile's destination, as the newest history entry when that lies within 100 m.
    bool Destino_Actual(TGeoCode& p);
    void Prepara_Itinerario();
    void Refresca_Itinerario(int tipo, DString& error);
    // Start a navigation on the current mobile (else the own one) and record how to resume it.
    void Navega_A_Baliza(TBaliza* w);
    void Navega_A_Ruta(TTrackRutaBase* r, int indice, bool opcion);

    std::unique_ptr<TListaGeoCodes> historics;
    std::unique_ptr<TListaGeoCodes> myDestinations;
    std::unique_ptr<TListaGeoCodes> itinerary;
    TBaliza lastHistoric;
};
