// TPageMap: the main map screen, shown in the main page's "pageMap" frame. Its layout holds the
// map view, the bar of map buttons, the main toolbar filled from the mode's command list, a strip of
// live data fields, the guidance's next-manoeuvre and next-distance boxes, a small picture and an
// auto-hide message box. It keeps its controls in line with the engine (on load, after each command
// and every 2 s), runs its buttons' and menus' commands through the application's dispatcher and
// answers the window messages the main page hands it.
#pragma once
#include <memory>
#include <vector>

#include "app/pages/ruta_menu.h"
#include "ui/elements/page/page.h"

class TZelnorApp;
class TGadgetVisor2D;
class TPDAUIEngineElementMenu;
class TPDAUIEngineElementSliderBox;
class TPDAUIEngineElementToolBar;
class TPDAUIEngineElementButton;
class TVectorComandas;

class TPageMap : public TPDAUIEngineElementPage {
  public:
    explicit TPageMap(TZelnorApp& app);
    ~TPageMap() override;
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    bool OnMouseWheel(int x, int y, int delta) override;
    bool OnLongPress(int x, int y, bool& handled) override;
    // Keys never move the focus on the map page.
    bool OnKeyDown(int, bool&, bool&) override { return false; }
    void OnTimer() override;
    void OnCommand(TPDAUIEngineCommand& c) override;
    int WantsOpenGL() override;
    // The map page always animates: in continuous-repaint mode the loop keeps painting it.
    bool IsAnimating() override { return true; }

    void RefreshControls();
    void ShowAutoHideMessage(const DString& texto);
    bool ShowMainPhoto(const char* fichero, const DString& rotulo, int modo);
    void SaveMapView();
    void RestoreMapView();

    TGadgetVisor2D* Gadget() { return visor_; }
    TPDAUIEngineElementMenu* ContextMenu() { return menu_; }
    TPDAUIEngineElementToolBar* ToolBar() { return toolbar_; }
    TPDAUIEngineElementSliderBox* ViewSlider() { return slider_; }
    TPDAUIEngineElementSliderBox* ButtonsSlider() { return slider_botones_; }
    bool FullScreen() const { return pantalla_completa_ != 0; }
    bool DataBarShown() const { return barra_datos_ != 0; }
    // The command list of the present driving mode's toolbar (on-road, else sea for a boat, else
    // off-road); null when not read.
    static TVectorComandas* Lista_Modo(TZelnorApp& app);

  private:
    TVectorComandas* Lista_Modo() { return Lista_Modo(app_); }
    void Carga_Toolbar();
    // The menus were read again: the toolbar is built from the new lists, and a command still
    // running from it gets its new item.
    void Menus_Recargados();
    void Carga_Campos();
    void Bloqueo_Velocidad();
    void Menu_Mapa();
    void Menu_Dato(TPDAUIEngineCommand& c);
    void Elegido(TPDAUIEngineCommand& c);
    void Fin_Elegido(TPDAUIEngineCommand& c);
    void Mensaje(const char* referencia);
    // Dispatches an engine command without a close command; the dispatcher's answer.
    bool Despacha(int comanda, int valor = -1);
    void Refresca_E_Invalida();
    void Envia(const char* comando);
    void Cambia_Vista(TPDAUIEngineElementSliderBox* s);

    TZelnorApp& app_;
    std::unique_ptr<TVectorComandas> comandas_;  // the context menu's; its items point into it
    TGadgetVisor2D* visor_ = nullptr;
    TPDAUIEngineElement* caja_visor_ = nullptr;
    TPDAUIEngineElementButton* zoom_in_ = nullptr;
    TPDAUIEngineElementButton* zoom_out_ = nullptr;
    TPDAUIEngineElement* radares_ = nullptr;
    TPDAUIEngineElement* b3d_ = nullptr;
    TPDAUIEngineElement* b3d_mas_ = nullptr;
    TPDAUIEngineElement* b2d_ = nullptr;
    TPDAUIEngineElement* tmc_on_ = nullptr;
    TPDAUIEngineElement* tmc_off_ = nullptr;
    TPDAUIEngineElementButton* auto_centro_ = nullptr;
    TPDAUIEngineElementButton* mudo_ = nullptr;
    TPDAUIEngineElement* hora_ = nullptr;  // optional
    TPDAUIEngineElement* cambia_vista_ = nullptr;
    TPDAUIEngineElementMenu* menu_ = nullptr;
    TPDAUIEngineElementBox* plantilla_ = nullptr;
    TPDAUIEngineElement* contenedor_datos_ = nullptr;
    TPDAUIEngineElement* info_next_ = nullptr;
    TPDAUIEngineElement* info_current_ = nullptr;
    TPDAUIEngineElement* caja_mensaje_ = nullptr;
    TPDAUIEngineElement* texto_mensaje_ = nullptr;
    TPDAUIEngineElement* caja_toolbar_ = nullptr;
    TPDAUIEngineElement* cambia_botones_ = nullptr;
    TPDAUIEngineElementToolBar* toolbar_ = nullptr;
    TPDAUIEngineElementBox* caja_distancia_ = nullptr;
    TPDAUIEngineElement* distancia_ = nullptr;
    TPDAUIEngineElementBox* foto_ = nullptr;
    TPDAUIEngineElement* navegacion_ = nullptr;
    TPDAUIEngineElement* cabeza_maniobra_ = nullptr;
    TPDAUIEngineElement* caja_menu_ = nullptr;
    TPDAUIEngineElementSliderBox* slider_ = nullptr;
    TPDAUIEngineElementSliderBox* slider_botones_ = nullptr;
    TPDAUIEngineElementBox* caja_maniobra_ = nullptr;
    TPDAUIEngineElement* contenedor_maniobra_ = nullptr;
    TPDAUIEngineElement* track_stop_ = nullptr;
    TPDAUIEngineElement* bloqueado_ = nullptr;  // the padlock shown while the screen is locked
    TPDAUIEngineElementButton* track_activa_ = nullptr;
    TPDAUIEngineElementButton* boton_menu_ = nullptr;
    TPDAUIEngineElement* grafica_ = nullptr;
    uint8_t pantalla_completa_ = 0;
    uint8_t barra_datos_ = 1;
    // The toolbar item whose command is running, by its element and its key.
    TPDAUIEngineElement* pendiente_ = nullptr;
    TItemComanda* item_pendiente_ = nullptr;
    TClaveItem clave_pendiente_;
    bool menus_al_dia_ = false;  // the reload's broadcast reached this page
};

// The view-slider setting "UIPageMapView": the card indexes of the view and button sliders, "a|b";
// a part that is not a whole number, or is negative, reads 0; a missing one -1 (left as it is).
void Lee_Vista_Mapa(const char* texto, int& vista, int& botones);
// The field ids of the first group of a data-strip field set ("{R137}_0:41,301,21,86;..."): what
// follows its first ":", split at ","; false when a word is not a field id (it is left out).
bool Campos_Primer_Grupo(const char* texto, std::vector<int>& campos);
