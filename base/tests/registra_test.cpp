/*
 * Tests the log classes TRegistra and TRegistraGPS through the exact bytes they leave on disk. The
 * fixture fixes the clock and the time difference, so each stamp is known in advance, and gives
 * each test its own folder. A log writes only after Inicio. The later tests cover the process-wide
 * common log, its hook, the filter on communication errors and writing from several threads.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <thread>
#include <vector>

#include "base/dates/temps.h"
#include "base/files/nom_fitx.h"
#include "base/logs/registra.h"
#include "base/services/servicios.h"
#include "base/tests/carpeta_prueba.h"
#include "platform/clock.h"

namespace {

// The clock source works in milliseconds, hence the factor of 1000.
int64_t UtcFijo() {
    return static_cast<int64_t>(TTempsUTC(2007, 12, 24, 8, 5, 3).Segundos1970() * 1000);
}
// Local time one hour east of UTC.
const std::string kSello = "2007-12-24 09:05:03";
const std::string kBanner = std::string(64, '*') + "\r\n" + kSello + " Start\r\n";

class Registra : public CarpetaPrueba {
  protected:
    void SetUp() override {
        CarpetaPrueba::SetUp();
        plat::Set_Fuente_Hora_UTC(UtcFijo);
        // Seconds to add to local time to reach UTC: -3600 turns 08:05:03 UTC into the 09:05:03 of
        // kSello.
        Set_Diferencia_Horaria(-3600);
    }
    // Clock, time difference and folder are process-wide, so each goes back to its default before
    // the base fixture cleans up.
    void TearDown() override {
        plat::Set_Fuente_Hora_UTC(nullptr);
        Set_Diferencia_Horaria(0);
        TStringNomFitx::Set_this_Path_de_AppData("");
        // Tests that made a log of their own hand the common log back to the engine's.
        TRegistra::Set_Comun(RegistroGPS());
        CarpetaPrueba::TearDown();
    }
};

TEST_F(Registra, NothingIsWrittenBeforeTheStartThenTheBannerAndStampedEntries) {
    const std::string log = Ruta("diag.txt");
    // The flags as these tests show them: the first false adds the banner and the closing line,
    // the third true turns rotation off, and the last true allows numbered files.
    TRegistra r(log.c_str(), false, true, false, false);
    r.Escribe_Linea("early", true);
    struct stat st;
    EXPECT_NE(stat(log.c_str(), &st), 0);

    r.Inicio();
    r.Escribe_Linea("one", true);
    r.Set_Indentacion(2);
    // Two levels of indentation put six more spaces before the text than "one" has. Text sent with
    // << starts on a line of its own, without a stamp.
    r.Escribe("two", true) << "three";
    // The banner closes the file (it spans lines); the next entry reopens it with the marker.
    EXPECT_EQ(Texto(log), "\r\n*****\r\n" + kBanner + "\r\n*****\r\n" + kSello + "  one\r\n" + kSello +
                              "        two\r\nthree");
}

TEST_F(Registra, BareNamesGoToTheApplicationDataFolder) {
    TStringNomFitx::Set_this_Path_de_AppData(dir_.c_str());
    TRegistra r("placed.txt", true, false, false, false);
    r.Inicio();
    r.Escribe_Linea("x", false);
    EXPECT_EQ(Texto(Ruta("placed.txt")), "\r\nx");
    // The backup name swaps the extension for "OLD", in the same folder.
    EXPECT_EQ(r.Nombre_Old().d_str(), DString(Ruta("placed.OLD").c_str()));
}

TEST_F(Registra, AnEntryPastHalfAMegabyteRotatesToOld) {
    const std::string log = Ruta("r.txt");
    // Ten bytes short of 500,000, so the next entry crosses the limit. That entry still goes to
    // the old file, because rotation comes after the write, and the new log starts with a single
    // space.
    Escribe(log, std::string(499990, 'a'));
    Escribe(Ruta("r.OLD"), "previous");
    TRegistra r(log.c_str(), true, true, false, false);
    r.Inicio();
    r.Escribe_Linea("123456789012345678", false);  // 20 bytes with its CR LF: 500,010
    EXPECT_EQ(Contenido(Ruta("r.OLD")).size(), 500010u);
    EXPECT_EQ(Texto(log), " ");
    r.Escribe_Linea("next", false);
    EXPECT_EQ(Texto(log), " \r\nnext");

    // Without rotation the log just grows.
    const std::string fijo = Ruta("f.txt");
    Escribe(fijo, std::string(499990, 'a'));
    TRegistra sin(fijo.c_str(), true, true, true, false);
    sin.Inicio();
    sin.Escribe_Linea("123456789012345678", false);
    EXPECT_EQ(Contenido(fijo).size(), 500010u);
    struct stat st;
    EXPECT_NE(stat(Ruta("f.OLD").c_str(), &st), 0);
}

TEST_F(Registra, AFailedRotationIsReportedAndLoggingGoesOn) {
    const std::string log = Ruta("r.txt");
    Escribe(log, std::string(499990, 'a'));
    // An ".OLD" that is a folder with something in it can be neither deleted nor replaced.
    ASSERT_EQ(mkdir(Ruta("r.OLD").c_str(), 0755), 0);
    Escribe(Ruta("r.OLD/keep"), "k");
    TRegistra r(log.c_str(), true, true, false, false);
    r.Inicio();
    EXPECT_NO_THROW(r.Escribe_Linea("123456789012345678", false));
    EXPECT_NO_THROW(r.Escribe_Linea("second", false));
    EXPECT_NO_THROW(r.Escribe_Linea("third", false));
    std::string t = Texto(log);
    EXPECT_GT(t.size(), 500010u);
    EXPECT_NE(t.find("\r\n123456789012345678\r\n" + kSello + "  Log rotation failed: can't rename "),
              std::string::npos);
    // First and last position agree, so the message appears once although three entries met the
    // failure.
    EXPECT_EQ(t.find("Log rotation failed"), t.rfind("Log rotation failed"));  // told once
    EXPECT_EQ(t.substr(t.size() - 15), "\r\nsecond\r\nthird");

    // Once the way is clear the next entry rotates.
    ASSERT_EQ(std::system(("rm -rf '" + Ruta("r.OLD") + "'").c_str()), 0);
    r.Escribe_Linea("fourth", false);
    EXPECT_EQ(Texto(log), " ");
    // The old file holds the earlier text of t.size() bytes, then the entry that set off the
    // rotation.
    EXPECT_EQ(Texto(Ruta("r.OLD")).substr(t.size()), "\r\nfourth");
}

TEST_F(Registra, NumberedLogsFallBackToTheLastNumberedFile) {
    // The log's own name cannot be opened: a folder stands in its place.
    ASSERT_EQ(mkdir(Ruta("app.log").c_str(), 0755), 0);
    Escribe(Ruta("app-01.log"), "one");
    Escribe(Ruta("app-02.log"), "two");
    TRegistra r(Ruta("app.log").c_str(), true, true, false, true);
    r.Inicio();
    r.Escribe_Linea("a", false);
    r.Escribe_Linea("b", false);
    // The highest existing number is continued, not the first. When there is none, as with
    // "new.log" below, "-01" is created.
    EXPECT_EQ(Texto(Ruta("app-02.log")), "two\r\na\r\nb");
    EXPECT_EQ(Texto(Ruta("app-01.log")), "one");

    ASSERT_EQ(mkdir(Ruta("new.log").c_str(), 0755), 0);
    TRegistra n(Ruta("new.log").c_str(), true, true, false, true);
    n.Inicio();
    n.Escribe_Linea("c", false);
    EXPECT_EQ(Texto(Ruta("new-01.log")), "\r\nc");
}

TEST_F(Registra, TheClosingLineEndsAnOpenLog) {
    const std::string log = Ruta("c.txt");
    {
        // The inner scope matters: the destructor writes the closing line, so the file is read
        // only after it.
        TRegistra r(log.c_str(), false, true, false, false);
        r.Inicio();
        r.Escribe_Linea("single", false);
    }
    const std::string fin = "\r\nsingle\r\n" + kSello + "  fin\r\n";
    std::string t = Texto(log);
    ASSERT_GE(t.size(), fin.size());
    EXPECT_EQ(t.substr(t.size() - fin.size()), fin);
}

// ---- the common log -------------------------------------------------------------------------------

std::vector<std::string>* g_grabado = nullptr;
// The hook is a plain function without user data, so it reaches the vector through g_grabado,
// which must be set before it is installed.
void Graba(const char* t, bool) {
    g_grabado->push_back(t);
}

TEST_F(Registra, TheEngineLogIsTheCommonLogAndNeverOutlivesItself) {
    // Must come before the log is built, so that its file lands in the test folder.
    TStringNomFitx::Set_this_Path_de_AppData(dir_.c_str());
    const std::string log = Ruta("quorvgps_log.txt");
    {
        TRegistraGPS gps;
        EXPECT_EQ(TRegistra::Comun(), &gps);
        gps.Inicio();
        RegistraComun("through the hook", true);
        // A recorder installed as the hook goes first.
        std::vector<std::string> grabado;
        g_grabado = &grabado;
        SetRegistraComun(Graba);
        // With the hook installed the text goes to it instead of the file, as the last check
        // confirms.
        RegistraComun("recorded", false);
        SetRegistraComun(nullptr);
        EXPECT_EQ(grabado, std::vector<std::string>{"recorded"});
        // A later log does not displace the common one.
        TRegistra otro(Ruta("other.txt").c_str(), true, true, false, false);
        EXPECT_EQ(TRegistra::Comun(), &gps);
    }
    // The destructor withdraws the log as the common one, so the entry below has no destination
    // and is dropped.
    EXPECT_EQ(TRegistra::Comun(), nullptr);
    RegistraComun("after the end", true);
    std::string t = Texto(log);
    EXPECT_NE(t.find(kSello + "  through the hook"), std::string::npos);
    EXPECT_EQ(t.find("recorded"), std::string::npos);
    EXPECT_EQ(t.find("after the end"), std::string::npos);
}

TEST_F(Registra, CommunicationErrorsAreFilteredAndCapped) {
    TStringNomFitx::Set_this_Path_de_AppData(dir_.c_str());
    auto cuenta = [&](const std::string& texto) {
        std::string t = Texto(Ruta("quorvgps_log.txt"));
        int n = 0;
        for (size_t p = t.find(texto); p != std::string::npos; p = t.find(texto, p + 1)) ++n;
        return n;
    };
    {
        TRegistraGPS gps;
        gps.Inicio();
        // The same error twenty times in a row leaves one entry.
        for (int i = 0; i < 20; ++i) gps.Registra_Error_Comm("COM1", "timeout");
        gps.Registra_Error_Comm("", "ignored");
        gps.Registra_Error_Comm(nullptr, "ignored");
    }
    EXPECT_EQ(cuenta("COMM Error: COM1 timeout"), 1);
    EXPECT_EQ(cuenta("ignored"), 0);
    // Removes the first log, so the next count starts from zero.
    ASSERT_EQ(std::remove(Ruta("quorvgps_log.txt").c_str()), 0);
    {
        TRegistraGPS gps;
        gps.Inicio();
        // Different texts pass the repeat filter, so the limit acts instead: 0 to 18 are written,
        // and the twentieth, "19", is not.
        for (int i = 0; i < 20; ++i) gps.Registra_Error_Comm("COM1", std::to_string(i).c_str());
    }
    EXPECT_EQ(cuenta("COMM Error: COM1 "), 19);
    EXPECT_EQ(cuenta("COMM Error: COM1 19"), 0);
}

TEST_F(Registra, EntriesOfManyThreadsNeverInterleave) {
    const std::string log = Ruta("t.txt");
    TRegistra r(log.c_str(), true, true, false, false);
    r.Inicio();
    std::vector<std::thread> hilos;
    for (int h = 0; h < 4; ++h)
        hilos.emplace_back([&r, h] {
            std::string linea(40, static_cast<char>('a' + h));
            for (int i = 0; i < 300; ++i) r.Escribe_Linea(linea.c_str(), false);
        });
    for (auto& h : hilos) h.join();
    std::string t = Texto(log);
    // Each entry takes 2 bytes of CR LF plus 40 letters. The total of 50,400 stays far below the
    // rotation limit, so the whole output is in one file.
    ASSERT_EQ(t.size(), 4u * 300u * 42u);
    for (size_t p = 0; p < t.size(); p += 42) {
        ASSERT_EQ(t.substr(p, 2), "\r\n");
        // A block that mixes letters would mean that two threads wrote at once.
        EXPECT_EQ(t.substr(p + 2, 40), std::string(40, t[p + 2]));
    }
}

}  // namespace
