// The settings file as it arrives: the bytes become "gps.ini" in a temporary program folder, and the
// engine configuration starts on it and reads and writes every setting.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/files/nom_fitx.h"
#include "platform/files.h"
#include "platform/registro.h"
#include "settings/config/config.h"

namespace {

void Lee_Y_Escribe(TvarConfig& v, const char* nuevo) {
    DString t;
    v.GetValorStr(t);
    v.SetValorStr(t.c_str(), true);
    v.SetValorStr(nuevo, true);
    v.GetValorStr(t);
}

// The whole configuration on the file: its start-up, then every setting read, given back and
// given a new text, the lists, folders and ports read and saved.
void Prueba(const std::string& carpeta) {
    auto c = std::make_unique<TConfig>();
    c->Inicializa();
    for (int i = 0; i < Num_Filas_Ajustes(); ++i)
        if (TvarConfig* v = Ajuste_De_Fila(*c, i)) Lee_Y_Escribe(*v, i % 2 ? "1" : "-2,x|y");
    c->Fuente_Balizas.GetFontSize();
    static_cast<TTemps>(c->LastTime_Scan_forMaps);
    static_cast<TDifTemps>(c->Scan_forMaps_Interval);
    c->DistToNext_Poi_Types.Lee_Lista();
    for (TConfigDirectorios* d : {&c->Maps2, &c->Data, &c->Fotos}) {
        d->Lee_Lista(true);
        d->Anyade((carpeta + "/m").c_str());
        d->Guarda_Lista();
    }
    for (TConfigRecent* r : {&c->Recent_Cities, &c->Recent_Datums, &c->Recent.Recent}) {
        for (int i = 0; i < r->Numero(); ++i) r->ItemVisible(i);
        r->Nuevo_Archivo("a,b\\c");
        r->Saca_Archivo("x");
    }
    DString d;
    for (int i = 0; i < c->Puertos.Num_Entradas(); ++i) c->Puertos.Puerto(i).Descripcion(d);
    c->Puertos.Guarda();
    c->Flush();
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
