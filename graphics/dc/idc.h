// IDC: the drawing context every drawing routine receives. Three back-ends behind one set of
// operations, chosen in this order: the OpenGL ES driver while it exists and is active, the own
// RGB565 rasteriser while the context holds one, else the platform's device context. This file
// holds the context object, the paint cycle with its double buffer, the OpenGL driver's creation,
// overlays, clipping, the text callbacks the main program installs and the reusable buffers.
#pragma once
#include <cstdint>
#include <vector>

#include "base/geometry/rect_ig.h"
#include "base/numeric/vectores.h"
#include "base/strings/dstring.h"
#include "graphics/colors/color_ig.h"
#include "graphics/dc/imagen_ig.h"
#include "platform/draw/superficie.h"
#include "platform/draw/ventana.h"

class TRasterizerKVX16s;
class IDC;

// A metafile as the drawing context sees it: a memory context that painting can be directed to.
// Nothing is recorded on this platform, so playing one back draws nothing.
class TMetafileIG {
public:
    TMetafileIG() : dc(plat::Contexto_Crea_Compatible(nullptr)) {}
    ~TMetafileIG() {
        if (dc) plat::Contexto_Borra(dc);
    }
    TMetafileIG(const TMetafileIG&) = delete;
    TMetafileIG& operator=(const TMetafileIG&) = delete;
    plat::TContexto* dc;
};

class IDCOpenGL;  // graphics/opengl/idc_opengl.h

// Text callbacks of the main program.
using FuncionTextoIDC = bool (*)(void* usuario, IDC& dc, TColorIG texto, const TColorIG* fondo, const DString& t,
                                 TRectIG& rect, int formato, int tam, int angulo, int longitud, const DString& cara);
using FuncionMideTextoIDC = TSizeIG (*)(void* usuario, const DString& t, int longitud, int tam, int angulo);
using FuncionCambiaFontIDC = int (*)(void* usuario, int tipo, const DString& cara, int tam, bool negrita, int angulo);

struct TCallbacksFontIDC {
    FuncionTextoIDC texto = nullptr;
    FuncionMideTextoIDC mide = nullptr;
    FuncionCambiaFontIDC cambia = nullptr;
    void* usuario = nullptr;
};

// p moved along the line through q and p onto the row limite (a vertical segment just takes the
// row; a horizontal one stays); x in single precision, truncated.
void Corta_Horizontal(vector2D& p, const vector2D& q, double limite);
// Moves the unmarked points of a polyline or closed outline onto the row limite towards their
// marked neighbours; an open polyline first unmarks the points below the limit. With inserta, one
// unmarked point between two marked ones of a closed outline becomes its two crossings (n grows
// by one: the buffers need room for it); otherwise such a point goes to their midpoint.
void Recorta_Puntos_W(int& n, int limite, bool cerrado, TPointIG* puntos, uint8_t* marcas, bool inserta);

class IDC {
public:
    IDC();
    virtual ~IDC();
    IDC(const IDC&) = delete;
    IDC& operator=(const IDC&) = delete;

    virtual TRectIG GetClientRectV() { return GetClientRect(); }
    virtual bool IsOpenGLRequired() { return false; }

    // ---- life and surfaces ----
    void Cerrar();
    void Set_hDC(plat::TContexto* dc);
    plat::TContexto* Obten_hdc() const { return hdc_; }
    void Set_hDC_WIN(plat::TVentana* v);
    void SetMantenerDCVentana(bool mantener) { mantener_dc_ventana_ = mantener; }
    void SetDuplicate(IDC& otro);
    void ReleaseDuplicate(IDC& otro);
    void Swap(IDC& otro, bool swapViewSize, bool swapOpenGL);

    // ---- paint cycle ----
    void BeginPaint(plat::TContexto* dc);
    void BeginPaint(TImagenIG& imagen);
    void BeginPaint(TDibIGrasterizable& dib);
    void BeginPaintRasterizer(TRasterizerKVX16s* r);
    void BeginPaint_iPhone(TRasterizerKVX16s* r, void* ventana);
    void EndPaint();
    bool BeginPaintDib(const TRectIG& rect, plat::TVentana* ventana, int bits, int driver);
    bool EndPaintDib(TDibIG& out, bool);
    bool EndPaintDib(IDC& destino, const TRectIG& rect);
    bool BeginPaintDBuffer(plat::TContexto* dc, plat::TVentana* ventana, int driver, bool usa_buffer);
    bool BeginPaintDBuffer() { return BeginPaintDBuffer(hdc_, nullptr, 1, true); }
    void EndPaintDBuffer(const TRectIG* rect);
    bool SavePaintDBuffer(TDibIG& out, bool a24);
    bool Repon_Imagen(const TImagenIG& imagen, const TRectIG& rect, int sx, int sy);
    bool Repon_Imagen(const TImagenIG& imagen) { return Repon_Imagen(imagen, imagen.rect, 0, 0); }
    bool UsandoPilaPaint() const { return !pila_paint_.empty(); }

    // Overlays: XOR drawing for rubber bands.
    void Init_Over1();
    void Init_Over1(TMetafileIG& m);
    void Fin_Over1();
    void Deletea_Over1();
    void Borra_Over1() { Deletea_Over1(); }
    void Graba_en_Metafile(TMetafileIG& m) { BeginPaint(m.dc); }
    void Fin_Grabacion_Metafile(TMetafileIG&) { EndPaint(); }
    static void Reproduce_Metafile(IDC&, TMetafileIG&) {}

    // ---- OpenGL ----
    bool BeginOpenGL(const char* dlls, DString& error);
    static int GetOpenGL_Mode() { return modo_opengl; }
    bool UsandoOpenGL() const { return gl_ && gl_activo; }
    void SwapOpenGL_To_Rasterizer();
    void Flush(const TRectIG* rect);
    void DebugTestOpenGL();
    int GetDriver() const { return driver_; }
    IDCOpenGL* GetOpenGL() { return gl_; }

    // ---- back-end queries ----
    bool UsaRasterizer16() const { return rasterizer_ != nullptr; }
    TRasterizerKVX16s* GetRasterizer() { return rasterizer_; }
    bool AdvRenderizer_Enabled() const { return UsandoOpenGL() || rasterizer_; }
    bool FastCliping() const { return AdvRenderizer_Enabled(); }
    bool SetHalftoneMode(bool on);
    bool SetStencilMode(int modo);
    int GetStencilMode() const;
    bool IsPrinter() const;

    // ---- geometry ----
    TRectIG GetClientRect() const;
    bool Obten_Tamany_View(int& w, int& h) const;
    void SetViewSize(float w, float h) {
        view_ancho = w;
        view_alto = h;
    }
    float Get_PPMM() const;
    bool Punto_Visible(const TPointIG& p, float r) const;

    // ---- homogeneous points of a perspective view (x, y and w in a vector3D's x, y, z) ----
    // Whether points come as homogeneous points of a perspective view; the map contexts say so.
    virtual bool Vista_Perspectiva() { return false; }
    // The segment's screen ends; false when it lies wholly behind the viewer.
    bool Proyecta_Segmento_W(const vector3D& a, const vector3D& b, TPointIG& pa, TPointIG& pb);
    // Clips the n screen points of the point buffer, marked in the byte buffer (non-zero: in front
    // of the viewer), at the row limite; a closed outline may gain one point.
    void Polyline_W(int& n, int limite, bool cerrado);

    // ---- clipping ----
    void SelectClipRect(const TRectIG& r);
    void Fin_SelectClipRgn();
    bool GetClipRect(TRectIG& r) const;

    // ---- pens, brushes and fonts: what the paint cycle needs of them ----
    void RestorePen();
    void RestoreBrush();
    void RestoreFont();
    void RestoreAll();

    // ---- text callbacks ----
    static void SetFontFunctionCallbacks(FuncionTextoIDC texto, FuncionMideTextoIDC mide, FuncionCambiaFontIDC cambia,
                                         void* usuario);
    static const TCallbacksFontIDC& GetFontFunctionCallbacks() { return callbacks_font; }
    void UseFontCallbacks(bool on) { usa_callbacks_font = on; }

    // ---- reusable buffers (null when memory runs out) ----
    TPointIG* SetBufferPoints(int n);
    int GetBufferPointsMax() const { return cap_puntos_; }
    uint8_t* SetBufferAuxW(int n);
    vector3D* SetBufferPointsW(int n);

    // ---- class-wide state ----
    static int modo_opengl;  // 1 window, 2 off-screen image, 3 off-screen image then rasteriser
    static bool alpha_fill;
    static bool ultimo_bitblt_ok;
    static bool ultimo_grava_imagen_ok;
    static int fallos_copia;

    // ---- fields the owner and the primitives use ----
    int escala_dispositivo = 1;
    float view_ancho = -1, view_alto = -1;
    float pixels_por_mm = -1;
    int pen_color = -1, pen_style = -1, pen_width = -1;
    std::vector<TRectIG> etiquetas;
    vector2D punto_actual16;
    int estilo_linea_especial = 0;
    TPointIG punto_actual;
    TColorIG brush_color{0xFFFFFFFFu};
    TColorIG text_color;
    TColorIG bk_color{0xFFFFFFu};
    bool fondo_opaco = false;
    bool usa_callbacks_font = true;
    int tam_font_callback = 16;
    int angulo_font_callback = 0;
    int alineacion_texto = 0;
    DString cara_font_callback;
    bool gl_activo = false;
    bool gl_activo2 = false;

private:
    struct TOverlay;
    void InitNULL();
    bool Crea_OpenGl_Driver(const char* dlls, DString& error);

    int driver_ = 0;
    void* ventana_gl_ = nullptr;
    TOverlay* overlay_ = nullptr;
    std::vector<plat::TContexto*> pila_paint_;
    IDC* duplicado_de_ = nullptr;
    TRectIG clip_{0, 0, 0, 0};
    plat::TContexto* hdc_ = nullptr;
    plat::TContexto* hdc_inicial_ = nullptr;
    bool mantener_dc_ventana_ = false;
    plat::TVentana* ventana_dc_ = nullptr;
    IDCOpenGL* gl_ = nullptr;
    TImagenIG* imagen_ = nullptr;
    TPointIG* puntos_ = nullptr;
    int cap_puntos_ = 0;
    uint8_t* aux_ = nullptr;
    int cap_aux_ = 0;
    vector3D* puntos_w_ = nullptr;
    int cap_puntos_w_ = 0;
    TRasterizerKVX16s* rasterizer_ = nullptr;
    TRasterizerKVX16s* rasterizer_guardado_ = nullptr;

    static TCallbacksFontIDC callbacks_font;
};
