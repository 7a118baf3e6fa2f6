/*
 * Implements the small controls for battery, receiver state, speed and speed limit. They share one
 * pattern: Load finds the child elements by name, and Paint reads the engine's fields, adjusts
 * those children and then lets the box paint them. Changes to a child's look that are meant for
 * one paint are undone right after it. The speed limit control also runs an alert page: Update
 * creates it, OnTimer shows and closes it, and a shared link tells both sides whether it still
 * exists.
 */
#include "app/controls/controles_basicos.h"

#include <cstring>
#include <cstdlib>
#include <memory>

#include "app/pages/page_speed_alert.h"
#include "app/shell/zelnor_app.h"
#include "settings/config/config.h"
#include "ui/elements/image/image_box.h"
#include "ui/elements/widgets/progress_bar.h"
#include "ui/engine/engine/ui_engine.h"

namespace {

const TColorIG kRojoAlerta(0x1402FD);

// Every state's foreground of an element, to set all of them and put them back.
struct TColores {
    TColorIG c[kNumEstados];
    void Lee(const TPDAUIEngineElement& e) {
        for (int i = 0; i < kNumEstados; ++i) c[i] = e.foregrounds[i];
    }
    void Pon(TPDAUIEngineElement& e) const {
        for (int i = 0; i < kNumEstados; ++i) e.foregrounds[i] = c[i];
    }
    static void Todos(TPDAUIEngineElement& e, TColorIG color) {
        for (int i = 0; i < kNumEstados; ++i) e.foregrounds[i] = color;
    }
};

}  // namespace

// ---- battery ---------------------------------------------------------------------------------------

TUserControlBattery::TUserControlBattery(TZelnorApp& app) : TUserControlApp(app, "usercontrol/usercontrolBattery") {}

void TUserControlBattery::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                               TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    TPDAUIEngineElementUserControl::Load(e, p, padre, nodo, flujo);
    icono_ = Hijo("imgBatteryAC");
    barra_ = dynamic_cast<TPDAUIEngineElementProgressBar*>(Hijo("pgbLevelBattery"));
    // Hidden until the first paint knows whether external power is present.
    Muestra(icono_, false);
}

void TUserControlBattery::Paint(IDC& dc, int x, int y) {
    if (TConfig* c = Config(); c && c->BatteryType.GetValor() != 0) return;
    const TValCampo v = Campo(98);
    // Negative while on external power; its magnitude is still the level.
    const bool externa = v.AsDouble() < 0;
    const int n = v.AsInteger();
    // The most negative integer has no positive counterpart, so std::abs would overflow on it.
    // Otherwise -80 shows the icon and leaves 80 in the bar's value.
    const int nivel = n == INT32_MIN ? INT32_MAX : std::abs(n);
    bool cambio = Muestra(icono_, externa);
    if (barra_) {
        // The |= matters: with a short-circuiting || the bar's flags would stay unset whenever the
        // icon had changed.
        cambio |= Muestra(barra_, !externa);
        barra_->value = nivel;
    }
    // Asked for only when a flag changed; otherwise each paint would request a new layout.
    if (cambio) {
        ++relayouts_;
        Relayout();
    }
    TPDAUIEngineElementBox::Paint(dc, x, y);
}

// ---- receiver state --------------------------------------------------------------------------------

TUserControlSatellites::TUserControlSatellites(TZelnorApp& app)
    : TUserControlApp(app, "usercontrol/usercontrolSatellites") {}

void TUserControlSatellites::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                                  TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    TPDAUIEngineElementUserControl::Load(e, p, padre, nodo, flujo);
    lista_ = dynamic_cast<TPDAUIEngineElementImageList*>(Hijo("imlSatellite"));
}

void TUserControlSatellites::Paint(IDC& dc, int x, int y) {
    // Set before the box paints, so the list draws the picture for the current state.
    if (lista_) lista_->SetSelectedIndex(Campo(330).AsInteger());
    TPDAUIEngineElementBox::Paint(dc, x, y);
}

// ---- speed -----------------------------------------------------------------------------------------

TUserControlVelocityBig::TUserControlVelocityBig(TZelnorApp& app, const char* tipo) : TUserControlApp(app, tipo) {}

void TUserControlVelocityBig::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                                   TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    TPDAUIEngineElementUserControl::Load(e, p, padre, nodo, flujo);
    valor_ = Hijo("lblValue");
}

void TUserControlVelocityBig::Paint(IDC& dc, int x, int y) {
    const TValCampo v = Campo(21);
    if (valor_) valor_->label = v.texto;
    const int camara = Limite_Camara();
    // A camera limit of 0 means there is none, and without the first test any movement would raise
    // the alert. The speed is compared with its fraction, so 50.4 is already over a limit of 50.
    const bool sobre = camara > 0 && v.AsDouble() > camara;
    const bool alerta = v.alarma || sobre;
    TPDAUIEngineElement* donde = nullptr;
    if (TPDAUIEngineElement* u = Etiqueta_Unidades(&donde)) {
        if (alerta) {
            TColores::Todos(*u, kRojoAlerta);
            u->font.bordered = true;
        } else if (valor_) {
            // The unit label sits outside this control and stays red after an alert paint. It gets
            // its normal look back here, copied from the value label, whose own colours are
            // restored at the end of each alert paint.
            TColores c;
            c.Lee(*valor_);
            c.Pon(*u);
            u->font.bordered = valor_->font.bordered;
        }
        const DString n = Nombre_Unidad_Corto(v.unidad);
        // Compared first, so that the host is laid out again only when the unit really changes and
        // not on each paint.
        if (std::strcmp(u->label.c_str(), n.c_str()) != 0) {
            u->label = n;
            u->Invalidate();
            // The label is its host's, laid out for the text it had: it takes the new one's width.
            if (donde) donde->Relayout();
        }
    }
    if (!alerta || !valor_) {
        TPDAUIEngineElementBox::Paint(dc, x, y);
        return;
    }
    // Red and bordered for this paint only; the label's own look comes back after it.
    TColores antes;
    antes.Lee(*valor_);
    const bool borde = valor_->font.bordered;
    TColores::Todos(*valor_, kRojoAlerta);
    valor_->font.bordered = true;
    TPDAUIEngineElementBox::Paint(dc, x, y);
    antes.Pon(*valor_);
    valor_->font.bordered = borde;
}

// ---- speed limit -----------------------------------------------------------------------------------

// The handle on the alert page: the page clears it when it closes or goes, so the control never
// touches a page the engine has deleted.
struct TUserControlMaxVelocity::TAlerta {
    // Shared with the page, which gets the same link in its constructor, so the link survives
    // whichever of the two goes first.
    std::shared_ptr<TEnlaceAlerta> enlace;
};

TUserControlMaxVelocity::TUserControlMaxVelocity(TZelnorApp& app)
    : TUserControlApp(app, "usercontrol/usercontrolMaxVelocity") {}

TUserControlMaxVelocity::~TUserControlMaxVelocity() {
    if (alerta_) {
        // A page never shown is still ours; a shown one belongs to the engine's stack.
        if (alerta_->enlace->pagina && !alerta_->enlace->mostrada) delete alerta_->enlace->pagina;
        // Freed after the page, so the link is still there while the page is being destroyed.
        delete alerta_;
    }
}

TPageSpeedAlert* TUserControlMaxVelocity::Alerta() const { return alerta_ ? alerta_->enlace->pagina : nullptr; }

void TUserControlMaxVelocity::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                                   TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    TPDAUIEngineElementUserControl::Load(e, p, padre, nodo, flujo);
    pequenya_ = Hijo("lblMaxVelocityValue");
    grande_ = Hijo("lblMaxVelocityBigValue");
    TConfig* c = Config();
    // Without a configuration the small label is used.
    const bool big = c && c->UIPageMapBigSpeedIcon.GetValor();
    Muestra(pequenya_, !big);
    Muestra(grande_, big);
}

void TUserControlMaxVelocity::Update() {
    TConfig* c = Config();
    // Without a configuration, alert type 2 applies: the labels are disabled while over the limit.
    const int tipo = c ? c->SpeedAlertType.GetValor() : 2;
    visible_ = false;
    TValCampo limite_v;
    if (campo == kCampoLimiteCamara)
        limite_v.SetDouble(Limite_Camara());
    else
        limite_v = Campo(campo);
    if (tipo != 0) visible_ = limite_v.AsDouble() >= 1.0;
    TValCampo redondeo;
    // The half is added to the limit only; the speed below is converted as it is.
    redondeo.valor = limite_v.AsDouble() + 0.5;
    const int limite = redondeo.AsInteger();
    const int velocidad = Campo(21).AsInteger();
    DString texto;
    if (limite > 0) texto << limite;
    for (TPDAUIEngineElement* l : {pequenya_, grande_})
        if (l) l->label = texto;
    // Strictly above: 50 at a limit of 50 is not over, 51 is. The visible_ test keeps a missing
    // limit, which reads as 0, from counting as exceeded.
    over_ = visible_ && limite < velocidad;
    const bool apaga = over_ && (tipo == 2 || tipo == 3);
    // Both labels are switched, but the one Load hid stays hidden, since its visible flag is not
    // touched here.
    for (TPDAUIEngineElement* l : {pequenya_, grande_})
        if (l) l->enabled = !apaga;
    // Alerta() is null before the first alert and again once the page has gone, so at most one
    // page exists. The delete frees the handle left from an earlier alert.
    if (tipo == 4 && over_ && !Alerta()) {
        delete alerta_;
        alerta_ = new TAlerta{std::make_shared<TEnlaceAlerta>()};
        alerta_->enlace->pagina = new TPageSpeedAlert(App(), alerta_->enlace);
        // The page is only created here; OnTimer shows it on its next tick. That way a call from
        // Paint does not push a page in the middle of painting.
        timerInterval = 1;
        StartTimer();
    }
}

void TUserControlMaxVelocity::Paint(IDC& dc, int x, int y) {
    Update();
    if (!visible_) return;
    const int b = borders[0].width;
    const int contenido = height - padding.top - padding.bottom - 2 * b;
    // The height left for the sign decides: 50 high with paddings of 3 and a border of 1 leaves
    // 42, which takes the small form below. The null test also guards the accesses that follow.
    if (contenido >= 43 || !pequenya_) {
        TPDAUIEngineElementBox::Paint(dc, x, y);
        return;
    }
    // A small sign: the label's own backgrounds would cover the sign's picture.
    TPDAUIEngineBackground antes[kNumEstados];
    // Cleared for all the states, since Update may just have disabled the label.
    for (int i = 0; i < kNumEstados; ++i) {
        antes[i] = pequenya_->backgrounds[i];
        pequenya_->backgrounds[i].kind = kFondoNinguno;
    }
    TPDAUIEngineElementBox::Paint(dc, x, y);
    for (int i = 0; i < kNumEstados; ++i) pequenya_->backgrounds[i] = antes[i];
}

TPDAUIEngineElement* TUserControlMaxVelocity::HitTest(int x, int y) {
    // visible_ comes from the last Update, so a control without a limit to show takes no clicks.
    return visible_ ? TPDAUIEngineElementBox::HitTest(x, y) : nullptr;
}

void TUserControlMaxVelocity::OnTimer() {
    // The interval of 1 serves only to get the page up quickly; from here on the limit is checked
    // every 250.
    timerInterval = 250;
    Update();
    TPageSpeedAlert* p = Alerta();
    if (!p) return;
    // The link is held by alerta_, so it can still be written after Close, whatever that does to
    // the page.
    TEnlaceAlerta& en = *alerta_->enlace;
    if (!en.mostrada) {
        en.mostrada = true;
        if (engine) engine->ShowPage(p, nullptr);
        return;
    }
    // Stays open while over the limit. A limit that disappears also clears over_ and closes the
    // page.
    if (over_) return;
    p->Close(1);
    en.pagina = nullptr;
    // The next alert starts the timer again from Update.
    StopTimer();
}
