// TRelieve: a relief map, the map element (element type 6) that owns one elevation grid and shows
// it coloured through its own map behaviour. It answers the altitude of a coordinate (bilinear),
// whether it covers one, its altitude range over a rectangle, and the viewer's elevation service
// through TModeloRelieve.
#pragma once
#include <memory>

#include "maps/mapa/mapa.h"
#include "maps/mapa/modelo_relieve.h"
#include "maps/relieve/dem.h"

class TRelieve : public TMapa {
  public:
    explicit TRelieve(TElementoGPS* padre);
    ~TRelieve() override;

    void Hint_Elemento(DString& texto, int64_t a, TPuntoCoord* p, int64_t b) override;
    void Nom__Elemento(DString& texto) override;
    void Vacia() override;
    bool GravateComo(const TStringNomFitx&, DString&, TMonitorProc*, const char*) override { return false; }
    bool Lee(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor) override;
    bool LeeEx(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor, bool solo_cabecera,
               const char* opciones) override;
    bool Es_Vacio() const override { return !dem_; }
    TStringNomFitx Get_Nom_Guardar_Como() override;
    void Cambia_Datums_Todo(int de, int a) override;
    bool Retorna_Val_Campo_Global2(TEnumCampo campo, TValCampo& valor, TParamsRetValCampo& p) override;
    bool Incre_Extremos(TRectCoord& r) override;
    TDibIGyMask* GetIcon(int& indice, TStringNomFitx& fichero) override;
    void Obten_Campos_Props(TCampos& campos) override;
    // A relief map is changed as an element: the map's vector-file rule does not apply.
    void TeModifique(TeModifiqueParam* param) override { TElementoGPS::TeModifique(param); }
    bool NombreElemNatural() const override;
    bool RequierePreguntarProy(const TStringNomFitx& fichero) const override;
    bool Modificado() const override;
    bool Aceptas_Drag(TElementoGPS&, bool) override { return false; }
    bool SetMenuPopup(TVectorComandas& menu, EFlagsContextMenuElemGPS flags, int v) override;
    bool Lee_Contenido(DString& error, TMonitorProc* monitor, const char* opciones, int pregunta) override;
    bool Contiene_Punto(const TPuntoCoord& p, float tolerancia) override;
    TMapa* Get_Relieve() override { return this; }
    TModeloRelieve* Modelo_Relieve() override;

    bool Abre_Dem(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor, bool solo_cabecera,
                  const char* opciones);
    // Bilinear altitude, or the default off the grid or without one.
    float Altura(const TPuntoCoord& c, float defecto, bool con_estado = false);
    bool Cubre(const TPuntoCoord& c, bool una_celda, bool con_datos);
    bool Rango_Alturas(const TRectCoord& r, float& minimo, float& maximo);
    Tdem* Dem() { return dem_.get(); }
    // The grid's mean cell size in metres; 0 without a grid.
    float Celda_Metros() const { return dem_ ? static_cast<float>(dem_->celda_metros) : 0.0f; }

  private:
    class TModelo;
    std::unique_ptr<Tdem> dem_;
    std::unique_ptr<TModelo> modelo_;
};

// The element the map layers and the viewer make for an elevation file.
TMapa* Crea_Relieve_Mapa(TElementoGPS* padre);
