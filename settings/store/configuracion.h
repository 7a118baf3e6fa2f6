// TConfiguracion: the settings store. It keeps the text of every named setting by section and key,
// in an ini file through the base library's ini manager (mode 0) or in the registry (mode 1), and
// knows nothing of value types: the typed settings (var_config.h) turn its texts into values. Each
// typed setting made with the register flag joins the store's list, so that the store can also
// reach any setting by section and key.
//
// One settings lock (Lock_Ajustes) guards every lazy read, write-through and look-up of the typed
// settings and the list itself, so any thread may read and assign settings.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/containers/vector_templates.h"
#include "base/services/servicios.h"
#include "base/strings/dstring.h"
#include "base/threads/critical_section.h"

class TIniManager;
class TvarConfig;

// The lock of every typed setting and store list of the process.
const TCriticalSectionKVX& Lock_Ajustes();

// The registry key under which a registry-mode store keeps its sections.
constexpr const char* kClaveRegistroQuorv = "HKEY_LOCAL_MACHINE\\SOFTWARE\\QuorvGPS";
// The setting that holds the key of the enciphered settings.
constexpr const char* kSeccionClaveCifrado = "General";
constexpr const char* kClaveClaveCifrado = "Clave_Cifrado";

class TConfiguracion {
  public:
    static constexpr int kModoIni = 0;
    static constexpr int kModoRegistro = 1;

    // Keeps the name and the mode; creates no ini manager and reads nothing.
    TConfiguracion(const char* nombre, int modo);
    virtual ~TConfiguracion();
    TConfiguracion(const TConfiguracion&) = delete;
    TConfiguracion& operator=(const TConfiguracion&) = delete;

    // Ini mode only: makes the file name absolute (in the application-data folder, else the
    // program folder) and loads the file and its defaults file. In memory, the store reads the file
    // and never writes it (nor makes it when missing).
    void Init(bool en_memoria = false);
    // Writes the file when its text changed.
    void Flush();

    // The stored text of a key: the settings file, else its defaults file (ini mode), or the
    // registry; false when none has it.
    bool GetPrivateProfileString2(DString& valor, const char* seccion, const char* clave);
    // Writes one value through; failures are silent.
    void WritePrivateProfileString2(const char* seccion, const char* clave, const char* valor);

    // Through the first registered setting of the section and key (case-sensitive); false when none.
    bool GetValorStr(const char* seccion, const char* clave, DString& valor);
    bool SetValorStr(const char* seccion, const char* clave, const char* valor);
    bool SetValorDefault(const char* seccion, const char* clave);
    // The registered setting of a section and key, else the memory-only one so named, or null.
    TvarConfig* Busca(const char* seccion, const char* clave);
    // A memory-only setting that code may still ask for by its section and key; it keeps its
    // value in memory and nothing reaches the store. The owner forgets them before they go.
    void Nombra_Memoria(TvarConfig* v);
    void Olvida_Memoria();

    // Every registered setting back to its default, then a new settings file: the replacement's
    // text when one is named and opens, else an empty file.
    void SetByDefault(const DString& reemplazo);

    // The key of the enciphered settings of this store: General Clave_Cifrado, read like any other
    // setting (the settings file, then the defaults file). False when there is none.
    bool Clave_Cifrado(DString& clave);

    // Registration by the typed settings' constructors and destructors.
    void Registra(TvarConfig* v);
    void Desregistra(TvarConfig* v);
    int Num_Registrados() const;
    // The registered setting at a position of the list, or null.
    TvarConfig* Registrado(int i);

    int Modo() const { return modo_; }
    const DString& Nombre() const { return nombre_; }
    bool Iniciado() const { return ini_ != nullptr; }

  private:
    // The settings of each section and key in the order they joined, by "section\0key": code asks
    // for settings by name thousands of times a route, over lists of hundreds.
    struct THashClave {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    using TIndice = std::unordered_map<std::string, std::vector<TvarConfig*>, THashClave, std::equal_to<>>;
    static void Anyade_Indice(TIndice& indice, TvarConfig* v);
    static bool Clave_Indice(const TvarConfig* v, std::string& clave);
    static TvarConfig* Busca_Indice(const TIndice& indice, const char* seccion, const char* clave);
    int32_t modo_;
    DString nombre_;
    TIniManager* ini_ = nullptr;
    VectorP<TvarConfig> registrados_;
    VectorP<TvarConfig> memoria_;
    TIndice indice_registrados_, indice_memoria_;
};

// The base library's settings hook in the store's form: each section and key goes through its
// registered setting (so enciphered settings give their plain text), else straight to the store.
class TServiciosConfigAjustes : public IServiciosConfig {
  public:
    explicit TServiciosConfigAjustes(TConfiguracion& c) : c_(c) {}
    bool Lee_Valor(const char* seccion, const char* clave, DString& valor) override;
    void Escribe_Valor(const char* seccion, const char* clave, const char* valor) override;

  private:
    TConfiguracion& c_;
};
