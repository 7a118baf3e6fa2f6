#include "ui/elements/list/listbox.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "base/files/fichero_kvx.h"
#include "graphics/bitmaps/dib_ig.h"
#include "graphics/dc/clip_scope.h"
#include "graphics/dc/idc.h"
#include "ui/elements/page/page.h"
#include "ui/engine/engine/ui_engine.h"
#include "ui/engine/filters/image_filters.h"
#include "ui/engine/skin/skin_settings.h"
#include "ui/engine/xml/ui_xml.h"

namespace {

int Alto(const TDibIG* b) { return b ? std::abs(b->Height()) : 0; }

int Escalado(int v, float s) { return static_cast<int>(static_cast<float>(v) * s); }

void Dibuja(IDC& dc, TDibIG* b, const TRectIG& destino) {
    if (b) PintaBitmapSkin(dc, destino, b->Rect(), *b);
}

bool Compilando(const TPDAUIEngine* e) { return e && e->compilingSkins; }

// The attribute suffixes of the five item looks, in the order of the look records.
const char* const kSufijos[TPDAUIEngineElementListBox::kNumLooks] = {"", "Focus", "Hover", "Pressed", "Disabled"};

void Espejo(TDibIG* b) {
    if (!b) return;
    PrepareBitmapForUI(b, nullptr);
    TPDAUIEngineImageFilterFlipH().Apply(b);
    PremultiplyBitmapForUI(b);
}

}  // namespace

TPDAUIEngineElementListBox::TPDAUIEngineElementListBox() {
    tag = "listbox";
    isFocusable = true;
    align = kAlignAuto;
    backgrounds[kEstadoNormal].kind = kFondoColor;
    backgrounds[kEstadoNormal].colour = TColoresIG::F_White();
    for (int e = 1; e < kNumEstados; ++e) backgrounds[e] = backgrounds[kEstadoNormal];
    onCommandSound = GetPDAUIEngineSkinSettings()->soundClick;
    const TColorIG blanco = TColoresIG::F_White(), negro = TColoresIG::F_Black(), marron(128, 64, 0),
                   gris(128, 128, 128);
    itemForegrounds[kItemNormal] = negro;
    for (int i = 1; i < kNumLooks; ++i) itemForegrounds[i] = blanco;
    for (auto& c : descriptionForegrounds) c = gris;
    // Unselected items show the list through them; the selected one is filled.
    itemBackgrounds[kItemNormal].kind = kFondoNinguno;
    itemBackgrounds[kItemNormal].colour = negro;
    itemBackgroundsH[kItemNormal].kind = kFondoNinguno;
    itemBackgroundsH[kItemNormal].colour = blanco;
    for (auto* fila : {itemBackgrounds, itemBackgroundsH}) {
        fila[kItemFocus].kind = kFondoColor;
        fila[kItemFocus].colour = negro;
        for (int i : {kItemHover, kItemPressed, kItemDisabled}) {
            fila[i].kind = kFondoColor;
            fila[i].colour = marron;
        }
    }
    descriptionFont = font;
}

TPDAUIEngineElementListBox::~TPDAUIEngineElementListBox() { delete scrollBar; }

// ---- items ---------------------------------------------------------------------------------------

void TPDAUIEngineElementListBox::InsertItem(const ListBoxItem* item, int indice) {
    ListBoxItem* copia = item ? new ListBoxItem(*item) : nullptr;
    if (indice > items.Num_Elem()) indice = -1;
    items.Inserta(copia, indice);  // a null item is a container error
}

void TPDAUIEngineElementListBox::ClearItems() { items.Vacia(); }

int TPDAUIEngineElementListBox::GetVisibleItemCount() const {
    int n = 0;
    for (int i = 0; i < items.Num_Elem(); ++i)
        if (items.Elem(i)->visible) ++n;
    return n;
}

int TPDAUIEngineElementListBox::GetVisiblePosition(int indice) const {
    if (indice < 0 || indice >= items.Num_Elem() || !items.Elem(indice)->visible) return -1;
    int k = 0;
    for (int i = 0; i < indice; ++i)
        if (items.Elem(i)->visible) ++k;
    return k;
}

bool TPDAUIEngineElementListBox::TieneCheck(const ListBoxItem& it) const {
    return showCheckBox || it.hasCheckBox || it.checked;
}

// ---- loading -------------------------------------------------------------------------------------

float TPDAUIEngineElementListBox::EscalaEfectiva() const {
    const float s = GetPDAUIEngineSkinSettings()->scale;
    return listScale > 0.0f && s <= 1.5f ? listScale : s;
}

void TPDAUIEngineElementListBox::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                                      TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    TPDAUIEngineElement::Load(e, p, padre, nodo, flujo);
    if (scrollBar) scrollBar->Detach();
    delete scrollBar;
    scrollBar = new TPDAUIEngineElementVScrollBar();
    // A list scrolls by whole rows unless the layout asks for smooth steps.
    scrollBar->autoScroll = true;
    scrollBar->smothScroll = false;
    if (flujo) LeeCompiladoLista(*flujo);
    else if (nodo) LeeNodoLista(*nodo);
    scrollBar->Load(engine, page, this, nullptr, nullptr);
    CargaBitmaps();
    if (!Compilando(engine)) ColoreaTema();
}

void TPDAUIEngineElementListBox::LeeNodoLista(TPDAUIEngineXml& n) {
    const TPDAUIEngineSkinSettings* ajustes = GetPDAUIEngineSkinSettings();
    const float s = ajustes->scale;
    showDescription = n.GetAttributeBool("showDescription", showDescription);
    showCheckBox = n.GetAttributeBool("showCheckBox", showCheckBox);
    showImage = n.GetAttributeBool("showImage", showImage);
    showLabel = n.GetAttributeBool("showLabel", showLabel);
    showLabelMultilines = n.GetAttributeInt("showLabelMultilines", showLabelMultilines, 1.0f);
    showHorizontal = n.GetAttributeBool("showHorizontal", showHorizontal);
    showCheckBoxAtRight = n.GetAttributeBool("showCheckBoxAtRight", showCheckBoxAtRight);
    listScale = n.GetAttributeFloat("listScale", listScale);
    if (!std::isfinite(listScale) || listScale < 0.0f || s > 1.5f) listScale = 0.0f;
    const float ef = EscalaEfectiva();
    itemWidth = n.GetAttributeInt("itemWidth", itemWidth, ef);

    TPDAUIEngineResourceManager* recursos = page ? &page->resourceManager : nullptr;
    for (int i = 0; i < kNumLooks; ++i) {
        const DString sufijo(kSufijos[i]);
        const DString fg = n.GetAttribute((DString("foregroundItem") + sufijo).c_str(), "");
        if (!fg.IsEmpty()) itemForegrounds[i].DecodeFromString(fg.c_str(), nullptr);
        itemBackgrounds[i].Parse(n.GetAttribute((DString("backgroundItem") + sufijo).c_str(), ""), recursos);
        itemBackgroundsH[i].Parse(n.GetAttribute((DString("backgroundItem") + sufijo + "H").c_str(), ""), recursos);
        itemBorders[i].Parse(n.GetAttribute((DString("borderItem") + sufijo).c_str(), ""));
    }
    static const char* const kDescripciones[4] = {"foregroundItemDescription", "foregroundItemFocusDescription",
                                                  "foregroundItemHoverDescription",
                                                  "foregroundItemDisabledDescription"};
    for (int i = 0; i < 4; ++i) {
        const DString v = n.GetAttribute(kDescripciones[i], "");
        if (!v.IsEmpty()) descriptionForegrounds[i].DecodeFromString(v.c_str(), nullptr);
    }
    onSelectedIndexChangedCommand = n.GetAttribute("onSelectedIndexChangedCommand", onSelectedIndexChangedCommand.c_str());
    onSelectedCheckedUncheckedCommand =
        n.GetAttribute("onSelectedCheckedUncheckedCommand", onSelectedCheckedUncheckedCommand.c_str());
    raiseCommandOnMouseDown = n.GetAttributeBool("raiseCommandOnMouseDown", raiseCommandOnMouseDown);

    const int pi = n.GetAttributeInt("paddingItem", -1, 1.0f);
    if (pi != -1)
        paddingItem.left = paddingItem.top = paddingItem.right = paddingItem.bottom = paddingItem.inner =
            PDAUIEngineEscala(pi, ef);
    paddingItem.top = n.GetAttributeInt("paddingItemTop", paddingItem.top, ef);
    paddingItem.left = n.GetAttributeInt("paddingItemLeft", paddingItem.left, ef);
    paddingItem.right = n.GetAttributeInt("paddingItemRight", paddingItem.right, ef);
    paddingItem.bottom = n.GetAttributeInt("paddingItemBottom", paddingItem.bottom, ef);
    paddingItem.inner = n.GetAttributeInt("paddingItemInner", paddingItem.inner, ef);
    const int mi = n.GetAttributeInt("marginItem", -1, 1.0f);
    if (mi != -1) marginItem.left = marginItem.top = marginItem.right = marginItem.bottom = PDAUIEngineEscala(mi, ef);
    marginItem.top = n.GetAttributeInt("marginItemTop", marginItem.top, ef);
    marginItem.left = n.GetAttributeInt("marginItemLeft", marginItem.left, ef);
    marginItem.right = n.GetAttributeInt("marginItemRight", marginItem.right, ef);
    marginItem.bottom = n.GetAttributeInt("marginItemBottom", marginItem.bottom, ef);
    minimumItemHeight = n.GetAttributeInt("minimumItemHeight", minimumItemHeight, ef);
    minimumItemWidth = n.GetAttributeInt("minimumItemWidth", minimumItemWidth, ef);
    focusSelectedItemAlways = n.GetAttributeBool("focusSelectedItemAlways", focusSelectedItemAlways);
    raiseSelectedCheckedUncheckedCommandWhenUncheckedByKey = n.GetAttributeBool(
        "raiseSelectedCheckedUncheckedCommandWhenUncheckedByKey", raiseSelectedCheckedUncheckedCommandWhenUncheckedByKey);
    if (listScale > 0.0f) {
        font.size = static_cast<int32_t>(static_cast<float>(font.size) / s * listScale);
        font.CreateFont(nullptr);
    }

    TPDAUIEngineFontSpec& d = descriptionFont;
    d.bold = n.GetAttributeBool("fontItemDescriptionBold", d.bold);
    d.italic = n.GetAttributeBool("fontItemDescriptionItalic", d.italic);
    d.underline = n.GetAttributeBool("fontItemDescriptionUnderline", d.underline);
    d.upperCase = n.GetAttributeBool("fontItemDescriptionUpperCase", d.upperCase);
    d.lowerCase = n.GetAttributeBool("fontItemDescriptionLowerCase", d.lowerCase);
    d.simplify = n.GetAttributeBool("fontSimplifyCharacters", d.simplify);
    d.bordered = n.GetAttributeBool("fontItemDescriptionBordered", d.bordered);
    d.shadowed = n.GetAttributeBool("fontItemDescriptionShadowed", d.shadowed);
    d.ellipsisPadding =
        static_cast<int16_t>(n.GetAttributeInt("fontItemDescriptionPaddingEllipsis", d.ellipsisPadding, 1.0f));
    d.faceName = font.faceName;
    d.size = n.GetAttributeInt("fontItemDescriptionSize", d.size, s) + ajustes->fontSizeIncrement;
    if (ajustes->rtl) d.size += ajustes->fontSizeIncrementRTL;
    d.CreateFont(nullptr);

    TPDAUIEngineElementVScrollBar& b = *scrollBar;
    b.scrollTrackVisible = n.GetAttributeBool("scrollTrackVisible", b.scrollTrackVisible);
    b.autoScroll = n.GetAttributeBool("autoScroll", b.autoScroll);
    b.smothScroll = n.GetAttributeBool("smothScroll", b.smothScroll);
    b.smallStep = n.GetAttributeInt("smallStep", b.smallStep, 1.0f);
    b.autoScrollPixelsPerSecond = n.GetAttributeInt("autoScrollPixelsPerSecond", b.autoScrollPixelsPerSecond, 1.0f);
    b.showFloating = n.GetAttributeBool("showScrollBarFloating", b.showFloating);
    const int m = n.GetAttributeInt("scrollMargin", -1, 1.0f);
    if (m != -1) b.margin.left = b.margin.top = b.margin.right = b.margin.bottom = PDAUIEngineEscala(m, s);
    b.margin.top = n.GetAttributeInt("scrollMarginTop", b.margin.top, s);
    b.margin.left = n.GetAttributeInt("scrollMarginLeft", b.margin.left, s);
    b.margin.right = n.GetAttributeInt("scrollMarginRight", b.margin.right, s);
    b.margin.bottom = n.GetAttributeInt("scrollMarginBottom", b.margin.bottom, s);
    const int sombra = PDAUIEngineSombraDeTexto(n.GetAttribute("iscrollShadowMode", "").c_str());
    if (sombra >= 0) b.iscrollShadowMode = sombra;
    const int modo = PDAUIEngineScrollModeDeTexto(n.GetAttribute("scrollmode", "").c_str());
    if (modo >= 0) b.modoPedido = modo;

    if (ajustes->rtl && !Compilando(engine)) {
        for (int e : {kEstadoNormal, kEstadoFocus, kEstadoPressed, kEstadoDisabled}) Espejo(backgrounds[e].bitmap);
        if (TDibIG* h = backgrounds[kEstadoHover].bitmap) TPDAUIEngineImageFilterFlipH().Apply(h);
        for (auto& f : itemBackgrounds) Espejo(f.bitmap);
        std::swap(padding.left, padding.right);
        std::swap(paddingItem.left, paddingItem.right);
        if (margin.left < 1) margin.left = 0;
        if (margin.right < 1) margin.right = 0;
    }
}

void TPDAUIEngineElementListBox::LeeCompiladoLista(TFicheroKVX& f) {
    const float s = GetPDAUIEngineSkinSettings()->scale;
    int32_t sel = -1, multilineas = -1, ancho = 80, pps = 0, sombra = 0, paso = 0, min_alto = 0, min_ancho = 0;
    uint32_t intervalo = 0;
    unsigned char modo = 0;
    f >> sel >> ownerDraw >> showDescription >> showCheckBox >> showImage >> showLabel >> multilineas >>
        showHorizontal >> showCheckBoxAtRight >> ancho;
    for (auto& c : itemForegrounds) {
        uint32_t v = c.Palabra();
        f >> v;
        c = TColorIG(v);
    }
    for (auto& b : itemBackgrounds) b.Read(f);
    for (auto& b : itemBackgroundsH) b.Read(f);
    for (auto& b : itemBorders) b.Read(f);
    for (auto& c : descriptionForegrounds) {
        uint32_t v = c.Palabra();
        f >> v;
        c = TColorIG(v);
    }
    TPDAUIEngineElementVScrollBar& b = *scrollBar;
    f >> onSelectedIndexChangedCommand >> onSelectedCheckedUncheckedCommand >> b.scrollTrackVisible >> intervalo >>
        b.smothScroll >> paso >> pps >> sombra >> b.autoScroll >> b.showFloating;
    b.margin.Read(f);
    f >> raiseCommandOnMouseDown >> modo;
    paddingItem.Read(f);
    marginItem.Read(f);
    f >> min_alto >> min_ancho >> focusSelectedItemAlways >> raiseSelectedCheckedUncheckedCommandWhenUncheckedByKey >>
        listScale;
    descriptionFont.Read(f);
    if (f.Error_Lectura()) return;
    selectedIndex = sel;
    showLabelMultilines = multilineas;
    b.timerInterval = intervalo;
    b.smallStep = paso;
    b.autoScrollPixelsPerSecond = pps;
    b.iscrollShadowMode = sombra >= 0 && sombra <= 2 ? sombra : 0;
    b.modoPedido = modo <= kScrollDefaultSimpleTrackBar ? static_cast<int>(modo) : static_cast<int>(kScrollAuto);
    itemWidth = PDAUIEngineEscala(ancho, s);
    minimumItemHeight = PDAUIEngineEscala(min_alto, s);
    minimumItemWidth = PDAUIEngineEscala(min_ancho, s);
    if (!std::isfinite(listScale) || listScale < 0.0f || s > 1.5f) listScale = 0.0f;
    if (listScale > 0.0f) {
        const float r = listScale / s;
        auto rebasa = [r](int& v) { v = static_cast<int>(static_cast<float>(v) * r); };
        font.size = static_cast<int32_t>(static_cast<float>(font.size) * r);
        font.CreateFont(nullptr);
        for (int* v : {&paddingItem.left, &paddingItem.top, &paddingItem.right, &paddingItem.bottom, &paddingItem.inner,
                       &marginItem.left, &marginItem.top, &marginItem.right, &marginItem.bottom})
            rebasa(*v);
        minimumItemHeight = static_cast<int>(std::lround(static_cast<float>(minimumItemHeight) * r));
    }
    if (page)
        for (auto* fila : {itemBackgrounds, itemBackgroundsH})
            for (int i = 0; i < kNumLooks; ++i)
                if (!fila[i].imageName.IsEmpty()) fila[i].bitmap = page->resourceManager.GetBitmap(fila[i].imageName);
}

void TPDAUIEngineElementListBox::WriteCompiled(TFicheroKVX& f) {
    TPDAUIEngineElement::WriteCompiled(f);
    const float s = GetPDAUIEngineSkinSettings()->scale;
    auto diseno = [s](int v) { return static_cast<int32_t>(s > 0.0f ? static_cast<float>(v) / s : v); };
    f << static_cast<int32_t>(selectedIndex) << ownerDraw << showDescription << showCheckBox << showImage << showLabel
      << static_cast<int32_t>(showLabelMultilines) << showHorizontal << showCheckBoxAtRight << diseno(itemWidth);
    for (const auto& c : itemForegrounds) f << c.Palabra();
    for (const auto& b : itemBackgrounds) b.Write(f);
    for (const auto& b : itemBackgroundsH) b.Write(f);
    for (const auto& b : itemBorders) b.Write(f);
    for (const auto& c : descriptionForegrounds) f << c.Palabra();
    const TPDAUIEngineElementVScrollBar& b = *scrollBar;
    f << onSelectedIndexChangedCommand << onSelectedCheckedUncheckedCommand << b.scrollTrackVisible
      << static_cast<uint32_t>(b.timerInterval) << b.smothScroll << static_cast<int32_t>(b.smallStep)
      << static_cast<int32_t>(b.autoScrollPixelsPerSecond) << static_cast<int32_t>(b.iscrollShadowMode) << b.autoScroll
      << b.showFloating;
    b.margin.Write(f);
    f << raiseCommandOnMouseDown << static_cast<unsigned char>(b.modoPedido);
    paddingItem.Write(f);
    marginItem.Write(f);
    f << diseno(minimumItemHeight) << diseno(minimumItemWidth) << focusSelectedItemAlways
      << raiseSelectedCheckedUncheckedCommandWhenUncheckedByKey << listScale;
    descriptionFont.Write(f);
}

void TPDAUIEngineElementListBox::CargaBitmaps() {
    if (page) {
        TPDAUIEngineResourceManager& r = page->resourceManager;
        if (!bitmapCheckBox) bitmapCheckBox = r.GetBitmap(PDAUIEngineNombreComun("commonCheckBox"));
        if (!bitmapCheck) bitmapCheck = r.GetBitmap(PDAUIEngineNombreComun("commonCheck"));
        if (!bitmapMoreItems) bitmapMoreItems = r.GetBitmap(PDAUIEngineNombreComun("commonMoreItems"));
    }
    checkBoxWidth = bitmapCheckBox ? Escalado(bitmapCheckBox->Width(), GetPDAUIEngineSkinSettings()->scale) : 22;
}

void TPDAUIEngineElementListBox::ColoreaTema() {
    const TPDAUIEngineTheme& tema = GetPDAUIEngineSkinSettings()->themeObject;
    static const DString kVacio;
    const DString& layout = page ? page->layoutName : kVacio;
    for (auto& c : itemForegrounds) tema.ApplyColorRules(c, layout);
    for (auto& c : descriptionForegrounds) tema.ApplyColorRules(c, layout);
    for (auto& b : itemBorders) tema.ApplyColorRules(b.colour, layout);
    for (auto* fila : {itemBackgrounds, itemBackgroundsH})
        for (int i = 0; i < kNumLooks; ++i)
            if (fila[i].kind == kFondoColor) tema.ApplyColorRules(fila[i].colour, layout);
}

void TPDAUIEngineElementListBox::CopyFrom(const TPDAUIEngineElement& origen) {
    TPDAUIEngineElement::CopyFrom(origen);
    const auto* o = dynamic_cast<const TPDAUIEngineElementListBox*>(&origen);
    if (!o) return;
    for (int i = 0; i < kNumLooks; ++i) {
        itemForegrounds[i] = o->itemForegrounds[i];
        itemBackgrounds[i] = o->itemBackgrounds[i];
        itemBackgroundsH[i] = o->itemBackgroundsH[i];
        itemBorders[i] = o->itemBorders[i];
    }
    for (int i = 0; i < 4; ++i) descriptionForegrounds[i] = o->descriptionForegrounds[i];
    onSelectedIndexChangedCommand = o->onSelectedIndexChangedCommand;
    onSelectedCheckedUncheckedCommand = o->onSelectedCheckedUncheckedCommand;
    showDescription = o->showDescription;
    showCheckBox = o->showCheckBox;
    showImage = o->showImage;
    showLabel = o->showLabel;
    showLabelMultilines = o->showLabelMultilines;
    showHorizontal = o->showHorizontal;
    paddingItem = o->paddingItem;
    marginItem = o->marginItem;
    minimumItemHeight = o->minimumItemHeight;
    minimumItemWidth = o->minimumItemWidth;
    bitmapCheckBox = o->bitmapCheckBox;
    bitmapCheck = o->bitmapCheck;
    ownerDraw = o->ownerDraw;
    raiseCommandOnMouseDown = o->raiseCommandOnMouseDown;
    focusSelectedItemAlways = o->focusSelectedItemAlways;
    raiseSelectedCheckedUncheckedCommandWhenUncheckedByKey = o->raiseSelectedCheckedUncheckedCommandWhenUncheckedByKey;
    paintCallback = o->paintCallback;
    paintCallbackUser = o->paintCallbackUser;
    listScale = o->listScale;
    scrolling = o->scrolling;
    if (!scrollBar) scrollBar = new TPDAUIEngineElementVScrollBar();
    if (o->scrollBar) scrollBar->CopyFrom(*o->scrollBar);
}

void TPDAUIEngineElementListBox::Detach() {
    if (scrollBar) scrollBar->Detach();
    ClearItems();
    TPDAUIEngineElement::Detach();
}

size_t TPDAUIEngineElementListBox::GetMemoryUsed() {
    size_t n = TPDAUIEngineElement::GetMemoryUsed() + sizeof(*this) - sizeof(TPDAUIEngineElement);
    for (int i = 0; i < items.Num_Elem(); ++i)
        n += sizeof(ListBoxItem) + static_cast<size_t>(items.Elem(i)->label.memsize() + items.Elem(i)->description.memsize());
    if (scrollBar) n += scrollBar->GetMemoryUsed();
    return n;
}

TPDAUIEngineElement* TPDAUIEngineElementListBox::FindById(int n) {
    if (id == n) return this;
    return scrollBar ? scrollBar->FindById(n) : nullptr;
}

// ---- scroll source -------------------------------------------------------------------------------

TPDAUIEngineElement* TPDAUIEngineElementListBox::GetVScrollBar() { return scrollBar; }

bool TPDAUIEngineElementListBox::GetVScroll(int& posicion, int& extension, bool& v) {
    if (!scrollBar) return false;
    posicion = scrollBar->position;
    extension = scrollBar->pageSize;
    v = scrollBar->visible;
    return true;
}

void TPDAUIEngineElementListBox::SetVScrollPosition(int p) {
    if (scrollBar) scrollBar->SetPosition(p);
}

bool TPDAUIEngineElementListBox::IsScrollInProgress() { return scrollBar && scrollBar->IsScrollInProgress(); }

int TPDAUIEngineElementListBox::GetScrollMode() { return scrollBar ? scrollBar->GetScrollMode() : 0; }

bool TPDAUIEngineElementListBox::LeeRangoScroll(int& pagina, int& maximo, int& posicion, int& alto_item) {
    if (!scrollBar || showHorizontal) return false;
    pagina = scrollBar->pageSize;
    maximo = scrollBar->maximum;
    posicion = scrollBar->position;
    alto_item = itemHeight;
    return true;
}

void TPDAUIEngineElementListBox::PonRangoScroll(int, int, int posicion) {
    if (!scrollBar || showHorizontal) return;
    scrollBar->SetPosition(posicion);
    Invalidate();
}

// ---- layout --------------------------------------------------------------------------------------

TRectIG TPDAUIEngineElementListBox::Contenido() const {
    const int bw = borders[kEstadoNormal].width;
    return TRectIG(bw + padding.left, bw + padding.top, width - bw - padding.right, height - bw - padding.bottom);
}

bool TPDAUIEngineElementListBox::BarraVisible() const { return scrollBar && scrollBar->visible; }

bool TPDAUIEngineElementListBox::ModoKinetico() const { return scrollBar && scrollBar->modo == kScrollIScroll; }

int TPDAUIEngineElementListBox::AlineacionEfectiva() const {
    if (align == kAlignAuto) return GetPDAUIEngineSkinSettings()->rtl ? kAlignEnd : kAlignStart;
    if (align == kAlignAutoInvert) return GetPDAUIEngineSkinSettings()->rtl ? kAlignStart : kAlignEnd;
    return align;
}

int TPDAUIEngineElementListBox::ItemsPerRow() const {
    if (minimumItemWidth <= 0 || showHorizontal) return 1;
    int ancho = Contenido().Width();
    if (BarraVisible()) ancho -= scrollBar->width;
    return std::max(1, ancho / std::max(1, minimumItemWidth + padding.inner));
}

int TPDAUIEngineElementListBox::Filas() const {
    const int v = GetVisibleItemCount();
    const int por_fila = ItemsPerRow();
    return (v + por_fila - 1) / por_fila;
}

int TPDAUIEngineElementListBox::FilasEnVista() const {
    const int fila = itemHeight + padding.inner;
    return fila > 0 ? Contenido().Height() / fila : 0;
}

void TPDAUIEngineElementListBox::SetBounds(int l, int t, int w, int h) {
    TPDAUIEngineElement::SetBounds(l, t, w, h);
    const int bw = borders[kEstadoNormal].width;
    const int alto_interior = height - 2 * bw - padding.top - padding.bottom;
    if (!scrollBar) return;
    TPDAUIEngineElementVScrollBar& b = *scrollBar;
    if (showHorizontal) {
        b.visible = false;
        b.position = 0;
        itemHeight = std::max(alto_interior, minimumHeight);
        return;
    }
    const int a = engine ? engine->MeasureText(DString("A"), font, 100, 0).height : 0;
    itemHeight = (showDescription ? 2 * a : a) + marginItem.top + marginItem.bottom + paddingItem.top +
                 paddingItem.bottom + 2;
    itemHeight = std::max(itemHeight, minimumItemHeight);

    const int mw = b.minimumWidth;
    const int alto_barra = alto_interior - b.margin.top - b.margin.bottom;
    if (GetPDAUIEngineSkinSettings()->rtl)
        b.SetBounds(bw + padding.left + b.margin.left, bw + padding.top + b.margin.top, mw, alto_barra);
    else
        b.SetBounds(width - bw - padding.right - mw - b.margin.right, bw + padding.top + b.margin.top, mw, alto_barra);

    const int fila = itemHeight + padding.inner;
    // Rows depend on whether the bar takes width from a grid, so measure without it first.
    b.visible = false;
    int extension = Filas() * fila;
    if (extension >= 1 && extension > alto_interior) {
        b.visible = true;
        extension = Filas() * fila;
    }
    b.maximum = extension;
    b.pageSize = alto_interior;
    if (!b.smothScroll) b.smallStep = fila;
    b.visible = extension >= 1 && extension > alto_interior;
    b.SetPosition(b.position);
}

int TPDAUIEngineElementListBox::GetPreferredHeight(int ancho) {
    const int bw = borders[kEstadoNormal].width;
    const int insets = 2 * bw + padding.top + padding.bottom;
    int h;
    if (showHorizontal) {
        h = itemHeight + insets;
    } else {
        int por_fila = 1;
        if (minimumItemWidth > 0)
            por_fila = std::max(1, (ancho - padding.left - padding.right) / std::max(1, minimumItemWidth + padding.inner));
        const int filas = (GetVisibleItemCount() + por_fila - 1) / por_fila;
        h = filas * (itemHeight + padding.inner) + insets;
    }
    if (h > maximumHeight) h = maximumHeight;
    return h < minimumHeight ? minimumHeight : h;
}

TRectIG TPDAUIEngineElementListBox::ItemRect(int indice) const {
    const int k = GetVisiblePosition(indice);
    return k < 0 ? TRectIG() : RectVisible(k);
}

TRectIG TPDAUIEngineElementListBox::RectVisible(int k) const {
    const TRectIG c = Contenido();
    const int pI = padding.inner;
    if (showHorizontal) {
        const int l = c.left + marginItem.left + k * (itemWidth + pI);
        return TRectIG(l, c.top + marginItem.top, l + itemWidth - marginItem.left - marginItem.right,
                       c.bottom - marginItem.bottom);
    }
    const int por_fila = ItemsPerRow();
    const int fila = k / por_fila, columna = k % por_fila;
    const int reservado = BarraVisible() && !scrollBar->showFloating ? scrollBar->width + padding.right : 0;
    const int celda = (c.Width() - pI * (por_fila - 1) - reservado) / por_fila;
    const int l = c.left + marginItem.left + columna * (pI + celda);
    const int posicion = scrollBar ? scrollBar->position : 0;
    const int t = c.top + fila * (pI + itemHeight) + marginItem.top - posicion;
    return TRectIG(l, t, l + celda - marginItem.right, t + itemHeight - marginItem.top - marginItem.bottom);
}

// ---- painting ------------------------------------------------------------------------------------

namespace {
// The look a row is painted with.
int Look_Item(const TPDAUIEngineElementListBox::ListBoxItem& it, bool seleccionado, bool pulsado) {
    if (!it.enabled) return TPDAUIEngineElementListBox::kItemDisabled;
    if (seleccionado) return pulsado ? TPDAUIEngineElementListBox::kItemPressed : TPDAUIEngineElementListBox::kItemFocus;
    return TPDAUIEngineElementListBox::kItemNormal;
}
}  // namespace

// The rows in view, in the order Paint walks them, relative to the list.
void TPDAUIEngineElementListBox::Filas_En_Vista(std::vector<TFilaMostrada>& filas) const {
    filas.clear();
    const TRectIG c = Contenido();
    const int n = items.Num_Elem();
    for (int i = 0, k = 0; i < n; ++i) {
        const ListBoxItem& it = *items.Elem(i);
        if (!it.visible) continue;
        const TRectIG r = RectVisible(k++);
        if (r.bottom < c.top) continue;
        if (r.top > c.bottom) {
            if (!showHorizontal) break;
            continue;
        }
        TFilaMostrada f;
        f.r = r;
        f.item = &it;
        f.label = it.label;
        f.description = it.description;
        f.image = it.image;
        f.look = Look_Item(it, i == selectedIndex, pressed);
        f.level = it.level;
        f.checked = it.checked;
        f.hasCheckBox = it.hasCheckBox;
        f.hasDescription = it.hasDescription;
        f.hasMoreItems = it.hasMoreItems;
        filas.push_back(std::move(f));
    }
}

TPDAUIEngineElementListBox::TListaMostrada TPDAUIEngineElementListBox::Lista_Actual() const {
    TListaMostrada m;
    m.valida = true;
    m.caja = TRectIG(left, top, left + width, top + height);
    m.estado = !enabled ? kEstadoDisabled : (const_cast<TPDAUIEngineElementListBox*>(this)->HasFocus() ? kEstadoFocus : kEstadoNormal);
    m.barra = BarraVisible();
    if (scrollBar) {
        m.posicion = scrollBar->position;
        m.maximo = scrollBar->maximum;
        m.pagina = scrollBar->pageSize;
    }
    m.alto_item = itemHeight;
    m.por_fila = ItemsPerRow();
    return m;
}

bool TPDAUIEngineElementListBox::Misma_Fila(const TFilaMostrada& a, const TFilaMostrada& b) const {
    return a.r == b.r && a.look == b.look && a.image == b.image && a.level == b.level && a.checked == b.checked &&
           a.hasCheckBox == b.hasCheckBox && a.hasDescription == b.hasDescription &&
           a.hasMoreItems == b.hasMoreItems && a.label == b.label && a.description == b.description &&
           // An owner-drawn row paints what its owner keeps: only the same item is the same row.
           (!ownerDraw || a.item == b.item);
}

void TPDAUIEngineElementListBox::InvalidateChangedItems() {
    const TListaMostrada ahora = Lista_Actual();
    const TListaMostrada& antes = mostrada_;
    if (!antes.valida || !(antes.caja == ahora.caja) || antes.estado != ahora.estado ||
        antes.posicion != ahora.posicion || antes.barra != ahora.barra || antes.alto_item != ahora.alto_item ||
        antes.por_fila != ahora.por_fila || !visible) {
        Invalidate();
        return;
    }
    std::vector<TFilaMostrada> filas;
    Filas_En_Vista(filas);
    // A row paints its border outside its rectangle.
    int borde = 0;
    for (const TPDAUIEngineBorder& b : itemBorders)
        if (b.style != kBordeNinguno) borde = std::max(borde, b.width);
    auto pide = [&](TRectIG r) {
        r.left -= borde;
        r.top -= borde;
        r.right += borde + 1;
        r.bottom += borde + 1;
        InvalidateRect(r);
    };
    const size_t n = std::max(filas.size(), mostradas_.size());
    for (size_t k = 0; k < n; ++k) {
        const bool hay_antes = k < mostradas_.size(), hay_ahora = k < filas.size();
        if (hay_antes && hay_ahora && Misma_Fila(mostradas_[k], filas[k])) continue;
        if (hay_antes) pide(mostradas_[k].r);
        if (hay_ahora && !(hay_antes && mostradas_[k].r == filas[k].r)) pide(filas[k].r);
    }
    if (ahora.barra && (antes.maximo != ahora.maximo || antes.pagina != ahora.pagina)) scrollBar->Invalidate();
}

void TPDAUIEngineElementListBox::Paint(IDC& dc, int x, int y) {
    const int ox = x + left, oy = y + top;
    const TRectIG R(ox, oy, ox + width, oy + height);
    const int estado = !enabled ? kEstadoDisabled : (HasFocus() ? kEstadoFocus : kEstadoNormal);
    // What this paint shows, for the next refill to compare with.
    mostrada_ = Lista_Actual();
    Filas_En_Vista(mostradas_);
    TRectIG dentro = R;
    borders[estado].DeflateRect(dentro);
    backgrounds[estado].Paint(dc, dentro);
    borders[estado].Paint(dc, R);

    focusSelectedItemAlways = true;
    indentStep = static_cast<int>(std::floor(static_cast<double>(itemHeight) * 0.5));
    TRectIG c = Contenido();
    c.Offset(ox, oy);
    {
        TAmbitoClipIG clip(dc, c);
        // Rows come in order: those above the view are skipped, the first below it ends the walk.
        const bool filas = !showHorizontal;
        const int n = items.Num_Elem();
        int i = 0, k = 0;
        const int paso = padding.inner + itemHeight;
        if (filas && paso > 0 && n > 0) {
            // The rows wholly above the view are found from the first row's bottom and only counted,
            // so a long list scrolled far costs no rectangle per item passed.
            TRectIG r0 = RectVisible(0);
            r0.Offset(ox, oy);
            if (r0.bottom < c.top) {
                const int64_t filas_arriba = (int64_t(c.top) - r0.bottom + paso - 1) / paso;
                const int64_t saltar = filas_arriba * ItemsPerRow();
                for (; i < n && k < saltar; ++i)
                    if (items.Elem(i)->visible) ++k;
            }
        }
        // While the engine paints zones, a row wholly outside the zone (its border included) is
        // not painted at all.
        TRectIG zona;
        const bool por_zona = engine && engine->ZonaDePintura(dc, zona);
        int borde = 0;
        if (por_zona)
            for (const TPDAUIEngineBorder& b : itemBorders)
                if (b.style != kBordeNinguno) borde = std::max(borde, b.width);
        for (; i < n; ++i) {
            if (!items.Elem(i)->visible) continue;
            TRectIG r = RectVisible(k++);
            r.Offset(ox, oy);
            if (r.bottom < c.top) continue;
            if (r.top > c.bottom) {
                if (filas) break;
                continue;
            }
            if (por_zona && (r.left - borde > zona.right || r.right + borde < zona.left ||
                             r.top - borde > zona.bottom || r.bottom + borde < zona.top))
                continue;
            PintaItem(dc, i, r);
        }
    }
    if (BarraVisible()) scrollBar->Paint(dc, ox, oy);
}

void TPDAUIEngineElementListBox::PintaItem(IDC& dc, int i, const TRectIG& r0) {
    const ListBoxItem& it = *items.Elem(i);
    const float ef = EscalaEfectiva();
    const float s = GetPDAUIEngineSkinSettings()->scale;
    const bool seleccionado = i == selectedIndex;
    const int look = Look_Item(it, seleccionado, pressed);
    const bool h = showHorizontal || minimumItemWidth > 0;
    const TPDAUIEngineBackground& fondo = h ? itemBackgroundsH[look] : itemBackgrounds[look];
    fondo.Paint(dc, r0);
    const TPDAUIEngineBorder& borde = itemBorders[look];
    if (borde.style != kBordeNinguno && borde.width > 0) {
        TRectIG g = r0;
        g.left -= borde.width;
        g.top -= borde.width;
        g.right += borde.width;
        g.bottom += borde.width;
        borde.Paint(dc, g);
    }
    const int alineacion = AlineacionEfectiva();
    const bool al_final = alineacion == kAlignEnd;
    TRectIG r(r0.left + paddingItem.left, r0.top + paddingItem.top, r0.right - paddingItem.right,
              r0.bottom - paddingItem.bottom);
    if (al_final) r.right -= it.level * indentStep;
    else r.left += it.level * indentStep;

    if (showCheckBox || it.hasCheckBox) {
        const int w = bitmapCheckBox ? Escalado(bitmapCheckBox->Width(), ef) : checkBoxWidth;
        const int hh = bitmapCheckBox ? Escalado(Alto(bitmapCheckBox), ef) : checkBoxWidth;
        const bool derecha = showCheckBoxAtRight || al_final;
        const int l = derecha ? r.right - w : r.left;
        const int t = r.top + (r.Height() - hh) / 2;
        const TRectIG caja(l, t, l + w, t + hh);
        Dibuja(dc, bitmapCheckBox, caja);
        if (it.checked && bitmapCheck) {
            const int cw = Escalado(bitmapCheck->Width(), ef), ch = Escalado(Alto(bitmapCheck), ef);
            const int cl = l + (w - cw) / 2, ct = t + (hh - ch) / 2;
            Dibuja(dc, bitmapCheck, TRectIG(cl, ct, cl + cw, ct + ch));
        }
        if (derecha) r.right -= w + paddingItem.inner;
        else r.left += w + paddingItem.inner;
    }

    if (showImage && !ownerDraw && it.image) {
        const int w = Escalado(it.image->Width(), ef), hh = Escalado(Alto(it.image), ef);
        if (showLabel) {
            if (alineacion == kAlignStart) {
                int t = r.top + 1;
                if (!showDescription) t = r.top + (r.Height() - hh) / 2;
                int b = t + hh, ww = w;
                if (hh > r.Height()) {
                    const int corte = b - r.bottom;
                    b = r.bottom;
                    ww = std::max(0, w - corte);
                }
                Dibuja(dc, it.image, TRectIG(r.left, t, r.left + ww, b));
                r.left += ww + paddingItem.inner;
            } else if (alineacion == kAlignEnd) {
                Dibuja(dc, it.image, TRectIG(r.right - w, r.top, r.right, r.top + hh));
                r.right -= w + paddingItem.inner;
            }
        } else {
            const int l = r.left + (r.Width() - w) / 2, t = r.top + (r.Height() - hh) / 2;
            TAmbitoClipIG clip(dc, r);
            Dibuja(dc, it.image, TRectIG(l, t, l + w, t + hh));
        }
    }

    if (it.hasMoreItems && bitmapMoreItems && alineacion == kAlignStart) {
        const int w = Escalado(bitmapMoreItems->Width(), s), hh = Escalado(Alto(bitmapMoreItems), s);
        const int t = r.top + (r.Height() - hh) / 2;
        Dibuja(dc, bitmapMoreItems, TRectIG(r.right - w, t, r.right, t + hh));
        r.right -= w;
    }

    if (ownerDraw) {
        if (paintCallback) paintCallback(paintCallbackUser, dc, r.left, r.top, r.right, r.bottom, i, seleccionado, showLabel);
        return;
    }
    if (!showLabel || !engine) return;
    const TColorIG color = itemForegrounds[look];
    if (showDescription || it.hasDescription) {
        TRectIG arriba(r.left, r.top, r.right, r.top + r.Height() / 2);
        TRectIG abajo(r.left, arriba.bottom, r.right, r.bottom);
        engine->DrawText(dc, it.label, arriba, font, al_final ? 0x40026 : 0x40024, -1, color);
        const int d = seleccionado ? 1 : (it.enabled ? 0 : 3);
        engine->DrawText(dc, it.description, abajo, descriptionFont, al_final ? 0x40026 : 0x40024, -1,
                         descriptionForegrounds[d]);
        return;
    }
    int flags = showLabelMultilines < 1 ? 0x24 : 0x40014;
    if (al_final) flags |= 0x2;
    engine->DrawText(dc, it.label, r, font, flags, showLabelMultilines < 1 ? -1 : showLabelMultilines, color);
}
