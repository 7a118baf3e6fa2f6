// What the engine's tests share: a recorder of the common log, a program folder moved for a case and
// the datums read afresh.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "base/files/nom_fitx.h"
#include "base/services/servicios.h"
#include "geodesy/datums.h"
#include "platform/files.h"

class TElementoGPS;

// What the track animator told the viewer, in order: the callback's context is such a list.
struct TEventoAnimacion {
    TElementoGPS* evento;
    float velocidad;
};
inline void Anota_Evento_Animacion(void* contexto, TElementoGPS* evento, double, float velocidad) {
    static_cast<std::vector<TEventoAnimacion>*>(contexto)->push_back({evento, velocidad});
}

// Lines of the common log while it lives.
class TLogPrueba {
  public:
    TLogPrueba() {
        Lineas().clear();
        SetRegistraComun(&Anota);
    }
    ~TLogPrueba() { SetRegistraComun(nullptr); }
    TLogPrueba(const TLogPrueba&) = delete;
    TLogPrueba& operator=(const TLogPrueba&) = delete;
    static std::vector<std::string>& Lineas() {
        static std::vector<std::string> l;
        return l;
    }
    bool Contiene(const std::string& linea) const {
        for (const auto& l : Lineas())
            if (l == linea) return true;
        return false;
    }

  private:
    static void Anota(const char* texto, bool) { Lineas().push_back(texto ? texto : ""); }
};

// The program folder moved to another for the life of the object. The file names' own copy of it,
// which the first name built from it fixes, is unset on both ends, so that it follows the move and
// no case finds the folder of the one before.
class TCarpetaProgramaPrueba {
  public:
    explicit TCarpetaProgramaPrueba(const std::string& carpeta) : anterior_(plat::Carpeta_Programa()) {
        TStringNomFitx::Set_this_Path_Exe("");
        plat::Set_Carpeta_Programa(carpeta.c_str());
    }
    ~TCarpetaProgramaPrueba() {
        TStringNomFitx::Set_this_Path_Exe("");
        plat::Set_Carpeta_Programa(anterior_.c_str());
    }
    TCarpetaProgramaPrueba(const TCarpetaProgramaPrueba&) = delete;
    TCarpetaProgramaPrueba& operator=(const TCarpetaProgramaPrueba&) = delete;

  private:
    std::string anterior_;
};

// Puts the file names' program folder back to unset, as every case finds it, and the platform's
// back to the folder given: a case that fixed them leaves nothing behind for the next.
inline void Restaura_Carpeta_Exe(const std::string& programa) {
    TStringNomFitx::Set_this_Path_Exe("");
    plat::Set_Carpeta_Programa(programa.c_str());
}

// The program folder's datums, read afresh: the working datum of the positions a test converts.
inline void Carga_Datums_Prueba() {
    DString error;
    ListaDatums().Vacia();
    ASSERT_TRUE(ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error)) << error.c_str();
}

// A new folder below the tests' output with what the engine's start-up reads, copied from build/dist
// (the program's data, the skins, the executables and libraries the case does not name are left out,
// and so is the map catalogue a run of the program left there, which would hide maps built since);
// empty when it cannot be made.
inline std::string Copia_Programa_Prueba(const char* prefijo, const std::set<std::string>& omite) {
    namespace fs = std::filesystem;
    std::string t;
    std::error_code ec;
    fs::create_directories(QUORV_TEST_OUT, ec);
    if (!plat::Crea_Carpeta_Temporal(QUORV_TEST_OUT, prefijo, t)) return "";
    for (const auto& e : fs::directory_iterator(QUORV_DIST)) {
        const std::string n = e.path().filename().string();
        if (omite.count(n) || n == "indexmap.dat") continue;
        fs::copy(e.path(), fs::path(t) / n, fs::copy_options::recursive, ec);
    }
    return t;
}
