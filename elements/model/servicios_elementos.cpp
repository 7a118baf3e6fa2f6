/*
 * Connects the element model to services installed from outside and keeps the registry that clears
 * references to dying elements. The message box, the field definitions and the diagnostics each
 * use what was installed, or a fallback when nothing was. An element's destruction reaches the
 * registered instances through Avisa_Elemento_Destruido, and a TRefElemento answers by dropping
 * both its pointer and its registration.
 */
#include "elements/model/servicios_elementos.h"

#include <atomic>
#include <mutex>
#include <vector>

#include "base/monitors/procesos_lentos.h"

namespace {

FuncionMessageBoxEngine g_caja = nullptr;
void* g_caja_contexto = nullptr;

class TCamposXMLVacio : public ICamposXML {
  public:
    bool Obten_Campos(TCampos&, int, int, const char*) override { return false; }
    bool Obten_SubCampos(int, TCampos&, int, int, const char*) override { return false; }
    int Campo_Principal(int, const char*) override { return -1; }
    int Campo_Icono(int, const char*) override { return -1; }
};
TCamposXMLVacio g_campos_vacio;
ICamposXML* g_campos = nullptr;

std::mutex g_instancias_lock;
// Holds no duplicates and owns nothing; after each change the atomic count is set to its size
// under the same lock.
std::vector<TInstanciaApuntada*> g_instancias;
// Read without the lock by every destructor: most runs have no instance yet.
std::atomic<int> g_num_instancias{0};

}  // namespace

void Set_MessageBox_Engine(FuncionMessageBoxEngine f, void* contexto) {
    g_caja = f;
    g_caja_contexto = f ? contexto : nullptr;
}

int MessageBox_Engine(const char* texto, const char* titulo, int estilo) {
    if (!g_caja) return kIDNo;
    return g_caja(g_caja_contexto, texto ? texto : "", titulo ? titulo : "", estilo);
}

void Set_Campos_XML(ICamposXML* c) {
    g_campos = c;
}
ICamposXML& CamposXML() {
    return g_campos ? *g_campos : g_campos_vacio;
}

void Registra_Instancia_Apuntada(TInstanciaApuntada* i) {
    if (!i) return;
    std::lock_guard<std::mutex> l(g_instancias_lock);
    // A duplicate would outlive its removal, since Desregistra_Instancia_Apuntada stops at the
    // first match.
    for (TInstanciaApuntada* x : g_instancias)
        if (x == i) return;
    g_instancias.push_back(i);
    g_num_instancias.store(static_cast<int>(g_instancias.size()));
}

void Desregistra_Instancia_Apuntada(TInstanciaApuntada* i) {
    std::lock_guard<std::mutex> l(g_instancias_lock);
    for (size_t k = 0; k < g_instancias.size(); ++k) {
        if (g_instancias[k] == i) {
            g_instancias.erase(g_instancias.begin() + static_cast<std::ptrdiff_t>(k));
            break;
        }
    }
    g_num_instancias.store(static_cast<int>(g_instancias.size()));
}

void Avisa_Elemento_Destruido(const TElementoGPS* e) {
    if (g_num_instancias.load(std::memory_order_relaxed) == 0) return;
    std::vector<TInstanciaApuntada*> copia;
    {
        std::lock_guard<std::mutex> l(g_instancias_lock);
        // A notified TRefElemento deregisters itself, which takes this same non-recursive mutex,
        // so the calls must wait until it is released.
        copia = g_instancias;
    }
    // Outside the lock: an instance may delete elements of its own while it forgets this one.
    for (TInstanciaApuntada* i : copia) i->Elemento_Destruido(e);
}

void TRefElemento::Set(TElementoGPS* e) {
    if (e == elemento_) return;
    // Registration changes only between null and non-null: moving from one element to another
    // keeps the one already made.
    if (!elemento_) Registra_Instancia_Apuntada(this);
    if (!e) Desregistra_Instancia_Apuntada(this);
    elemento_ = e;
}

void TRefElemento::Elemento_Destruido(const TElementoGPS* e) {
    // The notice walks a copy of the registrations, so forgetting this one here is safe.
    if (e && e == elemento_) Set(nullptr);
}

int Num_Instancias_Apuntadas() {
    return g_num_instancias.load();
}

void Libera_Instancias_Apuntadas() {
    std::lock_guard<std::mutex> l(g_instancias_lock);
    // The references still hold their elements; a later Set(nullptr) on one finds no registration
    // and just stores null.
    g_instancias.clear();
    g_num_instancias.store(0);
}

namespace {
FuncionAvisoElementos g_aviso = nullptr;
}

void Set_Aviso_Elementos(FuncionAvisoElementos f) {
    g_aviso = f;
}

void Avisa_Error_Elementos(int codigo, const char* texto, int tipo) {
    if (g_aviso)
        g_aviso(codigo, texto ? texto : "", tipo);
    else
        Avisa_Error_Global(codigo, texto, tipo);
}
