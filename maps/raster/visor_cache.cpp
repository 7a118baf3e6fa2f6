#include "maps/raster/visor_cache.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "base/numeric/matrices.h"
#include "base/services/servicios.h"
#include "graphics/dc/idc.h"
#include "graphics/opengl/idc_opengl.h"
#include "graphics/pictures/dib_format.h"
#include "maps/raster/cache_celdas.h"
#include "maps/raster/cache_disco.h"
#include "maps/raster/zona_nivel.h"
#include "viewer/view/idc_quorvgps.h"

namespace {
// What a loader that outlived its stop still reads: kept, reachable, for the rest of the process.
struct TRetenidos {
    std::mutex m;
    std::vector<TLevelRaster_BASE*> niveles;
    std::vector<TVisorGrandesBitmaps*> imagenes;
};
TRetenidos& Retenidos() {
    static TRetenidos* r = new TRetenidos();
    return *r;
}
}  // namespace

TVisorQuorvGPSFormat_Cache::TVisorQuorvGPSFormat_Cache(TVisorGrandesBitmaps* in, int cw, int ch, bool fondo, float q,
                                                       bool disco, bool barras, bool corta, int hilos, int b)
    : calidad(q), corta_borde(corta ? 1 : 0) {
    interior = in;
    celda_ancho = cw;
    celda_alto = ch;
    borde = b;
    Calcula_Pasos();
    segundo_plano = fondo ? 1 : 0;
    cache_disco = disco && Config_LeeBool("Directorios", "use_cache_webmaps", false) && CacheDiscoRaster() != nullptr;
    barras_carga = barras ? 1 : 0;
    hilos_celda = hilos;
}

TVisorQuorvGPSFormat_Cache::~TVisorQuorvGPSFormat_Cache() {
    Cierra();
    Vacia_Piramide();
}

bool TVisorQuorvGPSFormat_Cache::Vacia_Piramide() {
    bool vacia = true;
    if (cache) {
        // Every level's loaders are cancelled first, so that they stop side by side.
        for (TLevelRaster_BASE* n : niveles) cache->CancelaCapa(n);
        for (TLevelRaster_BASE* n : niveles) vacia = cache->VaciaCapa(n) && vacia;
    }
    if (vacia) {
        for (TLevelRaster_BASE* n : niveles) delete n;
    } else {
        // A loader still at work reads its cell's level after the read: the levels are left to it.
        TRetenidos& r = Retenidos();
        std::lock_guard<std::mutex> l(r.m);
        r.niveles.insert(r.niveles.end(), niveles.begin(), niveles.end());
    }
    niveles.clear();
    return vacia;
}

void TVisorQuorvGPSFormat_Cache::Cierra() {
    bool vacia = Vacia_Piramide();
    codigo_formato = 0;
    paleta_interior = nullptr;
    Aplica_Filtro(nullptr);
    if (vacia) {
        delete interior;
    } else if (interior) {
        // Nor is the image freed while a loader may still be reading it.
        TRetenidos& r = Retenidos();
        std::lock_guard<std::mutex> l(r.m);
        r.imagenes.push_back(interior);
    }
    interior = nullptr;
}

bool TVisorQuorvGPSFormat_Cache::Abre(const char* n, DString* error, int modo, const char*) {
    abierta = 0;
    nombre.Set_nom_total(n ? n : "");
    if (!interior || !interior->Abre(n, error, modo, nullptr)) return false;
    ancho = interior->ancho;
    alto = interior->alto;
    bits = interior->Bits_Per_Pixel();
    formato_pixel = interior->formato_pixel;
    directo = 0;
    if (interior->Cabe_Entero()) {
        directo = 1;
        return true;
    }
    Vacia_Piramide();
    codigo_formato = interior->Formato_Pixel();
    paleta_interior = interior->GetPaleta();
    escalas_por_numero = 1;
    if (paso_x < 1 || paso_y < 1) {
        if (error) *error = "Error in blockLen value";
        return false;
    }
    int lado = std::max(ancho, std::abs(alto));
    int n_niveles = lado > 0 ? static_cast<int>(std::floor(std::log2(double(lado)))) - 6 : 0;
    if (interior->Num_Niveles_Fuente() > 0) n_niveles = interior->Num_Niveles_Fuente();
    if (n_niveles < 1) n_niveles = 1;
    TLevelRaster_BASE* anterior = nullptr;
    for (int i = 0; i < n_niveles; ++i) {
        auto* l = new TLevelRaster_BASE();
        l->fuente = this;
        if (!anterior) {
            l->ancho = ancho;
            l->alto = alto;
        } else {
            l->ancho = anterior->ancho / 2;
            l->alto = anterior->alto / 2;
            anterior->coarser = l;
            l->finer = anterior;
        }
        l->columnas = (l->ancho - 1) / paso_x + 1;
        l->filas = (std::abs(l->alto) - 1) / paso_y + 1;
        l->nivel = float(i);
        l->escala = float(1 << i);
        niveles.push_back(l);
        anterior = l;
    }
    num_niveles = n_niveles;
    abierta = 1;
    return true;
}

int TVisorQuorvGPSFormat_Cache::Nivel_Para(float ratio, const TParamsSubTDib& params) {
    float z = std::log2(ratio) - calidad - params.level_bias;
    int nivel = static_cast<int>(z - 0.01f + 1.0f);
    if (nivel < 0) nivel = 0;
    if (params.level_override) {
        if (*params.level_override < 0) *params.level_override = ~nivel;
        else nivel = *params.level_override;
    }
    if (nivel >= static_cast<int>(niveles.size())) nivel = static_cast<int>(niveles.size()) - 1;
    return nivel;
}

bool TVisorQuorvGPSFormat_Cache::Lee_Zona_Ex(const TRectIG& zona, const TRectIG& destino, TParamsSubTDib& params) {
    if (directo) return interior && interior->Lee_Zona_Ex(zona, destino, params);
    if (destino.Width() < 1 || niveles.empty()) return false;
    int derecha = zona.right == ancho ? ancho - 1 : zona.right;
    float ratio = float(derecha - zona.left) / float(destino.Width());
    if (params.mode3d == 2) {
        double q = Config_LeeDouble("3D", "RasterQuality3D", -1.0);
        if (q < 0) q = 2.0;
        ratio = float(params.quality3d * q);
    } else if (params.scale_transform && params.dc && !params.dc->UsandoOpenGL()) {
        TMatriz3 inv;
        if (params.scale_transform->Inversa(inv)) {
            TRectIG c = params.dc->GetClientRect();
            auto atras = [&inv](double x, double y) {
                vector3D p = inv.Transforma3D(vector3D(x, y, 1.0));
                return vector2D(p.x / p.z, p.y / p.z);
            };
            double cx = (c.left + c.right) / 2.0, cy = (c.top + c.bottom) / 2.0;
            vector2D a = atras(cx, cy), b = atras(cx + 10, cy);
            float limite = float(0.2 * std::hypot(b.x - a.x, b.y - a.y));
            if (ratio > limite) ratio = limite;
        }
    }
    int n = Nivel_Para(ratio, params);
    Fondo_Multiresolucion(n, zona, destino, params);
    return Lee_Nivel(n, zona, destino, params);
}

void TVisorQuorvGPSFormat_Cache::Fondo_Multiresolucion(int n, const TRectIG& zona, const TRectIG& destino,
                                                       TParamsSubTDib& params) {
    auto* vista = dynamic_cast<IDC_QuorvGPS*>(params.dc);
    const int ultimo = static_cast<int>(niveles.size()) - 1;
    if (!vista || vista->Modo_3D() == 0 || n >= ultimo) return;
    const int capas = Config_LeeInt("3D", "MultiResolution3DLevels", 1);
    if (capas < 1 || vista->Veta_Fondo_Multiresolucion()) return;
    if (vista->UsandoOpenGL()) vista->GetOpenGL()->DisableClipPlanes();
    const int paso = Config_LeeInt("3D", "MultiResolution3DProp", 3);
    // Coarsest first, each painted over by the finer ones and at last by the level chosen.
    for (int k = capas; k >= 1; --k) {
        int64_t m = n + int64_t(k) * paso;
        if (m > n && m <= ultimo) Lee_Nivel(static_cast<int>(m), zona, destino, params);
    }
}

bool TVisorQuorvGPSFormat_Cache::Lee_Nivel(int n, const TRectIG& zona, const TRectIG& destino, TParamsSubTDib& params) {
    TLevelRaster_BASE* l = niveles[static_cast<size_t>(n)];
    double s = l->escala;
    double z[4] = {zona.left / s, zona.top / s, zona.right / s, zona.bottom / s};
    double guarda[5][2];
    bool perspectiva = params.mode3d != 0;
    if (perspectiva) {
        for (int i = 0; i < 5; ++i)
            for (int k = 0; k < 2; ++k) {
                guarda[i][k] = params.view_polygon[i][k];
                params.view_polygon[i][k] /= (k == 0 ? paso_x : paso_y) * s;
            }
    }
    bool ok = Lee_Zona_Nivel(l, z, destino, params);
    if (perspectiva)
        for (int i = 0; i < 5; ++i)
            for (int k = 0; k < 2; ++k) params.view_polygon[i][k] = guarda[i][k];
    return ok;
}

TCeldaRaster_GENERAL* TVisorQuorvGPSFormat_Cache::Celda_En(int n, int x, int y, TBlockerCelda& b, int& dx, int& dy,
                                                           bool crea) {
    if (n < 0 || n >= static_cast<int>(niveles.size()) || x < 0 || y < 0 || !cache) return nullptr;
    TLevelRaster_BASE* l = niveles[static_cast<size_t>(n)];
    int c = x / paso_x, f = y / paso_y;
    dx = x - c * paso_x;
    dy = y - f * paso_y;
    if (crea) {
        TParamsSubTDib p;
        return cache->Busca_o_Crea(l, f, c, p, b);
    }
    return cache->Busca(l, f, c, b, false);
}

TColorIG TVisorQuorvGPSFormat_Cache::GetPixel(int x, int y, int zoom) {
    if (directo) return interior ? interior->GetPixel(x, y, zoom) : TColorIG();
    int d = 0;
    if (zoom > 1) d = static_cast<int>(std::log2(double(zoom)));
    if (d >= static_cast<int>(niveles.size())) d = static_cast<int>(niveles.size()) - 1;
    if (d > 0) {
        x >>= d;
        y >>= d;
    }
    TBlockerCelda b;
    int dx, dy;
    TCeldaRaster_GENERAL* c = Celda_En(d, x, y, b, dx, dy, true);
    if (!c || !c->ready.load()) return TColorIG(0u);
    TDibIG* dib = Filtro() ? c->GetDibFiltrado(false, nullptr, 1) : c->dib;
    if (!dib || !dib->Es_Ok(1)) dib = c->dib;
    return dib->GetPixel(dx, dy);
}

TColorIG TVisorQuorvGPSFormat_Cache::GetPixelL(int x, int y, TParamsSubTDib& params) {
    if (directo) return interior ? interior->GetPixelL(x, y, params) : TColorIG();
    if (params.level < 0) return GetPixel(x, y, 0);
    int n = params.level;
    if (n >= static_cast<int>(niveles.size())) n = static_cast<int>(niveles.size()) - 1;
    return GetPixel(x, y, 1 << n);
}

uint32_t TVisorQuorvGPSFormat_Cache::GetPixelIndex(int x, int y) {
    if (directo) return interior ? interior->GetPixelIndex(x, y) : 0;
    return static_cast<uint32_t>(GetPixelIndex(x, y, 0, nullptr, nullptr));
}

int TVisorQuorvGPSFormat_Cache::GetPixelIndex(int x, int y, int zoom, int* intentos, TMemoCelda* memo) {
    int propio = 0;
    int& cuenta = intentos ? *intentos : propio;
    cuenta = 0;
    for (int n = 0; n < static_cast<int>(niveles.size()); ++n) {
        TLevelRaster_BASE* l = niveles[static_cast<size_t>(n)];
        int col = x / paso_x, fil = y / paso_y;
        int dx = x - col * paso_x, dy = y - fil * paso_y;
        TCeldaRaster_GENERAL* c = nullptr;
        TBlockerCelda b;
        if (memo && memo->celda) {
            if (memo->id_nivel == l->id && memo->columna == col && memo->fila == fil && memo->celda->ready.load())
                c = memo->celda;
            else if (!memo->fija)
                Libera_Memo(*memo);
        }
        if (!c && x >= 0 && y >= 0 && cache) {
            if (zoom >= 2 && intentos) {
                c = cache->Busca(l, fil, col, b, false);
            } else {
                TParamsSubTDib p;
                c = cache->Busca_o_Crea(l, fil, col, p, b);
            }
            if (c && c->ready.load() && memo && !memo->fija && !memo->celda) {
                memo->celda = c;
                memo->id_nivel = l->id;
                memo->columna = col;
                memo->fila = fil;
                memo->bloqueo.Mueve_De(b);
            }
        }
        if (c && c->ready.load()) {
            if (c->directo16) {
                const uint8_t* bits = c->dib->GetBits();
                if (bits && dx < c->dib->Width() && dy < c->dib->AHeight()) {
                    int16_t v;
                    std::memcpy(&v, bits + int64_t(dy) * c->dib->LineSizeBytes() + dx * 2, 2);
                    return v;
                }
            }
            return static_cast<int>(c->dib->GetPixelIndex(dx, dy));
        }
        if (zoom < 2 && ++cuenta >= 4) break;
        x /= 2;
        y /= 2;
        zoom /= 2;
    }
    return -32767;
}

bool TVisorQuorvGPSFormat_Cache::GetMinMax(const TRectIG& r, int& minimo, int& maximo) {
    if (directo || niveles.empty() || !cache) return false;
    // Rows run from the smaller y to the larger, whichever order the rectangle gives them in.
    int y0 = std::min(r.top, r.bottom), y1 = std::max(r.top, r.bottom);
    int c0 = r.left / paso_x, c1 = r.right / paso_x, f0 = y0 / paso_y, f1 = y1 / paso_y;
    size_t n = 0;
    while (n + 1 < niveles.size() && (std::abs(c1 - c0) > 2 || f1 - f0 > 2)) {
        c0 /= 2;
        c1 /= 2;
        f0 /= 2;
        f1 /= 2;
        ++n;
    }
    TLevelRaster_BASE* l = niveles[n];
    bool alguna = false;
    for (int f = f0; f <= f1; ++f)
        for (int c = std::min(c0, c1); c <= std::max(c0, c1); ++c) {
            TBlockerCelda b;
            TParamsSubTDib p;
            TCeldaRaster_GENERAL* x = cache->Busca_o_Crea(l, f, c, p, b);
            if (!x || !x->ready.load() || x->dib->Bits_Per_Pixel() != 16) continue;
            int a = 32767, z = -1000;
            x->MinMax(a, z);
            if (a > z) continue;
            if (a < minimo) minimo = a;
            if (z > maximo) maximo = z;
            alguna = true;
        }
    return alguna;
}

bool TVisorQuorvGPSFormat_Cache::Consulta_Fuente(double& valor, DString& texto) {
    if (!segundo_plano) return false;
    valor = 0.5;
    texto = nombre.nom_fitx_ext();
    return true;
}

bool TVisorQuorvGPSFormat_Cache::Corta_Borde() { return nombre.es_extension("ECW") || corta_borde; }
