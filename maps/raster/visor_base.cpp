/*
 * Holds what raster sources share: the error tile, the cell steps and the transparency filter. The
 * tile is made once under a lock and lent to each source as a plain pointer. Filters are swapped
 * under a lock and handed out as shared pointers, so one being replaced lives on while a reader
 * holds it.
 */
#include "maps/raster/visor_base.h"

#include <mutex>

#include "graphics/pictures/dib_format.h"
#include "maps/raster/cache_celdas.h"
#include "platform/files.h"

namespace {
std::mutex g_cerrojo_error;
TDibIG* g_error_tile = nullptr;

int Log2_Exacto(int v) {
    // A power of two shares no bit with its predecessor: 256 gives 8, while 257 and 0 give -1.
    if (v <= 0 || (v & (v - 1))) return -1;
    int n = 0;
    while ((1 << n) < v) ++n;
    return n;
}
}  // namespace

TDibIG* Error_Tile() {
    std::lock_guard<std::mutex> l(g_cerrojo_error);
    if (!g_error_tile) {
        auto* d = new TDibIGformat();
        d->Crea(64, -64, 16, 565);
        d->SetAllPixels(TColorIG(14408667u));
        std::string ruta = plat::Carpeta_Programa() + "/symbols/internal/dib_error.png";
        TDibIGformat leida;
        DString error;
        // The plain tile remains unless the file exists, reads and checks out, so callers get a
        // bitmap either way.
        if (plat::Existe(ruta.c_str()) && leida.Lee(ruta.c_str(), &error) && leida.Es_Ok(1)) d->Swap(leida);
        g_error_tile = d;
    }
    return g_error_tile;
}

// Sources keep the raw pointer from their construction, so they must be done with it before this
// runs. A later Error_Tile makes a new one.
void Libera_Error_Tile() {
    std::lock_guard<std::mutex> l(g_cerrojo_error);
    delete g_error_tile;
    g_error_tile = nullptr;
}

TVisorQuorvGPSFormat_BASE::TVisorQuorvGPSFormat_BASE() : cache(CacheCeldas()), error_tile(Error_Tile()) {}

TVisorQuorvGPSFormat_BASE::~TVisorQuorvGPSFormat_BASE() { delete interior; }

void TVisorQuorvGPSFormat_BASE::Aplica_Filtro(std::shared_ptr<TFiltroDib> f) {
    std::lock_guard<std::mutex> l(cerrojo_filtro_);
    filtro_uso_ = std::move(f);
}

std::shared_ptr<TFiltroDib> TVisorQuorvGPSFormat_BASE::Filtro() const {
    std::lock_guard<std::mutex> l(cerrojo_filtro_);
    return filtro_uso_;
}

void TVisorQuorvGPSFormat_BASE::Calcula_Pasos() {
    paso_x = celda_ancho - borde;
    paso_y = celda_alto - borde;
    int a = Log2_Exacto(paso_x), b = Log2_Exacto(paso_y);
    // The shifts are set together or not at all: steps of 256 and 128 give 8 and 7, but 256 and
    // 200 give 0 and 0.
    if (a >= 0 && b >= 0) {
        shift_x = a;
        shift_y = b;
    } else {
        shift_x = shift_y = 0;
    }
}

void TVisorQuorvGPSFormat_BASE::ResetFiltro() {
    if (!directo && cache) cache->Reset_Filtro_Fuente(this);
}

void TVisorQuorvGPSFormat_BASE::SetTransparentColor(TDibIG::TParansTransparentColor& t) {
    if (!t.Tiene_Color() && !t.poligono) {
        if (filtro_transp) {
            ResetFiltro();
            // Only the filter set here is removed; another one applied since stays in use.
            if (Filtro() == filtro_transp) Aplica_Filtro(nullptr);
            filtro_transp.reset();
        }
        return;
    }
    ResetFiltro();
    // A new filter each time: a loader still applying the old one keeps it unchanged.
    auto f = std::make_shared<TFiltroDibColorTransp>();
    // The mask keeps real colours within 24 bits, so -1 can stand for a polygon without a colour.
    f->color = t.Tiene_Color() ? static_cast<int32_t>(t.color.Palabra() & 0xFFFFFFu) : -1;
    f->tolerancia = t.tolerancia;
    f->poligono = t.poligono;
    f->alpha = t.alpha;
    filtro_transp = f;
    Aplica_Filtro(std::move(f));
}
