// The companion raster's tiles as building textures.
#include "maps/vector/texturas_raster_vect.h"

#include <algorithm>
#include <cctype>

#include "graphics/bitmaps/dib_ig.h"
#include "maps/raster/visor_rmap.h"

// Serves tiles of a raster file as textures, one source object per level, and reads a pair of
// numbers out of a cell name. The raster is opened on the first request that needs it. Tesela
// answers from a short list of recent tiles before it reads the file, and one mutex guards levels,
// viewer and list.
TTexturasRasterVect::TTexturasRasterVect(const char* fichero) : fichero_(fichero) {}

TTexturasRasterVect::~TTexturasRasterVect() {
    if (visor_) visor_->Cierra();
}

TFuenteTexturasVect* TTexturasRasterVect::Nivel(int numero) {
    if (numero < 0 || numero > 30) return nullptr;
    std::lock_guard<std::mutex> l(cerrojo_);
    if (niveles_.size() <= size_t(numero)) niveles_.resize(size_t(numero) + 1);
    // The vector holds pointers, so growing it leaves the levels already handed out at their
    // addresses.
    if (!niveles_[size_t(numero)]) niveles_[size_t(numero)] = std::make_unique<TNivel>(*this, numero);
    return niveles_[size_t(numero)].get();
}

bool TTexturasRasterVect::Abre() {
    std::lock_guard<std::mutex> l(cerrojo_);
    return Abre_Sin_Cerrojo();
}

// The caller must hold cerrojo_, which is not recursive. A failed opening leaves estado_ at 2 and
// is not tried again.
bool TTexturasRasterVect::Abre_Sin_Cerrojo() {
    if (estado_ == 0) {
        visor_ = std::make_unique<TVisorQuorvGPSFormat>();
        DString e;
        estado_ = visor_->Abre(fichero_.nom_total(), &e, 1, nullptr) ? 1 : 2;
    }
    return estado_ == 1;
}

TDibIG* TTexturasRasterVect::Tesela(int nivel, int fila, int columna) {
    std::lock_guard<std::mutex> l(cerrojo_);
    for (auto i = teselas_.begin(); i != teselas_.end(); ++i)
        if (i->nivel == nivel && i->fila == fila && i->columna == columna) {
            // The most recent last, so that the oldest goes first.
            TTesela t = std::move(*i);
            teselas_.erase(i);
            teselas_.push_back(std::move(t));
            return teselas_.back().imagen.get();
        }
    if (!Abre_Sin_Cerrojo()) return nullptr;
    TCapaRaster* capa = nullptr;
    for (TCapaRaster* c : visor_->capas)
        if (static_cast<int>(c->numero) == nivel) capa = c;
    std::unique_ptr<TDibIG> imagen;
    if (capa && visor_->Lee_Cabecera_Nivel(*capa, nullptr)) {
        auto d = std::make_unique<TDibIG>();
        // Rows count from the opposite edge in the file: with celdas_y 3, fila 0 reads row 2.
        if (visor_->Lee_Celda(*capa, columna, capa->celdas_y - 1 - fila, *d, nullptr) && d->GetBits())
            imagen = std::move(d);
    }
    if (teselas_.size() >= size_t(kTeselasGuardadas)) teselas_.pop_front();
    // A failed read is kept too, as a null image, so it is not repeated while the entry lasts. The
    // list owns the image returned.
    teselas_.push_back(TTesela{nivel, fila, columna, std::move(imagen)});
    return teselas_.back().imagen.get();
}

bool Numeros_Nombre_Celda(const char* nombre, int32_t& a, int32_t& b) {
    int32_t v[2];
    int n = 0;
    for (const char* t = nombre; t && *t && n < 2;) {
        // A minus counts as a sign whenever a digit follows, so "12-7" gives 12 and -7.
        const bool menos = *t == '-' && std::isdigit(static_cast<unsigned char>(t[1]));
        if (!menos && !std::isdigit(static_cast<unsigned char>(*t))) {
            ++t;
            continue;
        }
        if (menos) ++t;
        int64_t x = 0;
        for (; std::isdigit(static_cast<unsigned char>(*t)); ++t)
            x = std::min<int64_t>(x * 10 + (*t - '0'), INT32_MAX);
        v[n++] = static_cast<int32_t>(menos ? -x : x);
    }
    if (n < 2) return false;
    a = v[0], b = v[1];
    return true;
}
