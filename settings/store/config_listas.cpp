/*
 * Keeps two kinds of text list, each split out of one stored setting: folders separated by ";" and
 * a bounded comma list. The settings text and the in-memory vector are separate copies. Lee_Lista
 * fills the vector from the text, edits touch only the vector, and for folders Guarda_Lista joins
 * it back into the text. The methods that work on a vector take the settings lock first.
 */
#include "settings/store/config_listas.h"

TConfigDirectorios::TConfigDirectorios(TConfiguracion* config, const char* clave, const char* defecto)
    : lista(10, 10), texto(true, "Directorios", clave, config, defecto) {}

void TConfigDirectorios::Lee_Lista(bool forzar) {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    // An emptied list counts as unread, so an unforced call after Vacia brings back the folders
    // still held in the text.
    if (lista.Num_Elem() > 0 && !forzar) return;
    DString t = texto.Valor();
    t.Separa_En_Palabras(";", lista, -1, false);
    for (int i = 0; i < lista.Num_Elem(); ++i)
        if (lista.Hay_Elem(i)) lista[i].Saca_EspaciosTabs_AntesDespues();
}

void TConfigDirectorios::Guarda_Lista() {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    // Walks backwards so that removing an entry does not shift those still to be checked.
    for (int i = lista.Num_Elem() - 1; i >= 0; --i)
        if (!lista.Hay_Elem(i) || lista[i].IsEmpty()) lista.Elimina(i);
    DString t;
    for (int i = 0; i < lista.Num_Elem(); ++i) {
        if (i > 0) t << ';';
        t << lista[i];
    }
    texto = t;
}

int TConfigDirectorios::Num_Carpetas() {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    return lista.Num_Elem();
}

DString TConfigDirectorios::Carpeta(int i) {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    return lista.Hay_Elem(i) ? lista[i] : DString();
}

DString TConfigDirectorios::Primera() {
    return Carpeta(0);
}

void TConfigDirectorios::Anyade(const char* carpeta) {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    // Changes the vector only; a forced Lee_Lista before Guarda_Lista drops the new folder.
    lista.Anyade(DString(carpeta));
}

void TConfigDirectorios::Vacia() {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    lista.Vacia();
}

bool TConfigDirectorios::Contiene_Texto(const char* t) {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    for (int i = 0; i < lista.Num_Elem(); ++i)
        if (lista.Hay_Elem(i) && lista[i].strstr(t) >= 0) return true;
    return false;
}

TVecStringConfig::TVecStringConfig(bool registra, const char* seccion, const char* clave,
                                   TConfiguracion* config, int capacidad, const char* defecto)
    : TstringConfig(registra, seccion, clave, config, defecto), lista(capacidad, 0), capacidad_(capacidad) {}

void TVecStringConfig::Lee_Lista() {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    ReadVal();
    Vector<DString> palabras(capacidad_ > 0 ? capacidad_ : 1, 10);
    valor_.Separa_En_Palabras(",", palabras, -1, false);
    lista.Vacia();
    // The capacity limits the words kept, not the words split: with capacity 2, "a,,b,c" gives "a"
    // and "b".
    for (int i = 0; i < palabras.Num_Elem() && lista.Num_Elem() < capacidad_; ++i)
        if (palabras.Hay_Elem(i)) lista.Anyade(palabras[i]);
}

int TVecStringConfig::Num_Elem() {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    return lista.Num_Elem();
}

DString TVecStringConfig::Elemento(int i) {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    return lista.Hay_Elem(i) ? lista[i] : DString();
}
