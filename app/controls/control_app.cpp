#include "app/controls/control_app.h"

#include "app/shell/zelnor_app.h"
#include "settings/units/unidades.h"
#include "ui/elements/box/box.h"

TUserControlApp::TUserControlApp(TZelnorApp& app, const char* tipo) : app_(&app) { tag = tipo; }

TValCampo TUserControlApp::Campo(int campo) {
    TValCampo v;
    if (!app_->Engine().Val_Campo(campo, v, false, false)) {
        v = TValCampo();
        v.texto = "--";
    }
    return v;
}

TPDAUIEngineElement* TUserControlApp::Hijo(const char* nombre) { return FindElementByName(nombre, true); }

TPDAUIEngineElement* TUserControlApp::Etiqueta_Unidades(TPDAUIEngineElement** donde) {
    auto busca = [](TPDAUIEngineElement* caja, const char* nombre) -> TPDAUIEngineElement* {
        auto* b = dynamic_cast<TPDAUIEngineElementBox*>(caja);
        return b ? b->FindElementByName(nombre, false) : nullptr;
    };
    TPDAUIEngineElement* abuelo = parent ? parent->parent : nullptr;
    const struct {
        TPDAUIEngineElement* caja;
        const char* nombre;
    } orden[] = {{parent, "lblPolivalentDataItemUnits"}, {parent, "lblUnits"}, {abuelo, "lblUnits"}};
    for (const auto& o : orden)
        if (TPDAUIEngineElement* e = busca(o.caja, o.nombre)) {
            if (donde) *donde = o.caja;
            return e;
        }
    return nullptr;
}

bool TUserControlApp::Muestra(TPDAUIEngineElement* e, bool visible) {
    if (!e) return false;
    const bool cambia = e->visible != visible || e->enabled != visible;
    e->visible = visible;
    e->enabled = visible;
    return cambia;
}

DString Nombre_Unidad_Corto(int unidad) {
    TUnidades* u = Unidades();
    if (!u || unidad <= 0) return DString();
    return DString(u->Nombre_Unidad(unidad));
}
