// Recent lists: the last ten items the user chose (opened files, cities, datums), kept as one
// setting of section Files with the entries joined by commas. An entry holding a comma would read
// back as two, so a list holding one is written behind the mark "~lst~" with every comma and
// backslash escaped by a backslash; other lists are written plainly, and unmarked texts read as
// plain lists.
#pragma once
#include "base/containers/vector_templates.h"
#include "settings/store/var_config.h"

constexpr const char* kMarcaListaEscapada = "~lst~";

template <class T>
class TVecConfig;

// A fixed number of texts stored as one setting. It is not a registered setting.
template <>
class TVecConfig<DString> {
  public:
    TVecConfig(bool registra, const char* seccion, const char* clave, TConfiguracion* config, int cuenta,
               const char* defecto);
    virtual ~TVecConfig();
    TVecConfig(const TVecConfig&) = delete;
    TVecConfig& operator=(const TVecConfig&) = delete;

    void Lee();
    void Guarda();
    DString Elemento(int i);
    // Sets entry i and, with guarda, writes the whole list.
    void Pon_Elemento(int i, const char* texto, bool guarda = true);
    bool Leido() const { return leido_; }
    int Cuenta() const { return cuenta_; }

    // The stored text of entries, and the entries of a stored text (both forms above).
    static DString Texto_Lista(const DString* entradas, int cuenta);
    static void Lee_Texto_Lista(const char* texto, DString* entradas, int cuenta);

  private:
    bool leido_ = false;
    DString* entradas_ = nullptr;
    DString defecto_;
    int32_t cuenta_;
    const char* seccion_;
    const char* clave_;
    TConfiguracion* config_;
};

class TConfigRecent {
  public:
    using FuncionCambio = void (*)(void* contexto, TConfigRecent* lista);
    static constexpr int kEntradas = 10;

    TConfigRecent(bool registra, const char* clave, TConfiguracion* config, const char* defecto, char letra);
    virtual ~TConfigRecent() = default;

    void ReadRecents();
    int Numero();
    // A copy of entry i (0 to 9).
    DString operator[](int i);
    bool ItemVisible(int i);
    char GetLetra() const { return letra_; }
    int Base() const { return 0; }
    bool Existe(int) const { return true; }

    // Puts a name at the head (an entry equal to it ignoring case moves there instead).
    void Nuevo_Archivo(const DString& nombre);
    void Nuevo_Archivo(const char* nombre) { Nuevo_Archivo(DString(nombre)); }
    void Saca_Archivo(const char* nombre);
    void Clear();
    void Actu_Menu();

    FuncionCambio cambio = nullptr;
    void* contexto = nullptr;

  private:
    void ReadRecents2();
    void Guarda_Lista();
    void Pon_Delante(int i);

    Vector<DString> lista_;
    TVecConfig<DString> guardada_;
    char letra_;
};

// The recent files, with the last track and the last maps opened.
class TConfigRecentArchivos {
  public:
    explicit TConfigRecentArchivos(TConfiguracion* config);
    // Records an opened file, unless it is of a kind that is never listed or lies in the temporary
    // folder.
    void Nuevo_Archivo(const char* nombre);

    TConfigRecent Recent;
    TstringConfig Last_Track;
    TstringConfig Last_Maps;
};
