// User controls: grafted by the page loader, or loading their kind's layout themselves (compiled
// first, else XML with the style sheet), bounded when layouts include each other, and kept through
// copies and compiled pages.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "base/files/fichero_kvx_datos.h"
#include "ui/elements/label/label.h"
#include "ui/elements/tests/elementos_prueba.h"
#include "ui/elements/usercontrol/user_control.h"

namespace fs = std::filesystem;

namespace {

// Returns the bytes of the element's compiled record. The buffer from Cierra_Retornando_Ptr is
// copied into the vector and released here with delete[], so a result stays valid after the
// element, its page and the harness are gone; several tests rely on that.
std::vector<char> Registro(TPDAUIEngineElement& e) {
    TFicheroKVXdatos w(ABRE_ESCRITURA | ABRE_BINARIO, 4096);
    e.WriteCompiled(w);
    int n = 0;
    char* d = w.Cierra_Retornando_Ptr(n);
    std::vector<char> v(d, d + n);
    delete[] d;
    return v;
}

class UiControles : public UiElementosBase {
  protected:
    // The base goes first, as it resets the skin settings and installs the recording abort.
    // Cargas() is a counter shared by all tests in the process, hence the zero. The process id
    // keeps test executables running at once out of each other's folder, and remove_all clears
    // what an interrupted run with the same id left behind.
    void SetUp() override {
        UiElementosBase::SetUp();
        TUserControlTest::Cargas() = 0;
        raiz = fs::temp_directory_path() / ("quorv_uc_" + std::to_string(::getpid()));
        fs::remove_all(raiz);
        fs::create_directories(raiz);
        fs::copy(fs::path(QUORV_SKINS_PRUEBA) / "elemtest", raiz / "elemtest");
    }
    // The base destroys the harness first, so the skin's folder goes away only when no engine is
    // using it.
    void TearDown() override {
        UiElementosBase::TearDown();
        fs::remove_all(raiz);
    }
    // Creates or replaces a file in the temporary copy, never in the fixture skin itself. The
    // stream is a temporary, closed at the end of the statement, so a load on the next line finds
    // the whole file.
    void Escribe(const std::string& nombre, const std::string& texto) {
        std::ofstream(raiz / "elemtest" / nombre, std::ios::binary) << texto;
    }
    void Escribe(const std::string& nombre, const std::vector<char>& v) {
        std::ofstream(raiz / "elemtest" / nombre, std::ios::binary).write(v.data(), static_cast<std::streamsize>(v.size()));
    }
    // Starts a new harness over the temporary skin and shows the menus page. Files a test wants
    // read must be written before this call. make_unique builds the new harness before the old one
    // is released, so a test that already has one calls h.reset() first; pointers into the former
    // page are dead from then on.
    void Carga() {
        h = std::make_unique<UiHarness>(240, 320);
        std::string error;
        ASSERT_TRUE(h->CargaSkin(raiz.string(), "elemtest", "", 1.0f, false, false, error)) << error;
        h->Engine().shuttingDown = 0;
        // Set before the page is shown, because menus holds a user control that has to come out as
        // a TUserControlTest for the casts in the tests.
        E().callbacks.createUserControl = &Crea_Control_Prueba;
        pagina = h->MuestraLayout("menus");
    }
    // A control of the test class made by code and added to the page.
    TUserControlTest* Solo(const char* id = "") {
        // The name is given before AddChild because the layout is loaded during that call: on
        // return the control is already expanded and its name settled.
        auto* uc = new TUserControlTest();
        uc->name = id;
        pagina->AddChild(uc, nullptr, nullptr);
        return uc;
    }
    std::vector<std::string> Hijos(TPDAUIEngineElementBox* b) {
        std::vector<std::string> v;
        for (int i = 0; i < b->GetNumChildren(); ++i) v.push_back(b->GetChildAt(i)->name.c_str());
        return v;
    }
    fs::path raiz;
    TPaginaLayout* pagina = nullptr;
};

}  // namespace

TEST_F(UiControles, APageGraftsItsUserControlsAndTheClassBindsItsNames) {
    Carga();
    auto* uc = dynamic_cast<TUserControlTest*>(pagina->FindElementByName("uc", true));
    ASSERT_NE(uc, nullptr);
    EXPECT_TRUE(uc->expanded);
    EXPECT_EQ(Hijos(uc), (std::vector<std::string>{"ucValor", "ucUnidad"}));
    ASSERT_NE(uc->valor, nullptr);
    EXPECT_EQ(uc->valor->label, "42");
    EXPECT_EQ(uc->layout, kLayoutHorizontal);
    EXPECT_TRUE(h->Mensajes().empty());
}

TEST_F(UiControles, MadeAloneItLoadsItsLayoutUnderTheStemOrItsOwnIdAndKeepsItsNumber) {
    Carga();
    // Read before Solo, since the control takes its number while it is added. With a counter of 40
    // the control must end up with id 1041.
    const int contador = E().elementCounter;
    TUserControlTest* uc = Solo();
    EXPECT_EQ(uc->id, contador + 1 + 1000);  // the number of its own first load
    EXPECT_EQ(pagina->FindById(uc->id), uc);
    EXPECT_TRUE(uc->expanded);
    EXPECT_EQ(uc->name, "usercontrolTest");
    EXPECT_EQ(Hijos(uc), (std::vector<std::string>{"ucValor", "ucUnidad"}));
    // An id replaces the stem as the control's name, but ucValor is still found, so the layout
    // loaded is that of its type.
    TUserControlTest* otro = Solo("distancia");
    EXPECT_EQ(otro->name, "distancia");
    EXPECT_NE(otro->valor, nullptr);
    // A type name without '/' is its own stem.
    TPDAUIEngineElementUserControl base;
    base.tag = "usercontrolTest";
    EXPECT_EQ(base.Stem(), "usercontrolTest");
    EXPECT_TRUE(h->Mensajes().empty());
}

TEST_F(UiControles, TheCompiledLayoutWinsAndTheXmlIsNotRead) {
    // The compiled layout holds other children than the XML, which is not even well-formed: were
    // it read, its message would show.
    {
        Carga();
        TPDAUIEngineElementBox caja;
        caja.tag = "box";
        caja.layout = kLayoutVertical;
        auto* l = new TPDAUIEngineElementLabel();
        l->name = "ucValor";
        l->label = "compiled";
        caja.children.Inserta(l);
        // The label goes straight into the child list, not through AddChild, so its parent is set
        // by hand.
        l->parent = &caja;
        const auto v = Registro(caja);
        h.reset();
        Escribe("usercontrolTest.cpage", v);
        Escribe("usercontrolTest.xml", "<box><label id=\"ucValor\"");
    }
    h = std::make_unique<UiHarness>(240, 320);
    std::string error;
    ASSERT_TRUE(h->CargaSkin(raiz.string(), "elemtest", "", 1.0f, false, false, error)) << error;
    E().callbacks.createUserControl = &Crea_Control_Prueba;
    // A page of its own: the menus page would graft the broken XML.
    Escribe("solo.xml", "<page id=\"solo\"/>");
    pagina = h->MuestraLayout("solo");
    TUserControlTest* uc = Solo();
    EXPECT_TRUE(uc->expanded);
    // The class binds ucValor by name, whichever form of the layout the children came from.
    ASSERT_NE(uc->valor, nullptr);
    EXPECT_EQ(uc->valor->label, "compiled");
    // The streamed text is evaluated only when the expectation fails, so the index is never
    // applied to an empty list.
    EXPECT_TRUE(h->Mensajes().empty()) << h->Mensajes()[0];
    EXPECT_EQ(Abortos(), 0);
}

TEST_F(UiControles, LayoutsThatIncludeThemselvesEndWithTheBoundedMessage) {
    // One set of layouts and the start of the message it must give; mensaje is a prefix, so the
    // detail after "usercontrolNone.xml: " is left open.
    struct Caso {
        const char* nombre;
        std::vector<std::pair<std::string, std::string>> ficheros;
        const char* mensaje;
    };
    // In a-b-a the nesting runs A, B, A, B from the page down. The refused file being B means an
    // odd number of controls loaded above it; moving the depth limit by one would make the message
    // name usercontrolA.xml instead.
    const std::vector<Caso> casos = {
        {"self", {{"usercontrolA.xml", "<box><label label=\"a\"/><usercontrol type=\"usercontrolA\"/></box>"}},
         "Open userControl: Error loading usercontrolA.xml: nested too deep"},
        {"a-b-a",
         {{"usercontrolA.xml", "<box><usercontrol type=\"usercontrolB\"/></box>"},
          {"usercontrolB.xml", "<box><usercontrol type=\"usercontrolA\"/></box>"}},
         "Open userControl: Error loading usercontrolB.xml: nested too deep"},
        {"missing", {{"usercontrolA.xml", "<box><usercontrol type=\"usercontrolNone\"/></box>"}},
         "Open userControl: Error loading usercontrolNone.xml: "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        for (const auto& [f, t] : c.ficheros) Escribe(f, t);
        Escribe("bucle.xml", "<page id=\"bucle\"><usercontrol id=\"raiz\" type=\"usercontrolA\"/></page>");
        // SetUp runs once for the whole test, so each case clears the count itself.
        Abortos() = 0;
        h = std::make_unique<UiHarness>(240, 320);
        std::string error;
        ASSERT_TRUE(h->CargaSkin(raiz.string(), "elemtest", "", 1.0f, false, false, error)) << error;
        h->Engine().shuttingDown = 0;
        E().callbacks.createUserControl = &Crea_Control_Prueba;
        TPaginaLayout* p = h->MuestraLayout("bucle");
        const auto m = h->Mensajes();
        // One refusal gives one message, not one more for each control that encloses it. The
        // assertion also guards m[0] below.
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(m[0].rfind(c.mensaje, 0), 0u) << m[0];
        EXPECT_EQ(Abortos(), 1);
        // The controls above the refused one stay loaded.
        EXPECT_NE(p->FindElementByName("raiz", false), nullptr);
        // The harness goes before its files, and the files go before the next case:
        // usercontrolB.xml would otherwise remain in the skin during "missing".
        h.reset();
        for (const auto& [f, t] : c.ficheros) fs::remove(raiz / "elemtest" / f);
    }
}

TEST_F(UiControles, ADamagedCompiledControlGivesItsMessageAndAborts) {
    Carga();
    const auto v = Registro(*pagina->FindElementByName("uc", true));
    h.reset();
    // Half the record, rounded down: 301 bytes would leave 150, so the file begins as a real
    // record and breaks off.
    Escribe("usercontrolTest.cpage", std::vector<char>(v.begin(), v.begin() + static_cast<long>(v.size() / 2)));
    Escribe("solo.xml", "<page id=\"solo\"/>");
    h = std::make_unique<UiHarness>(240, 320);
    std::string error;
    ASSERT_TRUE(h->CargaSkin(raiz.string(), "elemtest", "", 1.0f, false, false, error)) << error;
    h->Engine().shuttingDown = 0;
    pagina = h->MuestraLayout("solo");
    auto* uc = new TPDAUIEngineElementUserControl();
    // The plain base class is made by hand here, so it needs its type name; the part after '/' is
    // the stem that picks usercontrolTest.cpage.
    uc->tag = "usercontrol/usercontrolTest";
    pagina->AddChild(uc, nullptr, nullptr);
    const auto m = h->Mensajes();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].rfind("Open userControl: Error loading usercontrolTest.cpage: ", 0), 0u) << m[0];
    EXPECT_EQ(Abortos(), 1);
}

TEST_F(UiControles, CopiesAndCompiledRecordsKeepTheFlagAndAFalseOneLoadsTheLayoutAgain) {
    Carga();
    auto* uc = dynamic_cast<TUserControlTest*>(pagina->FindElementByName("uc", true));
    std::unique_ptr<TPDAUIEngineElement> copia(uc->Clone());
    // The cast checks that Clone keeps the derived class, not just the base part.
    auto* c = dynamic_cast<TUserControlTest*>(copia.get());
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->expanded);
    EXPECT_EQ(c->GetNumChildren(), 2);
    copia.reset();  // it points into the page that goes below

    // A record that stores the flag false: reading it loads the layout.
    TUserControlTest vacio;
    const auto v = Registro(vacio);
    TFicheroKVXdatos m(ABRE_LECTURA | ABRE_BINARIO, v.data(), static_cast<int>(v.size()));
    char marca = 0;
    DString tipo;
    // The marker and type name come first in a record and are taken off here, so that Load starts
    // at the data behind them.
    m >> marca >> tipo;
    EXPECT_EQ(tipo, "usercontrol/usercontrolTest");
    auto* leido = new TUserControlTest();
    // Put in the list directly because AddChild would load the layout at once; here the load must
    // come from the record in m.
    pagina->children.Inserta(leido);
    leido->Load(&E(), pagina, pagina, nullptr, &m);
    EXPECT_TRUE(leido->expanded);
    EXPECT_EQ(Hijos(leido), (std::vector<std::string>{"ucValor", "ucUnidad"}));

    // LoadCompiled reads a stored control whose flag is set, with the children it holds.
    const auto guardado = Registro(*uc);
    h.reset();
    Escribe("guardado.cpage", guardado);
    Carga();
    // Cleared after Carga, so that loads of the menus page's own control are not counted against
    // LoadCompiled.
    TUserControlTest::Cargas() = 0;
    auto* otro = new TUserControlTest();
    pagina->children.Inserta(otro);
    otro->LoadCompiled(&E(), pagina, pagina, "guardado");
    EXPECT_TRUE(otro->expanded);
    EXPECT_EQ(Hijos(otro), (std::vector<std::string>{"ucValor", "ucUnidad"}));
    // It runs the base's own load, not the class's binding.
    EXPECT_EQ(TUserControlTest::Cargas(), 0);
    // A name the skin does not hold loads nothing.
    auto* nada = new TUserControlTest();
    pagina->children.Inserta(nada);
    nada->LoadCompiled(&E(), pagina, pagina, "ninguno");
    // Unlike a missing layout named by a page, which gives a message and an abort, a missing name
    // here leaves the control empty and says nothing.
    EXPECT_FALSE(nada->expanded);
    EXPECT_EQ(nada->GetNumChildren(), 0);
    EXPECT_TRUE(h->Mensajes().empty());
}
