/*
 * Fills the element factory that TPDAUIEngineElement keeps by tag, pairing each layout tag with a
 * function that makes a new element of one class. The creators are instances of a single template,
 * so a class joins the table with its header and one call. Nothing is built here: registration
 * hands over function pointers, and a constructor runs when its creator is called.
 */
#include "ui/elements/registro_elementos.h"

#include "ui/elements/box/autohide_box.h"
#include "ui/elements/box/box.h"
#include "ui/elements/button/button.h"
#include "ui/elements/canvas/canvas.h"
#include "ui/elements/frame/iframe.h"
#include "ui/elements/image/image_box.h"
#include "ui/elements/keyboard/keyboardbox.h"
#include "ui/elements/label/label.h"
#include "ui/elements/list/combobox.h"
#include "ui/elements/list/listbox.h"
#include "ui/elements/repeater/repeater.h"
#include "ui/elements/scroll/vscrollbar.h"
// Menus, the toolbar and the small widgets.
#include "ui/elements/checkbox/check_box.h"
#include "ui/elements/label/anchor.h"
#include "ui/elements/label/autofit_label.h"
#include "ui/elements/menu/menu.h"
#include "ui/elements/menu/toolbar.h"
#include "ui/elements/slider/slider_box.h"
#include "ui/elements/slider/slider_label.h"
#include "ui/elements/widgets/progress_bar.h"
#include "ui/elements/widgets/radio_button.h"
#include "ui/elements/widgets/separator.h"
#include "ui/elements/widgets/splitter.h"
#include "ui/elements/tabs/tabbox.h"
#include "ui/elements/text/textbox.h"
#include "ui/elements/trackbar/trackbar.h"

namespace {

// The address of Crea<T> is a plain function pointer of the same type whatever T is, which lets
// different widget classes go through the same RegisterTag call. T must derive from
// TPDAUIEngineElement and have a default constructor, otherwise the instantiation does not
// compile.
template <class T>
TPDAUIEngineElement* Crea() {
    // The object comes from plain new and is kept nowhere here, so the code that calls the creator
    // has to take it over. At this point it has just its constructor defaults, for a repeater a
    // flex of 1 and no selection.
    return new T();
}

}  // namespace

// The repeater, repeater item and scroll bar constructors put the same strings in their own tag
// member, so renaming one of those tags means changing both places.
void RegistraElementosUI() {
    TPDAUIEngineElement::RegisterTag("box", &Crea<TPDAUIEngineElementBox>);
    TPDAUIEngineElement::RegisterTag("autohidebox", &Crea<TPDAUIEngineElementAutoHideBox>);
    TPDAUIEngineElement::RegisterTag("label", &Crea<TPDAUIEngineElementLabel>);
    TPDAUIEngineElement::RegisterTag("button", &Crea<TPDAUIEngineElementButton>);
    TPDAUIEngineElement::RegisterTag("canvas", &Crea<TPDAUIEngineElementCanvas>);
    TPDAUIEngineElement::RegisterTag("vscrollbar", &Crea<TPDAUIEngineElementVScrollBar>);
    // Menus, the toolbar and the small widgets.
    TPDAUIEngineElement::RegisterTag("menu", &Crea<TPDAUIEngineElementMenu>);
    TPDAUIEngineElement::RegisterTag("menuitem", &Crea<TPDAUIEngineElementMenuItem>);
    TPDAUIEngineElement::RegisterTag("toolbar", &Crea<TPDAUIEngineElementToolBar>);
    TPDAUIEngineElement::RegisterTag("progressbar", &Crea<TPDAUIEngineElementProgressBar>);
    TPDAUIEngineElement::RegisterTag("radiobutton", &Crea<TPDAUIEngineElementRadioButton>);
    TPDAUIEngineElement::RegisterTag("separator", &Crea<TPDAUIEngineElementSeparator>);
    TPDAUIEngineElement::RegisterTag("splitter", &Crea<TPDAUIEngineElementSplitter>);
    TPDAUIEngineElement::RegisterTag("sliderbox", &Crea<TPDAUIEngineElementSliderBox>);
    TPDAUIEngineElement::RegisterTag("sliderlabel", &Crea<TPDAUIEngineElementSliderLabel>);
    TPDAUIEngineElement::RegisterTag("checkbox", &Crea<TPDAUIEngineElementCheckBox>);
    TPDAUIEngineElement::RegisterTag("anchor", &Crea<TPDAUIEngineElementAnchor>);
    TPDAUIEngineElement::RegisterTag("autofitlabel", &Crea<TPDAUIEngineElementAutoFitLabel>);

    // Lists, text boxes, pictures, the keyboard, frames, repeaters, tab boxes and the track bar.
    TPDAUIEngineElement::RegisterTag("listbox", &Crea<TPDAUIEngineElementListBox>);
    TPDAUIEngineElement::RegisterTag("textbox", &Crea<TPDAUIEngineElementTextBox>);
    TPDAUIEngineElement::RegisterTag("combobox", &Crea<TPDAUIEngineElementComboBox>);
    TPDAUIEngineElement::RegisterTag("trackbar", &Crea<TPDAUIEngineElementTrackBar>);
    TPDAUIEngineElement::RegisterTag("imagebox", &Crea<TPDAUIEngineElementImageBox>);
    TPDAUIEngineElement::RegisterTag("imagelist", &Crea<TPDAUIEngineElementImageList>);
    TPDAUIEngineElement::RegisterTag("imageanimatedbox", &Crea<TPDAUIEngineElementImageAnimatedBox>);
    TPDAUIEngineElement::RegisterTag("imagezoomeablebox", &Crea<TPDAUIEngineElementImageZoomeableBox>);
    TPDAUIEngineElement::RegisterTag("htmllabel", &Crea<TPDAUIEngineElementHtmlLabel>);
    TPDAUIEngineElement::RegisterTag("iframe", &Crea<TPDAUIEngineElementIFrame>);
    TPDAUIEngineElement::RegisterTag("keyboardbox", &Crea<TPDAUIEngineElementKeyboardBox>);
    TPDAUIEngineElement::RegisterTag("repeater", &Crea<TPDAUIEngineElementRepeater>);
    // Registered apart from the repeater because the item is a class of its own: a plain box tag
    // would not give its focusable default or its borderless white look.
    TPDAUIEngineElement::RegisterTag("repeateritem", &Crea<TPDAUIEngineElementRepeaterItem>);
    // The tab box family takes five tags, from tabbox to tabboxpage. Dropping one would leave its
    // class without a creator.
    TPDAUIEngineElement::RegisterTag("tabbox", &Crea<TPDAUIEngineElementTabBox>);
    TPDAUIEngineElement::RegisterTag("tabboxbuttons", &Crea<TPDAUIEngineElementTabBoxButtons>);
    TPDAUIEngineElement::RegisterTag("tabboxbutton", &Crea<TPDAUIEngineElementTabBoxButton>);
    TPDAUIEngineElement::RegisterTag("tabboxpages", &Crea<TPDAUIEngineElementTabBoxPages>);
    TPDAUIEngineElement::RegisterTag("tabboxpage", &Crea<TPDAUIEngineElementTabBoxPage>);
}
