// A fresh program folder for each settings test: the settings file and its defaults live there, the
// registry file too, the clock is the test's and the common log is recorded.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "base/files/nom_fitx.h"
#include "base/services/servicios.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/registro.h"

namespace prueba_ajustes {

// The log, its mutex and the tick live in function statics, so the plain functions Registra and
// Fuente_Tick reach them without a fixture object. As the functions are inline, all test sources
// of one program share the same three objects.
inline std::mutex& Mtx_Log() {
    static std::mutex m;
    return m;
}
inline std::vector<std::string>& Log() {
    static std::vector<std::string> l;
    return l;
}
// Lines may come from several threads, so the append holds the mutex; the flag is ignored.
inline void Registra(const char* t, bool) {
    std::lock_guard<std::mutex> g(Mtx_Log());
    Log().push_back(t);
}
inline std::atomic<uint64_t>& Tick() {
    static std::atomic<uint64_t> t{0};
    return t;
}
inline uint64_t Fuente_Tick() {
    return Tick();
}

}  // namespace prueba_ajustes

// SetUp redirects process-wide state (program folder, registry file, tick source, log sink) to a
// new folder and TearDown puts it back, so tests of one process must run one after another.
// Derived fixtures that hold files there must let go of them before calling this TearDown.
class AjustesPrueba : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the six X, so this has to be a writable array.
        char plantilla[] = "/tmp/quorv_ajustes_XXXXXX";
        ASSERT_NE(mkdtemp(plantilla), nullptr);
        dir_ = plantilla;
        // Taken before the next line replaces it; TearDown restores it with "/x" added, since the
        // setter wants the path of a program file.
        programa_ = plat::Carpeta_Programa();
        TStringNomFitx::Set_this_Path_Exe((dir_ + "/Zelnor").c_str());
        plat::Registro_Set_Fichero((dir_ + "/registry.dat").c_str());
        prueba_ajustes::Tick() = 1000000;
        plat::Set_Fuente_Tick(prueba_ajustes::Fuente_Tick);
        {
            std::lock_guard<std::mutex> g(prueba_ajustes::Mtx_Log());
            prueba_ajustes::Log().clear();
        }
        SetRegistraComun(prueba_ajustes::Registra);
    }
    void TearDown() override {
        SetRegistraComun(nullptr);
        plat::Set_Fuente_Tick(nullptr);
        plat::Registro_Set_Fichero("");
        TStringNomFitx::Set_this_Path_Exe((programa_ + "/x").c_str());
        // Write permission comes back first, or rm could not empty a folder that a test made
        // read-only. The status checked is that of rm, the last command.
        std::string cmd = "chmod -R u+w '" + dir_ + "' 2>/dev/null; rm -rf '" + dir_ + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }

    std::string Ruta(const std::string& rel) const { return dir_ + "/" + rel; }
    void Escribe(const std::string& ruta, const std::string& datos) const {
        // The temporary stream closes at the end of the statement, so the data can be read back at
        // once.
        std::ofstream(ruta, std::ios::binary) << datos;
    }
    // A file that cannot be opened gives an empty string, the same as an empty file.
    static std::string Contenido(const std::string& ruta) {
        std::ifstream f(ruta, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
    // A fixture of tests/data with "@DIR@" standing for the program folder.
    std::string Fixture(const std::string& nombre) const {
        std::string s = Contenido(std::string(QUORV_TEST_DATA) + "/" + nombre);
        for (size_t p; (p = s.find("@DIR@")) != std::string::npos;) s.replace(p, 5, dir_);
        return s;
    }
    void Instala_Fixture(const std::string& nombre) const { Escribe(Ruta(nombre), Fixture(nombre)); }
    // A missing file gives 0, which cannot be told from a file with no permissions.
    static unsigned Modo(const std::string& ruta) {
        struct stat st;
        return stat(ruta.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
    }
    static std::string Todo_El_Log() {
        std::lock_guard<std::mutex> g(prueba_ajustes::Mtx_Log());
        std::string r;
        for (const std::string& l : prueba_ajustes::Log()) r += l + "\n";
        return r;
    }
    // The lines of a text split at CR LF.
    static std::vector<std::string> Lineas(const std::string& s) {
        std::vector<std::string> r;
        size_t i = 0;
        for (size_t p; (p = s.find("\r\n", i)) != std::string::npos; i = p + 2)
            r.push_back(s.substr(i, p - i));
        // Text after the last CR LF counts as a line, but a closing CR LF adds none: "a\r\nb\r\n"
        // gives "a" and "b".
        if (i < s.size()) r.push_back(s.substr(i));
        return r;
    }

    std::string dir_;
    std::string programa_;
};
