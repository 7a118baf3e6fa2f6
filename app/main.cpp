// Zelnor: the main program. It runs the start-up steps of the subsystems that exist so far.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/base_inicio.h"
#include "base/dates/zona_horaria.h"
#include "base/strings/codepages.h"
#include "comms/web/web_inicio.h"
#include "elements/elementos_inicio.h"
#include "elements/exchange/intercambio.h"
#include "tracks/tracks_inicio.h"
#include "engine/engine_library.h"
#include "geodesy/datums.h"
#include "geodesy/lista_proyecciones.h"
#include "graphics/graficos_inicio.h"
#include "maps/conjunto/reglas_mezcla.h"
#include "maps/mapas_inicio.h"
#include "maps/plugins/plugins_inicio.h"
#include "base/services/servicios.h"
#include "platform/tarjetas.h"
#include "settings/ajustes_inicio.h"
#include "settings/config/config.h"
#include "settings/lang/idioma_gps.h"
#include "settings/menus/vector_comandas.h"
#include "settings/pages/paginas_inicio.h"

namespace {

// The storage cards: the removable media mounted for the user.
void Tarjetas_Montadas(Vector<DString>& tarjetas) {
    std::vector<std::string> t;
    plat::Lista_Tarjetas(t);
    for (const std::string& s : t) tarjetas.Anyade(DString(s.c_str()));
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Zelnor %s\n", Quorv_Version_Engine());
            return 0;
        }
    }
    // The engine library and this program share the configuration's declaration; an engine
    // built from another one would be read at the wrong places.
    if (Tamanyo_Config() != sizeof(TConfig)) {
        std::fprintf(stderr, "Zelnor: the engine's configuration has %zu bytes, this program expects %zu\n",
                     Tamanyo_Config(), sizeof(TConfig));
        return 1;
    }
    // Each step that has run is undone, the other way round, on the way out.
    int etapa = 0;
    auto libera = [&etapa]() {
        if (etapa >= 3) {
            ListaProyecciones().Libera();
            ListaDatums().Vacia();
        }
        if (etapa >= 2) Libera_Idioma_GPS();
        if (etapa >= 1) {
            PlugIns_Libera();
            Mapas_Libera();
            Web_Libera();
            Intercambio_Libera();
            Tracks_Libera();
            Paginas_Ajustes_Libera();
            Elementos_Libera();
            Ajustes_Libera();
            Graficos_Libera();
            Base_Libera();
        }
    };
    auto falla = [&libera](const DString& error) {
        std::fprintf(stderr, "Zelnor: %s\n", error.c_str());
        libera();
        return 1;
    };
    Base_Inicia();
    Graficos_Inicia();
    Set_Fuente_Tarjetas(Tarjetas_Montadas);
    Ajustes_Inicia();
    Elementos_Inicia();
    Paginas_Ajustes_Inicia();
    Tracks_Inicia();
    Intercambio_Inicia();
    Web_Inicia();
    Mapas_Inicia();
    // Every map set applies the mix rules of "MixMapRules.xml" (none when the file is missing).
    Instala_Reglas_Mezcla();
    // The data plug-ins of the program folder (the image plug-in among them).
    DString errores_plugins;
    PlugIns_Inicia(errores_plugins);
    if (!errores_plugins.IsEmpty()) RegistraComun(errores_plugins.c_str());
    etapa = 1;
    int tablas = Carga_CodePages();
    DString error;
    if (!Inicia_Zona_Horaria(&error)) return falla(error);
    // The language file "idioma.def" of the program folder; every text comes from it from here on.
    if (!Inicia_Idioma_GPS(error)) return falla(error);
    etapa = 2;
    // The datums of the program folder (and the user's), then the projection list over them.
    etapa = 3;
    if (!ListaDatums().Carga(error)) return falla(error);
    ListaProyecciones().Carga(error);
    // The menus and key definitions; a list without any copy stays empty.
    DString error_menus;
    Lee_Menus_Engine(error_menus);
    std::printf(
        "Zelnor %s: base library started, %d code-page tables loaded, zone offset %d s, %d languages, "
        "%d datums, %d projections\n",
        Quorv_Version_Engine(), tablas, static_cast<int>(Diferencia_Horaria.load()),
        IdiomaGPS()->Numero_Idiomas(), ListaDatums().Num_Datums(), ListaProyecciones().Num_Elem());
    std::printf("Zelnor: settings from %s, maps in %s, data in %s\n", Config()->Nombre().c_str(),
                Config()->Dir_Mapas(1).c_str(), Config()->Dir_Datos(0).c_str());
    libera();
    return 0;
}
