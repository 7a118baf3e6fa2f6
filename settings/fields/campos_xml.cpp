#include "settings/fields/campos_xml.h"

#include <atomic>
#include <cstring>

#include "base/files/fichero_kvx.h"
#include "base/files/nom_fitx.h"
#include "base/xml/item_xml.h"
#include "base/xml/parser_xml.h"

namespace {

constexpr int kTipoMapa = 8;

// The first child of that name, attribute or element; empty when none.
DString Valor(const TItemXML& nodo, const char* nombre) {
    return DString(nodo.Valor_Hijo(nombre).c_str());
}

int Entero(const TItemXML& nodo, const char* nombre) {
    return nodo.Valor_Hijo(nombre).atoi();
}

// Names of the fields defined without an "id": unique for the run.
std::atomic<int> g_auto{1};

}  // namespace

bool Campo_Rechazado_Propiedades(TEnumCampo id) {
    return id == 716 || id == 722 || id == 730 || id == 731;
}

TCamposXML& CamposXML_Global() {
    static TCamposXML g;
    return g;
}

void TCamposXML::Lee_Property(const TItemXML& nodo, TCampos& lista, int tipo_elemento, TCamposTypeXML& def) {
    DString campo = Valor(nodo, "field");
    const int hijos = nodo.Cuenta_Hijos("Property");
    bool orden = Entero(nodo, "sort") != 0;
    bool principal = Entero(nodo, "main") != 0;
    bool icono = Entero(nodo, "icon") != 0;
    TEnumCampo id;
    if (!campo.IsEmpty()) {
        id = CDString(campo.c_str()).atoi();
        if (Campo_Rechazado_Propiedades(id)) return;
    } else {
        DString nombre = Valor(nodo, "name");
        DString registro = Valor(nodo, "id");
        if (registro.IsEmpty()) {
            registro = "Auto::";
            registro << g_auto.fetch_add(1);
        }
        int magnitud = Entero(nodo, "magn");
        int tipo = tipo_elemento;
        if (hijos > 0) {
            magnitud = kMagnitudGrupo;
            tipo = -1;
        }
        id = Registra_Campo(registro.c_str(), nombre.c_str(), magnitud, tipo);
    }
    if (principal) def.campo_principal = id;
    if (icono) def.campo_icono = id;
    TDatosCampo& d = lista.Anyade(id);
    if (orden) d.lista = 1;
    if (hijos == 0) return;
    TCampos& sub = d.GetCampos();
    for (int i = 0; i < nodo.Num_Hijos(); ++i) {
        if (!nodo.Existe_Hijo(i)) continue;
        const TItemXML* h = nodo.Hijo(i);
        if (h->nombre == "Property") Lee_Property(*h, sub, tipo_elemento, def);
    }
}

void TCamposXML::TCamposTypeXML::Lee(const TItemXML& nodo) {
    tipo = Entero(nodo, "type");
    subtipo = Entero(nodo, "stype");
    prefijo_ext = Valor(nodo, "gpxextPref");
    campo_principal = -1;
    campo_icono = -1;
    campos.Vacia();
    for (int i = 0; i < nodo.Num_Hijos(); ++i) {
        if (!nodo.Existe_Hijo(i)) continue;
        const TItemXML* h = nodo.Hijo(i);
        if (h->nombre == "Property") TCamposXML::Lee_Property(*h, campos, tipo, *this);
    }
}

void TCamposXML::Lee_Arbol(const TItemXML& raiz) {
    definiciones_.Vacia();
    int n = raiz.Cuenta_Hijos("ElementProperties");
    if (n > 0) definiciones_.Reserva(n);
    for (int i = 0; i < raiz.Num_Hijos(); ++i) {
        if (!raiz.Existe_Hijo(i)) continue;
        const TItemXML* h = raiz.Hijo(i);
        if (h->nombre != "ElementProperties" || h->leido_atributo) continue;
        auto* d = new TCamposTypeXML();
        definiciones_.Inserta(d);
        d->Lee(*h);
    }
}

void TCamposXML::Carga() {
    if (cargado_) return;
    cargado_ = 1;
    TStringNomFitx nombre("properties.cxml");
    nombre.Set_Path_Exe();
    TItemXML raiz;
    TParserXML p;
    DString error;
    if (!p.Lee_Fichero(nombre.nom_total(), raiz, &error)) return;
    Lee_Arbol(raiz);
}

const TCamposXML::TCamposTypeXML* TCamposXML::Busca_Tipo(int tipo, int subtipo, const char* ext) {
    for (int i = 0; i < definiciones_.Num_Elem(); ++i) {
        const TCamposTypeXML* d = definiciones_.Elem(i);
        if (d->tipo != tipo || d->subtipo != subtipo) continue;
        const char* t = ext ? ext : "";
        if (std::strcmp(d->prefijo_ext.c_str(), t) == 0) return d;
        if (ext && std::strstr(ext, d->prefijo_ext.c_str())) return d;
    }
    return nullptr;
}

bool TCamposXML::Obten_Campos(TCampos& campos, int tipo, int subtipo, const char* ext) {
    Carga();
    const TCamposTypeXML* d = Busca_Tipo(tipo, subtipo, ext);
    if (!d) return false;
    for (int i = 0; i < d->campos.Numero(); ++i) campos.Anyade(d->campos[i].id);
    return true;
}

bool TCamposXML::Obten_SubCampos(const TDatosCampo& campo, TCampos& campos, int tipo, int subtipo,
                                 const char* ext) {
    Carga();
    const TCamposTypeXML* d = Busca_Tipo(tipo, subtipo, ext);
    if (!d) return false;
    for (int i = 0; i < d->campos.Numero(); ++i) {
        const TDatosCampo& c = d->campos[i];
        if (c.id != campo.id) continue;
        if (!c.Hijos()) return false;
        for (int j = 0; j < c.Hijos()->Numero(); ++j) campos.Anyade((*c.Hijos())[j].id);
        return true;
    }
    return false;
}

bool TCamposXML::Obten_Campos_Orden(TCampos& campos, int tipo, int subtipo, const char* ext) {
    Carga();
    const TCamposTypeXML* d = Busca_Tipo(tipo, subtipo, ext);
    if (!d) return false;
    for (int i = 0; i < d->campos.Numero(); ++i) {
        const TDatosCampo& c = d->campos[i];
        if (c.lista) {
            campos.Anyade(c.id);
        } else if (c.Hijos()) {
            for (int j = 0; j < c.Hijos()->Numero(); ++j)
                if ((*c.Hijos())[j].lista) campos.Anyade((*c.Hijos())[j].id);
        }
    }
    return true;
}

int TCamposXML::Campo_Principal(int tipo, int subtipo, const char* ext) {
    Carga();
    const TCamposTypeXML* d = Busca_Tipo(tipo, subtipo, ext);
    return d ? d->campo_principal : -1;
}

int TCamposXML::Campo_Icono(int tipo, int subtipo, const char* ext) {
    Carga();
    const TCamposTypeXML* d = Busca_Tipo(tipo, subtipo, ext);
    return d ? d->campo_icono : -1;
}

bool TCamposXML::Lee_Propiedades(TFicheroKVX& f, DString& error) {
    cargado_ = 1;
    TItemXML nodo;
    TParserXML p;
    if (!p.Lee(f, nodo, &error)) return false;
    auto* d = new TCamposTypeXML();
    definiciones_.Inserta(d);
    d->Lee(nodo);
    d->tipo = kTipoMapa;
    return true;
}

void TCamposXML::Vacia() {
    definiciones_.Vacia();
}
