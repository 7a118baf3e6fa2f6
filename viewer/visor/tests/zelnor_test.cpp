// The main program's job in a copy of the program folder, without a display: it exits 0 and leaves
// frames of the demo drive that pngcheck accepts and that differ from each other.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "engine/tests/prueba_engine.h"

namespace fs = std::filesystem;

namespace {

// Starts the built program once through the shell in a disposable folder and judges it from
// outside: by its exit status, the path it prints and the PNG files it leaves. Lee reads files as
// raw bytes, so it serves both the captured output and the comparison of frames.
std::string Lee(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(Zelnor, TheDemoDriveWithoutADisplayLeavesDifferentFramesThatPngcheckAccepts) {
    const std::string carpeta = Copia_Programa_Prueba(
        "zelnor_", {"skins", "ZelnorData", "quorv", "idioma.fst", "gps.ini", "quorvgps_log.txt", "frames"});
    ASSERT_FALSE(carpeta.empty());
    std::error_code ec;
    fs::create_directories(fs::path(carpeta) / "run", ec);
    // The variables change for the child alone. XDG_RUNTIME_DIR points at the new run folder, so
    // no socket of the user's session is found there.
    const std::string orden = "cd '" + carpeta + "' && env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR='" +
                              carpeta + "/run' ./Zelnor > salida.txt 2>&1";
    const int estado = std::system(orden.c_str());
    const std::string salida = Lee(fs::path(carpeta) / "salida.txt");
    // WEXITSTATUS has a meaning only after a normal exit, so this check comes first.
    ASSERT_TRUE(WIFEXITED(estado)) << salida;
    ASSERT_EQ(WEXITSTATUS(estado), 0) << salida;
    const fs::path frames = fs::path(carpeta) / "frames";
    EXPECT_NE(salida.find(frames.string()), std::string::npos) << salida;
    std::vector<fs::path> pngs;
    for (const auto& e : fs::directory_iterator(frames, ec))
        if (e.path().extension() == ".png") pngs.push_back(e.path());
    // A directory iterator promises no order; sorting gives front, second and back a fixed
    // meaning.
    std::sort(pngs.begin(), pngs.end());
    // 121 fixes, every fifth frame.
    ASSERT_EQ(pngs.size(), 24u);
    for (const fs::path& p : pngs) {
        const std::string c = "pngcheck -q '" + p.string() + "' > /dev/null";
        EXPECT_EQ(std::system(c.c_str()), 0) << c;
    }
    EXPECT_NE(Lee(pngs.front()), Lee(pngs[1]));
    EXPECT_NE(Lee(pngs.front()), Lee(pngs.back()));
    // A failed ASSERT returns earlier and leaves the folder on disk.
    fs::remove_all(carpeta, ec);
}
