#include "settings/pages/config_manager.h"

#include <cstring>

#include "base/files/nom_fitx.h"
#include "base/services/servicios.h"
#include "base/xml/item_xml.h"
#include "base/xml/parser_xml.h"
#include "settings/config/config.h"
#include "settings/lang/idioma_gps.h"
#include "settings/menus/condiciones.h"
#include "settings/pages/servicios_paginas.h"
#include "settings/units/unidades.h"

const char* const kOpcionesDefecto =
    "<TConfigManager name=\"\" upok=\"1\"><Property name=\"Select Language\" type=\"4\" extype=\"31\"/>"
    "</TConfigManager>";

namespace {

constexpr int kBasePaginas = 1000;

int Nivel_Avanzado() {
    TConfig* c = Config();
    return c ? static_cast<int>(c->Advanced_Level) : 0;
}

bool Es(const TItemXML& n, const char* nombre) {
    return std::strcmp(n.nombre.c_str(), nombre) == 0;
}

// The attribute's text: "" when absent.
DString Atributo(const TItemXML& n, const char* nombre) {
    for (int i = 0; i < n.Num_Hijos(); ++i)
        if (n.Existe_Hijo(i) && n.Hijo(i)->leido_atributo && Es(*n.Hijo(i), nombre)) return n.Hijo(i)->valor;
    return DString();
}
int Entero(const TItemXML& n, const char* nombre) {
    return CDString(Atributo(n, nombre).c_str()).atoi();
}

void Traduce(DString& t) {
    if (TIdiomaDefGPS* d = IdiomaGPS()) d->Sustituye_Id_Idioma(t);
}

std::vector<DString> Corta(const DString& t, char sep) {
    std::vector<DString> r;
    DString p;
    for (const char* c = t.c_str(); ; ++c) {
        if (*c == sep || *c == 0) {
            if (!p.IsEmpty()) r.push_back(p);
            p = "";
            if (*c == 0) break;
        } else {
            char b[2] = {*c, 0};
            p += b;
        }
    }
    return r;
}

}  // namespace

TConfigManager::TConfigManager(TElementoGPS* padre, IVisorAjustes* visor)
    : TElementoGPS(kTipoPaginaAjustes, padre), visor_(visor), nombre_("Config") {}

TConfigManager::~TConfigManager() = default;

void TConfigManager::Nom__Elemento(DString& texto) {
    texto = nombre_;
}

void TConfigManager::Vacia() {
    opciones_.Vacia();
    paginas_.Vacia();
    orden_.clear();
}

TCampoConfigBase* TConfigManager::Busca_Campo(TEnumCampo campo) const {
    for (int i = 0; i < opciones_.Num_Elem(); ++i)
        if (opciones_.Elem(i)->campo == campo) return const_cast<TCampoConfigBase*>(opciones_.Elem(i));
    for (int i = 0; i < paginas_.Num_Elem(); ++i)
        if (TCampoConfigBase* o = paginas_.Elem(i)->Busca_Campo(campo)) return o;
    return nullptr;
}

bool TConfigManager::Retorna_Val_Campo_Global2(TEnumCampo campo, TValCampo& valor, TParamsRetValCampo& p) {
    TCampoConfigBase* o = Busca_Campo(campo);
    if (!o) return false;
    bool ok = o->Retorna_Valor(valor, p.ConUnidad);
    if (valor.texto.IsEmpty()) Prepara_String_Campo(campo, valor, p);
    return ok;
}

TElementoGPS* TConfigManager::Retorna_Val_Campo_Elemento(TEnumCampo campo) {
    for (int i = 0; i < paginas_.Num_Elem(); ++i)
        if (paginas_.Elem(i)->campo_pagina_ == campo) return paginas_.Elem(i);
    return nullptr;
}

bool TConfigManager::PropsGotoParentOk() {
    return sube_ok_ && GetPadre() != nullptr;
}

int TConfigManager::ObtenHijos_Adv(VectorP<TElementoGPS>& out, TObtenHijosParams*) {
    const int nivel = Nivel_Avanzado();
    for (int i = 0; i < paginas_.Num_Elem(); ++i)
        if (paginas_.Elem(i)->nivel_minimo_ <= nivel) out.Inserta(paginas_.Elem(i));
    return out.Num_Elem();
}

int TConfigManager::TieneHijos() const {
    return paginas_.Num_Elem();
}

bool TConfigManager::Evalua_Visible(const char* expresion) {
    DString e = expresion ? expresion : "";
    if (e.IsEmpty()) return true;
    for (const DString& alternativa : Corta(e, '|')) {
        bool todas = true;
        for (const DString& termino : Corta(alternativa, '&')) {
            const char* t = termino.c_str();
            bool v = true;
            if (std::strcmp(t, "0") == 0) {
                v = false;
            } else if (t[0] == 'i' || t[0] == 's') {
                const char* p = t + 1;
                int n = 0;
                bool digitos = false;
                // A number past any option's stays past it without overflowing the count.
                for (; *p >= '0' && *p <= '9'; ++p, digitos = true)
                    if (n < 100000000) n = n * 10 + (*p - '0');
                bool igual = std::strncmp(p, "==", 2) == 0, distinto = std::strncmp(p, "!=", 2) == 0;
                if (digitos && n >= 1 && n <= opciones_.Num_Elem() && (*p == 0 || igual || distinto)) {
                    TValCampo val;
                    opciones_.Elem(n - 1)->Retorna_Valor(val, false);
                    if (*p == 0) {
                        // The number itself, not truncated: 0.5 counts as set.
                        v = t[0] == 'i' ? val.valor != 0 : !val.texto.IsEmpty();
                    } else {
                        const char* lit = p + 2;
                        bool eq = t[0] == 'i' ? val.AsInteger() == CDString(lit).atoi()
                                              : std::strcmp(val.texto.c_str(), lit) == 0;
                        v = igual ? eq : !eq;
                    }
                }
            }
            if (!v) {
                todas = false;
                break;
            }
        }
        if (todas) return true;
    }
    return false;
}

void TConfigManager::Obten_Campos_Props(TCampos& campos) {
    const int nivel = Nivel_Avanzado();
    for (int k : orden_) {
        if (k >= kBasePaginas) {
            campos.Anyade(paginas_.Elem(k - kBasePaginas)->campo_pagina_);
            continue;
        }
        TCampoConfigBase* o = opciones_.Elem(k);
        TCampoConfigBase* anterior = k > 0 ? opciones_.Elem(k - 1) : nullptr;
        if (!o->Visible(anterior) || !Evalua_Visible(o->visible.c_str()) || nivel < o->nivel) continue;
        TDatosCampo& d = campos.Anyade(o->campo);
        if (!o->rect.IsEmpty()) d.disposicion = o->rect;
    }
}

bool TConfigManager::Campo_Global_Editable(TEnumCampo campo) const {
    TCampoConfigBase* o = Busca_Campo(campo);
    return o ? o->Editable() : true;
}

bool TConfigManager::Modifica_Campo_Global2(TEnumCampo campo, TValCampo& valor, DString&) {
    TCampoConfigBase* o = Busca_Campo(campo);
    return o && o->Modifica_Valor(valor);
}

bool TConfigManager::Get_Lista_Campo(IDCcoord* dc, TEnumCampo campo, VectorP<TValCampo>& lista) {
    TCampoConfigBase* o = Busca_Campo(campo);
    if (!o) return false;
    if (o->Get_Lista(lista)) return true;
    return TElementoGPS::Get_Lista_Campo(dc, campo, lista);
}

TEnumTipoMagnitudes TConfigManager::Magnitud_Campo(TEnumCampo campo) {
    TCampoConfigBase* o = Busca_Campo(campo);
    return o ? o->Magnitud() : ::Magnitud_Campo(campo);
}

int TConfigManager::GetComandaCampo(TEnumCampo campo, DString& texto) {
    TCampoConfigBase* o = Busca_Campo(campo);
    return o ? o->Comanda(texto) : -1;
}

bool TConfigManager::Busca_Elemento_GPS(const TElementoGPS& e) const {
    if (&e == this) return true;
    for (int i = 0; i < paginas_.Num_Elem(); ++i)
        if (paginas_.Elem(i)->Busca_Elemento_GPS(e)) return true;
    return false;
}

bool TConfigManager::PropiedadDeleteable(TEnumCampo campo) {
    TCampoConfigBase* o = Busca_Campo(campo);
    return o && o->Borrable();
}

void TConfigManager::Registra_Campo_Pagina() {
    DString n = "CnfR::";
    n += nombre_;
    campo_pagina_ = Registra_Campo(n.c_str(), nombre_.c_str(), kMagnitudGrupo, -1);
}

bool TConfigManager::Lee_XML(const TItemXML& nodo) {
    nombre_crudo_ = Atributo(nodo, "name");
    DString n = nombre_crudo_;
    Traduce(n);
    if (!n.IsEmpty()) nombre_ = n;
    for (int i = 0; i < nodo.Num_Hijos(); ++i) {
        if (!nodo.Existe_Hijo(i)) continue;
        const TItemXML& h = *nodo.Hijo(i);
        if (h.leido_atributo) continue;
        if (Es(h, "Property")) {
            if (!Cumple_Condiciones(h)) continue;
            TCampoConfigBase* o;
            int extipo = Entero(h, "extype");
            if (extipo != 0) {
                int campo = Entero(h, "campo");
                o = new TCampoConfigRaro(extipo, Entero(h, "aux"), Atributo(h, "name").c_str(), campo != 0 ? campo : -1,
                                         visor_);
            } else {
                int mag = Entero(h, "mag");
                auto* a = new TCampoConfigAdv(Atributo(h, "name").c_str(), Entero(h, "type"), Atributo(h, "c1").c_str(),
                                              Atributo(h, "c2").c_str(), Atributo(h, "c3").c_str(), mag,
                                              Atributo(h, "command").c_str(), visor_);
                const TUnidades* u = Unidades();
                for (int j = 0; j < h.Num_Hijos(); ++j) {
                    if (!h.Existe_Hijo(j) || h.Hijo(j)->leido_atributo || !Es(*h.Hijo(j), "Value")) continue;
                    const TItemXML& v = *h.Hijo(j);
                    int unidad = Entero(v, "unit");
                    if (unidad != 0 && (!u || u->Unidad_Por_Defecto(a->Magnitud()) != unidad)) continue;
                    a->Lee_Valor_XML(v);
                }
                o = a;
            }
            orden_.push_back(opciones_.Num_Elem());
            opciones_.Inserta(o);
            o->visible = Atributo(h, "visible");
            o->nivel = static_cast<uint8_t>(Entero(h, "adv"));
            o->rect = Atributo(h, "rect");
        } else if (Es(h, "TConfigManager")) {
            if (!Cumple_Condiciones(h)) continue;
            auto* p = new TConfigManager(this, visor_);
            bool ok = p->Lee_XML(h);
            orden_.push_back(kBasePaginas + paginas_.Num_Elem());
            paginas_.Inserta(p);
            p->Registra_Campo_Pagina();
            DString upok = Atributo(h, "upok");
            if (!upok.IsEmpty()) p->sube_ok_ = CDString(upok.c_str()).atoi() != 0;
            p->nivel_minimo_ = nivel_minimo_;
            p->id_ = Atributo(h, "id");
            if (!ok) return false;
        }
    }
    return true;
}

bool TConfigManager::Lee_Fichero(DString& error) {
    TItemXML raiz("TConfigManager");
    TParserXML p;
    if (!p.Lee_Fichero(nombre.nom_total(), raiz, &error)) return false;
    if (!Lee_XML(raiz)) {
        error = "Error reading xml options";
        return false;
    }
    return true;
}

bool TConfigManager::Carga_Defecto(DString& error) {
    TItemXML raiz("TConfigManager");
    TParserXML p;
    if (!p.Lee_Str(kOpcionesDefecto, raiz, &error) || !Lee_XML(raiz)) {
        error = "Error reading xml options";
        return false;
    }
    nombre_ = Texto_Idioma("DuvidAZI", 1);
    return true;
}

TConfigManager* TConfigManager::Busca_Seccion(const char* id) {
    for (int i = 0; i < paginas_.Num_Elem(); ++i) {
        TConfigManager* p = paginas_.Elem(i);
        if (std::strcmp(p->id_.c_str(), id ? id : "") == 0) {
            p->sube_ok_ = false;
            p->SetPadre(nullptr);
            return p;
        }
        if (p->paginas_.Num_Elem() > 0)
            if (TConfigManager* r = p->Busca_Seccion(id)) return r;
    }
    return nullptr;
}

IVisorAjustes& TConfigManager::Visor_Ajustes() {
    return visor_ ? *visor_ : Visor_Ajustes_Defecto();
}

TConfigManagerMain::TConfigManagerMain(TElementoGPS* padre, IVisorAjustes* visor) : TConfigManager(padre, visor) {
    nombre.Set_nom_total("options.cxml");
    nombre.Set_Path_Exe();
    sube_ok_ = false;
}

void TConfigManagerMain::Toma_Instantanea() {
    TConfig* c = Config();
    if (!c) return;
    instantanea.datum = c->Datum;
    instantanea.idioma = c->num_idioma;
    instantanea.voz = c->voice;
    instantanea.maximizar = c->WindowsMaximizeMode;
    instantanea.sombreado_dem = c->Sombreado_Todo_DEM;
    instantanea.salto_color_dem = static_cast<int>(static_cast<float>(c->Salto_Color_Todo_DEM));
    instantanea.curvas_nivel_dem = c->Pintar_Curvas_Nivel_DEM;
    instantanea.navegacion_estatica = c->UseStaticNavigation_p;
    instantanea.nivel_avanzado = c->Advanced_Level;
    instantanea.circunferencia_rueda = c->CircunferenciaRueda_p;
    instantanea.pregunta_recalculo = c->AskReRoutingAtStart;
    instantanea.colores_hipsometricos = c->Hypsometric_Colors.Valor();
}
