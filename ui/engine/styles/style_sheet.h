// TPDAUIEngineStyleSheet: the skin's "styles.css", a small CSS-like language that gives attribute
// values to the nodes of a parsed layout before its elements are built. A declaration becomes the
// node's attribute of that name unless the layout already writes it (then only "!important" wins).
// Rules are kept sorted by specificity, then by their line in the sheet, so applying never sorts.
#pragma once
#include "base/containers/vector_templates.h"
#include "base/strings/dstring.h"

class TPDAUIEngineXml;

class TPDAUIEngineStyleSheet {
  public:
    // One blank-separated part of a selector; an empty field matches anything.
    struct SelectorItem {
        DString id;         // the node's "id"
        DString element;    // the tag, in small letters
        DString className;  // the node's whole "class" value
        bool landscapeOnly = false;
    };

    // A selector, outermost ancestor first and the styled node last, with its declarations.
    struct Rule {
        VectorP<SelectorItem> items{4, 4, true};
        DString declarations;
        int specificity = 0;
        int order = 0;  // the rule's line in the sheet, from 0
    };

    TPDAUIEngineStyleSheet() = default;
    ~TPDAUIEngineStyleSheet() = default;
    TPDAUIEngineStyleSheet(const TPDAUIEngineStyleSheet&) = delete;
    TPDAUIEngineStyleSheet& operator=(const TPDAUIEngineStyleSheet&) = delete;

    // Replaces every rule by those of the text.
    void Parse(const char* texto);
    // Styles the node, then each of its children in order, recursively.
    void Apply(TPDAUIEngineXml* nodo);

    // Whether the rule selects the node as the tree stands now.
    bool Applies(const Rule& regla, const TPDAUIEngineXml& nodo) const;

    VectorP<Rule> rules{100, 10, true};

  private:
    void Estiliza(TPDAUIEngineXml& nodo, int profundidad);
};
