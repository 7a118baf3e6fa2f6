// The binding of the OpenGL ES and EGL libraries. It is made once per process, so each case runs in
// a process of its own (a death-test child started afresh) and reports through its exit code.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "graphics/opengl/funciones_gl.h"

namespace {

// Runs the case in a fresh process; the case prints what went wrong and returns false.
#define EN_PROCESO_PROPIO(cuerpo)                                                     \
    do {                                                                              \
        GTEST_FLAG_SET(death_test_style, "threadsafe");                               \
        EXPECT_EXIT(std::exit((cuerpo)() ? 0 : 1), ::testing::ExitedWithCode(0), ""); \
    } while (0)

bool Igual(const char* que, const char* visto, const char* esperado) {
    if (std::strcmp(visto, esperado) == 0) return true;
    std::fprintf(stderr, "%s: '%s', expected '%s'\n", que, visto, esperado);
    return false;
}

bool Cierto(const char* que, bool v) {
    if (!v) std::fprintf(stderr, "%s is false\n", que);
    return v;
}

TEST(FuncionesGL, DefaultPairBindsEveryEntryPoint) {
    EN_PROCESO_PROPIO([] {
        DString error;
        bool ok = Cierto("no table before", Funciones_GL() == nullptr);
        ok &= Cierto("bound", Carga_OpenGL(nullptr, error));
        TFuncionesGL* f = Funciones_GL();
        if (!f) return false;
        ok &= Cierto("two libraries", f->lib_gl && f->lib_egl && f->lib_gl != f->lib_egl);
        ok &= Cierto("pause 0", f->pausa_frame == 0);
        ok &= Cierto("last GL entry", f->glReadPixels != nullptr && f->glClipPlanef != nullptr);
        ok &= Cierto("last EGL entry", f->eglSwapInterval != nullptr);
        ok &= Cierto("headless display", f->eglGetPlatformDisplayEXT != nullptr);
        // Bound for good: another text is not even looked at.
        ok &= Cierto("second call", Carga_OpenGL("nothing.dll", error));
        ok &= Cierto("same libraries", Funciones_GL() == f);
        return ok;
    });
}

TEST(FuncionesGL, PauseAfterTheSemicolon) {
    struct {
        const char* texto;
        int pausa;
    } casos[] = {{"libGLESv1_CM.so.1,libEGL.so.1;20", 20}, {"libGLESv1_CM.so.1,libEGL.so.1;abc", 0}};
    for (auto& c : casos) {
        const char* texto = c.texto;
        int pausa = c.pausa;
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_EXIT(
            {
                DString error;
                bool ok = Carga_OpenGL(texto, error) && Funciones_GL()->pausa_frame == pausa;
                if (!ok)
                    std::fprintf(stderr, "%s: %s pause %d\n", texto, error.c_str(),
                                 Funciones_GL()->pausa_frame);
                std::exit(ok ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << texto;
    }
}

TEST(FuncionesGL, LibrariesThatDoNotLoad) {
    struct {
        const char* texto;
        const char* error;
    } casos[] = {
        {";20", "Error opening OpenGL Dll: ;20"},
        {"no_such_gl.dll", "Error opening OpenGL Dll: no_such_gl.dll"},
        {"libGLESv1_CM.so.1,no_such_egl.so", "Error opening OpenGL Dll: no_such_egl.so"},
    };
    for (auto& c : casos) {
        const char* texto = c.texto;
        const char* esperado = c.error;
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_EXIT(
            {
                DString error;
                bool ok = Cierto("refused", !Carga_OpenGL(texto, error));
                ok &= Igual("error", error.c_str(), esperado);
                TFuncionesGL* f = Funciones_GL();
                ok &= Cierto("failed", f->fallo);
                // The GL library that did load stays loaded with its handle.
                if (std::strchr(texto, ',')) ok &= Cierto("GL handle kept", f->lib_gl != nullptr);
                // Final: no retry, the same text again.
                DString otra;
                ok &= Cierto("no retry", !Carga_OpenGL("", otra));
                ok &= Igual("stored error", otra.c_str(), esperado);
                std::exit(ok ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << texto;
    }
}

TEST(FuncionesGL, MissingEntryPointsNameTheLastOne) {
    EN_PROCESO_PROPIO([] {
        DString error;
        bool ok = Cierto("refused", !Carga_OpenGL(QUORV_TEST_GL_INCOMPLETA, error));
        ok &= Igual("error", error.c_str(), "Function eglWaitGL not fould in OpenGL DLLs");
        TFuncionesGL* f = Funciones_GL();
        // Every lookup was tried: the entries around the missing ones are there.
        ok &= Cierto("one library for both", f->lib_gl && f->lib_egl == f->lib_gl);
        ok &= Cierto("others bound",
                     f->glOrthof && f->glFogfv && !f->glFogf && f->eglSwapInterval && !f->eglWaitGL);
        DString otra;
        ok &= Cierto("no retry", !Carga_OpenGL(nullptr, otra));
        ok &= Igual("stored error", otra.c_str(), "Function eglWaitGL not fould in OpenGL DLLs");
        return ok;
    });
}

TEST(FuncionesGL, OneLibraryServesBoth) {
    // Mesa's GL library exports no EGL: every EGL lookup is tried in it and the last one is named.
    EN_PROCESO_PROPIO([] {
        DString error;
        bool ok = Cierto("refused", !Carga_OpenGL("libGLESv1_CM.so.1", error));
        ok &= Igual("error", error.c_str(), "Function eglGetProcAddress not fould in OpenGL DLLs");
        TFuncionesGL* f = Funciones_GL();
        ok &= Cierto("same handle", f->lib_egl == f->lib_gl);
        ok &= Cierto("GL bound", f->glEnable != nullptr);
        return ok;
    });
}

TEST(FuncionesGL, FramePauseWithoutTableDoesNothing) {
    EN_PROCESO_PROPIO([] {
        Pausa_Frame_OpenGL();
        return Cierto("no table", Funciones_GL() == nullptr);
    });
}

}  // namespace
