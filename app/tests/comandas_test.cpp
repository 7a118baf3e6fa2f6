// The application's texts from outside: the engine's command strings, the skin's car positions, the
// splash picture's fit and the program's own command-line options.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "app/controls/gadget_visor2d.h"
#include "app/pages/page_splash.h"
#include "app/shell/ejecucion.h"
#include "app/shell/listas_campos.h"
#include "app/shell/zelnor_app.h"
#include "graphics/pictures/dib_format.h"

namespace {

// Checks the application's text readers and small calculations. Where a test uses a table, each
// row holds an input and the results expected, and a loop runs the rows through one function. The
// command strings, car positions, picture sizes and field lists are plain calls without a page,
// while the splash pictures and the log are read from disk. One command-line test changes the
// working folder of the whole process and has to put it back.
struct CasoComanda {
    const char* texto;
    bool es_comanda;
    bool valida;
    int32_t numero;
    const char* parametro;
};

// Kind and validity are told apart: QuorvEngCommand:12a is a command string, so es is true, but it
// cannot be read, so false is returned; a text without the prefix and its colon is no command at
// all. Numbers stop at 2147483647, and one more is refused rather than wrapped. The digits must
// follow the colon directly, with no space or minus.
TEST(CommandString, NumberAndTextOrNothing) {
    const CasoComanda casos[] = {
        {"QuorvEngCommand:184", true, true, 184, ""},
        {"QuorvEngCommand:2508,demo/monaco.mpvf", true, true, 2508, "demo/monaco.mpvf"},
        {"QuorvEngCommand:17,3", true, true, 17, "3"},
        {"QuorvEngCommand:2147483647", true, true, 2147483647, ""},
        {"QuorvEngCommand:12a", true, false, 0, ""},
        {"QuorvEngCommand:1099511627776", true, false, 0, ""},  // 2^40
        {"QuorvEngCommand:2147483648", true, false, 0, ""},
        {"QuorvEngCommand:-5", true, false, 0, ""},
        {"QuorvEngCommand:", true, false, 0, ""},
        {"QuorvEngCommand:,7", true, false, 0, ""},
        {"QuorvEngCommand: 5", true, false, 0, ""},
        {"quorvEngine_datosModificados", false, false, 0, ""},
        {"QuorvEngCommand", false, false, 0, ""},
    };
    for (const CasoComanda& c : casos) {
        int32_t n = -1;
        DString p;
        bool es = false;
        EXPECT_EQ(Lee_Comanda_Engine(c.texto, n, p, es), c.valida) << c.texto;
        EXPECT_EQ(es, c.es_comanda) << c.texto;
        // A refused text is asked nothing about its number and parameter.
        if (c.valida) {
            EXPECT_EQ(n, c.numero) << c.texto;
            EXPECT_STREQ(p.c_str(), c.parametro) << c.texto;
        }
    }
}

struct CasoCoche {
    const char* texto;
    bool apaisada;
    TRectIG r;
    TPointIG primero, posicion;
};

// The numbers are percentages of the rectangle, counted from its left and top. With 50;80;50;70
// upright in (10, 20, 490, 660), which is 480 x 640, x is 10 + 240 = 250 and y is 20 + 512 = 532;
// a landscape page takes the second pair. The first point has the same x at half the height, here
// 340. A wrong count or a part that is no number puts both points in the middle.
TEST(CarPosition, FourNumbersByOrientationTwoForBothElseTheMiddle) {
    const CasoCoche casos[] = {
        {"50;80;50;60", false, TRectIG(0, 0, 240, 300), TPointIG(120, 150), TPointIG(120, 240)},
        {"50;80;25;60", true, TRectIG(0, 0, 400, 200), TPointIG(100, 100), TPointIG(100, 120)},
        {"50;80;50;70", false, TRectIG(10, 20, 490, 660), TPointIG(250, 340), TPointIG(250, 532)},
        {"50;50", false, TRectIG(0, 0, 480, 640), TPointIG(240, 320), TPointIG(240, 320)},
        {"30;90", true, TRectIG(0, 0, 800, 480), TPointIG(240, 240), TPointIG(240, 432)},
        {"1;2;3", false, TRectIG(0, 0, 480, 640), TPointIG(240, 320), TPointIG(240, 320)},
        {"1;2;3;4;5", false, TRectIG(0, 0, 100, 100), TPointIG(50, 50), TPointIG(50, 50)},
        {"", false, TRectIG(0, 0, 100, 100), TPointIG(50, 50), TPointIG(50, 50)},
        {"50;x;50;70", false, TRectIG(0, 0, 100, 100), TPointIG(50, 50), TPointIG(50, 50)},
    };
    for (const CasoCoche& c : casos) {
        TPointIG a, b;
        Posicion_Coche(c.texto, c.apaisada, c.r, a, b);
        EXPECT_EQ(a.x, c.primero.x) << c.texto;
        EXPECT_EQ(a.y, c.primero.y) << c.texto;
        EXPECT_EQ(b.x, c.posicion.x) << c.texto;
        EXPECT_EQ(b.y, c.posicion.y) << c.texto;
    }
}

// The smaller of the two ratios sets the scale: 200 x 100 in 240 x 320 gives 1.2 and 3.2, so 240 x
// 120; 100 x 400 in 480 x 640 gives 4.8 and 1.6, so 160 x 640. Small pictures are thus enlarged,
// and a negative height, as top-down bitmaps have, counts by its size alone.
TEST(SplashPicture, FitsTheAreaKeepingItsAspect) {
    struct {
        int pw, ph, w, h, ancho, alto;
    } casos[] = {
        {200, 100, 240, 320, 240, 120},
        {200, 100, 320, 240, 320, 160},
        {200, -100, 240, 320, 240, 120},
        {100, 400, 480, 640, 160, 640},
    };
    for (const auto& c : casos) {
        int w = 0, h = 0;
        Ajuste_Imagen_Splash(c.pw, c.ph, c.w, c.h, w, h);
        EXPECT_EQ(w, c.ancho) << c.pw << "x" << c.ph << " in " << c.w << "x" << c.h;
        EXPECT_EQ(h, c.alto) << c.pw << "x" << c.ph << " in " << c.w << "x" << c.h;
    }
}

// The build draws one splash picture per screen shape; each must read back at its size and show
// more than its background.
TEST(SplashPicture, TheProgramFolderHoldsOneForEachScreenShape) {
    const struct {
        const char* nombre;
        int w, h;
    } casos[] = {{"pageSplashNormal", 480, 640}, {"pageSplashNormalSquare", 480, 480},
                 {"pageSplashNormalLandscape", 800, 480}};
    for (const auto& c : casos) {
        const std::string ruta = std::string(QUORV_DIST) + "/symbols/internal/" + c.nombre + ".cbmp";
        TDibIGformat d;
        DString error;
        ASSERT_TRUE(d.Lee(ruta.c_str(), &error)) << ruta << ": " << error.c_str();
        EXPECT_EQ(d.Width(), c.w) << c.nombre;
        EXPECT_EQ(d.AHeight(), c.h) << c.nombre;
        // The pin's white at the centre stands out of the green corner.
        const TColorIG esquina = d.GetPixel(2, 2), pin = d.GetPixel(c.w / 2, static_cast<int>(c.h * 0.44) +
                                                                                     static_cast<int>(std::min(c.w, c.h) * 0.08));
        // At 480 x 640 the pin is sampled at (240, 319): 281 for 0.44 of the height plus 38 for
        // 0.08 of the shorter side, each cut to a whole number.
        EXPECT_GT(esquina.Green(), esquina.Red()) << c.nombre;
        EXPECT_GT(pin.Green(), 240) << c.nombre;
        EXPECT_GT(pin.Blue(), 240) << c.nombre;
        EXPECT_GT(pin.Red(), 240) << c.nombre;
    }
}

TEST(CommandLine, OwnOptionsAreStrippedAndTheRestJoined) {
    TArgumentosZelnor a;
    std::string error;
    ASSERT_TRUE(Lee_Argumentos({"--root", "/opt/z", "--headless", "--screen", "800x480", "maps/a b.cjt", "--frames",
                                "out", "--frame-ms", "1000", "/UP", "--gps-replay", "drive.nmea:4", "--quit-after",
                                "2.5"},
                               a, error))
        << error;
    EXPECT_EQ(a.root, "/opt/z");
    EXPECT_TRUE(a.headless);
    EXPECT_EQ(a.ancho, 800);
    EXPECT_EQ(a.alto, 480);
    EXPECT_EQ(a.frames, "out");
    EXPECT_EQ(a.frame_ms, 1000);
    EXPECT_EQ(a.replay, "drive.nmea");
    EXPECT_DOUBLE_EQ(a.velocidad, 4.0);
    EXPECT_DOUBLE_EQ(a.quit_after, 2.5);
    // What is not an own option keeps its order; the path is quoted for its space, while /UP stays
    // bare.
    EXPECT_EQ(a.linea, "\"maps/a b.cjt\" /UP");

    TArgumentosZelnor b;
    ASSERT_TRUE(Lee_Argumentos({"--gps-replay", "/logs/drive.nmea"}, b, error));
    // Without a colon and a number the whole text is the file and the speed is 1; a frame time
    // that is not given is 200 ms.
    EXPECT_EQ(b.replay, "/logs/drive.nmea");
    EXPECT_DOUBLE_EQ(b.velocidad, 1.0);
    EXPECT_EQ(b.frame_ms, 200);
}

// A file named relative to the folder of the start is handed on by its whole name, as a second start
// hands it; what names no file there (a command, a link, a name not found) is left as written.
TEST(CommandLine, AFileNamedFromTheStartFolderGetsItsWholeName) {
    namespace fs = std::filesystem;
    const fs::path carpeta = fs::temp_directory_path() / ("quorv_linea_" + std::to_string(::getpid()));
    fs::create_directories(carpeta / "maps");
    { std::ofstream(carpeta / "maps" / "w s.cjt") << "VOID\n"; }
    const fs::path antes = fs::current_path();
    fs::current_path(carpeta);
    // Read back after the change, since the temporary folder's path may run through a symbolic
    // link and the expected names need the resolved one.
    const std::string raiz = fs::current_path().string();
    const struct {
        const char* argumento;
        std::string linea;
    } casos[] = {
        {"maps/w s.cjt", "\"" + raiz + "/maps/w s.cjt\""},
        {"./maps/w s.cjt", "\"" + raiz + "/maps/w s.cjt\""},
        {"maps/none.cjt", "maps/none.cjt"},
        {"/reloadkey", "/reloadkey"},
    };
    for (const auto& c : casos) {
        TArgumentosZelnor a;
        std::string error;
        // An ASSERT would leave the test here and skip the lines that restore the working folder,
        // which later tests in the process share.
        EXPECT_TRUE(Lee_Argumentos({c.argumento}, a, error)) << error;
        EXPECT_EQ(a.linea, c.linea) << c.argumento;
    }
    fs::current_path(antes);
    std::error_code ec;
    fs::remove_all(carpeta, ec);
}

// A navigation link, in any case of its scheme, is the start-up text and no file of the command line;
// what only looks like one is a file.
TEST(CommandLine, ANavigationLinkIsTheStartUpTextBesideTheFiles) {
    const struct {
        std::vector<std::string> args;
        const char* linea;
        const char* texto;
    } casos[] = {
        {{"zelnor://navigateto/?lat=43.7&lon=7.4"}, "", "zelnor://navigateto/?lat=43.7&lon=7.4"},
        {{"/w.cjt", "ZELNOR://NavigateTo/?lat=43.7&lon=7.4", "--headless"}, "/w.cjt",
         "ZELNOR://NavigateTo/?lat=43.7&lon=7.4"},
        {{"zelnor:/x.gpx"}, "zelnor:/x.gpx", ""},
        {{"/zelnor://x"}, "/zelnor://x", ""},
    };
    for (const auto& c : casos) {
        TArgumentosZelnor a;
        std::string error;
        ASSERT_TRUE(Lee_Argumentos(c.args, a, error)) << error;
        EXPECT_EQ(a.linea, c.linea) << c.args[0];
        EXPECT_EQ(a.texto_inicio, c.texto) << c.args[0];
    }
}

// 10x10 is well formed but refused for its values, 1e3 is no plain whole number, a replay speed of
// 0 is refused, and --root lacks its value. The message must name the option at fault.
TEST(CommandLine, BadValuesAreRefusedWithTheirReason) {
    const std::vector<std::vector<std::string>> malos = {
        {"--screen", "480"},          {"--screen", "12ax640"},     {"--screen", "10x10"},
        {"--frame-ms", "0"},          {"--frame-ms", "-5"},        {"--frame-ms", "1e3"},
        {"--quit-after", "abc"},      {"--gps-replay", "d.nmea:0"}, {"--gps-replay", "d.nmea:x"},
        {"--root"},
    };
    for (const auto& m : malos) {
        TArgumentosZelnor a;
        std::string error;
        EXPECT_FALSE(Lee_Argumentos(m, a, error)) << m[0];
        EXPECT_NE(error.find(m[0]), std::string::npos) << error;
    }
}

// The GGA and RMC of 100000.000 make one fix of two sentences at 10 hours, 36,000,000 ms; the
// garbage line is dropped, and the GGA one second later opens the next fix. The day comes from the
// RMC's 180524, as a GGA carries no date, and is counted from 1 January 1970.
TEST(NmeaLog, FixesGroupTheSentencesOfOneTime) {
    const std::string f = std::string(QUORV_TEST_OUT) + "/app_log.nmea";
    std::filesystem::create_directories(QUORV_TEST_OUT);
    {
        std::ofstream o(f);
        o << "$GPGGA,100000.000,4124.81600,N,00206.36001,E,1,8,0,270.7,M,0,M,0,0*5B\r\n"
             "$GPRMC,100000.000,A,4124.81600,N,00206.36001,E,27.0,51.3,180524,000.0,E*6D\r\n"
             "garbage\r\n"
             "$GPGGA,100001.000,4124.82069,N,00206.36781,E,1,8,0,271.3,M,0,M,0,0*5A\r\n";
    }
    std::vector<TFixNMEA> fixes;
    int64_t dia = 0;
    std::string error;
    ASSERT_TRUE(Lee_Log_NMEA(f, fixes, dia, error)) << error;
    EXPECT_EQ(dia, 19861);  // 18 May 2024
    ASSERT_EQ(fixes.size(), 2u);
    EXPECT_EQ(fixes[0].ms, 10 * 3600000LL);
    EXPECT_EQ(fixes[0].frases.size(), 2u);
    EXPECT_EQ(fixes[1].ms - fixes[0].ms, 1000);
    EXPECT_FALSE(Lee_Log_NMEA(f + ".none", fixes, dia, error));
}

}  // namespace

namespace {

// Semicolons part the groups and commas the fields. Taking 7 from 1,7,3;7;9 empties the middle
// group, which gets 86, while an emptied first or last group stays empty, as in ;9. In 4;;5
// nothing is removed, so the empty middle stays. Whole numbers are compared, so 17 survives the
// removal of 7; repeats all go, and the x, which is no number, is dropped.
TEST(FieldList, RemovingAFieldKeepsTheGroupsAndFillsAnEmptiedMiddleOne) {
    const struct {
        const char* lista;
        int32_t b;
        const char* resultado;
    } casos[] = {
        {"1,7,3;7;9", 7, "1,3;86;9"}, {"17,3", 7, "17,3"},  {"17,3", 17, "3"},      {"17,3", 3, "17"},
        {"7;9", 7, ";9"},             {"9;7", 7, "9;"},     {"7,7,1", 7, "1"},      {"", 7, ""},
        {"1,x,2;3", 3, "1,2;"},       {"4;;5", 9, "4;;5"},  {"2147483647,1", 1, "2147483647"},
    };
    for (const auto& c : casos)
        EXPECT_STREQ(Quita_Campo_Lista(c.lista, c.b).c_str(), c.resultado) << c.lista << " without " << c.b;
}

}  // namespace
