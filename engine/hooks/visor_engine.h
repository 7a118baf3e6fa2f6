// What the engine interface needs of the viewer, and the hook that makes it. Until the viewer of the
// map view is built into the engine the default is a bare root element: the data hub hangs under it
// and every other call does nothing.
#pragma once
#include <cstdint>

#include "base/containers/vector_templates.h"
#include "base/files/nom_fitx.h"
#include "base/geometry/rect_ig.h"
#include "elements/model/elemento_gps.h"
#include "engine/canal/peticiones_api.h"
#include "geodesy/punto_coord.h"

namespace plat {
class TVentanaUI;
}
class IDatosEngine;
class IDC_QuorvGPS;
class TBaliza;
class TGeoCode;
class TVectorComandas;

class IVisorEngine {
  public:
    virtual ~IVisorEngine() = default;
    // The element part: the parent of the data hub.
    virtual TElementoGPS* Elemento() = 0;
    // The hub the interface made (null: none).
    virtual void Pon_Datos(IDatosEngine* datos) = 0;
    virtual void Pon_Ventana(plat::TVentanaUI* ventana) = 0;
    // Track replay or simulation running, and its timer step.
    virtual bool En_Play() = 0;
    virtual void Msg_Timer_Play() = 0;
    // The start-up loading thread goes before the hub (shut-down's first step).
    virtual void Borra_Thread_Start() = 0;
    // Message 17698 "WM_QUORVGPS_API" with its two parameters (peticiones_api.h).
    virtual void Ejec_QuorvGPS_API(uint32_t codigo, intptr_t palabra) = 0;

    // ---- what the interface's operations forward ------------------------------------------------
    // Until the map viewer exists there is no view, no navigation from it and no routing: each
    // operation does nothing and each query answers none (false, 0, no position).
    virtual void Moving_Map_Goto_Geocode(const TGeoCode& lugar) { (void)lugar; }
    virtual void Moving_Map_Goto_Waypoint(TBaliza& baliza) { (void)baliza; }
    virtual void Moving_Map_Goto_Itinerary() {}
    virtual void SetHomePosition(const TGeoCode& lugar, bool flag) {
        (void)lugar;
        (void)flag;
    }
    virtual bool ReCalcula_Coord_Geocode(TGeoCode& lugar) {
        (void)lugar;
        return false;
    }
    // Points of interest near a place: of an element (null: of the maps) or of a layer by number.
    virtual bool GetProximityPOIS(int tipo, TElementoGPS* elemento, int a, const TGeoCode& lugar,
                                  const char* texto, VectorP<TElementoGPS>& elementos,
                                  Vector<TGeoCode>& lugares) {
        (void)tipo, (void)elemento, (void)a, (void)lugar, (void)texto, (void)elementos, (void)lugares;
        return false;
    }
    virtual bool GetProximityPOIS(int tipo, int a, int capa, int b, int c, const TGeoCode& lugar,
                                  const char* texto, VectorP<TElementoGPS>& elementos,
                                  Vector<TGeoCode>& lugares) {
        (void)tipo, (void)a, (void)capa, (void)b, (void)c, (void)lugar, (void)texto, (void)elementos,
            (void)lugares;
        return false;
    }
    virtual void RecalculaRutaRouting() {}
    virtual bool Simulate(TGeoCode& inicio, TGeoCode& destino, bool a, bool b, bool c) {
        (void)inicio, (void)destino, (void)a, (void)b, (void)c;
        return false;
    }
    virtual bool GetLastSimulateGeocodes(TGeoCode& inicio, TGeoCode& destino) {
        (void)inicio, (void)destino;
        return false;
    }
    // Reconnects the fleet's active position source and refreshes the view.
    virtual void ReconnectGPS() {}
    virtual bool Carga_Mapa_Vectorial_Routing(int a, const char* fichero) {
        (void)a, (void)fichero;
        return false;
    }
    virtual bool SpeedRadarBar_Visible() { return false; }
    virtual void GetContextMenuMapa(TVectorComandas& comandas, EFlagsContextMenuElemGPS flags,
                                    TElementoGPS* e) {
        (void)comandas, (void)flags, (void)e;
    }
    virtual void GetContextMenuPolivData(TVectorComandas& comandas, TEnumCampo campo) {
        (void)comandas, (void)campo;
    }
    // Opens files as the elements their names tell; without a viewer each goes to the hub.
    virtual bool Abre_Archivos(Vector<TStringNomFitx>& ficheros, TPointIG* punto, bool flag) {
        (void)ficheros, (void)punto, (void)flag;
        return false;
    }
    // The periodic screen step: backlight request and idle check.
    virtual void Actu_Pantalla() {}
    // Plays one sound file of the kind on the sound thread, at its top priority.
    void PlaySoundW(const TStringNomFitx& fichero, int tipo);
    // Changes the language in force and tells the host; the setting is stored already.
    virtual void CambiaIdioma(int idioma) { (void)idioma; }
    // Storage cards changed: the check in its reporting mode, and the reload with a map rescan.
    virtual void Comprueba_Tarjetas() {}
    virtual void Recarga_Tarjetas() {}
    virtual bool SetDefaultCountry(const DString& pais) {
        (void)pais;
        return false;
    }
    virtual void ZoomWheel(int pasos, TPointIG punto, double factor) {
        (void)pasos, (void)punto, (void)factor;
    }
    virtual void SetPixelPosMobile(TPointIG a, TPointIG b) { (void)a, (void)b; }
    virtual bool IsOkToRepaint() { return false; }
    virtual void PauseMovingMapCentering(bool pausa) { (void)pausa; }
    virtual bool GetLastCoordClick(TPuntoCoord& p) {
        (void)p;
        return false;
    }
    virtual void CursorFlechas_KeyUp(int tecla, int b) { (void)tecla, (void)b; }
    // The arrow-key cursor's screen position; false while none is shown.
    virtual bool Cursor_Flechas(TPointIG& p) {
        (void)p;
        return false;
    }
    virtual void MouseDown(TPointIG p, int botones) { (void)p, (void)botones; }
    virtual void MouseUp(TPointIG p, int botones) { (void)p, (void)botones; }
    // The 3D state (1 and 2 the two 3D views, else 2D).
    virtual int Get3DMode() { return 0; }
    virtual bool IsReal3DPosible() { return false; }
    // Runs a viewer command with its argument text.
    virtual void Ejecuta_Comanda(int comanda, const char* argumento) { (void)comanda, (void)argumento; }
    // The map drawing context the view paints with (its screen points to positions); null without
    // a view.
    virtual IDC_QuorvGPS* Contexto_Mapa() { return nullptr; }
};

// The viewer as the engine makes it until a factory is installed.
class TVisorRaiz : public IVisorEngine {
  public:
    TVisorRaiz() : raiz_(TOG_Visor, nullptr) {}
    TElementoGPS* Elemento() override { return &raiz_; }
    void Pon_Datos(IDatosEngine* datos) override { datos_ = datos; }
    void Pon_Ventana(plat::TVentanaUI* ventana) override { ventana_ = ventana; }
    bool En_Play() override { return false; }
    void Msg_Timer_Play() override {}
    void Borra_Thread_Start() override {}
    // Answered through the channel and the hub.
    void Ejec_QuorvGPS_API(uint32_t codigo, intptr_t palabra) override {
        Ejecuta_Mensaje_API(datos_, api_, codigo, palabra);
    }
    // Each file through the hub; true when every one opened.
    bool Abre_Archivos(Vector<TStringNomFitx>& ficheros, TPointIG* punto, bool flag) override;
    IDatosEngine* Datos() const { return datos_; }
    const TEstadoAPI& Estado_API() const { return api_; }
    plat::TVentanaUI* Ventana() const { return ventana_; }

  private:
    TElementoGPS raiz_;
    IDatosEngine* datos_ = nullptr;
    plat::TVentanaUI* ventana_ = nullptr;
    TEstadoAPI api_;
};

// Null restores the bare root element. The size is that of the concrete class the factory makes,
// which the engine interface's compatibility check compares (0: the bare root's).
using FabricaVisor = IVisorEngine* (*)();
void Pon_Fabrica_Visor(FabricaVisor f, uint32_t tamanyo = 0);
// The size of the concrete viewer class that Crea_Visor_Engine makes.
uint32_t Tamanyo_Visor_Engine();
// A new viewer, owned by the caller; null when the factory fails.
IVisorEngine* Crea_Visor_Engine();
