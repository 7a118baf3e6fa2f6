// TVolGPS: the track element. An ordered list of recorded positions split into segments, with the
// flight-recorder and display attributes the track files carry, its security-record state, the
// derived values of its recalculation and the state of the moving map's automatic log.
//
// Element data is read and changed under the element block: appending a point takes a writer
// block of its own; Inserta_Punt takes none (its callers hold one). The recalculation takes a
// writer block, as it deletes the child waypoints and segment records that other threads read;
// a lazy recalculation therefore runs before its caller takes its reader block, never inside it.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>

#include "base/containers/vector_templates.h"
#include "base/dates/temps.h"
#include "graphics/colors/color_ig.h"
#include "graphics/colors/color_variable.h"
#include "geodesy/rect_coord.h"
#include "tracks/punt_vol.h"
#include "tracks/track_ruta_base.h"

class IDC;
class IDCcoord;
class TDibIGyMask;
class TFicheroKVX;
class TFicheroStreamElementoGPS;
class TFirmaIGC;
class TItemXML;
class TVolGPS;

// The security record of a flight log (the flight-log code gives it its body).
class IFirmaTrack {
  public:
    virtual ~IFirmaTrack() = default;
};

// One category value of a track: field 401, 402 or 403 and a value, -1 = not set.
struct TCategoria {
    int32_t campo = 0;
    int8_t valor = -1;
};

// The moving-map object that records into a live log, as much as the track reads of it.
class IMovilTrack {
  public:
    virtual ~IMovilTrack() = default;
    virtual bool Visible() const = 0;
    // The mode of the aberrant-speed test of this mobile.
    virtual int Modo_Aberracion() const { return 0; }
};

// The exchange formats (GPX, KML, KMZ, TCX, CRS) of the elements subsystem, reached through this
// interface; until it is installed those files fail with a clear text.
class IIntercambioTracks {
  public:
    virtual ~IIntercambioTracks() = default;
    // Reads the file's tracks into the list (which owns them).
    virtual bool Lee_Tracks(const TStringNomFitx& fichero, VectorP<TVolGPS>& tracks, DString& error,
                            TMonitorProc* monitor) = 0;
    virtual bool Guarda_Track(TVolGPS& track, const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor,
                              const char* opciones) = 0;
    // The track point's XML form under a node; false when there is none.
    virtual bool Escribe_Punto_XML(const TPuntVol& p, TItemXML& padre) {
        (void)p;
        (void)padre;
        return false;
    }
};
// A writer of one track point's XML form.
using FuncionPuntoXML = void (*)(const TPuntVol& p, TItemXML& padre);
void Set_Intercambio_Tracks(IIntercambioTracks* i);

// The binary element container of ".btrk" files (its member "main.data" and stream header); the
// track reads and writes its records inside (Lee_Registros_BTRK, Escribe_Registros_BTRK). Until it
// is installed ".btrk" files fail with a clear text and nothing is written.
class IFicherosBTRK {
  public:
    virtual ~IFicherosBTRK() = default;
    virtual bool Lee(TVolGPS& track, const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor,
                     bool solo_cabecera) = 0;
    virtual bool Escribe(TVolGPS& track, const TStringNomFitx& fichero, DString& error) = 0;
};
void Set_Ficheros_BTRK(IFicherosBTRK* f);

// Data plug-ins that declare track file types; until the plug-in host installs itself none does.
using FuncionTipoTrackPlugIn = bool (*)(const TStringNomFitx& fichero);
void Set_Tipo_Track_PlugIn(FuncionTipoTrackPlugIn f);

// A track name as a safe base name: no folder separators, no "..", no control characters, no
// leading or trailing dots and blanks, and with reservados none of the characters that the
// device's file system refuses; an empty result is "track".
DString Nombre_Seguro(const DString& nombre, bool reservados = true);

// The clock of the live-track drawing range (tests inject one): UTC seconds since 1970.
using FuncionRelojTrack = double (*)();
void Set_Reloj_Track(FuncionRelojTrack f);

// The scale a track is coloured with for a field id; null (the default) draws in the track's colour.
using FuncionEscalaColorTrack = IColorVariable* (*)(const TVolGPS& track, int campo);
void Set_Escala_Color_Track(FuncionEscalaColorTrack f);

// The drawing parameters of TVolGPS::Pinta, filled by the caller and partly rewritten there.
struct TParamsPintaTrack {
    int32_t ancho_extra = 0;
    int32_t ancho = -1;                 // below 0: the track's Grosor
    int32_t primero = -1, ultimo = -1;  // below 0: no limit
    const TColorIG* color = nullptr;    // every run in this colour, no per-point colours
    uint8_t guarda_pantalla = 0;        // each point keeps its screen position
    int32_t estilo = -1;                // below 0: the segment's or track's style
    uint8_t marcas = 0;
    // Bit 0x01 extra width 1, 0x08 markers (both apply with 0x01 or 0x04); non-zero: a followed track.
    int32_t modo = 0;
    int32_t seleccionado = -1;
    int32_t rango_primero = -1, rango_ultimo = -1;  // range last below 0: range first
    int32_t alpha = 255;                            // 0 or above 255: opaque
    uint8_t flag_polilinea = 0;
};

// What the track drawing sends to the map drawing context, one call per primitive, so that the
// calls can be recorded; this base hands each to the context.
class TLienzoTrack {
  public:
    explicit TLienzoTrack(IDCcoord& contexto) : dc(contexto) {}
    virtual ~TLienzoTrack() = default;
    virtual void Pluma(const TColorIG& color, int ancho, int estilo);
    virtual void Polilinea(const TPointIG* puntos, int n, const TColorIG* colores, int ancho, bool flag);
    // OpenGL 2D: a line of a width on the ground.
    virtual void Polilinea_Suelo(const TPointIG* puntos, int n, double metros, int minimo);
    virtual void Marcas(const TPointIG* puntos, int n, const uint8_t* visibles);
    virtual void Flecha(const TPointIG& desde, const TPointIG& hasta, int largo, int ancho,
                        const TColorIG& color);
    // An icon centred on a screen point.
    virtual void Icono(const TPointIG& centro, TDibIGyMask& icono);
    virtual void Etiqueta(const TPointIG& p, const DString& texto);
    virtual void Linea(const TPointIG& a, const TPointIG& b);
    // The 3D view: one line strip of projected x, y and altitude, with per-vertex colours or none.
    virtual void Tira_3D(const float* vertices, const TColorIG* colores, int n, bool mezcla);
    IDCcoord& dc;
};

// The request and answer of TVolGPS::Datos_Por_Tiempo: the caller fills the mask and the field id.
struct TDatosPorTiempo {
    int32_t mascara = 0;
    int32_t campo = 0;
    uint8_t tras_final = 0;
    uint8_t interpolado = 0;
    TPuntoCoord posicion;
    float rumbo = 0;
    float reservado1 = 0;
    float altitud1 = 0, altitud2 = 0;
    float alabeo = 0;
    float velocidad_vertical = 0;
    float velocidad = 0;
    float reservado2 = 0;
    float valor_campo = 0;
    uint8_t satelites = 0;
    float distancia = 0;
    TContenedor* adjuntos = nullptr;  // not owned
    double tiempo_en_tramo = 0;
};

// The recent-speed memory of the live log: a ring of the last ten accepted speeds. It has a lock
// of its own, so that two threads validating speeds of one track take turns.
struct TUltimosPuntos {
    static constexpr int kSlots = 10;
    int32_t indice = -1;  // the oldest slot once the ring is full
    int32_t ultimo = -1;  // the slot written last; -1 = empty
    uint8_t lleno = 0;
    float velocidad_sustituta = -1.0f;  // reported for a fix found aberrant; -1 = none
    float velocidad_max = 0;            // highest speed stored since the ring became full
    float velocidades[kSlots];
    double tiempos[kSlots];
    TPuntoCoord posiciones[kSlots];
    float cambios[kSlots];
    std::recursive_mutex cerrojo;

    TUltimosPuntos() { Borra(); }
    void Borra();
};

class TVolGPS : public TTrackRutaBase {
  public:
    explicit TVolGPS(TElementoGPS* padre = nullptr);
    ~TVolGPS() override;
    TVolGPS(const TVolGPS&) = delete;
    TVolGPS& operator=(const TVolGPS&) = delete;

    // ---- element operations ---------------------------------------------------------------------
    void Pinta_Elemento(IDCcoord& dc, TParamsSubTDib* params, TTElementoGPS_Sels* sels) override;
    void Pinta_Drag(IDCcoord& dc, const TPointIG& p, int a, int modo) override;
    void Hint_Elemento(DString&, int64_t, TPuntoCoord*, int64_t) override {}
    void Nom__Elemento(DString& texto) override;
    TContenedor* GetContenedor(int i) override;
    bool GravateComo(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor,
                     const char* opciones) override;
    bool Lee(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor) override;
    bool LeeEx(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor, bool flag,
               const char* opciones) override;
    TStringNomFitx Get_Nom_Guardar_Como() override;
    void Cambia_Datums_Todo(int de, int a) override;
    bool Retorna_Val_Campo_Punto(TEnumCampo campo, int punto, TValCampo& valor, TParamsRetValCampo& p) override;
    bool Incre_Extremos(TRectCoord& r) override;
    int Indice_Subobjeto(const TElementoGPS*) const override { return -1; }
    bool Clonate(TTipoObjetoGPS tipo, void* destino) const override;
    TDibIGyMask* GetIcon(int& indice, TStringNomFitx& fichero) override;
    bool NombreElemNatural() const override;
    bool RequierePreguntarProy(const TStringNomFitx& fichero) const override;
    bool Desplaza_Orden_hijo(TElementoGPS*, int) override { return false; }
    bool UnLoad() override;
    bool Busca_Elemento_GPS(const TElementoGPS& e) const override;
    void TeModifique(TeModifiqueParam* param) override;
    int Dragable(int a, int) const override { return a == 2 ? 2 : 0; }
    bool Aceptas_Drag(TElementoGPS& e, bool soltar) override;
    int PuedeCopiarCortarPegarBorrar() override { return 15; }
    TPuntoCoord* CoordPtr(int i) override;
    float Rumbo(int i) override;
    bool Siguientes_Info(DString&, bool&, bool&) override { return false; }
    bool GetTitulo(DString& texto) override;
    bool LeeStream(TFicheroStreamElementoGPS& s) override;
    // ---- point editing and the context menu (vol_gps_puntos.cpp, vol_gps_menu.cpp) ----
    void Vacia() override;
    unsigned int MemoriaUsada() override;
    bool Visible_Modificable() override;
    // modo: the index of the point moved.
    void Desplaza_a(TPuntoCoord& p, int modo) override;
    // The edit position: the index after which the point goes in the low 32 bits, the count of
    // points added in the high 32 bits (Posicion_Edicion).
    bool Click_Edit(TPuntoCoord& p, int64_t& v, TElementoGPS* e, DString& texto, unsigned short k) override;
    // A waypoint (or each of a waypoint file) near the track becomes the note of its nearest point.
    bool Inserta_Hijo(TElementoGPS& hijo, TPosInsertaHijo posicion, DString& error) override;
    bool SetMenuPopup(TVectorComandas& menu, EFlagsContextMenuElemGPS flags, int v) override;
    int Tipo_Firma() const override;
    bool Cancela_Firma(int modo) override;

    // ---- line operations -------------------------------------------------------------------------
    int Num_Vertices() const override { return Puntos.Num_Elem(); }
    int Vertice_En_Tiempo(double utc, bool acotar) override;
    bool Existe_Vertice(int i) const override { return Puntos.Existe(i); }
    bool Sin_Tiempos() const override { return sin_tiempos != 0; }
    void Tiempo_Inicio(TTempsUTC& t) override;
    void Tiempo_Final(TTempsUTC& t) override;
    void Tiempo_Local_Vertice(TTempsLocal& t, int i) override;
    void Tiempo_UTC_Vertice(TTempsUTC& t, int i) override;
    float Distancia_Total() override { return Longitud_2D; }
    float Distancia_Vertice(int i) override;
    bool Tiene_Nombres() override { return Tiene_Nombres_Tramo != 0; }
    int Vertice_En_Distancia(double distancia) override;
    bool Vertice_A_Tramo(int i, int& baliza, int& vertice) override;
    bool Retorna_Val_Campo_Vertice(TEnumCampo campo, int baliza, int vertice, TValCampo& valor,
                                   TParamsRetValCampo& p) override;
    bool Tiene_Alturas() override;
    void Recalcula() override;
    const char* Texto_Fichero_Asociado() override { return Icono.nom_total(); }
    void Fichero_Asociado(TStringNomFitx& fichero) override { fichero = Icono3D; }
    bool Es_Track(int, int) const override { return true; }
    float Distancia_Entre_Balizas(int a, int b) override;
    bool Pendientes(int baliza, float dist_siguiente, float dist_ultima, float dist_actual, float altitud,
                    float& pend_siguiente, float& pend_ultima, float& pend_avance) override;
    // The nearest vertex (flag 0x01) or segment (0x02; 0x10 when no vertex) of the leg from the point
    // of child waypoint "tramo" to the next one's, within the radius; the vertex and segment answered
    // count from the leg's first point. With a reference heading, a point within 30 units that goes
    // the other way is not taken, and Rumbo_Coincide tells whether one near went that way.
    bool Busca_Cercano_Tramo(int tramo, const TPuntoCoord& p, TBusquedaPuntoCercano& b) override;
    void Nombre_Vertice(DString& texto, int i) override;
    int Icono_Vertice(int i, int ignorado, bool& hallado) override;
    bool Incre_Extremos_Rango(TRectCoord& r, int, int) override { return Incre_Extremos(r); }
    bool Nombre_Piloto(DString& texto) override {
        texto = Piloto;
        return true;
    }
    void Tiempo_Marca_Anterior(TTempsUTC& t) override;
    void Tiempo_Marca_Siguiente(TTempsUTC& t) override;

    // The two operations a track adds.
    virtual TDifTemps Get_Diferencia_Horaria() const;
    virtual DString Get_Piloto() const { return Piloto; }

    // ---- points and segments ---------------------------------------------------------------------
    // The track owns the point from now on.
    bool Anyade_Punt(TPuntVol* punto, int ignorado = 0, bool recalcula = false);
    int Inserta_Punt(TPuntVol* punto, int indice, bool actualiza);
    int Inicio_Tramo(int i) const;
    float Get_Longitud() const { return Longitud_3D; }
    TDifTemps Duracion();
    TTempsLocal Hora_Inicio_Local();
    TTempsLocal Hora_Fin_Local();
    void Set_Diferencia_Horaria(TDifTemps d);
    void Copia_De(const TVolGPS& origen, int primero, int ultimo);

    // ---- flight-recorder data ----------------------------------------------------------------------
    void Set_Datos_Registrador(const char* id1, const char* id2, const char* extra, const char* piloto,
                               const char* fabricante);
    void Carga_Datos_IGC_Defecto();
    void Asigna_Color_Siguiente();
    // A track that receives new points carries no security record.
    void Reinicia_Firma();
    bool Lee_Etiqueta_XML(const TItemXML& nodo, bool flag);

    // ---- drawing (vol_gps_pinta.cpp) ------------------------------------------------------------------
    void Pinta(IDCcoord& dc, TParamsPintaTrack& p);
    void Pinta(TLienzoTrack& l, TParamsPintaTrack& p);
    void Pinta_Resaltado(TLienzoTrack& l, TParamsPintaTrack& p);
    void Pinta_Tramos(TLienzoTrack& l, TParamsPintaTrack& p);
    // The first point of the next run, -1 at the end.
    int Pinta_Tramo_Continuo(int tramo, int primero, TLienzoTrack& l, TParamsPintaTrack& p);
    void Pinta_Flechas(TLienzoTrack& l, const TColorIG& color, int pluma, int primero, int ultimo, int ancho);
    void Pinta_Adjuntos(TLienzoTrack& l, int primero, int ultimo);
    void Oculta_Puntos();
    // The colour scale of a field, null without one.
    IColorVariable* Escala_Color(int campo) const;

    // ---- drawing helpers -----------------------------------------------------------------------------
    static void Pinta_Marcas_Puntos(IDC& dc, const TPointIG* puntos, int n, const uint8_t* visibles,
                                    const TColorIG* colores);
    bool Parametros_Track_Vivo(int& primero, int& ultimo, float& grosor_metros);
    void Borra_Ultimos_Puntos() { Ultimos_Puntos.Borra(); }
    void Purga_Ultimos_Puntos();

    // ---- values at a point ---------------------------------------------------------------------------
    float Velocidad(int a, int b);
    float Velocidad_Punto(int a);
    double Velocidad_Vertical(int a, int b);
    double Velocidad_Vertical_Punto(int a);
    float Pendiente(int a);
    float Rumbo_Tramo(int a);
    float Rumbo_Punto(int a);
    vector2D Vector_Velocidad(int a);
    void Aceleraciones_Giro(int a, bool modo, float& radio, float& lateral, float& longitudinal);
    float Planeo(int a);
    double Potencia(int a);
    double Potencia_Entre(int a, int b);
    float Ritmo_Segunda_Distancia(int a);
    float Desnivel_Acumulado(int primero, int ultimo, bool subida);
    double Area();
    TDifTemps Tiempo_Entre_Distancias(double d1, double d2);

    // ---- recalculation --------------------------------------------------------------------------------
    void Recalculate(int ignorado = 0, bool forzar = false);
    // Recalculates when a derived-field query finds the values out of date; call before taking the
    // reader block of the query.
    void Recalcula_Si_Consulta();
    void Calcula_Colores(int ultimos);
    void Calcula_Proyectadas(int proyeccion);
    void Calcula_Rectangulo();
    // The speed computed for point a validated against the recent-speed memory (aberracion.cpp):
    // stored when plausible, replaced by the memory's replacement speed when not; motivo takes the
    // reason code (0 plausible, 1 a jump, 2 too fast, 3 a change of speed beyond the limits).
    void Cache_Aberracion_Calcula_Velocidad(float& v, int a, int& motivo, int modo);
    float Cache_Aberracion_Calcula_Velocidad(int a, float v, int modo);

    // ---- track text files (trk.cpp) -----------------------------------------------------------------
    bool Guarda_TRK(DString& error, TMonitorProc* monitor);
    // Writes the whole track and closes the file; the track is then saved.
    bool Escribe_TRK(TFicheroKVX& f, TMonitorProc* monitor);
    bool Abre_TRK(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor, bool solo_cabecera);
    bool Lee_TRK(TFicheroKVX& f, DString& error, TMonitorProc* monitor, bool solo_cabecera);

    // ---- OziExplorer track points, read only (plt.cpp) ------------------------------------------------
    bool Lee_PLT(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor);

    // ---- binary track records (btrk.cpp) ---------------------------------------------------------------
    bool Lee_BTRK(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor, bool solo_cabecera);
    // Reads the track record and the point records of an open stream (after its stream header).
    bool Lee_Registros_BTRK(TFicheroStreamElementoGPS& s, bool solo_cabecera);
    // Writes the track record and the point records of the given stream version.
    // Without points only the track record is written.
    bool Escribe_Registros_BTRK(TFicheroStreamElementoGPS& s, bool con_puntos = true);
    bool Crea_BTRK(DString& error);

    // ---- flight logs (igc.cpp) ---------------------------------------------------------------------
    bool Abre_IGC(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor, bool solo_cabecera);
    bool Lee_IGC(TFicheroKVX& f, DString& error, TMonitorProc* monitor, bool solo_cabecera);
    bool Lee_IGC_Texto(const DString& texto, DString& error, TMonitorProc* monitor);
    bool Guarda_IGC_Temporal(DString& error, bool firma, TMonitorProc* monitor);
    bool Guarda_IGC(TFicheroKVX& f, DString& error, bool firma);
    bool Guarda_IGC_2(TFicheroKVX& f, DString& error);
    void Nombre_IGC(DString& texto, int vuelo);
    void Nombre_IGC_Corto(DString& texto, int vuelo);
    void Inicia_Firma_IGC();
    bool Tiene_Firma() const;
    bool Firma_Es_Propia() const;
    TFirmaIGC* Firma_IGC() const;
    // The lines of the points from index desde on, as the flight-log writer makes them.
    bool Lineas_Append_IGC(int desde, DString& out, DString& error);

    // ---- time-based data (vol_gps_tiempo.cpp) ---------------------------------------------------------
    bool Datos_Por_Tiempo(double t, TDatosPorTiempo& d) override;
    int Inserta_Por_Tiempo(TPuntVol* punto, double hueco_max);
    int Inserta_Copia_Por_Tiempo(const TPuntVol& punto, double hueco_max);
    int Inserta_Copia(const TPuntVol& punto, int indice, bool actualiza);
    void Desplaza_Tiempos_GPS();
    bool Completa_Ultimo_Punto(const TPuntVol& punto);
    bool Tiene_Pausas();

    // ---- appending with reduction (vol_gps_append.cpp) -------------------------------------------------
    bool GravateAppendReduciendo(DString& error, int recientes);
    // The whole log as another track, for saving it under another name while the log goes on in its
    // own file: the points of the file (the log keeps only some of the older ones in memory once it
    // has thinned them), then those not written yet.
    bool Copia_Log(TVolGPS& copia, DString& error);

    // ---- aberrant points (aberracion.cpp) ----------------------------------------------------------------
    bool Test_Aberracion(int anterior, int punto, int& motivo, int modo);
    int Test_Aceleracion(float velocidad, int modo);
    void Anyade_Ultimo_Punto(float velocidad);
    void Puntos_Sospechosos(VectorO<int>& lista);

    // ---- global fields (vol_gps_campos.cpp) --------------------------------------------------------
    bool Retorna_Val_Campo_Global2(TEnumCampo campo, TValCampo& valor, TParamsRetValCampo& p) override;
    bool Campo_Global_Editable(TEnumCampo campo) const override;
    bool Modifica_Campo_Global2(TEnumCampo campo, TValCampo& valor, DString& error) override;
    void Obten_Campos_Props(TCampos& campos) override;
    void Obten_Campos_Listas(TCampos& campos) override;
    TElementoGPS* Retorna_Val_Campo_Elemento(TEnumCampo grupo) override;
    bool Get_Lista_Campo(IDCcoord* dc, TEnumCampo campo, VectorP<TValCampo>& lista) override;
    // The fields of one property group; false for a group a track does not have.
    bool Campos_De_Grupo(TEnumCampo grupo, TCampos& campos);
    // Both indexes negative: the whole track. True when the range held a point.
    bool Retorna_Extremos_Campo(TEnumCampo campo, double& minimo, double& maximo, bool bruto, int primero,
                                int ultimo);
    // Whether the category filter of the track lists lets a category value through.
    static bool Filtro_Categoria_Acepta(const TCategoria& c);
    // The category value of field 401, 402 or 403; -1 when not set.
    int Categoria(TEnumCampo campo) const;
    void Set_Categoria(TEnumCampo campo, int valor);
    // The typed altitude extreme when there is one, else the recalculation's.
    double Altitud_Maxima() const;
    double Altitud_Minima() const;
    // The first valid altitude among the first ten points and the last point's altitude, in whole metres.
    int Altitud_Inicial_Valida() const;
    int Altitud_Final() const;

    // ---- editing (vol_gps_edicion.cpp) --------------------------------------------------------------
    bool Divide_Tramo(int i);
    void Borra_Tramo(int i);
    void Invierte();
    void Asigna_Tiempos(const TTempsUTC& inicio, double velocidad);
    // Both indexes -1: the whole track from its start time; otherwise the range.
    void Asigna_Tiempos_Confirmado(int primero, int ultimo, float velocidad);
    bool Confirma_Cambio_Tiempos();
    void Borra_Inicio(int n);
    void Borra_Final(int i);
    bool Recorta_Parado(bool prueba);
    bool Hay_Parado() { return Recorta_Parado(true); }
    // Mode 0 cuts at pauses, mode 1 in pieces of n points; the list owns the new tracks.
    void Divide_En_Tracks(int modo, VectorP<TVolGPS>& lista, int n);
    void Limpia_Aberrantes();

    // ---- file names (vol_gps_nombres.cpp) -----------------------------------------------------------
    // The automatic name of a downloaded or recorded track, in the element's folder.
    void Genera_Nombre_Fichero(int numero, const char* sufijo = nullptr);
    // The name of a new automatic log; false when the recording continues the previous log file.
    static bool Nombre_Active_Log(TStringNomFitx& fichero, const TStringNomFitx& carpeta, const TTempsLocal& inicio,
                                  const char* sufijo);
    static void Nueva_Para_Editar(TElementoGPS& e);

    // ---- point operations (vol_gps_puntos.cpp) -------------------------------------------------------
    // The nearest point from index primero on, -1 when none is nearer than the limit (metres); mode 1
    // answers the first point within the limit.
    int Punto_Cercano(int primero, const TPuntoCoord& posicion, double limite, int modo);
    // The last index of the run of joined points that starts after e.
    int Fin_Tramo(int e) const;
    bool Elimina_SubObjeto(int i) override;
    // Positions of the points without a valid one and altitudes between valid ones, interpolated.
    void Interpola_Posiciones();
    // Drops every point's attachments when more than 1000 or all points carry some.
    void Limpia_Adjuntos();
    // The point nearest to the waypoint within its proximity distance (400 m when not above 1 m).
    int Punto_Cercano_Baliza(TBaliza& b);
    bool Balizas_En_Track(TBalizasBase& lista);
    // The choices of colouring by a field ("none" first, -1) and the named values of a category.
    static void Lista_Campos_Color(VectorP<TValCampo>& lista);
    static void Lista_Categoria(TEnumCampo categoria, VectorP<TValCampo>& lista);
    // The points first to last under the node, each in the form of the given writer, else of the
    // exchange formats' point writer; false when there is no writer.
    bool Escribe_Puntos_XML(TItemXML& nodo, int primero, int ultimo, FuncionPuntoXML escritor = nullptr);
    static int32_t Indice_Edicion(int64_t v) {
        return static_cast<int32_t>(static_cast<uint64_t>(v) & 0xFFFFFFFFu);
    }
    static int32_t Cuenta_Edicion(int64_t v) { return static_cast<int32_t>(static_cast<uint64_t>(v) >> 32); }
    static int64_t Posicion_Edicion(int32_t indice, int32_t cuenta) {
        return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(cuenta)) << 32) |
                                    static_cast<uint32_t>(indice));
    }

    // ---- data ---------------------------------------------------------------------------------------
    VectorPuntVol Puntos;

    DString Nombre_Corto;
    DString Piloto;
    TStringNomFitx Icono;
    TStringNomFitx Icono3D;
    TColorIG Color;
    TDifTemps Diferencia_Horaria;
    uint8_t Tiene_Diferencia_Horaria = 0;
    DString Despegue;
    DString Aterrizaje;
    DString Copiloto;
    DString Descripcion;
    DString Registrador_Id, Registrador_Fabricante, Registrador_Extra;
    DString Sensor_Presion;
    uint8_t Firma_Presente = 0, Firma_Propia = 0, Firma_Bloqueada = 0;
    DString Tipo_Planeador, Id_Planeador, Id_Concurso, Clase_Concurso;
    double Masa = 80;
    double Valor_179 = 0;
    uint8_t sin_tiempos = 0;
    uint8_t Tiempos_Iguales = 0;
    uint8_t Resumen = 0;
    TTempsUTC Inicio_Registro;
    DString Texto_IGC;
    DString Lineas_IGC[6];
    uint8_t B_Longitud_Uniforme = 0;
    DString Polar;
    TElementoGPS* Tarea = nullptr;  // owned: the task route of a flight log
    DString Email, Id_Usuario;
    Vector<TCampoPuntVol> Campos_IGC{10, 10, true};
    DString Registro_G;
    IFirmaTrack* Firma = nullptr;  // owned
    TFirmaIGC* Firma_Conectada = nullptr;  // not owned: the record the flight-log writer feeds
    int32_t Grosor = 2;
    float Grosor_Metros = -1.0f;
    int32_t Modo_Pintado = 0;
    Vector<TCategoria> Categorias{10, 10, true};
    float VZ_Max_Usuario = 0, VZ_Min_Usuario = 0;
    int32_t Alt_Min_Usuario = 0, Alt_Max_Usuario = 0;
    float Distancia_Usuario = 0;
    int32_t Entero_V_B = 0;
    float Energia_Usuario = -1.0f;
    uint8_t Distancias_De_Fichero = 0;
    int32_t Entero_V_A = 0;
    int32_t Tipo_Linea = 0;
    // Track kind, fill style and fill colour of an OziExplorer track file; written by no format.
    int32_t Tipo_Track_PLT = 0, Relleno_PLT = 0, Color_Relleno_PLT = 0;
    DString Nombre_Receptor;
    uint16_t Proyeccion = 0;
    TRectCoord Rectangulo;

    // Derived values of the recalculation.
    float Intervalo_Medio = -1.0f;
    float Paso_Medio = 0;
    float Longitud_2D = 0;
    float Longitud_3D = 0;
    float Velocidad_Max = 0;
    uint8_t Tiene_Altitudes_Previo = 0;
    uint8_t Tiene_Altitudes = 0;
    uint8_t Tiene_Puntos_Validos = 0;
    uint8_t Byte_Posterior = 0;
    float Alt_Min = 10000.0f, Alt_Max = -1000.0f;
    double VZ_Max = 0, VZ_Min = 0;
    uint8_t Tiene_Nombres_Tramo = 0;
    double Pendiente_Max = 0, Pendiente_Min = 0;
    TDifTemps Tiempo_Parado;
    // The duration at which the user last reset the moving time of a live log.
    TDifTemps Marca_Duracion;
    double Energia = 0, Energia_Subida = 0;
    TDifTemps Tiempo_Subida;
    double Suma_Campo_94 = 0, Suma_Campo_56 = 0;

    uint8_t Marca_E = 0, Marca_Fin = 0;
    TTemps Fecha_Texto;
    TDifTemps Dif_Texto;

    // Set from any thread (the viewer marks every track when the colour scale changes) while the
    // owner recalculates.
    std::atomic<uint8_t> Recalcular{1};
    uint8_t Recalcular_En_Consulta = 1;
    uint8_t Es_Active_Log = 0;
    uint8_t Es_Track_Vivo = 0;
    // Set by the viewer on the empty track it makes before a receiver's tracks come in.
    uint8_t Recibiendo = 0;
    IMovilTrack* Movil = nullptr;  // not owned

    TUltimosPuntos Ultimos_Puntos;

    // Append state of the incremental append with reduction.
    TTempsUTC Tiempo_Append;
    int32_t Puntos_Quitados = 0;
    int32_t Indice_Append1 = -1, Indice_Append2 = -1;
    // Points already written by the incremental append.
    int32_t Puntos_Escritos_Append = 0;
    // Index of the last point written; it holds while that point keeps the time of Tiempo_Append.
    // A log whose times ran back (the receiver's clock corrected) is no longer ordered by time.
    int32_t Indice_Escrito = -1;

  private:
    // The waypoint as the note of its nearest point; false when none is near.
    bool Toma_Baliza(TBaliza& b);
    bool Lee_XML(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor);
    void Proyecta_Punto(TPuntVol& p);
    bool Step_Cuenta(int i) const;
    void Recalculate_Bloqueado(bool forzar, int& progreso);
};
