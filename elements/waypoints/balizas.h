// TBalizasBase: an ordered list of waypoints with a bounding rectangle (also the base of tracks
// and routes). TBalizas: one waypoint file: the open and save dispatch by extension, the own text
// format, OziExplorer and LOC files, files read by data plug-ins, automatic names and the proximity
// search of the moving map.
#pragma once
#include <cstdint>

#include "base/containers/vector_templates.h"
#include "elements/waypoints/baliza.h"
#include "geodesy/rect_coord.h"

class TFicheroKVX;
class TMonitorProc;

class TBalizasBase : public TElementoGPS {
  public:
    TBalizasBase(int tipo, TElementoGPS* padre);
    ~TBalizasBase() override;

    bool IsFile() const override { return es_fichero != 0; }
    bool PermisoBorrarArchivo() override { return true; }
    void Vacia() override;
    bool GravateComo(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor,
                     const char* opciones) override;
    void Cambia_Datums_Todo(int de, int a) override;
    bool Incre_Extremos(TRectCoord& r) override;
    int Indice_Subobjeto(const TElementoGPS* e) const override;
    int ObtenHijos_Adv(VectorP<TElementoGPS>& out, TObtenHijosParams* params) override;
    int TieneHijos() const override { return balizas.Num_Elem(); }
    bool Desplaza_Orden_hijo(TElementoGPS* hijo, int desplazamiento) override;
    bool Busca_Elemento_GPS(const TElementoGPS& e) const override;
    void TeGuarde() override;
    void Desplaza_a(TPuntoCoord& p, int indice) override;
    bool Inserta_Hijo(TElementoGPS& hijo, TPosInsertaHijo posicion, DString& error) override;
    bool Saca_Hijo(TElementoGPS& hijo) override;
    bool Elimina_SubObjeto(int i) override;
    // Fits every waypoint (and its owned line) to the ground; retried every 3 s while the source
    // lacks data, never again once complete.
    void ApoyaSuelo(TAltServer& alt, int* n) override;

    int Num_Balizas() const { return balizas.Num_Elem(); }
    TBaliza* GetBaliza(int i) { return &balizas[i]; }
    const TBaliza* GetBaliza(int i) const { return &balizas[i]; }
    int Anyade_Baliza(TBaliza* b, int pos, bool marca);
    int Busca_Pos_Baliza(const TBaliza* b) const;
    int Busca_Baliza_Nombre(const char* nombre) const;
    int Busca_Baliza_Cercana(const TPuntoCoord& p) const;
    void Copia_Balizas_De(const TBalizasBase& otra);
    void Mueve_Balizas_De(TBalizasBase& otra);
    void Intercambia_Balizas(TBalizasBase& otra);
    void Ordena_Comparador(int (*compara)(TBaliza* a, TBaliza* b, void* param));
    static int Compara_Latitud(TBaliza* a, TBaliza* b, void* param);
    // Sorts the waypoints by a field's value (Ordena_Por_Campo: field, direction, and the position
    // the distance field measures from); each keeps its parent.
    void Ordena_Balizas(TEnumCampo campo, int direccion, TPuntoCoord* posicion);
    // Names the waypoint with the prefix (none: the setting "Balizas"/"Default_Wpt_Name") and the
    // next number of the engine-wide counter that no waypoint of this list has.
    void Nombre_Automatico(TBaliza& b, const char* prefijo);
    // The counter of automatic waypoint names, shared by every list; back to 0 at the start.
    static void Reinicia_Contador_Automatico();
    static int Contador_Automatico();
    void Recalcula_Rectangulo();

    TRectCoord rect;
    uint8_t mismo_simbolo = 0;
    uint8_t es_fichero = 1;
    int siguiente_apoyo = 1;
    // Owned; every waypoint is its own allocation.
    VectorP<TBaliza> balizas{100, 100, true};

  protected:
    // The file attachments of a waypoint file; none in a plain list.
    virtual TContenedor*& Contenedor_Fichero();
    TContenedor* sin_contenedor_ = nullptr;
};

// What a data plug-in hands over: one record per waypoint, and optionally a text in the own
// waypoint text format. The callback answers false for a record it could not take.
using FuncionRegistroBaliza = bool (*)(void* usuario, const TRegistroBalizaExterno& r);
class IHostPlugInsBalizas {
  public:
    virtual ~IHostPlugInsBalizas() = default;
    // A loaded plug-in declares a waypoint file type that matches the file.
    virtual bool Soporta_Fichero_Tipo(const char* fichero) = 0;
    virtual bool Lee_Fichero(const char* fichero, DString& texto, DString& error, FuncionRegistroBaliza f,
                             void* usuario) = 0;
};
// The plug-in host; until it installs itself no plug-in is loaded.
void Set_Host_PlugIns_Balizas(IHostPlugInsBalizas* host);

class TBalizas : public TBalizasBase {
  public:
    explicit TBalizas(TElementoGPS* padre = nullptr, int modo = 0);
    ~TBalizas() override;

    TContenedor* GetContenedor(int i) override;
    void Pinta_Elemento(IDCcoord& dc, TParamsSubTDib* params, TTElementoGPS_Sels* sels) override;
    TElementoGPS* Retorna_Val_Campo_Elemento(TEnumCampo campo) override;
    int ObtenHijos_Adv(VectorP<TElementoGPS>& out, TObtenHijosParams* params) override;
    TDibIGyMask* GetIcon(int& indice, TStringNomFitx& fichero) override;
    TEnumTipoMagnitudes Magnitud_Campo(TEnumCampo campo) override;
    void Pinta_Drag(IDCcoord& dc, const TPointIG& p, int indice, int modo) override;
    bool SetMenuPopup(TVectorComandas& menu, EFlagsContextMenuElemGPS flags, int v) override;
    DString GetPathIcons() override;
    void Vacia() override;
    bool GravateComo(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor,
                     const char* opciones) override;
    bool Lee(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor) override;
    bool LeeEx(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor, bool preguntar,
               const char* opciones) override;
    TStringNomFitx Get_Nom_Guardar_Como() override;
    bool Clonate(TTipoObjetoGPS tipo, void* destino) const override;
    bool Visible_Modificable() override { return true; }
    // The sheet's fields: the file's name (1802), its waypoint count (1803), the presentation group
    // of its waypoints (1806) and its attachments (717).
    void Obten_Campos_Props(TCampos& campos) override;
    bool Retorna_Val_Campo_Global2(TEnumCampo campo, TValCampo& valor, TParamsRetValCampo& p) override;
    bool Campo_Global_Editable(TEnumCampo campo) const override;
    bool Modifica_Campo_Global2(TEnumCampo campo, TValCampo& valor, DString& error) override;
    bool UnLoad() override;
    void Set_Default_New_Name() override;
    void TeModifique(TeModifiqueParam* param) override;
    bool Modificado() const override;
    int Dragable(int, int) const override { return 3; }
    bool Aceptas_Drag(TElementoGPS& e, bool copia) override;
    bool Click_Edit(TPuntoCoord& p, int64_t& indice, TElementoGPS* origen, DString& error,
                    unsigned short flags) override;
    int PuedeCopiarCortarPegarBorrar() override { return 15; }
    bool Siguientes_Info(DString&, bool&, bool&) override { return false; }
    unsigned int MemoriaUsada() override;

    // ---- files -----------------------------------------------------------------------------------
    static bool Es_Fichero_Geocaching(const TStringNomFitx& fichero);
    bool Tiene_Geocaches();
    bool Anyade_Linea_Contenedor(const char* linea);
    void Copia_De(const TBalizas& otra);
    void Fin_Lectura();
    void Asigna_Simbolo_Bmp();
    bool Guarda_WPT(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor);
    bool Escribe_WPT(TFicheroKVX& f, DString& error, TMonitorProc* monitor);
    bool Lee_WPT(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor, bool solo_cabecera);
    bool Lee_WPT_Fichero(TFicheroKVX& f, DString& error, TMonitorProc* monitor, bool solo_cabecera);
    bool Lee_Ozi(const DString& primera, TFicheroKVX& f, DString& error);
    bool Lee_LOC(const TStringNomFitx& fichero, DString& error);
    // Binary waypoint files (".bwpt").
    bool Lee_BWPT(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor);
    bool Graba_BWPT(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor);
    bool Lee_PlugIn(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor);

    // ---- the map ----------------------------------------------------------------------------------
    // The waypoints on the map, all at once so that large files stay drawable: nothing at all for
    // more than 500 in a quick paint or 20 in a simplified one; labels only for up to 10 on screen;
    // simplified icons beyond 5000. With solo_nombradas only waypoints with a symbol or a name.
    // The selection marks the first (1) and second (2) of the pair.
    void Pinta_Balizas(IDCcoord& dc, bool solo_nombradas, const TBaliza* seleccion1 = nullptr,
                       const TBaliza* seleccion2 = nullptr);
    // The context menu's sub-menu of the fields a list can be sorted or shown by.
    void Menu_Campos(TVectorComandas& menu);
    // The own icon of a POI file, preferred by GetIcon; not owned.
    TDibIGyMask* icono_propio = nullptr;

    // ---- the moving map ----------------------------------------------------------------------------
    TBaliza* Busca_Proximidad(const TPuntoCoord& p, float rumbo, float ignorado, float& distancia);
    TBaliza* Nueva_Baliza_En(const TPuntoCoord& p, const char* simbolo);
    // Slow proximity searches counted since the start.
    static int Busquedas_Lentas();

    int modo;
    uint8_t formato_ozi = 0;
    TContenedor* contenedor_fichero = nullptr;
    float max_escala_limite = -1.0f;
    DString texto1, texto2;
    int indice_proximidad = -1;
    // Radar points: the POI collection flags its radar files.
    bool fichero_radar = false;

  protected:
    TContenedor*& Contenedor_Fichero() override { return contenedor_fichero; }
};
