// TAppPageFactory: where the application gets the pages of its dialogs and start-up steps. Each call
// answers a new page (the caller shows it and, for a modal one, deletes it) or null. A page that
// does not exist yet is logged as "page X not available" and answered null, and the callers go on
// as without the page.
#pragma once
#include <cstdint>
#include <vector>

#include "base/strings/dstring.h"
#include "elements/model/tipo_objeto.h"

class TCallbackQuorv;
class TGeoCode;
struct TOpenFileNameQuorv;
class TElementoGPS;
class TGeoCode;
class TPDAUIEngineElementMenu;
class TStringNomFitx;
class TPDAUIEngineElementPage;
class TPDAUIEngineElementTextBox;
class TZelnorApp;
class TPDAUIEngineElement;
struct TOpenFileNameQuorv;

// What a message box shows and how it answers.
struct TPedidoMessageBox {
    DString texto;
    DString titulo;
    int codigo_botones = 0;  // the page's kind (icon and buttons)
    bool sincrono = true;    // modal, answering at once; else pushed, answering through EndMessageBox
    int cuenta_atras = 0;
    const TCallbackQuorv* respuesta = nullptr;  // the requester's answer record, copied by the page
    DString comando_retorno;                    // given to the page beneath when the box closes
    DString textos[4];                          // yes command and parameter, cancel command and parameter
    int comanda_siguiente = -1;                 // an application command run after "yes"
};

class TAppPageFactory {
  public:
    virtual ~TAppPageFactory() = default;
    virtual TPDAUIEngineElementPage* MessageBox(TZelnorApp& app, const TPedidoMessageBox& p);
    virtual TPDAUIEngineElementPage* Advice(TZelnorApp& app);
    virtual TPDAUIEngineElementPage* InitialSteps(TZelnorApp& app, const DString& pasos);
    // A dialog page by its class name ("TPageProperties", "TPageListas", ...).
    virtual TPDAUIEngineElementPage* Dialogo(TZelnorApp& app, const char* clase, const DString& titulo);
    virtual TPDAUIEngineElementPage* Loading(TZelnorApp& app, const DString& titulo, bool modal);
    // The text input page (for a source text box, the box gets the text on OK).
    virtual TPDAUIEngineElementPage* InputBox(TZelnorApp& app, const DString& titulo, const DString& mensaje,
                                              const DString& inicial, TPDAUIEngineElementTextBox* origen, int modo,
                                              bool selecciona_todo, bool cierra_todo);
    // The login and password page of an online service, for the command's parameter text.
    virtual TPDAUIEngineElementPage* Login(TZelnorApp& app, const DString& parametros);
    // The text viewer (with the signpost flag, the text goes into the signpost element).
    virtual TPDAUIEngineElementPage* TextViewer(TZelnorApp& app, const DString& titulo, const DString& texto,
                                                bool signpost);
    // The element list over an element's children, for a context-menu kind and list flags.
    virtual TPDAUIEngineElementPage* Listas(TZelnorApp& app, TElementoGPS* e, int tipo_menu, int flags);
    // A menu shown as a full page.
    virtual TPDAUIEngineElementPage* ContextMenu(TZelnorApp& app, TPDAUIEngineElementMenu* menu);
    virtual TPDAUIEngineElementPage* ImageViewer(TZelnorApp& app, const TStringNomFitx& fichero, const DString& titulo);
    virtual TPDAUIEngineElementPage* ChooseLanguage(TZelnorApp& app);
    // The radio question, the full-page list of a combo box, and the save page of a mode (0 save,
    // 1 then close the data, 2 then leave).
    virtual TPDAUIEngineElementPage* InputOptions(TZelnorApp& app, const DString& titulo, const DString& mensaje,
                                                  const std::vector<DString>& opciones, int inicial);
    virtual TPDAUIEngineElementPage* InputComboBox(TZelnorApp& app, TPDAUIEngineElement* combo);
    virtual TPDAUIEngineElementPage* InputSaveFiles(TZelnorApp& app, int modo);
    // The file dialog of a request, the folder dialog from a start folder, and the coordinate
    // editor of a shown coordinate text.
    virtual TPDAUIEngineElementPage* FileOpen(TZelnorApp& app, const TOpenFileNameQuorv& peticion);
    virtual TPDAUIEngineElementPage* FolderOpen(TZelnorApp& app, const DString& inicial);
    virtual TPDAUIEngineElementPage* CoordinatesInput(TZelnorApp& app, const DString& titulo, const DString& valor);
    // The main menu, at the sub-menu of a command (-1: the main level).
    virtual TPDAUIEngineElementPage* Menu(TZelnorApp& app, int submenu);

    // The data tree (app/pages/data): a root element's children; the type list, when given, ends with -1.
    virtual TPDAUIEngineElementPage* ArbolDeDatos(TZelnorApp& app, TElementoGPS* raiz, int modo, const TTipoObjetoGPS* tipos,
                                                  bool con_ok, const DString& titulo, bool fila_raiz);
    // The property sheet (app/pages/data) of an element in a mode (0 to 5).
    virtual TPDAUIEngineElementPage* Properties(TZelnorApp& app, TElementoGPS* e, int modo);
    // The screen lock's page in one of its modes, with its four texts.
    virtual TPDAUIEngineElementPage* Blocker(TZelnorApp& app, int modo, const DString& texto1, const DString& texto2,
                                             const DString& texto3, const DString& texto4);
    // The remote-data downloader and the store's catalogue (app/pages/online).
    virtual TPDAUIEngineElementPage* RemoteDataDownloader(TZelnorApp& app);
    virtual TPDAUIEngineElementPage* Buy(TZelnorApp& app);

    // The address search (app/pages/destinations) in a mode (0 go, 1 home, 2 answer the engine, 3
    // for its creator, 5 show on the map).
    virtual TPDAUIEngineElementPage* MenuAddress(TZelnorApp& app, const DString& titulo, int modo);

    // A destination page (app/pages/destinations) by its class name ("TPageMenuMyDestinations",
    // "TPageMenuHistoric", "TPageMenuPOIS", ...), with its title, mode and map name; the location
    // chooser ("TPageChooseLocation") takes its answer-engine and hide-current flags in the mode's
    // bits 0 and 1.
    virtual TPDAUIEngineElementPage* Destino(TZelnorApp& app, const char* clase, const DString& titulo, int modo,
                                             const DString& mapa);
    // The new own destination's question for a place: mode 0 answers its opener, mode 1 stores it.
    virtual TPDAUIEngineElementPage* DestinoNuevo(TZelnorApp& app, const TGeoCode& lugar, int modo);
    // The nearby POIs of a list of category numbers (mode 4) or of a chosen category.
    virtual TPDAUIEngineElementPage* MenuPOIS(TZelnorApp& app, const DString& titulo, int modo, const DString& mapa,
                                              const DString& categorias);
    // The detail page of a POI, with the reference its distance is from and whether the nearby
    // list opened it.
    virtual TPDAUIEngineElementPage* DetallePOI(TZelnorApp& app, const TGeoCode& poi, const TGeoCode& referencia,
                                                bool desde_cercanos);

    // The place a closed destination page chose; false when it is not one of them or chose none.
    virtual bool Lugar_Elegido(TPDAUIEngineElementPage* pagina, TGeoCode& lugar);

  protected:
    // The log line of a page that is not there.
    static TPDAUIEngineElementPage* No_Disponible(const char* clase);
};
