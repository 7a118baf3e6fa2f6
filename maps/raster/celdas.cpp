/*
 * Chooses the cells to paint, derives filtered bitmaps from a loaded cell and counts who is using
 * it. GetDibFiltrado turns dib into a derived bitmap and keeps it until the filter changes;
 * estado1 and estado2 record whether it must be made. Bitmap changes here go under
 * Cerrojo_Global_Dibs, use counts and status texts under Cerrojo_Bloqueo_Celdas. Users hold a cell
 * through TBlockerCelda, and the destructor of TCeldaRaster_GENERAL reports a cell that is still
 * held or loading.
 */
#include "maps/raster/celdas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/geometry/poligono_2d.h"
#include "base/numeric/matrices.h"
#include "graphics/pictures/dib_format.h"
#include "maps/raster/cache_celdas.h"
#include "maps/raster/entorno_raster.h"
#include "maps/raster/threads_cache.h"
#include "maps/raster/visor_base.h"

namespace {
std::atomic<uint32_t> g_ids_niveles{1};
TCriticalSectionKVX g_bloqueo;
}  // namespace

TCriticalSectionKVX& Cerrojo_Bloqueo_Celdas() { return g_bloqueo; }

// ---- cells to paint in a perspective view -------------------------------------------------------

int TCapaDeCeldas_BASE::Celdas_Por_Pintar(int fila0, int fila1, int col0, int col1, std::vector<TCeldaPorPintar>& lista,
                                          const double p[5][2], double signo, int maximo) const {
    // A cell stays when one of its corners lies strictly inside the edge p[4]-p[1] and one,
    // perhaps another, strictly inside p[3]-p[2]. The polygon's other sides are not tested; the
    // row and column range bounds the rest. signo reverses both tests for a polygon of the
    // opposite orientation.
    lista.clear();
    auto cruz = [](const double* a, const double* b, double x, double y) {
        return (b[0] - a[0]) * (y - a[1]) - (b[1] - a[1]) * (x - a[0]);
    };
    int ex = static_cast<int>(p[0][0]), ey = static_cast<int>(p[0][1]);
    for (int j = fila0; j <= fila1; ++j)
        for (int i = col0; i <= col1; ++i) {
            bool izquierda = false, derecha = false;
            for (int k = 0; k < 4; ++k) {
                double x = i + (k & 1), y = j + (k >> 1);
                if (cruz(p[4], p[1], x, y) * signo > 0) izquierda = true;
                if (cruz(p[3], p[2], x, y) * -signo > 0) derecha = true;
            }
            if (!izquierda || !derecha) continue;
            TCeldaPorPintar c;
            c.columna = i;
            c.fila = j;
            // Measured between whole cells: an eye at (2.7, 3.2) counts as cell (2, 3), so column
            // 5, row 7 is at distance 5.
            c.distancia = static_cast<float>(std::sqrt(double(ex - i) * (ex - i) + double(ey - j) * (ey - j)));
            lista.push_back(c);
        }
    std::sort(lista.begin(), lista.end(),
              [](const TCeldaPorPintar& a, const TCeldaPorPintar& b) { return a.distancia < b.distancia; });
    // Cut after sorting, so the farthest cells go; a negative maximo means no limit.
    if (maximo >= 0 && static_cast<int>(lista.size()) > maximo) lista.resize(static_cast<size_t>(maximo));
    return static_cast<int>(lista.size());
}

// ---- levels -------------------------------------------------------------------------------------

TLevelRaster_BASE::TLevelRaster_BASE() : id(g_ids_niveles.fetch_add(1)) {}

// The qualified call says what a destructor does anyway: an override of Vacia in a derived level
// is not reached from here.
TLevelRaster_BASE::~TLevelRaster_BASE() { TLevelRaster_BASE::Vacia(); }

void TLevelRaster_BASE::Vacia() {
    ancho = alto = -1;
    columnas = filas = 0;
    nivel = 0;
    escala = 0;
    TCacheCeldas_GENERAL* c = fuente ? fuente->cache : nullptr;
    if (!c) return;
    // Vacia also runs from the destructor, where an escaping exception would end the program.
    try {
        c->VaciaCapa(this);
    } catch (...) {
        EntornoRaster().Aviso(1212, "TLevelRaster_BASE::Vacia() undef error in mapa->CacheCeldas->VaciaCapa ");
    }
}

// ---- cells --------------------------------------------------------------------------------------

TCeldaRaster_BASE::TCeldaRaster_BASE(TVisorQuorvGPSFormat_BASE* f, TLevelRaster_BASE* n, int c, int r)
    : dib(new TDibIGformat()), fuente(f), nivel(n), columna(c), fila(r) {
    // Remembers whether a shared pointer held the source at this moment. Without it,
    // Retiene_Fuente could not tell a source that has gone from one that was never shared.
    if (f) {
        fuente_viva = f->weak_from_this();
        fuente_compartida = !fuente_viva.expired();
    }
    dib->listener = this;
    last_use.store(EntornoRaster().Tick());
}

TCeldaRaster_BASE::~TCeldaRaster_BASE() {
    delete dib;
    delete derivada1;
    delete derivada2;
    delete alturas;
    delete textura_terreno;
}

void TCeldaRaster_BASE::Modificado(TDibIG&) { Calcula_Memoria(); }

float TCeldaRaster_BASE::Progreso(DString& texto) {
    texto = "";
    return 1.0f;
}

void TCeldaRaster_BASE::Calcula_Memoria() {
    int64_t m = 0;
    if (dib) m += dib->MemoriaUsada();
    if (derivada1) m += derivada1->MemoriaUsada();
    if (derivada2) m += derivada2->MemoriaUsada();
    // The stored figure stays between 1 and INT32_MAX: a sum of 3000000000 bytes is kept as
    // 2147483647.
    if (m <= 0) m = 1;
    memoria.store(m > INT32_MAX ? INT32_MAX : static_cast<int32_t>(m));
}

TDibIG* TCeldaRaster_BASE::GetDibFiltrado(bool hacer, TMonitorProc* monitor, int v) {
    {
        // Under the lock of the loader's swap: a bitmap loaded for the wanted variant meanwhile
        // must not be marked as failed.
        TCriticalSectionKVXEntra cs(Cerrojo_Global_Dibs());
        char pedida = marca_pedida.load();
        if (pedida != marca_cargada) {
            // Content made for another variant (another view direction) must be fetched again.
            if (marca_cargada != '*' && marca_cargada != ' ') failed.store(1);
            marca_cargada = '*';
        }
    }
    // The shared pointer keeps the filter alive through this call even if the source gets another
    // one meanwhile.
    const std::shared_ptr<TFiltroDib> filtro = fuente ? fuente->Filtro() : nullptr;
    if (!filtro) return dib;
    TCriticalSectionKVXEntra cs(Cerrojo_Global_Dibs());
    TDibIG*& d = v == 2 ? derivada2 : derivada1;
    int32_t& s = v == 2 ? estado2 : estado1;
    // Variant 2 is made on demand at any time. Variant 1 waits for hacer, for state 1 or for a
    // preceding Deja_Derivadas; until then the caller gets dib if the filter allows it, otherwise
    // derivada1, which may be null.
    bool hazla = derivadas_dejadas || s == 1 || v == 2 || hacer;
    if (!hazla) {
        if (s == 2 && filtro->Pasa_Sin_Cambio(v)) return dib;
        return d;
    }
    TDibIG* destino;
    // A finished bitmap, or a dib without pixels to filter, is answered as it stands unless state
    // 1 orders a remake, which reuses the old bitmap as target.
    if (d || !dib->Es_Ok(1)) {
        if (s != 1) return d ? d : dib;
        destino = d ? d : new TDibIG();
    } else {
        destino = new TDibIG();
    }
    TDibIG* vecinas[4] = {nullptr, nullptr, nullptr, nullptr};
    // These live until the method returns, so the neighbours stay held while the filter reads
    // them.
    TBlockerCelda bloqueos[4];
    if (filtro->Necesita_Vecinas(v) && fuente && fuente->cache) {
        bool incompleta = false;
        fuente->cache->Busca_Vecinas(this, vecinas, incompleta, bloqueos);
    }
    TMatriz3 t;
    const TMatriz3* pt = nullptr;
    // Without a level pt stays null, and TFiltroDibColorTransp then skips its polygon.
    if (filtro->Necesita_Transformacion(v) && nivel) {
        TMatriz3 esc, tras;
        esc.Escala(nivel->escala);
        tras.Traslacion(vector2D::XY(double(columna) * fuente->paso_x, double(fila) * fuente->paso_y));
        t = esc * tras;
        pt = &t;
    }
    double escala = nivel ? nivel->escala : 1.0;
    if (filtro->Aplica(*dib, *destino, vecinas, escala, monitor, v, pt)) {
        d = destino;
        s = 0;
        derivadas_dejadas = 0;
    } else {
        // Aplica also answers false when it had nothing to change. Either way no derived bitmap
        // remains, state 2 is set and the caller gets the plain dib. destino may be d itself,
        // hence the test against a double delete.
        if (destino != d) delete destino;
        delete d;
        d = nullptr;
        s = 2;
    }
    Calcula_Memoria();
    return d ? d : dib;
}

// Ends the life of derived bitmaps that GetDibFiltrado handed out earlier. derivadas_dejadas makes
// its next call build them again even without hacer.
void TCeldaRaster_BASE::Deja_Derivadas() {
    TCriticalSectionKVXEntra cs(Cerrojo_Global_Dibs());
    delete derivada1;
    delete derivada2;
    derivada1 = derivada2 = nullptr;
    estado1 = estado2 = 2;
    derivadas_dejadas = 1;
    expira_terreno = 1;
    Calcula_Memoria();
}

void TCeldaRaster_BASE::Deja_Terreno() {
    TCriticalSectionKVXEntra cs(Cerrojo_Global_Dibs());
    // The heights stay until the next read replaces them; a shading the settings no longer ask for
    // must not be drawn meanwhile.
    delete textura_terreno;
    textura_terreno = nullptr;
    expira_terreno = 1;
    Calcula_Memoria();
}

bool TCeldaRaster_BASE::Libera_Textura() {
    TBlockerCelda b;
    // Held without renewing the last use, so that freeing textures does not make the cell look
    // recently used.
    b.Block(this, false);
    if (!dib->Es_Ok(2)) return false;
    if (dib->Es_Ok(1)) {
        dib->Deletea_Textura();
        return false;
    }
    return true;
}

// Leaves both arguments untouched when the cell is not ready or not 16-bit. The result is computed
// once, with -1 in both fields meaning not yet: samples 0, -5, 120 and 40 give 40 and 120. With no
// positive sample the minimum exceeds the maximum.
void TCeldaRaster_BASE::MinMax(int& mn, int& mx) {
    if (!ready.load() || dib->Bits_Per_Pixel() != 16) return;
    if (minimo == -1 && maximo == -1) {
        int a = 32767, b = -1000;
        int w = dib->Width(), h = dib->AHeight();
        const uint8_t* bits = dib->GetBits();
        int fila_bytes = dib->LineSizeBytes();
        for (int y = 0; bits && y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int16_t v;
                std::memcpy(&v, bits + int64_t(y) * fila_bytes + x * 2, 2);
                if (v <= 0) continue;
                a = std::min<int>(a, v);
                b = std::max<int>(b, v);
            }
        minimo = a;
        maximo = b;
    }
    mn = minimo;
    mx = maximo;
}

// ---- the cache's cells --------------------------------------------------------------------------

TCeldaRaster_GENERAL::~TCeldaRaster_GENERAL() {
    TEntornoRaster& e = EntornoRaster();
    if (blocked_use.load() > 0 || flag_thread_ahora.load()) {
        DString m("Error in ~TCeldaRaster_GENERAL");
        m << "blocked_use=" << blocked_use.load() << " flag_thread_ahora=" << int(flag_thread_ahora.load());
        e.Aviso(1002, m.c_str());
        // Somebody still works on it: its thread and lock are left alone.
        return;
    }
    if (cerrojo) {
        bool queda = false;
        {
            TCriticalSectionKVXEntra cs(cerrojo);
            // A deferred thread has not started, so it is cancelled and then started to let it run
            // to its end; the loop below waits for the pointer to become null.
            if (thread && thread->deferred.load()) {
                thread->monitor.Cancelar();
                thread->Arranca();
            }
            queda = thread != nullptr;
        }
        for (int i = 0; queda && i < e.esperas_hilo_celda; ++i) {
            // Sleeps outside the lock, which the guard takes only to look at the pointer, so the
            // thread can get it to finish.
            e.Duerme(e.paso_espera);
            TCriticalSectionKVXEntra cs(cerrojo);
            queda = thread != nullptr;
        }
        if (queda) {
            e.Aviso(1003, "~TCeldaRaster_GENERAL cannot destroy thread2");
            return;  // the thread may still reach the cell's lock
        }
        delete cerrojo;
    }
}

float TCeldaRaster_GENERAL::Progreso(DString& texto) {
    texto = Texto();
    if (pending.load()) return 0.02f;
    if (!flag_thread_ahora.load()) return 1.0f;
    uint32_t esperada = duracion_esperada.load();
    // With no expected duration it shows a fixed 0.6. Otherwise 500 of 2000 ticks give 0.25, and
    // 3000 of 2000 are held at 0.97, so a running load does not look complete.
    if (esperada == 0) return 0.6f;
    float p = float(EntornoRaster().Tick() - inicio_carga.load()) / float(esperada);
    return std::clamp(p, 0.02f, 0.97f);
}

bool TCeldaRaster_GENERAL::Cargando() {
    if (pending.load()) return true;
    if (!cerrojo) return false;
    TCriticalSectionKVXEntra cs(cerrojo);
    return thread != nullptr;
}

bool TCeldaRaster_GENERAL::Es_Fallida() {
    // Tested before ready because GetDibFiltrado marks a loaded cell as failed to have it fetched
    // again.
    if (failed.load()) return true;
    if (ready.load()) return false;
    DString t = Texto();
    return !t.IsEmpty() && t != "Overzoom";
}

DString TCeldaRaster_GENERAL::Texto() {
    TCriticalSectionKVXEntra cs(Cerrojo_Bloqueo_Celdas());
    return texto_;
}

void TCeldaRaster_GENERAL::Pon_Texto(const char* t) {
    TCriticalSectionKVXEntra cs(Cerrojo_Bloqueo_Celdas());
    texto_ = t ? t : "";
}

// ---- blockers -----------------------------------------------------------------------------------

void TBlockerCelda::Block(TCeldaRaster_BASE* celda, bool renueva_uso) {
    // Block_Uso clears celda_, so the raster pointer is set only afterwards.
    Block_Uso(celda, renueva_uso);
    celda_ = celda;
}

void TBlockerCelda::Block_Uso(TBlockedCell* celda, bool renueva_uso) {
    if (uso_) {
        EntornoRaster().Aviso(1211, "TBlockerCelda::Block => celda != NULL");
        Desbloquea();
    }
    TCriticalSectionKVXEntra cs(Cerrojo_Bloqueo_Celdas());
    celda_ = nullptr;
    uso_ = celda;
    if (!celda) return;
    if (renueva_uso) celda->last_use.store(EntornoRaster().Tick());
    celda->blocked_use.fetch_add(1);
}

void TBlockerCelda::Desbloquea() {
    if (!uso_) return;
    TCriticalSectionKVXEntra cs(Cerrojo_Bloqueo_Celdas());
    // A count already at zero is reported and not lowered, so it does not go negative here. A
    // second call finds uso_ null and does nothing.
    if (uso_->blocked_use.load() <= 0) EntornoRaster().Aviso(1210, "~TBlockerCelda() => celda->blocked_use<0");
    else uso_->blocked_use.fetch_sub(1);
    celda_ = nullptr;
    uso_ = nullptr;
}

void TBlockerCelda::Mueve_De(TBlockerCelda& otro) {
    // Only the blocker's own old hold is released; the count of the cell taken over stays the
    // same, since its hold just changes hands.
    Desbloquea();
    celda_ = otro.celda_;
    uso_ = otro.uso_;
    otro.celda_ = nullptr;
    otro.uso_ = nullptr;
}

// ---- the transparency filter --------------------------------------------------------------------

bool TFiltroDibColorTransp::Aplica(const TDibIG& origen, TDibIG& destino, TDibIG* const*, double, TMonitorProc*, int,
                                   const TMatriz3* t) {
    // True only when destino received a result. With no colour set and every pixel inside the
    // polygon it stays false, and GetDibFiltrado goes on using the unfiltered bitmap.
    bool hecho = false;
    if (color != -1) {
        if (!destino.Asigna(origen)) return false;
        TDibIG::TParansTransparentColor tc;
        tc.color = TColorIG(static_cast<uint32_t>(color));
        tc.tolerancia = static_cast<uint8_t>(tolerancia);
        destino.SetTransparentColor(tc);
        hecho = true;
    }
    if (poligono && t && poligono->Num_Elem() >= 3) {
        int w = origen.Width(), h = origen.AHeight();
        std::vector<double> px, py;
        for (int i = 0; i < poligono->Num_Elem(); ++i) {
            vector2D q = t->Transforma((*poligono)[i]);
            px.push_back(static_cast<int>(q.x));
            py.push_back(static_cast<int>(q.y));
        }
        // The mask: 1 inside the filled polygon (even-odd at pixel centres).
        std::vector<uint8_t> mascara(static_cast<size_t>(w) * static_cast<size_t>(h > 0 ? h : 0), 0);
        bool todo_dentro = true;
        size_t n = px.size();
        // Vertices are whole numbers and rows are cut at y + 0.5, so no vertex lies on a cut and
        // the division cannot meet a zero. For corners (2,1), (6,1), (6,4), (2,4), row 1 has cuts
        // at 2 and 6: pixel 2 has one cut to its left and is inside, pixel 6 has two and is
        // outside.
        for (int y = 0; y < h; ++y) {
            double cy = y + 0.5;
            std::vector<double> cortes;
            for (size_t i = 0, j = n - 1; i < n; j = i++) {
                if ((py[i] > cy) != (py[j] > cy))
                    cortes.push_back(px[i] + (cy - py[i]) * (px[j] - px[i]) / (py[j] - py[i]));
            }
            std::sort(cortes.begin(), cortes.end());
            for (int x = 0; x < w; ++x) {
                double cx = x + 0.5;
                size_t k = 0;
                while (k < cortes.size() && cortes[k] <= cx) ++k;
                uint8_t dentro = (k & 1) ? 1 : 0;
                mascara[static_cast<size_t>(y) * w + x] = dentro;
                if (!dentro) todo_dentro = false;
            }
        }
        if (!todo_dentro) {
            // Copies only if the colour step has not done so; a second copy would discard its
            // transparent colour.
            if (!hecho && !destino.Asigna(origen)) return false;
            if (destino.Bits_Per_Pixel() != 32 && !destino.ConvertDIB_Bits(32, 565)) return false;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (!mascara[static_cast<size_t>(y) * w + x]) {
                        uint32_t v = destino.GetPixelIndex(x, y);
                        // Replaces the top byte and keeps the colour: alpha 128 turns 0xFF102030
                        // into 0x80102030.
                        destino.SetPixel(x, y, (v & 0xFFFFFFu) | (static_cast<uint32_t>(alpha & 0xFF) << 24));
                    }
            hecho = true;
        }
    }
    return hecho;
}
