/*
 * Runs the map page: text commands come in, engine commands go out, and the skin's elements are
 * made to show the resulting state. Load binds the layout's named elements to members, puts the
 * viewer and the data gadgets into their boxes, and fills the toolbar and fields by sending the
 * page its own commands. OnCommand turns each text into a dispatcher number or a local step, and
 * RefreshControls, also run by the timer, reads engine and settings back into the elements. The
 * full-screen and data-bar flags steer that refresh, and the pending item carries a menu choice
 * through a menu reload.
 */
#include "app/pages/page_map.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/controls/gadget_visor2d.h"
#include "app/controls/gadgets_mapa.h"
#include "app/controls/grafica.h"
#include "app/pages/elementos_pagina.h"
#include "app/pages/page_map_toolbar.h"
#include "app/shell/listas_campos.h"
#include "app/shell/zelnor_app.h"
#include "base/services/servicios.h"
#include "elements/campos/val_campo.h"
#include "settings/config/config.h"
#include "settings/fields/campos.h"
#include "settings/menus/vector_comandas.h"
#include "ui/elements/box/box.h"
#include "ui/elements/button/button.h"
#include "ui/elements/image/image_box.h"
#include "ui/elements/label/label.h"
#include "ui/elements/menu/menu.h"
#include "ui/elements/menu/toolbar.h"
#include "ui/elements/slider/slider_box.h"
#include "ui/engine/engine/ui_engine.h"

namespace {

// Numbers handed to the dispatcher or asked of the engine's command state. kRecientes is a base
// rather than a single command: the index of a recent file is added to it, so file 2 runs 512.
enum : int {
    kZoomIn = 101,
    kZoomOut = 102,
    kPanning = 105,
    kNocheDia = 129,
    kCursorMapa = 130,
    kRotando = 142,
    kDatosPolivalentes = 193,
    kTrackActiva = 202,
    kSatelites = 232,
    kParaNavegacion = 235,
    kModo3D = 269,
    kCasa = 271,
    kOnRoadOffRoad = 276,
    kSalir = 506,
    kRecientes = 510,
    kDesbloqueo = 547,
    kBloqueo = 551,
    kAbreFichero = 554,
    kVolumen = 562,
    kEstado = 600,
    kCierreForzado = 675,
    kTrackPara = 708,
    kAutoCentro = 2512,
    kEventosTMC = 2522,
    kTarjetaSD = 2611,
};
// The engine's command lists of the toolbars, by mode.
constexpr int kMenuOnRoad = 3, kMenuOffRoad = 4, kMenuSea = 5;
// The vehicle type that selects the sea toolbar when the on-road mode is off, and that hides the
// graph in RefreshControls.
constexpr int kVehiculoBarco = 3;
constexpr unsigned kRefresco = 2000;
// Name of the slider card that stands for no data bar. In landscape, RestoreMapView clears
// barra_datos_ when this card is the current one.
constexpr const char* kCartaSinDatos = "boxHidePolivalentDataTemplateContainer";

bool Empieza(const DString& t, const char* p) {
    return std::strncmp(t.c_str(), p, std::strlen(p)) == 0;
}

// A whole number of up to nine digits with an optional sign; false otherwise.
bool Entero(const char* t, int& v) {
    if (!t) return false;
    const char* p = t;
    bool negativo = false;
    if (*p == '-' || *p == '+') negativo = *p++ == '-';
    // A lone sign leaves nothing to read and fails here. The nine-digit limit keeps n at 999999999
    // or less, so the loop below cannot overflow a 32-bit int.
    if (!*p || std::strlen(p) > 9) return false;
    int n = 0;
    for (; *p; ++p) {
        if (*p < '0' || *p > '9') return false;
        n = n * 10 + (*p - '0');
    }
    // The result is written only on success; after a false return the caller's variable still
    // holds what it had before.
    v = negativo ? -n : n;
    return true;
}

// The per-routing-profile settings the page reads, for the current profile.
int Vehiculo() {
    // Without a configuration object the type is 0, which is not the boat, so the land menus and
    // the graph apply.
    if (TConfig* c = Config()) return c->Vehicle_Type.GetValor();
    return 0;
}
double Velocidad_Bloqueo() {
    // The configuration object goes first, and the stored setting is the fallback. Its default of
    // 0 means no speed lock, because Bloqueo_Velocidad ignores a limit that is not above zero.
    if (TConfig* c = Config()) return c->BlockingSpeed_p.GetValor();
    return Config_LeeDouble("TiempoReal", "BlockingSpeed_p", 0.0);
}
DString Conjuntos_Campos() { return Lee_Lista_Paneles(); }

// Visibility as a (c) step compares it: set and report whether it changed.
void Visible(TPDAUIEngineElement* e, bool v, bool& cambiado) {
    // The flag is raised but never lowered here, so one variable can gather the changes of a whole
    // refresh. A null element is skipped, which lets callers pass elements that the layout may
    // lack.
    if (!e || e->visible == v) return;
    e->visible = v;
    cambiado = true;
}

}  // namespace

// Splits the text that SaveMapView writes: "2|1" gives 2 and 1, "2" gives 2 and -1, "x|-3" gives 0
// and 0, and an empty or null text gives -1 twice. The value -1 tells RestoreMapView to leave that
// slider alone, while 0 selects its first card.
void Lee_Vista_Mapa(const char* texto, int& vista, int& botones) {
    vista = botones = -1;
    if (!texto || !*texto) return;
    std::string t(texto);
    const size_t barra = t.find('|');
    const std::string a = t.substr(0, barra);
    // A negative index is the first card, as a bad one is.
    int v = 0;
    vista = Entero(a.c_str(), v) ? std::max(0, v) : 0;
    if (barra == std::string::npos) return;
    // Takes the part between the first and second bar. In "2|1|9" the bars are at 1 and 3, so one
    // character is taken; with no second bar the length is huge and substr stops at the end of the
    // text.
    const std::string b = t.substr(barra + 1, t.find('|', barra + 1) - barra - 1);
    botones = Entero(b.c_str(), v) ? std::max(0, v) : 0;
}

// Takes the text before the first ';' as a panel's name, looks that panel up and reads its
// comma-separated fields. An entry that cannot be read or is negative is left out and makes the
// result false, but the good ones are still delivered. An empty name is no error: the list is
// empty and the result true.
bool Campos_Primer_Grupo(const char* texto, std::vector<int>& campos) {
    campos.clear();
    const DString grupo = Parte_Texto(texto, ';')[0];
    if (grupo.IsEmpty()) return true;
    bool bien = true;
    for (const DString& e : Parte_Texto(Lee_Panel(grupo.c_str()).campos.c_str(), ',')) {
        int32_t v = 0;
        if (Lee_Entrada(e.c_str(), v) && v >= 0) campos.push_back(v);
        else bien = false;
    }
    return bien;
}

TPageMap::TPageMap(TZelnorApp& app) : app_(app), comandas_(std::make_unique<TVectorComandas>()) {
    name = "pageMap";
    timerInterval = kRefresco;
}

// The menus' items point into the command list: the element tree goes first.
TPageMap::~TPageMap() {
    RemoveAllChildren();
}

int TPageMap::WantsOpenGL() {
    return app_.Engine().RequieresOpenGL();
}

// A call with a node or a stream goes straight to the base loader. Only a call with neither loads
// the layout, binds the members and builds the page, so the set-up below belongs to that form
// alone.
void TPageMap::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
                    TFicheroKVX* flujo) {
    if (nodo || flujo) {
        TPDAUIEngineElementPage::Load(e, p, padre, nodo, flujo);
        return;
    }
    // Kept across LoadPage and put back just before StartTimer, so the period chosen in the
    // constructor holds whatever the loading does to the member.
    const unsigned intervalo = timerInterval;
    LoadPage(e, this, padre, "pageMap");
    name = "pageMap";
    auto busca = [&](const char* n) { return FindElementByName(n, true); };
    zoom_in_ = dynamic_cast<TPDAUIEngineElementButton*>(busca("btnZoomIn"));
    zoom_out_ = dynamic_cast<TPDAUIEngineElementButton*>(busca("btnZoomOut"));
    radares_ = busca("btnShowPageRadars");
    b3d_ = busca("btn3D");
    b3d_mas_ = busca("btn3DPlus");
    b2d_ = busca("btn2D");
    tmc_on_ = busca("btnTMCEventsOn");
    tmc_off_ = busca("btnTMCEventsOff");
    auto_centro_ = dynamic_cast<TPDAUIEngineElementButton*>(busca("btnAutoCenter"));
    mudo_ = dynamic_cast<TPDAUIEngineElementButton*>(busca("btnMute"));
    // The clock label is optional: it is not among the names checked below, and RefreshControls
    // tests it before writing the time.
    hora_ = FindElementByName("lblTime", false);
    cambia_vista_ = busca("btnChangeView");
    menu_ = dynamic_cast<TPDAUIEngineElementMenu*>(busca("ctmContextMenu"));
    caja_visor_ = busca("boxGadgetVisor2D");
    plantilla_ = dynamic_cast<TPDAUIEngineElementBox*>(busca("boxPolivalentDataTemplate"));
    contenedor_datos_ = busca("boxPolivalentDataTemplateContainer");
    info_next_ = busca("usercontrolMapInfoNext");
    info_current_ = busca("usercontrolMapInfoCurrent");
    caja_mensaje_ = busca("boxAutoHideMessage");
    texto_mensaje_ = busca("lblAutoHideMessage");
    caja_toolbar_ = busca("boxToolbarContainer");
    cambia_botones_ = busca("btnChangeViewButtons");
    toolbar_ = dynamic_cast<TPDAUIEngineElementToolBar*>(busca("tlbMainToolBar"));
    caja_distancia_ = dynamic_cast<TPDAUIEngineElementBox*>(busca("boxNavigationNextDistanceGadget"));
    distancia_ = busca("boxNavigationNextDistance");
    foto_ = dynamic_cast<TPDAUIEngineElementBox*>(busca("boxMainFotoView"));
    navegacion_ = busca("boxNavigation");
    cabeza_maniobra_ = busca("boxNextManuobreContainerHead");
    caja_menu_ = busca("boxMenu");
    slider_ = dynamic_cast<TPDAUIEngineElementSliderBox*>(busca("sliderBox"));
    slider_botones_ = dynamic_cast<TPDAUIEngineElementSliderBox*>(busca("sliderBoxButtons"));
    caja_maniobra_ = dynamic_cast<TPDAUIEngineElementBox*>(busca("boxNextManuobre"));
    contenedor_maniobra_ = busca("boxNextManuobreContainer");
    track_stop_ = busca("btnTrackStop");
    bloqueado_ = busca("btnScreenLocked");
    track_activa_ = dynamic_cast<TPDAUIEngineElementButton*>(busca("btnTrackActivate"));
    boton_menu_ = dynamic_cast<TPDAUIEngineElementButton*>(busca("btnNavigationMenu"));
    grafica_ = busca("usercontrolGraph");
    // An element of the wrong kind is as missing as an absent one.
    for (const auto& [n, e] : std::initializer_list<std::pair<const char*, const void*>>{
             {"btnZoomIn", zoom_in_}, {"btnZoomOut", zoom_out_}, {"btnAutoCenter", auto_centro_},
             {"btnMute", mudo_}, {"ctmContextMenu", menu_}, {"boxPolivalentDataTemplate", plantilla_},
             {"tlbMainToolBar", toolbar_}, {"boxNavigationNextDistanceGadget", caja_distancia_},
             {"boxMainFotoView", foto_}, {"sliderBox", slider_}, {"sliderBoxButtons", slider_botones_},
             {"boxNextManuobre", caja_maniobra_}, {"btnTrackActivate", track_activa_},
             {"btnNavigationMenu", boton_menu_}, {"boxGadgetVisor2D", dynamic_cast<TPDAUIEngineElementBox*>(caja_visor_)}}) {
        // The first missing name ends the load with a message and an engine abort, before the
        // viewer, the gadgets and the timer are set up. An element added to the layout that later
        // code uses without a null test belongs in the list above.
        if (e) continue;
        DString m("Element '");
        m << n << "' not found in xml.";
        if (engine) {
            engine->ShowErrorMessage(m, DString());
            engine->Abort();
        }
        return;
    }
    Pon_Visible(menu_, false);
    Pon_Visible(foto_, false);
    Pon_Visible(contenedor_maniobra_, false);
    Pon_Visible(info_next_, false);

    // The static cast relies on the check above, which tested this same element with a dynamic
    // cast.
    auto* caja = static_cast<TPDAUIEngineElementBox*>(caja_visor_);
    visor_ = new TGadgetVisor2D(app_);
    visor_->foregrounds[kEstadoNormal] = caja->foregrounds[kEstadoNormal];
    visor_->allowMouseDownAfterPopupClose = false;
    visor_->margin = caja->margin;
    // The margin moves from the box to the viewer. Left on both, it would be applied twice around
    // the map.
    caja->margin = TPDAUIEngineMargin();
    caja->AddChild(visor_, nullptr, nullptr);
    visor_->onContextMenuCommand = "showGadgetVisor2DContextMenu";
    visor_->flex = 1;

    auto* maniobra = new TGadgetNextManuobre(app_, 314);
    maniobra->flex = 1;
    // The gadget fills a box that the skin describes, so it takes over the box's colours and
    // alignment; a skin can then style it without knowing the gadget.
    maniobra->foregrounds[kEstadoNormal] = caja_maniobra_->foregrounds[kEstadoNormal];
    maniobra->align = caja_maniobra_->align;
    maniobra->pack = caja_maniobra_->pack;
    caja_maniobra_->AddChild(maniobra, nullptr, nullptr);

    auto* dato = new TGadgetPolivalentDataItem(app_, 300, 0);
    dato->flex = 1;
    dato->foregrounds[kEstadoNormal] = caja_distancia_->foregrounds[kEstadoNormal];
    dato->pack = caja_distancia_->pack;
    dato->font = caja_distancia_->font;
    // The banner's box centres its child at the child's own height, and a centring item its label at
    // the label's own width, which an auto-fitted label lacks: the item takes a line of its font and
    // spans the box, and its label centres the text, so that the distance shows whole with its unit.
    if (e) dato->minimumHeight = e->GetLineHeight(dato->font);
    caja_distancia_->AddChild(dato, nullptr, nullptr);
    if (dato->GetNumChildren() > 0) dato->GetChildAt(0)->align = caja_distancia_->align;
    // Backgrounds and borders are cleared for every state, not just the normal one, so the
    // surrounding box's own look is the one that remains.
    for (auto& b : dato->backgrounds) b = TPDAUIEngineBackground();
    for (auto& b : dato->borders) b = TPDAUIEngineBorder();
    dato->padding = TPDAUIEnginePadding();

    mudo_->pressedLook = Config_LeeBool("Vistas", "Volumen_Mute", false) ? 1 : 0;
    const bool toque = engine && (engine->HasHardwareMouse() || engine->HasHardwareMouseTouchScreen());
    caja_toolbar_->visible = toque;

    // Envia runs OnCommand before it returns, so the toolbar and the fields are already built when
    // RestoreMapView counts the cards and chooses among them.
    Envia("loadToolbarButtons");
    Envia("loadPolivalentDataFields");
    RestoreMapView();

    // The same setting picks the toolbar list in Lista_Modo, so the icon and the list agree. The
    // changeOnRoadOffRoad command reloads the page to bring both up to date.
    const bool on_road = Config_LeeInt("TiempoReal", "OffRoadOnRoadMode", 0) != 0;
    boton_menu_->image = on_road ? "pageMainButtonMenuIconOn" : "pageMainButtonMenuIcon";
    if (engine) boton_menu_->imageBitmap = engine->resourceManager.GetBitmap(boton_menu_->image);

    timerInterval = intervalo;
    StartTimer();
    pantalla_completa_ = Config_LeeBool("Windows", "UIPageMapFullScreen", false) ? 1 : 0;
}

// The command lives on the stack and is served at once with this page as its sender; OnCommand is
// therefore re-entered whenever one of its branches calls this.
void TPageMap::Envia(const char* comando) {
    TPDAUIEngineCommand c(this, comando);
    OnCommand(c);
}

void TPageMap::OnTimer() {
    // The tap hint on the map (distance, altitude) lasts as long as the page's messages.
    if (caja_mensaje_ && caja_mensaje_->timerInterval > 0)
        app_.Engine().Caduca_Pista(static_cast<uint32_t>(caja_mensaje_->timerInterval));
    RefreshControls();
}

// Refused while a popup is open, so the map does not move beneath a menu, and before the viewer
// exists. The viewer wants points relative to itself: with its left edge at 40, a wheel turn at x
// 100 arrives as 60. The refresh follows because zooming can change which zoom buttons are
// enabled.
bool TPageMap::OnMouseWheel(int x, int y, int delta) {
    if (popups.Num_Elem() > 0 || !visor_) return false;
    const TRectIG r = visor_->GetScreenRect();
    const bool r2 = visor_->OnMouseWheel(x - r.left, y - r.top, delta);
    RefreshControls();
    return r2;
}

// Holding a zoom button can be a repeated zoom rather than a request for the menu, so that press
// is left unhandled. Any other long press opens the map's context menu.
bool TPageMap::OnLongPress(int, int, bool& handled) {
    if ((zoom_in_ && zoom_in_->pressed) || (zoom_out_ && zoom_out_->pressed)) return false;
    handled = true;
    Envia("showGadgetVisor2DContextMenu");
    return true;
}

// The on-road mode wins over the vehicle: mode 1 with a boat gives list 3, mode 0 with a boat
// gives list 5, and mode 0 with anything else gives list 4. The list belongs to the engine and a
// menu reload replaces it, so ask again instead of keeping the pointer. Callers also test it for
// null.
TVectorComandas* TPageMap::Lista_Modo(TZelnorApp& app) {
    int i = kMenuOffRoad;
    if (Config_LeeInt("TiempoReal", "OffRoadOnRoadMode", 0) != 0) i = kMenuOnRoad;
    else if (Vehiculo() == kVehiculoBarco) i = kMenuSea;
    return app.Engine().Comandas_Menu(i);
}

void TPageMap::Bloqueo_Velocidad() {
    const double limite_f = Velocidad_Bloqueo();
    if (!(limite_f > 0) || !engine) return;
    const int limite = static_cast<int>(limite_f);
    double v = 0;
    const bool hay = app_.Engine().Campo_Global(21, v);
    const int velocidad = static_cast<int>(v);
    // This text also marks the lock as this method's own. The release below compares it with the
    // engine's lock text, so a lock set for another reason stays in place.
    const DString texto_bloqueo = engine->TranslateText(DString("{H301}"));
    if (hay && velocidad >= 1 && limite >= 1 && velocidad >= limite && !engine->inputLocked) {
        // The dispatcher takes the lock's title as the text and the lock text as the argument's.
        TUIArg arg;
        arg.text = texto_bloqueo;
        app_.ExecuteUICommand(kBloqueo, nullptr, 0, engine->TranslateText(DString("{R232}")), arg);
        engine->lockText = texto_bloqueo;
    } else if (!(hay && velocidad >= limite) && engine->inputLocked && engine->lockText == texto_bloqueo) {
        app_.ExecuteUICommand(kDesbloqueo, nullptr, -1, DString());
    }
}

// Brings the controls in line with the engine and the settings. It runs on each timer beat and
// after most commands, so it has to be cheap and repeatable: Visible collects real changes in c,
// and only those lead to a new layout at the end. Without the slider or the engine it does
// nothing.
void TPageMap::RefreshControls() {
    if (!slider_ || !engine) return;
    TAppEngine& m = app_.Engine();
    const bool navegando = m.Navegacion_Activada() && m.ControlFlota_EsActivo();
    const bool toque = engine->HasHardwareMouse() || engine->HasHardwareMouseTouchScreen();
    const bool completa = pantalla_completa_ != 0;
    bool c = false;
    // 1. Zoom buttons.
    const bool continuo = Config_LeeBool("Vistas", "Continuous_Zoom", true);
    // One set of output variables serves all the Estado_Comanda calls below. Each call's answers
    // have to be used before the next call writes over them.
    int marcada = 0;
    bool vis = true, activa = true;
    zoom_in_->raiseMultipleCommandsWhenPressed = zoom_out_->raiseMultipleCommandsWhenPressed = continuo;
    m.Estado_Comanda(kZoomIn, "", marcada, vis, activa);
    zoom_in_->enabled = activa;
    m.Estado_Comanda(kZoomOut, "", marcada, vis, activa);
    zoom_out_->enabled = activa;
    Visible(radares_, false, c);
    const bool zoom_visible = toque && !Config_LeeBool("Windows", "UIPageMapHideZoomButtons", false);
    zoom_in_->visible = zoom_out_->visible = zoom_visible;
    // 4. 2D and 3D.
    switch (m.Get3DMode()) {
        // One of the three buttons shows at a time. A mode outside 0 to 2 leaves them as they
        // were. The change3Dmode command chooses its message from these buttons after a refresh.
        case 0:
            Visible(b2d_, true, c), Visible(b3d_, false, c), Visible(b3d_mas_, false, c);
            break;
        case 1:
            Visible(b2d_, false, c), Visible(b3d_, true, c), Visible(b3d_mas_, false, c);
            break;
        case 2:
            Visible(b2d_, false, c), Visible(b3d_, false, c), Visible(b3d_mas_, true, c);
            break;
        default:
            break;
    }
    // 5. Auto-centre.
    if (toque) {
        m.Estado_Comanda(kAutoCentro, "", marcada, vis, activa);
        auto_centro_->pressedLook = marcada ? 1 : 0;
        Visible(auto_centro_, vis, c);
        auto_centro_->enabled = activa;
    } else {
        Visible(auto_centro_, false, c);
    }
    // Has to come before step 19, which reads inputLocked; the locked sign then appears or goes in
    // the same refresh as the lock itself.
    Bloqueo_Velocidad();
    // 7, 8. Navigation panels.
    const bool siempre = Config_LeeBool("Windows", "UIPageMapNextManuobreAndInfoNextAlwaysVisible", false);
    // The setting that keeps the panels visible counts as navigating here and for the manoeuvre
    // boxes. The distance banner takes the place of the menu box, and full screen still hides the
    // next-step information and the manoeuvre.
    if (!siempre && !navegando) {
        Visible(distancia_, false, c);
        Visible(info_next_, false, c);
        Visible(caja_menu_, true, c);
    } else {
        Visible(distancia_, true, c);
        Visible(caja_menu_, false, c);
        Visible(info_next_, !completa, c);
    }
    const bool maniobra = (navegando || siempre) && !completa;
    Visible(caja_maniobra_, maniobra, c);
    Visible(contenedor_maniobra_, maniobra, c);
    Visible(cabeza_maniobra_, maniobra && barra_datos_, c);
    // 9. Data bar behaviour: at most one turn over the cards, so a skin without the wanted card
    // cannot hold the refresh.
    const int conducta = Config_LeeInt("Windows", "UIPageMapDataBarBehaviour", 0);
    // Value 1 accepts card 1 or card 2, while value 2 accepts card 1 only. On card 2, therefore,
    // value 1 stays and value 2 moves on. Other values leave the slider where the user put it.
    if (conducta == 1 || conducta == 2) {
        const int n = slider_->GetNumChildren();
        for (int i = 0; i < n; ++i) {
            const int k = slider_->CurrentIndex();
            if (k == 1 || (conducta == 1 && k == 2)) break;
            slider_->ShowNext();
        }
    }
    // 10. Landscape.
    if (engine->skinSettings.landscape) {
        // In landscape the data bar goes with the current card: any card other than the one
        // without data, or no card at all, turns the flag on. This step only ever sets it;
        // RestoreMapView is where it can become 0.
        const TPDAUIEngineElement* carta = slider_->GetChildAt(slider_->CurrentIndex());
        if (!carta || carta->name != kCartaSinDatos) barra_datos_ = 1;
    }
    Pon_Visible(grafica_, Vehiculo() != kVehiculoBarco);
    Visible(slider_, !completa, c);
    Visible(plantilla_, !completa, c);
    Pon_Visible(contenedor_datos_, barra_datos_ != 0);
    Visible(tmc_on_, false, c);
    Visible(tmc_off_, false, c);
    // 14. The clock.
    if (hora_) {
        TValCampo v;
        // When the field cannot be read, the label keeps the last time shown.
        if (m.Val_Campo(86, v, false, false)) hora_->label = v.texto;
    }
    mudo_->visible = true;
    // 16. k/n over the visible cards.
    int n = 0, k = 0;
    // Counts only visible cards, both for the total and for those before the current one. With
    // five cards, card 1 hidden and card 3 current, k is 2 and n is 4, so the label reads "3/4".
    for (int i = 0; i < slider_->GetNumChildren(); ++i) {
        if (!slider_->GetChildAt(i)->visible) continue;
        if (i < slider_->CurrentIndex()) ++k;
        ++n;
    }
    DString rotulo;
    rotulo << (k + 1) << "/" << n;
    cambia_vista_->label = rotulo;
    // 17. Full screen.
    if (!completa) {
        Visible(cambia_vista_, true, c);
        Visible(navegacion_, true, c);
        Visible(boton_menu_, !Config_LeeBool("Windows", "UIPageMapHideMenuButton", false), c);
    } else {
        Visible(navegacion_, false, c);
        Visible(cambia_vista_, false, c);
    }
    // 18. Track recording.
    // Shown as the commands' states show them: the record button stays to start the log again.
    m.Estado_Comanda(kTrackPara, "", marcada, vis, activa);
    Visible(track_stop_, vis, c);
    m.Estado_Comanda(kTrackActiva, "", marcada, vis, activa);
    Visible(track_activa_, vis, c);
    track_activa_->pressedLook = marcada ? 1 : 0;
    // 19. The lock: taps on a locked screen only bring its reminder, so the map says it is locked.
    Visible(bloqueado_, engine->inputLocked, c);
    if (visor_) visor_->fullScreenMode = completa ? 1 : 0;
    app_.UpdateAutoNightMode();
    const bool barra = !Config_LeeBool("Windows", "UIPageMapHideToolbar", false);
    toolbar_->visible = barra;
    cambia_botones_->visible = barra;
    app_.BuildRecentFilesMenu(toolbar_, c);
    // A new layout is asked for only when some visibility changed, since this code runs on every
    // timer beat. The repaint is separate and waits for the engine's consent.
    if (c) Relayout();
    if (m.IsOkToRepaint()) Invalidate();
}

// The box's own timer governs how long the message lasts, and the page's OnTimer uses that same
// interval for the map hint. The box and its label are not required by Load, so a layout without
// them simply shows no messages.
void TPageMap::ShowAutoHideMessage(const DString& texto) {
    if (!caja_mensaje_ || !texto_mensaje_) return;
    texto_mensaje_->label = texto;
    caja_mensaje_->visible = true;
    caja_mensaje_->StartTimer();
    // A message over one still shown gets its whole time.
    if (engine) caja_mensaje_->timerStart = caja_mensaje_->timerLast = engine->GetElapsedMs();
    Relayout();
    Invalidate();
}

// The argument is a reference such as "{R156}" that the engine translates. Without an engine the
// reference itself is shown.
void TPageMap::Mensaje(const char* referencia) {
    ShowAutoHideMessage(engine ? engine->TranslateText(DString(referencia)) : DString(referencia));
}

// Mode 1 fills the photo box and shows it; any other mode hides it. The old caption and picture
// are removed first in both cases, so photos do not pile up. In full screen the content is built
// but the box stays hidden. The result is true even when the layout has no photo box.
bool TPageMap::ShowMainPhoto(const char* fichero, const DString& rotulo, int modo) {
    if (!foto_) return true;
    foto_->RemoveAllChildren();
    if (modo == 1) {
        foto_->visible = !pantalla_completa_;
        int alto_rotulo = 0;
        if (!rotulo.IsEmpty()) {
            DString t(rotulo);
            // The caption takes a single line, cut with an ellipsis, so its line breaks become
            // spaces.
            t.Sustituye('\n', ' ');
            t.Sustituye('\r', ' ');
            auto* l = new TPDAUIEngineElementLabel();
            l->label = t;
            l->wordBreak = false;
            l->wordEllipsis = true;
            l->font = foto_->font;
            l->foregrounds[kEstadoNormal] = foto_->foregrounds[kEstadoNormal];
            l->flex = 1;
            foto_->AddChild(l, nullptr, nullptr);
            alto_rotulo = foto_->font.size + foto_->padding.inner;
        }
        auto* img = new TPDAUIEngineElementImageBox();
        img->image = fichero ? fichero : "";
        // The picture gets what the box leaves free after both borders, the padding and the
        // caption. With a maximum height of 200, a border of 2, padding of 5 above and below, a
        // font of 14 and an inner gap of 4, that is 200 - 4 - 10 - 18 = 168.
        const int borde = foto_->borders[kEstadoNormal].GetLeftWidth();
        img->maximumWidth = foto_->maximumWidth - 2 * borde - foto_->padding.left - foto_->padding.right;
        img->maximumHeight =
            foto_->maximumHeight - 2 * borde - foto_->padding.top - foto_->padding.bottom - alto_rotulo;
        img->imageScale = 1.0f;
        img->align = img->pack = kAlignCenter;
        foto_->AddChild(img, nullptr, nullptr);
    } else {
        foto_->visible = false;
    }
    Relayout();
    Invalidate();
    return true;
}

// Writes both card indexes as one text, such as "2|1", in the form that Lee_Vista_Mapa reads back.
void TPageMap::SaveMapView() {
    if (!slider_ || !slider_botones_) return;
    DString t;
    t << slider_->CurrentIndex() << "|" << slider_botones_->CurrentIndex();
    Config_EscribeString("Windows", "UIPageMapView", t.c_str());
}

// Puts both sliders back on their saved cards and then derives barra_datos_ from the card that is
// finally current. That derivation has to stay last, because the steps before it may still move
// the slider.
void TPageMap::RestoreMapView() {
    if (!slider_ || !slider_botones_) return;
    const DString texto = Config_LeeString("Windows", "UIPageMapView", "");
    int vista = -1, botones = -1;
    Lee_Vista_Mapa(texto.c_str(), vista, botones);
    if (!texto.IsEmpty() && vista == 0 && std::strchr("0123456789-+", texto[0]) == nullptr) {
        DString linea("pageMap: UIPageMapView \"");
        linea << texto << "\" is not a card index; the first card is shown";
        RegistraComun(linea.c_str());
    }
    // Both indexes within the cards; a slider without cards is left alone.
    const int n = slider_->GetNumChildren();
    if (n > 0 && vista >= 0) {
        // A skin may have fewer cards than the one in use when the view was saved: index 7 with
        // three cards becomes 2.
        vista = std::clamp(vista, 0, n - 1);
        slider_->SetCurrentIndex(vista);
        TPDAUIEngineElement* carta = slider_->GetChildAt(vista);
        // A graph card that cannot be selected is passed over. The first card is exempt and is
        // shown as it is.
        if (vista > 0 && dynamic_cast<TUserControlGraph*>(carta) && !carta->IsSelectable()) slider_->ShowNext();
    }
    const int nb = slider_botones_->GetNumChildren();
    if (nb > 0 && botones >= 0) slider_botones_->SetCurrentIndex(std::clamp(botones, 0, nb - 1));
    // A skin with this word in its title opens on its second card whatever was saved, or on the
    // first when there is only one.
    if (n > 0 && engine && engine->skinSettings.title.strstr("Brenic") >= 0) slider_->SetCurrentIndex(std::min(1, n - 1));
    if (engine && engine->skinSettings.landscape) {
        const int i = slider_->CurrentIndex();
        const TPDAUIEngineElement* carta = i < n ? slider_->GetChildAt(i) : nullptr;
        barra_datos_ = !carta || carta->name != kCartaSinDatos;
    } else {
        barra_datos_ = 1;
    }
}

// The items point into the command list, so the old ones go before new ones are built from the
// current list. With no list the toolbar stays empty.
void TPageMap::Carga_Toolbar() {
    if (!toolbar_) return;
    toolbar_->RemoveAllItems();
    TVectorComandas* l = Lista_Modo();
    if (l) app_.BuildCommandItems(toolbar_, *l, 0, "menuItemClicked", 0, 0, DString(), false);
    if (cambia_botones_) cambia_botones_->visible = l && l->Numero() > 0;
    Relayout();
}

// Rebuilds the toolbar after the engine's menu lists were replaced. If the chosen item whose
// command is still running was a toolbar item, it is matched to its successor so that its close
// command does not carry freed pointers.
void TPageMap::Menus_Recargados() {
    // The pending pointer may belong to an item long gone, so it is only compared with the
    // toolbar's present children and never followed. A context-menu item is not found here and
    // stays as it is: its command lives in this page's own list, not in the engine's.
    TPDAUIEngineElement* viejo = nullptr;
    if (toolbar_ && pendiente_)
        for (int i = 0; i < toolbar_->GetNumChildren(); ++i)
            if (toolbar_->GetChildAt(i) == pendiente_) viejo = pendiente_;
    Carga_Toolbar();
    if (viejo) {
        // The saved key finds the same command in the new list. If it is no longer there, the new
        // item is null and the page itself becomes the sender, so Fin_Elegido does nothing for
        // that choice.
        TItemComanda* nuevo = Busca_Clave(Lista_Modo(), clave_pendiente_);
        TPDAUIEngineElement* de = this;
        for (int i = 0; nuevo && i < toolbar_->GetNumChildren(); ++i)
            if (auto* m = dynamic_cast<TPDAUIEngineElementMenuItem*>(toolbar_->GetChildAt(i));
                m && m->commandItem == nuevo)
                de = m;
        Renueva_Pendientes(engine, viejo, item_pendiente_, de, nuevo);
        pendiente_ = de;
        item_pendiente_ = nuevo;
    }
    RefreshControls();
    Invalidate();
}

// Builds the data strip from the first field group. The template box's first child is kept as the
// model: its container is cloned, and within the clone one cell is made for each field. It runs
// again whenever the data changes, so it must be repeatable.
void TPageMap::Carga_Campos() {
    if (!plantilla_ || plantilla_->GetNumChildren() == 0) return;
    const DString texto = Conjuntos_Campos();
    std::vector<int> campos;
    // An empty text or one starting with ';' names no first group; the strip already in place is
    // then left untouched.
    const bool hay_grupo = !texto.IsEmpty() && texto[0] != ';';
    if (!Campos_Primer_Grupo(texto.c_str(), campos)) {
        DString linea("pageMap: the field set \"");
        linea << texto << "\" holds a word that is not a field; it is left out";
        RegistraComun(linea.c_str());
    }
    if (hay_grupo) {
        while (plantilla_->GetNumChildren() > 1) plantilla_->RemoveChild(plantilla_->GetChildAt(1));
        // Strips from an earlier call were removed just above, while child 0 remains as the source
        // for the next clone.
        auto* primero = dynamic_cast<TPDAUIEngineElementBox*>(plantilla_->GetChildAt(0));
        TPDAUIEngineElement* fuente = primero ? primero->FindElementByName("boxPolivalentDataContainer", true) : nullptr;
        if (!fuente) return;
        auto* tira = dynamic_cast<TPDAUIEngineElementBox*>(fuente->Clone());
        if (!tira) return;
        plantilla_->AddChild(tira, nullptr, nullptr);
        fuente->visible = false;
        TPDAUIEngineElement* item = tira->FindElementByName("boxPolivalentDataItemTemplate", true);
        if (!item) return;
        const int n = static_cast<int>(campos.size());
        // An earlier call has already hidden the source, so the clone's visibility is set outright
        // rather than taken from it.
        tira->visible = true;
        tira->layout = kLayoutTable;
        // A low strip becomes one row and a high one a single column. Four fields with a maximum
        // height of 80 give 1 row of 4 columns, and with 300 they give 4 rows of 1 column. The
        // minimum of one keeps the table valid when the group has no fields.
        if (tira->maximumHeight < 110) {
            tira->layoutRows = 1;
            tira->layoutColumns = std::max(1, n);
        } else {
            tira->layoutColumns = 1;
            tira->layoutRows = std::max(1, n);
        }
        for (int campo : campos) {
            auto* copia = dynamic_cast<TPDAUIEngineElementBox*>(item->Clone());
            if (!copia) continue;
            TPDAUIEngineElement* titulo = copia->FindElementByName("lblPolivalentDataItemTitle", true);
            TPDAUIEngineElement* unidades = copia->FindElementByName("lblUnits", true);
            TPDAUIEngineElement* valor = copia->FindElementByName("boxPolivalentDataItemValue", true);
            if (!titulo || !unidades || !valor) {
                // The copy is not in the tree yet, so nothing else would free it.
                delete copia;
                return;
            }
            DString nombre;
            Nombre_Campo(static_cast<TEnumCampo>(campo), nombre, n <= 2 ? 1 : 2);
            titulo->label = nombre;
            auto* g = new TGadgetPolivalentDataItem(app_, campo, 0);
            g->onContextMenuCommand = "showGadgetPolivalentDataFieldContextMenu";
            g->borders[kEstadoNormal] = valor->borders[kEstadoNormal];
            g->backgrounds[kEstadoNormal] = valor->backgrounds[kEstadoNormal];
            g->foregrounds[kEstadoNormal] = valor->foregrounds[kEstadoNormal];
            g->flex = valor->flex;
            g->font = valor->font;
            // This field uses the whole cell: its title and units are hidden, and a small fixed
            // margin replaces the skin's.
            if (campo == 47) {
                g->margin = TPDAUIEngineMargin();
                g->margin.left = 2;
                g->margin.top = 3;
                titulo->visible = false;
                unidades->visible = false;
            } else {
                g->margin = valor->margin;
            }
            auto* padre = dynamic_cast<TPDAUIEngineElementBox*>(valor->parent);
            if (padre) {
                // The gadget is inserted at the value's index, which pushes the value one place
                // on, and the value is then removed; the cell keeps its order. The look was copied
                // from the value above, while it was still in the tree.
                const int i = padre->IndexOfChild(valor);
                padre->InsertChild(g, i, nullptr, nullptr);
                padre->RemoveChild(valor);
            } else {
                delete g;
            }
            copia->onContextMenuCommand = "showGadgetPolivalentDataFieldContextMenu";
            tira->AddChild(copia, nullptr, nullptr);
        }
        // The model cell goes last, because every field clones it.
        if (auto* padre = dynamic_cast<TPDAUIEngineElementBox*>(item->parent)) {
            padre->RemoveChild(item);
        }
    }
    Relayout();
    Invalidate();
}

// The menu's items point into comandas_, so they are removed before that list is emptied and
// filled again. A setting can turn this menu off.
void TPageMap::Menu_Mapa() {
    if (!menu_ || !Config_LeeBool("Windows", "UIPageMapCanShowContextMenu", true)) return;
    menu_->RemoveAllChildren();
    comandas_->Vacia();
    app_.Engine().Menu_Contextual_Mapa(*comandas_);
    app_.BuildCommandItems(menu_, *comandas_, 0, "menuItemClicked", 0, 0, DString(), false);
    if (menu_->CountVisibleChildren() == 0) return;
    // Centring is paused only once the menu is known to have something to show. The command that
    // closes the popup lifts the pause, and a menu that never opened would not send it.
    app_.Engine().PauseMovingMapCentering(true);
    // The viewer's current point is the screen point the press left there.
    const TPointIG p = app_.Engine().Punto_Cursor();
    menu_->Popup(p.x, p.y, "showGadgetVisor2DContextMenuEnd");
}

// Opens the menu of one data field. The press can come from the gadget or from the cell around it,
// since Carga_Campos gives both the same command; for a cell, the first gadget inside it is taken.
void TPageMap::Menu_Dato(TPDAUIEngineCommand& c) {
    if (!menu_ || !Config_LeeBool("Windows", "UIElementCanShowContextMenu", true)) return;
    auto* g = dynamic_cast<TGadgetPolivalentDataItem*>(c.sender);
    if (!g) {
        if (auto* caja = dynamic_cast<TPDAUIEngineElementBox*>(c.sender)) {
            VectorP<TPDAUIEngineElement> todos(5, 5, false);
            caja->CollectElements(todos);
            for (int i = 0; i < todos.Num_Elem() && !g; ++i) g = dynamic_cast<TGadgetPolivalentDataItem*>(todos.Elem(i));
        }
    }
    if (!g) return;
    // Climbs from the gadget to the direct child of the strip to learn the cell's position. The
    // items receive that position plus one: the third cell has index 2 and passes 3, and 0 means
    // the gadget is not in a strip.
    int indice = -1;
    for (TPDAUIEngineElement* e = g; e && e->parent; e = e->parent) {
        if (e->parent->name == "boxPolivalentDataContainer") {
            indice = static_cast<TPDAUIEngineElementBox*>(e->parent)->IndexOfChild(e);
            break;
        }
    }
    menu_->RemoveAllChildren();
    comandas_->Vacia();
    app_.Engine().Menu_Contextual_Dato(*comandas_, g->Campo());
    app_.BuildCommandItems(menu_, *comandas_, 0, "menuItemClicked", indice + 1, g->Campo(), DString(), false);
    if (menu_->CountVisibleChildren() == 0) return;
    app_.Engine().PauseMovingMapCentering(true);
    menu_->Popup(c.x, c.y, "showGadgetPolivalentDataFieldContextMenuEnd");
}

// A menu or toolbar item was chosen: its command goes to the dispatcher, whose answer comes back as
// the close command carrying the item.
void TPageMap::Elegido(TPDAUIEngineCommand& c) {
    auto* m = dynamic_cast<TPDAUIEngineElementMenuItem*>(c.sender);
    TItemComanda* it = m ? m->commandItem : nullptr;
    if (!it) return;
    // The close command is filled in by the dispatcher, which sets its handled flag, and is then
    // served directly below.
    TPDAUIEngineCommand fin(m, "menuItemClickedEnd", it);
    TUIArg arg;
    arg.text = m->text3;
    arg.value = m->value2;
    // Recorded before the dispatcher runs, because the command may reload the menus and free this
    // item. Menus_Recargados then finds the successor by the key, which has to be taken while the
    // item can still be read. Afterwards m is used only for comparison.
    pendiente_ = m;
    item_pendiente_ = it;
    clave_pendiente_ = Clave_De(*it);
    app_.ExecuteUICommand(it->comanda, &fin, -1, it->parametro, arg);
    // A reload during the command renewed the item the close command carries.
    if (pendiente_ != m) {
        fin.sender = pendiente_;
        fin.item = item_pendiente_;
    }
    Fin_Elegido(fin);
}

// Finishes a menu choice once its command has run. A choice that was not handled, or has no item,
// changes nothing. A shutdown already under way closes the page before anything is refreshed.
// Other commands refresh the controls and reload the page if needed, while the exit command goes
// on to the closing steps.
void TPageMap::Fin_Elegido(TPDAUIEngineCommand& c) {
    if (!c.item || !c.handled) return;
    if (engine && engine->shuttingDown) {
        Close(1);
        return;
    }
    if (c.item->comanda != kSalir) {
        RefreshControls();
        if (MustReload()) Reload();
        Invalidate();
        return;
    }
    // The engine can refuse to close, and the page then stays open with no exit requested.
    if (!app_.Engine().PreparaCierre()) return;
    app_.Engine().Log("----> SHUTDOWN TPageMap::OnCommand menuItemClickedEnd");
    app_.RequestExit();
    Close(1);
}

// Runs a command with no close command and no text. A true result tells the caller that there is
// something to refresh.
bool TPageMap::Despacha(int comanda, int valor) {
    return app_.ExecuteUICommand(comanda, nullptr, valor, DString());
}

void TPageMap::Refresca_E_Invalida() {
    RefreshControls();
    Invalidate();
}

// The refresh comes before the save because the data bar setting can move the slider on again; the
// index saved is then the one the user actually sees.
void TPageMap::Cambia_Vista(TPDAUIEngineElementSliderBox* s) {
    if (!s) return;
    s->ShowNext();
    RefreshControls();
    SaveMapView();
    Relayout();
    Invalidate();
}

// The first matching branch wins, and handled is true from the start, so a branch that returns
// early still counts as served. Several branches send further commands through Envia, which
// re-enter this method with a record of their own.
void TPageMap::OnCommand(TPDAUIEngineCommand& c) {
    const DString& t = c.command;
    // The record's handled flag arrives as the dispatcher's result.
    const bool resultado = c.handled;
    c.handled = true;
    TAppEngine& m = app_.Engine();
    if (t == "load") {
        RefreshControls();
    } else if (t == "showPageRadars") {
        TPDAUIEngineElementPage* p = GetPage();
        // Passed on only when that page is a different one; otherwise the command would come back
        // here without end.
        if (p && p != this) p->OnCommand(c);
    } else if (t == "showFullScreenSoft") {
        pantalla_completa_ = !pantalla_completa_;
        Config_EscribeBool("Windows", "UIPageMapFullScreen", pantalla_completa_ != 0);
        RefreshControls();
        Relayout();
        Invalidate();
    } else if (t == "repaint") {
        if (engine) TGadgetVisor2D::fastPaint = 0;
        Invalidate();
    } else if (t == "zoomIn" || t == "zoomOut") {
        // The fast painting flag follows the button, on while it is pressed and off on release. A
        // command without a sender leaves the flag alone. The repaint command also clears it.
        if (c.sender) TGadgetVisor2D::fastPaint = c.sender->pressed ? 1 : 0;
        if (Despacha(t == "zoomIn" ? kZoomIn : kZoomOut, c.elapsed)) Refresca_E_Invalida();
    } else if (t == "change3Dmode") {
        if (!Despacha(kModo3D)) return;
        // The refresh has to come first: the message is chosen by which of the 2D and 3D buttons
        // is now visible.
        RefreshControls();
        if ((b3d_ && b3d_->visible) || (b3d_mas_ && b3d_mas_->visible)) Mensaje("{R156}");
        else if (b2d_ && b2d_->visible) Mensaje("{G134}");
        Invalidate();
    } else if (t == "changeNightDay") {
        if (Despacha(kNocheDia)) Reload();
    } else if (t == "changePanningRotating") {
        Envia(m.EstadoComanda(kPanning) ? "changeRotating" : "changePanning");
    } else if (t == "changePanning" || t == "changeRotating" || t == "changeAutoCenter" || t == "goHome" ||
               t == "stopNavigation") {
        static const struct {
            const char* texto;
            int comanda;
            const char* mensaje;
        } filas[] = {{"changePanning", kPanning, "{H170}"},
                     {"changeRotating", kRotando, "{H169}"},
                     {"changeAutoCenter", kAutoCentro, "{R153}"},
                     {"goHome", kCasa, "{R109}"},
                     {"stopNavigation", kParaNavegacion, "{R38}"}};
        for (const auto& f : filas) {
            if (t != f.texto) continue;
            // The message says what the button asked for, whatever the dispatcher answers.
            Despacha(f.comanda);
            Mensaje(f.mensaje);
            Refresca_E_Invalida();
        }
    } else if (t == "changeMovingMapArrows") {
        CloseAllPopups();
        if (!m.EstadoComanda(kCursorMapa)) {
            m.EjecutaComanda(kCursorMapa, "", -1);
            Invalidate();
        } else if (visor_) {
            // With the cursor already active, a second press acts as a tap at the cursor: the
            // viewer receives a pointer down and up at that point.
            const TPointIG p = m.Punto_Cursor();
            bool h = false;
            visor_->OnPointerDown(p.x, p.y, 0, 0, 0);
            visor_->OnPointerUp(p.x, p.y, 0, h);
        }
    } else if (t == "hideMainFotoView") {
        if (foto_) {
            foto_->visible = false;
            foto_->RemoveAllChildren();
        }
        Relayout();
        Invalidate();
    } else if (t == "changeView") {
        Cambia_Vista(slider_);
    } else if (t == "chageViewButtons") {
        Cambia_Vista(slider_botones_);
    } else if (t == "refresh") {
        if (engine && engine->shuttingDown) {
            Close(1);
            return;
        }
        Envia("loadToolbarButtons");
        Refresca_E_Invalida();
    } else if (t == "showPolivalentDatePage") {
        Despacha(kDatosPolivalentes);
    } else if (t == "viewTMCEvents" || t == "viewRDSTuner" || Empieza(t, "bluetooth") || t == "WM_ACTU_FRAME_GRAFICAS" ||
               t == "WM_ACTU_PINTA_POLIVALENTE") {
    } else if (t == "muteOnOff") {
        if (!engine) return;
        const bool mudo = engine->GetSoundMute() != 0;
        engine->SetSoundMute(mudo ? 0 : 1);
        mudo_->pressedLook = mudo ? 0 : 1;
        Mensaje(mudo ? "{G157}" : "{G156}");
        RefreshControls();
        Relayout();
        Invalidate();
    } else if (t == "changeOnRoadOffRoad") {
        if (!Despacha(kOnRoadOffRoad)) return;
        // Read after the dispatcher has run, so the message names the new mode. The reload then
        // renews the toolbar list and the menu icon, which depend on it.
        Mensaje(Config_LeeInt("TiempoReal", "OffRoadOnRoadMode", 0) == 0 ? "{G167}" : "{G166}");
        Reload();
    } else if (t == "loadToolbarButtons") {
        Carga_Toolbar();
    } else if (t == "loadPolivalentDataFields") {
        Carga_Campos();
    } else if (t == "nextManuobreAction") {
        switch (Config_LeeInt("Windows", "UIPageMapNextManuobreAction", 0)) {
            case 0:
                Envia("showMenu");
                break;
            case 1:
                Despacha(kDatosPolivalentes);
                break;
            case 2:
                if (TVectorComandas* l = Lista_Modo(); l && engine) engine->ShowPage(new TPageMapToolbar(app_, *l), nullptr);
                break;
            default:
                break;
        }
    } else if (t == "showMenu") {
        // The factory picks the menu page the skin's name asks for.
        TPDAUIEngineElementPage* p = engine ? app_.Factory().Menu(app_, -1) : nullptr;
        if (p) {
            // Set before the page is shown, so that closing the menu sends "refresh" here and the
            // toolbar is rebuilt.
            p->endCommand = TPDAUIEngineCommand(this, "refresh");
            engine->ShowPage(p, nullptr);
        }
    } else if (t == "showPageVolume") {
        TPDAUIEngineCommand fin(nullptr, "refresh");
        app_.ExecuteUICommand(kVolumen, &fin, -1, DString());
    } else if (t == "showSatellitesPage" || t == "showStatusPage" || t == "showEventsTMCPage") {
        if (t == "showStatusPage" && Config_LeeBool("Windows", "UIPageMapDisableShowPageStatus", false)) return;
        const int comanda = t == "showSatellitesPage" ? kSatelites : t == "showStatusPage" ? kEstado : kEventosTMC;
        // The closing command is the opening one plus "End", as in "showStatusPageEnd"; the events
        // page has a shorter name of its own. The next branch has to know all three.
        DString fin_texto(t);
        if (t == "showEventsTMCPage") fin_texto = "showEventsTMCEnd";
        else fin_texto << "End";
        TPDAUIEngineCommand fin(this, fin_texto.c_str());
        app_.ExecuteUICommand(comanda, &fin, -1, DString());
    } else if (t == "showSatellitesPageEnd" || t == "showStatusPageEnd" || t == "showEventsTMCEnd") {
        Envia("refresh");
    } else if (t == "showGadgetVisor2DContextMenu" || t == "showContextMenu") {
        Menu_Mapa();
    } else if (t == "showGadgetVisor2DContextMenuEnd" || t == "showGadgetPolivalentDataFieldContextMenuEnd") {
        m.PauseMovingMapCentering(false);
    } else if (t == "showGadgetPolivalentDataFieldContextMenu") {
        Menu_Dato(c);
    } else if (t == "menuItemClicked") {
        Elegido(c);
    } else if (t == "menuItemClickedEnd") {
        // Fin_Elegido needs the dispatcher's answer, which the true set on entry had covered.
        // Afterwards the command itself counts as served again.
        c.handled = resultado;
        Fin_Elegido(c);
        c.handled = true;
    } else if (t == "trackStop" || t == "trackActivate") {
        if (Despacha(t == "trackStop" ? kTrackPara : kTrackActiva)) Refresca_E_Invalida();
    } else if (t == "quorvEngine_datosModificados") {
        Envia("loadPolivalentDataFields");
        Envia("loadToolbarButtons");
        Refresca_E_Invalida();
    } else if (Empieza(t, "showFileOpen")) {
        Despacha(kAbreFichero);
    } else if (Empieza(t, "openRecentFile")) {
        // Only a file the recent list holds: any other number would reach an unrelated command.
        int n = -1;
        const int cuenta = static_cast<int>(m.Ficheros_Recientes().size());
        // The number starts after the 14 letters of the command's name. With five recent files,
        // "openRecentFile2" runs command 512; with two files it is logged and dropped, as is a
        // name without a valid number.
        if (!Entero(t.c_str() + 14, n) || n < 0 || n >= cuenta) {
            DString linea("pageMap: ");
            linea << t << " is past the " << cuenta << " recent files";
            RegistraComun(linea.c_str());
            return;
        }
        if (Despacha(kRecientes + n)) Refresca_E_Invalida();
    } else if (t == "cancel") {
        // Cancel leaves the map cursor first; only when the cursor is off does it toggle the
        // automatic centring.
        if (m.EstadoComanda(kCursorMapa)) m.EjecutaComanda(kCursorMapa, "", -1);
        else Envia("changeAutoCenter");
    } else if (t == "WM_POSTIEMPOREAL") {
        // The real-time record is a pointer, served before the UI engine; what reaches here only
        // asks for the controls to follow.
        RefreshControls();
    } else if (t == "WM_CANCEL_MOVINGMAP_DEMO") {
        if (m.ControlFlota_EsActivo()) {
            m.CancelMovingMap();
            RefreshControls();
        }
    } else if (t == "WM_QUORVGPS_API") {
        // A request's pointer is taken only from a post inside the process, which the application
        // serves before the UI engine; a command's numbers never become one.
    } else if (t == "WM_KVX_RELOADMENU") {
        // The reload frees the lists the toolbar's items point into, and those of every open menu
        // page: all are built again from the new. Hosted in the main page, this page hears the
        // broadcast; on its own it follows here.
        menus_al_dia_ = false;
        app_.Recarga_Menus();
        // Still false means that the broadcast did not reach this page during the reload. The test
        // makes the rebuild happen once, by one way or the other.
        if (!menus_al_dia_) Menus_Recargados();
    } else if (t == kMenusRecargados) {
        menus_al_dia_ = true;
        Menus_Recargados();
    } else if (t == "WM_CLOSE") {
        if (!m.SetVideoPowerOnIfOff()) m.CancelPowerOff(c.y, c.x);
        else Despacha(kSalir);
    } else if (t == "WM_CLOSE_FORCE" || t == "WM_SD_CHANGED") {
        TUIArg arg;
        app_.ExecuteUICommand(t == "WM_CLOSE_FORCE" ? kCierreForzado : kTarjetaSD, nullptr, 0, DString(), arg);
    } else {
        // Not taken either: a key's engine command ("QuorvEngCommand:102" of the keypad's minus)
        // goes on to the command hook, which runs it.
        c.taken = false;
        // Undoes the true set on entry. Commands matched by the branch with an empty body keep it,
        // so they count as served although nothing is done.
        c.handled = false;
    }
}
