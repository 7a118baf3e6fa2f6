// Language tests: a fresh folder for each test that is also the application-data folder (where the
// cache goes), language files written as UTF-16LE from UTF-8 text, and recorders of the log and of
// the first-error box.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "base/files/fichero_kvx.h"
#include "base/files/nom_fitx.h"
#include "base/services/servicios.h"
#include "base/strings/dstring.h"
#include "base/strings/dustring.h"
#include "settings/lang/idioma_def.h"

// Gives each language test a temporary folder of its own and records what the code under test logs
// or shows. SetUp makes the folder, clears the recorders and installs them; TearDown removes the
// hooks, restores the global settings and deletes the folder. The recorders are static because the
// hooks are plain functions, and one mutex guards both lists, since tests may log from several
// threads. A derived SetUp has to call this one before it uses Ruta().
class IdiomaPrueba : public ::testing::Test {
  protected:
    void SetUp() override {
        // A writable array, because mkdtemp puts the final name in place of the X's.
        char plantilla[] = "/tmp/quorv_idioma_XXXXXX";
        ASSERT_NE(mkdtemp(plantilla), nullptr);
        dir_ = plantilla;
        TStringNomFitx::Set_this_Path_de_AppData(dir_.c_str());
        {
            // The lists outlive a single test, so the entries of the previous one must go before
            // the hooks are installed.
            std::lock_guard<std::mutex> l(Mtx());
            Log().clear();
            Cajas().clear();
        }
        SetRegistraComun(&Registra);
        TIdiomaDef::Set_Caja_Mensaje(&Caja);
        // The box appears for the first error, so without this reset an earlier test could keep it
        // from showing in this one.
        TIdiomaDef::Reinicia_Error_Mostrado();
        Config_Memoria_Vacia();
    }
    void TearDown() override {
        SetRegistraComun(nullptr);
        TIdiomaDef::Set_Caja_Mensaje(nullptr);
        TStringNomFitx::Set_this_Path_de_AppData("");
        TFicheroKVX::SetErrMsgs(nullptr, nullptr);
        SetCodepageGlobal(65001);
        Config_Memoria_Vacia();
        std::string cmd = "rm -rf '" + dir_ + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }

    std::string Ruta(const std::string& rel) const { return dir_ + "/" + rel; }
    std::string Cache() const { return Ruta("idioma.fst"); }

    // The UTF-8 text as a UTF-16LE file with its mark.
    static void Escribe_UTF16(const std::string& ruta, const std::string& utf8, bool bom = true) {
        // 65001 is the code page number of UTF-8.
        DUString u(utf8.c_str(), -1, 65001);
        std::ofstream f(ruta, std::ios::binary | std::ios::trunc);
        if (bom) f << '\xFF' << '\xFE';
        // Each unit goes out low byte first: U+20AC becomes AC 20. The loop ends at the first zero
        // unit, so text with embedded zeros has to go through Escribe.
        for (const char16_t* p = u.c_str(); *p; ++p)
            f.put(static_cast<char>(*p & 0xFF)).put(static_cast<char>(*p >> 8));
    }
    // Writes the bytes as given, including zeros and odd lengths, which the tests of malformed
    // files need.
    static void Escribe(const std::string& ruta, const std::string& datos) {
        std::ofstream(ruta, std::ios::binary | std::ios::trunc) << datos;
    }
    // A file that can't be opened gives an empty string, not an error.
    static std::string Contenido(const std::string& ruta) {
        std::ifstream f(ruta, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
    static std::string Fixture(const std::string& nombre) {
        return Contenido(std::string(QUORV_TEST_DATA) + "/idioma/" + nombre);
    }

    static bool Log_Contiene(const std::string& t) {
        std::lock_guard<std::mutex> l(Mtx());
        for (const std::string& s : Log())
            if (s.find(t) != std::string::npos) return true;
        return false;
    }
    static int Cuenta_Log(const std::string& t) {
        std::lock_guard<std::mutex> l(Mtx());
        int n = 0;
        for (const std::string& s : Log()) n += s.find(t) != std::string::npos;
        return n;
    }
    static void Vacia_Log() {
        std::lock_guard<std::mutex> l(Mtx());
        Log().clear();
    }
    static std::vector<std::string> Cajas_Mostradas() {
        std::lock_guard<std::mutex> l(Mtx());
        // Returns a copy made under the lock, so the caller can read it while other threads go on
        // recording.
        return Cajas();
    }

    std::string dir_;

  private:
    static std::mutex& Mtx() {
        static std::mutex m;
        return m;
    }
    static std::vector<std::string>& Log() {
        static std::vector<std::string> v;
        return v;
    }
    static std::vector<std::string>& Cajas() {
        static std::vector<std::string> v;
        return v;
    }
    static void Registra(const char* t, bool) {
        std::lock_guard<std::mutex> l(Mtx());
        Log().push_back(t);
    }
    static void Caja(void*, const char* t, const char* caption) {
        std::lock_guard<std::mutex> l(Mtx());
        // Stored as caption, colon and text, so a test can check both in one string.
        Cajas().push_back(std::string(caption) + ": " + t);
    }
};
