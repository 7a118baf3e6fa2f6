/*
 * Fills a box with the children of a layout found by the element's type name. Load reads the
 * element's own record and, unless it is already expanded, calls CargaLayout, which tries
 * CargaCompilada and then the XML text. Both routes load the layout's root into this same element
 * through the box's Load, keep its numeric id and set expanded. Problems end in Falla, which needs
 * an engine; CargaLayout and LoadCompiled check for one first.
 */
#include "ui/elements/usercontrol/user_control.h"

#include <cstring>
#include <memory>
#include <vector>

#include "base/files/fichero_kvx.h"
#include "base/files/fichero_kvx_datos.h"
#include "ui/elements/page/page.h"
#include "ui/engine/engine/ui_engine.h"
#include "ui/engine/xml/ui_xml.h"

namespace {

// How many user-control layouts are being loaded, one inside the other, on this thread.
thread_local int g_anidamiento = 0;

// Holds one nesting level for as long as it lives, so each early return of CargaLayout gives the
// level back. A copy would lower the count without having raised it, hence the deleted copies.
class TNivel {
  public:
    TNivel() { ++g_anidamiento; }
    ~TNivel() { --g_anidamiento; }
    TNivel(const TNivel&) = delete;
    TNivel& operator=(const TNivel&) = delete;
};

constexpr size_t kMaxStem = 999;

}  // namespace

TPDAUIEngineElementUserControl::TPDAUIEngineElementUserControl() { tag = "usercontrol"; }

DString TPDAUIEngineElementUserControl::Stem() const {
    const char* t = tag.c_str();
    // "usercontrol/a/b" gives "a/b", since just the first slash counts; a tag without one is used
    // whole.
    const char* barra = std::strchr(t, '/');
    const char* s = barra ? barra + 1 : t;
    const size_t n = std::min(std::strlen(s), kMaxStem);
    return DString(std::string(s, n).c_str());
}

void TPDAUIEngineElementUserControl::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                                          TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    TPDAUIEngineElementBox::Load(e, p, padre, nodo, flujo);
    if (flujo) {
        bool x = expanded;
        *flujo >> x;
        if (!flujo->Error_Lectura()) expanded = x;
    } else if (nodo) {
        expanded = nodo->GetAttributeBool("usercontrolexpanded", expanded);
    }
    // A record written after expansion has the flag set and its children in the box's part, so the
    // layout is not loaded a second time.
    if (!expanded) CargaLayout();
}

void TPDAUIEngineElementUserControl::Falla(const DString& fichero, const DString& motivo) {
    DString m("Error loading ");
    m += fichero;
    m += ": ";
    m += motivo;
    DString donde(fichero);
    donde << " of skin " << engine->skinSettings.name << ": " << motivo;
    engine->Anota_Fallo_Carga(donde);
    engine->ShowErrorMessage(m, DString("Open userControl"));
    engine->Abort();
}

// True means that a page was found, even if it then failed and was reported. CargaLayout therefore
// falls back to XML just when there is no page.
bool TPDAUIEngineElementUserControl::CargaCompilada(const char* nombre, bool completa) {
    TPDAUIEngineResourceManager& rm = page ? page->resourceManager : engine->resourceManager;
    if (!rm.Engine()) rm.SetEngine(engine);
    DString pagina(nombre), error;
    std::unique_ptr<TFicheroKVX> f(rm.OpenCompiledPage(pagina, error));
    if (!f) return false;
    DString fichero(pagina);
    const uint32_t tam = f->FileSize();
    // The size is checked before memory is taken for it and before it is narrowed to int.
    if (tam > static_cast<uint32_t>(kMaxPaginaCompilada)) {
        f->Cierra();
        Falla(fichero, DString("the compiled page is too large."));
        return true;
    }
    std::vector<char> datos(tam);
    const bool leido = tam == 0 || f->LeeBytes(datos.data(), static_cast<int>(tam));
    // The file is closed before the elements load, so nested controls open theirs while this one
    // is no longer held.
    f->Cierra();
    f.reset();
    if (!leido) {
        Falla(fichero, DString("the compiled page was read short."));
        return true;
    }
    TFicheroKVXdatos m(ABRE_LECTURA | ABRE_BINARIO, datos.data(), static_cast<int>(tam));
    char marca = 0;
    DString tipo;
    // The mark and type name are read to move past the record's head; neither is used.
    m >> marca >> tipo;
    DString& error_compilado = PDAUIEngineErrorCompilado();
    // The error text is shared by all compiled loads. Saving and clearing it ties what is found
    // next to this page, and restoring it keeps an outer load's error.
    const DString antes(error_compilado);
    error_compilado = "";
    // The layout's elements join the element that is already counted and bound: its numeric id
    // stays, so the focus to restore and its timers still find it.
    const int id_propio = id;
    if (m.Error_Lectura()) error_compilado = "the compiled page is cut.";
    else if (completa) TPDAUIEngineElementUserControl::Load(engine, page, parent, nullptr, &m);
    else TPDAUIEngineElementBox::Load(engine, page, parent, nullptr, &m);
    if (!completa) {
        id = id_propio;
        expanded = true;
    }
    const DString fallo(error_compilado);
    error_compilado = antes;
    if (!fallo.IsEmpty()) Falla(fichero, fallo);
    return true;
}

void TPDAUIEngineElementUserControl::CargaLayout() {
    if (!engine) return;
    const DString stem = Stem();
    DString fichero(stem);
    fichero += ".xml";
    // The test comes before this load is counted: with 8 levels open, the ninth is refused.
    if (g_anidamiento >= kMaxAnidamientoControles) {
        Falla(fichero, DString("nested too deep"));
        return;
    }
    TNivel nivel;
    if (CargaCompilada(stem.c_str(), false)) return;
    TPDAUIEngineResourceManager& rm = page ? page->resourceManager : engine->resourceManager;
    DString buscado(fichero), error;
    const DString texto = rm.LoadTextResource(buscado, error);
    if (texto.IsEmpty()) {
        Falla(fichero, error);
        return;
    }
    // Parse gets a writable copy with its terminating zero. The buffer is declared before the
    // tree, so it outlives it.
    std::vector<char> buffer(texto.c_str(), texto.c_str() + texto.strlen() + 1);
    TPDAUIEngineXml raiz;
    if (!raiz.Parse(buffer.data())) {
        Falla(fichero, DString("the layout is not well-formed XML."));
        return;
    }
    // The id and class go onto the root before the style sheet is applied, so its rules meet this
    // control's own name and class.
    raiz.SetAttribute("id", name.IsEmpty() ? stem.c_str() : name.c_str());
    raiz.SetAttribute("class", clase.c_str());
    engine->skinSettings.styleSheet.Apply(&raiz);
    const int id_propio = id;
    TPDAUIEngineElementBox::Load(engine, page, parent, &raiz, nullptr);
    id = id_propio;
    expanded = true;
}

void TPDAUIEngineElementUserControl::LoadCompiled(TPDAUIEngine* e, TPDAUIEngineElementPage* p,
                                                  TPDAUIEngineElement* padre, const char* nombre) {
    if (!e || !nombre) return;
    // These are set first because CargaCompilada and Falla work from the members. With no such
    // page, nothing else changes.
    engine = e;
    page = p;
    parent = padre;
    CargaCompilada(nombre, true);
}

void TPDAUIEngineElementUserControl::CopyFrom(const TPDAUIEngineElement& origen) {
    TPDAUIEngineElementBox::CopyFrom(origen);
    if (const auto* o = dynamic_cast<const TPDAUIEngineElementUserControl*>(&origen)) expanded = o->expanded;
}

void TPDAUIEngineElementUserControl::WriteCompiled(TFicheroKVX& f) {
    TPDAUIEngineElementBox::WriteCompiled(f);
    f << expanded;
}

TPDAUIEngineElement* CreaControlUsuarioBase(void*, const char* tag) {
    // The caller receives a new object and must see to its release.
    auto* c = new TPDAUIEngineElementUserControl();
    c->tag = tag ? tag : "usercontrol";
    return c;
}
