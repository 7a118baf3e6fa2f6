/*
 * Creates the pages of dialogs, destinations and data views on request. Many calls just pass their
 * arguments to a constructor; the ones with a decision are the message box, the combo box list,
 * the main menu and the two lookups by class name. Those lookups compare the text with a fixed
 * list and end in a log line and null when nothing matches. Pages are neither shown nor remembered
 * here. After a destination page has closed, Lugar_Elegido reads the chosen place back out of it.
 */
#include "app/shell/page_factory.h"

#include <cstring>

#include "app/dialogs/page_coordinates.h"
#include "app/dialogs/page_file_open.h"
#include "app/dialogs/page_input_box.h"
#include "app/dialogs/page_input_options.h"
#include "app/dialogs/page_listas.h"
#include "app/dialogs/page_loading.h"
#include "app/dialogs/page_login.h"
#include "app/dialogs/page_message_box.h"
#include "app/dialogs/page_viewers.h"
#include "app/pages/data/page_arbol_datos.h"
#include "app/pages/destinations/page_menu_address.h"
#include "app/pages/data/page_properties.h"
#include "app/pages/editors/page_keys_selector.h"
#include "app/pages/editors/page_menu_skin_manager.h"
#include "app/pages/editors/page_toolbar_buttons_selector.h"
#include "app/pages/destinations/page_choose_location.h"
#include "app/pages/destinations/page_menu_poi_detail.h"
#include "app/pages/destinations/page_pois.h"
#include "app/pages/destinations/page_pois_nombre.h"
#include "app/pages/destinations/page_route_simulator.h"
#include "app/pages/destinations/page_choose_with_map.h"
#include "app/pages/destinations/page_course_distance.h"
#include "app/pages/destinations/page_historic.h"
#include "app/pages/destinations/page_itinerary.h"
#include "app/pages/destinations/page_my_destinations.h"
#include "app/pages/destinations/page_choose_country.h"
#include "app/pages/page_avisos.h"
#include "app/pages/page_help_about.h"
#include "app/pages/page_initial_steps.h"
#include "app/pages/page_menu.h"
#include "app/pages/online/page_buy.h"
#include "app/pages/online/page_remote_data.h"
#include "base/services/servicios.h"
#include "ui/elements/list/combobox.h"

#include <string>

// The result is null on purpose, so that a lookup can end with this call as its own result.
TPDAUIEngineElementPage* TAppPageFactory::No_Disponible(const char* clase) {
    DString linea = "page ";
    linea << clase << " not available";
    RegistraComun(linea.c_str());
    return nullptr;
}

// The request is copied into the box field by field, so p may be a local of the caller even for a
// pushed box. A modal box and a pushed one with a return command both get exportFlag false; a
// pushed box without a command gets true.
TPDAUIEngineElementPage* TAppPageFactory::MessageBox(TZelnorApp& app, const TPedidoMessageBox& p) {
    auto* caja = new TPageMessageBox(app, p.cuenta_atras);
    caja->kind = p.codigo_botones;
    caja->text = p.texto;
    caja->title = p.titulo;
    // A box with a return command answers its creator through that command, never the engine, so
    // that an application's question cannot answer an engine dialog that is waiting.
    caja->exportFlag = !p.sincrono && p.comando_retorno.IsEmpty();
    caja->followUpCommand = p.comanda_siguiente;
    caja->yesCommand = p.textos[0];
    caja->yesParameter = p.textos[1];
    caja->cancelCommand = p.textos[2];
    caja->cancelParameter = p.textos[3];
    // Without an answer record the box keeps the one it was constructed with.
    if (p.respuesta) caja->record = *p.respuesta;
    caja->endCommand.command = p.comando_retorno;
    return caja;
}
TPDAUIEngineElementPage* TAppPageFactory::Advice(TZelnorApp& app) {
    return new TPageAdvice(app);
}
TPDAUIEngineElementPage* TAppPageFactory::InitialSteps(TZelnorApp& app, const DString& pasos) {
    return new TPageInitialSteps(app, pasos);
}
// An exact, case-sensitive match on the class name. The title parameter is unnamed because none of
// these pages takes one. A new dialog page needs a line here, or its callers get null.
TPDAUIEngineElementPage* TAppPageFactory::Dialogo(TZelnorApp& app, const char* clase, const DString&) {
    // A std::string makes the tests below compare characters and not addresses.
    const std::string c = clase ? clase : "";
    // The save-before-exit box asks for the save page by name: it leaves the program after.
    if (c == "TPageInputSaveFiles") return InputSaveFiles(app, TPageInputSaveFiles::kGuardarYSalir);
    if (c == "TPageBatteryLow") return new TPageBatteryLow(app);
    if (c == "TPageHelpAbout") return new TPageHelpAbout(app);
    if (c == "TPageUIEngineStatus") return new TPageUIEngineStatus(app);
    if (c == "TPageKeysSelector") return new TPageKeysSelector(app);
    if (c == "TPageToolbarButtonsSelector") return new TPageToolbarButtonsSelector(app);
    if (c == "TPageMenuSkinManager") return new TPageMenuSkinManager(app);
    return No_Disponible(clase);
}
// The title is set after construction because the constructor does not take one. OnSlowProcess
// adds the monitor and the message in the same way before it shows the page.
TPDAUIEngineElementPage* TAppPageFactory::Loading(TZelnorApp& app, const DString& titulo, bool modal) {
    // A modal page belongs to an operation on a worker: it closes itself when the monitor finishes.
    auto* p = new TPageLoading(app, modal, false);
    p->title = titulo;
    return p;
}
TPDAUIEngineElementPage* TAppPageFactory::TextViewer(TZelnorApp& app, const DString& titulo, const DString& texto,
                                                     bool signpost) {
    return new TPageTextViewer(app, titulo, texto, signpost);
}
TPDAUIEngineElementPage* TAppPageFactory::InputBox(TZelnorApp& app, const DString& titulo, const DString& mensaje,
                                                   const DString& inicial, TPDAUIEngineElementTextBox* origen, int modo,
                                                   bool selecciona_todo, bool cierra_todo) {
    return new TPageInputBox(app, titulo, mensaje, inicial, origen, modo, selecciona_todo, cierra_todo);
}
TPDAUIEngineElementPage* TAppPageFactory::Login(TZelnorApp& app, const DString& parametros) {
    return new TPageLoginPasswordInputBox(app, parametros);
}
TPDAUIEngineElementPage* TAppPageFactory::Listas(TZelnorApp& app, TElementoGPS* e, int tipo_menu, int flags) {
    return new TPageListas(app, e, tipo_menu, flags);
}
TPDAUIEngineElementPage* TAppPageFactory::ContextMenu(TZelnorApp& app, TPDAUIEngineElementMenu* menu) {
    return new TPageContextMenu(app, menu);
}
TPDAUIEngineElementPage* TAppPageFactory::ImageViewer(TZelnorApp& app, const TStringNomFitx& fichero,
                                                      const DString& titulo) {
    return new TPageImageViewer(app, fichero, titulo);
}
TPDAUIEngineElementPage* TAppPageFactory::ChooseLanguage(TZelnorApp& app) {
    return new TPageChooseLanguage(app);
}
// Whether the question fills the screen is decided by Opciones_A_Pantalla_Completa, from the
// message and the number of options.
TPDAUIEngineElementPage* TAppPageFactory::InputOptions(TZelnorApp& app, const DString& titulo, const DString& mensaje,
                                                       const std::vector<DString>& opciones, int inicial) {
    return new TPageInputOptionsBox(app, titulo, mensaje, opciones, inicial,
                                    Opciones_A_Pantalla_Completa(mensaje, static_cast<int>(opciones.size())));
}
TPDAUIEngineElementPage* TAppPageFactory::InputComboBox(TZelnorApp& app, TPDAUIEngineElement* combo) {
    // Null or an element of another type gives null here, without the log line that an unknown
    // class name gets.
    auto* c = dynamic_cast<TPDAUIEngineElementComboBox*>(combo);
    return c ? new TPageInputComboBox(app, DString(), c) : nullptr;
}
// The mode is one of the constants of TPageInputSaveFiles. The dispatcher picks it from the
// command and its text; the save-before-exit box gets the leaving one through Dialogo.
TPDAUIEngineElementPage* TAppPageFactory::InputSaveFiles(TZelnorApp& app, int modo) {
    return new TPageInputSaveFiles(app, modo, DString(), DString());
}
TPDAUIEngineElementPage* TAppPageFactory::FileOpen(TZelnorApp& app, const TOpenFileNameQuorv& peticion) {
    return new TPageFileOpen(app, peticion);
}
TPDAUIEngineElementPage* TAppPageFactory::FolderOpen(TZelnorApp& app, const DString& inicial) {
    return new TPageFolderOpen(app, inicial);
}
TPDAUIEngineElementPage* TAppPageFactory::CoordinatesInput(TZelnorApp& app, const DString& titulo,
                                                           const DString& valor) {
    return new TPageCoordinatesInputBox(app, titulo, valor);
}
TPDAUIEngineElementPage* TAppPageFactory::ArbolDeDatos(TZelnorApp& app, TElementoGPS* raiz, int modo, const TTipoObjetoGPS* tipos,
                                                       bool con_ok, const DString& titulo, bool fila_raiz) {
    return new TPageArbolDeDatos(app, raiz, modo, tipos, con_ok, titulo, fila_raiz);
}
TPDAUIEngineElementPage* TAppPageFactory::Properties(TZelnorApp& app, TElementoGPS* e, int modo) {
    return new TPageProperties(app, e, modo);
}
TPDAUIEngineElementPage* TAppPageFactory::Menu(TZelnorApp& app, int submenu) {
    // The main level takes the menu page the skin's name asks for.
    if (submenu < 0) return Pagina_Menu_Skin(app, Config_LeeString("Windows", "UISkin_Name", "sorbanta.cskin"));
    return new TPageMenu(app, submenu);
}
TPDAUIEngineElementPage* TAppPageFactory::Blocker(TZelnorApp& app, int modo, const DString& texto1,
                                                  const DString& texto2, const DString& texto3, const DString& texto4) {
    return new TPageBlocker(app, modo, texto1, texto2, texto3, texto4);
}
TPDAUIEngineElementPage* TAppPageFactory::RemoteDataDownloader(TZelnorApp& app) {
    return new TPageRemoteDataDownloader(app);
}
TPDAUIEngineElementPage* TAppPageFactory::Buy(TZelnorApp& app) {
    return new TPageBuy(app);
}
TPDAUIEngineElementPage* TAppPageFactory::MenuAddress(TZelnorApp& app, const DString& titulo, int modo) {
    return new TPageMenuAddress(app, titulo, modo);
}
// The same scheme as Dialogo, for destination pages. Each page takes just the arguments it knows:
// the country chooser, the itinerary and the simulator take neither title nor mode, and the map
// name goes to the three POI pages alone.
TPDAUIEngineElementPage* TAppPageFactory::Destino(TZelnorApp& app, const char* clase, const DString& titulo, int modo,
                                                  const DString& mapa) {
    const std::string c = clase ? clase : "";
    // The location chooser: bit 0 answers the engine's question, bit 1 hides the present places.
    if (c == "TPageChooseLocation") return new TPageChooseLocation(app, titulo, (modo & 1) != 0, (modo & 2) != 0);
    // This page and the POI page go through their own virtual calls, so a factory that overrides
    // MenuAddress or MenuPOIS is honoured here too.
    if (c == "TPageMenuAddress") return MenuAddress(app, titulo, modo);
    if (c == "TPageChooseCountry") return new TPageChooseCountry(app);
    // No categories can be named this way; a command with a category list calls MenuPOIS directly.
    if (c == "TPageMenuPOIS") return MenuPOIS(app, titulo, modo, mapa, DString());
    if (c == "TPageMenuPOISByName") return new TPageMenuPOISByName(app, titulo, modo, mapa);
    if (c == "TPageMenuPOISBdVosk") return new TPageMenuPOISBdVosk(app, titulo, modo, mapa);
    if (c == "TPageMenuMyDestinations") return new TPageMenuMyDestinations(app, modo);
    if (c == "TPageMenuMyDestinationsManager") return new TPageMenuMyDestinationsManager(app, modo);
    if (c == "TPageMenuHistoric") return new TPageMenuHistoric(app, modo);
    if (c == "TPageMenuItinerary") return new TPageMenuItinerary(app);
    if (c == "TPageMenuGotoByCourseAndDistance") return new TPageMenuGotoByCourseAndDistance(app, modo);
    if (c == "TPageMenuChooseWithMap") return new TPageMenuChooseWithMap(app, titulo, modo);
    if (c == "TPageRouteSimulator") return new TPageRouteSimulator(app);
    return No_Disponible(clase);
}
TPDAUIEngineElementPage* TAppPageFactory::DestinoNuevo(TZelnorApp& app, const TGeoCode& lugar, int modo) {
    return new TPageMenuMyDestinationsManagerNew(app, lugar, modo);
}
TPDAUIEngineElementPage* TAppPageFactory::MenuPOIS(TZelnorApp& app, const DString& titulo, int modo,
                                                   const DString& mapa, const DString& categorias) {
    return new TPageMenuPOIS(app, titulo, modo, mapa, categorias);
}
TPDAUIEngineElementPage* TAppPageFactory::DetallePOI(TZelnorApp& app, const TGeoCode& poi, const TGeoCode& referencia,
                                                     bool desde_cercanos) {
    return new TPageMenuPOIDetail(app, poi, referencia, desde_cercanos);
}
// Three kinds of page are tried in turn, from the most specific test to the most general. On false
// lugar is left untouched, so the caller's value stands.
bool TAppPageFactory::Lugar_Elegido(TPDAUIEngineElementPage* pagina, TGeoCode& lugar) {
    // The address search keeps the address it found for its creator.
    if (auto* d = dynamic_cast<TPageMenuAddress*>(pagina); d && d->mode == TPageMenuAddress::kParaCreador) {
        // In its other modes the address page does not stop here but falls through to the two
        // tests below.
        lugar = d->result;
        return true;
    }
    // A page of this kind is taken to have an answer by its type alone.
    if (auto* g = dynamic_cast<TPaginaConGeocode*>(pagina)) {
        lugar = g->Resultado();
        return true;
    }
    // Here the type is not enough: hay_elegido tells a choice from a page that was closed without
    // one.
    auto* p = dynamic_cast<TPaginaDestinos*>(pagina);
    if (!p || !p->hay_elegido) return false;
    lugar = p->elegido;
    return true;
}
