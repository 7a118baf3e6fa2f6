// The OpenGL driver's state logic against the recording stand-in, including the paths a desktop GL
// never takes: refused non-power-of-two uploads, a maximum size learnt from refusals, stack overflow.
#include <gtest/gtest.h>

#include <thread>

#include "graphics/opengl/idc_opengl.h"
#include "graphics/tests/gl_falso.h"
#include "platform/draw/ventana.h"

namespace {

// Each test starts from cleared texture state and an unused driver, calls Prepara or its own
// SetDC, and then reads the calls that falso recorded. The texture state is shared by all drivers,
// so it is reset both before and after a test; otherwise a size limit learnt in one test would
// change the uploads of the next.
class IDCOpenGLFalso : public ::testing::Test {
  protected:
    void SetUp() override {
        Reinicia_Estado_Texturas_GL();
        OpenGL_Inicia();
    }
    void TearDown() override {
        // The driver is destroyed before OpenGL_Libera, so its own clean-up runs while the OpenGL
        // state is still in place.
        gl.reset();
        OpenGL_Libera();
        Reinicia_Estado_Texturas_GL();
    }
    // A driver set up in the mode, with the calls of the set-up forgotten.
    void Prepara(int modo = MODO_GL_PBUFFER, int ancho = 64, int alto = 48) {
        DString error;
        // A fatal assertion leaves just this helper, not the test that called it, and it compiles
        // here because the helper returns void.
        ASSERT_TRUE(
            gl->SetDC(nullptr, -1, TColoresIG::F_White(), TRectIG(0, 0, ancho, alto), 1024, error, modo, ""))
            << error.c_str();
        falso.Limpia();
    }
    TFalsoGL falso;
    std::unique_ptr<IDCOpenGL> gl = std::make_unique<IDCOpenGL>();
};

// The last argument of Crea selects the 565 layout for 16-bit bitmaps; other depths pass 0. On
// failure nothing is painted and the caller gets false.
bool Dib_Relleno(TDibIG& d, int w, int h, int bits, TColorIG c) {
    if (!d.Crea(w, h, bits, bits == 16 ? 565 : 0)) return false;
    d.SetAllPixels(c);
    return true;
}

TEST_F(IDCOpenGLFalso, OffScreenSetUpTakesTheExact565ConfigAndSetsTheViewport) {
    // The counter is shared by all drivers and runs on from test to test, so the serial is checked
    // relative to its value here.
    int32_t antes = IDCOpenGL::Contador_Contextos();
    DString error;
    // SetDC is called directly and not through Prepara, which would clear the very calls examined
    // below.
    ASSERT_TRUE(gl->SetDC(nullptr, -1, TColoresIG::F_Black(), TRectIG(0, 0, 64, 48), 1024, error,
                          MODO_GL_PBUFFER, ""));
    EXPECT_EQ(gl->serial_contexto, antes + 1);
    EXPECT_EQ(gl->bits_superficie, 16);
    auto pb = falso.De("eglCreatePbufferSurface");
    ASSERT_EQ(pb.size(), 1u);
    EXPECT_EQ(pb[0].args, (std::vector<double>{1, EGL_WIDTH, 64, EGL_HEIGHT, 48}));
    auto choose = falso.De("eglChooseConfig");
    ASSERT_EQ(choose.size(), 1u);
    // The attribute list is compared as a whole, order included. Red 5, green 6 and blue 5 add up
    // to the 16 bits expected in bits_superficie, while the buffer size itself is left open with
    // -1.
    EXPECT_EQ(choose[0].datos, (std::vector<double>{EGL_LEVEL, 0, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                                    EGL_BUFFER_SIZE, -1, EGL_RED_SIZE, 5, EGL_GREEN_SIZE, 6,
                                                    EGL_BLUE_SIZE, 5, EGL_DEPTH_SIZE, 16}));
    auto vp = falso.De("glViewport");
    ASSERT_EQ(vp.size(), 1u);
    EXPECT_EQ(vp[0].args, (std::vector<double>{0, 0, 64, 48}));
    // With GL_LEQUAL a fragment at the same depth as the stored one still passes, so later drawing
    // in the same plane shows.
    EXPECT_EQ(falso.De("glDepthFunc").at(0).args[0], GL_LEQUAL);
    // -1 stands for no texture bound, so the first bind cannot be taken for a repeated one.
    EXPECT_EQ(gl->textura_bound, -1);
}

TEST_F(IDCOpenGLFalso, HeadlessWindowHasNoWindowSurface) {
    plat::TVentana* v = plat::Ventana_Crea_Headless(32, 24);
    ASSERT_NE(v, nullptr);
    DString error;
    EXPECT_FALSE(gl->SetWindow(v, 16, TColoresIG::F_Black(), TRectIG(0, 0, 32, 24), 1024, error, ""));
    EXPECT_STREQ(error.c_str(), "eglGetDisplay failed: the window has no native window");
    // Refused before EGL is asked for anything.
    EXPECT_EQ(falso.Cuenta("eglGetDisplay"), 0);
    EXPECT_EQ(falso.Cuenta("eglCreateWindowSurface"), 0);
    EXPECT_EQ(gl->display, nullptr);
    // The driver was given this window, so it goes before the window is deleted.
    gl.reset();
    plat::Ventana_Borra(v);
}

TEST_F(IDCOpenGLFalso, ColoursGoInSteps256th) {
    Prepara();
    gl->SetColor(TColorIG(255, 255, 255, 255));
    auto c = falso.De("glColor4f");
    ASSERT_EQ(c.size(), 1u);
    // Channels are divided by 256, not 255: 255 / 256 = 0.99609375. Such fractions are exact in a
    // float, which is why the doubles can be compared for equality.
    EXPECT_EQ(c[0].args, (std::vector<double>{0.99609375, 0.99609375, 0.99609375, 0.99609375}));
    falso.Limpia();
    gl->ClearColor(TColorIG(128, 64, 0));
    // 128 / 256 = 0.5 and 64 / 256 = 0.25. A colour built from three channels carries alpha 0, and
    // that reaches glClearColor too.
    EXPECT_EQ(falso.De("glClearColor").at(0).args, (std::vector<double>{0.5, 0.25, 0, 0}));
    EXPECT_EQ(falso.De("glClear").at(0).args[0], GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

TEST_F(IDCOpenGLFalso, NarrowPenStyleAndLineWidth) {
    Prepara();
    // The narrow style gives three quarters of the width, cut to a whole number: 12 gives 9, 8
    // gives 6, and 2 gives 1.5 and so 1. Style 0 leaves 8 as it is.
    struct {
        int ancho, estilo;
        double esperado;
    } casos[] = {{12, ESTILO_PLUMA_ESTRECHA, 9},
                 {8, ESTILO_PLUMA_ESTRECHA, 6},
                 {2, ESTILO_PLUMA_ESTRECHA, 1},
                 {8, 0, 8}};
    for (auto& c : casos) {
        // Cleared for each case so that at(0) below is this pen's call and not the one before.
        falso.Limpia();
        gl->SetPen(TColoresIG::F_LtRed(), c.ancho, c.estilo);
        EXPECT_EQ(falso.De("glLineWidth").at(0).args[0], c.esperado) << c.ancho;
        EXPECT_EQ(gl->ancho_linea, static_cast<int>(c.esperado));
    }
}

TEST_F(IDCOpenGLFalso, FogAndTextureSubTileRefusals) {
    Prepara();
    TNiebla n;
    // Start and end are equal, so the fog has no range; SetFog then makes no GL call at all,
    // although it was asked to switch fog on.
    n.inicio = 5;
    n.fin = 5;
    gl->SetFog(true, &n);
    EXPECT_TRUE(falso.llamadas.empty());
    // A first argument of 21 or of 0 is refused, and the empty log shows that the refusal comes
    // before the texture matrix is touched.
    EXPECT_FALSE(gl->SetTextureSubTile(21, 1, 0, 0));
    EXPECT_FALSE(gl->SetTextureSubTile(0, 1, 0, 0));
    EXPECT_TRUE(falso.llamadas.empty());

    n.modo = 1;
    n.fin = 9;
    gl->SetFog(true, &n);
    auto modo = falso.De("glFogf").at(0);
    EXPECT_EQ(modo.args[0], GL_FOG_MODE);
    // GL_EXP2 is 2049, and floats of that size lie about 0.00024 apart. The added 0.00001 is
    // therefore lost in rounding and the value sent still equals the enum.
    EXPECT_EQ(static_cast<GLfloat>(modo.args[1]), static_cast<GLfloat>(GL_EXP2) + 0.00001f);
    EXPECT_EQ(falso.De("glFogfv").at(0).datos.back(), 1.0);
    EXPECT_EQ(falso.De("glEnable").back().args[0], GL_FOG);

    falso.Limpia();
    // The last two arguments, 2 and 1, are 10 and 01 in binary. Read from the high bit down, they
    // give the pairs (1, 0) and (0, 1), one translation for each level.
    ASSERT_TRUE(gl->SetTextureSubTile(2, 0, 2, 1));
    auto t = falso.De("glTranslatef");
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].args, (std::vector<double>{1, 0, 0}));  // bit 1 first
    EXPECT_EQ(t[1].args, (std::vector<double>{0, 1, 0}));
    // The model-view matrix must be current again afterwards, or later matrix calls would change
    // the texture matrix.
    EXPECT_EQ(falso.De("glMatrixMode").back().args[0], GL_MODELVIEW);
}

TEST_F(IDCOpenGLFalso, MatricesAndClipPlanes) {
    Prepara(MODO_GL_PBUFFER, 200, 100);
    gl->Set2D();
    // Bottom is 100 and top is 0, so y grows downwards and one unit is one pixel.
    EXPECT_EQ(falso.De("glOrthof").at(0).args, (std::vector<double>{0, 200, 100, 0, -1, 1}));
    EXPECT_EQ(gl->escala_pixel, 1.0);

    falso.Limpia();
    gl->SetPerspectiva(90, 2, 1, 10);
    auto fr = falso.De("glFrustumf").at(0).args;
    // Half of 90 degrees has tangent 1, so at near distance 1 the top is 1; the aspect of 2 widens
    // the sides to 2.
    EXPECT_NEAR(fr[0], -2, 1e-6);
    EXPECT_NEAR(fr[1], 2, 1e-6);
    EXPECT_NEAR(fr[2], -1, 1e-6);
    EXPECT_NEAR(fr[3], 1, 1e-6);

    falso.Limpia();
    TMatriz4 v, p;
    v.Traslacion(vector3D(1, 2, 3));
    p.Escala(2);
    gl->SetMatrices(v, p, false, false);
    auto carga = falso.De("glLoadMatrixf");
    ASSERT_EQ(carga.size(), 1u);
    // Elements 12 to 14 hold the translation. The view moves by (1, 2, 3) and the projection
    // scales by 2, so x becomes 2 and z becomes 6. A product in the other order would leave them
    // at 1 and 3.
    EXPECT_EQ(carga[0].datos[12], 2.0);  // projection x view: the translation doubled, column order
    EXPECT_EQ(carga[0].datos[14], 6.0);
    EXPECT_EQ(falso.De("glMatrixMode").back().args[0], GL_PROJECTION);

    falso.Limpia();
    gl->SelectClipRect(10, 50, 40, 20);
    auto planos = falso.De("glClipPlanef");
    ASSERT_EQ(planos.size(), 4u);
    // A plane (a, b, c, d) keeps the points where ax + by + cz + d is not negative. The four
    // together keep y from 20 to 40 and x from 10 to 50, so the arguments run left, right, bottom,
    // top.
    EXPECT_EQ(planos[0].datos, (std::vector<double>{0, -1, 0, 40}));
    EXPECT_EQ(planos[1].datos, (std::vector<double>{0, 1, 0, -20}));
    EXPECT_EQ(planos[2].datos, (std::vector<double>{-1, 0, 0, 50}));
    EXPECT_EQ(planos[3].datos, (std::vector<double>{1, 0, 0, -10}));
}

TEST_F(IDCOpenGLFalso, RefusedNonPowerOfTwoUploadForcesPowersOfTwoOnce) {
    Prepara();
    falso.rechaza_no_potencias_2 = true;
    TDibIG a;
    ASSERT_TRUE(Dib_Relleno(a, 100, 60, 16, TColoresIG::F_LtRed()));
    ASSERT_TRUE(gl->BindTextura(a, false, false));
    auto subidas = falso.De("glTexImage2D");
    ASSERT_EQ(subidas.size(), 2u);
    // The first try uses the bitmap's own 100 x 60. After the refusal each side goes up to the
    // next power of two, 128 x 64, and the same bind still succeeds.
    EXPECT_EQ(subidas[0].args[3], 100);
    EXPECT_EQ(subidas[1].args[3], 128);
    EXPECT_EQ(subidas[1].args[4], 64);
    EXPECT_EQ(subidas[1].args[7], GL_UNSIGNED_SHORT_5_6_5);
    EXPECT_TRUE(Estado_Texturas_GL().forzar_potencias_2);
    // The bytes are counted from the bitmap, 100 * 60 * 2 = 12000, and not from the enlarged 128 x
    // 64 upload.
    EXPECT_EQ(a.textura_bytes, 100 * 60 * 2);
    EXPECT_EQ(a.textura_hook, gl->serial_contexto);
    EXPECT_EQ(a.Width(), 100);  // the bitmap itself is not resized

    falso.Limpia();
    TDibIG b;
    ASSERT_TRUE(Dib_Relleno(b, 30, 30, 16, TColoresIG::F_LtBlue()));
    // The second argument asks for the pixels to be freed once they are uploaded.
    ASSERT_TRUE(gl->CreaTexturaDeDib(b, true, false));
    subidas = falso.De("glTexImage2D");
    ASSERT_EQ(subidas.size(), 1u);
    // The forced flag outlives the first bitmap, so 30 goes up as 32 at once, with no refused try
    // before it.
    EXPECT_EQ(subidas[0].args[3], 32);
    // Pixels freed, size kept.
    EXPECT_EQ(b.GetBits(), nullptr);
    EXPECT_EQ(b.Width(), 30);
    EXPECT_NE(b.textura, 0u);

    // Refused although already forced: failure, no further retry.
    falso.Limpia();
    falso.error_forzado = GL_INVALID_VALUE;
    TDibIG c;
    // 8 x 8 already has power-of-two sides, so rounding up could not change the upload.
    ASSERT_TRUE(Dib_Relleno(c, 8, 8, 16, TColoresIG::F_Black()));
    EXPECT_FALSE(gl->CreaTexturaDeDib(c, false, false));
    EXPECT_EQ(falso.Cuenta("glTexImage2D"), 1);
}

TEST_F(IDCOpenGLFalso, UploadFormatsFollowTheBitmap) {
    Prepara();
    // RGBA is used when alpha is to be kept and the bitmap has some, either as 32-bit pixels or as
    // a separate plane. A 16-bit bitmap with an alpha plane goes up as bytes, even when the alpha
    // is dropped, instead of as packed 565.
    struct {
        int bits;
        bool alpha_plano, mantiene;
        GLenum formato, tipo;
    } casos[] = {
        {16, false, false, GL_RGB, GL_UNSIGNED_SHORT_5_6_5}, {24, false, false, GL_RGB, GL_UNSIGNED_BYTE},
        {32, false, true, GL_RGBA, GL_UNSIGNED_BYTE},        {32, false, false, GL_RGB, GL_UNSIGNED_BYTE},
        {16, true, true, GL_RGBA, GL_UNSIGNED_BYTE},         {16, true, false, GL_RGB, GL_UNSIGNED_BYTE}};
    for (auto& c : casos) {
        falso.Limpia();
        TDibIG d;
        ASSERT_TRUE(Dib_Relleno(d, 4, 4, c.bits, TColorIG(10, 20, 30)));
        if (c.alpha_plano) d.CreaAlphaBuffer();
        ASSERT_TRUE(gl->CreaTexturaDeDib(d, false, c.mantiene));
        auto s = falso.De("glTexImage2D").at(0).args;
        EXPECT_EQ(s[6], c.formato) << c.bits << c.alpha_plano << c.mantiene;
        EXPECT_EQ(s[7], c.tipo);
        EXPECT_EQ(d.textura_alpha, c.formato == GL_RGBA);
    }
    // An alpha-only mask.
    falso.Limpia();
    TDibIG m;
    ASSERT_TRUE(m.Crea(16, 1, 8, 256));
    m.pide_textura_alpha = true;
    ASSERT_TRUE(gl->BindTextura(m, false, true));
    EXPECT_EQ(falso.De("glTexImage2D").at(0).args[6], GL_ALPHA);
    // These factors are the reverse of the usual pair: where the mask's alpha is 1 the destination
    // stays, and where it is 0 the source colour replaces it.
    EXPECT_EQ(falso.De("glBlendFunc").at(0).args,
              (std::vector<double>{GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA}));
    EXPECT_EQ(falso.De("glTexParameteri").back().args[2], GL_NEAREST);
}

TEST_F(IDCOpenGLFalso, RepeatedBindIsFreeAndNewContextReuploads) {
    Prepara();
    TDibIG d;
    ASSERT_TRUE(Dib_Relleno(d, 16, 16, 16, TColoresIG::F_Yellow()));
    ASSERT_TRUE(gl->BindTextura(d, false, false));
    ASSERT_TRUE(gl->BindTextura(d, false, false));
    // The second bind finds the name already in textura_bound and makes neither an upload nor a
    // bind call.
    EXPECT_EQ(falso.Cuenta("glTexImage2D"), 1);
    EXPECT_EQ(falso.Cuenta("glBindTexture"), 1);

    // A new off-screen context: the name is made again.
    auto otro = std::make_unique<IDCOpenGL>();
    DString error;
    ASSERT_TRUE(otro->SetDC(nullptr, -1, TColoresIG::F_White(), TRectIG(0, 0, 8, 8), 1024, error,
                            MODO_GL_PBUFFER, ""));
    // Cleared after the second set-up, so the single upload counted below belongs to the new
    // context.
    falso.Limpia();
    ASSERT_TRUE(otro->BindTextura(d, false, false));
    EXPECT_EQ(falso.Cuenta("glTexImage2D"), 1);
    // The bitmap's hook held the first driver's serial; the mismatch causes the upload, and the
    // hook then takes the new serial.
    EXPECT_EQ(d.textura_hook, otro->serial_contexto);
    // (A window context keeps the names it finds: the window tests.)
}

TEST_F(IDCOpenGLFalso, LargeTextureLearnsTheMaximumFromRefusals) {
    Prepara();
    gl->max_textura = 0;
    falso.max_informado = 2048;
    falso.max_real = 512;
    TDibIG d;
    ASSERT_TRUE(Dib_Relleno(d, 1500, 1000, 16, TColoresIG::F_LtGreen()));
    TTexturaIG t;
    DString error;
    ASSERT_TRUE(gl->CreaTextura(d, nullptr, t, 16, &error)) << error.c_str();
    auto subidas = falso.De("glTexImage2D");
    ASSERT_EQ(subidas.size(), 3u);
    // 1500 rounds up to 2048; each refusal halves the size, through 1024 to 512, which is
    // accepted.
    EXPECT_EQ(subidas[0].args[3], 2048);
    EXPECT_EQ(subidas[1].args[3], 1024);
    EXPECT_EQ(subidas[2].args[3], 512);
    EXPECT_EQ(Estado_Texturas_GL().max_aprendido, 512);
    // The scale is source pixels per texel, 1500 / 512 or about 2.93, while ancho keeps the source
    // width.
    EXPECT_DOUBLE_EQ(t.escala, 1500.0 / 512.0);
    EXPECT_EQ(t.ancho, 1500);
    EXPECT_EQ(t.tipo, 2);

    // The learnt size holds: the next one goes straight to 512.
    falso.Limpia();
    TTexturaIG t2;
    ASSERT_TRUE(gl->CreaTextura(d, nullptr, t2, 16, &error));
    EXPECT_EQ(falso.Cuenta("glTexImage2D"), 1);
    // The limit is not even queried again, so the reported 2048 cannot replace the learnt 512.
    EXPECT_EQ(falso.Cuenta("glGetIntegerv"), 0);
}

TEST_F(IDCOpenGLFalso, DirectTextureCountsStackOverflowAsDoneAndChecksItsInput) {
    Prepara();
    TDibIG d;
    ASSERT_TRUE(Dib_Relleno(d, 64, 32, 24, TColoresIG::F_LtGreen()));
    // A stack overflow reported after the upload is not treated as a failed texture, unlike the
    // out-of-memory error below.
    falso.error_forzado = GL_STACK_OVERFLOW;
    TTexturaIG t;
    DString error;
    EXPECT_TRUE(gl->CreaTextura(d, nullptr, t, 16, &error));
    falso.error_forzado = GL_OUT_OF_MEMORY;
    EXPECT_FALSE(gl->CreaTextura(d, nullptr, t, 16, &error));
    // 1285 is GL_OUT_OF_MEMORY, 0x0505, in decimal.
    EXPECT_STREQ(error.c_str(), "Texture error 1285");
    error = "";
    TRectIG fuera(100, 100, 120, 120);
    // The rectangle starts at 100, beyond the 64 x 32 bitmap. The out-of-memory error is still
    // forced, so this different message shows that the rectangle is judged before any upload
    // error.
    EXPECT_FALSE(gl->CreaTextura(d, &fuera, t, 16, &error));
    EXPECT_STREQ(error.c_str(), "TextureError: No rect intersection");
    error = "";
    gl->bits_superficie = 8;
    EXPECT_FALSE(gl->CreaTextura(d, nullptr, t, 16, &error));
    EXPECT_STREQ(error.c_str(), "Error: Textures need 16 color bits or more!");
    // With a maximum of 64 and a minimum of 16, 16 x 64 passes on both limits; 48 fails as it is
    // no power of two, and 8 is below the minimum.
    EXPECT_TRUE(Comprueba_Tamanyo_Textura(TRectIG(0, 0, 16, 64), 64, 16));
    EXPECT_FALSE(Comprueba_Tamanyo_Textura(TRectIG(0, 0, 16, 48), 64, 16));
    EXPECT_FALSE(Comprueba_Tamanyo_Textura(TRectIG(0, 0, 8, 16), 64, 16));
}

TEST_F(IDCOpenGLFalso, DeletionQueueEmptiesAtFrameStartInOneCall) {
    Prepara();
    TColaBorradoTexturas* cola = Cola_Borrado_Texturas();
    ASSERT_NE(cola, nullptr);
    // Names are queued from another thread, as a bitmap may be freed away from the one that draws;
    // the join makes all 150 visible before the frame starts.
    std::thread hilo([&] {
        for (uint32_t n = 1; n <= 150; ++n) cola->Anyade(n, gl->serial_contexto);
    });
    hilo.join();
    cola->Anyade(999, gl->serial_contexto + 1000);  // another context's name stays
    // A bitmap losing its texture queues the name itself.
    TDibIG d;
    ASSERT_TRUE(Dib_Relleno(d, 16, 16, 16, TColoresIG::F_Yellow()));
    ASSERT_TRUE(gl->BindTextura(d, false, false));
    // Read before Deletea, which takes the texture away from the bitmap.
    uint32_t nombre = d.textura;
    d.Deletea();
    falso.Limpia();
    gl->BeginPaint();
    auto borra = falso.De("glDeleteTextures");
    ASSERT_EQ(borra.size(), 1u);
    // 150 names from the thread and one from the bitmap go in a single call, in queue order, so
    // the bitmap's name is last.
    EXPECT_EQ(borra[0].args[0], 151);
    EXPECT_EQ(borra[0].datos.back(), nombre);
    EXPECT_EQ(cola->Cuenta(), 1);
    // The start of a frame clears depth alone, so the colours already on the surface stay.
    EXPECT_EQ(falso.De("glClear").at(0).args[0], GL_DEPTH_BUFFER_BIT);

    cola->Anyade(5, gl->serial_contexto);
    gl->Libera();
    // Name 5 is dropped by Libera; the one left is 999, queued for another context.
    EXPECT_EQ(cola->Cuenta(), 1);  // this context's names died with it
}

TEST_F(IDCOpenGLFalso, TextWithoutGlyphFont) {
    Prepara();
    TSizeIG s = gl->GetTextExtent("Hola");
    // With no font to measure the text, a fixed 100 x 16 is returned, and TextOut draws nothing
    // and makes no GL call.
    EXPECT_EQ(s.width, 100);
    EXPECT_EQ(s.height, 16);
    gl->TextOut(TPointIG(1, 1), "Hola", false);
    EXPECT_TRUE(falso.llamadas.empty());
}

}  // namespace
