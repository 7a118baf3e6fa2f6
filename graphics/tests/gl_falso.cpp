/*
 * Fills a function table with entries that log their calls into the live TFalsoGL, then puts it in
 * place of the table in use. The constructor works in two passes: first every entry gets a
 * generated recorder that returns a zero value, then those whose answer matters are overwritten
 * with lambdas that model a device. Neither kind carries state of its own, so they reach the
 * object through g_falso, which is set before the table is installed and cleared only after the
 * previous one is back.
 */
#include "graphics/tests/gl_falso.h"

#include <type_traits>

namespace {

TFalsoGL* g_falso = nullptr;

// The branch is chosen at compile time because a pointer cannot be cast to double. Logging it as 0
// keeps the later arguments in their positions.
template <class T>
double Numero(T v) {
    if constexpr (std::is_pointer_v<T>)
        return 0.0;
    else
        return static_cast<double>(v);
}

template <class... A>
void Graba(const char* nombre, A... a) {
    TLlamadaGL l;
    l.nombre = nombre;
    (l.args.push_back(Numero(a)), ...);
    g_falso->llamadas.push_back(std::move(l));
}

// The name is a template argument, so entries with the same signature still get separate
// functions, each knowing what to log.
template <class Sig, const char* N>
struct Grabador;
template <class R, class... A, const char* N>
struct Grabador<R(A...), N> {
    static R f(A... a) {
        Graba(N, a...);
        // A zero value means EGL_FALSE or a null handle, so an EGL entry left with this recorder
        // reports failure.
        if constexpr (!std::is_void_v<R>) return R();
    }
};

// Named arrays are needed because a string literal cannot be a template argument.
#define QUORV_NOMBRE_FALSO(nombre, res, params) constexpr char n_##nombre[] = #nombre;
QUORV_FUNCIONES_GL(QUORV_NOMBRE_FALSO)
QUORV_FUNCIONES_EGL(QUORV_NOMBRE_FALSO)
#undef QUORV_NOMBRE_FALSO

void Con_Datos(const char* nombre, const GLfloat* v, int n, std::vector<double> args) {
    TLlamadaGL l;
    l.nombre = nombre;
    l.args = std::move(args);
    for (int i = 0; i < n; ++i) l.datos.push_back(v[i]);
    g_falso->llamadas.push_back(std::move(l));
}

bool Potencia_2(int v) {
    // v & (v - 1) clears the lowest set bit: 64 & 63 is 0, 48 & 47 is 32. Zero would pass that
    // test, hence v > 0.
    return v > 0 && (v & (v - 1)) == 0;
}

// Handles are made-up non-null values, compared and converted back but never dereferenced.
EGLConfig Config(int i) {
    return reinterpret_cast<EGLConfig>(static_cast<uintptr_t>(0x100 + i));
}

}  // namespace

TFalsoGL& FalsoGL() {
    return *g_falso;
}

std::vector<TLlamadaGL> TFalsoGL::De(const char* nombre) const {
    std::vector<TLlamadaGL> r;
    for (const TLlamadaGL& l : llamadas)
        if (l.nombre == nombre) r.push_back(l);
    return r;
}

TFalsoGL::TFalsoGL() {
    g_falso = this;
// params brings its own parentheses, so res params forms a function type such as void(GLenum).
#define QUORV_INSTALA_FALSO(nombre, res, params) tabla.nombre = &Grabador<res params, n_##nombre>::f;
    QUORV_FUNCIONES_GL(QUORV_INSTALA_FALSO)
    QUORV_FUNCIONES_EGL(QUORV_INSTALA_FALSO)
#undef QUORV_INSTALA_FALSO
    tabla.lib_gl = tabla.lib_egl = this;  // bound

    tabla.glGetError = []() -> GLenum {
        Graba("glGetError");
        GLenum e = g_falso->error_pendiente;
        // Reading clears the error, so a caller that loops until GL_NO_ERROR ends.
        g_falso->error_pendiente = GL_NO_ERROR;
        return e;
    };
    tabla.glGetIntegerv = [](GLenum p, GLint* v) {
        Graba("glGetIntegerv", p);
        // Any other query leaves the caller's variable untouched.
        if (p == GL_MAX_TEXTURE_SIZE) *v = g_falso->max_informado;
    };
    tabla.glGenTextures = [](GLsizei n, GLuint* v) {
        Graba("glGenTextures", n);
        // Names start at 1, as 0 is GL's default texture, and deleted ones are not handed out
        // again.
        for (int i = 0; i < n; ++i) v[i] = ++g_falso->siguiente_nombre;
    };
    tabla.glDeleteTextures = [](GLsizei n, const GLuint* v) {
        TLlamadaGL l;
        l.nombre = "glDeleteTextures";
        l.args = {static_cast<double>(n)};
        for (int i = 0; i < n; ++i) l.datos.push_back(v[i]);
        g_falso->llamadas.push_back(std::move(l));
    };
    tabla.glTexImage2D = [](GLenum t, GLint nivel, GLint interno, GLsizei w, GLsizei h, GLint borde,
                            GLenum formato, GLenum tipo, const void*) {
        Graba("glTexImage2D", t, nivel, interno, w, h, borde, formato, tipo);
        TFalsoGL& f = *g_falso;
        // A forced error wins over the size checks. These use max_real, not the reported maximum:
        // by default a 4096 wide upload succeeds although 2048 is reported.
        if (f.error_forzado != GL_NO_ERROR)
            f.error_pendiente = f.error_forzado;
        else if ((f.rechaza_no_potencias_2 && (!Potencia_2(w) || !Potencia_2(h))) || w > f.max_real ||
                 h > f.max_real)
            f.error_pendiente = GL_INVALID_VALUE;
    };
    tabla.glLoadMatrixf = [](const GLfloat* m) { Con_Datos("glLoadMatrixf", m, 16, {}); };
    tabla.glMultMatrixf = [](const GLfloat* m) { Con_Datos("glMultMatrixf", m, 16, {}); };
    tabla.glClipPlanef = [](GLenum p, const GLfloat* e) { Con_Datos("glClipPlanef", e, 4, {double(p)}); };
    // Four floats are read whatever the parameter, so callers must pass that many.
    tabla.glFogfv = [](GLenum p, const GLfloat* v) { Con_Datos("glFogfv", v, 4, {double(p)}); };

    // EGL: one display with three configurations, the second the exact 16-bit one.
    tabla.eglGetDisplay = [](EGLNativeDisplayType) -> EGLDisplay {
        Graba("eglGetDisplay");
        return reinterpret_cast<EGLDisplay>(0x10);
    };
    tabla.eglInitialize = [](EGLDisplay, EGLint*, EGLint*) -> EGLBoolean {
        Graba("eglInitialize");
        return EGL_TRUE;
    };
    tabla.eglGetConfigs = [](EGLDisplay, EGLConfig*, EGLint, EGLint* n) -> EGLBoolean {
        Graba("eglGetConfigs");
        *n = 3;
        return EGL_TRUE;
    };
    tabla.eglChooseConfig = [](EGLDisplay, const EGLint* atr, EGLConfig* c, EGLint max,
                               EGLint* n) -> EGLBoolean {
        TLlamadaGL l;
        l.nombre = "eglChooseConfig";
        // The list must end in EGL_NONE. It is logged but does not filter: with max 2 the first
        // two configurations come back.
        for (; *atr != EGL_NONE; ++atr) l.datos.push_back(*atr);
        g_falso->llamadas.push_back(std::move(l));
        *n = max < 3 ? max : 3;
        for (int i = 0; i < *n; ++i) c[i] = Config(i);
        return EGL_TRUE;
    };
    tabla.eglGetConfigAttrib = [](EGLDisplay, EGLConfig c, EGLint a, EGLint* v) -> EGLBoolean {
        bool exacta = c == Config(1);
        switch (a) {
            case EGL_BUFFER_SIZE:
                *v = exacta ? 16 : 32;
                break;
            case EGL_RED_SIZE:
                *v = exacta ? 5 : 8;
                break;
            case EGL_GREEN_SIZE:
                *v = exacta ? 6 : 8;
                break;
            case EGL_BLUE_SIZE:
                *v = exacta ? 5 : 8;
                break;
            case EGL_DEPTH_SIZE:
                *v = exacta ? 16 : 24;
                break;
            default:
                *v = EGL_PBUFFER_BIT | EGL_WINDOW_BIT;
                break;
        }
        return EGL_TRUE;
    };
    tabla.eglCreatePbufferSurface = [](EGLDisplay, EGLConfig c, const EGLint* atr) -> EGLSurface {
        // The first argument is the configuration's index, 0x101 - 0x100 = 1 for the 16-bit one,
        // followed by the attribute list.
        std::vector<double> a{static_cast<double>(reinterpret_cast<uintptr_t>(c) - 0x100)};
        for (; *atr != EGL_NONE; ++atr) a.push_back(*atr);
        TLlamadaGL l{"eglCreatePbufferSurface", a, {}};
        g_falso->llamadas.push_back(std::move(l));
        return reinterpret_cast<EGLSurface>(0x20);
    };
    tabla.eglCreateWindowSurface = [](EGLDisplay, EGLConfig, EGLNativeWindowType,
                                      const EGLint*) -> EGLSurface {
        Graba("eglCreateWindowSurface");
        return reinterpret_cast<EGLSurface>(0x21);
    };
    tabla.eglCreateContext = [](EGLDisplay, EGLConfig, EGLContext, const EGLint*) -> EGLContext {
        Graba("eglCreateContext");
        return reinterpret_cast<EGLContext>(0x30);
    };
    tabla.eglMakeCurrent = [](EGLDisplay, EGLSurface s, EGLSurface, EGLContext) -> EGLBoolean {
        Graba("eglMakeCurrent", s);
        return EGL_TRUE;
    };
    tabla.eglGetError = []() -> EGLint { return EGL_SUCCESS; };
    // Null for every name makes extensions look absent.
    tabla.eglGetProcAddress = [](const char*) -> EGLFuncionExt { return nullptr; };

    anterior_ = Set_Funciones_GL(&tabla);
}

TFalsoGL::~TFalsoGL() {
    Set_Funciones_GL(anterior_);
    g_falso = nullptr;
}
