// The in-memory XML tree: one node type for elements, attributes and text runs.
#pragma once
#include <cstdint>
#include "base/containers/vector_templates.h"
#include "base/strings/dstring.h"

class TItemsGPX;

class TItemXML {
  public:
    explicit TItemXML(const char* nombre = "");
    ~TItemXML();
    TItemXML(const TItemXML&) = delete;
    TItemXML& operator=(const TItemXML&) = delete;

    // Deletes the children, empties the name, sets the attribute flag and clears the instruction flag.
    void Vacia();
    TItemXML* Anyade_Item(const char* nombre, const char* valor, bool atributo = true);
    TItemXML* Anyade_Item_Int(const char* nombre, int valor, bool atributo = true);
    // The list takes the node over.
    void Anyade_Hijo(TItemXML* hijo);
    TItemXML* Nuevo_Hijo(const char* nombre);

    int Num_Hijos() const;
    bool Existe_Hijo(int i) const;
    TItemXML* Hijo(int i) const;
    // Depth-first by exact name, this node first.
    TItemXML* Busca(const char* nombre);
    int Cuenta_Hijos(const char* nombre) const;
    // The value of the first direct child of that name; empty when none.
    CDString Valor_Hijo(const char* nombre) const;

    // Deep copy into the target (its old children deleted).
    void Copia(TItemXML& destino) const;
    void Intercambia(TItemXML& otro);

    // The value from document text in code page 'codepage': the predefined entities and numeric
    // character references decoded, the text converted to the default code page.
    void Set_Valor_Decodificado(const char* texto, int codepage);
    // The same into a text: converted, and with the references decoded when 'entidades' is set.
    static void Decodifica_Texto(const char* texto, int codepage, DString& out, bool entidades = true);
    // HTML_A_Texto on the value of this node and of every descendant.
    void HTML_A_Texto();
    int MemoriaUsada() const;

    // Nodes alive in the process.
    static int Num_Vivos();

    DString nombre;
    DString valor;
    bool atributo = true;         // written as an attribute while it has no children list
    bool instruccion = false;     // read from "<?"
    bool leido_atributo = false;  // stored by the reader from an attribute
    TItemsGPX* hijos = nullptr;   // owned; none until the first child
    int32_t cookie = 0;           // what the element-start callback returned for it
};

// The children of a node: owns and deletes them, keeps their order.
class TItemsGPX : public VectorP<TItemXML> {
  public:
    TItemsGPX() : VectorP<TItemXML>(20, 1000, true) {}
};

inline int TItemXML::Num_Hijos() const {
    return hijos ? hijos->Num_Elem() : 0;
}
inline bool TItemXML::Existe_Hijo(int i) const {
    return hijos && hijos->Existe(i);
}

// HTML to plain text, in place: line breaks for block ends, tags removed, character references
// resolved into the text's code page, blanks folded.
void HTML_A_Texto(DString& s);
