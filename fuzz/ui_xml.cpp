// The user interface's XML reader: a layout parsed in place, every getter asked of every node with
// the node's own attribute names and a few fixed ones, the attribute texts read as backgrounds,
// borders and shortcuts and painted into a small surface, the tree copied, written and read again.
// Only the sanitizers judge: texts come back with the writer's indentation, so a tree need not read
// back as it was.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "graphics/dc/idc.h"
#include "graphics/dc/imagen_ig.h"
#include "fuzz/fuzz_comun.h"
#include "ui/engine/elements/element_records.h"
#include "ui/engine/resources/resource_manager.h"
#include "ui/engine/skin/skin_settings.h"
#include "ui/engine/xml/ui_xml.h"

namespace {

// Every name finds the same small bitmap with a magenta corner.
class TRecursosFuzz : public TPDAUIEngineResourceManager {
  public:
    TRecursosFuzz() {
        if (b_.Crea(6, -40, 16, 565, nullptr, false)) {
            b_.SetAllPixels(TColorIG(10, 200, 30));
            b_.SetPixel(0, 0, TColoresIG::F_Magenta(), 255);
        }
    }
    TDibIG* GetBitmap(const DString&) override { return &b_; }

  private:
    TDibIG b_;
};

void Registros(const DString& valor, IDC& dc, TRecursosFuzz& recursos) {
    TPDAUIEngineBackground f;
    f.Parse(valor, &recursos);
    f.Paint(dc, TRectIG(2, 3, 30, 29));
    f.offsetX = 5;
    f.Paint(dc, TRectIG(0, 0, 7, 5));
    TPDAUIEngineBorder b;
    b.Parse(valor);
    TRectIG r(1, 1, 31, 31);
    b.DeflateRect(r);
    // Each width is read; their sum (in 64 bits: four large widths overflow an int) is only touched.
    (void)(int64_t{b.GetTopWidth()} + b.GetLeftWidth() + b.GetRightWidth() + b.GetBottomWidth());
    b.Paint(dc, r);
    TPDAUIEngineShortcut s;
    s.Parse(valor);
}

void Recorre(const TPDAUIEngineXml& n, IDC& dc, TRecursosFuzz& recursos) {
    static const char* const kFijos[] = {"id", "width", "padding", "background", "border", "", "="};
    Vector<DString> nombres;
    n.GetAttributeNames(nombres);
    std::vector<std::string> todos(std::begin(kFijos), std::end(kFijos));
    const size_t fijos = todos.size();
    for (int i = 0; i < nombres.Num_Elem(); ++i) todos.push_back(nombres.Elem(i)->c_str());
    for (size_t k = 0; k < todos.size(); ++k) {
        const std::string& a = todos[k];
        const DString v = n.GetAttribute(a.c_str(), "d");
        (void)n.GetAttributeInt(a.c_str(), -7, 1.5f);
        (void)n.GetAttributeInt(a.c_str(), 2147483647, 2.0f);
        (void)n.GetAttributeFloat(a.c_str(), 0.5f);
        (void)n.GetAttributeBool(a.c_str(), true);
        (void)n.GetChildAttribute(a.c_str(), a.c_str(), "d");
        (void)n.GetChild(a.c_str());
        VectorP<TPDAUIEngineXml> lista(10, 10, false);
        n.GetChildren(a.c_str(), lista);
        // The records read what the layout holds, not the defaults asked for absent names.
        if (k >= fijos) Registros(v, dc, recursos);
    }
    VectorP<TPDAUIEngineXml> todos_nodos(10, 10, false);
    n.FindAll(n.name.c_str(), todos_nodos);
    for (int i = 0; i < n.children.Num_Elem(); ++i) Recorre(*n.children.Elem(i), dc, recursos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    ResetPDAUIEngineSkinSettings();
    std::vector<char> texto(reinterpret_cast<const char*>(data), reinterpret_cast<const char*>(data) + size);
    texto.push_back(0);
    TPDAUIEngineXml raiz;
    if (!raiz.Parse(texto.data())) return 0;

    TDibIGrasterizable lienzo;
    TRecursosFuzz recursos;
    if (lienzo.Crea(32, 32)) {
        IDC dc;
        dc.BeginPaint(lienzo);
        Recorre(raiz, dc, recursos);
        dc.EndPaint();
    }

    TPDAUIEngineXml copia;
    copia.CopyTree(raiz);
    (void)copia.Write(0);

    const DString escrito = raiz.Write(0);
    std::vector<char> otra_vez(escrito.c_str(), escrito.c_str() + escrito.strlen());
    otra_vez.push_back(0);
    TPDAUIEngineXml segunda;
    if (!segunda.Parse(otra_vez.data())) return 0;
    (void)segunda.Write(0);
    return 0;
}
