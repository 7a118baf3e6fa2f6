// Field records and field lists, with the text form of a list.
#include <cstring>
#include <memory>

#include "settings/fields/campos.h"

// ---- TDatosCampo ----------------------------------------------------------------------------------

TDatosCampo::TDatosCampo(TEnumCampo i) : id(i) {}

TDatosCampo::TDatosCampo(const TDatosCampo& o) {
    id = 0;
    *this = o;
}

TDatosCampo& TDatosCampo::operator=(const TDatosCampo& o) {
    if (this == &o) return *this;
    id = o.id;
    texto = o.texto;
    entero = o.entero;
    parametro = o.parametro;
    lista = o.lista;
    disposicion = o.disposicion;
    // A child list of its own, copied record by record: two records never share one.
    std::unique_ptr<TCampos> nuevos;
    if (o.hijos_) {
        nuevos = std::make_unique<TCampos>();
        for (int i = 0; i < o.hijos_->Num_Elem(); ++i) nuevos->Inserta(new TDatosCampo(*o.hijos_->Elem(i)));
    }
    delete hijos_;
    hijos_ = nuevos.release();
    return *this;
}

// The text pointer is the users' and is copied with the record, so it is not freed here: two copies
// would free it twice.
TDatosCampo::~TDatosCampo() {
    delete hijos_;
}

TCampos& TDatosCampo::GetCampos() {
    if (!hijos_) hijos_ = new TCampos();
    return *hijos_;
}

TDatosCampo& TDatosCampo::Anyade(TEnumCampo i) {
    return GetCampos().Anyade(i);
}

// ---- TCampos --------------------------------------------------------------------------------------

TDatosCampo& TCampos::Anyade(TEnumCampo id) {
    auto d = std::make_unique<TDatosCampo>(id);
    TDatosCampo* p = d.get();
    Inserta(d.release());
    return *p;
}

int TCampos::Busca(TEnumCampo id) const {
    for (int i = 0; i < Num_Elem(); ++i)
        if (Hay_Elem(i + Base()) && Elem(i + Base())->id == id) return i + Base();
    return -1;
}

void TCampos::Elimina(TEnumCampo id) {
    int i = Busca(id);
    if (i >= 0) VectorP<TDatosCampo>::Elimina(i);
}

void TCampos::Swap(int a, int b) {
    if (a == b) return;
    TDatosCampo* pa = Elem(a);
    TDatosCampo* pb = Elem(b);
    elem_[a - Base()] = pb;
    elem_[b - Base()] = pa;
}

namespace {
int Compara_Nombres(TDatosCampo* a, TDatosCampo* b, void*) {
    DString na, nb;
    if (a) Nombre_Campo(a->id, na, 0);
    if (b) Nombre_Campo(b->id, nb, 0);
    return std::strcmp(na.c_str(), nb.c_str());
}
}  // namespace

void TCampos::ReordenaAlpha(int primero, int ultimo) {
    Ordena(primero - Base(), ultimo - Base(), Compara_Nombres);
}

void TCampos::Cancela_Forma_Arbol() {
    for (int i = Num_Elem() - 1; i >= 0; --i) {
        TDatosCampo* padre = elem_[i];
        if (!padre || !padre->hijos_) continue;
        TCampos& hijos = *padre->hijos_;
        for (int j = hijos.Num_Elem() - 1; j >= 0; --j) {
            TDatosCampo* h = hijos.elem_[j];
            hijos.Elimina_Pos(j);
            if (h) Inserta(h, i + 1 + Base());
        }
    }
}

TCampos& TCampos::operator=(const TCampos& o) {
    if (this == &o) return *this;
    Vacia();
    for (int i = 0; i < o.Num_Elem(); ++i)
        if (o.Hay_Elem(i + o.Base())) Anyade(o.Elem(i + o.Base())->id);
    return *this;
}

TCampos& TCampos::operator<<(const char* texto) {
    Vector<DString> entradas(0, 10);
    // Every entry, the empty ones skipped below: the split's own dropping keeps a leading separator.
    CDString(texto).Separa_En_Palabras(",", entradas, -1, true, GetCodepageGlobal());
    for (int i = 0; i < entradas.Num_Elem(); ++i) {
        if (!entradas.Hay_Elem(i) || entradas[i].IsEmpty()) continue;
        Vector<DString> partes(0, 10);
        entradas[i].Separa_En_Palabras(":", partes, -1, true);
        int n = partes.Num_Elem();
        if (n == 0) continue;
        TEnumCampo id = partes[0].atoi();
        int parametro = n >= 2 ? partes[1].atoi() : -1;
        if (n >= 5) {
            // A registered field: this run's id replaces the stored one. Five parts lack the element
            // type, which is then none (-1).
            DString nombre(partes[2]), etiqueta(partes[3]);
            nombre.Sustituye(';', ':');
            etiqueta.Sustituye(';', ':');
            id = Registra_Campo(nombre.c_str(), etiqueta.c_str(), partes[4].atoi(),
                                n >= 6 ? partes[5].atoi() : -1);
        }
        if (id < 0) continue;
        Anyade(id).parametro = parametro;
    }
    return *this;
}

void TCampos::operator>>(DString& texto) const {
    for (int i = 0; i < Num_Elem(); ++i) {
        if (!Hay_Elem(i + Base())) continue;
        const TDatosCampo& d = *Elem(i + Base());
        texto << static_cast<int>(d.id);
        if (d.parametro > 0 || d.id >= kPrimerCampoRegistrado) {
            texto += ":";
            texto << static_cast<int>(d.parametro);
        }
        DString nombre, etiqueta;
        int tipo = 0, tipo_elemento = -1;
        if (Datos_Campo_Registrado(d.id, nombre, etiqueta, tipo, tipo_elemento)) {
            nombre.Sustituye(':', ';');
            etiqueta.Sustituye(':', ';');
            texto += ":";
            texto += nombre;
            texto += ":";
            texto += etiqueta;
            texto += ":";
            texto << tipo;
            texto += ":";
            texto << tipo_elemento;
        }
        texto += ",";
    }
}
