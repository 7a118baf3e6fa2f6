// The image plug-in's decoders (PNG and JPEG, told by their signature) through its entry points, as
// the host calls them: the bytes handed over as a memory picture, then a reduced and an enlarged
// zone into a bitmap of the host's kind, then the close. The plug-in's source is built in here, so
// that the fuzzer sees its code.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "plugins/image/plugin_png.cpp"

namespace {

std::vector<uint8_t> g_bitmap;

int32_t Crea_Bitmap(TZonaPlugIn* z) {
    int64_t alto = z->alto < 0 ? -int64_t(z->alto) : z->alto;
    int64_t fila = ((int64_t(z->ancho) * z->bits + 31) / 32) * 4;
    if (z->ancho < 1 || alto < 1 || fila * alto > (int64_t(1) << 26)) return 0;
    g_bitmap.assign(size_t(fila * alto), 0);
    z->filas = g_bitmap.data();
    z->bytes_fila = int32_t(fila);
    return 1;
}

void Recibe(TCallbackTexto*, const char*) {}

void Zona(TInfoRasterPlugIn& r, int izq, int arriba, int der, int abajo, int w, int h) {
    TZonaPlugIn z;
    std::memset(&z, 0, sizeof z);
    z.tam = sizeof z;
    z.crea = Crea_Bitmap;
    TCallbackTexto m{Recibe, nullptr, nullptr};
    int32_t ancho = w, alto = h;
    QuorvPlugIn_Abre_Zona(&r, izq, der, arriba, abajo, &ancho, &alto, &z, &m, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The host's memory name for a picture: its address, its size and an extension.
    char nombre[64];
    std::snprintf(nombre, sizeof nombre, "rmap:%llx,%zu.png", static_cast<unsigned long long>(uintptr_t(data)), size);
    TInfoRasterPlugIn r;
    std::memset(&r, 0, sizeof r);
    r.tam = sizeof r;
    TCallbackTexto opciones{Recibe, nullptr, nullptr}, mensaje{Recibe, nullptr, nullptr};
    r.opciones = &opciones;
    if (!QuorvPlugIn_Abre_Raster(nombre, &r, &mensaje)) return 0;
    r.opciones = nullptr;
    int w = r.ancho, h = r.alto < 0 ? -r.alto : r.alto;
    Zona(r, 0, 0, w, h, 16, 16);
    Zona(r, w / 2, h / 2, w / 2 + 3, h / 2 + 2, 7, 5);
    Zona(r, -5, -5, w + 5, h + 5, 3, 3);
    QuorvPlugIn_Cierra_Raster(&r);
    return 0;
}
