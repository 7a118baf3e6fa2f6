/*
 * Keeps the map's information panels up to date from engine fields. The current and next info
 * controls poll while painting, through Paso_Un_Segundo, then change their children's text and
 * visibility and ask for a new layout when the visible outcome differs. The next info also counts
 * lines: necesarias_ is what the text needs, limite_ what it may take in place and mostradas_ what
 * is shown now. Taps move mostradas_ between folded and expanded, and Update then applies it to
 * the children. Its signpost child lends its painter for measuring the text before drawing it.
 */
#include "app/controls/info_mapa.h"

#include <algorithm>
#include <cstring>

#include "app/shell/zelnor_app.h"
#include "elements/model/elemento_gps.h"
#include "graphics/dc/idc.h"
#include "settings/config/config.h"
#include "ui/elements/label/label.h"
#include "ui/engine/engine/ui_engine.h"
#include "ui/engine/skin/skin_settings.h"

namespace {

// A field's text; empty when the engine has none.
DString Texto_Campo(TZelnorApp& app, int campo) {
    TValCampo v;
    return app.Engine().Val_Campo(campo, v, false, false) ? v.texto : DString();
}

// Does nothing for a null pointer or for an element that is not a label.
void Limita_Lineas(TPDAUIEngineElement* e, int lineas) {
    if (auto* l = dynamic_cast<TPDAUIEngineElementLabel*>(e)) l->maxLines = lineas;
}

bool Pon_Texto(TPDAUIEngineElement* e, const DString& t) {
    // An equal text causes no repaint, which matters because these texts are set again at every
    // refresh.
    if (!e || std::strcmp(e->label.c_str(), t.c_str()) == 0) return false;
    e->label = t;
    e->Invalidate();
    return true;
}

// The visibility of the children, to ask for a relayout only when one changed.
struct TVisibles {
    // Room for six children, so a longer list must not be passed. Unused places stay false, which
    // lets the comparison cover the whole array; a null child counts as hidden.
    bool v[6] = {};
    int n = 0;
    TVisibles(std::initializer_list<TPDAUIEngineElement*> l) {
        for (TPDAUIEngineElement* e : l) v[n++] = e && e->visible;
    }
    bool operator!=(const TVisibles& o) const { return std::memcmp(v, o.v, sizeof v) != 0; }
};

bool Paso_Un_Segundo(TPDAUIEngine* engine, int& ultimo) {
    const int t = engine ? engine->lastPaintTime : 0;
    // Times are in milliseconds and the gap must exceed 1000: after a refresh at 5000, 6000 is
    // still too early and 6001 passes. The stored time moves when the answer is true.
    if (t <= ultimo + 1000) return false;
    ultimo = t;
    return true;
}

}  // namespace

TElementoGPS* Elemento_De_Campo(TZelnorApp& app, int campo) {
    TValCampo v;
    // The engine leaves the element in the value even where it answers no text for the field.
    app.Engine().Val_Campo(campo, v, false, false);
    // The cast is unchecked, so this is for fields whose value carries a GPS element.
    return static_cast<TElementoGPS*>(v.dato);
}

// True when the element exists, answers field 742 and puts data in the value; a null element is
// accepted and gives false.
bool Tiene_Adjuntos(TElementoGPS* e) {
    TValCampo v;
    return e && e->Retorna_Val_Campo_Global1(742, v, false, false) && v.dato;
}

// ---- signpost --------------------------------------------------------------------------------------

TUserControlSignpost::TUserControlSignpost(TZelnorApp& app) : TUserControlApp(app, "usercontrol/usercontrolSignpost") {
    padding = TPDAUIEnginePadding();
    padding.inner = 2;
}

int TUserControlSignpost::GetPreferredHeight(int ancho) {
    // The text wraps within the width less the side paddings. A text height of 40 with an inner
    // padding of 2 and no others gives 42, and minimumHeight is the floor.
    const int alto = engine ? engine->GetLineHeight(font, label, lineas, ancho - padding.left - padding.right) : 0;
    return std::max(minimumHeight, alto + padding.top + padding.bottom + padding.inner);
}

void TUserControlSignpost::Paint(IDC& dc, int x, int y) {
    if (font.stockFont) dc.SetFont(*font.stockFont);
    const float s = GetPDAUIEngineSkinSettings()->scale;
    // Takes the scale back out of the font size for the painter: 24 at scale 1.5 is passed as 16.
    const int tam = static_cast<int>(static_cast<float>(font.size) / s);
    const TColorIG color = foregrounds[kEstadoNormal];
    // An empty label leaves the painter with the sign it was last given, which is how a sign
    // prepared by the next info control through Pintor() gets drawn.
    if (!label.IsEmpty()) pintor_.NewSignPost(dc, label, nullptr, tam, font.bold, color, 999, padding.inner);
    const int b = borders[kEstadoNormal].width;
    pintor_.Pinta(dc, TPointIG(x + left + b + padding.left, y + top + b + padding.top),
                  backgrounds[kEstadoNormal].alpha != 0, false, tam, font.bold, color, lineas, padding.inner);
}

// ---- current info ----------------------------------------------------------------------------------

TUserControlMapInfoCurrent::TUserControlMapInfoCurrent(TZelnorApp& app)
    : TUserControlApp(app, "usercontrol/usercontrolMapInfoCurrent") {}

void TUserControlMapInfoCurrent::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                                      TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    TPDAUIEngineElementUserControl::Load(e, p, padre, nodo, flujo);
    etiqueta_ = Hijo("lblValue");
    mas_ = Hijo("btnMore");
    brujula_ = Hijo("usercontrolCompass");
    // Both start hidden, and Actualiza then shows the ones that apply.
    Muestra(etiqueta_, false);
    Muestra(brujula_, false);
    if (Actualiza()) Relayout();
}

bool TUserControlMapInfoCurrent::Actualiza() {
    // Compares visibility before and after; a change of text alone answers false and needs no
    // layout.
    const TVisibles antes{etiqueta_, mas_, brujula_};
    if (!UpdateFromSelection()) UpdateDefault();
    return TVisibles{etiqueta_, mas_, brujula_} != antes;
}

bool TUserControlMapInfoCurrent::UpdateFromSelection() {
    // Field 374 carries the selected element. Without one, false makes Actualiza fall back to
    // UpdateDefault.
    TElementoGPS* e = Elemento_De_Campo(App(), 374);
    if (!e) return false;
    TConfig* c = Config();
    // The button needs attachments and a setting that does not hide it; with no configuration it
    // is not hidden.
    Muestra(mas_, Tiene_Adjuntos(e) && !(c && c->UIPageMapHideAttachmentButtons.GetValor()));
    DString nombre;
    e->Nom__Elemento(nombre);
    Pon_Texto(etiqueta_, nombre);
    Muestra(etiqueta_, true);
    Muestra(brujula_, false);
    return true;
}

void TUserControlMapInfoCurrent::UpdateDefault() {
    TConfig* c = Config();
    if (c && c->OffRoadOnRoadMode.GetValor() != 0) {
        DString t = Texto_Campo(App(), 46);
        // With no text in field 46 a status line is built from field 330. States 0 and 1 share one
        // text, and a state outside 0 to 6 leaves the line ending after the colon.
        if (t.IsEmpty()) {
            auto traduce = [this](const char* k) { return engine ? engine->TranslateText(DString(k)) : DString(k); };
            t = traduce("{E217}");
            t << ": ";
            static const char* const kEstados[] = {"{E225}", "{E225}", "{E221}", "{E219}", "{R61}", "{Q3}"};
            const int estado = Campo(330).AsInteger();
            if (estado >= 0 && estado <= 5) t << traduce(kEstados[estado]);
            else if (estado == 6) t << "Simulating";
        }
        Pon_Texto(etiqueta_, t);
        Muestra(etiqueta_, true);
        Muestra(mas_, false);
        Muestra(brujula_, false);
        return;
    }
    // The compass is the default here. The file name takes its place when the setting asks for it
    // and the engine has a name.
    Muestra(etiqueta_, false);
    Muestra(mas_, false);
    Muestra(brujula_, true);
    DString nombre;
    if (c && c->UIPageMapReplaceInfoCurrentCompassByCurrentFileName.GetValor() &&
        App().Engine().Nombre_Fichero_Actual(nombre)) {
        Pon_Texto(etiqueta_, nombre);
        Muestra(etiqueta_, true);
        Muestra(brujula_, false);
    }
}

void TUserControlMapInfoCurrent::Paint(IDC& dc, int x, int y) {
    // The layout comes before the painting, so the children are drawn in their new places.
    if (Paso_Un_Segundo(engine, ultimo_refresco_) && Actualiza()) Relayout();
    TPDAUIEngineElementBox::Paint(dc, x, y);
}

void TUserControlMapInfoCurrent::OnCommand(TPDAUIEngineCommand& comando) {
    if (comando.command == "showMore") {
        TElementoGPS* e = Elemento_De_Campo(App(), 374);
        // Checked again at the tap, because the selection may have changed since the last refresh.
        if (Tiene_Adjuntos(e)) App().Engine().Abre_Adjuntos(e);
        return;
    }
    TPDAUIEngineElementUserControl::OnCommand(comando);
}

// ---- next info -------------------------------------------------------------------------------------

TUserControlMapInfoNext::TUserControlMapInfoNext(TZelnorApp& app)
    : TUserControlApp(app, "usercontrol/usercontrolMapInfoNext"), titulo_("text") {
    if (TConfig* c = Config()) max_lineas_ = c->UIInfoNextMaxLines.GetValor();
}

void TUserControlMapInfoNext::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                                   TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    TPDAUIEngineElementUserControl::Load(e, p, padre, nodo, flujo);
    etiqueta_ = Hijo("lblText");
    // A child of another type gives null, and later uses test for that.
    signpost_ = dynamic_cast<TUserControlSignpost*>(Hijo("usercontrolSignpost"));
    adjuntos_ = Hijo("btnShowAttachments");
    mas_ = Hijo("imbMore");
    menos_ = Hijo("imbLess");
    caja_ = Hijo("boxMoreLess");
    for (TPDAUIEngineElement* h : {etiqueta_, adjuntos_, mas_, menos_, static_cast<TPDAUIEngineElement*>(signpost_)})
        Muestra(h, false);
    // A fixed info lets the background of the item that holds it show through.
    if (fijo)
        for (auto& f : backgrounds) f.kind = kFondoNinguno;
    // Puts the buttons at the end of the reading direction, which is swapped for right-to-left
    // languages.
    if (caja_) caja_->pack = App().Engine().GetIdioma_IsRightToLeft() ? kAlignStart : kAlignEnd;
    ShowEmpty();
}

void TUserControlMapInfoNext::ShowEmpty() {
    tipo_ = kVacio;
    Pon_Texto(etiqueta_, DString());
    Muestra(etiqueta_, true);
    Muestra(adjuntos_, false);
    Muestra(signpost_, false);
    // With needed and shown lines equal, Update hides the button for more.
    mostradas_ = necesarias_ = limite_ = 1;
    titulo_ = "text";
}

int TUserControlMapInfoNext::Ancho_Disponible() const {
    return etiqueta_ ? etiqueta_->width - etiqueta_->padding.left - etiqueta_->padding.right : 0;
}

void TUserControlMapInfoNext::ShowNextText(const DString& texto) {
    tipo_ = kTexto;
    limite_ = 1;
    Pon_Texto(etiqueta_, texto);
    // The huge width keeps the text from wrapping, so this is its length on a single line.
    const int ancho = engine && etiqueta_ ? engine->MeasureText(texto, etiqueta_->font, 1 << 20, 0).width : 0;
    if (ancho >= Ancho_Disponible() || fijo) {
        necesarias_ = 2;
        // A text that is too long counts as two lines. If it was already expanded it stays so
        // across refreshes; a fixed info shows both lines from the start.
        mostradas_ = mostradas_ > 1 || fijo ? 2 : 1;
    } else {
        mostradas_ = necesarias_ = 1;
    }
    Limita_Lineas(etiqueta_, mostradas_);
    Muestra(etiqueta_, true);
    Muestra(adjuntos_, false);
    Muestra(signpost_, false);
    titulo_ = "text";
}

// Runs while tipo_ still holds the previous kind, so ShowSignpost must set kSignpost after it. A
// sign that follows another kind opens at the limit, while one already showing keeps its folded or
// expanded state. With 5 lines needed and a limit of 3, an expanded sign shows 3; with 2 needed it
// shows 2. A fixed info ignores the limit.
void TUserControlMapInfoNext::Reparte_Lineas() {
    if (expandido_) mostradas_ = std::min(necesarias_, limite_);
    if (tipo_ != kSignpost) mostradas_ = limite_;
    if (necesarias_ < mostradas_ || fijo) mostradas_ = necesarias_;
}

void TUserControlMapInfoNext::ShowSignpost(IDC* dc, const DString& t) {
    limite_ = max_lineas_;
    const int disponible = std::max(1, Ancho_Disponible());
    // A leading colon marks plain text: it is removed and the rest goes to the label instead of
    // the signpost.
    if (t.c_str()[0] == ':') {
        const DString plano(t.c_str() + 1);
        Pon_Texto(etiqueta_, plano);
        if (engine && etiqueta_) {
            const int alto = engine->MeasureText(plano, etiqueta_->font, disponible, 16).height;
            const int linea = engine->GetLineHeight(etiqueta_->font, plano, 1);
            // Measured height over line height: 60 / 20 is 3 lines, with 1 as the minimum.
            necesarias_ = linea > 0 ? std::max(1, alto / linea) : 1;
        }
        Reparte_Lineas();
        Limita_Lineas(etiqueta_, mostradas_);
        Muestra(etiqueta_, true);
        Muestra(signpost_, false);
    } else {
        // The hidden label remembers the last measured text, so the sign is prepared again when
        // the text changes and a device context is at hand. With a null dc the earlier line count
        // stands until the next timed paint.
        if (dc && etiqueta_ && signpost_ && std::strcmp(etiqueta_->label.c_str(), t.c_str()) != 0) {
            etiqueta_->label = t;
            const float s = GetPDAUIEngineSkinSettings()->scale;
            signpost_->Pintor().NewSignPost(*dc, t, nullptr, static_cast<int>(static_cast<float>(etiqueta_->font.size) / s),
                                            etiqueta_->font.bold, etiqueta_->foregrounds[kEstadoNormal], 999,
                                            signpost_->padding.inner);
            const int w = signpost_->Pintor().Size().width;
            // Rounds up: a sign 450 wide in 200 available gives (450 + 199) / 200 = 3 lines.
            // disponible is at least 1, so there is no division by zero.
            necesarias_ = std::max(1, (w + disponible - 1) / disponible);
        }
        Reparte_Lineas();
        Muestra(etiqueta_, false);
        Limita_Lineas(etiqueta_, mostradas_);
        if (signpost_) signpost_->lineas = mostradas_;
        Muestra(signpost_, true);
    }
    tipo_ = kSignpost;
    titulo_ = "text";
    TElementoGPS* e = Elemento_De_Campo(App(), 380);
    TConfig* c = Config();
    if (Muestra(adjuntos_, Tiene_Adjuntos(e) && !(c && c->UIPageMapHideAttachmentButtons.GetValor()))) Relayout();
}

// The sign text of field 318 goes before the next text of field 308, and with neither the panel is
// emptied.
void TUserControlMapInfoNext::Update(IDC* dc) {
    const DString senyal = Texto_Campo(App(), 318);
    if (!senyal.IsEmpty()) {
        ShowSignpost(dc, senyal);
    } else {
        const DString siguiente = Texto_Campo(App(), 308);
        if (!siguiente.IsEmpty()) ShowNextText(siguiente);
        else ShowEmpty();
    }
    Muestra(mas_, !fijo && mostradas_ < necesarias_);
    Muestra(menos_, false);
    const bool caja = (mas_ && mas_->visible) || (menos_ && menos_->visible);
    Muestra(caja_, caja);
    // The parent lays out again when the kind, the line count or the button box differs from what
    // was last announced; otherwise every refresh would cost a layout.
    if (tipo_ != tipo_avisado_ || mostradas_ != lineas_avisadas_ || caja != caja_avisada_) {
        tipo_avisado_ = tipo_;
        lineas_avisadas_ = mostradas_;
        caja_avisada_ = caja;
        if (signpost_) signpost_->lineas = mostradas_;
        if (parent) parent->Relayout();
    }
}

void TUserControlMapInfoNext::Paint(IDC& dc, int x, int y) {
    // This call has a device context, so a new sign can be measured; the calls after a tap pass
    // null.
    if (Paso_Un_Segundo(engine, ultimo_refresco_)) Update(&dc);
    TPDAUIEngineElementBox::Paint(dc, x, y);
}

void TUserControlMapInfoNext::Pliega() {
    mostradas_ = 1;
    expandido_ = false;
    Invalidate();
}

bool TUserControlMapInfoNext::OnPointerUp(int x, int y, int kind, bool& handled) {
    // The base class goes first, so a tap that a child has handled does not also fold or expand
    // the text.
    const bool r = TPDAUIEngineElementUserControl::OnPointerUp(x, y, kind, handled);
    if (!handled && enabled && kind == 0 && !fijo) {
        // At the limit with more text to come. A plain text grows in place to the lines it needs;
        // a sign opens its whole text in a viewer page and folds. With a limit of 3 and 5 lines
        // needed, taps on a folded sign go from 1 to 3, then to the viewer and back to 1.
        if (mostradas_ == limite_ && limite_ < necesarias_) {
            if (tipo_ != kSignpost) {
                mostradas_ = necesarias_;
                expandido_ = true;
                Invalidate();
                Update(nullptr);
                return r;
            }
            if (engine)
                engine->ShowPage(App().Factory().TextViewer(App(), titulo_, etiqueta_ ? etiqueta_->label : DString(),
                                                            signpost_ && signpost_->visible),
                                 nullptr);
            Pliega();
        } else if (mostradas_ == limite_) {
            Pliega();
        } else if (mostradas_ != necesarias_) {
            // Folded, with room to open. The limit may exceed the need, and Update then cuts it: 2
            // lines needed with a limit of 3 end up showing 2, and the next tap folds them.
            mostradas_ = limite_;
            expandido_ = true;
            Invalidate();
            Update(nullptr);
            return r;
        } else {
            Pliega();
        }
    }
    // The paths that folded, and taps that changed nothing, refresh the children here; the
    // expanding ones did so before returning.
    Update(nullptr);
    return r;
}

void TUserControlMapInfoNext::OnCommand(TPDAUIEngineCommand& comando) {
    if (comando.command == "showAttachments") {
        TElementoGPS* e = Elemento_De_Campo(App(), 380);
        if (Tiene_Adjuntos(e)) App().Engine().Abre_Adjuntos(e);
        return;
    }
    TPDAUIEngineElementUserControl::OnCommand(comando);
}
