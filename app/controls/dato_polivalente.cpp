/*
 * Turns a field id into a child element and keeps that child's text current. Load settles the id,
 * from the compiled stream or else the layout node, and then builds the child. Where that gives a
 * label in etiqueta_, with or without barra_, Paint reads the field again on every call and writes
 * text and colour before handing over to the box's Paint. Where etiqueta_ stays null the child
 * looks after its own content and Paint just draws.
 */
#include "app/controls/dato_polivalente.h"

#include <cstring>

#include "app/controls/controles_basicos.h"
#include "app/controls/gadgets_mapa.h"
#include "app/controls/info_mapa.h"
#include "base/files/fichero_kvx.h"
#include "ui/elements/label/autofit_label.h"
#include "ui/elements/page/page.h"
#include "ui/elements/widgets/progress_bar.h"
#include "ui/engine/engine/ui_engine.h"
#include "ui/engine/xml/ui_xml.h"

namespace {

const TColorIG kRojoClaro(0x0000FF);

bool Es_Barra(int campo) { return campo == 98 || campo == 2103; }

}  // namespace

TUserControlPolivalentDataItem::TUserControlPolivalentDataItem(TZelnorApp& app)
    : TUserControlApp(app, "usercontrol/usercontrolPolivalentDataItem") {
    for (auto& b : borders) {
        b.width = 0;
        b.style = kBordeNinguno;
    }
}

void TUserControlPolivalentDataItem::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                                          TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    TPDAUIEngineElementUserControl::Load(e, p, padre, nodo, flujo);
    // The base Load has to consume its own record first, because WriteCompiled puts the id after
    // it. A failed read leaves campo as it was, and a missing attribute does too, since campo is
    // passed as the fallback.
    if (flujo) {
        int32_t c = campo;
        *flujo >> c;
        if (!flujo->Error_Lectura()) campo = c;
    } else if (nodo) {
        campo = nodo->GetAttributeInt("campo", campo, 1.0f);
    }
    fondo_cargado = backgrounds[kEstadoNormal].kind;
    color_cargado = backgrounds[kEstadoNormal].colour;
    // A skin compilation writes the item's record alone; the child is built again when it loads.
    if (engine && engine->compilingSkins) return;
    Crea_Hijo();
}

bool TUserControlPolivalentDataItem::Hijo_Propio() const {
    switch (campo) {
        case 47: case 66: case 99: case 313: case 314: case 318: case 319: case 339: case 372: case 805:
        case 1502: case 1503: return true;
        default: return false;
    }
}

void TUserControlPolivalentDataItem::Crea_Hijo() {
    auto etiqueta = [this](int minimo) { return Etiqueta_Ajustable(*this, minimo); };
    // Field 373 skips the shared factory and ends up in the plain label at the bottom. For other
    // ids the factory is asked first, and a null answer lets the cases below decide.
    if (campo != 373) {
        if (TPDAUIEngineElement* h = Crea_Hijo_Dato(App(), campo, *this)) {
            AddChild(h, nullptr, nullptr);
            if (campo == 47) h->minimumHeight = h->minimumWidth = 0;
            return;
        }
    }
    if (campo == 318) {
        AddChild(Crea_Info_Fija(App(), *this), nullptr, nullptr);
        return;
    }
    if (campo == 99) {
        auto* v = new TUserControlMaxVelocity(App());
        v->name = "usercontrolMaxVelocity";
        v->flex = 1;
        AddChild(v, nullptr, nullptr);
        v->minimumHeight = 0;
        v->minimumWidth = 0;
        return;
    }
    if (Es_Barra(campo)) {
        auto* l = etiqueta(12);
        etiqueta_ = l;
        barra_ = Pon_Etiqueta_Y_Barra(*this, l);
        return;
    }
    // Every other field, the position (19) included: its value in a label that fits the item.
    auto* l = etiqueta(campo == 19 ? 10 : font.size);
    AddChild(l, nullptr, nullptr);
    etiqueta_ = l;
}

void TUserControlPolivalentDataItem::Paint(IDC& dc, int x, int y) {
    if (Hijo_Propio() || !etiqueta_) {
        TPDAUIEngineElementBox::Paint(dc, x, y);
        return;
    }
    const TValCampo v = Campo(campo);
    // Chosen again on every paint, so the normal colour returns once the alarm clears.
    const TColorIG color = v.alarma ? kRojoClaro : foregrounds[kEstadoNormal];
    etiqueta_->foregrounds[kEstadoNormal] = color;
    if (barra_) {
        etiqueta_->label = v.texto;
        barra_->value = v.AsInteger();
        // The bar needs both room and a positive value: at height 40 a value of 60 gives two rows,
        // a value of 0 gives one. The layout is redone when that count changes, not on every
        // paint.
        const bool con_barra = height > 31 && v.AsDouble() > 0;
        const int filas = con_barra ? 2 : 1;
        Muestra(barra_, con_barra);
        if (filas != layoutRows) {
            layoutRows = filas;
            Relayout();
        }
    } else {
        DString texto = v.texto;
        const DString unidad = Nombre_Unidad_Corto(v.unidad);
        TPDAUIEngineElement* donde = nullptr;
        // An item with its own units label gets the unit there; otherwise it is appended, so 12
        // and km become "12 km".
        if (TPDAUIEngineElement* u = Etiqueta_Unidades(&donde)) {
            if (std::strcmp(u->label.c_str(), unidad.c_str()) != 0) {
                u->label = unidad;
                if (donde) donde->Relayout();
            }
        } else if (!unidad.IsEmpty()) {
            texto << " " << unidad;
        }
        etiqueta_->label = texto;
    }
    TPDAUIEngineElementBox::Paint(dc, x, y);
}

bool TUserControlPolivalentDataItem::OnLongPress(int x, int y, bool& handled) {
    return Pulsacion_Menu_Contextual(*this, x, y, handled);
}

void TUserControlPolivalentDataItem::WriteCompiled(TFicheroKVX& flujo) {
    TPDAUIEngineElementUserControl::WriteCompiled(flujo);
    flujo << static_cast<int32_t>(campo);
}
