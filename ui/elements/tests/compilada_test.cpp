// Compiled pages: the compiled record of the fixture page reads back to the same tree as its XML,
// and damaged records give their message without a crash, keeping what was read.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "base/files/fichero_kvx_datos.h"
#include "ui/elements/canvas/canvas.h"
#include "ui/elements/image/image_box.h"
#include "ui/elements/repeater/repeater.h"
#include "ui/elements/tabs/tabbox.h"
#include "ui/elements/tests/elementos_prueba.h"
#include "ui/engine/xml/ui_xml.h"

namespace fs = std::filesystem;

namespace {

// Turns pages into compiled bytes in memory, saves them as .cpage files in a temporary copy of the
// fixture skin, and opens them again through a new harness. MuestraLayout takes the .cpage when
// there is one and the .xml otherwise, so a test must remove the compiled file before it can read
// the layout again. Results are compared as the element lists of Arbol_Elementos, which outlive
// the harness they came from. Damaged bytes go the same way, and there the harness's messages are
// checked as well.
std::vector<char> Compila(TPDAUIEngineElementPage& p) {
    TFicheroKVXdatos w(ABRE_ESCRITURA | ABRE_BINARIO, 4096);
    p.WriteCompiled(w);
    int n = 0;
    // The buffer passes to the caller with its length in n; it is copied into the vector and then
    // freed with delete[].
    char* d = w.Cierra_Retornando_Ptr(n);
    std::vector<char> v(d, d + n);
    delete[] d;
    return v;
}

class UiCompilada : public UiElementosBase {
  protected:
    void SetUp() override {
        UiElementosBase::SetUp();
        raiz = fs::temp_directory_path() / ("quorv_cpage_" + std::to_string(::getpid()));
        fs::remove_all(raiz);
        fs::create_directories(raiz);
        // The tests write and delete pages in the skin, so they work on a copy and leave the
        // fixture as it is.
        fs::copy(fs::path(QUORV_SKINS_PRUEBA) / "elemtest", raiz / "elemtest");
    }
    void TearDown() override {
        UiElementosBase::TearDown();
        fs::remove_all(raiz);
    }
    // Makes a new harness on the temporary copy. The scale is a parameter because one record must
    // read back properly at several scales.
    void Arranca_En(float escala) {
        h = std::make_unique<UiHarness>(240, 320);
        std::string error;
        ASSERT_TRUE(h->CargaSkin(raiz.string(), "elemtest", "", escala, false, false, error)) << error;
    }
    void Guarda(const std::vector<char>& v, const char* nombre = "elemtest.cpage") {
        // Binary mode keeps the bytes as they are, and the unnamed stream closes at the end of the
        // statement, so the file is complete before a page is opened. An empty vector gives an
        // empty file.
        std::ofstream(raiz / "elemtest" / nombre, std::ios::binary).write(v.data(), static_cast<std::streamsize>(v.size()));
    }
    // The fixture page compiled at scale 1.0.
    std::vector<char> Compilada() {
        Arranca_En(1.0f);
        TPaginaLayout* p = h->MuestraLayout("elemtest");
        auto v = Compila(*p);
        // The harness goes before the caller starts its own; the bytes are a copy and do not
        // depend on it.
        h.reset();
        return v;
    }
    fs::path raiz;
};

}  // namespace

TEST_F(UiCompilada, TheCompiledPageReadsBackToTheTreeOfItsLayout) {
    const std::vector<char> v = Compilada();
    // The record was made at scale 1.0, yet it must also give the tree that the XML gives at 2.0.
    // Lengths already scaled when written would show here.
    for (float escala : {1.0f, 2.0f}) {
        Arranca_En(escala);
        TPaginaLayout* xml = h->MuestraLayout("elemtest");
        const auto arbol_xml = Arbol_Elementos(*xml);
        // The source name tells which file was opened, with .xml for the layout and without it for
        // the compiled page. Without these checks the test could compare the XML with itself.
        EXPECT_EQ(xml->sourceName, "elemtest.xml");
        h.reset();
        Guarda(v);
        Arranca_En(escala);
        TPaginaLayout* c = h->MuestraLayout("elemtest");
        EXPECT_EQ(c->sourceName, "elemtest");
        EXPECT_TRUE(h->Mensajes().empty());
        const auto arbol = Arbol_Elementos(*c);
        // Both lists must be equally long before they are walked with one index.
        ASSERT_EQ(arbol.size(), arbol_xml.size()) << escala;
        for (size_t i = 0; i < arbol.size(); ++i) EXPECT_EQ(arbol[i], arbol_xml[i]) << escala;
        h.reset();
        // Removed so that the next scale starts from the XML again.
        fs::remove(raiz / "elemtest" / "elemtest.cpage");
    }
}

TEST_F(UiCompilada, DamagedRecordsGiveTheirMessageAndKeepWhatWasRead) {
    const std::vector<char> v = Compilada();
    struct {
        const char* caso;
        std::vector<char> bytes;
        const char* mensaje;
        // Whether elements read before the damage must still be on the page. They are when the
        // last byte is wrong or the second half is missing, but an empty file has none to keep.
        bool con_hijos;
    } casos[] = {
        {"last byte x", v, "Open page: Error opening page, last byte must be '_'.", true},
        {"cut", std::vector<char>(v.begin(), v.begin() + static_cast<long>(v.size() / 2)),
         "Open page: Error opening page, the compiled page is cut.", true},
        {"empty", {}, "Open page: Error opening page, the compiled page is cut.", false},
    };
    // Everything before the closing '_' is intact, so the whole tree is read and only the end
    // check fails.
    casos[0].bytes.back() = 'x';
    for (auto& c : casos) {
        Guarda(c.bytes);
        Arranca_En(1.0f);
        TPaginaLayout* p = h->MuestraLayout("elemtest");
        ASSERT_EQ(h->Mensajes().size(), 1u) << c.caso;
        EXPECT_EQ(h->Mensajes()[0], c.mensaje) << c.caso;
        EXPECT_EQ(p->GetNumChildren() > 0, c.con_hijos) << c.caso;
        // What was read is laid out and painted.
        EXPECT_EQ(p->width, 240);
        h.reset();
    }
}

TEST_F(UiCompilada, CountsDepthAndTagsFromTheFileAreChecked) {
    Arranca_En(1.0f);
    // An empty page: its child count is the 32-bit value before the page part (three booleans,
    // the transition and the terminator).
    TPDAUIEngineElementPage vacia;
    vacia.Load(&E(), nullptr, nullptr, nullptr);
    const std::vector<char> cero = Compila(vacia);
    // Counted from the end: 8 bytes of page part, then the 4 of the count itself, so the count
    // starts 12 bytes before the end.
    const size_t cuenta = cero.size() - 8 - 4;
    // Starting from -1, a result of 0 can only have come from the bytes, which supports the
    // computed offset.
    int32_t n = -1;
    // memcpy because the count need not lie on a 4-byte boundary.
    std::memcpy(&n, cero.data() + cuenta, 4);
    ASSERT_EQ(n, 0);
    TPDAUIEngineElementPage p;
    p.Load(&E(), nullptr, nullptr, nullptr);
    p.AddChild(new TPDAUIEngineElementCanvas(), nullptr, nullptr);
    const std::vector<char> uno = Compila(p);
    // Writes a false child count into a copy of the empty page, leaving the original for the next
    // case. The file then promises children that it does not hold.
    auto con_cuenta = [&](uint32_t c) {
        std::vector<char> b = cero;
        std::memcpy(b.data() + cuenta, &c, 4);
        return b;
    };
    // 300 nested boxes written in code; the reader stops at its nesting limit.
    TPDAUIEngineElementPage hondo;
    hondo.Load(&E(), nullptr, nullptr, nullptr);
    TPDAUIEngineElementBox* padre = &hondo;
    // Each new box goes into the one before, so the chain hangs from the page and is released with
    // it.
    for (int i = 0; i < 300; ++i) {
        auto* b = new TPDAUIEngineElementBox();
        padre->AddChild(b, nullptr, nullptr);
        padre = b;
    }
    std::vector<char> desconocido = uno;
    const char* tag = "canvas";
    // Finds the tag in the bytes so that its last letter can be changed: canvas becomes canvaz.
    // The length stays the same, so everything after it keeps its place.
    auto at = std::search(desconocido.begin() + 1, desconocido.end(), tag, tag + 6);
    ASSERT_NE(at, desconocido.end());
    *(at + 5) = 'z';
    struct {
        const char* caso;
        std::vector<char> bytes;
        const char* mensaje;
    } casos[] = {
        {"count 2^31", con_cuenta(0x80000000u), "Open page: Error opening page, child count beyond the data."},
        {"count beyond", con_cuenta(0x7FFFFFFFu), "Open page: Error opening page, child count beyond the data."},
        {"300 levels", Compila(hondo), "Open page: Error opening page, boxes nested too deep."},
        {"unknown tag", desconocido, "Open page: Error opening page, unknown element 'canvaz'."},
    };
    // All the records are compiled by now; the harness whose engine the pages were loaded with is
    // no longer needed.
    h.reset();
    for (auto& c : casos) {
        Guarda(c.bytes);
        Arranca_En(1.0f);
        TPaginaLayout* pg = h->MuestraLayout("elemtest");
        ASSERT_EQ(h->Mensajes().size(), 1u) << c.caso;
        EXPECT_EQ(h->Mensajes()[0], c.mensaje) << c.caso;
        EXPECT_EQ(pg->width, 240);
        h.reset();
    }
}

TEST_F(UiCompilada, ALayoutNestsNoDeeperThanTheLimit) {
    std::string xml = "<page>";
    for (int i = 0; i < 300; ++i) xml += "<box>";
    for (int i = 0; i < 300; ++i) xml += "</box>";
    xml += "</page>";
    std::ofstream(raiz / "elemtest" / "hondo.xml") << xml;
    Arranca_En(1.0f);
    TPaginaLayout* p = h->MuestraLayout("hondo");
    int niveles = 0;
    // Follows first children down and counts the elements that have a child. The page counts as
    // one level, and the innermost box kept, being empty, does not.
    for (TPDAUIEngineElement* e = p; e && e->GetNumChildren() > 0; e = e->GetChildAt(0)) ++niveles;
    EXPECT_EQ(niveles, kMaxAnidamientoCajas);
    // Boxes beyond the limit in a layout are dropped without a message, whereas a compiled page
    // nested too deep reports one.
    EXPECT_TRUE(h->Mensajes().empty());
}

// Loading the XML reverses the children, so b comes first. The compiled page must hold that order
// with the plain vertical kind; if it were read as inverted again, the order would turn back to a,
// b.
TEST_F(UiCompilada, AVerticalInvertedBoxKeepsItsOrderThroughACompiledPage) {
    std::ofstream(raiz / "elemtest" / "invertida.xml")
        << "<page><box id=\"inv\" layout=\"VerticalInverted\"><label id=\"a\"/><label id=\"b\"/></box></page>";
    Arranca_En(1.0f);
    TPaginaLayout* p = h->MuestraLayout("invertida");
    auto* inv = dynamic_cast<TPDAUIEngineElementBox*>(p->FindElementByName("inv", true));
    ASSERT_NE(inv, nullptr);
    ASSERT_EQ(inv->GetNumChildren(), 2);
    EXPECT_EQ(inv->GetChildAt(0)->name, "b");
    const auto v = Compila(*p);
    h.reset();
    Guarda(v, "invertida.cpage");
    Arranca_En(1.0f);
    TPaginaLayout* c = h->MuestraLayout("invertida");
    auto* leida = dynamic_cast<TPDAUIEngineElementBox*>(c->FindElementByName("inv", true));
    ASSERT_NE(leida, nullptr);
    EXPECT_EQ(leida->layout, kLayoutVertical);
    EXPECT_EQ(leida->GetChildAt(0)->name, "b");
    EXPECT_EQ(leida->GetChildAt(1)->name, "a");
}

// Every element of the lists, text, track bar, tab and repeater families writes what it reads: their
// fixture pages read back from their compiled records to the same trees and the same selections.
TEST_F(UiCompilada, TheListTextTabAndTrackBarPagesReadBackFromTheirCompiledRecords) {
    for (const char* nombre : {"listtest", "texttest", "combotest", "trackbartest", "tabtest", "imagenes"}) {
        SCOPED_TRACE(nombre);
        Arranca_En(1.0f);
        TPaginaLayout* xml = h->MuestraLayout(nombre);
        // Selects something other than the first entry, so that a selection lost on the way would
        // be noticed. Pages without a repeater or a tab box skip these steps.
        if (auto* r = xml->FindElementByName("repetidor", false)) dynamic_cast<TPDAUIEngineElementRepeater*>(r)->selectedIndex = 2;
        if (auto* t = dynamic_cast<TPDAUIEngineElementTabBox*>(xml->FindElementByName("pestanas", false))) {
            t->SelectTab(1);
            // Same size, but it lays the page out again: the tab page just selected needs its
            // places before the tree is recorded.
            xml->SetBounds(0, 0, xml->width, xml->height);
        }
        const auto arbol_xml = Arbol_Elementos(*xml);
        const std::vector<char> v = Compila(*xml);
        h.reset();
        Guarda(v, (std::string(nombre) + ".cpage").c_str());
        Arranca_En(1.0f);
        TPaginaLayout* c = h->MuestraLayout(nombre);
        // Without the .xml ending, the name shows that the compiled record was read.
        EXPECT_EQ(c->sourceName, nombre);
        EXPECT_TRUE(h->Mensajes().empty());
        EXPECT_EQ(Arbol_Elementos(*c), arbol_xml);
        if (auto* r = c->FindElementByName("repetidor", false)) {
            EXPECT_EQ(dynamic_cast<TPDAUIEngineElementRepeater*>(r)->GetSelectedIndex(), 2);
        }
        if (auto* t = dynamic_cast<TPDAUIEngineElementTabBox*>(c->FindElementByName("pestanas", false))) {
            EXPECT_EQ(t->GetSelectedIndex(), 1);
        }
        h.reset();
        fs::remove(raiz / "elemtest" / (std::string(nombre) + ".cpage"));
    }
}

// The picture boxes' display modes go through a compiled page, after the page's last byte, so that
// a page without them is written as before and a page compiled before them still reads whole.
TEST_F(UiCompilada, ThePictureBoxesDisplayModesGoThroughACompiledPageAndOlderPagesStillRead) {
    // Gives an empty list when the box is missing or of another type, so the comparison with two
    // modes fails instead of following a null pointer.
    auto modos = [](TPDAUIEngineElementPage& p, const char* nombre) {
        auto* c = dynamic_cast<TPDAUIEngineElementImageBox*>(p.FindElementByName(nombre, true));
        return c ? std::vector<int32_t>{c->displayMode[0], c->displayMode[1]} : std::vector<int32_t>{};
    };
    Arranca_En(1.0f);
    TPaginaLayout* xml = h->MuestraLayout("imagenes");
    const auto arbol_xml = Arbol_Elementos(*xml);
    // Compiled before any mode is set; this is the plain record that the one with modes must begin
    // with.
    const std::vector<char> sin_modos = Compila(*xml);
    dynamic_cast<TPDAUIEngineElementImageBox*>(xml->FindElementByName("caja", true))->displayMode[0] = 9;
    dynamic_cast<TPDAUIEngineElementImageBox*>(xml->FindElementByName("caja", true))->displayMode[1] = 2;
    // Only the second mode is set on this box, and none on lista, so a mode stored in the wrong
    // place or under the wrong box would be seen.
    dynamic_cast<TPDAUIEngineElementImageBox*>(xml->FindElementByName("animada", true))->displayMode[1] = 9;
    const std::vector<char> con_modos = Compila(*xml);
    h.reset();
    // Without modes the file ends at the page's last byte; with them, the page's record is the same
    // and the modes follow it.
    ASSERT_FALSE(sin_modos.empty());
    EXPECT_EQ(sin_modos.back(), '_');
    ASSERT_GT(con_modos.size(), sin_modos.size());
    EXPECT_TRUE(std::equal(sin_modos.begin(), sin_modos.end(), con_modos.begin()));

    // The page compiled before the modes were kept: read whole, its boxes without a mode.
    std::ifstream antigua(std::string(QUORV_COMPILADAS_PRUEBA) + "/imagenes.cpage", std::ios::binary);
    // The extra parentheses make this a variable; without them the line would declare a function.
    const std::vector<char> vieja((std::istreambuf_iterator<char>(antigua)), std::istreambuf_iterator<char>());
    // A file that cannot be opened gives an empty vector, so the test stops here and not in a
    // confusing read further on.
    ASSERT_FALSE(vieja.empty());
    struct {
        const char* caso;
        const std::vector<char>& bytes;
        std::vector<int32_t> caja, lista, animada;
    } casos[] = {
        {"compiled before", vieja, {0, 0}, {0, 0}, {0, 0}},
        {"without modes", sin_modos, {0, 0}, {0, 0}, {0, 0}},
        {"with modes", con_modos, {9, 2}, {0, 0}, {0, 9}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Guarda(c.bytes, "imagenes.cpage");
        Arranca_En(1.0f);
        TPaginaLayout* p = h->MuestraLayout("imagenes");
        EXPECT_EQ(p->sourceName, "imagenes");
        EXPECT_TRUE(h->Mensajes().empty());
        // The tree is the same in all three cases, so modes that follow the page must not disturb
        // what was read from it.
        EXPECT_EQ(Arbol_Elementos(*p), arbol_xml);
        EXPECT_EQ(modos(*p, "caja"), c.caja);
        EXPECT_EQ(modos(*p, "lista"), c.lista);
        EXPECT_EQ(modos(*p, "animada"), c.animada);
        h.reset();
    }

    // Modes naming a box the page does not have: the page reads, with the message.
    std::vector<char> dano = con_modos;
    // The modes begin where the plain page ends, so the offset starts from its size and goes past
    // the name displayModes before the byte is changed.
    dano[sin_modos.size() + 2 + std::strlen("displayModes") + 1 + 4] = 40;
    Guarda(dano, "imagenes.cpage");
    Arranca_En(1.0f);
    TPaginaLayout* p = h->MuestraLayout("imagenes");
    ASSERT_EQ(h->Mensajes().size(), 1u);
    EXPECT_EQ(h->Mensajes()[0], "Open page: Error opening page, the display modes after the page are damaged.");
    // Damage after the page costs the modes alone; the elements are all there as before.
    EXPECT_EQ(Arbol_Elementos(*p), arbol_xml);
    h.reset();
    fs::remove(raiz / "elemtest" / "imagenes.cpage");
}
