/*
 * Lays out, draws and drives popup menus and the items they hold. A press only marks an item; the
 * release raises its command or opens its sub-menu, and Enter or Space goes through the same
 * release path. Opening a sub-menu closes the page's popups and adds the whole chain of menus
 * again, so the page's popup list decides what counts as open. The inToolbar flag selects between
 * two behaviours in sizing, painting and placing sub-menus. Compiled records are read field by
 * field in the order they are written, so Load and WriteCompiled must change together.
 */
#include "ui/elements/menu/menu.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "base/files/fichero_kvx.h"
#include "graphics/bitmaps/dib_ig.h"
#include "graphics/dc/idc.h"
#include "ui/elements/menu/toolbar.h"
#include "ui/elements/page/page.h"
#include "ui/engine/engine/ui_engine.h"
#include "ui/engine/skin/skin_settings.h"
#include "ui/engine/xml/ui_xml.h"

namespace {

// Where a sub-menu never starts above, and how far above the page's bottom it always ends: the
// device's title and command bars, in screen pixels whatever the scale.
constexpr int kTopeSubMenu = 30;
constexpr int kPieSubMenu = 22;
// Release heights and painting origins beyond these mean a toolbar low on the screen (its sub-menu
// opens upwards) or at its right (the more arrow points left).
constexpr int kAlturaToolbarBaja = 49;
constexpr int kOrigenToolbarDerecha = 201;

// Pen and brush take the same colour, so the outline merges with the fill and the three points
// give one solid arrow.
void Triangulo(IDC& dc, const TColorIG& c, const TPointIG& a, const TPointIG& b, const TPointIG& v) {
    const TPointIG p[3] = {a, b, v};
    dc.SetPen(c, 1, 0);
    dc.SetBrush(c);
    dc.Polygon(p, 3, true);
}

// Cuts towards zero instead of rounding: 2.0 at a scale of 1.5 gives 3, but 1.0 at 1.5 gives 1.
// Sizes and positions both go through it, so measuring and painting agree to the pixel.
int Trunca(float v) { return static_cast<int>(v); }

}  // namespace

// ---- menu ----------------------------------------------------------------------------------------

TPDAUIEngineElementMenu::TPDAUIEngineElementMenu() {
    const float s = GetPDAUIEngineSkinSettings()->scale;
    tag = "menu";
    layout = kLayoutVertical;
    padding.top = padding.left = padding.right = 0;
    padding.bottom = Trunca(2.0f * s);
    padding.inner = 0;
    margin = TPDAUIEngineMargin();
    borders[kEstadoNormal].style = kBordeSolid;
    backgrounds[kEstadoNormal].kind = kFondoColor;
    backgrounds[kEstadoNormal].colour = TColoresIG::F_White();
    borders[kEstadoPressed].style = kBordeNinguno;
}

// The stream wins over the node when both are given. Attributes that the node lacks keep the value
// the menu already had, because each current value is passed as the default.
void TPDAUIEngineElementMenu::LeeMenu(TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    if (flujo) {
        // The mode travels as a 32-bit integer and is read into a local, so a record that ends
        // early leaves the current mode alone.
        int32_t m = mode;
        *flujo >> onHideCommand >> showImages >> m;
        if (!flujo->Error_Lectura()) mode = m;
    } else if (nodo) {
        onHideCommand = nodo->GetAttribute("onHideCommand", onHideCommand.c_str());
        showImages = nodo->GetAttributeBool("showImages", showImages);
        // Any text other than the two known names, the empty default included, leaves the mode
        // unchanged.
        const DString m = nodo->GetAttribute("mode", "");
        if (m == "Default") mode = kMenuDefault;
        else if (m == "Window") mode = kMenuWindow;
    }
}

void TPDAUIEngineElementMenu::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                                   TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    TPDAUIEngineElementBox::Load(e, p, padre, nodo, flujo);
    LeeMenu(nodo, flujo);
}

// The base part goes first and then these three fields, the order in which Load and LeeMenu take
// them back.
void TPDAUIEngineElementMenu::WriteCompiled(TFicheroKVX& f) {
    TPDAUIEngineElementBox::WriteCompiled(f);
    f << onHideCommand << showImages << static_cast<int32_t>(mode);
}

void TPDAUIEngineElementMenu::CopyFrom(const TPDAUIEngineElement& origen) {
    TPDAUIEngineElementBox::CopyFrom(origen);
    if (const auto* o = dynamic_cast<const TPDAUIEngineElementMenu*>(&origen)) onHideCommand = o->onHideCommand;
}

void TPDAUIEngineElementMenu::Popup(int x, int y, const char* oculta) {
    if (mode == kMenuWindow) {
        // A null hide command becomes an empty string. The engine receives the menu's own address
        // as an integer, so the menu has to outlive the window that shows it.
        onHideCommand = oculta ? oculta : "";
        if (engine) engine->ShowContextMenuWindow(reinterpret_cast<intptr_t>(this), x, y);
        return;
    }
    if (mode != kMenuDefault || !page) return;
    const TPDAUIEngineSkinSettings* s = GetPDAUIEngineSkinSettings();
    // The width comes first because the height is asked for that width.
    int w = GetPreferredWidth(-1);
    int h = GetPreferredHeight(w);
    // The menu is moved before it is cut: on a screen 240 wide, a menu of 100 asked for at x = 200
    // goes to 140. One wider than the screen gets a negative x here, which the next checks bring
    // back to 0, and only then is its size limited to the page.
    if (x + w > s->width) x = s->width - w;
    if (y + h > s->height) y = s->height - h;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    if (w > page->width) w = page->width;
    if (h > page->height) h = page->height;
    SetBounds(x, y, w, h);
    page->AddPopup(this);
    onHideCommand = oculta ? oculta : "";
    Invalidate();
}

// Tab (9) and the arrows (37 to 40) stop here, so the box's own key handling never sees them.
bool TPDAUIEngineElementMenu::OnKeyDown(int key, bool& handled, bool& swallow) {
    // The items move the focus themselves.
    if (key == 9 || (key >= 37 && key <= 40)) {
        handled = true;
        return true;
    }
    return TPDAUIEngineElementBox::OnKeyDown(key, handled, swallow);
}

// Enter and Space are swallowed on release because an item has already acted on them when the key
// went down. Escape closes the popup on release, not on the press.
bool TPDAUIEngineElementMenu::OnKeyUp(int key, bool& handled, unsigned ms) {
    if (key == 13 || key == 32) {
        handled = true;
        return true;
    }
    if (key == 27 && IsPopup()) {
        page->ClosePopup(this);
        handled = true;
        return true;
    }
    return TPDAUIEngineElementBox::OnKeyUp(key, handled, ms);
}

// ---- menu item -----------------------------------------------------------------------------------

TPDAUIEngineElementMenuItem::TPDAUIEngineElementMenuItem() {
    const TPDAUIEngineSkinSettings* s = GetPDAUIEngineSkinSettings();
    tag = "menuitem";
    pressed = 0;
    backgrounds[kEstadoNormal].kind = kFondoColor;
    backgrounds[kEstadoNormal].colour = TColoresIG::F_White();
    borders[kEstadoNormal].style = kBordeNinguno;
    pack = kAlignCenter;
    align = kAlignAuto;
    // The scale is truncated, so a skin at 1.5 still gets a padding of 1 pixel.
    padding.left = padding.top = padding.right = padding.bottom = Trunca(s->scale);
    // Sets the pace at which a held item repeats its command; it matters only when
    // raiseMultipleCommandsWhenPressed is set.
    timerInterval = 50;
    isFocusable = true;
    foregrounds[kEstadoDisabled] = TColoresIG::F_LtGray();
    borders[kEstadoPressed].width = 0;
    borders[kEstadoPressed].style = kBordeNinguno;
    onCommandSound = s->soundClick;
}

// Only the direct parent counts. An item inside the sub-menu of a toolbar's item has a plain menu
// as parent and gets false, so it is drawn and opened as a menu entry.
void TPDAUIEngineElementMenuItem::RecalculaToolbar() {
    inToolbar = dynamic_cast<TPDAUIEngineElementToolBar*>(parent) != nullptr;
}

// An empty name or an item without a page gives null, and Paint tests each of these pointers
// before using it. The pictures belong to the page's resource manager, so the item must not free
// them.
void TPDAUIEngineElementMenuItem::CargaImagenes() {
    TPDAUIEngineResourceManager* r = page ? &page->resourceManager : nullptr;
    auto busca = [r](const DString& n) { return r && !n.IsEmpty() ? r->GetBitmap(n) : nullptr; };
    bitmapPressed = busca(imagePressed);
    bitmapDisabled = busca(imageDisabled);
    bitmapCheck = busca(GetPDAUIEngineSkinSettings()->commonBitmaps[0]);  // "commonCheck"
}

void TPDAUIEngineElementMenuItem::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                                       TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    TPDAUIEngineElementBox::Load(e, p, padre, nodo, flujo);
    if (flujo) {
        // The fields follow the order of WriteCompiled. inToolbar has to be read to keep the
        // stream in step, although RecalculaToolbar replaces it further down with what the actual
        // parent says.
        int32_t marcado = checked;
        *flujo >> inToolbar >> marcado >> showcheck >> showImage >> showLabel >> imagePressed >> imageDisabled >>
            raiseMultipleCommandsWhenPressed >> imageScale;
        checked = marcado;
    } else if (nodo) {
        checked = nodo->GetAttributeBool("checked", checked != 0) ? 1 : 0;
        showcheck = nodo->GetAttributeBool("showcheck", showcheck);
        showImage = nodo->GetAttributeBool("showImage", showImage);
        showLabel = nodo->GetAttributeBool("showLabel", showLabel);
        imagePressed = nodo->GetAttribute("imagePressed", imagePressed.c_str());
        imageDisabled = nodo->GetAttribute("imageDisabled", imageDisabled.c_str());
        raiseMultipleCommandsWhenPressed =
            nodo->GetAttributeBool("raiseMultipleCommandsWhenPressed", raiseMultipleCommandsWhenPressed);
        imageScale = nodo->GetAttributeFloat("imageScale", imageScale);
    }
    imageScale = PDAUIEngineEscalaImagen(imageScale);
    // Zero means no scale of its own, and EscalaImagen then answers with the skin's. On a skin at
    // 2.0, an item that asked for 1.0 therefore has its pictures drawn at 2.0.
    if (GetPDAUIEngineSkinSettings()->scale > 1.5f) imageScale = 0.0f;
    RecalculaToolbar();
    CargaImagenes();
}

void TPDAUIEngineElementMenuItem::WriteCompiled(TFicheroKVX& f) {
    TPDAUIEngineElementBox::WriteCompiled(f);
    f << inToolbar << static_cast<int32_t>(checked) << showcheck << showImage << showLabel << imagePressed
      << imageDisabled << raiseMultipleCommandsWhenPressed << imageScale;
}

void TPDAUIEngineElementMenuItem::CopyFrom(const TPDAUIEngineElement& origen) {
    TPDAUIEngineElementBox::CopyFrom(origen);
    const auto* o = dynamic_cast<const TPDAUIEngineElementMenuItem*>(&origen);
    if (!o) return;
    inToolbar = o->inToolbar;
    pressed = o->pressed;
    checked = o->checked;
    showcheck = o->showcheck;
    showImage = o->showImage;
    imagePressed = o->imagePressed;
    // The copy shares the bitmap pointer with the original; neither item owns it.
    bitmapPressed = o->bitmapPressed;
    raiseMultipleCommandsWhenPressed = o->raiseMultipleCommandsWhenPressed;
    imageScale = o->imageScale;
    commandItem = o->commandItem;
    value = o->value;
    value2 = o->value2;
    text3 = o->text3;
}

// Values up to 0.1 count as not set, which avoids comparing a float with exactly zero.
float TPDAUIEngineElementMenuItem::EscalaImagen() const {
    return imageScale > 0.1f ? imageScale : GetPDAUIEngineSkinSettings()->scale;
}

// Looks at the first child alone, so a menu placed after another child is never found.
TPDAUIEngineElementMenu* TPDAUIEngineElementMenuItem::SubMenu() const {
    return children.Num_Elem() > 0 ? dynamic_cast<TPDAUIEngineElementMenu*>(GetChildAt(0)) : nullptr;
}

bool TPDAUIEngineElementMenuItem::SubMenuAbierto() {
    TPDAUIEngineElementMenu* m = SubMenu();
    return m && m->IsPopup();
}

// Takes the taller of text and scaled picture, then adds padding and both borders. Text of 14
// beside a picture of 16 at scale 1.5 gives 24, and 26 with a padding of 1 above and below and no
// border. The maximum is applied last, so it wins over a larger minimum.
int TPDAUIEngineElementMenuItem::GetPreferredHeight(int) {
    const float s = EscalaImagen();
    int h = engine ? engine->MeasureText(label, font, 10000, 0).height : 0;
    // A bitmap may carry a negative height to tell its row order, hence the absolute value here
    // and in Paint.
    if (imageBitmap) h = std::max(h, Trunca(static_cast<float>(std::abs(imageBitmap->Height())) * s));
    h += padding.top + 2 * borders[kEstadoNormal].width + padding.bottom;
    if (h < minimumHeight) h = minimumHeight;
    return h > maximumHeight ? maximumHeight : h;
}

int TPDAUIEngineElementMenuItem::GetPreferredWidth(int) {
    const float s = EscalaImagen();
    const float ui = GetPDAUIEngineSkinSettings()->scale;
    const int bw = borders[kEstadoNormal].width;
    const int imagen = imageBitmap ? Trunca(static_cast<float>(imageBitmap->Width()) * s) : 0;
    int w;
    // Without a visible label, only the picture, the padding and the borders count. This test
    // comes before the one for "AAA", so a more button whose label is hidden is also measured
    // here.
    if (label.IsEmpty() || !showLabel) {
        w = imagen + padding.right + 2 * bw + padding.left;
        if (w < minimumWidth) w = minimumWidth;
        return w > maximumWidth ? maximumWidth : w;
    }
    // The more button's label is a marker and is not shown as text: the width of a single "A"
    // stands in for it, with some room for the arrow.
    if (label == "AAA") {
        const int a = engine ? engine->MeasureText(DString("A"), font, 10000, 0).width : 0;
        float f = static_cast<float>(padding.left + bw + a + bw + padding.right) + 4.0f * ui;
        if (f < static_cast<float>(minimumWidth)) f = static_cast<float>(minimumWidth);
        if (f > static_cast<float>(maximumWidth)) f = static_cast<float>(maximumWidth);
        return Trunca(f);
    }
    w = engine ? engine->MeasureText(label, font, 10000, 0).width : 0;
    if (showImage && imageBitmap) w += imagen + padding.inner;
    // Leaves room for the arrow that tells of a sub-menu, which Paint draws 8 scaled units from
    // the right edge.
    if (children.Num_Elem() > 0) w += Trunca(8.0f * ui);
    w += padding.right + 2 * bw + padding.left;
    if (!inToolbar) w += 8;
    if (w < minimumWidth) w = minimumWidth;
    return w > maximumWidth ? maximumWidth : w;
}

TPDAUIEngineElement* TPDAUIEngineElementMenuItem::HitTest(int x, int y) {
    return TPDAUIEngineElement::HitTest(x, y);
}

// The command waits for the release, except on a repeating item, where the timer raises it while
// the item is held. A disabled item returns false and changes nothing.
bool TPDAUIEngineElementMenuItem::OnPointerDown(int, int, int, intptr_t, intptr_t) {
    if (!enabled) return false;
    if (!raiseMultipleCommandsWhenPressed) {
        pressed = 1;
        if (engine) engine->PlaySound(onCommandSound, 0, 0);
        Invalidate();
        return true;
    }
    repetido = false;
    // A second press while the timer runs must not start it again; it only clears the mark that
    // says a repeat has happened.
    if (!timerRegistered) {
        pressed = 1;
        StartTimer();
        Invalidate();
    }
    return true;
}

// The mark is set before the command is raised, so the release knows that at least one command has
// gone out and does not add another.
void TPDAUIEngineElementMenuItem::OnTimer() {
    if (!enabled || !raiseMultipleCommandsWhenPressed) return;
    repetido = true;
    RaiseCommand(onCommand.c_str(), 0, 0, false);
}

bool TPDAUIEngineElementMenuItem::OnPointerUp(int x, int y, int, bool& handled) {
    if (!enabled) return false;
    pressed = 0;
    handled = true;
    if (raiseMultipleCommandsWhenPressed) {
        StopTimer();
        const bool repetia = repetido;
        repetido = false;
        // A tap shorter than one timer interval has raised nothing yet, so the release raises the
        // command once. After any repeat it raises none. When Lanza_Comando returns false, the
        // method leaves without touching the item again.
        if (!repetia && !Lanza_Comando(onCommand.c_str(), 0, 0, true)) return true;
        Invalidate();
        return true;
    }
    // Sliding off the item before letting go cancels the choice. The edges count as inside, which
    // also lets the keyboard use the point (0, 0).
    if (x >= 0 && x <= width && y >= 0 && y <= height) {
        if (SubMenu()) {
            // When the same tap has just closed the popups, a toolbar item does not open its menu
            // again; otherwise tapping an item with its menu open could never close it.
            if (!(inToolbar && engine && engine->popupsJustClosed)) AbreSubMenu(y);
        } else {
            // The popups go before the command is raised, so whatever the command shows comes up
            // with no menu of this page still open.
            if (page) page->CloseAllPopups();
            if (!Lanza_Comando(onCommand.c_str(), 0, 0, false)) return true;
        }
    }
    Invalidate();
    return true;
}

// Works in four steps: measure the sub-menu, place it by the kind of item, fit it to the page, and
// rebuild the popup chain. Without a sub-menu or a page it does nothing.
void TPDAUIEngineElementMenuItem::AbreSubMenu(int y) {
    TPDAUIEngineElementMenu* m = SubMenu();
    if (!m || !page) return;
    const TRectIG P = page->GetScreenRect();
    const TRectIG I = GetScreenRect();
    const int antes = m->layout;
    // Measuring as a plain column gives the full size of the content even when the menu normally
    // scrolls, as the toolbar's more menu does.
    m->layout = kLayoutVertical;
    const int mh = m->GetPreferredHeight(1024);
    const int mw = m->GetPreferredWidth(mh);
    // A layout that scrolls needs the bar the menu was made with; any other one comes back as it was.
    m->layout = antes;
    TRectIG r(I.left - 2, I.top + m->margin.top + 2, I.left - 2 + mw, I.top + mh + 2);
    // An entry of a menu opens its sub-menu to the right, overlapping itself by 2 pixels so the
    // two look joined. With the item's right edge at 90 and a menu 80 wide, it runs from 88 to
    // 166.
    if (!inToolbar) {
        const int w = r.Width() - 2;
        r.left = I.right - 2;
        // Opening upwards keeps the height and puts the bottom 1 pixel inside the item's top. The
        // keyboard passes y = 0, so from there a toolbar item always takes the downward branch.
        r.right = r.left + w;
    } else if (y > kAlturaToolbarBaja) {
        const int h = r.Height();
        r.bottom = I.top + 1;
        r.top = r.bottom - h;
    } else {
        // Moves the rectangle from the item's top to just under it. For an item from 30 to 54 and
        // no top margin, the top goes from 32 to 53, one pixel over the item's lower edge.
        r.top += I.Height() - 3;
        r.bottom += I.Height() - 3;
        r.left += 2;
        r.right += 2;
    }
    // Slides the menu up whole instead of cutting it: with the page ending at 320 and the menu at
    // 340, d is 21 and the bottom lands on 319. The right edge is treated the same way below.
    if (r.bottom > P.bottom) {
        const int d = r.bottom - (P.bottom - 1);
        r.top -= d;
        r.bottom -= d;
    }
    if (r.right > P.right) {
        const int d = r.right - (P.right - 1);
        r.left -= d;
        r.right -= d;
    }
    if (r.left < 0) r.left = 0;
    if (r.top < kTopeSubMenu) {
        const int h = r.bottom - r.top;
        r.top = kTopeSubMenu;
        r.bottom = h;
    }
    if (r.right > P.right) r.right = P.right;
    if (r.bottom > P.bottom) r.bottom = P.bottom;
    if (r.bottom > P.bottom - kPieSubMenu) r.bottom = P.bottom - kPieSubMenu;
    // A rectangle turned inside out by the clamps is empty, never negative.
    if (r.bottom < r.top) r.bottom = r.top;
    if (r.right < r.left) r.right = r.left;
    m->SetBounds(r.left, r.top, r.Width(), r.Height());

    VectorP<TPDAUIEngineElement> menus(10, 10, false);
    // Climbs from the sub-menu to the root, collecting each menu on the way, and stops at the
    // toolbar item that started the chain. The toolbar itself is left out since it is no popup.
    for (TPDAUIEngineElement* e = m; e; e = e->parent) {
        if (auto* item = dynamic_cast<TPDAUIEngineElementMenuItem*>(e); item && item->inToolbar) break;
        if (dynamic_cast<TPDAUIEngineElementMenu*>(e) && !dynamic_cast<TPDAUIEngineElementToolBar*>(e))
            menus.Inserta(e);
    }
    // The sub-menu may take the focus itself only when it offers nothing to choose: a single
    // enabled entry that is not a separator turns this off, while a menu of disabled entries
    // leaves it on.
    bool enfocable = children.Num_Elem() == 1;
    for (int i = 0; i < children.Num_Elem() && enfocable; ++i) {
        TPDAUIEngineElement* c = children.Elem(i);
        if (c->tag != "menu") continue;
        for (int k = 0; k < c->GetNumChildren(); ++k) {
            TPDAUIEngineElement* n = c->GetChildAt(k);
            if (n->enabled && n->tag != "separator") enfocable = false;
        }
    }
    m->isFocusable = enfocable;
    // The menus that stay open are not hidden: they take their place again without announcing it.
    std::vector<DString> ocultas;
    for (int i = 0; i < menus.Num_Elem(); ++i) {
        auto* mi = static_cast<TPDAUIEngineElementMenu*>(menus.Elem(i));
        // Saved for every menu, open or not, so that both lists share the same index when the
        // commands are put back.
        ocultas.push_back(mi->onHideCommand);
        if (mi->IsPopup()) mi->onHideCommand = "";
    }
    page->CloseAllPopups();
    for (int i = 0; i < menus.Num_Elem(); ++i) static_cast<TPDAUIEngineElementMenu*>(menus.Elem(i))->onHideCommand = ocultas[size_t(i)];
    // The list runs from the new sub-menu outwards, so going backwards adds the outermost menu
    // first and the new one last.
    for (int i = menus.Num_Elem() - 1; i >= 0; --i) page->AddPopup(menus.Elem(i));
    Invalidate();
}

bool TPDAUIEngineElementMenuItem::OnKeyDown(int key, bool& handled, bool& swallow) {
    switch (key) {
        case 13:
        case 32: {
            bool h = false;
            // Acts as a release at the item's corner, which always lies inside it. The key counts
            // as handled even if the item is disabled, so the local flag is dropped.
            OnPointerUp(0, 0, 0, h);
            handled = true;
            return true;
        }
        case 27:
            // Taken here so that nothing else reacts to the press; OnKeyUp closes the menu when
            // Escape is let go.
            if (parent && parent->IsPopup()) {
                handled = true;
                return true;
            }
            break;
        case 38:
        case 40: {
            if (parent) {
                const int n = parent->GetNumChildren();
                int i = 0;
                while (i < n && parent->GetChildAt(i) != this) ++i;
                const int paso = key == 38 ? -1 : 1;
                // Steps over siblings that are hidden, disabled or not focusable, and does not
                // wrap. With the second of three entries disabled, Down goes from the first to the
                // third; from the third it moves nothing, yet the key is still consumed.
                for (int k = i + paso; k >= 0 && k < n; k += paso) {
                    TPDAUIEngineElement* c = parent->GetChildAt(k);
                    if (c->isFocusable && c->visible && c->enabled) {
                        if (page) page->SetFocus(c, 0);
                        break;
                    }
                }
            }
            handled = true;
            return true;
        }
        case 9:
        case 37:
        case 39:
            handled = true;
            return true;
        default:
            break;
    }
    return TPDAUIEngineElementBox::OnKeyDown(key, handled, swallow);
}

bool TPDAUIEngineElementMenuItem::OnKeyUp(int key, bool& handled, unsigned ms) {
    if (key == 13 || key == 32) {
        handled = true;
        return true;
    }
    if (key == 27 && parent && parent->IsPopup()) {
        parent->page->ClosePopup(parent);
        handled = true;
        return true;
    }
    return TPDAUIEngineElementBox::OnKeyUp(key, handled, ms);
}

// Draws in layers: background and border, label, sub-menu arrow, check mark and picture last. (x,
// y) is the parent's origin; R is the whole item and C what remains inside border and padding.
void TPDAUIEngineElementMenuItem::Paint(IDC& dc, int x, int y) {
    const TPDAUIEngineSkinSettings* ajustes = GetPDAUIEngineSkinSettings();
    const float s = EscalaImagen();
    const int bw = borders[kEstadoNormal].width;
    const TRectIG R(x + left, y + top, x + left + width, y + top + height);
    const TRectIG C(R.left + bw + padding.left, R.top + bw + padding.top, R.right - bw - padding.right,
                    R.bottom - bw - padding.bottom);
    int a = align;
    if (a == kAlignAuto) a = ajustes->rtl ? kAlignEnd : kAlignStart;

    // Background and text states are kept apart because a toolbar item being pressed takes the
    // pressed background with the normal text colour. The order of the tests is the priority: an
    // open sub-menu beats hover, and in a menu the focus beats hover too.
    int fondo = kEstadoNormal, texto = kEstadoNormal;
    bool con_borde = true;
    const bool abierto = SubMenuAbierto();
    if (!enabled) {
        fondo = texto = kEstadoDisabled;
        con_borde = false;
    } else if (inToolbar) {
        if (abierto) fondo = texto = kEstadoPressed;
        else if (pressed) fondo = kEstadoPressed, texto = kEstadoNormal;
        else if (checked) fondo = texto = kEstadoPressed;
        else if (hover) fondo = texto = kEstadoHover;
        else con_borde = false;
    } else {
        if (pressed || abierto || checked) fondo = texto = kEstadoPressed;
        else if (HasFocus()) fondo = texto = kEstadoFocus;
        else if (hover) fondo = texto = kEstadoHover;
        else con_borde = false;
    }
    backgrounds[fondo].Paint(dc, R);
    if (con_borde) borders[fondo].Paint(dc, R);
    const TColorIG color = foregrounds[texto];

    TDibIG* img = showImage ? imageBitmap : nullptr;
    const int iw = img ? Trunca(static_cast<float>(img->Width()) * s) : 0;
    const int ih = img ? Trunca(static_cast<float>(std::abs(img->Height())) * s) : 0;
    const bool con_texto = showLabel && !label.IsEmpty() && label != "AAA";
    if (label == "AAA") {
        if (!imageBitmap) {
            const int si = Trunca(s);
            // The arrow's box is 8 by 4 scaled units. At scale 1 with C starting at (0, 0) it runs
            // from (1, 2) to (9, 6), so the downward arrow has its tip at (5, 6).
            const TRectIG T(C.left + si, C.top + 2 * si, C.left + si + Trunca(8.0f * s), C.top + 2 * si + Trunca(4.0f * s));
            const int mx = (T.left + T.right) / 2, my = (T.top + T.bottom) / 2;
            if (x < kOrigenToolbarDerecha) {
                if (y > kAlturaToolbarBaja)
                    Triangulo(dc, color, TPointIG(T.left, T.bottom), TPointIG(T.right, T.bottom), TPointIG(mx, T.top));
                else
                    Triangulo(dc, color, TPointIG(T.left, T.top), TPointIG(T.right, T.top), TPointIG(mx, T.bottom));
            } else {
                Triangulo(dc, color, TPointIG(T.right, T.top - 2), TPointIG(T.right, T.bottom + 2), TPointIG(T.left, my));
            }
        }
    } else if (showLabel && engine && !label.IsEmpty()) {
        int flags = a == kAlignCenter ? 0x1 : (a == kAlignEnd ? 0x2 : 0);
        if (pack == kAlignCenter) flags |= 0x4;
        else if (pack == kAlignEnd) flags |= 0x8;
        flags |= 0x20 | 0x40000;
        TRectIG t = C;
        // The text gives up the picture's width on the side where the picture goes: 16 wide with
        // an inner padding of 2 moves the left edge by 18. Centred text keeps the full width.
        if (img) {
            if (a == kAlignStart) t.left += iw + padding.inner;
            else if (a == kAlignEnd) t.right -= iw + padding.inner;
        }
        engine->DrawText(dc, label, t, font, flags, -1, color);
    }

    if (!inToolbar && children.Num_Elem() > 0) {
        const int x0 = R.right - Trunca(8.0f * s), cy = (C.top + C.bottom) / 2, hh = Trunca(4.0f * s);
        Triangulo(dc, color, TPointIG(x0, cy - hh), TPointIG(x0, cy + hh), TPointIG(x0 + Trunca(4.0f * s), cy));
    }

    const TColorIG transparente = ajustes->transparentColor;
    if (showcheck && checked && bitmapCheck) {
        // Where pictures are shown, the mark stands in the place of a missing one, in a square as
        // high as the item. An item that has its own picture gets no mark there and shows its
        // state through the pressed picture and colours.
        if (showImage) {
            if (!imageBitmap) {
                TRectIG q(R.left, R.top, R.left + height, R.bottom);
                if (a == kAlignEnd && con_texto) q.left += C.Width() + Trunca(4.0f * s), q.right += C.Width() + Trunca(4.0f * s);
                PintaBitmapSkin(dc, q, bitmapCheck->Rect(), *bitmapCheck);
            }
        } else {
            const int cw = bitmapCheck->Width(), ch = std::abs(bitmapCheck->Height());
            // Centres the mark at its natural size: with C from 2 to 22 and a mark 9 high, it
            // starts at 12 - 4 = 8.
            const int t = (C.top + C.bottom) / 2 - ch / 2;
            PintaBitmapSkin(dc, TRectIG(C.right - cw, t, C.right, t + ch), bitmapCheck->Rect(), *bitmapCheck);
        }
    }

    if (img) {
        int l = R.left + bw, t = R.top + bw;
        if (showLabel) {
            t = R.top + height / 2 - ih / 2;
        } else {
            l = R.left + width / 2 - iw / 2;
            t = R.top + width / 2 - ih / 2 - 1;
        }
        if (a == kAlignEnd && con_texto) l += C.Width() + Trunca(4.0f * s);
        const TRectIG D(l, t, l + iw, t + ih);
        if (enabled) {
            TDibIG* dibujo = img;
            // The replacement is stretched into D, which was sized from the normal picture, so
            // changing state never shifts the layout.
            if (bitmapPressed && ((inToolbar && abierto) || checked || pressed)) dibujo = bitmapPressed;
            PintaBitmapSkin(dc, D, dibujo->Rect(), *dibujo);
        } else if (bitmapDisabled) {
            PintaBitmapSkin(dc, D, bitmapDisabled->Rect(), *bitmapDisabled);
        } else {
            // Half transparent; the drawing makes a picture of another depth 16-bit with alpha first.
            TAdvStetchDIBitsData d;
            d.flags = TAdvStetchDIBitsData::TRANSPARENTE16 | TAdvStetchDIBitsData::ALPHA;
            d.transparente16 = transparente.Col16bits_565();
            d.alpha = 128;
            dc.StretchDIBits_Adv(D, img->Rect(), *img, &d);
        }
    }
}
