// TCjtoCharts: the set of loaded maps. It owns the loaded map elements in load order, keeps the same
// maps in display order (most detailed first, elevation models at the end), decides which maps may
// stay loaded (a number of maps and a memory budget), names the active map and owns the on-road
// router.
//
// The set is used only on the thread that paints, the viewer's: admission, the active map and
// painting are not locked. Cells still load on the loader threads of the cell cache. A worker that
// wants maps opened (the viewer's start-up thread, for one) posts the request to the viewer's thread
// instead of calling the set. The one look-up asked from another thread, the road under a new fix,
// goes through GeoCode_En_Punto_Otro_Hilo: the changes of the lists and of the maps' parts hold
// Cerrojo_Cambios_Mapas, which that look-up takes without waiting.
#pragma once
#include <functional>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/containers/vector_templates.h"
#include "elements/model/elemento_gps.h"
#include "geodesy/punto_coord.h"
#include "maps/conjunto/rutas_charts.h"
#include "maps/conjunto/servicios_conjunto.h"
#include "maps/mapa/mapa.h"
#include "maps/mapa/pintado_mapa.h"

class TMapRules;
class IDC_QuorvGPS;
class TBalizas;
class TGeoCode;
class TMonitorProc;

constexpr int kTipoElementoCharts = 25;

// Opens a map file by name and answers the loaded map element, or none.
using FuncionAbreMapa = TMapa* (*)(void* contexto, const TStringNomFitx& fichero);

// A map whose zoom is open can be shown at any scale.
inline bool Zoom_Abierto(const TMapa& m) {
    return m.max_zoom < 0 || m.max_zoom > 1000;
}

// What the viewer hands the painter of the maps.
struct TOpcionesPintaMapas {
    uint8_t borra_antes = 0;           // fill the view with the background colour first
    TArgsPintaMapa argumentos;         // handed unchanged to every map's paint
    int32_t modo_superpuesto = -1;     // -1 none; else the overlay mode the context takes
    uint32_t flags_raster = kPintaRaster;  // paint flags of the raster maps
    uint32_t refresco = 0;             // out: the refresh tick of the last raster paint's zone
};

// Capabilities of Hay_Mapa_Vectorial_Con.
constexpr int kVectorialConRed = 0;
constexpr int kVectorialCualquiera = 2;
constexpr int kVectorialConGeocoder = 3;
constexpr int kVectorialConGeocoderDatos = 4;

// One raster map painted into the view (the map set's per-map step): the caller's zone parameters
// or fresh ones, complete reads when the view asks, and the map's own transparent colour only when
// more maps than this one are visible.
bool Pinta_Mapa_Raster_pda(TSalidaMapas& s, TMapa& m, TOpcionesPintaMapas& o, TParamsSubTDib* params, int visibles);

class TCjtoCharts : public TElementoGPS {
  public:
    explicit TCjtoCharts(TElementoGPS* padre);
    ~TCjtoCharts() override;
    TCjtoCharts(const TCjtoCharts&) = delete;
    TCjtoCharts& operator=(const TCjtoCharts&) = delete;

    // ---- what the owner sets before maps come in ---------------------------------------------
    void Set_Abridor(FuncionAbreMapa f, void* contexto) {
        abridor_ = f;
        contexto_abridor_ = contexto;
    }
    void Set_Catalogo(TIndiceMapas* c) { catalogo_ = c; }
    TIndiceMapas* Catalogo() const { return catalogo_; }
    void Set_Relieves(IRelieves* r) { relieves_ = r; }
    IRelieves* Get_Relieves() { return relieves_; }
    // Objects the set only deletes when it is destroyed (0 to 2).
    void Set_Adjunto(int i, std::unique_ptr<TElementoGPS> o);
    IMotorRouting* Router() { return router_.get(); }

    // ---- routing over the loaded maps (rutas_charts.cpp) ------------------------------------------
    bool Busca_Punto_Red(const TPuntoCoord& p, float radio, int flag, TPuntoRed& punto);
    bool BuscaTramoVectorial(TParamsBuscaTramo& q);
    TRuta* Busca_Tramo_Aproximado(TParamsBuscaTramo& q, TMonitorProc* monitor, IRedMapa* a, IRedMapa* b,
                                  uint32_t& tiempo);
    bool Busca_Ruta_Tramos(std::vector<TParadaRuta>& paradas, const TPuntoCoord& inicio, float rumbo,
                           TMonitorProc* monitor);
    void Refresca_Redes_Routing();
    // The map mix rules of the set, read on first use.
    TMapRules& Reglas();

    // ---- the lists ------------------------------------------------------------------------------
    bool Anyade_Mapa(TMapa* mapa, DString& error, TMonitorProc* monitor, const char* extra);
    bool Admite_Mapa(int64_t bytes, int32_t tipo);
    bool Elimina_Mapa(TMapa* mapa);
    // Told of each map just before the set deletes it (closed, evicted for room or memory, or
    // dropped with the routable or the other maps), so that nothing keeps pointing at it.
    std::function<void(TMapa*)> al_quitar_mapa;
    TMapa* Abre_Mapa_Externo(const TStringNomFitx& fichero);
    TMapa* Abre_Mapa_Catalogo(int clave1, int clave2);
    void Carga_Mapas_Catalogo();
    void Deja_Mapa_Vacio();
    void Quita_Mapas_No_Rutables();
    void Quita_Mapas_Rutables();
    void Actualiza_Orden_Mapas();
    void Mapa_Al_Frente(TMapa* mapa);
    void Mapa_Al_Fondo(TMapa* mapa);
    void Rota_Orden();
    void Pon_Mapa_Activo(TMapa* mapa);
    TMapa* GetMapaActivo();
    TMapa* GetMapaSuperior();
    bool HayMapas() const { return cargados_.Num_Elem() > 0; }
    bool Sin_Mapas() const;
    TMapa* Busca_Mapa_Por_Fichero(const TStringNomFitx& fichero);
    int Busca_Mapa_Por_Tipo(int32_t tipo) const;
    bool Hay_Imagen_Abierta() const;
    bool Hay_Vectorial_Cargado() const;
    int Num_Mapas_Visibles();
    // The maps to paint, in display order.
    void Mapas_Visibles(VectorP<TMapa>& lista);
    float Escala_PixM_Activo();
    float Escala_PixM_Maxima(int flag);
    int64_t Memoria_Usada();
    int Num_Mapas() const { return cargados_.Num_Elem(); }
    TMapa* GetMapa(int i) { return cargados_.Hay_Elem(i) ? cargados_.Elem(i) : nullptr; }
    int Num_Orden() const { return orden_.Num_Elem(); }
    TMapa* GetOrden(int i) { return orden_.Hay_Elem(i) ? orden_.Elem(i) : nullptr; }
    VectorP<TMapa>& Orden() { return orden_; }
    void Set_Posicion_Referencia(const TPuntoCoord& p) { referencia_ = p; }

    // ---- painting, choice and queries over the display order (consultas_charts.cpp) ------------
    void Pinta_Mapas(TSalidaMapas& s, TOpcionesPintaMapas& o, TParamsSubTDib* params);
    void Pinta_Mapas(IDC_QuorvGPS& v, TOpcionesPintaMapas& o, TParamsSubTDib* params);
    // The icon records (notices) of the maps painted since the last call, over whatever the view
    // drew after the maps; maps hidden since are skipped.
    void Pinta_Avisos(IDC_QuorvGPS& v);
    TMapa* Busca_Mapa_En_Punto(const TPuntoCoord& p, float tolerancia, uint32_t flags, int* indice1, int* indice2);
    bool Estado_Carga(float& progreso, DString& texto, float& valor_fuente, bool& recarga, IDC_QuorvGPS* vista);
    // The mean value that the visible maps' large-image sources reported for the zones painted in
    // the last 10 s, in percent, and the name of the first of them; false when none reported one.
    bool Valor_Vista(float& valor, DString& texto, IDC_QuorvGPS* vista);
    // After a language change: the vector parts of the loaded maps and of their map layers take
    // the new language's names.
    void Cambia_Idioma_Mapas();
    void Lista_Mapas(VectorP<TElementoGPS>& lista, const TPuntoCoord& p);
    void Lista_Mapas_Reales(VectorP<TMapa>& lista);
    void Lista_Mapas_Remotos(VectorP<TMapa>& lista);
    TMapa* Busca_Mapa_Por_Nombre(const DString& nombre);
    TMapa* Busca_Mapa_Vectorial(int capacidad);
    bool GeoCode_En_Punto(const TPuntoCoord& p, int args, TGeoCode& resultado, float tolerancia, float rumbo = -1.0f);
    // The same from a thread other than the viewer's: false at once, the result untouched, while the
    // viewer's thread is changing the maps.
    bool GeoCode_En_Punto_Otro_Hilo(const TPuntoCoord& p, int args, TGeoCode& resultado, float tolerancia,
                                    float rumbo = -1.0f);
    int Busca_GeoCode(TPeticionGeoCode& peticion, int args);
    TMapa* Busca_Mapa_Pais(const DString& pais);
    bool Consulta_Profundidad(const TPuntoCoord& p, float& minima, float& maxima);
    bool Consulta_POI_Mapas(const TPuntoCoord& p, TBalizas& lista, int modo_lectura);
    bool Hay_Mapa_Vectorial_Con(int capacidad);
    // The map layers of the maps in display order whose kind has any of the bits.
    int Cuenta_Submapas(int32_t bits);
    bool HayMapasGeocodes() { return Hay_Mapa_Vectorial_Con(kVectorialConGeocoder); }
    void ClearGeocodeCache();
    void Refresca_Vectoriales();
    int Lista_Capas_Vectoriales(uint32_t flags, const TPuntoCoord& p, const DString& mapa, VectorP<TElementoGPS>& lista);
    void Busca_Elementos_Capa(const TPuntoCoord& p, int capa, const DString& mapa, const DString& filtro,
                              VectorP<TElementoGPS>& lista, int max);
    // The set's own visibility: a hidden set paints nothing.
    bool visible_mapas = true;

    // ---- element operations ------------------------------------------------------------------
    void Vacia() override;
    void Cambia_Datums_Todo(int de, int a) override;
    bool Retorna_Val_Campo_Global2(TEnumCampo campo, TValCampo& valor, TParamsRetValCampo& params) override;
    bool Incre_Extremos(TRectCoord& r) override;
    int ObtenHijos_Adv(VectorP<TElementoGPS>& out, TObtenHijosParams* params) override;
    int TieneHijos() const override;
    TDibIGyMask* GetIcon(int& indice, TStringNomFitx& fichero) override;
    void Obten_Campos_Props(TCampos& campos) override;
    bool Campo_Global_Editable(TEnumCampo campo) const override;
    bool Modifica_Campo_Global2(TEnumCampo campo, TValCampo& valor, DString& error) override;
    bool Desplaza_Orden_hijo(TElementoGPS* hijo, int desplazamiento) override;
    void Visible_Modificado() override;
    bool Busca_Elemento_GPS(const TElementoGPS& e) const override;
    bool Saca_Hijo(TElementoGPS& hijo) override;
    bool SetMenuPopup(TVectorComandas& menu, EFlagsContextMenuElemGPS flags, int v) override;

  private:
    void Ordena_Primario();
    void Aplica_Reglas();
    int Indice_Cargado(const TMapa* m) const { return cargados_.Indice(m); }

    FuncionAbreMapa abridor_ = nullptr;
    void* contexto_abridor_ = nullptr;
    std::unique_ptr<IMotorRouting> router_;
    bool abriendo_ = false;
    VectorP<TMapa> cargados_{5, 5, true};
    VectorP<TMapa> orden_{5, 5, false};
    TMapa borrador_;
    IRelieves* relieves_ = nullptr;
    TIndiceMapas* catalogo_ = nullptr;
    TPuntoCoord referencia_;
    std::unique_ptr<TElementoGPS> adjuntos_[3];
    std::unique_ptr<TMapRules> reglas_;
};
