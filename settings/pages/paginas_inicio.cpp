#include "settings/pages/paginas_inicio.h"

#include "elements/model/servicios_elementos.h"
#include "settings/fields/campos_xml.h"
#include "settings/menus/vector_comandas.h"

namespace {

// The element model asks by element type and extension text; subtypes are passed as its flags.
class TCamposXMLElementos : public ICamposXML {
  public:
    bool Obten_Campos(TCampos& campos, int tipo, int flags, const char* ext) override {
        return CamposXML_Global().Obten_Campos(campos, tipo, flags, ext);
    }
    bool Obten_SubCampos(int grupo, TCampos& campos, int tipo, int flags, const char* ext) override {
        return CamposXML_Global().Obten_SubCampos(TDatosCampo(grupo), campos, tipo, flags, ext);
    }
    int Campo_Principal(int tipo, const char* ext) override { return CamposXML_Global().Campo_Principal(tipo, 0, ext); }
    int Campo_Icono(int tipo, const char* ext) override { return CamposXML_Global().Campo_Icono(tipo, 0, ext); }
};

TCamposXMLElementos g_campos_xml;

}  // namespace

void Paginas_Ajustes_Inicia() {
    CamposXML_Global().Reinicia();
    Set_Campos_XML(&g_campos_xml);
}

void Paginas_Ajustes_Libera() {
    Set_Campos_XML(nullptr);
    // The definitions go; the file is read again only by a new start.
    CamposXML_Global().Vacia();
    Libera_Menus_Engine();
}
