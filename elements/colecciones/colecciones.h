// The collections of open files that the data hub embeds: the waypoint files (TVecBalizas), the POI
// files of the data folders with their two layer lists (TVecBalizasPOIs), the routes (TVecRutas)
// and the tracks (TVecVuelos on the plain set TCjtoVuelos). Each owns its members, shows them as
// its children, and lists the not yet open files of the data folders through its file manager.
#pragma once
#include <cstdint>

#include "base/containers/vector_templates.h"
#include "elements/capas/capa_polilineas.h"
#include "elements/colecciones/manager_files.h"
#include "elements/waypoints/balizas.h"
#include "tracks/ruta.h"
#include "tracks/vol_gps.h"

class IDCcoord;
class TGeoCode;

// Orders search candidates (routing installs its order); by default by ascending distance.
using FuncionOrdenaGeoCodes = void (*)(VectorP<TGeoCode>& candidatos);
void Set_Ordena_Candidatos_GeoCode(FuncionOrdenaGeoCodes f);

class TVecBalizas : public TElementoGPS {
  public:
    explicit TVecBalizas(TElementoGPS* padre = nullptr);
    ~TVecBalizas() override;

    void Vacia() override;
    bool Retorna_Val_Campo_Global2(TEnumCampo campo, TValCampo& valor, TParamsRetValCampo& p) override;
    bool Incre_Extremos(TRectCoord& r) override { return Incre_Extremos_Visibles(r, true); }
    int ObtenHijos_Adv(VectorP<TElementoGPS>& out, TObtenHijosParams* params) override;
    int TieneHijos() const override;
    TDibIGyMask* GetIcon(int& indice, TStringNomFitx& fichero) override;
    bool Busca_Elemento_GPS(const TElementoGPS& e) const override;
    bool Saca_Hijo(TElementoGPS& hijo) override;
    TTipoObjetoGPS Tipo_Obj_Hijo() override { return TOG_Balizas; }
    int PuedeCopiarCortarPegarBorrar() override { return 4; }
    bool SetMenuPopup(TVectorComandas& menu, EFlagsContextMenuElemGPS flags, int v) override;
    bool IsActiveElem(const TElementoGPS& e) const override { return &e == activo; }
    unsigned int MemoriaUsada() override;
    virtual TBalizas* Get_Elemento(int i) { return &ficheros[i]; }

    TBalizas* GetBalizasActivas();
    TBalizas* Valida_Balizas_Activas(DString& nota);
    TBalizas* Crea_Balizas_Defecto();
    bool Hay_Balizas() const;
    bool Anyade_Fichero(TBalizas* b);
    void Elimina_Fichero(int i);
    int Busca_Nombre(const char* n) const;
    TBaliza* Busca_Baliza_Cerca(const TPuntoCoord& p, float rumbo, float otro, float& distancia);
    bool Incre_Extremos_Visibles(TRectCoord& r, bool con_activo);
    void Set_Indice_Lista(bool geocaches);
    int Num_Ficheros() const { return ficheros.Num_Elem(); }
    TBalizas* Fichero(int i) const { return ficheros.Hay_Elem(i) ? const_cast<TBalizas*>(ficheros.Elem(i)) : nullptr; }

    VectorP<TBalizas> ficheros{10, 10, true};
    TManagerFilesWpts manager;
    bool mostrar_grabados = true;
    TBalizas* activo = nullptr;
    bool modo_geocaches = false;
};

// A POI file: its layer (not owned) and whether it came from the radar folder.
class TBalizasPOIs : public TBalizas {
  public:
    explicit TBalizasPOIs(TElementoGPS* padre) : TBalizas(padre, 0) {}
    bool Busca_Elemento_GPS(const TElementoGPS& e) const override;
    TCapaPolilineas* capa = nullptr;
    bool radar = false;
    TDibIGyMask* icono_defecto = nullptr;   // the radar file's, for waypoints without their own
    TDibIGyMask* icono_recordado = nullptr;  // the first waypoint's, once painted
};

class TVecBalizasPOIs : public TVecBalizas {
  public:
    TVecBalizasPOIs();
    ~TVecBalizasPOIs() override;

    bool Busca_Elemento_GPS(const TElementoGPS& e) const override;

    void Carga_POIs(TMonitorProc* monitor);
    void Carga_POIs_Personales(TMonitorProc* monitor);
    void Carga_Carpeta_POIs(const TStringNomFitx& carpeta, TCapasPolilineas& capas, TMonitorProc* monitor);
    void Carga_Radares(TMonitorProc* monitor);
    void Pinta_POIs(IDCcoord& dc);
    void Obten_POIs_Capa(const TPuntoCoord& p, int32_t id, VectorP<TGeoCode>& geocodes,
                         VectorP<TElementoGPS>& elementos);
    TBalizasPOIs* POI(int i) const { return static_cast<TBalizasPOIs*>(Fichero(i)); }
    // The folder of a setting, else the program folder's "ZelnorData" sub-folder of that name.
    static TStringNomFitx Carpeta_Datos(const char* clave, const char* defecto);

    TCapasPolilineasMain* capas_personales = nullptr;
    TCapasPolilineasMain* capas_radares = nullptr;
    bool iconos_personales_viejos = false;

  private:
    bool Abre(TBalizasPOIs& f, const TStringNomFitx& fichero, TMonitorProc* monitor);
};

class TVecRutas : public TElementoGPS {
  public:
    explicit TVecRutas(TElementoGPS* padre = nullptr);
    ~TVecRutas() override;

    void Vacia() override;
    bool Retorna_Val_Campo_Global2(TEnumCampo campo, TValCampo& valor, TParamsRetValCampo& p) override;
    int ObtenHijos_Adv(VectorP<TElementoGPS>& out, TObtenHijosParams* params) override;
    int TieneHijos() const override { return 1; }
    TDibIGyMask* GetIcon(int& indice, TStringNomFitx& fichero) override;
    bool Busca_Elemento_GPS(const TElementoGPS& e) const override;
    bool Aceptas_Drag(TElementoGPS& e, bool flag) override;
    bool Saca_Hijo(TElementoGPS& hijo) override;
    TTipoObjetoGPS Tipo_Obj_Hijo() override { return TOG_Ruta; }
    int PuedeCopiarCortarPegarBorrar() override { return 4; }
    bool SetMenuPopup(TVectorComandas& menu, EFlagsContextMenuElemGPS flags, int v) override;
    unsigned int MemoriaUsada() override;

    void Anyade_Ruta(TRuta* r, int pos);
    TRuta* Busca_Ruta_OnRoad();
    TRuta* Obten_Itinerario();
    void Actualiza_Iconos_DiaNoche();
    int Busca_Nombre(const char* n) const;

    VectorP<TRuta> rutas{10, 10, true};
    DString nombre_navegacion{"NavigationRoute.rte"};
    DString nombre_itinerario{"ItineraryRoute.rte"};
    TManagerFilesRtes manager;
};

class TCjtoVuelos : public TElementoGPS {
  public:
    explicit TCjtoVuelos(TElementoGPS* padre = nullptr);
    ~TCjtoVuelos() override;
    void Vacia() override;
    void Anyade_Vuelo(TVolGPS* v, int pos);
    int Num_Vuelos() const { return vuelos.Num_Elem(); }
    TVolGPS* Vuelo(int i) const { return vuelos.Hay_Elem(i) ? const_cast<TVolGPS*>(vuelos.Elem(i)) : nullptr; }
    int Busca_Nombre(const char* n) const;

    VectorP<TVolGPS> vuelos{40, 40, true};
};

class TVecVuelos : public TCjtoVuelos {
  public:
    explicit TVecVuelos(TElementoGPS* hub = nullptr);
    ~TVecVuelos() override;

    bool Retorna_Val_Campo_Global2(TEnumCampo campo, TValCampo& valor, TParamsRetValCampo& p) override;
    int ObtenHijos_Adv(VectorP<TElementoGPS>& out, TObtenHijosParams* params) override;
    int TieneHijos() const override { return vuelos.Num_Elem(); }
    TDibIGyMask* GetIcon(int& indice, TStringNomFitx& fichero) override;
    void Obten_Campos_Props(TCampos& campos) override;
    bool Busca_Elemento_GPS(const TElementoGPS& e) const override;
    bool Aceptas_Drag(TElementoGPS& e, bool flag) override;
    bool Saca_Hijo(TElementoGPS& hijo) override;
    TTipoObjetoGPS Tipo_Obj_Hijo() override { return TOG_Track; }
    int PuedeCopiarCortarPegarBorrar() override { return 4; }
    bool SetMenuPopup(TVectorComandas& menu, EFlagsContextMenuElemGPS flags, int v) override;

    void Anyade_Vuelos_Nuevos(bool mantener, VectorP<TVolGPS>& nuevos, DString& nota);
    TVolGPS* Vuelo_Mas_Reciente();
    void Elimina_Logs_Activos();

    TManagerFilesMain manager;
    TElementoGPS* hub;  // not owned
};
