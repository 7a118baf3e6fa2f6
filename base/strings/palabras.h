// In-place word lists and the key=value lists read from texts.
#pragma once
#include "base/strings/dstring.h"

// Words as views into the buffer of the string that was split: separators become 0 bytes, so the
// string must stay alive and unchanged while the words are used.
class TPalabrasStr {
  public:
    static constexpr int kPalabrasFijas = 50;

    TPalabrasStr() = default;
    TPalabrasStr(DString& s, const char* separadores, int maximo = -1, bool vacias = false) {
        Lee(s, separadores, maximo, vacias);
    }
    ~TPalabrasStr() { Vacia(); }
    // The overflow table belongs to one list.
    TPalabrasStr(const TPalabrasStr&) = delete;
    TPalabrasStr& operator=(const TPalabrasStr&) = delete;

    // Splits in place; a maximum above 0 leaves the separators after the last word in place.
    // Returns the word count (an empty text gives one empty word).
    int Lee(DString& s, const char* separadores, int maximo = -1, bool vacias = false);

    CDString operator[](int i) const { return CDString(Tabla()[i]); }
    bool Existe(int i) const { return i >= 0 && i < n_; }
    int Numero() const { return n_; }
    void CancelLast() {
        if (n_ > 0) --n_;
    }
    void Vacia();

  private:
    char** Tabla() { return extra_ ? extra_ : fijas_; }
    char* const* Tabla() const { return extra_ ? extra_ : fijas_; }

    int32_t n_ = -1;
    char* fijas_[kPalabrasFijas] = {};
    char** extra_ = nullptr;  // when a split found more than 50 words
};

// One key and its value.
struct TItemDicc {
    DString clave;
    DString valor;
};

// Reads "key=value" pieces separated by any byte of the separators ("\r\n" when none is given)
// into the list (a VectorP<TItemDicc>), which is emptied first. Keys are trimmed; values are kept
// exactly. A piece without "=" after its first byte, or with an empty key, is dropped.
template <class L>
void Lee_Diccionario_Str(L& lista, const DString& texto, const char* separadores = nullptr);
// The value of the first item whose key is the given one; empty when none is.
template <class L>
DString Valor_Diccionario(const L& lista, const char* clave);

// ---------------------------------------------------------------------------------------------
namespace dstring_detalle {
// Key and value of one piece; false when the piece holds no item.
bool Lee_Item_Diccionario(const char* pieza, int len, int cp, TItemDicc& item);
}  // namespace dstring_detalle

template <class L>
void Lee_Diccionario_Str(L& lista, const DString& texto, const char* separadores) {
    lista.Vacia();
    if (!separadores || !*separadores) separadores = "\r\n";
    const char* t = texto.c_str();
    const int cp = texto.GetCodepage();
    texto.Separa_Palabras(separadores, -1, false, false, [&](int inicio, int len, bool reemplaza) {
        if (reemplaza) return;  // never asked without a maximum
        TItemDicc* item = new TItemDicc;
        if (dstring_detalle::Lee_Item_Diccionario(t + inicio, len, cp, *item)) {
            lista.Inserta(item);
        } else {
            delete item;
        }
    });
}

template <class L>
DString Valor_Diccionario(const L& lista, const char* clave) {
    for (int i = 0; i < lista.Num_Elem(); ++i) {
        int k = lista.Base() + i;
        if (lista.Hay_Elem(k) && lista[k].clave == (clave ? clave : "")) return lista[k].valor;
    }
    return DString();
}
