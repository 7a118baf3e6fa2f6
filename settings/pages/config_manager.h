// The settings pages: a tree of page elements built from "options.cxml" (or from a built-in
// one-page default), each holding options, that the generic property sheet shows. Every option is a
// registered data field; a page answers the element's field operations by finding the option that
// owns the field and handing over to it.
#pragma once
#include <cstdint>
#include <vector>

#include "base/containers/vector_templates.h"
#include "base/strings/dstring.h"
#include "elements/model/elemento_gps.h"
#include "settings/pages/campo_config.h"

class IVisorAjustes;
class TItemXML;

// The element type of a settings page.
constexpr int kTipoPaginaAjustes = 255;

class TConfigManager : public TElementoGPS {
  public:
    TConfigManager(TElementoGPS* padre, IVisorAjustes* visor);
    ~TConfigManager() override;
    // The viewer the pages store texts and run commands through (the default one when none).
    IVisorAjustes& Visor_Ajustes();

    void Nom__Elemento(DString& texto) override;
    void Vacia() override;
    bool Retorna_Val_Campo_Global2(TEnumCampo campo, TValCampo& valor, TParamsRetValCampo& p) override;
    TElementoGPS* Retorna_Val_Campo_Elemento(TEnumCampo campo) override;
    bool PropsGotoParentOk() override;
    int ObtenHijos_Adv(VectorP<TElementoGPS>& out, TObtenHijosParams* params) override;
    int TieneHijos() const override;
    void Obten_Campos_Props(TCampos& campos) override;
    bool Campo_Global_Editable(TEnumCampo campo) const override;
    bool Modifica_Campo_Global2(TEnumCampo campo, TValCampo& valor, DString& error) override;
    bool Get_Lista_Campo(IDCcoord* dc, TEnumCampo campo, VectorP<TValCampo>& lista) override;
    TEnumTipoMagnitudes Magnitud_Campo(TEnumCampo campo) override;
    int GetComandaCampo(TEnumCampo campo, DString& texto) override;
    bool Busca_Elemento_GPS(const TElementoGPS& e) const override;
    bool PropiedadDeleteable(TEnumCampo campo) override;

    // Reads the page tree from the file the element's name names.
    bool Lee_Fichero(DString& error);
    bool Lee_XML(const TItemXML& nodo);
    // The built-in page: the language choice alone.
    bool Carga_Defecto(DString& error);
    TConfigManager* Busca_Seccion(const char* id);
    TCampoConfigBase* Busca_Campo(TEnumCampo campo) const;
    void Registra_Campo_Pagina();

    int Num_Opciones() const { return opciones_.Num_Elem(); }
    TCampoConfigBase* Opcion(int i) const { return const_cast<TCampoConfigBase*>(opciones_.Elem(i)); }
    int Num_Paginas() const { return paginas_.Num_Elem(); }
    TConfigManager* Pagina(int i) const { return const_cast<TConfigManager*>(paginas_.Elem(i)); }
    const DString& Id() const { return id_; }
    TEnumCampo Campo_Pagina() const { return campo_pagina_; }
    uint8_t Nivel_Minimo() const { return nivel_minimo_; }
    // The visibility expression over this page's options.
    bool Evalua_Visible(const char* expresion);

  protected:
    VectorP<TCampoConfigBase> opciones_{10, 10, true};
    VectorP<TConfigManager> paginas_{0, 10, true};
    std::vector<int> orden_;
    DString id_;
    bool sube_ok_ = true;
    IVisorAjustes* visor_;
    TEnumCampo campo_pagina_ = -1;
    uint8_t nivel_minimo_ = 0;
    DString nombre_crudo_;
    DString nombre_;
};

class TConfigManagerMain : public TConfigManager {
  public:
    TConfigManagerMain(TElementoGPS* padre, IVisorAjustes* visor);

    // The settings as they stood when the pages opened, which the viewer compares when they close to
    // tell what changed; the viewer adds its own flag and text. The pages never read them.
    struct TInstantanea {
        int datum = 0;
        int idioma = 0;
        int voz = 0;
        bool flag_visor = false;
        DString texto_visor;
        int maximizar = 0;
        int sombreado_dem = 0;
        int salto_color_dem = 0;
        bool curvas_nivel_dem = false;
        int navegacion_estatica = 0;
        int nivel_avanzado = 0;
        int circunferencia_rueda = 0;
        bool pregunta_recalculo = false;
        DString colores_hipsometricos;
    };
    // Fills the snapshot from the configuration (the viewer's flag and text are left to it).
    void Toma_Instantanea();
    TInstantanea instantanea;
};

// The built-in page's text.
extern const char* const kOpcionesDefecto;
