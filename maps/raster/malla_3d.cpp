/*
 * Drapes a cell's bitmap over the terrain and draws it through OpenGL. Dibuja_Malla_Celda first
 * has Actualiza_Terreno_Celda refresh the heights and shaded bitmap kept in the cell, then picks
 * the grid lines under the piece, and TMalla turns them into vertices in a TTira, one strip or
 * line at a time. The cell owns both bitmaps, so they are deleted here before being replaced. A
 * cell without heights is still drawn, as a flat grid.
 */
#include "maps/raster/malla_3d.h"

#include <algorithm>
#include <vector>

#include "base/numeric/matrices.h"
#include "graphics/dc/idc.h"
#include "graphics/opengl/idc_opengl.h"
#include "maps/raster/entorno_raster.h"
#include "maps/raster/visor_base.h"
#include "settings/config/config.h"
#include "viewer/view/alt_server.h"

namespace {

FuncionSombreaTerreno g_sombreado = nullptr;

// Settings, with their defaults while no configuration exists.
int Modo_Render() {
    return Config() ? Config()->_3DRenderMode.GetValor() : 0;
}
bool Sombreado_Activo() {
    return Config() ? Config()->Shading.GetValor() != 0 : true;
}
TColorIG Color_Superficie() {
    return Config() ? Config()->Surface_3D_Color.AsTColorIG() : TColorIG(0x0000B4B4u);
}

// The profile's shading, the source's terrain-shading flag and a filter to make it with.
bool Quiere_Sombreado(const TCeldaRaster_BASE& celda) {
    return g_sombreado && Sombreado_Activo() && celda.fuente && celda.fuente->sombrea_terreno;
}

// The terrain transform followed by the cell's.
TMatriz3 Transformacion_Total(const TParamsSubTDib& params, const TMatriz3* celda) {
    TMatriz3 t;
    if (params.terrain_transform) t = *params.terrain_transform;
    if (celda) t = t * *celda;
    return t;
}

// A tick that is not 0 and has not come yet.
bool No_Expirado(uint32_t expira) {
    // The signed difference survives the tick counter's wrap: at tick 0xFFFFFFF0 an expiry of 0x10
    // gives -32, so it is still to come, where a plain comparison would call it past.
    return static_cast<int32_t>(EntornoRaster().Tick() - expira) < 0;
}

// The grid of one draw: its size, the heights and the shading, looked up with clamped indices.
struct TRejilla {
    int columnas = 2, filas = 2;
    const TDibIG* alturas = nullptr;
    const TDibIG* sombras = nullptr;
    int16_t plana = 0;

    // The grid may have more lines than the height bitmap, and the clamp then repeats the last
    // height: with 5 heights and 9 columns, columns 4 to 8 all read index 4. The cast restores the
    // sign, so a stored 0xFFFF is -1.
    int16_t Altura(int c, int f) const {
        if (!alturas) return plana;
        c = std::clamp(c, 0, alturas->Width() - 1);
        f = std::clamp(f, 0, alturas->AHeight() - 1);
        return static_cast<int16_t>(alturas->GetPixelIndex(c, f));
    }
    // Needs sombras to be set, unlike Altura with its flat fallback. The clamp uses the shaded
    // bitmap's own size, which need not match that of the heights.
    int Sombra(int c, int f) const {
        c = std::clamp(c, 0, sombras->Width() - 1);
        f = std::clamp(f, 0, sombras->AHeight() - 1);
        return static_cast<int>(sombras->GetPixelIndex(c, f) & 0xFF);
    }
};

// The vertices of one strip or line, with their texture coordinates and colours.
struct TTira {
    // Parallel arrays: three shorts per vertex, two per texture coordinate and one colour. Cuenta
    // relies on the three, and coords and colores stay empty when the mesh does not use them.
    std::vector<GLshort> vertices, coords;
    std::vector<TColorIG> colores;
    void Vacia() {
        vertices.clear();
        coords.clear();
        colores.clear();
    }
    int Cuenta() const { return static_cast<int>(vertices.size() / 3); }
};

// Texture and colours together are valid only with shading, because that branch of Anyade reads
// the shaded bitmap without checking the flag.
struct TMalla {
    TRejilla rejilla;
    int paso_x = 0, paso_y = 0;
    bool textura = false;
    bool colores = false;
    bool sombreado = false;
    TColorIG superficie;

    // The point at a position along a grid line: a row's column, or a column's row.
    void Anyade_En(TTira& t, bool por_filas, int linea, int pos) const {
        if (por_filas)
            Anyade(t, pos, linea);
        else
            Anyade(t, linea, pos);
    }
    void Anyade(TTira& t, int c, int f) const {
        t.vertices.push_back(static_cast<GLshort>(c * paso_x));
        t.vertices.push_back(static_cast<GLshort>(f * paso_y));
        t.vertices.push_back(rejilla.Altura(c, f));
        if (textura) {
            // Texture coordinates are grid indices, not pixels; the drawing passes the number of
            // grid intervals to SetTextureScale to match.
            t.coords.push_back(static_cast<GLshort>(c));
            t.coords.push_back(static_cast<GLshort>(f));
        }
        if (!colores) return;
        if (!textura) {
            TColorIG k = superficie;
            if (sombreado) {
                const int s = rejilla.Sombra(c, f);
                // Shading scales each channel by s/256: a channel of 180 becomes 90 at s = 128 and
                // 179 at s = 255.
                k = TColorIG(k.Red() * s / 256, k.Green() * s / 256, k.Blue() * s / 256, k.Alpha());
            }
            t.colores.push_back(k);
        } else {
            const int s = rejilla.Sombra(c, f);
            t.colores.push_back(TColorIG(s, s, s, 0));
        }
    }
};

void Dibuja_Tira(IDCOpenGL& gl, const TTira& t, const TMalla& m) {
    gl.SetArrays(t.vertices.data(), GL_SHORT, m.textura ? t.coords.data() : nullptr, GL_SHORT,
                 m.colores ? t.colores.data() : nullptr);
    gl.DrawArrays(t.Cuenta(), GL_TRIANGLE_STRIP);
}

}  // namespace

void Set_Sombreado_Terreno(FuncionSombreaTerreno f) {
    g_sombreado = f;
}

bool Hay_Sombreado_Terreno() {
    return g_sombreado != nullptr;
}

void Sombrea_Terreno_Celda(TCeldaRaster_BASE& celda, int sombreado) {
    // The old bitmap goes first, so a missing or failing filter leaves the cell unshaded instead
    // of shaded from earlier heights.
    delete celda.textura_terreno;
    celda.textura_terreno = nullptr;
    if (!g_sombreado || !celda.alturas) return;
    auto* d = new TDibIG();
    if (!g_sombreado(*celda.alturas, *d, sombreado)) {
        delete d;
        return;
    }
    celda.textura_terreno = d;
}

bool Actualiza_Terreno_Celda(TCeldaRaster_BASE& celda, TParamsSubTDib& params, const TMatriz3* transformacion,
                             const TDibIG& dib) {
    const bool sombrear = Quiere_Sombreado(celda);
    const int b = dib.Width(), h = dib.AHeight();
    if (celda.alturas && b == celda.ultimo_ancho && h == celda.ultimo_alto) {
        const bool falta_sombra = sombrear && !celda.textura_terreno;
        // An expiry of 0 never runs out. Missing shading forces a new query even with current
        // heights, since the shading value comes only from the source.
        if (!falta_sombra && (celda.expira_terreno == 0 || No_Expirado(celda.expira_terreno))) return true;
    }
    celda.ultimo_ancho = b;
    celda.ultimo_alto = h;
    TAltServer* servidor = params.alt_server;
    // With nothing to ask, or an empty bitmap, heights from an earlier query stay in use and still
    // count as success.
    if (!servidor || b == 0 || h == 0) return celda.alturas != nullptr;
    if (!servidor->Inicia_Consulta()) {
        // Each return from here on calls Fin_Consulta, even when Inicia_Consulta refused.
        servidor->Fin_Consulta();
        return false;
    }
    // Dropped before the query: if it fails, the cell is drawn flat and the next call asks again,
    // because the heights are missing.
    delete celda.alturas;
    celda.alturas = nullptr;
    auto* rejilla = new TDibIG();
    uint32_t expira = 0;
    int sombreado = 0;
    const int nivel = celda.nivel ? static_cast<int>(celda.nivel->nivel) : 0;
    const int ancho_celda = celda.fuente ? celda.fuente->celda_ancho : b;
    const bool ok = servidor->Alturas_Celda(*rejilla, Transformacion_Total(params, transformacion), b, h,
                                            ancho_celda, nivel, expira, sombreado) &&
                    rejilla->Es_Ok(1);
    if (!ok) {
        servidor->Fin_Consulta();
        delete rejilla;
        return false;
    }
    celda.alturas = rejilla;
    celda.expira_terreno = expira;
    // Must follow the assignment of celda.alturas, which the filter reads.
    if (sombrear) Sombrea_Terreno_Celda(celda, sombreado);
    servidor->Fin_Consulta();
    return true;
}

bool Dibuja_Malla_Celda(TCeldaRaster_BASE& celda, TParamsSubTDib& params, const TRectIG& pieza, TDibIG* dib,
                        const TMatriz3* transformacion, int factor) {
    if (!params.dc || !params.dc->UsandoOpenGL() || !dib) return false;
    IDCOpenGL& gl = *params.dc->GetOpenGL();
    const int modo = Modo_Render();
    // Mode 0 is texture alone, 3 the wire grid alone, 4 a plain coloured surface with the grid,
    // and 5 texture with the grid. Other values give the plain surface alone.
    const bool textura = modo == 0 || modo == 5;
    const bool superficie = modo != 3;
    const bool malla = modo == 3 || modo == 4 || modo == 5;

    Actualiza_Terreno_Celda(celda, params, transformacion, *dib);
    // Leaves in params.refresh the earliest expiry among the cells drawn, with 0 meaning none yet:
    // 5000 followed by a cell expiring at 3000 becomes 3000. The signed difference again copes
    // with the wrap.
    if (celda.expira_terreno != 0 && celda.expira_terreno != 1 && celda.alturas &&
        (params.refresh == 0 || static_cast<int32_t>(celda.expira_terreno - params.refresh) < 0))
        params.refresh = celda.expira_terreno;

    TMalla m;
    TRejilla& r = m.rejilla;
    if (celda.alturas) {
        r.alturas = celda.alturas;
        r.columnas = celda.alturas->Width();
        r.filas = celda.alturas->AHeight();
    } else {
        r.plana = static_cast<int16_t>(celda.altura_plana == -1 ? 0 : celda.altura_plana);
    }
    // Gives a coarser cell at least factor intervals, so a piece can be cut out of it. With factor
    // 4, a flat grid grows from 2 to 5 columns, and pixels 64 to 128 of 256 use columns 1 to 2;
    // with 2 columns the whole cell would be drawn.
    if (factor > 0) {
        r.columnas = std::max(r.columnas, factor + 1);
        r.filas = std::max(r.filas, factor + 1);
    }
    // Fewer than two lines would make the steps below divide by zero.
    if (r.columnas > kMaxRejilla3D || r.filas > kMaxRejilla3D || r.columnas < 2 || r.filas < 2) return false;

    const int b = dib->Width(), h = dib->AHeight();
    if (b <= 0 || h <= 0) return false;
    m.paso_x = b / (r.columnas - 1);
    m.paso_y = h / (r.filas - 1);

    // The grid lines under the piece, with a margin of two for a cell at its own level.
    int c0 = static_cast<int>(double(r.columnas - 1) * pieza.left / b);
    // The near edge rounds down and the far edge up, so the piece is covered: with 17 columns over
    // 256 pixels, a piece from 100 to 150 gives 6.25 and 9.375, hence columns 6 to 10.
    int c1 = static_cast<int>(double(r.columnas - 1) * pieza.right / b + 0.99);
    int f0 = static_cast<int>(double(r.filas - 1) * pieza.top / h);
    int f1 = static_cast<int>(double(r.filas - 1) * pieza.bottom / h + 0.99);
    if (factor == 0) {
        c0 -= 2;
        f0 -= 2;
        c1 += 2;
        f1 += 2;
    }
    c0 = std::clamp(c0, 0, r.columnas - 1);
    c1 = std::clamp(c1, 0, r.columnas - 1);
    f0 = std::clamp(f0, 0, r.filas - 1);
    f1 = std::clamp(f1, 0, r.filas - 1);

    TMatriz4 modelo;
    modelo.Set_Matriz3(Transformacion_Total(params, transformacion));
    // Vertices are in cell pixels and this matrix places them. PopModelView at the end must be
    // reached, so nothing in between may return.
    gl.PushMultModelView(modelo);
    gl.SetColor(TColoresIG::F_White());
    TFuncionesGL& f = *Funciones_GL();

    if (superficie) {
        m.textura = textura;
        m.sombreado = celda.textura_terreno != nullptr && Sombreado_Activo();
        m.colores = !textura || m.sombreado;
        if (m.sombreado) r.sombras = celda.textura_terreno;
        m.superficie = Color_Superficie();
        if (textura) {
            if (gl.BindTextura(*dib, false, false)) {
                // The shared error tile is drawn unsmoothed whatever the source asks for.
                const bool suave = dib != celda.fuente->error_tile && celda.fuente->suaviza_texturas;
                gl.SetTextureFilter(suave);
                gl.SetTextureScale(r.columnas - 1, r.filas - 1);
            } else {
                // Without a bound texture the surface falls back to the plain colour, which needs
                // the colour array; shading still applies.
                m.textura = false;
                m.colores = true;
            }
        } else {
            f.glDisable(GL_TEXTURE_2D);
            gl.textura_bound = -1;
        }
        gl.SetDepthTest(true);
        // Every fragment passes, so later strips cover earlier ones, and the drawing order below
        // decides what is seen.
        f.glDepthFunc(GL_ALWAYS);
        // One strip per pair of neighbouring grid lines: rows in quadrants 0 and 2, columns in 1
        // and 3; quadrants 2 and 3 draw them from the last back.
        const int cuadrante = params.view_quadrant & 3;
        const bool por_filas = cuadrante == 0 || cuadrante == 2;
        const bool inversa = cuadrante >= 2;
        const int l0 = por_filas ? f0 : c0, l1 = por_filas ? f1 : c1;
        const int p0 = por_filas ? c0 : f0, p1 = por_filas ? c1 : f1;
        TTira t;
        for (int k = 0; k < l1 - l0; ++k) {
            const int linea = inversa ? l1 - 1 - k : l0 + k;
            t.Vacia();
            for (int p = p0; p <= p1; ++p) {
                m.Anyade_En(t, por_filas, linea, p);
                // Alternating the two lines makes the zigzag a triangle strip needs: 5 positions
                // give 10 vertices and 8 triangles.
                m.Anyade_En(t, por_filas, linea + 1, p);
            }
            Dibuja_Tira(gl, t, m);
        }
        // These arrays point into the strip's vectors, which end with this block, so they must be
        // off before the wire grid is drawn.
        f.glDisableClientState(GL_COLOR_ARRAY);
        f.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        // Lets wire lines at the same depth as the surface pass the test.
        f.glDepthFunc(GL_LEQUAL);
        if (m.textura) gl.SetTextureScale(1.0, 1.0);
    }

    if (malla) {
        // Plain lines: the wire grid carries neither texture nor per-vertex colour.
        m.textura = false;
        m.colores = false;
        f.glDisable(GL_TEXTURE_2D);
        gl.textura_bound = -1;
        gl.SetLineWidth(1.0f);
        TTira t;
        // Rows first (the grid's first and last in light blue), then columns (light red).
        for (int filas = 1; filas >= 0; --filas) {
            const int l0 = filas ? f0 : c0, l1 = filas ? f1 : c1,
                      ultima = filas ? r.filas - 1 : r.columnas - 1;
            const TColorIG borde = filas ? TColoresIG::F_LtBlue() : TColoresIG::F_LtRed();
            for (int l = l0; l <= l1; ++l) {
                t.Vacia();
                for (int p = filas ? c0 : f0; p <= (filas ? c1 : f1); ++p) m.Anyade_En(t, filas != 0, l, p);
                // Compared with the edges of the whole grid, not of the piece, so the border
                // colour does not appear around inner pieces.
                gl.SetColor(l == 0 || l == ultima ? borde : TColoresIG::F_Gray());
                gl.DrawArrays16(t.vertices.data(), t.Cuenta(), GL_LINE_STRIP, 3);
            }
        }
    }
    gl.PopModelView();
    return true;
}
