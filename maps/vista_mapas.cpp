#include "maps/vista_mapas.h"

#include <cstdint>
#include <type_traits>

#include "maps/raster/cache_celdas.h"
#include "viewer/view/idc_quorvgps.h"

namespace {

static_assert(std::is_same_v<decltype(IDC_QuorvGPS::modo), int> && sizeof(int) == sizeof(int32_t),
              "the cell cache reads the view's mode as a 32-bit value");

// Called on a loader thread once a cell is ready: a repaint request, never a paint at once.
void Repinta_Vista(void* contexto) { static_cast<IDC_QuorvGPS*>(contexto)->Repinta(nullptr); }

}  // namespace

void Mapas_Registra_Vista(IDC_QuorvGPS* vista) {
    if (!vista) {
        Cache_Celdas_Pon_Al_Cargar(nullptr, nullptr);
        Cache_Celdas_Pon_Modo_Vista(nullptr);
        return;
    }
    Cache_Celdas_Pon_Modo_Vista(reinterpret_cast<const int32_t*>(&vista->modo));
    Cache_Celdas_Pon_Al_Cargar(&Repinta_Vista, vista);
}
