// List settings: the folder lists of section Directorios (folders separated by ";") and the comma
// list of texts.
#pragma once
#include "base/containers/vector_templates.h"
#include "settings/store/var_config.h"

class TConfigDirectorios {
  public:
    TConfigDirectorios(TConfiguracion* config, const char* clave, const char* defecto);

    // Refreshes the list from the text when it is empty or when forced.
    void Lee_Lista(bool forzar);
    // Writes the list, without its empty entries, back into the text.
    void Guarda_Lista();
    // Copies of the list as last refreshed.
    int Num_Carpetas();
    DString Carpeta(int i);
    // The first folder, "" when the list is empty.
    DString Primera();
    void Anyade(const char* carpeta);
    void Vacia();
    // True when an entry holds the text.
    bool Contiene_Texto(const char* texto);

    Vector<DString> lista;
    TstringConfig texto;
};

// A comma list of texts with room for a fixed number of them.
class TVecStringConfig : public TstringConfig {
  public:
    TVecStringConfig(bool registra, const char* seccion, const char* clave, TConfiguracion* config,
                     int capacidad, const char* defecto);

    // Splits the stored value (not the default) at "," into the list, empty words dropped; texts
    // beyond the capacity are left out of the list.
    void Lee_Lista();
    void Separa_Comas() { Lee_Lista(); }
    int Num_Elem();
    DString Elemento(int i);

    Vector<DString> lista;

  private:
    int capacidad_;
};
