// TIniManager: the ini-file store behind the settings. The whole settings text stays in memory with
// an index of its sections and key lines; look-ups answer from it, else from the read-only defaults
// file of the same name with the extension "default" in the program folder. Writes edit the text in
// place and are saved safely at most once every ten seconds, and on Flush and destruction. Every
// operation holds the store's lock, so any thread may use it.
//
// The settings file, its safe-save temporary and its ".BAK" backup are readable by their owner only
// (0600), also after a save over an older, wider file.
//
// Values holding a line break (or beginning with the escape mark itself) are written escaped
// behind the mark "~esc~" (\\, \r, \n), so that they read back as one value and can never add a
// key or a section of their own.
#pragma once
#include <cstdint>
#include <vector>

#include "base/containers/vector_templates.h"
#include "base/strings/dstring.h"
#include "base/threads/critical_section.h"

class TFicheroKVX;

struct TSeccionIni {
    DString nombre;               // between the brackets, exactly
    int32_t inicio = 0;           // offset of the '['
    std::vector<int32_t> claves;  // offset of the first character of each key line
};

class TIniManager {
  public:
    // Saves wait this long after the last save.
    static constexpr uint64_t kIntervaloGuardado_ms = 10000;

    TIniManager();
    virtual ~TIniManager();
    TIniManager(const TIniManager&) = delete;
    TIniManager& operator=(const TIniManager&) = delete;

    // Loads the settings file (created when missing; the alternative file is read instead when
    // given and the settings file is missing) and its defaults file. Always true.
    bool Abre(const char* nombre, const char* alternativo = nullptr);
    // Abre without ever writing: a missing file is not created, and changes stay in memory (an
    // inspection tool that reads the settings and writes none).
    bool Abre_En_Memoria(const char* nombre);
    // Deletes the settings file, then Abre.
    bool Borra_y_Abre(const char* nombre, const char* alternativo = nullptr);
    // The value in the settings text, else in the defaults; false when neither has the key.
    bool Lee_Valor(DString& valor, const char* seccion, const char* clave);
    // Sets a value in the settings text. Sections and keys holding a line break, "[" at the start
    // of a key or "=" in it are refused.
    void Escribe_Valor(const char* seccion, const char* clave, const char* valor);
    // Saves the text when it was modified; false when that failed (the changes stay in memory).
    bool Flush();

    bool Abierto() const;
    bool Modificado() const;
    // The whole settings text as held in memory.
    DString Texto() const;

  private:
    // Abre under the lock, in the mode set.
    bool Abre_Texto(const char* nombre, const char* alternativo);
    void Vacia();
    // Reads a whole file into a text and its index; true when a trailing run of line ends was cut.
    static bool Lee_Texto(TFicheroKVX& f, DString& texto, Vector<TSeccionIni>& secciones);
    static void Lee_Linea(const char* texto, int inicio, int largo, Vector<TSeccionIni>& secciones);
    static bool Busca(const DString& texto, const Vector<TSeccionIni>& secciones, const char* seccion,
                      const char* clave, int& seccion_hallada, int& linea, int& valor, int& fin_linea);
    void Desplaza(int desde, int distancia);
    void Marca_Modificado();

    bool abierto_ = false;
    Vector<TSeccionIni> secciones_;
    DString texto_;
    Vector<TSeccionIni> secciones_defecto_;
    DString texto_defecto_;
    DString nombre_;
    bool modificado_ = false;
    bool en_memoria_ = false;
    bool sin_marca_ = false;  // the file was read without a byte-order mark
    TCriticalSectionKVX lock_;
    uint64_t ultimo_guardado_ms_ = 0;
};
