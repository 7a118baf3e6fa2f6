// TAppPageFactory: where the application gets the pages of its dialogs and start-up steps. Each call
// answers a new page (the caller shows it and, for a modal one, deletes it) or null. Until the
// application pages are installed, every call logs "page X not available" and answers null, and
// the callers go on as without the page.
#pragma once
#include <cstdint>

#include "base/strings/dstring.h"

class TPDAUIEngineElementPage;
class TZelnorApp;

// What a message box shows and how it answers.
struct TPedidoMessageBox {
    DString texto;
    DString titulo;
    int codigo_botones = 0;  // the page's button-set code
    bool sincrono = true;    // modal, answering at once; else pushed, answering through EndMessageBox
    int cuenta_atras = 0;
    int32_t palabras[5] = {};  // the engine's answer object, when given
    bool con_palabras = false;
    DString comando_retorno;
    DString textos[4];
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

  protected:
    // The log line of a page that is not there.
    static TPDAUIEngineElementPage* No_Disponible(const char* clase);
};
