// TConfig: the engine's configuration, the one place where every persistent option lives, as typed
// setting members generated from config_tabla.h. Its base is the store of "gps.ini" (ini mode); its
// first member is the registry store. Constructing it reads nothing: settings read their stored
// text on first use, so the start-up (Inicializa) must come before the first use of a setting.
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "base/strings/dstring.h"
#include "settings/config/config_puertos.h"
#include "settings/store/config_listas.h"
#include "settings/store/config_recent.h"
#include "settings/store/config_rtng.h"
#include "settings/store/configuracion.h"
#include "settings/store/var_config.h"

constexpr int kMarcaMemoria = 1;
constexpr int kMarcaRegistro = 2;
constexpr int kMarcaSoloModo = 4;
constexpr int kMarcaSecreto = 8;
constexpr int kMarcaCapacidad(int n) {
    return n << 8;
}

// The storage cards, which the engine's shell services install: the full path of each card. Until
// then there is none.
using FuncionTarjetas = void (*)(Vector<DString>& tarjetas);
void Set_Fuente_Tarjetas(FuncionTarjetas f);
// The storage cards now (none without a source).
void Lista_Tarjetas(Vector<DString>& tarjetas);

class TConfig : public TConfiguracion {
  public:
    TConfig();
    ~TConfig() override;

    // Once: loads both stores, the deployment's live-sharing host, the port list and the default
    // colour cycle, and writes the settings file.
    void Inicializa();
    // At every start: the map, data, track, temporary and cache folders.
    void Inicializa_Directorios();
    // Appends the storage cards not yet named to the map folders; true when it added any.
    bool Anyade_Tarjetas();
    // Replaces a leading path macro such as "$(QuorvGPSMaps)" by its folder.
    void Sustituye_Macros(DString& ruta);
    // Every setting back to its default and a new settings file (from the replacement file when
    // one is named), then the folders again.
    void Restaura_Defecto(const DString& reemplazo);
    // With entero the whole folder text, else the first folder of the list as last refreshed.
    DString Dir_Mapas(int entero);
    DString Dir_Datos(int entero);
    DString Dir_Fotos(int entero);
    // Clears the recent cities and files.
    void Borra_Recientes();

    TConfiguracion Registro;

#define QV_TIPO_int TintConfig
#define QV_TIPO_bool TboolConfig
#define QV_TIPO_text TstringConfig
#define QV_TIPO_float TfloatConfig
#define QV_TIPO_colour TcolorConfig
#define QV_TIPO_font TFontConfig
#define QV_TIPO_date TTempsConfig
#define QV_TIPO_span TDifTempsConfig
#define QV_TIPO_crypt TCryptStringConfig
#define QV_TIPO_intp TintConfigRtng
#define QV_TIPO_floatp TfloatConfigRtng
#define QV_TIPO_textp TstringConfigRtng
#define QV_TIPO_mode TintConfigRtngMode
#define QV_TIPO_recent TConfigRecent
#define QV_TIPO_recentfiles TConfigRecentArchivos
#define QV_TIPO_folders TConfigDirectorios
#define QV_TIPO_list TVecStringConfig
#define QV_TIPO_ports TConfigPuertos
#define QV_TIPO_plain_text DString
#define QV_TIPO_plain_int int32_t
#define QV_TIPO_plain_flag uint8_t
#define QV_TIPO_plain_float float
#define QV_AJUSTE(pos, seccion, clave, miembro, tipo, defecto, marcas) \
    std::conditional_t<((marcas)&kMarcaSecreto) != 0, TSecretoConfig, QV_TIPO_##tipo> miembro;
#include "settings/config/config_tabla.h"
#undef QV_AJUSTE
};

// The size of the configuration as this library was built, for the main program's check that it
// was compiled with the same declaration.
extern const size_t kTamanyoConfig;
size_t Tamanyo_Config();

// One row of the settings table, for whoever lists the settings (tests, the settings pages).
struct TFilaAjuste {
    int posicion;
    const char* seccion;
    const char* clave;
    const char* miembro;
    const char* tipo;
    const char* defecto;  // the default as the table spells it
    int marcas;
};
// Every row in declaration order, and their number.
const TFilaAjuste* Filas_Ajustes();
int Num_Filas_Ajustes();
// The setting of a row of a configuration; null for the plain members and the groups.
TvarConfig* Ajuste_De_Fila(TConfig& c, int fila);

// The process's configuration: made by Crea_Config at the engine's start (which also installs it as
// the base library's settings hook) and released by Libera_Config; null outside.
TConfig* Config();
TConfig* Crea_Config();
void Libera_Config();

// A folder setting that is empty or begins with "." gets its default folder: for kinds 0 and 3 the
// name in the application-data folder, for kind 2 none, for others the name itself.
void Directorio_Defecto(TstringConfig& ajuste, const char* nombre, int tipo);
// True when the folder exists or could be made.
bool Crea_Carpeta(const char* carpeta);
