// What the engine's tests share: a recorder of the common log, a program folder moved for a case and
// the datums read afresh.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/services/servicios.h"
#include "geodesy/datums.h"
#include "platform/files.h"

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

// The program folder moved to another for the life of the object.
class TCarpetaProgramaPrueba {
  public:
    explicit TCarpetaProgramaPrueba(const std::string& carpeta) : anterior_(plat::Carpeta_Programa()) {
        plat::Set_Carpeta_Programa(carpeta.c_str());
    }
    ~TCarpetaProgramaPrueba() { plat::Set_Carpeta_Programa(anterior_.c_str()); }
    TCarpetaProgramaPrueba(const TCarpetaProgramaPrueba&) = delete;
    TCarpetaProgramaPrueba& operator=(const TCarpetaProgramaPrueba&) = delete;

  private:
    std::string anterior_;
};

// The program folder's datums, read afresh: the working datum of the positions a test converts.
inline void Carga_Datums_Prueba() {
    DString error;
    ListaDatums().Vacia();
    ASSERT_TRUE(ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error)) << error.c_str();
}
