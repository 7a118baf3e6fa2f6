#include "app/shell/page_factory.h"

#include "base/services/servicios.h"

TPDAUIEngineElementPage* TAppPageFactory::No_Disponible(const char* clase) {
    DString linea = "page ";
    linea << clase << " not available";
    RegistraComun(linea.c_str());
    return nullptr;
}

TPDAUIEngineElementPage* TAppPageFactory::MessageBox(TZelnorApp&, const TPedidoMessageBox&) {
    return No_Disponible("TPageMessageBox");
}
TPDAUIEngineElementPage* TAppPageFactory::Advice(TZelnorApp&) {
    return No_Disponible("TPageAdvice");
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
