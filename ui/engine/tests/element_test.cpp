#include "graphics/dc/idc.h"
#include "ui/engine/skin/skin_settings.h"
#include "ui/engine/tests/ui_prueba.h"

namespace {

// A fresh engine per case (ids count from its start), a page bound to it and the default skin
// settings behind the engine's.
class UIElemento : public ::testing::Test {
  protected:
    UIElemento() {
        ResetPDAUIEngineSkinSettings();
        motor = std::make_unique<TMotorPrueba>();
        pagina.engine = motor.get();
        pagina.page = &pagina;
        pagina.SetBounds(0, 0, 240, 320);
    }
    ~UIElemento() override {
        motor.reset();
        ResetPDAUIEngineSkinSettings();
    }
    // An element loaded into the page from a layout text.
    std::unique_ptr<TElementoPrueba> Carga(const std::string& xml, TPDAUIEngineElement* padre = nullptr) {
        TPDAUIEngineXml nodo;
        EXPECT_TRUE(Parsea(nodo, xml));
        auto e = std::make_unique<TElementoPrueba>();
        e->Load(motor.get(), &pagina, padre ? padre : &pagina, &nodo);
        return e;
    }

    std::unique_ptr<TMotorPrueba> motor;
    TPaginaPrueba pagina;
};

TEST_F(UIElemento, PosicionYRellenoSegunLaEscala) {
    struct TCaso {
        float escala;
        int left, width, padding, padding_sin_reescala, inner, font_size;
    };
    // padding 3: the shorthand gives 3 x scale, and each side's own read scales that again.
    const TCaso kCasos[] = {{1.0f, 4, 10, 3, 3, 3, 14}, {1.5f, 6, 15, 6, 4, 6, 21}, {2.0f, 8, 20, 12, 6, 12, 28}};
    for (const auto& c : kCasos) {
        motor->skinSettings.scale = c.escala;
        auto e = Carga("<e left=\"4\" top=\"2\" width=\"10\" height=\"6\" padding=\"3\" fontSize=\"14\"/>");
        EXPECT_EQ(e->left, c.left) << c.escala;
        EXPECT_EQ(e->top, static_cast<int>(2 * c.escala));
        EXPECT_EQ(e->width, c.width);
        EXPECT_EQ(e->height, static_cast<int>(6 * c.escala));
        EXPECT_EQ(e->padding.left, c.padding);
        EXPECT_EQ(e->padding.bottom, c.padding);
        EXPECT_EQ(e->padding.inner, c.inner);
        EXPECT_EQ(e->font.size, c.font_size);
        auto r = Carga("<e padding=\"3\" avoidPaddingRescale=\"true\"/>");
        EXPECT_EQ(r->padding.top, c.padding_sin_reescala) << c.escala;
        EXPECT_EQ(r->padding.inner, c.inner);  // the inner padding keeps its scale
    }
}

TEST_F(UIElemento, CopiasDeEstadoYColores) {
    auto e = Carga(
        "<e border=\"Solid 1 000000\" borderFocus=\"Solid 3 FF0000\" background=\"#00FF00\" "
        "backgroundFocus=\"#0000FF\" foreground=\"#102030\" foregroundDisabled=\"#FFFFFF\" align=\"center\" "
        "pack=\"End\"/>");
    EXPECT_EQ(e->borders[kEstadoPressed].width, 1);
    EXPECT_EQ(e->borders[kEstadoDisabled].width, 1);
    EXPECT_EQ(e->borders[kEstadoHover].width, 3);  // from focus, not normal
    EXPECT_EQ(e->backgrounds[kEstadoPressed].colour, TColorIG(0, 255, 0));
    EXPECT_EQ(e->backgrounds[kEstadoHover].colour, TColorIG(0, 0, 255));
    for (int s : {kEstadoNormal, kEstadoPressed, kEstadoFocus, kEstadoHover})
        EXPECT_EQ(e->foregrounds[s], TColorIG(0x10, 0x20, 0x30)) << s;
    EXPECT_EQ(e->foregrounds[kEstadoDisabled], TColoresIG::F_White());
    EXPECT_EQ(e->align, 0);  // lower-case words are not alignment words
    EXPECT_EQ(e->pack, kAlignEnd);

    auto d = Carga("<e/>");
    const TColorIG kDefecto[] = {TColoresIG::F_Black(), TColoresIG::F_Black(), TColoresIG::F_Gray(),
                                 TColoresIG::F_Black(), TColoresIG::F_Black()};
    for (int s = 0; s < kNumEstados; ++s) EXPECT_EQ(d->foregrounds[s], kDefecto[s]) << s;
    EXPECT_EQ(d->maximumWidth, 5000);
}

TEST_F(UIElemento, FuenteConLosIncrementosDeLaSkin) {
    motor->skinSettings.fontSizeIncrement = 2;
    motor->skinSettings.fontSizeIncrementRTL = 5;
    motor->skinSettings.fontName = "Verdana";
    auto e = Carga("<e fontSize=\"10\" fontBold=\"true\" fontItalic=\"True\" fontUnderline=\"TRUE\" "
                   "fontPaddingEllipsis=\"3\" fontOrientation=\"90\" fontRichText=\"true\"/>");
    EXPECT_EQ(e->font.size, 12);
    EXPECT_EQ(e->font.faceName, "Verdana");
    EXPECT_TRUE(e->font.bold);
    EXPECT_TRUE(e->font.italic);
    EXPECT_FALSE(e->font.underline);
    EXPECT_TRUE(e->font.richText);
    EXPECT_EQ(e->font.ellipsisPadding, 3);
    EXPECT_EQ(e->font.orientation, 90);
    EXPECT_EQ(e->font.stockFontIndex, IDC::CreateStockFont("Verdana", 12, 0, true, 1.0f));
    motor->skinSettings.rtl = 1;
    auto r = Carga("<e fontSize=\"10\" fontName=\"Arial\"/>");
    EXPECT_EQ(r->font.size, 17);
    EXPECT_EQ(r->font.faceName, "Arial");
}

TEST_F(UIElemento, IdentificadoresYNombres) {
    auto a = Carga("<e/>");
    auto b = Carga("<e id=\"second\" class=\"k\"/>");
    EXPECT_EQ(a->id, 1001);
    EXPECT_EQ(b->id, 1002);
    a->EnsureName();
    b->EnsureName();
    EXPECT_EQ(a->name, "uniqueId1001");
    EXPECT_EQ(b->name, "second");
    EXPECT_EQ(b->FindById(1002), b.get());
    EXPECT_EQ(b->FindByName("k"), b.get());
    EXPECT_EQ(b->FindByName("second"), nullptr);  // names are found by class
}

TEST_F(UIElemento, LimitesYTamanyoPreferido) {
    auto e = Carga("<e paddingTop=\"3\" paddingBottom=\"4\" border=\"Solid 2 000000\" minimumHeight=\"5\" "
                   "maximumHeight=\"10\"/>");
    EXPECT_EQ(e->GetPreferredHeight(0), 10);  // 3 + 4 + 4 = 11, held to the maximum
    e->SetBounds(1, 2, -1, 7);
    EXPECT_EQ(e->width, 0);
    EXPECT_EQ(e->height, 0);
    e->SetBounds(10, 20, 30, 40);
    EXPECT_EQ(e->HitTest(10, 20), e.get());
    EXPECT_EQ(e->HitTest(40, 20), nullptr);
    e->isClickable = false;
    EXPECT_EQ(e->HitTest(15, 25), nullptr);
}

TEST_F(UIElemento, SoltarLanzaElComandoDentro) {
    auto e = Carga("<e left=\"10\" top=\"20\" width=\"30\" height=\"40\" onCommand=\"go\" onCommandSound=\"click\"/>");
    bool h = false;
    EXPECT_TRUE(e->OnPointerDown(1, 1, 0, 0, 0));
    EXPECT_EQ(e->pressed, 1);
    e->OnPointerUp(30, 0, 0, h);  // x == width is outside
    e->OnPointerUp(0, 40, 0, h);
    EXPECT_TRUE(pagina.comandos.empty());
    EXPECT_EQ(e->pressed, 0);
    EXPECT_TRUE(e->OnPointerUp(5, 6, 0, h));
    ASSERT_EQ(pagina.comandos.size(), 1u);
    EXPECT_EQ(pagina.comandos[0].texto, "go");
    EXPECT_EQ(pagina.comandos[0].x, 15);
    EXPECT_EQ(pagina.comandos[0].y, 26);
    EXPECT_EQ(pagina.comandos[0].sender, e.get());
    EXPECT_EQ(motor->sonidos, std::vector<std::string>{"click"});

    TElementoPrueba popup;
    pagina.popups.Inserta(&popup);
    e->OnPointerUp(5, 6, 0, h);
    EXPECT_EQ(pagina.comandos.size(), 1u);
    pagina.popups.Vacia(false);

    e->enabled = false;
    e->OnPointerUp(5, 6, 0, h);
    EXPECT_EQ(pagina.comandos.size(), 1u);
}

TEST_F(UIElemento, OtraClaseDePulsacionSube) {
    auto e = Carga("<e left=\"10\" top=\"20\" width=\"30\" height=\"40\" onCommand=\"go\"/>");
    e->OnPointerDown(3, 4, 1, 0, 0);
    ASSERT_EQ(pagina.pulsaciones.size(), 1u);
    EXPECT_EQ(pagina.pulsaciones[0], (std::vector<int>{13, 24, 1}));
    EXPECT_EQ(e->pressed, 0);
}

TEST_F(UIElemento, PulsacionLargaSubeAlMenuContextual) {
    auto caja = Carga("<e left=\"10\" top=\"20\" width=\"100\" height=\"100\" onContextMenuCommand=\"menu\"/>");
    auto hijo = Carga("<e left=\"5\" top=\"7\" width=\"20\" height=\"20\"/>", caja.get());
    bool h = false;
    hijo->OnLongPress(3, 4, h);
    EXPECT_TRUE(h);
    ASSERT_EQ(pagina.comandos.size(), 1u);
    EXPECT_EQ(pagina.comandos[0].texto, "menu");
    EXPECT_EQ(pagina.comandos[0].sender, caja.get());
    EXPECT_EQ(pagina.comandos[0].x, 18);  // the pointer's page position
    EXPECT_EQ(pagina.comandos[0].y, 31);
}

TEST_F(UIElemento, ComandosConElTiempoDelTemporizador) {
    auto e = Carga("<e onCommand=\"tick\" timerInterval=\"100\"/>");
    EXPECT_EQ(e->timerInterval, 100u);
    motor->Avanza(1000);
    e->StartTimer();
    EXPECT_TRUE(e->timerRegistered);
    EXPECT_EQ(e->timerStart, 1000u);
    ASSERT_EQ(pagina.timers.Num_Elem(), 1);
    EXPECT_EQ(*pagina.timers.Elem(0), e->id);
    motor->Avanza(250);
    EXPECT_TRUE(e->RaiseCommand("tick", 0, 0, false));
    motor->Avanza(100);
    e->RaiseCommand("tick", 0, 0, false);
    ASSERT_EQ(pagina.comandos.size(), 2u);
    EXPECT_EQ(pagina.comandos[0].elapsed, 250);
    EXPECT_EQ(pagina.comandos[1].elapsed, 100);
    e->StopTimer();
    EXPECT_EQ(pagina.timers.Num_Elem(), 0);
    e->RaiseCommand("tick", 0, 0, false);
    EXPECT_EQ(pagina.comandos[2].elapsed, 0);

    TElementoPrueba suelto;  // no parent: dropped and reported handled
    EXPECT_TRUE(suelto.RaiseCommand("x", 0, 0, true));
}

TEST_F(UIElemento, DetachDeUnPopup) {
    auto e = Carga("<e isFocusable=\"true\" width=\"10\" height=\"10\" left=\"50\"/>");
    pagina.AddPopup(e.get());
    EXPECT_TRUE(e->IsPopup());
    EXPECT_TRUE(e->HasFocus());
    EXPECT_EQ(e->GetScreenRect().left, 50);
    e->StartTimer();
    e->Detach();
    EXPECT_EQ(pagina.popups.Num_Elem(), 0);
    EXPECT_EQ(pagina.focused, nullptr);
    EXPECT_EQ(pagina.timers.Num_Elem(), 0);
    EXPECT_EQ(e->page, nullptr);
    EXPECT_EQ(e->engine, nullptr);
}

TEST_F(UIElemento, FocoSiguienteYAnterior) {
    auto a = Carga("<e isFocusable=\"true\"/>");
    auto b = Carga("<e isFocusable=\"true\" visible=\"false\"/>");
    auto c = Carga("<e isFocusable=\"true\"/>");
    pagina.elementos = {a.get(), b.get(), c.get()};
    pagina.FocusNext();
    EXPECT_EQ(pagina.focused, a.get());
    pagina.FocusNext();
    EXPECT_EQ(pagina.focused, c.get());  // the hidden one is passed over
    pagina.FocusNext();
    EXPECT_EQ(pagina.focused, a.get());  // wrapping
    pagina.FocusUp();
    EXPECT_EQ(pagina.focused, c.get());
    pagina.avoidChangeFocus = 1;
    pagina.FocusDown();
    EXPECT_EQ(pagina.focused, c.get());
    pagina.avoidChangeFocus = 0;
    pagina.Close(3);
    pagina.FocusDown();
    EXPECT_EQ(pagina.focused, c.get());  // a page marked for closing keeps its focus
    EXPECT_EQ(pagina.result, 3);
}

TEST_F(UIElemento, SinFocoElPrimeroVisible) {
    auto oculto = Carga("<e isFocusable=\"true\" visible=\"false\"/>");
    auto a = Carga("<e isFocusable=\"true\"/>");
    auto b = Carga("<e isFocusable=\"true\"/>");
    auto oculto2 = Carga("<e isFocusable=\"true\" visible=\"false\"/>");
    pagina.elementos = {oculto.get(), a.get(), b.get(), oculto2.get()};
    pagina.FocusNext();
    EXPECT_EQ(pagina.focused, a.get());
    pagina.SetFocus(nullptr, 0);
    pagina.FocusPrevious();
    EXPECT_EQ(pagina.focused, b.get());
}

// An element that passes the focus on when it loses it, and records what it is told.
class TElementoFoco : public TElementoPrueba {
  public:
    void OnFocusIn() override { eventos.push_back("in"); }
    void OnFocusOut(TPDAUIEngineElement* nuevo) override {
        eventos.push_back(nuevo ? "out to " + std::to_string(nuevo->id) : std::string("out to none"));
        if (pasa_a && page) page->SetFocus(pasa_a, 1);
    }
    TPDAUIEngineElement* pasa_a = nullptr;
    std::vector<std::string> eventos;
};

class TPaginaFoco : public TPaginaPrueba {
  public:
    void OnFocusChanged(TPDAUIEngineElement* e) override { cambios.push_back(e); }
    std::vector<TPDAUIEngineElement*> cambios;
};

// The focus goes by the element's number: one that is not on the page takes none, and the element
// losing the focus may send it elsewhere, which is what the page then reports.
TEST_F(UIElemento, ElFocoVaPorNumeroYElQueLoPierdeLoPuedeDesviar) {
    TPaginaFoco p;
    p.engine = motor.get();
    p.page = &p;
    auto carga = [&](TElementoFoco& e) {
        TPDAUIEngineXml nodo;
        ASSERT_TRUE(Parsea(nodo, "<e isFocusable=\"true\"/>"));
        e.Load(motor.get(), &p, &p, &nodo);
    };
    TElementoFoco a, b, c, fuera;
    carga(a);
    carga(b);
    carga(c);
    carga(fuera);
    p.elementos = {&a, &b, &c};
    // Not on the page: nothing takes the focus, the one that had it is told there is no new one.
    p.SetFocus(&a, 0);
    p.SetFocus(&fuera, 0);
    EXPECT_EQ(p.focused, nullptr);
    EXPECT_TRUE(fuera.eventos.empty());
    EXPECT_EQ(a.eventos, (std::vector<std::string>{"in", "out to none"}));
    // a passes the focus to c when it loses it for b: b never hears of it.
    p.SetFocus(&a, 0);
    a.pasa_a = &c;
    a.eventos.clear();
    p.cambios.clear();
    p.SetFocus(&b, 0);
    EXPECT_EQ(p.focused, &c);
    EXPECT_EQ(a.eventos, (std::vector<std::string>{"out to " + std::to_string(b.id)}));
    EXPECT_TRUE(b.eventos.empty());
    EXPECT_EQ(c.eventos, (std::vector<std::string>{"in"}));
    ASSERT_FALSE(p.cambios.empty());
    for (TPDAUIEngineElement* e : p.cambios) EXPECT_EQ(e, &c);
}

TEST_F(UIElemento, PopupDevuelveElFoco) {
    auto a = Carga("<e isFocusable=\"true\"/>");
    auto p = Carga("<e isFocusable=\"true\"/>");
    pagina.elementos = {a.get(), p.get()};
    pagina.SetFocus(a.get(), 0);
    pagina.AddPopup(p.get());
    EXPECT_EQ(p->focusToRestore, a->id);
    EXPECT_EQ(pagina.focused, p.get());
    pagina.CloseAllPopups();
    EXPECT_EQ(pagina.popups.Num_Elem(), 0);
    EXPECT_EQ(pagina.focused, a.get());
}

TEST_F(UIElemento, CopyFromYRecargar) {
    auto a = Carga("<e id=\"x\" width=\"7\" label=\"L\" onCommand=\"c\" background=\"#FF0000\" fontSize=\"20\"/>");
    TElementoPrueba b;
    a->pressed = 1;
    a->focusToRestore = 9;
    b.CopyFrom(*a);
    EXPECT_EQ(b.name, "x");
    EXPECT_EQ(b.width, 7);
    EXPECT_EQ(b.label, "L");
    EXPECT_EQ(b.backgrounds[0].kind, kFondoColor);
    EXPECT_EQ(b.font.size, 20);
    EXPECT_EQ(b.font.stockFont, a->font.stockFont);
    EXPECT_EQ(b.id, 0);
    EXPECT_EQ(b.pressed, 0);
    EXPECT_EQ(b.focusToRestore, 0);
    EXPECT_EQ(b.page, &pagina);

    TPaginaPrueba p;
    p.Load(motor.get(), nullptr, nullptr, nullptr);
    EXPECT_EQ(p.page, &p);
    EXPECT_FALSE(p.MustReload());
    // Only a change of more than half a unit of scale counts.
    motor->skinSettings.scale = 1.5f;
    EXPECT_FALSE(p.MustReload());
    motor->skinSettings.scale = 1.6f;
    EXPECT_TRUE(p.MustReload());
}

TEST(UISkinSettings, SiempreHayAjustes) {
    ResetPDAUIEngineSkinSettings();
    TPDAUIEngineSkinSettings* d = GetPDAUIEngineSkinSettings();
    ASSERT_NE(d, nullptr);
    EXPECT_FLOAT_EQ(d->scale, 1.0f);
    EXPECT_EQ(d->requiredVersion, 440);
    EXPECT_EQ(d->commonBitmaps[25], "commonContextMenuAnimation");
    {
        TMotorMinimo motor;
        EXPECT_EQ(GetPDAUIEngineSkinSettings(), &motor.skinSettings);
    }
    EXPECT_EQ(GetPDAUIEngineSkinSettings(), d);
}

}  // namespace

namespace {

// A box as the element base sees one: its layout, card index, children and scroll bar.
class TCajaPrueba : public TElementoPrueba {
  public:
    int GetLayoutKind() const override { return layout; }
    int GetCardIndex() const override { return carta; }
    int GetNumChildren() const override { return static_cast<int>(hijos.size()); }
    TPDAUIEngineElement* GetChildAt(int i) const override { return hijos[size_t(i)]; }
    TPDAUIEngineElement* GetVScrollBar() override { return &barra; }
    bool GetVScroll(int& p, int& e, bool& v) override {
        p = posicion, e = extension, v = barra_visible;
        return true;
    }
    void SetVScrollPosition(int p) override { posicion = p; }
    int layout = 0;
    int carta = 0;
    std::vector<TPDAUIEngineElement*> hijos;
    TElementoPrueba barra;
    int posicion = 0, extension = 50;
    bool barra_visible = true;
};

TEST(UIElementoEnCaja, HermanosCartasYDesplazamiento) {
    ResetPDAUIEngineSkinSettings();
    TCajaPrueba caja;
    TElementoPrueba a, b, c;
    for (auto* e : {&a, &b, &c}) {
        e->parent = &caja;
        caja.hijos.push_back(e);
    }
    EXPECT_EQ(a.GetNextSibling(), &b);
    EXPECT_EQ(c.GetNextSibling(), nullptr);
    EXPECT_EQ(a.GetPreviousSibling(), nullptr);
    EXPECT_EQ(c.GetPreviousSibling(), &b);
    TElementoPrueba suelto;
    suelto.parent = &a;  // a parent that is not a box
    EXPECT_EQ(suelto.GetNextSibling(), nullptr);

    caja.layout = kLayoutCardHorizontal;
    caja.carta = 1;
    EXPECT_FALSE(a.IsShownInParent());
    EXPECT_TRUE(b.IsShownInParent());
    caja.layout = 0;
    EXPECT_TRUE(a.IsShownInParent());
    a.visible = false;
    EXPECT_FALSE(a.IsShownInParent());

    caja.layout = kLayoutVerticalScroll;
    caja.padding.top = 4;
    b.SetBounds(0, 120, 10, 20);
    b.ScrollIntoView();  // below the view: its bottom comes to the view's bottom
    EXPECT_EQ(caja.posicion, 120 + 20 - 50 - 4);
    b.SetBounds(0, 30, 10, 20);
    b.ScrollIntoView();  // above: its top to the view's top
    EXPECT_EQ(caja.posicion, 30 - 4);
    caja.barra_visible = false;
    b.SetBounds(0, 10, 10, 20);
    b.ScrollIntoView();
    EXPECT_EQ(caja.posicion, 0);
}

}  // namespace

namespace {

struct TLlamadas {
    std::vector<std::string> sonidos;
};

void Traduce(void*, DString& t) {
    if (t == "Hello") t = "Hola";
}

void Suena(void* u, const DString& fichero, int flags) {
    static_cast<TLlamadas*>(u)->sonidos.push_back(std::string(fichero.c_str()) + "#" + std::to_string(flags));
}

TEST(UIMotor, SonidosYTraduccionPorLasLlamadas) {
    ResetPDAUIEngineSkinSettings();
    TLlamadas llamadas;
    TMotorMinimo motor;
    motor.soundsPath = "/snd";
    motor.PlaySound("click.ogg", 0, 1);  // no callback: silence
    motor.callbacks.usuario = &llamadas;
    motor.callbacks.playSound = &Suena;
    motor.callbacks.translate = &Traduce;
    motor.PlaySound("click.ogg", 0, 1);
    motor.PlaySound("", 0, 1);
    motor.soundsEnabled = 0;
    motor.PlaySound("soundBeep", 0, 2);  // "sound..." names only while sounds are enabled
    motor.PlaySound("alarm", 0, 3);
    ASSERT_EQ(llamadas.sonidos.size(), 2u);
    EXPECT_EQ(llamadas.sonidos[0], "/snd/click.wav#1");
    EXPECT_EQ(llamadas.sonidos[1], "/snd/alarm.wav#3");

    TPaginaPrueba pagina;
    pagina.Load(&motor, nullptr, nullptr, nullptr);
    TElementoPrueba e;
    e.Load(&motor, &pagina, &pagina, nullptr);
    e.label = "Hello";
    e.TranslateLabel();
    EXPECT_EQ(e.label, "Hola");
}

TEST(UIMotor, RelojPorDetrasDaCero) {
    unsigned ahora = 100;
    TMotorMinimo motor([](void* d) { return *static_cast<unsigned*>(d); }, &ahora);
    ahora = 350;
    EXPECT_EQ(motor.GetElapsedMs(), 250u);
    ahora = 50;
    EXPECT_EQ(motor.GetElapsedMs(), 0u);
}

TEST_F(UIElemento, EncimaActivacionYComandosVacios) {
    auto e = Carga("<e isFocusable=\"true\" onCommand=\"act\" onCommandSound=\"s\"/>");
    e->OnPointerEnter(0, 0, 0);
    EXPECT_TRUE(e->hover);
    EXPECT_EQ(e->GetEstado(), kEstadoHover);
    e->OnPointerLeave(0, 0, 0);
    EXPECT_FALSE(e->hover);
    e->OnActivate();
    EXPECT_EQ(e->pressed, 1);
    EXPECT_EQ(e->GetEstado(), kEstadoPressed);
    ASSERT_EQ(pagina.comandos.size(), 1u);
    EXPECT_EQ(pagina.comandos[0].texto, "act");
    EXPECT_TRUE(motor->sonidos.empty());  // activation raises without sound
    e->OnDeactivate();
    EXPECT_EQ(e->pressed, 0);
    TPDAUIEngineCommand vacio(e.get(), "");
    e->OnCommand(vacio);
    EXPECT_EQ(pagina.comandos.size(), 1u);  // an empty command stops at the element
    e->enabled = false;
    EXPECT_EQ(e->GetEstado(), kEstadoDisabled);
}

}  // namespace
