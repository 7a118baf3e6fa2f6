#include "app/shell/page_factory.h"

#include "app/dialogs/page_message_box.h"
#include "app/dialogs/page_viewers.h"
#include "base/services/servicios.h"

TPDAUIEngineElementPage* TAppPageFactory::No_Disponible(const char* clase) {
    DString linea = "page ";
    linea << clase << " not available";
    RegistraComun(linea.c_str());
    return nullptr;
}

TPDAUIEngineElementPage* TAppPageFactory::MessageBox(TZelnorApp& app, const TPedidoMessageBox& p) {
    auto* caja = new TPageMessageBox(app, p.cuenta_atras);
    caja->kind = p.codigo_botones;
    caja->text = p.texto;
    caja->title = p.titulo;
    caja->exportFlag = !p.sincrono;
    caja->followUpCommand = p.comanda_siguiente;
    caja->yesCommand = p.textos[0];
    caja->yesParameter = p.textos[1];
    caja->cancelCommand = p.textos[2];
    caja->cancelParameter = p.textos[3];
    if (p.respuesta) caja->record = *p.respuesta;
    caja->endCommand.command = p.comando_retorno;
    return caja;
}
TPDAUIEngineElementPage* TAppPageFactory::Advice(TZelnorApp& app) {
    return new TPageAdvice(app);
}
TPDAUIEngineElementPage* TAppPageFactory::InitialSteps(TZelnorApp&, const DString&) {
    return No_Disponible("TPageInitialSteps");
}
TPDAUIEngineElementPage* TAppPageFactory::Dialogo(TZelnorApp&, const char* clase, const DString&) {
    return No_Disponible(clase);
}
TPDAUIEngineElementPage* TAppPageFactory::Loading(TZelnorApp&, const DString&, bool) {
    return No_Disponible("TPageLoading");
}
TPDAUIEngineElementPage* TAppPageFactory::TextViewer(TZelnorApp& app, const DString& titulo, const DString& texto,
                                                     bool signpost) {
    return new TPageTextViewer(app, titulo, texto, signpost);
}
