// A fresh temporary folder for each test, removed afterwards, with small file helpers.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

class CarpetaPrueba : public ::testing::Test {
  protected:
    void SetUp() override {
        // Must be a writable array, since mkdtemp replaces the X characters in place.
        char plantilla[] = "/tmp/quorv_prueba_XXXXXX";
        ASSERT_NE(mkdtemp(plantilla), nullptr);
        dir_ = plantilla;
    }
    void TearDown() override {
        // Write permission comes back first, because rm cannot empty a folder that a test left
        // read-only. The semicolon makes the checked status that of rm, whatever chmod returns.
        std::string cmd = "chmod -R u+w '" + dir_ + "' 2>/dev/null; rm -rf '" + dir_ + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    std::string Ruta(const std::string& rel) const { return dir_ + "/" + rel; }
    void Escribe(const std::string& ruta, const std::string& datos) const {
        std::ofstream(ruta, std::ios::binary) << datos;
    }
    // A file that cannot be opened gives "", the same as an empty one.
    static std::string Contenido(const std::string& ruta) {
        std::ifstream f(ruta, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
    // The content without a UTF-8 byte-order mark.
    static std::string Texto(const std::string& ruta) {
        // rfind with position 0 looks only at the start, so the same bytes further in are kept.
        std::string s = Contenido(ruta);
        return s.rfind("\xEF\xBB\xBF", 0) == 0 ? s.substr(3) : s;
    }
    std::string dir_;
};
