/*
 * Builds the speed alert page from its layout and keeps the link it shares with the speed control
 * in step with the page's life. The close command and the destructor both release that link
 * through the same method. The picture is set during loading, and only when the resource manager
 * yields a bitmap for its path.
 */
#include "app/pages/page_speed_alert.h"

#include <utility>

#include "platform/files.h"
#include "ui/engine/engine/ui_engine.h"

TPageSpeedAlert::TPageSpeedAlert(TZelnorApp& app, std::shared_ptr<TEnlaceAlerta> enlace)
    : app_(app), enlace_(std::move(enlace)) {
    name = "pageSpeedAlert";
}

TPageSpeedAlert::~TPageSpeedAlert() { Suelta(); }

void TPageSpeedAlert::Suelta() {
    // The link may already name another page when this one is destroyed, so only a pointer to this
    // page is cleared. A second call after the close command therefore changes nothing.
    if (enlace_ && enlace_->pagina == this) enlace_->pagina = nullptr;
}

DString Ruta_Imagen_Alerta() {
    std::string r = plat::Carpeta_Programa();
    if (!r.empty() && r.back() != '/') r += '/';
    r += "symbols/internal/pageSpeedAlertImage.png";
    return DString(r.c_str());
}

void TPageSpeedAlert::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                           TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    // Given a node or a stream, the base class does the loading and this call looks up no
    // elements.
    if (nodo || flujo) {
        TPDAUIEngineElementPage::Load(e, p, padre, nodo, flujo);
        return;
    }
    (void)app_;
    LoadPage(e, this, padre, "pageSpeedAlert");
    name = "pageSpeedAlert";
    imagen_ = FindElementByName("imbImage", true);
    mensaje_ = FindElementByName("lblMessage", true);
    cancelar_ = FindElementByName("btnCancel", true);
    if (imagen_ && engine)
        if (TDibIG* b = engine->resourceManager.GetBitmap(Ruta_Imagen_Alerta())) {
            imagen_->imageBitmap = b;
            imagen_->image = Ruta_Imagen_Alerta();
        }
}

void TPageSpeedAlert::OnCommand(TPDAUIEngineCommand& c) {
    if (c.command == "load") {
        c.handled = true;
        return;
    }
    if (c.command == "close") {
        // The control forgets the page now; the engine deletes it when it leaves the stack.
        Suelta();
        Close(0);
        c.handled = true;
        return;
    }
    c.handled = false;
}
