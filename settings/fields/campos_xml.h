// Which fields an element type shows in its property sheet, which of them is its title and which
// its icon, and which fields a list of such elements sorts by: the definitions of the XML file
// "properties.cxml" in the program folder, or of the "Properties" element of a map of the system's
// own format. A definition applies to an element type and subtype, optionally only to elements whose
// extension text contains a prefix; the first matching definition in file order answers.
#pragma once
#include <cstdint>

#include "base/containers/vector_templates.h"
#include "base/strings/dstring.h"
#include "settings/fields/campos.h"

class TFicheroKVX;
class TItemXML;

class TCamposXML {
  public:
    // One definition.
    class TCamposTypeXML {
      public:
        void Lee(const TItemXML& nodo);

        int32_t tipo = 0;
        int32_t subtipo = 0;
        TCampos campos;
        DString prefijo_ext;
        int32_t campo_principal = -1;
        int32_t campo_icono = -1;
    };

    TCamposXML() = default;
    TCamposXML(const TCamposXML&) = delete;
    TCamposXML& operator=(const TCamposXML&) = delete;

    // Loads "properties.cxml" of the program folder once per run: a missing or broken file is not
    // tried again.
    void Carga();
    const TCamposTypeXML* Busca_Tipo(int tipo, int subtipo, const char* ext);
    bool Obten_Campos(TCampos& campos, int tipo, int subtipo, const char* ext);
    bool Obten_SubCampos(const TDatosCampo& campo, TCampos& campos, int tipo, int subtipo, const char* ext);
    bool Obten_Campos_Orden(TCampos& campos, int tipo, int subtipo, const char* ext);
    int Campo_Principal(int tipo, int subtipo, const char* ext);
    int Campo_Icono(int tipo, int subtipo, const char* ext);
    // Reads one XML element from the open file's position as a map's own definition (type 8); the
    // file "properties.cxml" is never loaded into this object afterwards.
    bool Lee_Propiedades(TFicheroKVX& f, DString& error);
    // Deletes the definitions; the loaded flag stays.
    void Vacia();
    // Deletes the definitions and the loaded flag: a new start of the engine reads the file again
    // on first use, instead of keeping what the last release emptied.
    void Reinicia() {
        Vacia();
        cargado_ = 0;
    }

    int Num_Definiciones() const { return definiciones_.Num_Elem(); }
    bool Cargado() const { return cargado_ != 0; }
    // Reads the definitions of a parsed tree (the root's "ElementProperties" children).
    void Lee_Arbol(const TItemXML& raiz);

  private:
    friend class TCamposTypeXML;
    static void Lee_Property(const TItemXML& nodo, TCampos& lista, int tipo_elemento, TCamposTypeXML& def);

    int32_t cargado_ = 0;
    VectorP<TCamposTypeXML> definiciones_{0, 10, true};
};

// The engine's one instance, for the life of the library.
TCamposXML& CamposXML_Global();

// Ids that a definition may not name: such a property is skipped with everything it holds.
bool Campo_Rechazado_Propiedades(TEnumCampo id);
