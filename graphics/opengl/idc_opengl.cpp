/*
 * Draws with OpenGL ES 1.x through EGL into an X11 window, an off-screen pbuffer or a bitmap.
 * SetDC or SetWindow must succeed first; frames then run between BeginPaint and EndPaint, and
 * Libera undoes the set-up. A bitmap is drawn on a pbuffer: its picture is painted in as a texture
 * when the frame begins and read back when it ends. Fields such as blend_on_, color_ and
 * textura_bound mirror the GL state, so code that changes GL directly must keep them in step. The
 * context's serial number tells which texture names belong to it.
 */
#include "graphics/opengl/idc_opengl.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "base/services/servicios.h"
#include "platform/draw/superficie.h"
#include "platform/draw/ventana.h"
#include "platform/libreria.h"

namespace {

// Counts the contexts made in the process. The serial numbers come from it and start at 1, so a
// serial is not used twice and 0 matches no context.
int32_t g_contador_contextos = 0;
// Stays null until SetCreaFuenteGL is called; without it the text methods draw nothing and
// GetTextExtent answers with a fixed size.
FuncionCreaFuenteGL g_crea_fuente = nullptr;

// EGL displays are one per platform for the whole process and eglTerminate is not counted: the
// last driver on a display terminates it, so that another driver's context stays usable.
std::map<EGLDisplay, int>& Usos_Display() {
    // The map is allocated once and not destroyed, so a driver released by a static destructor at
    // exit can still look up its display here.
    static std::map<EGLDisplay, int>* usos = new std::map<EGLDisplay, int>();
    return *usos;
}

#if defined(__SANITIZE_ADDRESS__)
// Leak checking runs at exit, after eglTerminate has unloaded the driver that opening the display
// loaded: what the driver keeps for the process would show without a library name for the
// suppressions to match. Under the address sanitizer, the libraries loaded since `antes` stay.
void Retiene_Librerias_Nuevas(const std::vector<std::string>& antes) {
    // Compares by path with the list taken before eglInitialize, so libraries that were already
    // loaded are left alone.
    for (const std::string& r : plat::Librerias_Cargadas())
        if (std::find(antes.begin(), antes.end(), r) == antes.end()) plat::Libreria_Retiene(r.c_str());
}
#endif

// Bytes of 1/256 steps, as the device's drivers turned colour bytes into floats.
GLfloat Canal(int v) {
    // 128 gives 0.5 and 255 gives 0.99609375, so a full channel stays just under 1.0. Code that
    // needs exactly 1 passes it to GL directly.
    return static_cast<GLfloat>(v) * (1.0f / 256.0f);
}

// DebugTest steps through this table with a modulus of 6; the number of colours and that modulus
// must change together.
const TColorIG kColoresDebug[] = {TColoresIG::F_LtGreen(), TColoresIG::F_Yellow(), TColoresIG::F_Black(),
                                  TColoresIG::F_LtBlue(),  TColoresIG::F_LtCyan(), TColoresIG::F_Gray()};

// Channels of a pixel of a section as 8-bit values.
struct TFormatoPixel {
    // Lee_Frame fills this struct by position as {bits, c555}, so the order of the two fields
    // matters. c555 has a meaning only when bits is 16.
    int bits = 16;
    bool c555 = false;
};

// Reads 16-bit pixels low byte first, and 24 and 32-bit ones as blue, green, red. The 5 and 6-bit
// channels are shifted up with zeros below: 565 white, 0xFFFF, comes out as 248, 252, 248 and not
// as 255.
void Lee_Pixel(const uint8_t* p, const TFormatoPixel& f, int& r, int& g, int& b) {
    if (f.bits == 16) {
        uint16_t v = static_cast<uint16_t>(p[0] | (p[1] << 8));
        if (f.c555) {
            r = ((v >> 10) & 31) << 3;
            g = ((v >> 5) & 31) << 3;
            b = (v & 31) << 3;
        } else {
            // No mask is needed for red: v has 16 bits, so the shift by 11 leaves just the top
            // five.
            r = (v >> 11) << 3;
            g = ((v >> 5) & 63) << 2;
            b = (v & 31) << 3;
        }
    } else {
        b = p[0];
        g = p[1];
        r = p[2];
    }
}

// The inverse of Lee_Pixel, dropping the low bits that do not fit. In 565, the colour 200, 100, 50
// becomes 25, 25, 6, packed as 0xCB26 and stored as the bytes 26 CB.
void Escribe_Pixel(uint8_t* p, const TFormatoPixel& f, int r, int g, int b) {
    if (f.bits == 16) {
        uint16_t v = f.c555 ? static_cast<uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3))
                            : static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
        p[0] = static_cast<uint8_t>(v & 0xFF);
        p[1] = static_cast<uint8_t>(v >> 8);
    } else {
        p[0] = static_cast<uint8_t>(b);
        p[1] = static_cast<uint8_t>(g);
        p[2] = static_cast<uint8_t>(r);
        // The frame's alpha is not carried over: the fourth byte is set opaque.
        if (f.bits == 32) p[3] = 255;
    }
}

// Gate for every access to a bitmap's pixels in this driver: false for a null surface, one without
// pixels or a depth other than 16, 24 or 32. The callers use info and f only after a true result,
// except for the size that SetDC_Interno copies and then ignores.
bool Formato_Superficie(const plat::TSuperficie* s, plat::TInfoSuperficie& info, TFormatoPixel& f) {
    if (!s || !plat::Superficie_Info(s, info) || !info.pixels) return false;
    if (info.bits != 16 && info.bits != 24 && info.bits != 32) return false;
    f.bits = info.bits;
    int n = 0;
    const uint32_t* m = plat::Superficie_Colores(s, &n);
    // A 16-bit surface counts as 555 when it has no three colour masks or when its red mask is
    // 0x7C00, bits 14 to 10. Another red mask, such as 0xF800, means 565.
    f.c555 = info.bits == 16 && (!m || n < 3 || m[0] == 0x7C00u);
    return true;
}

// Smallest power of two not below v: 100 gives 128, 128 stays 128, and zero or a negative number
// gives 1. The bound of 1 << 30 keeps the doubling from overflowing an int.
int Siguiente_Potencia_2(int v) {
    int p = 1;
    while (p < v && p < (1 << 30)) p *= 2;
    return p;
}

}  // namespace

// Takes effect at a driver's next first use of its font. A driver that has already tried keeps its
// result until Libera resets it.
void SetCreaFuenteGL(FuncionCreaFuenteGL f) {
    g_crea_fuente = f;
}

int32_t IDCOpenGL::Contador_Contextos() {
    return g_contador_contextos;
}

IDCOpenGL::IDCOpenGL() : viewport(0, 0, 0, 0) {}

// Libera copes with a driver that was never set up or was already released, so no check is needed
// here.
IDCOpenGL::~IDCOpenGL() {
    Libera();
}

// ---- set-up -------------------------------------------------------------------------------------

EGLDisplay IDCOpenGL::Obten_Display(const plat::TVentanaNativa& nativa) {
    TFuncionesGL& f = F();
    if (modo == MODO_GL_VENTANA) {
        // The display of the window's own connection, named by platform where the library can, so
        // that the choice does not rest on guessing what the native pointer is.
        EGLDisplay d = EGL_NO_DISPLAY;
        // This entry point belongs to an EGL extension and can be null, so it is tested before
        // use.
        if (f.eglGetPlatformDisplayEXT)
            d = f.eglGetPlatformDisplayEXT(EGL_PLATFORM_X11_KHR, nativa.display, nullptr);
        return d ? d : f.eglGetDisplay(static_cast<EGLNativeDisplayType>(nativa.display));
    }
    // Without a window system the default display does not initialise: off-screen surfaces take the
    // headless platform's display where the EGL library has it.
    if (f.eglGetPlatformDisplayEXT)
        return f.eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    return f.eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

// SetWindow stores ventana only after SetDC returns, so during the set-up the window comes from
// nativo. Windows of systems other than X11 are refused even when they have a native handle.
bool IDCOpenGL::Ventana_Nativa(plat::TVentanaNativa& n) const {
    const void* v = ventana ? ventana : nativo;
    return plat::Ventana_Nativa(static_cast<const plat::TVentana*>(v), n) &&
           n.sistema == plat::SISTEMA_VENTANAS_X11;
}

// Used both by the set-up and by BeginPaint. A null result means either that there is no X11
// window or that EGL refused it; SetDC_Interno reports it as an error, while BeginPaint leaves the
// frame without a surface.
EGLSurface IDCOpenGL::Crea_Superficie_Ventana() {
    plat::TVentanaNativa n;
    if (!Ventana_Nativa(n)) return EGL_NO_SURFACE;
    return F().eglCreateWindowSurface(display, config, static_cast<EGLNativeWindowType>(n.ventana), nullptr);
}

bool IDCOpenGL::SetDC(void* nativo_, int bits, TColorIG fondo, const TRectIG& rect, int max_tex,
                      DString& error, int modo_, const char* librerias) {
    // Passed by reference to SetDC_Interno, which raises it as it advances, so the message for an
    // exception tells how far the set-up got.
    int tr = 0;
    try {
        return SetDC_Interno(nativo_, bits, fondo, rect, max_tex, error, modo_, librerias, tr);
    } catch (...) {
        error = "Error: Exception in IDCOpenGL::SetDC ";
        error << "tr=" << tr;
        return false;
    }
}

bool IDCOpenGL::SetDC_Interno(void* nativo_, int bits, TColorIG fondo, const TRectIG& rect, int max_tex,
                              DString& error, int modo_, const char* librerias, int& tr) {
    // Comes before anything else because every later call, including those in Libera, goes through
    // the table of loaded functions.
    if (!Carga_OpenGL(librerias, error)) return false;
    // A driver set up again lets its old surface and context go first.
    if (display) Libera();
    TFuncionesGL& f = F();
    nativo = nativo_;
    modo = modo_;
    max_textura = max_tex;

    plat::TVentanaNativa nativa;
    if (modo == MODO_GL_VENTANA && !Ventana_Nativa(nativa)) {
        // A headless window, or one of a window system EGL is not given here.
        error = "eglGetDisplay failed: the window has no native window";
        return false;
    }
    // The surface's size, checked before EGL makes anything: Mesa's rasteriser writes past a
    // surface of no pixels when it is cleared.
    const int ancho = rect.Width(), alto = rect.Height();
    // The pbuffer takes the bitmap's size while the viewport takes the rectangle's. CopiaA_Pixmap
    // copies only when the two agree, so callers should pass a rectangle as large as the bitmap.
    int pw = ancho, ph = alto;
    bool formato_ok = true;
    if (modo == MODO_GL_BITMAP) {
        plat::TInfoSuperficie info;
        TFormatoPixel formato;
        formato_ok = Formato_Superficie(static_cast<plat::TSuperficie*>(nativo), info, formato);
        pw = info.ancho;
        // A negative height marks rows stored from the top down; the surface needs its absolute
        // value.
        ph = info.alto < 0 ? -info.alto : info.alto;
    }
    // When the bitmap's format is not usable, pw and ph mean nothing and are left out of the test;
    // the set-up then ends at the surface creation with its own error.
    if (ancho <= 0 || alto <= 0 || (formato_ok && (pw <= 0 || ph <= 0))) {
        error = "Error in IDCOpenGL::SetWindow, minimized window!";
        return false;
    }
#if defined(__SANITIZE_ADDRESS__)
    const std::vector<std::string> cargadas = plat::Librerias_Cargadas();
#endif
    display = Obten_Display(nativa);
    if (!display) {
        error = "eglGetDisplay failed";
        return false;
    }
    EGLint mayor = 0, menor = 0;
    if (!f.eglInitialize(display, &mayor, &menor)) {
        // display goes back to null because it was not counted: Libera would otherwise destroy
        // objects and lower a count on a display this driver never opened.
        display = nullptr;
        error = "eglInitialize failed";
        return false;
    }
#if defined(__SANITIZE_ADDRESS__)
    Retiene_Librerias_Nuevas(cargadas);
#endif
    // From here on a failure leaves display set and counted. The next SetDC or the destructor
    // calls Libera, which gives the count back and destroys what was made.
    ++Usos_Display()[display];
    EGLint num = 0;
    if (!f.eglGetConfigs(display, nullptr, 0, &num)) {
        error = "eglGetConfigs failed";
        return false;
    }
    // Holds at least one element even if the library reports none, so that data() is valid and the
    // vector's size can be passed on as the capacity.
    std::vector<EGLConfig> configs(static_cast<size_t>(num > 0 ? num : 1));

    std::vector<EGLint> atributos;
    if (modo == MODO_GL_VENTANA) {
        // Sizes are minimums in eglChooseConfig, so a window may get a deeper configuration than
        // asked; the real depth is read back below.
        atributos = {EGL_BUFFER_SIZE, bits, EGL_DEPTH_SIZE, 16, EGL_NONE};
    } else {
        EGLint tipo = modo == MODO_GL_BITMAP ? EGL_PIXMAP_BIT : EGL_PBUFFER_BIT;
        // A bitmap is rendered through a pbuffer of its size: there are no native pixmaps here.
        if (modo == MODO_GL_BITMAP) tipo = EGL_PBUFFER_BIT;
        atributos = {EGL_LEVEL,      0, EGL_SURFACE_TYPE, tipo, EGL_BUFFER_SIZE, bits, EGL_RED_SIZE, 5,
                     EGL_GREEN_SIZE, 6, EGL_BLUE_SIZE,    5,    EGL_DEPTH_SIZE,  16,   EGL_NONE};
    }
    EGLint elegidos = 0;
    if (!f.eglChooseConfig(display, atributos.data(), configs.data(), static_cast<EGLint>(configs.size()),
                           &elegidos)) {
        error = "eglChooseConfig failed";
        return false;
    }
    if (elegidos <= 0) {
        error = "eglChooseConfig fail: numOfConfigs==0";
        return false;
    }
    config = configs[0];
    if (modo != MODO_GL_VENTANA) {
        // The library may list deeper configurations first: take the exact 16-bit one when there is one.
        for (int i = 0; i < elegidos; ++i) {
            EGLint tipo = 0, buffer = 0, r = 0, g = 0, b = 0, depth = 0;
            f.eglGetConfigAttrib(display, configs[i], EGL_SURFACE_TYPE, &tipo);
            f.eglGetConfigAttrib(display, configs[i], EGL_BUFFER_SIZE, &buffer);
            f.eglGetConfigAttrib(display, configs[i], EGL_RED_SIZE, &r);
            f.eglGetConfigAttrib(display, configs[i], EGL_GREEN_SIZE, &g);
            f.eglGetConfigAttrib(display, configs[i], EGL_BLUE_SIZE, &b);
            f.eglGetConfigAttrib(display, configs[i], EGL_DEPTH_SIZE, &depth);
            // EGL sorts deeper colour first, so a request for 5, 6, 5 can put an 8, 8, 8
            // configuration at index 0. If no exact match turns up, config stays at that first
            // one.
            if (buffer == 16 && r == 5 && g == 6 && b == 5 && depth == 16) {
                config = configs[i];
                break;
            }
        }
    }
    EGLint buffer = 0;
    // CreaTextura relies on this depth: it refuses to work below 16 bits and takes it as the
    // default for its textures.
    if (f.eglGetConfigAttrib(display, config, EGL_BUFFER_SIZE, &buffer)) bits_superficie = buffer;

    if (modo == MODO_GL_VENTANA) {
        surface = Crea_Superficie_Ventana();
    } else {
        EGLint pb[] = {EGL_WIDTH, pw, EGL_HEIGHT, ph, EGL_NONE};
        // A bitmap of an unusable format gives a null surface here without calling EGL, and so
        // shares the error path below.
        surface = formato_ok ? f.eglCreatePbufferSurface(display, config, pb) : nullptr;
    }
    if (!surface) {
        error = "CreateSurface failed ";
        error << "err=" << static_cast<int>(f.eglGetError()) << " mode_kvx_idc=" << modo;
        return false;
    }
    // EGL_NO_CONTEXT means that no objects are shared with another context. Texture names are
    // therefore valid in this one alone, which is why each bitmap remembers the serial it was made
    // under.
    context = f.eglCreateContext(display, config, EGL_NO_CONTEXT, nullptr);
    if (!context) {
        error = "eglCreateContext failed";
        return false;
    }
    if (!f.eglMakeCurrent(display, surface, surface, context)) {
        error = "eglMakeCurrent failed";
        return false;
    }
    tr = 70;
    // The first call that needs the current context. It clears the whole surface, because glClear
    // is not limited by the viewport.
    ClearColor(fondo);
    // A new number for each set-up lets BindTextura recognise names left from an earlier context,
    // even when GL hands out the same small integers again.
    serial_contexto = ++g_contador_contextos;
    SetDepthTest(true);
    tr = 80;
    viewport = TRectIG(0, 0, ancho, alto);
    f.glViewport(0, 0, ancho, alto);
    tr = 90;
    if (perspectiva) {
        // glFrustumf multiplies the current matrix instead of replacing it, so the identity must
        // be loaded before SetPerspectiva.
        f.glMatrixMode(GL_PROJECTION);
        f.glLoadIdentity();
        SetPerspectiva(fov, static_cast<double>(ancho) / alto, cerca, lejos);
        f.glMatrixMode(GL_MODELVIEW);
        f.glLoadIdentity();
    } else {
        f.glMatrixMode(GL_MODELVIEW);
    }
    f.glDepthFunc(GL_LEQUAL);
    // -1 stands for no known binding, so the next BindTextura really binds.
    textura_bound = -1;
    return true;
}

bool IDCOpenGL::SetWindow(void* ventana_, int bits, TColorIG fondo, const TRectIG& rect, int max_tex,
                          DString& error, const char* librerias) {
    try {
        // Releases even when there is no display, since that also clears ventana; a previous
        // window left there would win over the new one in Ventana_Nativa.
        Libera();
        bool ok = SetDC(ventana_, bits, fondo, rect, max_tex, error, MODO_GL_VENTANA, librerias);
        ventana = ventana_;
        return ok;
    } catch (...) {
        error = "Error: Exception in IDCOpenGL::SetWindow ";
        error << "tr=" << 0;
        return false;
    }
}

// ---- paint cycle --------------------------------------------------------------------------------

void IDCOpenGL::BeginPaint() {
    if (!display) return;
    TFuncionesGL& f = F();
    f.eglWaitNative(EGL_CORE_NATIVE_ENGINE);
    // LiberaSuperficie drops the window surface between frames; it is made again here on the first
    // frame that needs it, with the context and its textures kept.
    if (!surface && modo == MODO_GL_VENTANA) surface = Crea_Superficie_Ventana();
    // A frame that cannot be made current (its window is gone) must not land in the context that
    // happens to be current, another driver's.
    if (!surface || !f.eglMakeCurrent(display, surface, surface, context))
        f.eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    f.eglWaitNative(EGL_CORE_NATIVE_ENGINE);
    // Off-screen targets keep their colours. A bitmap gets them replaced from its own pixels next,
    // and a pbuffer still shows the last frame until the caller clears it.
    f.glClear(modo == MODO_GL_VENTANA ? (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT) : GL_DEPTH_BUFFER_BIT);
    if (modo == MODO_GL_BITMAP) Pinta_Fondo_Bitmap();
    f.glEnable(GL_POLYGON_OFFSET_FILL);
    // GL deletes names in the current context, so textures waiting for deletion are dealt with
    // here, after the context has been made current, and for this serial only.
    if (TColaBorradoTexturas* c = Cola_Borrado_Texturas()) c->Vacia(serial_contexto);
}

void IDCOpenGL::EndPaint() {
    if (!display) return;
    TFuncionesGL& f = F();
    // Drawing must be complete before the swap or the read-back that follows.
    Finish();
    if (modo == MODO_GL_VENTANA) {
        f.eglWaitNative(EGL_CORE_NATIVE_ENGINE);
        f.eglSwapBuffers(display, surface);
        f.eglWaitNative(EGL_CORE_NATIVE_ENGINE);
        Pausa_Frame_OpenGL();
    } else if (modo == MODO_GL_BITMAP) {
        // The bitmap holds the picture between frames.
        CopiaA_Pixmap(static_cast<plat::TSuperficie*>(nativo));
    }
    // Drops the cached binding, so the next frame does not trust one that outside code may have
    // changed in between.
    textura_bound = -1;
}

// Blocks until GL has executed everything sent so far, so it is costly to call in the middle of a
// frame.
void IDCOpenGL::Finish() {
    if (!display) return;
    TFuncionesGL& f = F();
    f.glFlush();
    f.glFinish();
    f.eglWaitGL();
}

// Gives up the window's surface but not the context, so textures survive. Does nothing for
// off-screen targets, whose pictures would be lost.
void IDCOpenGL::LiberaSuperficie() {
    if (modo != MODO_GL_VENTANA || !display) return;
    TFuncionesGL& f = F();
    f.eglWaitNative(EGL_CORE_NATIVE_ENGINE);
    // A surface that is still current is only marked for destruction, so it is detached first.
    f.eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    f.eglWaitNative(EGL_CORE_NATIVE_ENGINE);
    if (surface) f.eglDestroySurface(display, surface);
    surface = nullptr;
}

// May be called repeatedly. The texture names are dropped first, then the surface and context are
// detached and destroyed, and the display is given up last because it owns both.
void IDCOpenGL::Libera() {
    // The names of this context die with it.
    if (TColaBorradoTexturas* c = Cola_Borrado_Texturas()) c->Olvida(serial_contexto);
    // The driver's own seven bitmaps: the profile texture and six for strokes. Other bitmaps keep
    // their old names, and BindTextura sorts those out by serial, except in window mode.
    TDibIG* propias[7] = {&textura_perfil};
    for (int i = 0; i < 6; ++i) propias[i + 1] = &texturas_trazo[i];
    for (TDibIG* d : propias)
        if (d->textura_hook == serial_contexto) d->textura = 0;  // not queued: its context is going
    if (display) {
        TFuncionesGL& f = F();
        f.eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (surface) f.eglDestroySurface(display, surface);
        if (context) f.eglDestroyContext(display, context);
        auto& usos = Usos_Display();
        auto it = usos.find(display);
        // With two drivers on one display the count is 2: the first release lowers it to 1 and
        // leaves the display open, the second reaches 0 and terminates it.
        if (it != usos.end() && --it->second <= 0) {
            usos.erase(it);
            f.eglTerminate(display);
        }
    }
    display = surface = context = config = nullptr;
    nativo = nullptr;
    ventana = nullptr;
    delete fuente_;
    fuente_ = nullptr;
    // Lets Fuente() ask for a font again after the next set-up.
    fuente_probada_ = false;
    textura_bound = -1;
}

// Copies the lower-left ancho by alto pixels of the frame into the caller's memory, which must
// hold alto rows of bytes_fila bytes at 16, 24 or 32 bits. Padding at the end of a row is left
// untouched. Returns false, with the destination unwritten, when GL reports an error.
bool IDCOpenGL::Lee_Frame(uint8_t* pixels, int ancho, int alto, int bits, int bytes_fila, bool top_down,
                          bool c555) {
    TFuncionesGL& f = F();
    std::vector<uint8_t> rgba(static_cast<size_t>(ancho) * static_cast<size_t>(alto) * 4);
    // Takes out an error left by earlier calls, so that the test after the read speaks of the
    // read.
    f.glGetError();
    // An RGBA row is a multiple of 4 bytes at any width, so this alignment adds no padding and the
    // rows match the buffer's size.
    f.glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // RGBA bytes are the one read format every implementation accepts.
    f.glReadPixels(0, 0, ancho, alto, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (f.glGetError() != GL_NO_ERROR) return false;
    TFormatoPixel formato{bits, c555};
    int paso = bits / 8;
    for (int r = 0; r < alto; ++r) {
        // GL rows run from the bottom up.
        int fila = top_down ? alto - 1 - r : r;
        // Widened to 64 bits before the product, which could exceed an int in a large image.
        uint8_t* d = pixels + static_cast<int64_t>(fila) * bytes_fila;
        const uint8_t* s = rgba.data() + static_cast<size_t>(r) * static_cast<size_t>(ancho) * 4;
        for (int x = 0; x < ancho; ++x, s += 4, d += paso) Escribe_Pixel(d, formato, s[0], s[1], s[2]);
    }
    return true;
}

bool IDCOpenGL::CopiaA_Pixmap(plat::TSuperficie* bitmap) {
    if (!display) return false;
    TFuncionesGL& f = F();
    f.eglWaitGL();
    plat::TInfoSuperficie info;
    TFormatoPixel formato;
    int alto = 0;
    bool ok = Formato_Superficie(bitmap, info, formato);
    if (ok) {
        alto = info.alto < 0 ? -info.alto : info.alto;
        // Only a bitmap of exactly the viewport's size is filled; there is no scaling or partial
        // copy. The sign of the height tells Lee_Frame the order of the rows.
        ok = info.ancho == viewport.Width() && alto == viewport.Height() &&
             Lee_Frame(static_cast<uint8_t*>(info.pixels), info.ancho, alto, info.bits, info.bytes_fila,
                       info.alto < 0, formato.c555);
    }
    // Reads the EGL error and discards it, so it does not turn up in a later check.
    if (!ok) f.eglGetError();
    return ok;
}

// Like CopiaA_Pixmap but for a TDibIG: the sizes must match the viewport, the depth must be 16, 24
// or 32 and there must be pixels. The bitmap is marked as modified only after a successful read.
bool IDCOpenGL::CopiaA_Dib(TDibIG& dib) {
    if (!display) return false;
    F().eglWaitGL();
    int b = dib.Bits_Per_Pixel();
    if ((b != 16 && b != 24 && b != 32) || !dib.GetBits() || dib.Width() != viewport.Width() ||
        dib.AHeight() != viewport.Height())
        return false;
    bool ok = Lee_Frame(dib.GetBits(), dib.Width(), dib.AHeight(), b, dib.LineSizeBytes(), dib.Height() < 0,
                        b == 16 && dib.GetPixelFormat() == 555);
    if (ok) dib.Modificado();
    return ok;
}

// Puts the bitmap's present contents under the frame about to be drawn, since the pbuffer does not
// share memory with it. Returning early leaves the pbuffer's old colours in place.
void IDCOpenGL::Pinta_Fondo_Bitmap() {
    plat::TInfoSuperficie info;
    TFormatoPixel formato;
    if (!Formato_Superficie(static_cast<plat::TSuperficie*>(nativo), info, formato)) return;
    TFuncionesGL& f = F();
    int w = info.ancho, h = info.alto < 0 ? -info.alto : info.alto;
    if (w <= 0 || h <= 0) return;
    // Sides are rounded up to powers of two, which ES 1.x can require. A bitmap of 100 x 60 uses a
    // texture of 128 x 64.
    int pw = Siguiente_Potencia_2(w), ph = Siguiente_Potencia_2(h);
    if (pw < 2) pw = 2;
    if (ph < 2) ph = 2;
    // The picture as a 565 texture with its bottom row first, as GL reads rows.
    std::vector<uint16_t> texels(static_cast<size_t>(pw) * static_cast<size_t>(ph), 0);
    int paso = info.bits / 8;
    for (int r = 0; r < h; ++r) {
        // Texture row 0 must be the bottom of the picture: that is the last stored row when rows
        // run top-down and the first when they run bottom-up.
        int fila = info.alto < 0 ? h - 1 - r : r;
        const uint8_t* s =
            static_cast<const uint8_t*>(info.pixels) + static_cast<int64_t>(fila) * info.bytes_fila;
        uint16_t* d = texels.data() + static_cast<size_t>(r) * static_cast<size_t>(pw);
        for (int x = 0; x < w; ++x, s += paso) {
            int cr, cg, cb;
            Lee_Pixel(s, formato, cr, cg, cb);
            d[x] = static_cast<uint16_t>(((cr >> 3) << 11) | ((cg >> 2) << 5) | (cb >> 3));
        }
    }
    GLuint nombre = 0;
    f.glGenTextures(1, &nombre);
    // Zero is GL's way of saying that no name was given, for instance without a current context.
    if (nombre == 0) return;
    // These stages could hide, cut or tint the quad. With the depth test off it writes no depth
    // either, so the freshly cleared depth buffer stays clear for the scene.
    f.glDisable(GL_DEPTH_TEST);
    f.glDisable(GL_BLEND);
    f.glDisable(GL_FOG);
    f.glDisable(GL_CULL_FACE);
    for (int i = 0; i < 4; ++i) f.glDisable(GL_CLIP_PLANE0 + i);
    f.glDisable(GL_SCISSOR_TEST);
    f.glEnable(GL_TEXTURE_2D);
    f.glBindTexture(GL_TEXTURE_2D, nombre);
    f.glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
    f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Each texel falls on one pixel when the viewport matches the bitmap, so nearest sampling
    // keeps the colours from being mixed with neighbours.
    f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    f.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, pw, ph, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, texels.data());
    f.glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLfloat>(GL_MODULATE));
    // GL_MODULATE multiplies texels by the current colour; exact white leaves them unchanged.
    // color_ is not touched, so the caller's colour can be restored at the end.
    f.glColor4f(1, 1, 1, 1);
    // One quad over the whole frame, whatever the caller's matrices.
    const GLenum modos[3] = {GL_TEXTURE, GL_PROJECTION, GL_MODELVIEW};
    for (GLenum m : modos) {
        // The texture matrix is included because SetTextureScale and its relatives leave their own
        // factors in it. GL_MODELVIEW comes last so that it is the selected matrix after both
        // loops.
        f.glMatrixMode(m);
        f.glPushMatrix();
        f.glLoadIdentity();
    }
    // The part of the texture that the picture fills: for 100 x 60 in 128 x 64, u = 0.78125 and v
    // = 0.9375. The black filling beyond it is not shown.
    GLfloat u = static_cast<GLfloat>(w) / pw, v = static_cast<GLfloat>(h) / ph;
    // Strip order: lower left, lower right, upper left, upper right. With identity matrices, -1 to
    // 1 spans the viewport.
    const GLfloat vertices[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
    const GLfloat coords[8] = {0, 0, u, 0, 0, v, u, v};
    f.glEnableClientState(GL_VERTEX_ARRAY);
    f.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    f.glVertexPointer(2, GL_FLOAT, 0, vertices);
    f.glTexCoordPointer(2, GL_FLOAT, 0, coords);
    f.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // The arrays point at local variables, so they are switched off before the method returns and
    // a later draw cannot read them.
    f.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    f.glDisableClientState(GL_VERTEX_ARRAY);
    for (GLenum m : modos) {
        f.glMatrixMode(m);
        f.glPopMatrix();
    }
    f.glBindTexture(GL_TEXTURE_2D, 0);
    f.glDeleteTextures(1, &nombre);
    f.glDisable(GL_TEXTURE_2D);
    // Texturing is now off and name 0 is bound; the cache has to say so, or BindTextura would skip
    // turning texturing on.
    textura_bound = -1;
    // Back to the state the caller had set.
    if (depth_on_) f.glEnable(GL_DEPTH_TEST);
    if (blend_on_) f.glEnable(GL_BLEND);
    if (fog_on_) f.glEnable(GL_FOG);
    if (cull_ != 0) f.glEnable(GL_CULL_FACE);
    if (clip_on_)
        for (int i = 0; i < 4; ++i) f.glEnable(GL_CLIP_PLANE0 + i);
    if (scissor_on_) f.glEnable(GL_SCISSOR_TEST);
    f.glColor4f(color_[0], color_[1], color_[2], color_[3]);
}

// Changes the size kept in viewport, which Set2D, the clipping and the read-backs use.
// SetViewport_Zona, by contrast, changes GL alone.
void IDCOpenGL::SetViewport(int ancho, int alto) {
    viewport.right = viewport.left + ancho;
    viewport.bottom = viewport.top + alto;
    F().glViewport(0, 0, ancho, alto);
}

void IDCOpenGL::SetViewport_Zona(const TRectIG& zona, bool filas_hacia_abajo) {
    // GL counts window rows from the bottom.
    const int y = filas_hacia_abajo ? zona.top - viewport.top : viewport.bottom - zona.bottom;
    F().glViewport(zona.left - viewport.left, y, std::max(0, zona.Width()), std::max(0, zona.Height()));
}

void IDCOpenGL::Restaura_Viewport() {
    // Ends the effect of SetViewport_Zona, which left the viewport field unchanged for this
    // purpose.
    F().glViewport(0, 0, viewport.Width(), viewport.Height());
}

bool IDCOpenGL::Redimensiona(const TRectIG& rect) {
    if (!display) return false;
    int ancho = rect.Width(), alto = rect.Height();
    // No surface of no pixels, as in the set-up: the old one stays.
    if (ancho <= 0 || alto <= 0) return false;
    // Only a pbuffer has a size fixed at creation that must be replaced here. Its contents are
    // lost, but the context and textures remain.
    if (modo == MODO_GL_PBUFFER && (ancho != viewport.Width() || alto != viewport.Height())) {
        TFuncionesGL& f = F();
        f.eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (surface) f.eglDestroySurface(display, surface);
        EGLint pb[] = {EGL_WIDTH, ancho, EGL_HEIGHT, alto, EGL_NONE};
        surface = f.eglCreatePbufferSurface(display, config, pb);
        // On failure the viewport keeps its old size, and the context may be left without a
        // surface.
        if (!surface || !f.eglMakeCurrent(display, surface, surface, context)) return false;
    }
    viewport = TRectIG(0, 0, ancho, alto);
    SetViewport(ancho, alto);
    return true;
}

// ---- matrices -------------------------------------------------------------------------------------

void IDCOpenGL::Set2D() {
    TFuncionesGL& f = F();
    f.glMatrixMode(GL_PROJECTION);
    f.glLoadIdentity();
    f.glMatrixMode(GL_MODELVIEW);
    f.glLoadIdentity();
    // Bottom is the height and top is 0, so y grows downwards in pixels: at 800 x 600, the point
    // (400, 300) falls in the centre. The mapping sits in the modelview matrix and the projection
    // stays the identity.
    f.glOrthof(0, static_cast<GLfloat>(viewport.Width()), static_cast<GLfloat>(viewport.Height()), 0, -1, 1);
    escala_pixel = 1.0;
}

void IDCOpenGL::SetPerspectiva(double fov_, double aspecto, double n, double z) {
    // fov_ is the full vertical angle in degrees; dividing by 360 instead of 180 gives half of it
    // in radians. With 90 degrees, n = 1 and aspecto = 1.5, top is 1 and right is 1.5. The result
    // multiplies the selected matrix, and GL needs n above zero.
    double top = n * std::tan(fov_ * M_PI / 360.0);
    double bottom = -top;
    double right = top * aspecto;
    double left = -right;
    F().glFrustumf(static_cast<GLfloat>(left), static_cast<GLfloat>(right), static_cast<GLfloat>(bottom),
                   static_cast<GLfloat>(top), static_cast<GLfloat>(n), static_cast<GLfloat>(z));
}

// In perspective the two matrices are loaded separately and multiplica is ignored. Otherwise their
// product goes into the modelview matrix alone; multiplica then applies it on top of what is there
// instead of replacing it.
void IDCOpenGL::SetMatrices(const TMatriz4& vista, const TMatriz4& proyeccion, bool multiplica, bool persp) {
    TFuncionesGL& f = F();
    GLfloat m[16];
    matriz_vista = vista;
    if (!perspectiva) {
        f.glMatrixMode(GL_MODELVIEW);
        if (!multiplica) f.glLoadIdentity();
        // Without perspective, matriz_vista holds the combined product and not just the view,
        // matching what GL has been given.
        matriz_vista = proyeccion * vista;
        matriz_vista.A_Floats_GL(m);
        if (multiplica)
            f.glMultMatrixf(m);
        else
            f.glLoadMatrixf(m);
        f.glMatrixMode(GL_PROJECTION);
        if (!multiplica) f.glLoadIdentity();
    } else {
        f.glMatrixMode(GL_PROJECTION);
        f.glLoadIdentity();
        proyeccion.A_Floats_GL(m);
        f.glLoadMatrixf(m);
        // Multiplies the frustum onto the projection just loaded. A viewport of no height is
        // skipped, as it would divide by zero.
        if (persp && viewport.Height() > 0)
            SetPerspectiva(fov, static_cast<double>(viewport.Width()) / viewport.Height(), cerca, lejos);
        f.glMatrixMode(GL_MODELVIEW);
        f.glLoadIdentity();
        vista.A_Floats_GL(m);
        f.glLoadMatrixf(m);
    }
}

void IDCOpenGL::PushModelView() {
    // Selects the stack itself, since SetMatrices can return with the projection selected. Each
    // push needs one PopModelView, because the stack is of limited depth.
    F().glMatrixMode(GL_MODELVIEW);
    F().glPushMatrix();
}

void IDCOpenGL::PushMultModelView(const TMatriz4& m) {
    PushModelView();
    GLfloat v[16];
    m.A_Floats_GL(v);
    F().glMultMatrixf(v);
}

void IDCOpenGL::PopModelView() {
    F().glMatrixMode(GL_MODELVIEW);
    F().glPopMatrix();
}

// ---- state ----------------------------------------------------------------------------------------

void IDCOpenGL::ClearColor(TColorIG c) {
    TFuncionesGL& f = F();
    f.glClearColor(Canal(c.Red()), Canal(c.Green()), Canal(c.Blue()), 0);
    // While a clip rectangle holds, the scissor keeps the clear inside it.
    f.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void IDCOpenGL::SetColor(TColorIG c) {
    // The colour is kept so that Pinta_Fondo_Bitmap can put it back after drawing in white.
    color_[0] = Canal(c.Red());
    color_[1] = Canal(c.Green());
    color_[2] = Canal(c.Blue());
    color_[3] = Canal(c.Alpha());
    F().glColor4f(color_[0], color_[1], color_[2], color_[3]);
}

void IDCOpenGL::SetPen(TColorIG c, int ancho, int estilo) {
    estilo_pluma = estilo;
    color_pluma = c;
    if (estilo == ESTILO_PLUMA_ESTRECHA) {
        // Narrow pens lose two pixels below 10 and a quarter from there on: 5 becomes 3, 10
        // becomes 7 and 20 becomes 15. A width of 2 would reach 0 and is raised to 1.
        ancho = ancho < 10 ? ancho - 2 : static_cast<int>(0.75 * ancho);
        // A line is never narrower than one pixel (GL refuses widths below it).
        if (ancho < 1) ancho = 1;
    }
    SetColor(c);
    SetLineWidth(static_cast<float>(ancho));
}

void IDCOpenGL::SetBrush(TColorIG c, int) {
    SetColor(c);
}

void IDCOpenGL::SetLineWidth(float ancho) {
    // The field keeps whole pixels while GL gets the fraction too: 2.7 is remembered as 2.
    ancho_linea = static_cast<int32_t>(ancho);
    F().glLineWidth(ancho);
}

void IDCOpenGL::SetAlphaBlend(bool on) {
    TFuncionesGL& f = F();
    // Remembered, like the depth, cull and fog settings, so that Pinta_Fondo_Bitmap can restore
    // it.
    blend_on_ = on;
    if (on) {
        f.glEnable(GL_BLEND);
        f.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        f.glDisable(GL_BLEND);
    }
}

void IDCOpenGL::SetDepthTest(bool on) {
    depth_on_ = on;
    if (on)
        F().glEnable(GL_DEPTH_TEST);
    else
        F().glDisable(GL_DEPTH_TEST);
}

// The sign picks the side that is removed: positive drops front faces, negative back faces, and 0
// draws both.
void IDCOpenGL::SetCullFace(int lado) {
    TFuncionesGL& f = F();
    cull_ = lado;
    if (lado == 0) {
        f.glDisable(GL_CULL_FACE);
        return;
    }
    f.glEnable(GL_CULL_FACE);
    f.glCullFace(lado > 0 ? GL_FRONT : GL_BACK);
}

void IDCOpenGL::SetFog(bool on, const TNiebla* n) {
    TFuncionesGL& f = F();
    // Turning fog on without parameters changes nothing: fog that was on stays on with its old
    // values.
    if (!on || !n) {
        if (!on) {
            fog_on_ = false;
            f.glDisable(GL_FOG);
        }
        return;
    }
    // Linear fog divides by the distance between start and end, so an empty or nearly empty range
    // is refused: start 9.9995 with end 10 fails because 9.999 is not above it. The previous fog
    // settings then stay.
    if (n->fin * 0.9999 <= n->inicio) return;
    // The background takes the fog's colour so that distant objects fade into it. This shows from
    // the next clear on, and lasts until ClearColor sets another.
    f.glClearColor(Canal(n->color.Red()), Canal(n->color.Green()), Canal(n->color.Blue()), 0);
    GLenum modo_niebla = n->modo == 0 ? GL_EXP : n->modo == 1 ? GL_EXP2 : GL_LINEAR;
    f.glFogf(GL_FOG_MODE, static_cast<GLfloat>(modo_niebla) + 0.00001f);
    GLfloat color[4] = {Canal(n->color.Red()), Canal(n->color.Green()), Canal(n->color.Blue()), 1.0f};
    f.glFogfv(GL_FOG_COLOR, color);
    f.glFogf(GL_FOG_DENSITY, static_cast<GLfloat>(n->densidad));
    f.glFogf(GL_FOG_START, static_cast<GLfloat>(n->inicio));
    f.glFogf(GL_FOG_END, static_cast<GLfloat>(n->fin));
    f.glEnable(GL_FOG);
    fog_on_ = true;
}

void IDCOpenGL::SelectClipRect(double izquierda, double derecha, double abajo, double arriba) {
    TFuncionesGL& f = F();
    // A plane keeps the points where a·x + b·y + c·z + d >= 0.
    const GLfloat planos[4][4] = {{0, -1, 0, static_cast<GLfloat>(abajo)},
                                  {0, 1, 0, static_cast<GLfloat>(-arriba)},
                                  {-1, 0, 0, static_cast<GLfloat>(derecha)},
                                  {1, 0, 0, static_cast<GLfloat>(-izquierda)}};
    for (int i = 0; i < 4; ++i) {
        // GL transforms each plane by the modelview matrix in force now, so the limits are in the
        // coordinates of this moment. With limits 10, 50, 40 and 20, the point (30, 45) gives 40 -
        // 45 = -5 on the first plane and is cut.
        f.glClipPlanef(GL_CLIP_PLANE0 + i, planos[i]);
        f.glEnable(GL_CLIP_PLANE0 + i);
    }
    clip_on_ = true;
    // The planes cut geometry, not what a wide line or a clear reaches beyond it: the scissor holds
    // every pixel to the rectangle, in window rows counted from the bottom, whatever the matrices.
    recorte_ = TRectIG(static_cast<int>(std::floor(izquierda)), static_cast<int>(std::floor(arriba)),
                       static_cast<int>(std::ceil(derecha)), static_cast<int>(std::ceil(abajo)));
    // Limits were rounded outwards, so 10.4 to 50.2 keeps pixels 10 to 50. GL refuses negative
    // sizes, hence the max with 0: a reversed rectangle lets nothing through.
    f.glScissor(recorte_.left - viewport.left, viewport.bottom - recorte_.bottom,
                std::max(0, recorte_.Width()), std::max(0, recorte_.Height()));
    f.glEnable(GL_SCISSOR_TEST);
    scissor_on_ = true;
}

// The full undo of SelectClipRect. DisableClipPlanes on its own leaves the scissor holding pixels
// to the rectangle.
void IDCOpenGL::Fin_Recorte() {
    DisableClipPlanes();
    F().glDisable(GL_SCISSOR_TEST);
    scissor_on_ = false;
}

void IDCOpenGL::DisableClipPlanes() {
    for (int i = 0; i < 4; ++i) F().glDisable(GL_CLIP_PLANE0 + i);
    clip_on_ = false;
}

// Lets callers give texture coordinates in texels: with ancho = 256, a coordinate of 64 becomes
// 0.25. Neither size may be zero.
void IDCOpenGL::SetTextureScale(double ancho, double alto) {
    TFuncionesGL& f = F();
    f.glMatrixMode(GL_TEXTURE);
    f.glLoadIdentity();
    f.glScalef(static_cast<GLfloat>(1.0 / ancho), static_cast<GLfloat>(1.0 / alto), 1.0f);
    f.glMatrixMode(GL_MODELVIEW);
}

// Maps the unit square onto one tile of a grid of 2^niveles by 2^niveles. With niveles = 2, x_bits
// = 2 and y_bits = 1, u covers 0.5 to 0.75 and v covers 0.25 to 0.5. A level count out of range
// returns false and leaves the matrix alone.
bool IDCOpenGL::SetTextureSubTile(int niveles, double escala, int x_bits, int y_bits) {
    if (niveles <= 0 || niveles > 20) return false;
    TFuncionesGL& f = F();
    f.glMatrixMode(GL_TEXTURE);
    f.glLoadIdentity();
    // Runs from the highest bit down because the last factor multiplied in acts first on a
    // coordinate; the top bit must choose the largest half.
    for (int i = niveles - 1; i >= 0; --i) {
        f.glScalef(0.5f, 0.5f, 1.0f);
        f.glTranslatef(static_cast<GLfloat>((x_bits >> i) & 1), static_cast<GLfloat>((y_bits >> i) & 1),
                       0.0f);
    }
    // Multiplied in last, so coordinates are divided by escala before the tile is chosen. Zero
    // skips this step.
    if (escala != 0) f.glScalef(static_cast<GLfloat>(1.0 / escala), static_cast<GLfloat>(1.0 / escala), 1.0f);
    f.glMatrixMode(GL_MODELVIEW);
    return true;
}

void IDCOpenGL::Pon_Matriz_Textura(int desplazamiento, double escala) {
    // Written as a negation so that NaN is replaced too, along with zero and negative scales.
    if (!(escala > 0)) escala = 1;
    TFuncionesGL& f = F();
    f.glMatrixMode(GL_TEXTURE);
    f.glLoadIdentity();
    // The scale acts first and the shift second: coordinate 8 with escala 16 and desplazamiento 1
    // becomes 0.5 + 1 = 1.5.
    f.glTranslatef(static_cast<GLfloat>(desplazamiento), 0.0f, 0.0f);
    f.glScalef(static_cast<GLfloat>(1.0 / escala), static_cast<GLfloat>(1.0 / escala), 1.0f);
    f.glMatrixMode(GL_MODELVIEW);
}

// Filters are stored in the texture bound at this moment, not in the context, so the right one
// must be bound before the call.
void IDCOpenGL::SetTextureFilter(bool lineal) {
    GLint filtro = lineal ? GL_LINEAR : GL_NEAREST;
    F().glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filtro);
    F().glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filtro);
}

void IDCOpenGL::ResetTexturaBlend() {
    TFuncionesGL& f = F();
    // BindTextura turns texturing on only when the binding changes. Without this reset, binding
    // the same texture again would draw with texturing off.
    textura_bound = -1;
    f.glDisable(GL_TEXTURE_2D);
    f.glDisable(GL_BLEND);
    blend_on_ = false;
    color_[0] = color_[1] = color_[2] = color_[3] = 1.0f;
    f.glColor4f(1, 1, 1, 1);
}

// ---- textures of bitmaps ----------------------------------------------------------------------------

bool IDCOpenGL::BindTextura(TDibIG& b, bool, bool blend) {
    TFuncionesGL& f = F();
    // A name made for another context is worthless here (a window context keeps its own).
    if (b.textura != 0 && modo != MODO_GL_VENTANA && b.textura_hook != serial_contexto) {
        b.textura = 0;  // not queued: the name belongs to a context that is gone
        b.textura_bytes = 0;
    }
    if (b.textura == 0 && !CreaTexturaDeDib(b, false, blend)) return false;
    if (static_cast<int32_t>(b.textura) != textura_bound) {
        f.glEnable(GL_TEXTURE_2D);
        f.glBindTexture(GL_TEXTURE_2D, b.textura);
        textura_bound = static_cast<int32_t>(b.textura);
    }
    // With blend false, or a texture without alpha, the blending state is left as it was.
    if (blend && b.textura_alpha) {
        f.glEnable(GL_BLEND);
        blend_on_ = true;
        // A bitmap that asks for an alpha texture uses it the other way round: alpha 0 draws the
        // source in full and alpha 1 leaves what is already there.
        if (b.pide_textura_alpha)
            f.glBlendFunc(GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA);
        else
            f.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // The depth test stays off after the call, so the caller has to turn it on again for solid
        // geometry.
        SetDepthTest(false);
        SetColor(TColorIG(255, 255, 255, 255));
        if (b.pide_textura_alpha) SetTextureFilter(false);
    }
    return true;
}

// Uploads a bitmap and writes the name, serial and size into it. An existing name is reused, so
// the new picture replaces the old one. With libera_pixels the bitmap gives up its pixels and
// serves only as a texture holder.
bool IDCOpenGL::CreaTexturaDeDib(TDibIG& b, bool libera_pixels, bool mantiene_alpha) {
    if (!b.GetBits()) return false;
    int w = b.Width(), h = b.AHeight();
    int bits = 16;
    bool solo_alpha = b.Bits_Per_Pixel() == 8 && b.pide_textura_alpha;
    TDibIG copia;
    TDibIG* subir = &b;
    if (!solo_alpha) {
        bool usar_24 = Config_LeeBool("3D", "Usar_Texturas_24", false);
        // This converts the caller's bitmap itself, not a copy, so after the call it has the new
        // depth.
        if (b.Bits_Per_Pixel() < 16 && !b.ConvertDIB_Bits(usar_24 ? 24 : 16, 565)) return false;
        int bpp = b.Bits_Per_Pixel();
        // A plain 16-bit bitmap goes up directly. The other cases work on a copy, because swapping
        // red and blue in place would spoil the caller's picture.
        if (usar_24 || b.alphas || bpp >= 24) {
            if (!copia.Asigna(b)) return false;
            // The separate alpha plane is merged into 32-bit pixels; if alpha is not wanted, the
            // result is flattened over white to 24 bits.
            if (bpp == 16 && copia.alphas) {
                if (!copia.ConvertDIB_16_32(565)) return false;
                if (!mantiene_alpha) {
                    TColorIG blanco = TColoresIG::F_White();
                    if (!copia.ConvertDIB_32_24(&blanco)) return false;
                }
            } else if (bpp == 16) {
                if (!copia.ConvertDIB_Bits(24, 565)) return false;
            }
            copia.Invierte_Rojo_Azul();
            if (copia.Bits_Per_Pixel() == 32 && !mantiene_alpha && !copia.ConvertDIB_32_24(nullptr))
                return false;
            subir = &copia;
            bits = copia.Bits_Per_Pixel();
        }
    }
    textura_trabajo.nombre = static_cast<int32_t>(b.textura);
    if (textura_trabajo.nombre == 0) textura_trabajo.GeneraNombre();
    if (textura_trabajo.nombre == 0) return false;
    GLenum err = textura_trabajo.CreateOpenGL(*subir, bits);
    TEstadoTexturasGL& estado = Estado_Texturas_GL();
    // GL may report this for sides that are not powers of two. The flag belongs to a shared state,
    // so later textures start with it set; if it was already on, another try would give the same
    // answer.
    if (err == GL_INVALID_VALUE) {
        if (estado.forzar_potencias_2) return false;
        estado.forzar_potencias_2 = true;
        err = textura_trabajo.CreateOpenGL(*subir, bits);
    }
    if (err != GL_NO_ERROR) return false;
    b.textura = static_cast<uint32_t>(textura_trabajo.nombre);
    b.textura_hook = serial_contexto;
    // Widened before multiplying to avoid overflow. A 256 x 128 texture at 16 bits counts as 65536
    // bytes.
    b.textura_bytes = static_cast<int32_t>(static_cast<int64_t>(w) * h * bits / 8);
    b.textura_alpha = bits == 32 || solo_alpha;
    textura_bound = textura_trabajo.nombre;  // the upload left it bound
    if (libera_pixels) {
        // The pixels go, the texture fields stay: swap the storage out and take the fields back.
        TDibIG vacio;
        b.Swap(vacio);
        b.textura = vacio.textura;
        b.textura_hook = vacio.textura_hook;
        b.textura_alpha = vacio.textura_alpha;
        b.pide_textura_alpha = vacio.pide_textura_alpha;
        // vacio dies at the end of this block and must not keep a name that now belongs to b.
        vacio.textura = 0;
        vacio.textura_hook = 0;
        // With the pixels gone, b no longer knows its size; these fields keep it for drawing.
        b.textura_ancho = w;
        b.textura_alto = h;
    }
    b.Modificado();
    return true;
}

// Makes a texture from all of b, or from its overlap with r. A part that fits goes up at its own
// size, otherwise a reduced copy is placed in a square canvas. Messages are appended to error,
// which may be null.
bool IDCOpenGL::CreaTextura(const TDibIG& b, const TRectIG* r, TTexturaIG& t, int bits, DString* error) {
    int tr = 0;
    try {
        if (bits_superficie < 16) {
            if (error) *error += "Error: Textures need 16 color bits or more!";
            return false;
        }
        if (bits < 0) bits = bits_superficie;
        TFuncionesGL& f = F();
        tr = 10;
        t.GeneraNombre();
        t.tipo = 2;
        TRectIG zona = b.Rect();
        TRectIG rr;
        if (r && (!zona.Interseccion(*r, rr) || rr.Width() <= 0 || rr.Height() <= 0)) {
            if (error) *error += "TextureError: No rect intersection";
            return false;
        }
        if (!r) rr = zona;
        if (rr.Width() <= 0 || rr.Height() <= 0) {
            if (error) *error += "TextureError: No rect intersection";
            return false;
        }
        t.ancho = rr.Width();
        t.alto = rr.Height();
        t.alto_origen = b.AHeight();
        tr = 20;
        TEstadoTexturasGL& estado = Estado_Texturas_GL();
        bool aprendiendo = false;
        // The limit comes from the set-up, then from what an earlier call learned, and last from
        // GL. Only a limit reported by GL is open to doubt, so only then may the loop below halve
        // it.
        int limite = max_textura;
        if (limite <= 0) limite = estado.max_aprendido;
        if (limite <= 0) {
            GLint v = 0;
            f.glGetIntegerv(GL_MAX_TEXTURE_SIZE, &v);
            limite = v;
            aprendiendo = true;
        }
        // A copy in the byte order GL reads, at the requested depth.
        auto Prepara = [&](TDibIG& d) -> bool {
            if (d.Bits_Per_Pixel() != bits && !d.ConvertDIB_Bits(bits, 565)) return false;
            d.Invierte_Rojo_Azul();
            return true;
        };
        tr = 30;
        if (Comprueba_Tamanyo_Textura(rr, limite, 16)) {
            TDibIG copia;
            // The negative height makes a top-down copy. Depths under 16 are raised to 24 so that
            // palette colours are kept in full.
            if (!copia.Crea(rr.Width(), -rr.Height(), b.Bits_Per_Pixel() < 16 ? 24 : b.Bits_Per_Pixel()) ||
                !copia.StretchDIBits(TRectIG(0, 0, rr.Width(), rr.Height()), rr, b) || !Prepara(copia)) {
                if (error) *error += "Undefined Error creating the texture tr=30";
                return false;
            }
            GLenum err = t.CreateOpenGL(copia, bits);
            if (err != GL_NO_ERROR && err != GL_INVALID_VALUE && err != GL_STACK_OVERFLOW) {
                if (error) *error << "Texture error " << static_cast<int>(err);
                return false;
            }
            return true;
        }
        tr = 40;
        int mayor = rr.Width() > rr.Height() ? rr.Width() : rr.Height();
        for (;;) {
            // Side of the canvas: the smallest power of two that holds the longer side, or the
            // largest within the limit. A part of 300 x 200 with a limit of 1024 gets 512 and
            // keeps its size.
            int o = 1;
            while (o < mayor && 2 * o <= limite) o *= 2;
            double s = o < mayor ? std::min(static_cast<double>(o) / rr.Width(),
                                            static_cast<double>(o) / rr.Height())
                                 : 1.0;
            // A part of 512 x 200 with a limit of 256 has s = 0.5 and becomes 256 x 100. A very
            // thin part can round down to 0 and is kept at one pixel.
            int dw = static_cast<int>(rr.Width() * s), dh = static_cast<int>(rr.Height() * s);
            if (dw < 1) dw = 1;
            if (dh < 1) dh = 1;
            tr = 50;
            TDibIG lienzo;
            if (!lienzo.Crea(o, -o, 24)) {
                if (error) *error << "Undefined Error creating the texture tr=" << tr;
                return false;
            }
            lienzo.SetAllPixels(TColoresIG::F_Gray());
            // Lower-left part: GL puts texture row 0 at the bottom.
            TRectIG destino(0, o - dh, dw, o);
            lienzo.StretchDIBits(destino, rr, b);
            if (t.borde) {
                for (int x = destino.left; x < destino.right; ++x) {
                    lienzo.SetPixel(x, destino.top, TColoresIG::F_Black(), 255);
                    lienzo.SetPixel(x, destino.bottom - 1, TColoresIG::F_Black(), 255);
                }
                for (int y = destino.top; y < destino.bottom; ++y) {
                    lienzo.SetPixel(destino.left, y, TColoresIG::F_Black(), 255);
                    lienzo.SetPixel(destino.right - 1, y, TColoresIG::F_Black(), 255);
                }
            }
            // Factor from texture pixels back to bitmap pixels: s = 0.5 gives 2. With the origin
            // it lets a drawing position be turned into a texel.
            t.escala = 1.0 / s;
            t.origen_x = rr.left;
            t.origen_y = rr.top;
            tr = 60;
            if (!Prepara(lienzo)) {
                if (error) *error << "Undefined Error creating the texture tr=" << tr;
                return false;
            }
            GLenum err = t.CreateOpenGL(lienzo, bits);
            // Retries with half the limit until uploads succeed or the next half would be under
            // 500: 2048, 1024 and 512 are tried, but not 256.
            if (err == GL_INVALID_VALUE && aprendiendo && limite / 2 > 499) {
                limite /= 2;
                continue;
            }
            if (err != GL_NO_ERROR && err != GL_STACK_OVERFLOW) {
                if (error) *error << "Texture error " << static_cast<int>(err);
                return false;
            }
            // Stored only once an upload has gone through, so that later calls start from a proven
            // limit and skip the search.
            if (aprendiendo) estado.max_aprendido = limite;
            return true;
        }
    } catch (...) {
        if (error)
            *error << "Undefined Error creating the texture"
                   << " tr=" << tr;
        return false;
    }
}

// ---- text -----------------------------------------------------------------------------------------

IFuenteGL* IDCOpenGL::Fuente() {
    if (!fuente_probada_) {
        // Set before the call, so a factory that throws or returns null is not asked again for
        // every text.
        fuente_probada_ = true;
        if (g_crea_fuente) fuente_ = g_crea_fuente("verdana");
    }
    return fuente_;
}

TSizeIG IDCOpenGL::GetTextExtent(const char* texto) {
    IFuenteGL* f = Fuente();
    // Without a font a nominal size is returned, so layouts do not have to handle an empty extent.
    return f ? f->GetTextExtent(texto) : TSizeIG(100, 16);
}

void IDCOpenGL::SetTextAlign(int flags) {
    if (IFuenteGL* f = Fuente()) f->SetTextAlign(flags);
}

void IDCOpenGL::TextOut(const TPointIG& p, const char* texto, bool salta) {
    // With salta the text is skipped before a font is even created.
    if (salta) return;
    IFuenteGL* f = Fuente();
    if (!f) return;
    f->TextOut(p.x, p.y, texto, color_texto);
}

void IDCOpenGL::DebugTest() {
    TFuncionesGL& f = F();
    ClearColor(kColoresDebug[cuenta_debug_]);
    // Cycles through indices 0 to 5, so successive calls show different backgrounds and a repaint
    // can be seen.
    cuenta_debug_ = (cuenta_debug_ + 1) % 6;
    // Two lines from the origin, one unit up and one down along y, drawn with the matrices and
    // colour in force.
    const GLfloat lineas[12] = {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, -1, 0};
    f.glEnableClientState(GL_VERTEX_ARRAY);
    f.glVertexPointer(3, GL_FLOAT, 0, lineas);
    f.glDrawArrays(GL_LINES, 0, 4);
    f.glDisableClientState(GL_VERTEX_ARRAY);
}
