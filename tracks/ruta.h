// TRuta: the route. An ordered list of route points (waypoints) drawn as legs from each point to
// the next; a leg follows roads when its first point owns a road geometry. A route computed on
// roads also carries an on-road path with one record per point. The route answers its fields,
// edits itself (points removed, reversed, swapped, inserted at a click), paints itself with its
// context menu, and reads and writes its own text files and the task declaration of flight logs.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "base/dates/temps.h"
#include "graphics/colors/color_ig.h"
#include "tracks/track_ruta_base.h"

class TFicheroKVX;
class TCaminoOnRoad;
class IDCcoord;

// The GPX route writer of the exchange code; until it is installed a GPX save fails with a clear
// text ("GPX routes cannot be written here: " and the name).
class IEscritorGPXRuta {
  public:
    virtual ~IEscritorGPXRuta() = default;
    virtual bool Escribe_GPX(class TRuta& ruta, const TStringNomFitx& fichero, DString& error,
                             TMonitorProc* monitor) = 0;
};
void Set_Escritor_GPX_Ruta(IEscritorGPXRuta* e);
IEscritorGPXRuta* Escritor_GPX_Ruta();

// The task of a flight log (its C records) as a route the track owns in TVolGPS::Tarea: the IGC
// reader hands each C line (first: the log's first one), the writer asks for the lines, each
// ended by CR LF, dated by the flight's first point; false when the track has no task route.
class TVolGPS;
bool Tarea_Lee_C_IGC(TVolGPS& track, const char* linea, bool primera);
bool Tarea_Escribe_C_IGC(TVolGPS& track, DString& out);

class TRuta : public TTrackRutaBase {
  public:
    explicit TRuta(TElementoGPS* padre = nullptr);
    ~TRuta() override;
    TRuta(const TRuta&) = delete;
    TRuta& operator=(const TRuta&) = delete;

    // ---- element operations ---------------------------------------------------------------------
    void Pinta_Elemento(IDCcoord& dc, TParamsSubTDib* params, TTElementoGPS_Sels* sels) override;
    void Hint_Elemento(DString& texto, int64_t a, TPuntoCoord* p, int64_t b) override;
    void Vacia() override;
    bool GravateComo(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor,
                     const char* opciones) override;
    bool Lee(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor) override;
    bool LeeEx(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor, bool solo_cabecera,
               const char* opciones) override;
    bool Retorna_Val_Campo_Global2(TEnumCampo campo, TValCampo& valor, TParamsRetValCampo& p) override;
    bool Retorna_Val_Campo_Punto(TEnumCampo campo, int punto, TValCampo& valor, TParamsRetValCampo& p) override;
    bool Incre_Extremos(TRectCoord& r) override;
    TElementoGPS* GetSubObjeto(int i) override;
    bool Clonate(TTipoObjetoGPS tipo, void* destino) const override;
    int ObtenHijos_Adv(VectorP<TElementoGPS>& out, TObtenHijosParams* params) override;
    TDibIGyMask* GetIcon(int& indice, TStringNomFitx& fichero) override;
    void Obten_Campos_Props(TCampos& campos) override;
    bool Campo_Global_Editable(TEnumCampo campo) const override;
    bool Modifica_Campo_Global2(TEnumCampo campo, TValCampo& valor, DString& error) override;
    bool Desplaza_Orden_hijo(TElementoGPS* hijo, int desplazamiento) override;
    bool Get_Lista_Campo(IDCcoord* dc, TEnumCampo campo, VectorP<TValCampo>& lista) override;
    bool Visible_Modificable() override { return true; }
    bool UnLoad() override;
    void Set_Default_New_Name() override;
    void TeModifique(TeModifiqueParam* param) override;
    bool Modificado() const override;
    void TeGuarde() override;
    int Dragable(int a, int b) const override;
    bool Aceptas_Drag(TElementoGPS& e, bool flag) override;
    void Pinta_Drag(IDCcoord& dc, const TPointIG& p, int a, int b) override;
    bool Click_Edit(TPuntoCoord& p, int64_t& indice, TElementoGPS* origen, DString& texto,
                    unsigned short flags) override;
    bool Inserta_Hijo(TElementoGPS& hijo, TPosInsertaHijo posicion, DString& error) override;
    int PuedeCopiarCortarPegarBorrar() override { return 15; }
    bool SetMenuPopup(TVectorComandas& menu, EFlagsContextMenuElemGPS flags, int v) override;
    void ApoyaSuelo(TAltServer& alt, int* n) override;
    bool Siguientes_Info(DString&, bool&, bool&) override { return false; }
    unsigned int MemoriaUsada() override;

    // ---- line operations -------------------------------------------------------------------------
    int Num_Vertices() const override;
    bool Existe_Vertice(int) const override { return true; }
    bool Retorna_Extremos_Campo(TEnumCampo campo, double& minimo, double& maximo, int flags, int primero,
                                int ultimo) override;
    void Tiempo_Inicio(TTempsUTC& t) override;
    void Tiempo_Final(TTempsUTC& t) override;
    void Tiempo_UTC_Vertice(TTempsUTC& t, int i) override;
    float Distancia_Total() override;
    float Distancia_Vertice(int i) override;
    float Distancia_Vertice_Tramo(int baliza, int vertice) override;
    void Nombre_Vertice(DString& texto, int i) override;
    int Icono_Vertice(int i, int ignorado, bool& hallado) override;
    int Vertice_En_Distancia(double distancia) override;
    bool Vertice_A_Tramo(int i, int& baliza, int& vertice) override;
    bool Retorna_Val_Campo_Vertice(TEnumCampo campo, int baliza, int vertice, TValCampo& valor,
                                   TParamsRetValCampo& p) override;
    bool Tiene_Alturas() override;
    bool Tiene_Camino() const override { return camino != nullptr; }
    TCaminoOnRoad* Get_Camino() override { return camino; }
    bool Es_Calculable() const override { return true; }
    bool Tiempo_Camino(int vertice, double tiempo, double distancia, double& tiempo_total,
                       double& distancia_total) override;
    float Distancia_Entre_Balizas(int a, int b) override;
    bool Usa_Tramos() const override;
    bool Tramo_Con_Geometria(int baliza) const override;
    bool Busca_Cercano_Tramo(int tramo, const TPuntoCoord& p, TBusquedaPuntoCercano& b) override;
    bool Incre_Extremos_Rango(TRectCoord& r, int primera, int ultima) override;
    void Tiempo_Marca_Anterior(TTempsUTC& t) override;
    void Tiempo_Marca_Siguiente(TTempsUTC& t) override;
    // Where a drive along the route's roads is at a time: on the road geometry of the leg whose
    // point times hold it, at that leg's own pace.
    bool Datos_Por_Tiempo(double t, TDatosPorTiempo& d) override;

    // ---- the route's own -------------------------------------------------------------------------
    bool Retorna_Val_Campo_Baliza(TEnumCampo campo, int n, TValCampo& valor, TParamsRetValCampo& p);
    void Invierte();
    void Intercambia_Puntos(int a, int b);
    // Gives leg a its road geometry (owned from now on; null removes it).
    void Set_Tramo_OnRoad(TPolilineaCoords* geometria, int a, bool ajusta);
    // Removes inner point a, joining its two legs. A caller that removes many points at once
    // passes avisa false and calls TeModifique once after them: each notice rebuilds the extent.
    bool Elimina_Punto(int a, bool avisa = true);
    TBaliza* Anyade_Punto(const TPuntoCoord& p, const char* nombre);
    void Nombra_Punto(TBaliza& b);
    TPolilineaCoords* Get_Polilinea();
    double Distancia_FAI();
    double Area();
    double Altitud_Maxima();
    double Altitud_Minima();
    double Desnivel_Acumulado();
    double Rumbo_Tramo(int n);
    void Asigna_Tiempos_OnRoad(double inicio);
    void Intercambia_Contenido(TRuta& otra);
    void Copia_De(const TRuta& otra);
    // The route takes the on-road path (owned; null removes it).
    void Set_Camino(TCaminoOnRoad* c);

    // ---- drawing (ruta_pinta.cpp) ------------------------------------------------------------------
    void Pinta(IDCcoord& dc, bool resaltada, int seleccionado, int primero, int ultimo, bool nombres);
    void Pinta_Flecha(IDCcoord& dc, const TPointIG& p, const TPointIG& q);
    // The legs drawn from point primero to ultimo as (first point, last point) pairs: one leg
    // each, or with an on-road path runs of legs spanning under 5 pixels at ppm pixels per metre.
    void Tramos_Pintados(float ppm, int primero, int ultimo, std::vector<std::pair<int, int>>& tramos);
    void Pinta_Punto_Seleccionado(IDCcoord& dc, int n);
    void Resumen_Tramo(const TPuntoCoord& a, const TPuntoCoord& b, DString& texto);

    // ---- files (ruta_ficheros.cpp) -----------------------------------------------------------------
    bool Abre_RTE(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor, bool solo_cabecera);
    bool Lee_RTE(TFicheroKVX& f, DString& error, TMonitorProc* monitor, bool solo_cabecera);
    bool Guarda_RTE(DString& error, TMonitorProc* monitor);
    bool Escribe_RTE(TFicheroKVX& f, DString& error, TMonitorProc* monitor);
    // One C record of an IGC task declaration (the first opens it); the task records of a flight
    // date, ended by CR LF.
    void Lee_C_IGC(const char* linea, bool primera);
    bool Escribe_C_IGC(TFicheroKVX& f, const TTemps& fecha_vuelo);
    void Texto_C_IGC(DString& out, const TTemps& fecha_vuelo);

    // ---- data ---------------------------------------------------------------------------------------
    TColorIG color;
    int32_t valor_extra = -1;
    int32_t grosor = 3;
    float grosor_metros = -1.0f;
    TTempsUTC tiempo_declaracion;
    DString numero_tarea;
    uint8_t origen_ozi = 0;
    TPolilineaCoords* polilinea = nullptr;  // owned cache
    int32_t fai = 0;
    TPuntoCoord posicion_inicio;
    TCaminoOnRoad* camino = nullptr;  // owned
    uint32_t tick_reintento_suelo = 0;
    bool suelo_pedido = false;
    // A virtual route: made at the mobile's position, its geometry follows the road ahead.
    uint8_t es_virtual = 0;
    // Set when a recalculation replaced the route's geometry.
    uint8_t nueva = 0;

  private:
    float Longitud_Tramo(int i);
    void Estilo_Geometria(TPolilineaCoords& g);
    bool Regla_Triangulo();
};
