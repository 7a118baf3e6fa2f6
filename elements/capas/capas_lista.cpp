// Layer lists: searches over the layer tree, selection, copies, the top list of a file and the
// shared registry of lists read from external binary layer files.
#include <cstring>

#include "base/services/servicios.h"
#include "elements/capas/capa_polilineas.h"
#include "settings/lang/idioma_gps.h"

namespace {

VectorP<TCapasPolilineasMain>* g_registro = nullptr;
TCapasPolilineasGlobal* g_global = nullptr;

// Every layer of the list and of its sub-lists, depth first; the visitor answers true to stop.
template <class F>
bool Recorre(const TCapasPolilineas& l, F&& f) {
    for (int i = 0; i < l.Num_Capas(); ++i) {
        TCapaPolilineas* c = l.Capa(i);
        if (!c) continue;
        if (f(*c)) return true;
        if (c->subcapas && Recorre(*c->subcapas, f)) return true;
    }
    return false;
}

}  // namespace

// ---- engine-wide objects ------------------------------------------------------------------------------

std::recursive_mutex& Cerrojo_Capas() {
    static std::recursive_mutex m;
    return m;
}

void Capas_Inicia() {
    std::lock_guard<std::recursive_mutex> l(Cerrojo_Capas());
    if (!g_registro) g_registro = new VectorP<TCapasPolilineasMain>(4, 4, true);
    if (!g_global) g_global = new TCapasPolilineasGlobal();
}

void Capas_Libera() {
    std::lock_guard<std::recursive_mutex> l(Cerrojo_Capas());
    delete g_global;
    g_global = nullptr;
    delete g_registro;
    g_registro = nullptr;
}

VectorP<TCapasPolilineasMain>* Registro_Capas() {
    return g_registro;
}

TCapasPolilineasGlobal* CapasPolilineasGlobal() {
    return g_global;
}

// ---- the list element ---------------------------------------------------------------------------------

TCapasPolilineas::TCapasPolilineas(TElementoGPS* padre, uint8_t p) : TElementoGPS(TOG_ListaCapas, padre), poi(p) {}

TCapasPolilineas::~TCapasPolilineas() {
    capas.Vacia();
}

void TCapasPolilineas::Nom__Elemento(DString& texto) {
    texto = poi ? Texto_Idioma(SECCION_MENU, 136) : Texto_Idioma("Mapas", 157);
}

void TCapasPolilineas::Vacia() {
    capas.Vacia();
}

int TCapasPolilineas::ObtenHijos_Adv(VectorP<TElementoGPS>& out, TObtenHijosParams*) {
    for (int i = 0; i < capas.Num_Elem(); ++i)
        if (TCapaPolilineas* c = Capa(i)) out.Inserta(c);
    return out.Num_Elem();
}

bool TCapasPolilineas::Busca_Elemento_GPS(const TElementoGPS& e) const {
    if (&e == this) return true;
    return Recorre(*this, [&](TCapaPolilineas& c) { return &c == &e || (c.subcapas && c.subcapas == &e); });
}

unsigned int TCapasPolilineas::MemoriaUsada() {
    unsigned int m = sizeof(*this) + static_cast<unsigned int>(path_iconos.strlen()) +
                     static_cast<unsigned int>(capas.Capacidad() * sizeof(void*));
    for (int i = 0; i < capas.Num_Elem(); ++i)
        if (TCapaPolilineas* c = Capa(i)) m += c->MemoriaUsada();
    return m;
}

void TCapasPolilineas::Anyade_Capa(TCapaPolilineas* c) {
    c->SetPadre(this);
    capas.Inserta(c);
}

void TCapasPolilineas::Elimina_Capa(int i) {
    capas.Elimina(i);
}

// ---- searches -----------------------------------------------------------------------------------------

void TCapasPolilineas::Todas(VectorP<TCapaPolilineas>& out) const {
    Recorre(*this, [&](TCapaPolilineas& c) {
        out.Inserta(&c);
        return false;
    });
}

TCapaPolilineas* TCapasPolilineas::Busca_Capa_Id(int32_t id) const {
    TCapaPolilineas* r = nullptr;
    Recorre(*this, [&](TCapaPolilineas& c) {
        if (c.id != id) return false;
        r = &c;
        return true;
    });
    return r;
}

int32_t TCapasPolilineas::Busca_Id_Nombre(const char* n, int32_t defecto) const {
    int32_t r = defecto;
    Recorre(*this, [&](TCapaPolilineas& c) {
        if (c.Nombre_Mostrado() != n) return false;
        r = c.id;
        return true;
    });
    return r;
}

TCapasPolilineas* TCapasPolilineas::Lista_Raiz() {
    TCapasPolilineas* l = this;
    for (TElementoGPS* p = padre; p; p = p->GetPadre()) {
        if (p->Tipo_Obj() == TOG_ListaCapas)
            l = static_cast<TCapasPolilineas*>(p);
        else if (p->Tipo_Obj() != TOG_Capa)
            break;
    }
    return l;
}

const TCapasPolilineas* TCapasPolilineas::Lista_Raiz() const {
    return const_cast<TCapasPolilineas*>(this)->Lista_Raiz();
}

int32_t TCapasPolilineas::Nuevo_Id() const {
    VectorP<TCapaPolilineas> todas(64, 64, false);
    Lista_Raiz()->Todas(todas);
    for (int32_t id = 1;; ++id) {
        bool usado = false;
        for (int i = 0; i < todas.Num_Elem() && !usado; ++i) usado = todas[i].id == id;
        if (!usado) return id;
    }
}

int32_t TCapasPolilineas::Busca_o_Crea_Capa(const char* n, bool visible, float escala_max, const uint32_t* color1,
                                            const uint32_t* color2, float opacidad, int32_t id) {
    const int32_t hallado = Busca_Id_Nombre(n, INT32_MIN);
    if (hallado != INT32_MIN) return hallado;
    TCapaPolilineas* c = new TCapaPolilineas(this, 0);
    c->id = id < 0 ? Nuevo_Id() : id;
    c->nombre = n;
    if (color1) c->dia.Color_Linea = TColorIG(*color1);
    if (color2) c->dia.Color_Relleno = TColorIG(*color2);
    c->escala_max = escala_max;
    c->Set_Flag(bVisible, visible);
    c->dia.Alpha_Relleno = static_cast<int16_t>(opacidad * 255.0f);
    Anyade_Capa(c);
    return c->id;
}

void TCapasPolilineas::Selecciona_Capa(const TCapaPolilineas* s) {
    Recorre(*Lista_Raiz(), [&](TCapaPolilineas& c) {
        c.seleccionada = &c == s;
        if (c.seleccionada) c.Set_Flag(bVisible, true);
        return false;
    });
}

int32_t TCapasPolilineas::Id_Seleccionada(bool por_defecto, bool con_subcapas) const {
    for (int i = 0; i < Num_Capas(); ++i) {
        TCapaPolilineas* c = Capa(i);
        if (!c) continue;
        if (c->seleccionada) return c->id;
        if (con_subcapas && c->subcapas) {
            const int32_t s = c->subcapas->Id_Seleccionada(false, true);
            if (s > 0) return s;
        }
    }
    if (!por_defecto) return -1;
    for (int i = 0; i < Num_Capas(); ++i)
        if (TCapaPolilineas* c = Capa(i)) return c->id;
    return 0;
}

void TCapasPolilineas::Recarga_Iconos() {
    for (int i = 0; i < Num_Capas(); ++i) {
        TCapaPolilineas* c = Capa(i);
        if (!c) continue;
        c->Carga_Icono(path_iconos.c_str());
        if (!c->subcapas) continue;
        if (c->subcapas->path_iconos.IsEmpty()) c->subcapas->path_iconos = path_iconos;
        c->subcapas->Recarga_Iconos();
    }
}

void TCapasPolilineas::Copia_De(const TCapasPolilineas& o) {
    Vacia();
    for (int i = 0; i < o.Num_Capas(); ++i) {
        const TCapaPolilineas* c = o.Capa(i);
        if (!c) continue;
        TCapaPolilineas* n = new TCapaPolilineas(this, c->poi);
        n->Copia(*c);
        Anyade_Capa(n);
    }
}

void TCapasPolilineas::Muestra_Todas() {
    Recorre(*this, [](TCapaPolilineas& c) {
        c.mostrada = true;
        return false;
    });
}

uint32_t TCapasPolilineas::Total_Elementos(const TCapaPolilineas& c) {
    uint32_t t = c.num_elementos;
    if (c.subcapas)
        for (int i = 0; i < c.subcapas->Num_Capas(); ++i)
            if (const TCapaPolilineas* s = c.subcapas->Capa(i)) t += Total_Elementos(*s);
    return t;
}

float TCapasPolilineas::Escala_Maxima() const {
    float m = 1e-7f;
    const bool negativa = Recorre(*this, [&](TCapaPolilineas& c) {
        if (c.escala_max < 0) return true;
        if (c.escala_max > m) m = c.escala_max;
        return false;
    });
    return negativa ? -1.0f : m;
}

bool TCapasPolilineas::Ids_En_Rango(int32_t minimo, int32_t maximo) const {
    return !Recorre(*this, [&](TCapaPolilineas& c) { return c.id < minimo || c.id > maximo; });
}

bool TCapasPolilineas::Tiene_Transparencias() {
    return Recorre(*this, [](TCapaPolilineas& c) {
        return (c.dia.Alpha_Relleno >= 1 && c.dia.Alpha_Relleno <= 254) ||
               (c.noche.Alpha_Relleno >= 1 && c.noche.Alpha_Relleno <= 254);
    });
}

void TCapasPolilineas::Obten_Capas_POI(VectorP<TCapaPolilineas>& out, bool solo_raiz) {
    if (solo_raiz) {
        for (int i = 0; i < Num_Capas(); ++i) {
            TCapaPolilineas* c = Capa(i);
            if (c && c->nombre.d_str() == "POIs") {
                out.Inserta(c);
                return;
            }
        }
        return;
    }
    if (nombre.d_str() == "POI no seleccionable") return;
    for (int i = 0; i < Num_Capas(); ++i) {
        TCapaPolilineas* c = Capa(i);
        if (!c) continue;
        TCapaPolilineas* p = c->Capa_Padre();
        if (p && p->nombre.d_str() == "POIs") out.Inserta(c);
        if (c->subcapas) c->subcapas->Obten_Capas_POI(out, false);
    }
}

void TCapasPolilineas::Obten_Capas(VectorP<TElementoGPS>& out) {
    ObtenHijos_Adv(out, nullptr);
}

// ---- the language list ------------------------------------------------------------------------------

void TIdiomasCapas::Selecciona() {
    indice = 0;
    DString actual(Nom_Curt_Idioma_Actual());
    actual.A_Mayusculas();
    Vector<DString> v(8, 8);
    codigos.Separa_En_Palabras(",", v, -1, false);
    int n = 0;
    for (int i = 0; i < v.Num_Elem(); ++i) {
        if (!v.Hay_Elem(i) || v[i].IsEmpty()) continue;
        DString c(v[i]);
        c.A_Mayusculas();
        if (c == actual) indice = n;
        ++n;
    }
}

// ---- the top list and the registry -----------------------------------------------------------------

TCapasPolilineasMain::~TCapasPolilineasMain() = default;

bool TCapasPolilineasMain::Tiene_Transparencias() {
    if (transparencias == 255) transparencias = TCapasPolilineas::Tiene_Transparencias() ? 1 : 0;
    return transparencias == 1;
}

bool TCapasPolilineasMain::Libera_Compartida(VectorP<TCapasPolilineasMain>& registro, TCapasPolilineasMain* lista) {
    std::lock_guard<std::recursive_mutex> l(Cerrojo_Capas());
    bool estaba = false;
    for (int i = 0; i < registro.Num_Elem(); ++i) {
        if (!registro.Hay_Elem(i) || registro.Elem(i) != lista) continue;
        estaba = true;
        if (lista->referencias < 2) lista->SetPadre(nullptr);
        --lista->referencias;
    }
    return estaba;
}

void TCapasPolilineasMain::Purga_Registro(VectorP<TCapasPolilineasMain>& registro) {
    std::lock_guard<std::recursive_mutex> l(Cerrojo_Capas());
    for (int i = registro.Num_Elem() - 1; i >= 0; --i) {
        if (!registro.Hay_Elem(i) || registro.Elem(i)->referencias >= 1) continue;
        registro.Elimina(i);
    }
}

// ---- the global list ----------------------------------------------------------------------------------

void TCapasPolilineasGlobal::Vacia() {
    std::lock_guard<std::recursive_mutex> l(Cerrojo_Capas());
    TCapasPolilineas::Vacia();
}

int TCapasPolilineasGlobal::ObtenHijos_Adv(VectorP<TElementoGPS>& out, TObtenHijosParams* params) {
    std::lock_guard<std::recursive_mutex> l(Cerrojo_Capas());
    return TCapasPolilineas::ObtenHijos_Adv(out, params);
}

bool TCapasPolilineasGlobal::Busca_Elemento_GPS(const TElementoGPS& e) const {
    std::lock_guard<std::recursive_mutex> l(Cerrojo_Capas());
    return TCapasPolilineas::Busca_Elemento_GPS(e);
}

unsigned int TCapasPolilineasGlobal::MemoriaUsada() {
    std::lock_guard<std::recursive_mutex> l(Cerrojo_Capas());
    return TCapasPolilineas::MemoriaUsada();
}
