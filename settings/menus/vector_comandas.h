// Lists of command items: menus, toolbars, context menus and the assignment of keys to commands.
// A list is built in code or read from and written to a ".cxml" file (root "Menu", one "Item" per
// item, "Submenu" for a sub-list). A list that has a file exists in up to three copies: the skin's,
// the default shipped beside the program ("_D"), and the user's saved one; a user's copy of an older
// version gains the new items of the default.
//
// Items that the reading hides (a higher level, a condition that fails, a prototype) are kept aside
// with their place, and a save writes them back where they stood.
#pragma once
#include <vector>

#include "base/files/nom_fitx.h"
#include "base/strings/dstring.h"
#include "settings/commands/comandas.h"

class TItemXML;
class TVectorComandas;

// The modifier bit on top of a key code.
constexpr int kModificadorTecla = 0x2000;

class TItemComanda {
  public:
    TItemComanda() = default;
    explicit TItemComanda(TComandasQuorvGPS c) : comanda(c) {}
    TItemComanda(const TItemComanda& o) { *this = o; }
    virtual ~TItemComanda();

    // Same command and same parameter text (exact).
    bool operator==(const TItemComanda& o) const;
    // Copies command, shortcut, name, parameter, default flag, user data, icon, view, level and
    // inverse flag, and a deep copy of the sub-list.
    TItemComanda& operator=(const TItemComanda& o);
    DString Nombre() const;
    // 'proto' and 'adv' receive the item's "proto" and "adv" attributes.
    bool Lee_XML(const TItemXML& nodo, DString& error, int& proto, int& adv);
    bool Guarda_XML(TItemXML& nodo) const;

    TVectorComandas* Sub() const { return sub; }
    TVectorComandas& Crea_Sub();

    TComandasQuorvGPS comanda = -1;
    int tecla = 0;
    DString nombre;
    DString parametro;
    bool defecto = false;
    int datos_usuario = 0;
    TVectorComandas* sub = nullptr;  // owned
    DString icono;
    DString vista;
    bool inverso = false;
    bool extra = false;
    int nivel = 0;  // the "adv" level read, written back when not 0
};

class TVectorComandas {
  public:
    TVectorComandas() = default;
    TVectorComandas(const char* fichero, int tipo);
    TVectorComandas(const TVectorComandas&) = delete;
    ~TVectorComandas();

    int Numero() const { return static_cast<int>(items_.size()); }
    TItemComanda* operator[](int i) const { return items_[i]; }
    TItemComanda* Item(int i) const { return i >= 0 && i < Numero() ? items_[i] : nullptr; }
    void Vacia();

    int Busca(TComandasQuorvGPS comanda) const;
    int Busca(const TItemComanda& item) const;
    int Busca_Tecla_Comm(TComandasQuorvGPS comanda, const char* parametro) const;
    TItemComanda* Anyade_Comanda(TComandasQuorvGPS comanda, bool defecto = false, const char* nombre = nullptr,
                                 const char* parametro = nullptr, const char* icono = nullptr, int pos = -1,
                                 bool extra = false);
    void Anyade_Comanda_norep(TComandasQuorvGPS comanda);
    bool Elimina_Comanda(TComandasQuorvGPS comanda);
    bool Anyade_Cjto_Comandas(const TVectorComandas& grupo);
    // The item owns the list from then on.
    TItemComanda* Anyade_Popup(const char* nombre, TVectorComandas* lista, TComandasQuorvGPS comanda);
    void Anyade_Vector_Copia(const TVectorComandas& lista);
    void Asigna(const TVectorComandas& lista);
    // Copies file name, kind, changed flag and version and appends deep copies of the items.
    TVectorComandas& operator=(const TVectorComandas& o);
    TComandasQuorvGPS GetComandaDefault() const;
    bool Verifica_Teclas_Ok(DString& error) const;

    bool Lee_Vector_XML(const TItemXML& nodo, DString& error);
    void Guarda_Vector_XML(TItemXML& nodo) const;
    // One file; only the extension "cxml" is read, and its root must be "Menu".
    bool Lee(const char* fichero, DString& error);
    // The search over the copies.
    bool Lee(DString& error);
    // The default copy into the list, and the user's file set aside as ".bak".
    void LoadDefault(DString& error);
    bool Guarda(const char* fichero);
    bool GuardaXML();
    bool Guarda() { return GuardaXML(); }

    const TStringNomFitx& Nombre_Fichero() const { return fichero_; }
    void Set_Nombre_Fichero(const char* f) { fichero_ = f; }
    int Tipo() const { return tipo_; }
    int Version() const { return version_; }
    bool Cambiado() const { return cambiado_; }
    void Set_Cambiado(bool c) { cambiado_ = c; }
    // A list whose file belongs to another part of the program (the keys manager's): it is read but
    // never saved, merged or set aside.
    void Set_Solo_Lectura(bool s) { solo_lectura_ = s; }
    bool Solo_Lectura() const { return solo_lectura_; }
    // The three copies of the list's file.
    TStringNomFitx Copia_Skin() const;
    TStringNomFitx Copia_Usuario() const;
    TStringNomFitx Copia_Defecto() const;
    int Num_Ocultos() const { return static_cast<int>(ocultos_.size()); }
    bool TieneSubItems() const;

  private:
    struct TOculto {
        const TItemComanda* ancla;  // the visible item it follows; null: before the first
        TItemXML* nodo;             // owned copy of the item as read
    };
    void Libera_Ocultos();
    void Quita_Ancla(const TItemComanda* item, const TItemComanda* nueva);
    void SetNomDefault();
    void Merge_With_New_Default();
    bool Lee_Seguro(const TStringNomFitx& f, DString& error);

    std::vector<TItemComanda*> items_;
    std::vector<TOculto> ocultos_;
    TStringNomFitx fichero_;
    int tipo_ = 0;
    bool cambiado_ = false;
    int version_ = 0;
    bool solo_lectura_ = false;
    bool colocado_ = false;
};

// The engine's seven lists, created on first use: the main menus of the on-road, off-road and sea
// modes in two layouts, then the key definitions "ZlKeys.cxml".
constexpr int kNumMenusEngine = 7;
TVectorComandas& Menu_Engine(int i);
// Reads all seven (start-up and a reload); false when any could not be read.
bool Lee_Menus_Engine(DString& error);
// Every list back to its default.
void Reset_Menus_Engine(DString& error);
// Empties the seven lists (engine shut-down; tests).
void Libera_Menus_Engine();
