/*
 * Directs drawing to a window, an image or an OpenGL driver by exchanging the platform context in
 * hdc_. BeginPaint pushes the current context on pila_paint_ and EndPaint pops it, so the two must
 * pair, and both put selected objects back before hdc_ changes. A double-buffered paint is two
 * such levels, the window's context below and the image imagen_ above; its end leaves the image,
 * copies it to the window and leaves the window. The OpenGL driver is chosen by driver_, which has
 * to be set before BeginOpenGL.
 */
#include "graphics/dc/idc.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "base/services/servicios.h"
#include "graphics/opengl/idc_opengl.h"
#include "graphics/raster/rasterizer_kvx.h"
#include "platform/draw/dibujo.h"

// Shared by all contexts: creating a driver in one of them changes the mode the others read.
int IDC::modo_opengl = 2;
bool IDC::alpha_fill = true;
bool IDC::ultimo_bitblt_ok = true;
bool IDC::ultimo_grava_imagen_ok = true;
int IDC::fallos_copia = 0;
TCallbacksFontIDC IDC::callbacks_font;

namespace {
}


// The overlay's own (empty) memory context.
struct IDC::TOverlay {
    plat::TContexto* dc = nullptr;
    TOverlay() : dc(plat::Contexto_Crea_Compatible(nullptr)) {}
    ~TOverlay() {
        if (dc) plat::Contexto_Borra(dc);
    }
};

// ---- life and surfaces -------------------------------------------------------------------------

IDC::IDC() {
    etiquetas.reserve(10);
    pila_paint_.reserve(10);
    InitNULL();
}

IDC::~IDC() { Cerrar(); }

// Only overwrites pointers and frees nothing, so whatever they own has to be released first, as
// Cerrar does.
void IDC::InitNULL() {
    escala_dispositivo = 1;
    view_ancho = view_alto = -1;
    pixels_por_mm = -1;
    pen_color = pen_style = pen_width = -1;
    punto_actual16 = vector2D::XY(-1, -1);
    estilo_linea_especial = 0;
    punto_actual = TPointIG();
    brush_color = TColorIG(0xFFFFFFFFu);
    text_color = TColorIG();
    bk_color = TColorIG(0xFFFFFFu);
    fondo_opaco = false;
    usa_callbacks_font = true;
    tam_font_callback = 16;
    angulo_font_callback = 0;
    alineacion_texto = 0;
    gl_activo = gl_activo2 = false;
    driver_ = 0;
    ventana_gl_ = nullptr;
    overlay_ = nullptr;
    duplicado_de_ = nullptr;
    clip_ = TRectIG(0, 0, 0, 0);
    hdc_ = hdc_inicial_ = nullptr;
    mantener_dc_ventana_ = false;
    ventana_dc_ = nullptr;
    gl_ = nullptr;
    imagen_ = nullptr;
    puntos_ = nullptr;
    cap_puntos_ = 0;
    aux_ = nullptr;
    cap_aux_ = 0;
    puntos_w_ = nullptr;
    cap_puntos_w_ = 0;
    rasterizer_ = rasterizer_guardado_ = nullptr;
}

// A duplicate leaves image and contexts to the IDC it was made from and frees just its own
// buffers; ReleaseDuplicate has to hand the driver back before this. As InitNULL sets the pointers
// to null, the destructor may follow an explicit call without a double delete.
void IDC::Cerrar() {
    if (!duplicado_de_) {
        // Selected objects go back while the contexts they were selected into still exist.
        RestoreAll();
        delete overlay_;
        delete gl_;
        delete imagen_;
        if (ventana_dc_ && !mantener_dc_ventana_) plat::Ventana_Suelta_Contexto(ventana_dc_, hdc_);
    }
    rasterizer_ = nullptr;
    delete[] puntos_;
    delete[] aux_;
    delete[] puntos_w_;
    pila_paint_.clear();
    etiquetas.clear();
    cara_font_callback = "";
    InitNULL();
}

void IDC::Set_hDC(plat::TContexto* dc) { hdc_ = hdc_inicial_ = dc; }

// The context obtained here is given back in Cerrar, unless SetMantenerDCVentana(true) was called.
void IDC::Set_hDC_WIN(plat::TVentana* v) {
    ventana_dc_ = v;
    hdc_ = plat::Ventana_Contexto(v);
}

// The driver moves over, so o cannot draw through OpenGL until ReleaseDuplicate, while context,
// image and rasteriser are shared. This object must hold no driver or image of its own, since both
// pointers are overwritten without a delete.
void IDC::SetDuplicate(IDC& o) {
    o.RestoreAll();
    gl_ = o.gl_;
    o.gl_ = nullptr;
    gl_activo = o.gl_activo;
    gl_activo2 = o.gl_activo2;
    driver_ = o.driver_;
    ventana_gl_ = o.ventana_gl_;
    view_ancho = o.view_ancho;
    view_alto = o.view_alto;
    hdc_ = o.hdc_;
    imagen_ = o.imagen_;
    rasterizer_ = o.rasterizer_;
    escala_dispositivo = o.escala_dispositivo;
    duplicado_de_ = &o;
}

// Takes the same IDC that SetDuplicate was given. The driver may have been created or replaced in
// the meantime, so the pointer goes back together with its two flags.
void IDC::ReleaseDuplicate(IDC& o) {
    o.gl_ = gl_;
    o.gl_activo = gl_activo;
    o.gl_activo2 = gl_activo2;
    gl_ = nullptr;
    gl_activo = gl_activo2 = false;
    hdc_ = nullptr;
    imagen_ = nullptr;
    rasterizer_ = nullptr;
    duplicado_de_ = nullptr;
}

// Objects are put back in both contexts first, since each is tied to the context it was selected
// into. Paint stacks, clip rectangles and point buffers stay with their owners.
void IDC::Swap(IDC& o, bool swapViewSize, bool swapOpenGL) {
    RestoreAll();
    o.RestoreAll();
    std::swap(gl_activo, o.gl_activo);
    std::swap(gl_activo2, o.gl_activo2);
    std::swap(driver_, o.driver_);
    std::swap(ventana_gl_, o.ventana_gl_);
    std::swap(hdc_, o.hdc_);
    std::swap(imagen_, o.imagen_);
    std::swap(rasterizer_, o.rasterizer_);
    std::swap(escala_dispositivo, o.escala_dispositivo);
    if (swapViewSize) {
        view_ancho = o.view_ancho;
        view_alto = o.view_alto;
    }
    if (swapOpenGL) std::swap(gl_, o.gl_);
}

// ---- paint cycle -------------------------------------------------------------------------------

void IDC::BeginPaint(plat::TContexto* dc) {
    RestoreAll();
    pila_paint_.push_back(hdc_);
    hdc_ = dc;
}

void IDC::BeginPaint(TImagenIG& imagen) {
    BeginPaint(imagen.RetornaHDC());
    rasterizer_ = imagen.rasterizer;
}

void IDC::BeginPaint(TDibIGrasterizable& dib) {
    rasterizer_ = dib.GetRasterizer();
    BeginPaint(dib.Get_memDC(nullptr));
}

// Pushes nothing on the paint stack. The second pointer outlives EndPaint, which clears
// rasterizer_, so that SavePaintDBuffer can still find the pixels; the rasteriser is not owned and
// must live that long.
void IDC::BeginPaintRasterizer(TRasterizerKVX16s* r) {
    rasterizer_ = r;
    rasterizer_guardado_ = r;
}

// Driver 3 makes BeginOpenGL draw straight to the window kept here.
void IDC::BeginPaint_iPhone(TRasterizerKVX16s* r, void* ventana) {
    driver_ = 3;
    rasterizer_ = r;
    rasterizer_guardado_ = r;
    ventana_gl_ = ventana;
}

// The rasteriser is not stacked: after a nested paint ends, the outer level has none until it is
// set again. A call with an empty stack leaves hdc_ unchanged.
void IDC::EndPaint() {
    rasterizer_ = nullptr;
    RestoreAll();
    if (!pila_paint_.empty()) {
        hdc_ = pila_paint_.back();
        pila_paint_.pop_back();
    }
}

// The image is kept between paints and its depth defaults to 16 bits. The paint has begun even
// when the result is false, so it must still be ended.
bool IDC::BeginPaintDib(const TRectIG& rect, plat::TVentana*, int bits, int) {
    if (!imagen_) imagen_ = new TImagenIG;
    imagen_->CreaCompatibleSiCambia(rect.Width(), -rect.Height(), bits < 0 ? 16 : bits, 0);
    // Kept as the image's place in the window, which Repon_Imagen and Repon_Zona_DBuffer work
    // from.
    imagen_->rect = rect;
    BeginPaint(*imagen_);
    return imagen_->Existe();
}

// Painting ends before the bitmap is read. The image is then deleted, so the next BeginPaintDib
// starts with a new one.
bool IDC::EndPaintDib(TDibIG& out, bool) {
    EndPaint();
    bool ok = imagen_ && out.Crea_de_Bitmap(imagen_->bitmap, false, true);
    delete imagen_;
    imagen_ = nullptr;
    rasterizer_ = nullptr;
    return ok;
}

bool IDC::EndPaintDib(IDC& destino, const TRectIG& rect) {
    EndPaint();
    bool ok = imagen_ && destino.Repon_Imagen(*imagen_, rect, 0, 0);
    delete imagen_;
    imagen_ = nullptr;
    return ok;
}

// The buffer takes its size from GetClientRect, so the view size has to be set before. Without
// usa_buffer no paint is begun and just the driver and its window are noted.
bool IDC::BeginPaintDBuffer(plat::TContexto* dc, plat::TVentana* ventana, int driver, bool usa_buffer) {
    bool ok = true;
    if (usa_buffer) {
        BeginPaint(dc);
        ok = BeginPaintDib(GetClientRect(), ventana, driver == 1 ? 16 : -1, driver);
    }
    driver_ = driver;
    ventana_gl_ = ventana;
    return ok;
}

// In window mode an active driver presents the frame itself and nothing is copied. In the other
// cases the image goes to the window, and it stays allocated for the next paint.
void IDC::EndPaintDBuffer(const TRectIG* rect) {
    if (modo_opengl == 1 && gl_) {
        if (gl_activo) {
            gl_->EndPaint();  // presents the frame
            gl_activo = false;
            return;
        }
        gl_->Finish();
    } else if (modo_opengl == 2 && gl_ && gl_activo) {
        // The frame is read back into the off-screen image before the image goes to the window.
        gl_->EndPaint();
        gl_activo = false;
    }
    // Leaves the image level, so that hdc_ is the window's context again when the image is copied.
    EndPaint();
    Fin_SelectClipRgn();
    if (imagen_ && imagen_->Existe()) {
        // A smaller rect shows the lower right part of the image: with an image of 800 x 600 and a
        // rect of 800 x 580, the copy starts at column 0, row 20.
        if (rect) Repon_Imagen(*imagen_, *rect, imagen_->Width() - rect->Width(), imagen_->Height() - rect->Height());
        else Repon_Imagen(*imagen_);
    }
    EndPaint();
    rasterizer_ = nullptr;
}

// Needs the image to be the innermost paint, as only then is the top of the stack the window's
// context. The zone is in window coordinates, hence the image's origin is subtracted for the
// source.
bool IDC::Repon_Zona_DBuffer(const TRectIG& z) {
    if (!imagen_ || !imagen_->Existe() || pila_paint_.empty()) return false;
    // The window's context is the one the buffer's paint was begun over.
    return plat::Contexto_Copia_Bloque(pila_paint_.back(), z.left, z.top, z.Width(), z.Height(), imagen_->RetornaHDC(),
                                       z.left - imagen_->rect.left, z.top - imagen_->rect.top);
}

// Closes the image level and the window level, as EndPaintDBuffer does, but without its copy.
void IDC::EndPaintDBuffer_Zonas() {
    EndPaint();
    Fin_SelectClipRgn();
    EndPaint();
    rasterizer_ = nullptr;
}

bool IDC::Repon_Imagen(const TImagenIG& imagen, const TRectIG& rect, int sx, int sy) {
    bool ok = plat::Contexto_Copia_Bloque(hdc_, rect.left, rect.top, rect.Width(), rect.Height(), imagen.RetornaHDC(),
                                         sx, sy);
    ultimo_bitblt_ok = ok;
    if (!ok) {
        // A visible mark of the lost frame.
        plat::Contexto_MoveTo(hdc_, rect.left, rect.top);
        plat::Contexto_LineTo(hdc_, rect.right, rect.bottom, pen_color < 0 ? 0u : static_cast<uint32_t>(pen_color));
        // The counter is shared by all contexts and limits the log to the first 99 failures.
        ++fallos_copia;
        if (fallos_copia < 100) RegistraComun("Error in win32 BltBlt buffer swap");
    }
    return ok;
}

// Pixels are looked for in the current rasteriser, then the image's, then the one saved at the
// start of the paint, and last in the image's bitmap. In OpenGL window mode with a driver the
// result is false, as the frame is not held in the image.
bool IDC::SavePaintDBuffer(TDibIG& out, bool a24) {
    if (modo_opengl == 1 && gl_) return false;
    TRasterizerKVX16s* r = rasterizer_;
    if (!r && imagen_) r = imagen_->rasterizer;
    if (!r) r = rasterizer_guardado_;
    if (r && r->pixels) {
        if (!out.Crea(r->width, -r->height, 16, 565)) return false;
        // The stride counts 16-bit pixels, whereas LineSizeBytes counts bytes. Rows are copied one
        // by one because the two lengths may differ, and the shorter one bounds each copy.
        const size_t fila = size_t(r->stride) * 2;
        uint8_t* d = out.GetBits();
        const int bytes_out = out.LineSizeBytes();
        for (int y = 0; y < r->height; ++y)
            std::memcpy(d + int64_t(y) * bytes_out, r->pixels + int64_t(y) * r->stride,
                        std::min(fila, size_t(bytes_out)));
        return !a24 || out.ConvertDIB_Bits(24);
    }
    if (imagen_ && imagen_->Existe()) {
        if (!out.Crea_de_Bitmap(imagen_->bitmap, false, true)) return false;
        return !a24 || out.Bits_Per_Pixel() == 24 || out.ConvertDIB_Bits(24);
    }
    return false;
}

// ---- overlays ----------------------------------------------------------------------------------

void IDC::Init_Over1() {
    if (UsandoOpenGL()) return;
    delete overlay_;
    overlay_ = new TOverlay;
    BeginPaint(overlay_->dc);
    // In this mode the same line drawn twice restores what was beneath it, which is how a rubber
    // band is erased.
    plat::Contexto_Pon_ROP2(hdc_, plat::ROP2_NOT_XOR_PEN);
}

void IDC::Init_Over1(TMetafileIG& m) {
    BeginPaint(m.dc);
    plat::Contexto_Pon_ROP2(hdc_, plat::ROP2_NOT_XOR_PEN);
}

// The copy mode is set first, because after EndPaint hdc_ is a different context.
void IDC::Fin_Over1() {
    plat::Contexto_Pon_ROP2(hdc_, plat::ROP2_COPY_PEN);
    EndPaint();
}

// Belongs after Fin_Over1: until then hdc_ is the overlay's context, which is deleted here.
void IDC::Deletea_Over1() {
    delete overlay_;
    overlay_ = nullptr;
}

// ---- OpenGL ------------------------------------------------------------------------------------

bool IDC::BeginOpenGL(const char* dlls, DString& error) {
    if (driver_ != 2 && driver_ != 3 && driver_ != 4) {
        error = "OpenGL-IDC config error";
        return false;
    }
    bool ok = Crea_OpenGl_Driver(dlls, error);
    if (!ok) {
        char linea[512];
        std::snprintf(linea, sizeof linea, "IDC::BeginOpenGL Crea driver (%d) wnd (%d) err (%s)", driver_,
                      static_cast<int>(reinterpret_cast<intptr_t>(ventana_gl_)), error.c_str());
        RegistraComun(linea);
    }
    return ok;
}

namespace {

// The state a driver starts each use with: flat 2D drawing in screen pixels, no depth test.
void Reset_OpenGL(IDCOpenGL& gl) {
    gl.SetDepthTest(false);
    gl.Set2D();
}

}  // namespace

// Drivers 2, 3 and 4 become modes 2, 1 and 3. An existing driver is kept while its target is the
// same: the image's bitmap in mode 2, the window in mode 1; mode 3 keeps whichever there is and
// only resizes it.
bool IDC::Crea_OpenGl_Driver(const char* dlls, DString& error) {
    modo_opengl = driver_ == 2 ? 2 : driver_ == 3 ? 1 : 3;
    plat::TSuperficie* destino = modo_opengl == 2 && imagen_ ? imagen_->bitmap.hbitmap : nullptr;
    void* ventana = ventana_gl_;
    const TRectIG rect = GetClientRect();
    if (gl_) {
        bool mantiene = modo_opengl == 3 || (modo_opengl == 2 && gl_->modo == 2 && gl_->nativo == destino) ||
                        (modo_opengl == 1 && gl_->modo == 1 && gl_->ventana == ventana);
        if (mantiene) {
            if (gl_->viewport != rect) {
                gl_->Redimensiona(rect);
                Reset_OpenGL(*gl_);
            }
            gl_->BeginPaint();
            return true;
        }
    }
    RegistraComun("IDC::Crea_OpenGl_Driver !idc_opengl, lo creamos");
    auto* nuevo = new IDCOpenGL();
    bool ok = modo_opengl == 1 ? nuevo->SetWindow(ventana, -1, bk_color, rect, 1024, error, dlls)
                               : nuevo->SetDC(destino, modo_opengl == 2 ? 16 : -1, bk_color, rect, 1024, error,
                                              modo_opengl, dlls);
    // Cleared before the result is checked: if creation fails, the old driver stays allocated but
    // inactive, and drawing goes to the rasteriser or the platform context.
    gl_activo = false;
    gl_activo2 = false;
    if (!ok) {
        delete nuevo;
        return false;
    }
    delete gl_;
    gl_ = nuevo;
    Reset_OpenGL(*gl_);
    gl_->BeginPaint();
    return true;
}

// Only mode 3 needs this copy: its frame is drawn apart from the image and has to reach the bitmap
// before the rasteriser draws over it.
void IDC::SwapOpenGL_To_Rasterizer() {
    if (modo_opengl == 3 && gl_ && imagen_) {
        gl_->EndPaint();
        gl_->CopiaA_Pixmap(imagen_->bitmap.hbitmap);
    }
}

void IDC::Flush(const TRectIG*) {
    if (UsandoOpenGL()) gl_->Finish();
}

void IDC::DebugTestOpenGL() {
    if (!UsandoOpenGL()) return;
    RegistraComun("DNP IDC::DebugTestOpenGL");
    gl_->DebugTest();
}

// ---- back-end queries --------------------------------------------------------------------------

bool IDC::SetHalftoneMode(bool on) {
    if (UsandoOpenGL()) {
        gl_->halftone = on;
        return true;
    }
    if (rasterizer_) {
        rasterizer_->halftone = on;
        return true;
    }
    return false;
}

bool IDC::SetStencilMode(int modo) { return rasterizer_ ? rasterizer_->SetStencilMode(modo) : false; }
int IDC::GetStencilMode() const { return rasterizer_ ? rasterizer_->stencil_mode : 0; }

bool IDC::IsPrinter() const {
    return plat::Contexto_Capacidad(hdc_, plat::CAP_TECNOLOGIA) == plat::TECNOLOGIA_IMPRESORA;
}

// ---- geometry ----------------------------------------------------------------------------------

TRectIG IDC::GetClientRect() const {
    if (rasterizer_ && view_ancho < 1) return TRectIG(0, 0, rasterizer_->width, rasterizer_->height);
    return TRectIG(0, 0, static_cast<int>(view_ancho), static_cast<int>(view_alto));
}

bool IDC::Obten_Tamany_View(int& w, int& h) const {
    w = static_cast<int>(view_ancho);
    h = static_cast<int>(view_alto);
    return true;
}

// A value set by the owner wins. Otherwise the mean of both resolutions is turned from inches to
// millimetres: 96 dots per inch give about 3.78 pixels.
float IDC::Get_PPMM() const {
    if (pixels_por_mm > 0) return pixels_por_mm;
    const int px = plat::Contexto_Capacidad(hdc_, plat::CAP_PPP_X), py = plat::Contexto_Capacidad(hdc_, plat::CAP_PPP_Y);
    return static_cast<float>((px + py) / 2.0 * 0.03937007859);
}

// Tests the square of half-side r around the point, and touching the edge counts: with r = 5, x =
// -5 is visible and x = -6 is not.
bool IDC::Punto_Visible(const TPointIG& p, float r) const {
    return !(p.x + r < 0 || p.y + r < 0 || p.x - r > view_ancho || p.y - r > view_alto);
}

// ---- clipping ----------------------------------------------------------------------------------

void IDC::SelectClipRect(const TRectIG& r) {
    clip_ = r;
    if (UsandoOpenGL()) gl_->SelectClipRect(r.left, r.right, r.bottom, r.top);
    else if (rasterizer_) rasterizer_->SetClipRect(r);
}

// Clears the clip in both back-ends, active or not, so that none is left behind when drawing
// changes from one to the other.
void IDC::Fin_SelectClipRgn() {
    clip_ = TRectIG(0, 0, 0, 0);
    if (gl_) gl_->Fin_Recorte();
    if (rasterizer_) rasterizer_->ResetClipRect();
}

bool IDC::GetClipRect(TRectIG& r) const {
    r = clip_;
    return !clip_.EsVacio();
}

// ---- callbacks and buffers ---------------------------------------------------------------------

void IDC::SetFontFunctionCallbacks(FuncionTextoIDC texto, FuncionMideTextoIDC mide, FuncionCambiaFontIDC cambia,
                                   void* usuario) {
    // One set serves all contexts. The pointer usuario is not owned and has to stay valid while
    // the callbacks are installed.
    callbacks_font.texto = texto;
    callbacks_font.mide = mide;
    callbacks_font.cambia = cambia;
    callbacks_font.usuario = usuario;
}

// Grows but never shrinks: a request for 100 allocates 110, and a later one for 105 gets the same
// memory. Growing loses the contents and makes earlier pointers invalid, even when the new
// allocation fails.
TPointIG* IDC::SetBufferPoints(int n) {
    if (puntos_ && cap_puntos_ >= n) return puntos_;
    delete[] puntos_;
    puntos_ = nullptr;
    cap_puntos_ = 0;
    // Keeps the size in bytes, with the ten spare points, within 31 bits.
    if (n < 0 || n > INT32_MAX / int(sizeof(TPointIG)) - 10) return nullptr;
    puntos_ = new (std::nothrow) TPointIG[size_t(n) + 10];
    if (puntos_) cap_puntos_ = n + 10;
    return puntos_;
}

// Works as SetBufferPoints does, for bytes; the limit keeps n + 10 from overflowing the int that
// holds the capacity.
uint8_t* IDC::SetBufferAuxW(int n) {
    if (aux_ && cap_aux_ >= n) return aux_;
    delete[] aux_;
    aux_ = nullptr;
    cap_aux_ = 0;
    if (n < 0 || n > INT32_MAX - 10) return nullptr;
    aux_ = new (std::nothrow) uint8_t[size_t(n) + 10];
    if (aux_) cap_aux_ = n + 10;
    return aux_;
}

// A third buffer with its own capacity, so homogeneous points, screen points and marks can be in
// use together.
vector3D* IDC::SetBufferPointsW(int n) {
    if (puntos_w_ && cap_puntos_w_ >= n) return puntos_w_;
    delete[] puntos_w_;
    puntos_w_ = nullptr;
    cap_puntos_w_ = 0;
    if (n < 0 || n > INT32_MAX / int(sizeof(vector3D)) - 10) return nullptr;
    puntos_w_ = new (std::nothrow) vector3D[size_t(n) + 10];
    if (puntos_w_) cap_puntos_w_ = n + 10;
    return puntos_w_;
}
