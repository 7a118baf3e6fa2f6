/*
 * Paints a rectangle of one map level from its cached cells. Lee_Zona_Nivel turns the zone into a
 * range of columns and rows and a linear mapping to the destination, then hands the cells one by
 * one to Pinta_Celda. That one clips the cell to the zone, asks the cache for it, falls back on a
 * coarser cell while it is not ready, and leaves the output to Dibuja_Celda: a draped mesh, a
 * drawing context or a bitmap. One TPintaCelda record travels through all the calls and carries
 * the mapping, the progress sum and whether the destination bitmap exists yet.
 */
#include "maps/raster/zona_nivel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/monitors/monitor_proc.h"
#include "base/numeric/matrices.h"
#include "base/services/servicios.h"
#include "graphics/dc/idc.h"
#include "graphics/pictures/dib_format.h"
#include "maps/raster/cache_celdas.h"
#include "maps/raster/malla_3d.h"
#include "maps/raster/visor_base.h"

namespace {

// One record for the whole zone, updated per cell.
struct TPintaCelda {
    int columna = 0, fila = 0;
    int paso_x = 1, paso_y = 1;
    int l = 0, t = 0, r = 0, b = 0;  // the zone in level pixels
    // A level pixel x lands at mx * x + bx. With the zone 512..1024 shown on 0..256, mx is 0.5 and
    // bx is -256, so pixel 768 lands at 128.
    double mx = 0, bx = 0, my = 0, by = 0;  // level pixels to destination pixels
    bool corta_borde = false;
    TRectIG completo{0, 0, 0, 0};  // the level's full rectangle
    double suma_progreso = 0;
    int tratadas = 0;
    TMonitorProc* monitor = nullptr;
    bool creado = false;  // the destination bitmap was created
};

// The last column or row a zone end reaches, rounded up when it lies within about a tenth of a
// cell of the next one. With cells of 256, an end at 900 gives 3 (3.52) and one at 1000 gives 4
// (3.91). An extra column taken in this way has no overlap with the zone, and Pinta_Celda skips
// it.
int Columna_Final(double derecha, int paso) {
    float v = float(derecha) / float(paso);
    int c = static_cast<int>(v + 0.0999999f);
    return c;
}

// Draws one cell's piece (cell pixels) at the destination piece.
bool Dibuja_Celda(TLevelRaster_BASE* nivel, TCeldaRaster_GENERAL* celda, TRectIG destino_pieza, const TRectIG& destino,
                  TRectIG pieza, TParamsSubTDib& params, float progreso, const DString& texto, TPintaCelda& rec,
                  int dibujado_w, int dibujado_h, const TMatriz3* transformacion, int factor) {
    // False means nothing was drawn, and Pinta_Celda then leaves the cell's progress out of the
    // sum.
    if (!celda) return false;
    TVisorQuorvGPSFormat_BASE* f = nivel->fuente;
    TDibIG* dib = celda->GetDibFiltrado(false, nullptr, params.variant);
    bool valido = celda->ready.load() && dib && dib->Es_Ok(1);
    if (celda->ready.load() && dib && !dib->Es_Ok(1) && dib->Es_Ok(2)) celda->failed.store(1);
    TMatriz3 escala_error;
    bool con_escala_error = false;
    if (!valido) {
        if (!f->muestra_error_tile || !f->error_tile) return false;
        dib = f->error_tile;
        // The error tile has its own size, so the piece is rescaled from the cell's drawn size to
        // the tile's. With a 256-pixel cell and a 128-pixel tile sx is 0.5: a piece 10..11 becomes
        // 5..5 and is widened to 5..6, since an empty source could not be stretched.
        if (dibujado_w > 0 && dibujado_h > 0) {
            double sx = double(dib->Width()) / dibujado_w, sy = double(dib->AHeight()) / dibujado_h;
            pieza = TRectIG(static_cast<int>(pieza.left * sx), static_cast<int>(pieza.top * sy),
                            static_cast<int>(pieza.right * sx), static_cast<int>(pieza.bottom * sy));
            if (pieza.right <= pieza.left) pieza.right = pieza.left + 1;
            if (pieza.bottom <= pieza.top) pieza.bottom = pieza.top + 1;
            // The inverse scale takes tile pixels back to cell pixels, so the cell's own transform
            // still places the tile in the transformed and 3D paths.
            escala_error.m[0][0] = 1.0 / sx;
            escala_error.m[1][1] = 1.0 / sy;
            con_escala_error = true;
        }
    }
    if (params.mode3d == 2 && params.dc && params.dc->UsandoOpenGL()) {
        // Textured 3D: the cell is draped over the terrain instead of blitted.
        TMatriz3 t = transformacion ? *transformacion : TMatriz3();
        if (con_escala_error) t = t * escala_error;
        if (!Dibuja_Malla_Celda(*celda, params, pieza, dib, &t, factor)) return false;
        params.painted = 2;
        return true;
    }
    // A cell that shrinks to nothing at this zoom counts as painted; otherwise its progress would
    // be missing from the average.
    if (destino_pieza.Width() <= 0 || destino_pieza.Height() <= 0) return true;
    // Stored rows of a bottom-up bitmap run upwards.
    auto filas_guardadas = [](TRectIG p, const TDibIG& d) {
        // In a bitmap 256 high, a piece with rows 0..100 counted from the top is stored as rows
        // 156..256.
        if (d.Height() > 0) {
            int h = d.AHeight();
            int t = h - p.bottom, b = h - p.top;
            p.top = t;
            p.bottom = b;
        }
        return p;
    };
    if (params.dc) {
        // For a source of positive height the piece is mirrored inside the destination: in a
        // destination 0..500, rows 0..100 become 400..500.
        if (f->alto > 0) {
            int t = destino.top + destino.bottom - destino_pieza.bottom;
            int b = destino.top + destino.bottom - destino_pieza.top;
            destino_pieza.top = t;
            destino_pieza.bottom = b;
        }
        TAdvStetchDIBitsData datos;
        if (params.color_transparente) {
            datos.flags |= TAdvStetchDIBitsData::TRANSPARENTE;
            datos.color_transparente = *params.color_transparente;
        }
        if (params.alpha != 255) {
            datos.flags |= TAdvStetchDIBitsData::ALPHA;
            datos.alpha = static_cast<unsigned>(params.alpha);
        }
        // Declared outside the branch because datos keeps its address until the stretch call. The
        // product is ordered from right to left: tile pixels to cell pixels, cell to the level's
        // place, and last the caller's transform.
        TMatriz3 total;
        if (params.use_transform && params.transform) {
            total = *params.transform;
            if (transformacion) total = total * *transformacion;
            if (con_escala_error) total = total * escala_error;
            datos.flags |= TAdvStetchDIBitsData::TRANSFORMADA;
            datos.transformada = &total;
        }
        params.dc->StretchDIBits_Adv(destino_pieza, filas_guardadas(pieza, *dib), *dib, &datos);
        params.painted = 2;
        if (params.progress_bars && (progreso < 0.99f || !texto.IsEmpty()))
            Pinta_Barra_Carga(f->barras_carga != 0, *params.dc, destino_pieza, progreso, texto);
        return true;
    }
    if (!params.dib) return false;
    // The bitmap is made by the first cell that has something to draw, so a zone with no drawable
    // cell creates none. The flag sits in the shared record because later cells must draw into
    // that same bitmap.
    if (!rec.creado) {
        int bits = f->bits;
        const uint32_t* paleta = f->GetPaleta();
        int formato = f->codigo_formato;
        if (bits < 16 && !formato && !paleta) bits = 24;
        if (bits == 24) {
            bits = 16;
            formato = 565;
        }
        // Cells arrive through GetDibFiltrado, so the filter's output depth, when it gives one,
        // overrides the source's.
        const std::shared_ptr<TFiltroDib> filtro = f->Filtro();
        if (filtro && filtro->Bits_Salida() > 0) {
            bits = filtro->Bits_Salida();
            if (bits == 16) formato = 565;
        }
        // The destination's right and bottom edges serve as the size, so the pieces' coordinates
        // are used in the bitmap without any shift.
        int w = destino.right, h = destino.bottom;
        if (!params.dib->Crea(w, f->alto < 0 ? -h : h, bits, formato, bits <= 8 ? paleta : nullptr)) {
            params.error = "Error creating dib TLevelRaster_BASE::Lee_Zona_Ex, ";
            params.error << "dw=" << w << " dh=" << h;
            return false;
        }
        rec.creado = true;
    }
    TRectIG p = pieza;
    p.left = std::max(p.left, 0);
    p.top = std::max(p.top, 0);
    p.right = std::min(p.right, dib->Width());
    p.bottom = std::min(p.bottom, dib->AHeight());
    if (p.Width() <= 0 || p.Height() <= 0) return true;
    params.dib->StretchDIBits(filas_guardadas(destino_pieza, *params.dib), filas_guardadas(p, *dib), *dib);
    params.painted = 1;
    return true;
}

// Paints the record's current cell. False comes back only when the monitor refuses to go on; a
// cell that could not be drawn still returns true, so the loop goes on to the others.
bool Pinta_Celda(TLevelRaster_BASE* nivel, TPintaCelda& rec, const TRectIG& destino, TParamsSubTDib& params) {
    TVisorQuorvGPSFormat_BASE* f = nivel->fuente;
    TCacheCeldas_GENERAL* cache = f->cache;
    int px = rec.paso_x, py = rec.paso_y;
    int x0 = rec.columna * px, y0 = rec.fila * py;
    // The overlap is in level pixels and the piece in cell pixels. With cells of 256, column 2
    // starts at 512; a zone that begins at 600 gives a piece that begins at 88.
    TRectIG inter(std::max(x0, rec.l), std::max(y0, rec.t), std::min(x0 + px, rec.r), std::min(y0 + py, rec.b));
    if (inter.right <= inter.left || inter.bottom <= inter.top) return true;
    TRectIG pieza(inter.left - x0, inter.top - y0, inter.right - x0, inter.bottom - y0);
    TRectIG destino_pieza;
    if (params.dc && (params.mode3d || (params.use_transform && params.transform))) {
        // The transform places the piece; the destination only clips it. Rounding each piece's own
        // rectangle would leave seams between cells.
        destino_pieza = destino;
    } else {
        // Each edge goes through the same formula, so one cell's right edge and its neighbour's
        // left edge truncate to the same pixel and leave no gap.
        destino_pieza = TRectIG(static_cast<int>(rec.mx * inter.left + rec.bx), static_cast<int>(rec.my * inter.top + rec.by),
                                static_cast<int>(rec.mx * inter.right + rec.bx),
                                static_cast<int>(rec.my * inter.bottom + rec.by));
    }
    int dw = px, dh = py;
    // A trimmed border cell is narrower than the step: in a level 600 wide with cells of 256,
    // column 2 is drawn 88 wide.
    if (rec.corta_borde) {
        dw = std::min(px, rec.completo.right - x0);
        dh = std::min(py, rec.completo.bottom - y0);
    }
    TMatriz3 tcelda;
    const TMatriz3* pt = nullptr;
    if (params.transform || params.mode3d == 2) {
        TMatriz3 esc, tras;
        esc.Escala(nivel->escala);
        tras.Traslacion(vector2D::XY(x0, y0));
        tcelda = esc * tras;
        pt = &tcelda;
    }
    TBlockerCelda bloqueo;
    TMonitorProc privado;
    // The cache request gets a private monitor, and the caller's is put back straight after. The
    // caller's progress counts cells and must not move with the loading of one.
    TMonitorProc* suyo = params.monitor;
    params.monitor = &privado;
    TCeldaRaster_GENERAL* celda = cache ? cache->Busca_o_Crea(nivel, rec.fila, rec.columna, params, bloqueo) : nullptr;
    params.monitor = suyo;

    TCeldaRaster_GENERAL* dibujada = celda;
    float progreso = 0.02f;
    DString texto;
    bool pintada;
    if (celda && celda->ready.load()) {
        progreso = celda->Progreso(texto);
        pintada = Dibuja_Celda(nivel, celda, destino_pieza, destino, pieza, params, progreso, texto, rec, dw, dh, pt, 0);
    } else {
        if (celda) progreso = celda->Progreso(texto);
        // Zero asks Busca_Celda_Padre for a first search, which starts at factor 2 and may queue a
        // coarse cell.
        int factor = 0;
        TBlockerCelda bloqueo_padre;
        TCeldaRaster_GENERAL* padre =
            cache ? Busca_Celda_Padre(nivel, rec.fila, rec.columna, params, factor, bloqueo_padre) : nullptr;
        TDibIG* dp = padre ? padre->GetDibFiltrado(false, nullptr, params.variant) : nullptr;
        if (padre && dp && dp->Es_Ok(1)) {
            // The part of the coarser cell that covers this one. With cells of 256, column 5 and
            // factor 4, the offset is (5 % 4) * 256 / 4 = 64, and a full piece 0..256 becomes
            // 64..128.
            int ox = (rec.columna % factor) * px / factor, oy = (rec.fila % factor) * py / factor;
            TRectIG pp(pieza.left / factor + ox, pieza.top / factor + oy, pieza.right / factor + ox,
                       pieza.bottom / factor + oy);
            pp.right = std::min(pp.right, px);
            pp.bottom = std::min(pp.bottom, py);
            if (pp.right <= pp.left) pp.right = pp.left + 1;
            if (pp.bottom <= pp.top) pp.bottom = pp.top + 1;
            TMatriz3 tpadre;
            const TMatriz3* ptp = nullptr;
            if (pt) {
                TMatriz3 esc, tras;
                esc.Escala(nivel->escala * factor);
                tras.Traslacion(vector2D::XY(double(rec.columna / factor) * px, double(rec.fila / factor) * py));
                tpadre = esc * tras;
                ptp = &tpadre;
            }
            dibujada = padre;
            pintada = Dibuja_Celda(nivel, padre, destino_pieza, destino, pp, params, progreso, texto, rec, dw, dh, ptp,
                                   factor);
        } else {
            pintada = Dibuja_Celda(nivel, celda, destino_pieza, destino, pieza, params, progreso, texto, rec, dw, dh, pt, 0);
        }
    }
    // The progress is that of the cell asked for, even when a coarser one was drawn in its place,
    // so a preview does not pass for a finished load.
    if (pintada) rec.suma_progreso += progreso;
    ++rec.tratadas;
    if (dibujada && dibujada->Es_Fallida() && params.mode3d != 2 && cache) cache->Reintenta_Erroneas();
    if (rec.monitor && !rec.monitor->Incre(1)) {
        params.error = Texto_Idioma(SECCION_DUVIDAZI, 81);
        return false;
    }
    return true;
}

}  // namespace

// Walks the coarser levels under the cache's lock, from the nearest up, doubling the factor at
// each. On return the factor has meaning only with a cell; after a null it holds whatever the
// search left. A preferred layer may have its cell created, the others are only looked up.
TCeldaRaster_GENERAL* Busca_Celda_Padre(TLevelRaster_BASE* nivel, int fila, int columna, TParamsSubTDib& params,
                                        int& factor, TBlockerCelda& bloqueo) {
    TCacheCeldas_GENERAL* cache = nivel->fuente->cache;
    TCriticalSectionKVXEntra cs(cache->cerrojo);
    bool primera = factor < 1;
    if (primera) factor = 2;
    for (TLevelRaster_BASE* n = nivel->coarser; n; n = n->coarser, factor *= 2) {
        TCeldaRaster_GENERAL* c;
        if (nivel->fuente->Es_Capa_Preferente(int(nivel->nivel), int(n->nivel)))
            c = cache->Busca_o_Crea(n, fila / factor, columna / factor, params, bloqueo);
        else
            c = cache->Busca(n, fila / factor, columna / factor, bloqueo, false);
        if (c && c->ready.load() && c->dib->Es_Ok(1)) return c;
        // A rejected candidate is let go before the same blocker is used for the next level.
        bloqueo.Desbloquea();
    }
    // Only a first search queues this cell, three levels up, and it needs all three to exist.
    if (primera) {
        TLevelRaster_BASE* n = nivel->coarser;
        if (n) n = n->coarser;
        if (n) n = n->coarser;
        if (n) {
            factor = 8;
            // Queued so that a coarse preview comes first.
            TCeldaRaster_GENERAL* c = cache->Busca_o_Crea(n, fila / 8, columna / 8, params, bloqueo);
            if (c && c->ready.load() && c->dib->Es_Ok(1)) return c;
            bloqueo.Desbloquea();
        }
    }
    return nullptr;
}

// The bar spans half the piece's width, centred: on a piece 200 wide it is 100 long, and progress
// 0.5 fills 50. The text is drawn even with the bars switched off.
void Pinta_Barra_Carga(bool barras, IDC& dc, const TRectIG& r, float progreso, const DString& texto) {
    int cy = (r.top + r.bottom) / 2, cx = (r.left + r.right) / 2, w = r.right - r.left;
    if (barras) {
        dc.SetPen(TColoresIG::F_Black(), 6, 0);
        dc.Line(cx - w / 4, cy, cx + w / 4, cy);
        dc.SetPen(TColoresIG::F_LtRed(), 4, 0);
        dc.Line(cx - w / 4, cy, cx - w / 4 + static_cast<int>(progreso * w / 2), cy);
    }
    DString t = texto;
    t.Trim();
    if (!t.IsEmpty()) dc.TextOut(cx - w / 4, cy - 20, t.c_str(), 65001);
}

// False for an empty range, for too many cells in 2D, for a cancelled run and when nothing was
// painted.
bool Lee_Zona_Nivel(TLevelRaster_BASE* nivel, const double zona[4], const TRectIG& destino, TParamsSubTDib& params) {
    TVisorQuorvGPSFormat_BASE* f = nivel->fuente;
    TPintaCelda rec;
    rec.paso_x = f->paso_x;
    rec.paso_y = f->paso_y;
    rec.l = static_cast<int>(zona[0]);
    rec.t = static_cast<int>(zona[1]);
    rec.r = static_cast<int>(zona[2]);
    rec.b = static_cast<int>(zona[3]);
    int c0 = std::max(0, static_cast<int>(float(rec.l) / float(rec.paso_x)));
    int f0 = std::max(0, static_cast<int>(float(rec.t) / float(rec.paso_y)));
    int c1 = Columna_Final(rec.r, rec.paso_x), f1 = Columna_Final(rec.b, rec.paso_y);
    // A zone that ends exactly on a cell boundary does not touch the next cell: an end at 1024
    // with cells of 256 gives 4 and is taken back to 3.
    if (std::fabs(double(float(rec.r) / float(rec.paso_x)) - c1) < 1e-8 && c0 < c1) --c1;
    if (std::fabs(double(float(rec.b) / float(rec.paso_y)) - f1) < 1e-8 && f0 < f1) --f1;
    c1 = std::min(c1, nivel->columnas - 1);
    f1 = std::min(f1, nivel->filas - 1);
    if (c1 < c0 || f1 < f0) return false;
    int64_t n = int64_t(c1 - c0 + 1) * (f1 - f0 + 1);
    // A flat view stops at 1024 cells: 32 x 32 passes, 33 x 32 is refused before any cell is
    // requested.
    if (n > 1024 && params.mode3d == 0) return false;
    rec.mx = rec.r != rec.l ? double(destino.right - destino.left) / (rec.r - rec.l) : 0;
    rec.bx = destino.left - rec.mx * rec.l;
    rec.my = rec.b != rec.t ? double(destino.bottom - destino.top) / (rec.b - rec.t) : 0;
    rec.by = destino.top - rec.my * rec.t;
    TMonitorProc privado;
    rec.monitor = params.monitor ? params.monitor : &privado;
    rec.monitor->Start(static_cast<int>(n));
    rec.completo = TRectIG(0, 0, nivel->ancho, std::abs(nivel->alto));
    rec.corta_borde = f->Corta_Borde();
    bool ok = true;
    if (params.mode3d == 0) {
        for (int r = f0; ok && r <= f1; ++r)
            for (int c = c0; ok && c <= c1; ++c) {
                rec.columna = c;
                rec.fila = r;
                ok = Pinta_Celda(nivel, rec, destino, params);
            }
    } else {
        std::vector<TCapaDeCeldas_BASE::TCeldaPorPintar> lista;
        int maximo = Config_LeeInt("3D", "MaxTilesDrawing3D", 0);
        // In 3D the level chooses the cells by the view polygon, and the list is painted from its
        // end to its start. A limit of zero or less in the settings becomes 4.
        nivel->Celdas_Por_Pintar(f0, f1, c0, c1, lista, params.view_polygon, 1.0, maximo > 0 ? maximo : 4);
        for (size_t i = lista.size(); ok && i-- > 0;) {
            rec.columna = lista[i].columna;
            rec.fila = lista[i].fila;
            ok = Pinta_Celda(nivel, rec, destino, params);
        }
    }
    if (!ok) return false;
    // The mean progress of the cells treated, never under 0.05. With no cell treated there is
    // nothing left to wait for, hence 1.
    params.loaded = rec.tratadas ? std::max(0.05, rec.suma_progreso / rec.tratadas) : 1.0;
    params.valor_fuente = f->valor_fuente.load();
    // In 3D a run that was not cancelled counts as painted even if no cell could be drawn.
    if (!params.painted && params.mode3d) params.painted = 2;
    return params.painted != 0;
}
