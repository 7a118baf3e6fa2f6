// The configuration's start-up, its data folders, path macros and restore of the defaults.
#include <atomic>
#include <cstring>

#include "base/files/fitx_utils.h"
#include "base/files/nom_fitx.h"
#include "graphics/colors/color_ig.h"
#include "settings/config/config.h"

namespace {

std::atomic<FuncionTarjetas> g_tarjetas{nullptr};

// The folder of the program, where its own data folder goes.
DString Carpeta_Programa() {
    DString p = TStringNomFitx::Ret_Path_Exe();
    if (p.IsEmpty()) TStringNomFitx::Obten_Path_Modulo(p);
    return p;
}

void Anyade_Separador(DString& carpeta) {
    if (!carpeta.IsEmpty() && !Es_Separador_Nombre(carpeta.Ultimo_Caracter())) carpeta << kSeparadorNombre;
}

// The last component of a path.
const char* Ultimo_Componente(const char* ruta) {
    const char* u = ruta;
    for (const char* p = ruta; *p; ++p)
        if (Es_Separador_Nombre(*p) && p[1]) u = p + 1;
    return u;
}

}  // namespace

void Set_Fuente_Tarjetas(FuncionTarjetas f) {
    g_tarjetas.store(f);
}

void Lista_Tarjetas(Vector<DString>& tarjetas) {
    if (FuncionTarjetas f = g_tarjetas.load()) f(tarjetas);
}

bool Crea_Carpeta(const char* carpeta) {
    TStringNomFitx n(carpeta);
    if (n.IsEmpty()) return false;
    if (TFitxUtils::Verifica_Existencia_Carpeta(n, false)) return true;
    if (TFitxUtils::Crea_Directorio(n, false)) return true;
    TStringNomFitx padre(n);
    padre.cd("..", false);
    return TFitxUtils::Crea_Directorio(padre, false) && TFitxUtils::Crea_Directorio(n, false);
}

void Directorio_Defecto(TstringConfig& ajuste, const char* nombre, int tipo) {
    const DString actual = ajuste.Valor();
    if (!actual.IsEmpty() && actual[0] != '.') return;
    DString carpeta;
    if (tipo == 0 || tipo == 3) {
        TStringNomFitx n("x");
        n.Set_Path_AppData();
        carpeta = n.npath();
        Anyade_Separador(carpeta);
        carpeta << nombre;
        Anyade_Separador(carpeta);
    } else if (tipo != 2) {
        carpeta = nombre;
    }
    ajuste = Crea_Carpeta(carpeta.c_str()) ? carpeta : DString("");
}

bool TConfig::Anyade_Tarjetas() {
    FuncionTarjetas f = g_tarjetas.load();
    if (!f) return false;
    Vector<DString> tarjetas(4, 4);
    f(tarjetas);
    bool anyadida = false;
    for (int i = 0; i < tarjetas.Num_Elem(); ++i) {
        if (!tarjetas.Hay_Elem(i) || tarjetas[i].IsEmpty()) continue;
        const char* nombre = Ultimo_Componente(tarjetas[i].c_str());
        DString hoja(nombre);
        while (!hoja.IsEmpty() && Es_Separador_Nombre(hoja.Ultimo_Caracter())) hoja.Elimina_Ultimo();
        if (hoja.IsEmpty() || hoja == "iPAQ File Store" || Maps2.Contiene_Texto(hoja.c_str())) continue;
        Maps2.Anyade(tarjetas[i].c_str());
        anyadida = true;
    }
    return anyadida;
}

void TConfig::Inicializa_Directorios() {
    try {
        Directorio_Defecto(IconosBalizas_Tot_2, "symbols", 0);
        const DString p = Carpeta_Programa();
        DString raiz(p);
        Anyade_Separador(raiz);
        raiz << "ZelnorData" << kSeparadorNombre;

        Maps2.Lee_Lista(false);
        // A folder named through a macro ("$(QuorvGPS)/maps" of the defaults) is used as its path.
        for (int i = 0; i < Maps2.lista.Num_Elem(); ++i)
            if (Maps2.lista.Hay_Elem(i)) Sustituye_Macros(Maps2.lista[i]);
        if (Maps2.Num_Carpetas() == 0) {
            DString mapas(raiz);
            mapas << "Maps";
            Crea_Carpeta(mapas.c_str());
            Maps2.Anyade(mapas.c_str());
            Anyade_Tarjetas();
            Maps2.Guarda_Lista();
        }

        Data.Lee_Lista(false);
        const DString d = Data.Primera();
        if (d.IsEmpty() || d == ".") {
            DString datos(raiz);
            datos << "Data" << kSeparadorNombre;
            Crea_Carpeta(datos.c_str());
            Data.texto = datos;
        }
        Data.Lee_Lista(true);

        if (Recorded_Tracks3 == ".") {
            DString t = Data.Primera();
            if (!t.IsEmpty()) {
                Anyade_Separador(t);
                t << "Tracklog" << kSeparadorNombre;
            }
            Recorded_Tracks3 = t;
            Crea_Carpeta(t.c_str());
        }

        Directorio_Defecto(Temporal, "temp", 3);
        if (!TStringNomFitx(Temporal.Valor()).Verifica_Existencia_Carpeta(false)) {
            Temporal = ".";
            Directorio_Defecto(Temporal, "temp", 3);
        }
        DString cache("temp");
        cache << kSeparadorNombre << "cache";
        Directorio_Defecto(CacheWebMaps, cache.c_str(), 3);

        TStringNomFitx iconos("IconsPlay");
        iconos.Set_Path_Exe();
        iconos.cd("symbols", true);
        TStringNomFitx tres_d("3D");
        tres_d.Set_Path_Exe();
        tres_d.cd("symbols", true);
        {
            TCriticalSectionKVXEntra e(Lock_Ajustes());
            Dir_IconsPlay = iconos.d_str();
            Dir_3D = tres_d.d_str();
        }

        for (TstringConfig* s :
             {&POIs, &SpeedCams, &Dir_Mapas_Marcos, &Temporal, &CacheWebMaps, &Recorded_Tracks3})
            s->Trim();
        Maps2.Lee_Lista(false);
        Data.Lee_Lista(false);
    } catch (...) {
        // The folders keep what was assigned so far.
    }
}

void TConfig::Sustituye_Macros(DString& ruta) {
    static const char* const kMacros[] = {"$(QuorvGPS)",     "$(QuorvGPSData)",   "$(QuorvGPSTracks)",
                                          "$(QuorvGPSWpts)", "$(QuorvGPSRoutes)", "$(QuorvGPSMaps)"};
    int hallada = -1;
    for (int i = 0; i < 6 && hallada < 0; ++i)
        if (ruta.strncmp(kMacros[i], static_cast<int>(std::strlen(kMacros[i]))) == 0) hallada = i;
    if (hallada < 0) return;
    DString carpeta;
    switch (hallada) {
        case 0:
            carpeta = Carpeta_Programa();
            break;
        case 1:
            carpeta = TStringNomFitx::Ret_Path_AppData();
            break;
        case 5:
            carpeta = Dir_Mapas(0);
            break;
        default:
            carpeta = Dir_Datos(0);
            break;
    }
    if (!carpeta.IsEmpty() && Es_Separador_Nombre(carpeta.Ultimo_Caracter())) carpeta.Elimina_Ultimo();
    if (carpeta.IsEmpty()) return;
    ruta.Sustituye(kMacros[hallada], carpeta.c_str(), false);
}

void TConfig::Inicializa() {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    if (Initialised) return;
    Init();
    Registro.Init();
    // The live-sharing host is the deployment's ("gps.ini", else "gps.default"); none is built in.
    DString host;
    if (!GetPrivateProfileString2(host, "GPRS", "Broadcast_Host")) host = "";
    Broadcast_Host = host;
    Broadcast_Host_Web = host;
    Log_NMEA = 0;
    Puertos.Lee();
    TColoresIG::Lee_Predeterminados(Basic__Colors.Valor().c_str());
    Precision_Display = 0;
    // Passwords that older files kept in clear are enciphered now rather than at their first use.
    GPRS_User_Password.cc_str();
    Password_Private_Channel.cc_str();
    Flush();
    Initialised = 1;
}

void TConfig::Restaura_Defecto(const DString& reemplazo) {
    SetByDefault(reemplazo);
    // The folder lists are derived again from their defaults.
    Maps2.Vacia();
    Data.Vacia();
    Fotos.Vacia();
    Inicializa_Directorios();
}
