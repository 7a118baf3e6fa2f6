/*
 * Holds command lists as trees of owned items, reads them from "cxml" files, writes them back and
 * keeps the engine's own set of them. Reading tries several places in turn and may merge newer
 * default items into the user's copy. Items that the conditions or the advanced level filter out
 * are kept aside as XML, each tied to the visible item before it, and writing puts them back
 * there. Those ties are plain pointers into the list, so code that deletes or replaces items must
 * move them too.
 */
#include "settings/menus/vector_comandas.h"

#include <cstring>
#include <memory>

#include "base/files/fitx_utils.h"
#include "base/xml/item_xml.h"
#include "base/xml/parser_xml.h"
#include "settings/config/config.h"
#include "settings/menus/condiciones.h"
#include "settings/menus/version_programa.h"

namespace {

constexpr int kTipoMenuEngine = 2;

bool Nombre_Es(const TItemXML& n, const char* nombre) {
    return std::strcmp(n.nombre.c_str(), nombre) == 0;
}

int Nivel_Avanzado() {
    TConfig* c = Config();
    return c ? static_cast<int>(c->Advanced_Level) : 0;
}

// A level of 0 or more admits values from 0 up to it, a negative level only its equal: level 2
// admits 0, 1 and 2 but not 3 or -1, and level -1 admits just -1.
bool Nivel_Valido(int a, int nivel) {
    return nivel >= 0 ? a >= 0 && a <= nivel : a == nivel;
}

}  // namespace

// ---- TItemComanda --------------------------------------------------------------------------------

TItemComanda::~TItemComanda() {
    delete sub;
}

// Only command and parameter count, so searches and merges match an item whose name, key or icon
// differs.
bool TItemComanda::operator==(const TItemComanda& o) const {
    return comanda == o.comanda && std::strcmp(parametro.c_str(), o.parametro.c_str()) == 0;
}

TItemComanda& TItemComanda::operator=(const TItemComanda& o) {
    if (this == &o) return *this;
    comanda = o.comanda;
    tecla = o.tecla;
    nombre = o.nombre;
    parametro = o.parametro;
    defecto = o.defecto;
    datos_usuario = o.datos_usuario;
    icono = o.icono;
    vista = o.vista;
    inverso = o.inverso;
    nivel = o.nivel;
    delete sub;
    sub = nullptr;
    if (o.sub) {
        // The list's assignment appends to what it already holds, so the copy starts from a new,
        // empty list.
        sub = new TVectorComandas();
        *sub = *o.sub;
    }
    return *this;
}

DString TItemComanda::Nombre() const {
    if (!nombre.IsEmpty()) return nombre;
    DString t;
    NomComanda(comanda, t);
    return t;
}

TVectorComandas& TItemComanda::Crea_Sub() {
    if (!sub) sub = new TVectorComandas();
    return *sub;
}

// The proto and adv values go back to the caller, which decides whether the item is shown; both
// are 0 when the node lacks them. Only a failing submenu makes the reading fail.
bool TItemComanda::Lee_XML(const TItemXML& nodo, DString& error, int& proto, int& adv) {
    proto = 0;
    adv = 0;
    for (int i = 0; i < nodo.Num_Hijos(); ++i) {
        if (!nodo.Existe_Hijo(i)) continue;
        const TItemXML& h = *nodo.Hijo(i);
        const int v = CDString(h.valor.c_str()).atoi();
        if (Nombre_Es(h, "name")) {
            nombre = h.valor;
        } else if (Nombre_Es(h, "command")) {
            comanda = v;
        } else if (Nombre_Es(h, "param")) {
            parametro = h.valor;
        } else if (Nombre_Es(h, "icon")) {
            icono = h.valor;
        } else if (Nombre_Es(h, "view")) {
            vista = h.valor;
        } else if (Nombre_Es(h, "proto")) {
            proto = v;
        } else if (Nombre_Es(h, "adv")) {
            adv = v;
            // Also kept in the item, so that Guarda_XML can write it back.
            nivel = v;
        } else if (Nombre_Es(h, "shortcut")) {
            tecla = v;
        } else if (Nombre_Es(h, "inverse")) {
            inverso = v != 0;
        } else if (Nombre_Es(h, "Submenu") && !h.leido_atributo) {
            // An existing submenu is reused, and reading empties it first: with two "Submenu"
            // elements the second replaces the first.
            if (!Crea_Sub().Lee_Vector_XML(h, error)) return false;
        }
    }
    return true;
}

bool TItemComanda::Guarda_XML(TItemXML& nodo) const {
    // The item's own name is written, not the one Nombre() takes from the command, so an unnamed
    // item stays unnamed in the file.
    if (!nombre.IsEmpty()) nodo.Anyade_Item("name", nombre.c_str());
    nodo.Anyade_Item_Int("command", comanda);
    if (!parametro.IsEmpty()) nodo.Anyade_Item("param", parametro.c_str());
    if (!icono.IsEmpty()) nodo.Anyade_Item("icon", icono.c_str());
    if (!vista.IsEmpty()) nodo.Anyade_Item("view", vista.c_str());
    if (tecla != 0) nodo.Anyade_Item_Int("shortcut", tecla);
    if (inverso) nodo.Anyade_Item_Int("inverse", 1);
    if (nivel != 0) nodo.Anyade_Item_Int("adv", nivel);
    if (sub) sub->Guarda_Vector_XML(*nodo.Nuevo_Hijo("Submenu"));
    return true;
}

// ---- TVectorComandas: the list ------------------------------------------------------------------

TVectorComandas::TVectorComandas(const char* fichero, int tipo) : fichero_(fichero), tipo_(tipo) {}

TVectorComandas::~TVectorComandas() {
    Vacia();
}

void TVectorComandas::Libera_Ocultos() {
    for (TOculto& o : ocultos_) delete o.nodo;
    ocultos_.clear();
}

void TVectorComandas::Vacia() {
    for (TItemComanda* i : items_) delete i;
    items_.clear();
    Libera_Ocultos();
}

// Hands the hidden items tied to one item over to another, or to the top of the list when nueva is
// null. It must run before the item is deleted, or their anchors would dangle.
void TVectorComandas::Quita_Ancla(const TItemComanda* item, const TItemComanda* nueva) {
    for (TOculto& o : ocultos_)
        if (o.ancla == item) o.ancla = nueva;
}

int TVectorComandas::Busca(TComandasQuorvGPS comanda) const {
    for (int i = 0; i < Numero(); ++i)
        if (items_[i]->comanda == comanda) return i;
    return -1;
}

int TVectorComandas::Busca(const TItemComanda& item) const {
    for (int i = 0; i < Numero(); ++i)
        if (*items_[i] == item) return i;
    return -1;
}

// Searches with a probe item, so the parameter must match as well as the command. The result is 0
// both for a missing item and for one without a key.
int TVectorComandas::Busca_Tecla_Comm(TComandasQuorvGPS comanda, const char* parametro) const {
    TItemComanda k(comanda);
    if (parametro) k.parametro = parametro;
    int i = Busca(k);
    return i < 0 ? 0 : items_[i]->tecla;
}

TItemComanda* TVectorComandas::Anyade_Comanda(TComandasQuorvGPS comanda, bool defecto, const char* nombre,
                                              const char* parametro, const char* icono, int pos, bool extra) {
    auto* it = new TItemComanda(comanda);
    it->defecto = defecto;
    if (nombre) it->nombre = nombre;
    if (parametro) it->parametro = parametro;
    if (icono) it->icono = icono;
    it->extra = extra;
    // At most one item is the default: the old mark is cleared before the new item joins the list.
    if (defecto)
        for (TItemComanda* o : items_) o->defecto = false;
    // In a list of 3, pos 0 to 2 inserts before that item, while -1 or 3 appends. The list owns
    // the item; the caller gets the pointer only to fill it in.
    if (pos < 0 || pos >= Numero())
        items_.push_back(it);
    else
        items_.insert(items_.begin() + pos, it);
    return it;
}

void TVectorComandas::Anyade_Comanda_norep(TComandasQuorvGPS comanda) {
    if (Busca(comanda) < 0) Anyade_Comanda(comanda);
}

bool TVectorComandas::Elimina_Comanda(TComandasQuorvGPS comanda) {
    // Goes from the end, so among repeated commands the last one is removed, one per call.
    for (int i = Numero() - 1; i >= 0; --i) {
        if (items_[i]->comanda != comanda) continue;
        // Hidden items that followed this one now follow its predecessor, which keeps their place
        // in the file.
        Quita_Ancla(items_[i], i > 0 ? items_[i - 1] : nullptr);
        delete items_[i];
        items_.erase(items_.begin() + i);
        return true;
    }
    return false;
}

// Leaves the list alone and returns false when it already has all the group's commands, which
// includes an empty group. Otherwise it gathers the group at the end: the list 1, 2 with the group
// 2, 3 becomes 1, separator, 2, 3. Only the command codes are taken from the group.
bool TVectorComandas::Anyade_Cjto_Comandas(const TVectorComandas& grupo) {
    bool todas = true;
    for (const TItemComanda* g : grupo.items_)
        if (Busca(g->comanda) < 0) todas = false;
    if (todas) return false;
    for (const TItemComanda* g : grupo.items_)
        while (Busca(g->comanda) >= 0) Elimina_Comanda(g->comanda);
    Anyade_Comanda(kComandaSeparador);
    for (const TItemComanda* g : grupo.items_) Anyade_Comanda(g->comanda);
    return true;
}

TItemComanda* TVectorComandas::Anyade_Popup(const char* nombre, TVectorComandas* lista, TComandasQuorvGPS comanda) {
    TItemComanda* it = Anyade_Comanda(comanda, false, nombre);
    // The item takes ownership of the list and deletes it in its destructor, so the caller must
    // pass one made with new and not delete it.
    it->sub = lista;
    return it;
}

void TVectorComandas::Anyade_Vector_Copia(const TVectorComandas& lista) {
    for (const TItemComanda* i : lista.items_) items_.push_back(new TItemComanda(*i));
}

// Replaces the visible items but leaves this list's file name, version and hidden items in place.
void TVectorComandas::Asigna(const TVectorComandas& lista) {
    // The items kept aside follow the item equal to their old anchor, else go first.
    std::vector<TItemComanda> anclas;
    // The anchors are copied by value because the next loop deletes the items they point to. A
    // null anchor still gets a filler entry, so both vectors share the index k.
    for (TOculto& o : ocultos_) anclas.push_back(o.ancla ? *o.ancla : TItemComanda());
    for (TItemComanda* i : items_) delete i;
    items_.clear();
    for (const TItemComanda* o : lista.items_) {
        auto* it = new TItemComanda(o->comanda);
        it->tecla = o->tecla;
        it->nombre = o->nombre;
        it->parametro = o->parametro;
        it->defecto = o->defecto;
        if (o->sub) {
            it->sub = new TVectorComandas();
            it->sub->Asigna(*o->sub);
        }
        items_.push_back(it);
    }
    for (size_t k = 0; k < ocultos_.size(); ++k) {
        // The old pointer is only compared with null here, never followed; the search uses the
        // copy.
        int j = ocultos_[k].ancla ? Busca(anclas[k]) : -1;
        ocultos_[k].ancla = j >= 0 ? items_[j] : nullptr;
    }
}

// Takes over the other list's file and state, but adds its items after those already held. For a
// plain copy the target must be empty.
TVectorComandas& TVectorComandas::operator=(const TVectorComandas& o) {
    if (this == &o) return *this;
    fichero_ = o.fichero_;
    tipo_ = o.tipo_;
    cambiado_ = o.cambiado_;
    version_ = o.version_;
    solo_lectura_ = o.solo_lectura_;
    size_t primero = items_.size();
    Anyade_Vector_Copia(o);
    for (const TOculto& h : o.ocultos_) {
        const TItemComanda* ancla = nullptr;
        // Finds the anchor by position, since the copies lie in the same order behind the old
        // items: with 2 items held before, the other's item 1 is now item 3.
        for (size_t i = 0; i < o.items_.size(); ++i)
            if (o.items_[i] == h.ancla) ancla = items_[primero + i];
        // A hidden item from the top of the other list goes after our last old item, so it still
        // comes right before the copied ones.
        if (!h.ancla && primero > 0) ancla = items_[primero - 1];
        auto* n = new TItemXML();
        h.nodo->Copia(*n);
        n->nombre = h.nodo->nombre;
        ocultos_.push_back({ancla, n});
    }
    return *this;
}

// Returns -1 when no item carries the mark.
TComandasQuorvGPS TVectorComandas::GetComandaDefault() const {
    for (const TItemComanda* i : items_)
        if (i->defecto) return i->comanda;
    return -1;
}

bool TVectorComandas::TieneSubItems() const {
    for (const TItemComanda* i : items_)
        if (i->sub) return true;
    return false;
}

bool TVectorComandas::Verifica_Teclas_Ok(DString& error) const {
    const TItemComanda* malo = nullptr;
    for (const TItemComanda* i : items_) {
        // The modifier bits are masked off first, so key 65 is refused with or without them. The
        // loop does not stop at a hit, so the message names the last offending command.
        int t = i->tecla & ~kModificadorTecla;
        if ((t >= 48 && t <= 57) || (t >= 65 && t <= 90) || (t >= 96 && t <= 105) || t == 112) malo = i;
    }
    if (!malo) return true;
    DString n;
    NomComanda(malo->comanda, n);
    error = "Fast Key file with error, in this command:";
    error += n;
    return false;
}

// ---- reading and writing ------------------------------------------------------------------------

bool TVectorComandas::Lee_Vector_XML(const TItemXML& nodo, DString& error) {
    // The old content goes before anything is read, so after a failure the list holds just the
    // items read up to then; Lee_Seguro clears those.
    Vacia();
    const int nivel = Nivel_Avanzado();
    for (int i = 0; i < nodo.Num_Hijos(); ++i) {
        if (!nodo.Existe_Hijo(i)) continue;
        const TItemXML& h = *nodo.Hijo(i);
        if (!Nombre_Es(h, "Item") || h.leido_atributo) continue;
        auto it = std::make_unique<TItemComanda>();
        int proto = 0, adv = 0;
        if (!it->Lee_XML(h, error, proto, adv)) return false;
        // An item must pass all three tests to be shown. One that fails is stored as an XML copy
        // tied to the last visible item: from A, X, B with X refused, X is tied to A and is later
        // written between A and B.
        if (proto == 0 && Cumple_Condiciones(h) && Nivel_Valido(adv, nivel)) {
            items_.push_back(it.release());
        } else {
            auto* copia = new TItemXML();
            h.Copia(*copia);
            copia->nombre = h.nombre;
            ocultos_.push_back({items_.empty() ? nullptr : items_.back(), copia});
        }
    }
    return true;
}

void TVectorComandas::Guarda_Vector_XML(TItemXML& nodo) const {
    auto ocultos_tras = [&](const TItemComanda* ancla) {
        for (const TOculto& o : ocultos_) {
            if (o.ancla != ancla) continue;
            auto* n = new TItemXML();
            o.nodo->Copia(*n);
            n->nombre = "Item";
            n->atributo = false;
            nodo.Anyade_Hijo(n);
        }
    };
    // A null anchor means that no visible item came before, so these are written first. Items
    // sharing an anchor come out in the order of ocultos_.
    ocultos_tras(nullptr);
    for (const TItemComanda* i : items_) {
        TItemXML* n = nodo.Nuevo_Hijo("Item");
        i->Guarda_XML(*n);
        ocultos_tras(i);
    }
}

bool TVectorComandas::Lee(const char* fichero, DString& error) {
    TStringNomFitx f(fichero);
    if (!f.es_extension("cxml")) {
        error = "Not a menu file: ";
        error += fichero;
        return false;
    }
    TItemXML raiz("Menu");
    TParserXML p;
    if (!p.Lee_Fichero(fichero, raiz, &error)) return false;
    if (!Nombre_Es(raiz, "Menu")) {
        error = "Not a menu file: ";
        error += fichero;
        return false;
    }
    // Kept for the caller, which compares it with the program's version to decide on a merge.
    version_ = raiz.Valor_Hijo("version").atoi();
    return Lee_Vector_XML(raiz, error);
}

// Makes one attempt that leaves nothing behind: after a failed reading the list is empty and the
// version 0, ready for the next place. A file that does not exist returns false without touching
// the error text.
bool TVectorComandas::Lee_Seguro(const TStringNomFitx& f, DString& error) {
    if (!TFitxUtils::Verifica_Existencia_Archivo(f)) return false;
    if (Lee(f.nom_total(), error)) return true;
    Vacia();
    version_ = 0;
    return false;
}

void TVectorComandas::SetNomDefault() {
    if (colocado_ || fichero_.IsEmpty()) return;
    // The flag makes later calls return at once, so the folder is set a single time.
    colocado_ = true;
    if (!fichero_.Path_Absoluto()) fichero_.Set_Path_AppData();
}

TStringNomFitx TVectorComandas::Copia_Skin() const {
    DString skin;
    if (TConfig* c = Config()) skin = c->UISkin_Name.Valor();
    TStringNomFitx r("symbols");
    r.Set_Path_Exe();
    // Each step uses the path built so far as the folder of the next: symbols, skins, the skin's
    // name, then the file.
    r.Set_Path_y_Fitx(r.nom_total(), "skins");
    r.Set_Path_y_Fitx(r.nom_total(), skin.c_str());
    r.Set_Path_y_Fitx(r.nom_total(), fichero_.nom_fitx_ext());
    return r;
}

TStringNomFitx TVectorComandas::Copia_Usuario() const {
    TStringNomFitx r(fichero_);
    r.Cambia_Ext("cxml");
    return r;
}

TStringNomFitx TVectorComandas::Copia_Defecto() const {
    // "ZlMenu_SEA.cxml" gives "ZlMenu_SEA_D.cxml" in the program folder.
    DString n = fichero_.nom_fitx_sinext();
    n += "_D.cxml";
    TStringNomFitx r(n);
    r.Set_Path_Exe();
    return r;
}

// The first place that can be read wins: the skin's copy, the user's, the default, then the stored
// name. The return value tells the result, since the error text may still hold the message of a
// place that failed before another was read.
bool TVectorComandas::Lee(DString& error) {
    Vacia();
    version_ = 0;
    SetNomDefault();
    bool leido = Lee_Seguro(Copia_Skin(), error);
    if (!leido) {
        TStringNomFitx u = Copia_Usuario();
        // Without a user file for the variant, the common one is tried: "ZlMenu2_ONROAD.cxml"
        // falls back to "ZlMenu2.cxml". A "_SEA" name stays as it is.
        if (!TFitxUtils::Verifica_Existencia_Archivo(u)) {
            DString n = u.nom_fitx_ext();
            n.Sustituye("_ONROAD", "", false);
            n.Sustituye("_OFFROAD", "", false);
            u.Set_nom_fitx_ext(n.c_str());
        }
        leido = Lee_Seguro(u, error);
        // Merging saves the list, so it is limited to the user's own copy and skipped for a
        // read-only list.
        if (leido && version_ != kVersionPrograma && !solo_lectura_) Merge_With_New_Default();
    }
    // The stored name with the extension "cgp" is never read: only "cxml" files are menu files.
    if (!leido) leido = Lee_Seguro(Copia_Defecto(), error);
    if (!leido) leido = Lee_Seguro(fichero_, error);
    if (!leido) return false;
    cambiado_ = false;
    return true;
}

void TVectorComandas::Merge_With_New_Default() {
    if (TieneSubItems()) return;
    TVectorComandas d;
    DString error;
    if (!d.Lee_Seguro(Copia_Defecto(), error)) return;
    if (d.TieneSubItems() || d.version_ == 0) return;
    // Merges only when the default is newer than the user's file but not newer than the program:
    // with the program at 5, a default of 5 and a file of 3 merge, and a default of 6 does not.
    if (!(kVersionPrograma >= d.version_ && version_ < d.version_)) return;
    // p is the place of the last default item found or inserted, so a new item lands after its
    // neighbour in the default. With default A, B, C and user A, C, A sets p to 0, B goes in at 1
    // and C is then found at 2.
    int p = -1;
    for (const TItemComanda* i : d.items_) {
        int j = Busca(*i);
        if (j >= 0) {
            p = j;
        } else {
            items_.insert(items_.begin() + (p + 1), new TItemComanda(*i));
            ++p;
        }
    }
    // Saving also stamps the program's version, so the next reading does not merge again.
    GuardaXML();
}

void TVectorComandas::LoadDefault(DString& error) {
    SetNomDefault();
    Vacia();
    version_ = 0;
    bool leido = Lee_Seguro(Copia_Defecto(), error);
    // The user's files are touched only once the default is loaded, so a missing default costs
    // nothing.
    if (!leido || solo_lectura_) return;
    TStringNomFitx cgp(fichero_);
    cgp.Cambia_Ext("cgp");
    TStringNomFitx apartar = TFitxUtils::Existe_Fichero(cgp) ? cgp : Copia_Usuario();
    if (!TFitxUtils::Existe_Fichero(apartar)) return;
    DString bak = apartar.d_str();
    bak += ".bak";
    TStringNomFitx b(bak);
    // One backup is kept per file: an earlier ".bak" is deleted before the move.
    if (TFitxUtils::Existe_Fichero(b)) TFitxUtils::Delete_File(b);
    TFitxUtils::Move_File(apartar, b);
}

bool TVectorComandas::Guarda(const char* fichero) {
    if (solo_lectura_) return false;
    TStringNomFitx f(fichero);
    if (!f.es_extension("cxml")) return false;
    TItemXML raiz("Menu");
    raiz.atributo = false;
    // Stamped before writing, so the list carries the program's version even if the file cannot be
    // saved.
    version_ = kVersionPrograma;
    raiz.Anyade_Item_Int("version", version_);
    Guarda_Vector_XML(raiz);
    TParserXML p;
    p.Set_Cabecera(true);
    DString error;
    return p.Guarda_Fichero(fichero, raiz, &error);
}

bool TVectorComandas::GuardaXML() {
    SetNomDefault();
    return Guarda(Copia_Usuario().nom_total());
}

// ---- the engine's lists -------------------------------------------------------------------------

namespace {
const char* const kFicherosEngine[kNumMenusEngine] = {
    "ZlMenu2_ONROAD.cxml", "ZlMenu2_OFFROAD.cxml", "ZlMenu2_SEA.cxml", "ZlMenu_ONROAD.cxml",
    "ZlMenu_OFFROAD.cxml", "ZlMenu_SEA.cxml",      "ZlKeys.cxml"};

struct TMenusEngine {
    std::unique_ptr<TVectorComandas> l[kNumMenusEngine];
};
TMenusEngine& Menus() {
    // Built at the first call and kept for the rest of the process; the lists inside come and go.
    static TMenusEngine m;
    return m;
}
}  // namespace

// Creates the list on first use without reading it. The index is not checked and must lie between
// 0 and kNumMenusEngine - 1. The reference holds until Libera_Menus_Engine, after which a new call
// gives a new, empty list.
TVectorComandas& Menu_Engine(int i) {
    auto& p = Menus().l[i];
    if (!p) {
        p = std::make_unique<TVectorComandas>(kFicherosEngine[i], kTipoMenuEngine);
        // The key definitions are the keys manager's file.
        p->Set_Solo_Lectura(i == kNumMenusEngine - 1);
    }
    return *p;
}

bool Lee_Menus_Engine(DString& error) {
    bool ok = true;
    // A failure does not stop the loop, so the remaining lists are still read.
    for (int i = 0; i < kNumMenusEngine; ++i)
        if (!Menu_Engine(i).Lee(error)) ok = false;
    return ok;
}

void Reset_Menus_Engine(DString& error) {
    // The read-only key list gets its default in memory as well, but its file is not set aside.
    for (int i = 0; i < kNumMenusEngine; ++i) Menu_Engine(i).LoadDefault(error);
}

void Libera_Menus_Engine() {
    for (auto& p : Menus().l) p.reset();
}
