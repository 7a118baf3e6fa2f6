// TPDAUIEngineXml: the user interface's own small XML reader and writer, for the text files of a
// skin written by hand (skin.xml, layouts, key definitions, themes). Forgiving and single-pass: it
// keeps element names, attributes, children and text, and drops comments, declarations and
// processing instructions. A parsed document is a tree of nodes whose root is the document element.
#pragma once
#include <string>

#include "base/containers/vector_templates.h"
#include "base/strings/dstring.h"

class TPDAUIEngineXml {
  public:
    // Deeper elements are dropped like a child whose closing tag does not match, so a hostile
    // layout cannot exhaust the stack.
    static constexpr int kMaxProfundidad = 256;

    TPDAUIEngineXml();
    ~TPDAUIEngineXml();
    TPDAUIEngineXml(const TPDAUIEngineXml&) = delete;
    TPDAUIEngineXml& operator=(const TPDAUIEngineXml&) = delete;

    // Parses the zero-terminated text into this node; the text is changed in place (declarations
    // and tabs become blanks). True when the document element was read.
    bool Parse(char* texto);
    // Reads one element starting at the position (moved to the ">" where it ended).
    bool ParseNode(char* texto, int& pos, int longitud, int profundidad = 1);

    // The value after the first "=" of the first attribute "name=..."; the default when absent.
    DString GetAttribute(const char* nombre, const char* defecto) const;
    // The decimal value (or the default) times the scale, truncated towards zero.
    int GetAttributeInt(const char* nombre, int defecto, float escala) const;
    float GetAttributeFloat(const char* nombre, float defecto) const;
    // True for exactly "true" or "True"; the default when empty or absent.
    bool GetAttributeBool(const char* nombre, bool defecto) const;

    TPDAUIEngineXml* GetChild(const char* nombre) const;
    // Append to the caller's (not owning) list.
    void GetChildren(const char* nombre, VectorP<TPDAUIEngineXml>& lista) const;
    void FindAll(const char* nombre, VectorP<TPDAUIEngineXml>& lista) const;
    DString GetChildAttribute(const char* hijo, const char* atributo, const char* defecto) const;
    void GetAttributeNames(Vector<DString>& nombres) const;
    // Removes the first attribute of that name and appends the new one at the end.
    void SetAttribute(const char* nombre, const char* valor);

    // The node and its subtree as text, indented four blanks per level.
    DString Write(int profundidad) const;
    // Merges the source's attributes and appends copies of its children; texts are not copied.
    void CopyTree(const TPDAUIEngineXml& origen);

    DString name;
    VectorP<DString> attributes{10, 10, true};
    VectorP<TPDAUIEngineXml> children{10, 10, true};
    DString text;
    TPDAUIEngineXml* parent = nullptr;

  private:
    void Escribe(std::string& salida, int profundidad) const;
};

// Skin numbers as the layout readers take them: the decimal integer at the start of a text as C
// reads it, a float truncated towards zero, and a value times the skin scale truncated so; results
// are held to the int range (NaN gives 0).
int PDAUIEngineDecimal(const char* texto);
int PDAUIEngineTrunca(float valor);
int PDAUIEngineEscala(int valor, float escala);
// A length of the layout (a place, a size, a padding, a margin, a border): held to +-65,536 pixels,
// far beyond any screen, so that the layouts' sums of a page's lengths stay within an int.
int PDAUIEngineMedida(int valor);
// An element's image scale as a skin writes it: held to at most eight, as a box's scale is; one
// that is no number gives 0 (the skin's own scale).
float PDAUIEngineEscalaImagen(float valor);
