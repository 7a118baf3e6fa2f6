// CJSON: the value tree web answers are parsed into, with case-insensitive member lookup, typed
// getters that fall back to 0 or an empty text, and builders to add entries to a parsed tree.
// The reader follows the JSON text format with a few leniencies; nesting is bounded.
#pragma once
#include <cstdint>

#include "base/strings/dstring.h"

class CJSON {
  public:
    enum { Falso = 0, Verdadero = 1, Nulo = 2, Numero = 3, Texto_ = 4, Array = 5, Objeto = 6 };
    // Arrays and objects nested deeper than this fail the parse.
    static constexpr int kMaxProfundidad = 256;

    CJSON() = default;
    ~CJSON();
    CJSON(const CJSON&) = delete;
    CJSON& operator=(const CJSON&) = delete;

    // A value read from the first character on; what follows it is ignored.
    bool Parse(const DString& texto);
    bool Parse(const char* texto, int largo);
    // Frees everything that hangs on the node (children and following siblings); the node stays.
    void Libera();

    int Num_Elementos() const;
    CJSON* Elemento(int indice) const;
    CJSON* Busca_Miembro(const char* nombre) const;
    const DString& Texto() const { return text; }
    // The member's string value; an empty text when the member is absent or has none.
    DString Texto_Miembro(const char* nombre) const;
    int32_t Entero_Miembro(const char* nombre) const;
    int64_t Entero64_Miembro(const char* nombre) const;
    double Real_Miembro(const char* nombre) const;
    bool Es_Verdadero(const char* nombre) const;

    static CJSON* Crea_Verdadero();
    static CJSON* Crea_Texto(const char* texto);
    static CJSON* Crea_Array();
    static CJSON* Crea_Objeto();
    bool Anade_Elemento(CJSON* nodo);
    bool Anade_Miembro(const char* nombre, CJSON* nodo);
    bool Anade_Verdadero(const char* nombre);
    bool Anade_Texto(const char* nombre, const char* texto);

    int32_t kind = Nulo;
    CJSON* next = nullptr;
    CJSON* previous = nullptr;
    CJSON* child = nullptr;
    DString text;
    int32_t integer = 0;
    int64_t integer64 = 0;
    double real = 0;
    DString name;

  private:
    static const char* Parse_Valor(CJSON* n, const char* p, const char* fin, int profundidad);
    static const char* Parse_Numero(CJSON* n, const char* p, const char* fin);
    static const char* Parse_Texto(DString& destino, const char* p, const char* fin);
    static const char* Parse_Array(CJSON* n, const char* p, const char* fin, int profundidad);
    static const char* Parse_Objeto(CJSON* n, const char* p, const char* fin, int profundidad);
};
