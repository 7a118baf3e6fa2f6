#include "maps/relieve/servicios_relieve.h"

#include "graphics/pictures/servicios_imagen.h"
#include "maps/conjunto/servicios_conjunto.h"
#include "maps/dem/dem_tile.h"
#include "maps/dem/filtro_dem.h"
#include "maps/dem/hipsometrico.h"
#include "maps/mapa/capas_mapa.h"
#include "maps/raster/malla_3d.h"
#include "maps/relieve/relieve.h"

namespace {

// The altitude scale of a grid whose cell size nobody gave: shift 0, a slope of one metre a pixel
// counting as two levels of grey.
constexpr int kEscalaDefecto = 200;

bool Sombrea_Terreno(const TDibIG& alturas, TDibIG& destino, int sombreado) {
    TFiltroDibDemSombras f;
    f.lsb_primero = true;
    f.escala_altitud = sombreado > 0 ? sombreado : kEscalaDefecto;
    return f.Aplica(alturas, destino, nullptr, 1.0, nullptr, 2, nullptr);
}

bool Carga_Hipsometricos_Config() {
    TColorVariableHipsometrico* h = Hipsometrico();
    if (!h) return false;
    h->Carga_Config();
    return true;
}

// A DEM9 tile decoded, then coloured with the hypsometric gradient like every elevation tile.
int Colorea_Dem9(const uint8_t* datos, int longitud, TDibIG& dib) {
    if (!Descomprime_Dib_Dem(datos, longitud, dib)) return 0;
    TFiltroDibDem f;
    f.lsb_primero = true;
    f.escala_altitud = kEscalaDefecto;
    TDibIG color;
    if (!f.Colorea(dib, color, nullptr, 1.0)) return 1;
    dib.Swap(color);
    return 1;
}

}  // namespace

void Instala_Servicios_Relieve() {
    if (!Hipsometrico()) {
        Crea_Hipsometrico();
        Hipsometrico()->Carga_Config();
    }
    Set_Creador_Relieve(&Crea_Relieve_Mapa);
    Set_Sombreado_Terreno(&Sombrea_Terreno);
    Set_Carga_Hipsometricos(&Carga_Hipsometricos_Config);
    SetColoreaDibDem(&Colorea_Dem9);
}

void Retira_Servicios_Relieve() {
    SetColoreaDibDem(nullptr);
    Set_Carga_Hipsometricos(nullptr);
    Set_Sombreado_Terreno(nullptr);
    Set_Creador_Relieve(nullptr);
    Libera_Hipsometrico();
}
