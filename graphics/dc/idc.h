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
#include "base/strings/dustring.h"
#include "graphics/colors/color_ig.h"
#include "graphics/dc/imagen_ig.h"
#include "graphics/dc/objetos_ig.h"
#include "platform/draw/superficie.h"
#include "platform/draw/ventana.h"

class TRasterizerKVX16s;
class IDC;
class TDibIGyMask;
struct TMatriz3;
struct TMatriz3Entera;

// Options of IDC::StretchDIBits_Adv.
struct TAdvStetchDIBitsData {
    enum : unsigned { TRANSPARENTE = 1, ALPHA = 2, TRANSFORMADA = 32, TRANSPARENTE16 = 64 };
    unsigned flags = 0;
    TColorIG color_transparente;
    unsigned transparente16 = 0;
    unsigned alpha = 255;
    const TMatriz3* transformada = nullptr;  // source to destination (the rasteriser inverts it)
    unsigned reservado = 0;
    const void* mapa_colores = nullptr;  // drawn through the colour-mapped stretch when set
    // Source to destination in fixed point: the OpenGL quad's corners when no double matrix is given.
    const TMatriz3Entera* transformada_entera = nullptr;
};

// The line y = m x + b through two points, in doubles and in fixed point (slope scaled by 2^shift).
struct Recta_Por_Dos_Puntos {
    Recta_Por_Dos_Puntos(double x1, double x2, double y1, double y2);
    double m = 0, b = 0;
};
struct Recta_Por_Dos_Puntos_Fija {
    Recta_Por_Dos_Puntos_Fija(int x1, int x2, int y1, int y2);
    int64_t m = 0;
    int b = 0;
    int shift = 20;
};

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
    // During a double-buffered paint: one zone of the buffer to the window, at its own place.
    bool Repon_Zona_DBuffer(const TRectIG& zona);
    // The end of a paint whose zones went to the window one by one: nothing more is copied.
    void EndPaintDBuffer_Zonas();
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
    // A line of a ground width: each point's width is factor x the view's map scale there, at least
    // minimo, drawn as trapezoids. Without a world transform the scale is 1.
    void PolylineTrapz_Perspectiva(const TPointIG* pts, int n, double factor, int minimo);

    // ---- clipping ----
    void SelectClipRect(const TRectIG& r);
    void Fin_SelectClipRgn();
    bool GetClipRect(TRectIG& r) const;

    // ---- pens, brushes, colours and fonts ----
    void SetPen(const TColorIG& c, int width, int style);
    void SetPen(TPenIG& p, int);
    void RestorePen();
    void SetBrush(const TColorIG& c, int = 0);
    void SetBrush(TBrushIG& b, int = 0);
    void SetHatchBrush(const TColorIG& c, int hatchStyle);
    void RestoreBrush();
    void SetBrushOrg(const TPointIG& p);
    TColorIG GetBrushColor() const { return brush_color; }
    void SetTextColor(const TColorIG& c);
    void SetBkColor(const TColorIG& c);
    int SetBkMode(int m);
    void SetBkColor_from_Brush();
    int SetTextAlign(int flags);
    void SetFont(const LOGFONTW& f, bool);
    void SetFont(TFontIG& t);
    void SetFont(const char* face, int height, int, int, int, int weight, bool, bool, float angle);
    void SetFontStock(int n);
    void RestoreFont();
    void RestoreAll();
    static int CreateStockFont(const char* face, int size, int factor, bool bold, float scale);
    static TFontIG* GetStockFont(int n);
    static int DebugNumberStockFonts();
    static void DeleteGlobals();
    static void GetIDCResourcesS(DString& out);
    static int charset_idc;

    // ---- pixels and lines ----
    void SetPixel(const TPointIG& p, const TColorIG& c);
    void SetPixel(int x, int y, const TColorIG& c) { SetPixel(TPointIG(x, y), c); }
    void SetPixel(int x, int y, const TColorIG& c, int alpha);
    TColorIG GetPixel(const TPointIG& p);
    void MoveTo(const TPointIG& p) { punto_actual = p; }
    void MoveTo(const vector2D& v) { punto_actual = TPointIG(static_cast<int>(v.x), static_cast<int>(v.y)); }
    void MoveTo(int x, int y) { punto_actual = TPointIG(x, y); }
    void LineTo(const TPointIG& p);
    void LineTo(const vector2D& v) { LineTo(TPointIG(static_cast<int>(v.x), static_cast<int>(v.y))); }
    void LineTo(int x, int y) { LineTo(TPointIG(x, y)); }
    void Line(const TPointIG& p1, const TPointIG& p2, int k = 0);
    void Line(int x1, int y1, int x2, int y2) { Line(TPointIG(x1, y1), TPointIG(x2, y2)); }
    void Line(const vector2D& a, const vector2D& b);
    void MoveTo16(const vector2D& v) { punto_actual16 = v; }
    void MoveTo16(const TPointIG& p) { punto_actual16 = vector2D::XY(p.x, p.y); }
    void MoveTo16(int x, int y) { punto_actual16 = vector2D::XY(x, y); }
    void LineTo16(const vector2D& v);
    void LineTo16(const TPointIG& p) { LineTo16(vector2D::XY(p.x, p.y)); }
    void LineTo16(int x, int y) { LineTo16(vector2D::XY(x, y)); }
    void LineAlpha(int x1, int y1, int x2, int y2, int alpha);
    void Cruz(const TPointIG& p, int s);

    // ---- polylines and polygons ----
    void Polyline(const TPointIG* pts, int n, const TColorIG* colores, int width, bool aa);
    void Polyline16(const TPointIG* pts, int n) { Polyline(pts, n, nullptr, 1, false); }
    void PolyPolyline(const TPointIG* pts, const int* cuentas, int num);
    void LineTrapezoid(const TPointIG& p1, int w1, const TPointIG& p2, int w2, bool aa);
    void PolylineTrapz(const TPointIG* pts, const int* anchos, int n, bool unidas, int);
    bool Polygon(const TPointIG* pts, int n, bool flag);
    void PolyPolygon(const TPointIG* pts, const int* cuentas, int num);
    // cache: the caller's convexity byte of this outline for OpenGL (0 unknown, 1 convex, 2 concave), or null.
    void AlphaBlend_Polygon_i(const TPointIG* pts, int n, int alpha, uint8_t* cache);
    void AlphaBlend_PolyPolygon_i(const TPointIG* pts, const int* cuentas, int num, int alpha);

    // ---- rectangles and round shapes ----
    void Rectangle(const TRectIG& r);
    void Rectangle(const TPointIG& a, const TPointIG& b) { Rectangle(TRectIG(a, b)); }
    void RectangleA(const TRectIG& r, int alpha);
    void Rectangle_Vacio(const TRectIG& r);
    void Rectangle_Arrodonit(const TRectIG& r, int radio);
    void Rectangle_Arrodonit_Vacio(const TRectIG& r, int radio);
    void Elipse(const TRectIG& r, bool relleno);
    void RectangleGradient(const TRectIG& r, bool flag, const TColorIG& c1, const TColorIG& c2);
    void Clear(const TColorIG& c);
    void Borra_Fondo(const TColorIG& c);
    void Circle(int x, int y, float r);
    void Circle(const TPointIG& p, float r) { Circle(p.x, p.y, r); }
    void CircleSolid(const TPointIG& p, float r);
    void Arc() {}
    void Arco_Centro_2p() {}
    void Arco_Centro_radio_2p() {}

    // ---- arrows and dimensions ----
    void Flecha(const TPointIG& desde, const TPointIG& hasta, int a, int, bool relleno, int colocacion, int cola,
                float x);
    void DobleFlecha(const TPointIG& p1, const TPointIG& p2, int a, int k, bool relleno);
    void CotaLineal(const TPointIG& p1, const TPointIG& p2, int a, int k, bool relleno, const char* texto, int desfase,
                    bool lado);
    void CotaCircular() {}

    // ---- bitmaps ----
    bool BitBlt(const TRectIG& r, TImagenIG& imagen, const TPointIG& src, int);
    bool StretchBlt(const TRectIG& dst, const TRectIG& src, TImagenIG& imagen, int rop);
    bool Grava_Imangen(TImagenIG& imagen, const TRectIG& r);
    bool StretchDIBits(const TRectIG& dst, const TRectIG& src, TDibIG& dib, int rop);
    bool StretchDIBits_Transparent(const TRectIG& dst, const TRectIG& src, TDibIG& dib, const TColorIG* color);
    bool StretchDIBits_Adv(const TRectIG& dst, const TRectIG& src, TDibIG& dib, const TAdvStetchDIBitsData* datos);
    // An icon carries its own transparency.
    bool StretchDIBits_Mask(const TRectIG& dst, const TRectIG& src, TDibIGyMask& icono);

    // ---- text ----
    void TextOut(int x, int y, const char* texto, int cp);
    void TextOut(const TPointIG& p, const char* texto, int cp) { TextOut(p.x, p.y, texto, cp); }
    void TextOut(const TRectIG& r, const DUString& t, int formato = 0);
    void DrawTextA(const char* texto, int longitud, TRectIG& r, int formato, int cp);
    void DrawTextA(const char* texto, TRectIG& r, int formato, int cp) { DrawTextA(texto, -1, r, formato, cp); }
    TSizeIG GetTextExtent(const char* texto, int longitud, int cp);
    static TSizeIG GetTextExtentFast(const char* texto, int alto, int ancho_max, float escala);
    void ClearLabels() { etiquetas.clear(); }
    static TSizeIG defaultFontCharSizesArial14px[510];
    static constexpr int kMaxEtiquetas = 5001;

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
    // The quarter turns (0 to 3) the surface is shown turned by, the screen's orientation; a
    // picture that points somewhere on the ground turns back by them (2 is half a turn).
    int cuartos_giro = 0;
    bool Media_Vuelta() const { return (cuartos_giro & 3) == 2; }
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
    bool InsertLabel(const TRectIG& r);
    // The rasteriser when it is the chosen back-end: OpenGL, while active, comes first.
    TRasterizerKVX16s* Raster() const { return UsandoOpenGL() ? nullptr : rasterizer_; }
    void PolylineDIR(const TPointIG* pts, int n, const TColorIG* colores, bool aa);
    int SetBufferPointsCircle(const TPointIG& c, float r);
    bool StretchDIBits_dcwin32(const TRectIG& dst, const TRectIG& src, TDibIG& dib, int rop);
    bool StretchDIBits_Adv_GL(const TRectIG& dst, const TRectIG& src, TDibIG& dib, const TAdvStetchDIBitsData& d);
    // A line of the pen through the OpenGL driver.
    void Linea_GL(const vector2D& a, const vector2D& b);
    // Selects an object into the device context, keeping what it replaced for the restore.
    bool Selecciona(int tipo, plat::TObjetoDibujo* o, bool propio);
    void Restaura(int tipo);
    bool Callbacks_Texto() const;

    // Per kind (pen, brush, font): the object found in the context before ours, ours, whether the
    // context owns it, and the context it was selected into.
    plat::TObjetoDibujo* obj_anterior_[3] = {nullptr, nullptr, nullptr};
    plat::TObjetoDibujo* obj_sel_[3] = {nullptr, nullptr, nullptr};
    bool obj_propio_[3] = {true, true, true};
    plat::TContexto* obj_dc_[3] = {nullptr, nullptr, nullptr};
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
