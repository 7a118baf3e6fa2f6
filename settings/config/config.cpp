#include "settings/config/config.h"

#include <atomic>
#include <type_traits>

#include "base/services/servicios.h"

namespace {

// The registry store of the configuration, or the main one.
#define QV_STORE(marcas) (((marcas)&kMarcaRegistro) ? &Registro : static_cast<TConfiguracion*>(this))
#define QV_REG(marcas) (((marcas)&kMarcaMemoria) == 0)

#define QV_INI_int(s, k, m, d, x) , m(QV_REG(x), s, k, QV_STORE(x), d)
#define QV_INI_bool QV_INI_int
#define QV_INI_text QV_INI_int
#define QV_INI_float QV_INI_int
#define QV_INI_colour QV_INI_int
#define QV_INI_font QV_INI_int
#define QV_INI_date QV_INI_int
#define QV_INI_span QV_INI_int
#define QV_INI_crypt QV_INI_int
#define QV_INI_intp(s, k, m, d, x) \
    , m(Vehicle_Type, OffRoadOnRoadMode, s, k, QV_STORE(x), d, ((x)&kMarcaSoloModo) != 0)
#define QV_INI_floatp QV_INI_intp
#define QV_INI_textp QV_INI_intp
#define QV_INI_mode(s, k, m, d, x) , m(OffRoadOnRoadMode, s, k, QV_STORE(x), d)
#define QV_INI_recent(s, k, m, d, x) , m(QV_REG(x), k, QV_STORE(x), d, 0)
#define QV_INI_recentfiles(s, k, m, d, x) , m(QV_STORE(x))
#define QV_INI_folders(s, k, m, d, x) , m(QV_STORE(x), k, d)
#define QV_INI_list(s, k, m, d, x) , m(QV_REG(x), s, k, QV_STORE(x), (x) >> 8, d)
#define QV_INI_ports(s, k, m, d, x) , m(QV_STORE(x))
#define QV_INI_plain_text(s, k, m, d, x) , m(d)
#define QV_INI_plain_int QV_INI_plain_text
#define QV_INI_plain_flag QV_INI_plain_text
#define QV_INI_plain_float QV_INI_plain_text

std::atomic<TConfig*> g_config{nullptr};
TServiciosConfigAjustes* g_servicios = nullptr;

// The setting behind a member, or null for plain members and groups.
template <typename T>
TvarConfig* Como_Ajuste(T& m) {
    if constexpr (std::is_base_of_v<TvarConfig, T>)
        return &m;
    else
        return nullptr;
}

const TFilaAjuste kFilas[] = {
#define QV_AJUSTE(pos, seccion, clave, miembro, tipo, defecto, marcas) \
    {pos, seccion, clave, #miembro, #tipo, #defecto, marcas},
#include "settings/config/config_tabla.h"
#undef QV_AJUSTE
};

}  // namespace

const size_t kTamanyoConfig = sizeof(TConfig);

size_t Tamanyo_Config() {
    return kTamanyoConfig;
}

const TFilaAjuste* Filas_Ajustes() {
    return kFilas;
}

int Num_Filas_Ajustes() {
    return static_cast<int>(sizeof kFilas / sizeof kFilas[0]);
}

TvarConfig* Ajuste_De_Fila(TConfig& c, int fila) {
    TvarConfig* const ajustes[] = {
#define QV_AJUSTE(pos, seccion, clave, miembro, tipo, defecto, marcas) Como_Ajuste(c.miembro),
#include "settings/config/config_tabla.h"
#undef QV_AJUSTE
    };
    static_assert(sizeof ajustes / sizeof ajustes[0] == sizeof kFilas / sizeof kFilas[0]);
    return fila >= 0 && fila < Num_Filas_Ajustes() ? ajustes[fila] : nullptr;
}

TConfig::TConfig()
    : TConfiguracion("gps.ini", kModoIni),
      Registro("", kModoRegistro)
#define QV_AJUSTE(pos, seccion, clave, miembro, tipo, defecto, marcas) \
    QV_INI_##tipo(seccion, clave, miembro, defecto, marcas)
#include "settings/config/config_tabla.h"
#undef QV_AJUSTE
{
    // Memory-only settings answer by name from their members (the icon packs that lower libraries
    // ask for), never from a store.
#define QV_AJUSTE(pos, seccion, clave, miembro, tipo, defecto, marcas) \
    if ((marcas)&kMarcaMemoria) Nombra_Memoria(Como_Ajuste(miembro));
#include "settings/config/config_tabla.h"
#undef QV_AJUSTE
    Set_Uso_Perfiles(&UseProfiles);
    Initialised = 0;
    // Before any store is loaded: each assignment's first read finds nothing stored, so these
    // hold their values for the whole run, whatever the settings file says.
    Pintar_en_BitmapBase = true;
    GPRS_Sending_Enabled = false;
    Datum = 0;
}

TConfig::~TConfig() {
    Olvida_Memoria();
    Set_Uso_Perfiles(nullptr);
}

TConfig* Config() {
    return g_config.load();
}

TConfig* Crea_Config() {
    if (TConfig* c = g_config.load()) return c;
    TConfig* c = new TConfig;
    g_config.store(c);
    g_servicios = new TServiciosConfigAjustes(*c);
    SetServiciosConfig(g_servicios);
    return c;
}

void Libera_Config() {
    TConfig* c = g_config.exchange(nullptr);
    if (!c) return;
    SetServiciosConfig(nullptr);
    delete g_servicios;
    g_servicios = nullptr;
    // The stores write their pending changes as they go.
    delete c;
}

DString TConfig::Dir_Mapas(int entero) {
    return entero ? Maps2.texto.Valor() : Maps2.Primera();
}

DString TConfig::Dir_Datos(int entero) {
    return entero ? Data.texto.Valor() : Data.Primera();
}

DString TConfig::Dir_Fotos(int entero) {
    return entero ? Fotos.texto.Valor() : Fotos.Primera();
}

void TConfig::Borra_Recientes() {
    Recent_Cities.Clear();
    Recent.Recent.Clear();
}
