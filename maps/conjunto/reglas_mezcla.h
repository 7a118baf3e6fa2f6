// The map mix rules of "MixMapRules.xml" (program folder): each rule names two maps, by the product
// number their vector map declares or by file type, and the layers of each to hide while both are
// shown. The map set applies them to its display order after a map comes in or goes and when a
// map's visibility changes.
#pragma once
#include <cstdint>

#include "base/containers/vector_templates.h"
#include "base/strings/dstring.h"

class TItemXML;
class TMapa;
class TCjtoCharts;

// One side of a rule: the map it names and the layers to hide in it.
struct TLadoCombinacion {
    int32_t id = 0;  // product number; 0 none
    DString tipo;    // file extension; empty none
    Vector<int32_t> ocultas{10, 10};

    bool Valido() const { return id != 0 || !tipo.IsEmpty(); }
    bool Coincide(TMapa& m) const;
};

struct TMapCombination {
    TLadoCombinacion lado[2];
};

class TMapRules {
  public:
    static constexpr int kNoLeido = 0, kLeido = 1, kSinFichero = 2;

    // Reads "MixMapRules.xml" of the program folder.
    void Lee();
    // The same from a named file, and from a text (the file's bytes).
    void Lee_Fichero(const char* nombre);
    void Lee_Texto(const DString& texto);
    // Shows every layer of the maps again, then hides what the rules say over the visible maps.
    void Aplica(VectorP<TMapa>& mapas);

    int estado = kNoLeido;
    VectorP<TMapCombination> reglas{10, 10, true};

  private:
    // A file or text that did not parse means no rules, not read again.
    void Lee_Arbol(bool leido, const TItemXML& raiz);
    void Interpreta(const TItemXML& raiz);
};

// Installs the mix rules into the map set's hook (each set applies its own rules); the default is
// no rules.
void Instala_Reglas_Mezcla();
