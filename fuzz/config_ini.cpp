// The settings file as it arrives: the bytes become "gps.ini" in a temporary program folder, and a
// store with one setting of each kind reads and writes each of them.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "base/files/nom_fitx.h"
#include "platform/files.h"
#include "platform/registro.h"
#include "settings/config/config_puertos.h"
#include "settings/store/config_listas.h"
#include "settings/store/config_recent.h"
#include "settings/store/config_rtng.h"
#include "settings/store/configuracion.h"
#include "settings/store/var_config.h"

namespace {

void Lee_Y_Escribe(TvarConfig& v, const char* nuevo) {
    DString t;
    v.GetValorStr(t);
    v.SetValorStr(t.c_str(), true);
    v.SetValorStr(nuevo, true);
    v.GetValorStr(t);
}

void Prueba(const std::string& carpeta) {
    TConfiguracion c("gps.ini", TConfiguracion::kModoIni);
    c.Init();
    TintConfig usa(true, "General", "UseProfiles", &c, 1);
    Set_Uso_Perfiles(&usa);
    TintConfig entero(true, "Kinds", "Int", &c, 0);
    TcolorConfig color(true, "Kinds", "Colour", &c, 0);
    TboolConfig logico(true, "Kinds", "Bool", &c, false);
    TfloatConfig real(true, "Kinds", "Float", &c, 0);
    TstringConfig texto(true, "Kinds", "Text", &c, "");
    TCryptStringConfig cifrado(true, "General", "DropBoxPass", &c, "");
    TFontConfig fuente(true, "Kinds", "Font", &c);
    TTempsConfig fecha(true, "Kinds", "Date", &c, TTemps(2000, 1, 1, 0, 0, 0));
    TDifTempsConfig lapso(true, "Kinds", "Span", &c, TDifTemps(0));
    TintConfig modo(true, "TiempoReal", "OffRoadOnRoadMode", &c, 0);
    TintConfigRtngMode vehiculo(modo, "TiempoReal", "Vehicle_Type", &c, "0,0,0,0,2,2,2,2");
    TintConfigRtng perfil(vehiculo, modo, "Kinds", "Profile", &c, "0", false);
    TfloatConfigRtng perfil_real(vehiculo, modo, "TiempoReal", "CruiseSpeed", &c, "1", false);
    TstringConfigRtng perfil_texto(vehiculo, modo, "Kinds", "TextProfile", &c, "", true);
    TVecStringConfig lista(true, "TiempoReal", "DistToNext_Poi_Types", &c, 5, "");
    TConfigDirectorios carpetas(&c, "Maps2", "");

    Lee_Y_Escribe(entero, "0x7FFFFFFF");
    Lee_Y_Escribe(color, "-1");
    Lee_Y_Escribe(logico, "1");
    Lee_Y_Escribe(real, "1e38");
    Lee_Y_Escribe(texto, "line\r\nbreak");
    Lee_Y_Escribe(cifrado, "secret");
    Lee_Y_Escribe(fuente, "\"Face\" 1 2 3 4 5 6 7");
    fuente.GetFontSize();
    Lee_Y_Escribe(fecha, "31-DEC-1999 23:59:59");
    static_cast<TTemps>(fecha);
    Lee_Y_Escribe(lapso, "-99:59:59");
    static_cast<TDifTemps>(lapso);
    Lee_Y_Escribe(perfil, "9");
    Lee_Y_Escribe(perfil_real, "2.5");
    Lee_Y_Escribe(perfil_texto, "a|b");
    Lee_Y_Escribe(lista, "x,y,,z");
    lista.Lee_Lista();
    carpetas.Lee_Lista(true);
    carpetas.Anyade((carpeta + "/m").c_str());
    carpetas.Guarda_Lista();

    TConfigRecent recientes(true, "Recent", &c, nullptr, 0);
    for (int i = 0; i < recientes.Numero(); ++i) recientes.ItemVisible(i);
    recientes.Nuevo_Archivo("a,b\\c");
    recientes.Saca_Archivo("x");
    TConfigPuertos puertos(&c);
    puertos.Lee();
    DString d;
    for (int i = 0; i < puertos.Num_Entradas(); ++i) puertos.Puerto(i).Descripcion(d);
    puertos.Guarda();
    c.Flush();
    Set_Uso_Perfiles(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string carpeta;
    if (!plat::Crea_Carpeta_Temporal("/tmp", "quorv_fuzz_config_", carpeta)) return 0;
    const std::string programa = plat::Carpeta_Programa();
    TStringNomFitx::Set_this_Path_Exe((carpeta + "/Zelnor").c_str());
    plat::Registro_Set_Fichero((carpeta + "/registry.dat").c_str());
    if (FILE* f = std::fopen((carpeta + "/gps.ini").c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
        Prueba(carpeta);
    }
    plat::Registro_Set_Fichero("");
    TStringNomFitx::Set_this_Path_Exe((programa + "/x").c_str());
    std::vector<plat::TEntradaCarpeta> entradas;
    plat::Lista_Carpeta(carpeta.c_str(), entradas);
    for (const plat::TEntradaCarpeta& e : entradas) {
        const std::string r = carpeta + "/" + e.nombre;
        if (e.atributos.carpeta)
            plat::Borra_Carpeta(r.c_str());
        else
            plat::Borra(r.c_str());
    }
    plat::Borra_Carpeta(carpeta.c_str());
    return 0;
}
