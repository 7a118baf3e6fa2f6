// Word splitting into vectors of strings. Included at the end of dstring.h; the vectors are the
// container templates (Vector<DString>, VectorP<TItemDicc>) or anything with the same operations.
#pragma once
#include <cstring>

template <class F>
int CDString::Separa_Palabras(const char* separadores, int maximo, bool vacias, bool mantiene,
                              F&& anyade) const {
    const int n = strlen();
    const char* seps = separadores ? separadores : "";
    int palabras = 0;
    int s = 0;
    int inicio_ultima = -1;
    for (int j = 0; j < n; ++j) {
        if (!s_[j] || !std::strchr(seps, s_[j])) continue;
        if ((j > 0 || vacias) && (maximo < 0 || palabras < maximo)) {
            if (j > s || vacias) {
                anyade(s, j - s + (mantiene ? 1 : 0), false);
                inicio_ultima = s;
                ++palabras;
            }
            s = j + 1;
        }
    }
    if ((maximo < 0 || palabras < maximo) && s < n) {
        anyade(s, n - s, false);
        ++palabras;
    } else if (palabras == maximo && s < n) {
        // The last word takes the rest of the text from its own start, separators included.
        if (inicio_ultima >= 0) {
            anyade(inicio_ultima, n - inicio_ultima, true);
        } else {
            anyade(s, n - s, false);
            ++palabras;
        }
    }
    return palabras;
}

namespace dstring_detalle {

template <class V>
void Anyade_Palabra(V& v, const char* texto, int inicio, int len, bool reemplaza, int cp) {
    DString* w = reemplaza ? &v[v.Base() + v.Num_Elem() - 1] : v.Anyade_Nuevo();
    w->strncpy(texto + inicio, len);
    w->SetCodepage(cp < 0 ? 0 : cp);
}

}  // namespace dstring_detalle

template <class V>
bool CDString::Separa_En_Palabras(const char* separadores, V& v, int maximo, bool vacias, int cp) const {
    v.Vacia();
    const char* t = c_str();
    Separa_Palabras(separadores, maximo, vacias, false, [&](int inicio, int len, bool reemplaza) {
        dstring_detalle::Anyade_Palabra(v, t, inicio, len, reemplaza, cp);
    });
    return true;
}

template <class V>
bool CDString::Separa_En_Palabras_Y_Mantiene(const char* separadores, V& v, int maximo, bool vacias,
                                             int cp) const {
    v.Vacia();
    const char* t = c_str();
    const int n = strlen();
    Separa_Palabras(separadores, maximo, vacias, true, [&](int inicio, int len, bool reemplaza) {
        dstring_detalle::Anyade_Palabra(v, t, inicio, len > n - inicio ? n - inicio : len, reemplaza, cp);
    });
    return true;
}

template <class V>
bool CDString::Separa_En_Palabras_SinEspacios(const char* separadores, V& v, int maximo, int cuarto) const {
    Separa_En_Palabras(separadores, v, maximo, cuarto != 0, 0);
    for (int i = 0; i < v.Num_Elem(); ++i)
        if (v.Hay_Elem(v.Base() + i)) v[v.Base() + i].Saca_Espacios_AntesDespues();
    return true;
}

template <class V>
void DString::VectorToString(const V& v, DString separador) {
    if (separador.IsEmpty()) separador = ",";
    *this = "";
    for (int i = 0; i < v.Num_Elem(); ++i) {
        if (!v.Hay_Elem(v.Base() + i)) continue;
        if (!IsEmpty()) *this += separador.c_str();
        *this += v[v.Base() + i].c_str();
    }
}
