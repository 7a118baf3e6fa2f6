// The tile list of a map whose image is a tiled raster: the tile files of its first level, each
// placed on the map through the tile's pixel rectangle and the map's calibration.
#include <memory>
#include <vector>

#include "elements/gestores/gestores.h"
#include "geodesy/rect_coord.h"
#include "graphics/pictures/dib_format.h"
#include "maps/mapa/mapa.h"
#include "maps/raster/visor_base.h"
#include "maps/tiles/raster_tiles.h"

namespace {

// The tiled source behind an image, through the cell caches in front of it.
TRasterFileTilesMultLayer* Fuente_Teselas(TVisorGrandesBitmaps* f) {
    for (int i = 0; f && i < 8; ++i) {
        if (auto* t = dynamic_cast<TRasterFileTilesMultLayer*>(f)) return t;
        auto* c = dynamic_cast<TVisorQuorvGPSFormat_BASE*>(f);
        f = c ? c->interior : nullptr;
    }
    return nullptr;
}

class TFuenteTilesMapa : public IFuenteTiles {
  public:
    explicit TFuenteTilesMapa(TMapa& m) : mapa_(m) {}

    void Nombres_Tiles(VectorP<DString>& nombres) override {
        TRasterFileTilesMultLayer* t = Teselas();
        if (!t) return;
        std::vector<DString> v;
        t->Lista_Tiles(v, true);
        for (const DString& n : v) nombres.Inserta(new DString(n));
    }

    bool Rect_Tile(const char* nombre, TRectCoord& r) override {
        TRasterFileTilesMultLayer* t = Teselas();
        int columna = 0, fila = 0;
        TRectIGd px;
        if (!t || !t->Coords_Tile(nombre, columna, fila, px)) return false;
        return mapa_.RectPixel_a_RectCoord(px, r, -1);
    }

  private:
    TRasterFileTilesMultLayer* Teselas() { return mapa_.imagen ? Fuente_Teselas(mapa_.imagen->Fuente()) : nullptr; }
    TMapa& mapa_;
};

}  // namespace

bool TMapa::Tiene_Teselas() const {
    if (lista_teselas_) return true;
    TVisorGrandesBitmaps* f = imagen ? imagen->Fuente() : nullptr;
    return f && f->Num_Teselas() != 0 && Fuente_Teselas(f);
}

TManagerTileList* TMapa::Get_Lista_Teselas() {
    if (lista_teselas_) return lista_teselas_.get();
    if (!Tiene_Teselas()) return nullptr;
    fuente_teselas_ = std::make_unique<TFuenteTilesMapa>(*this);
    lista_teselas_ = std::make_unique<TManagerTileList>(this, fuente_teselas_.get(), Metros_Por_Pixel());
    return lista_teselas_.get();
}
