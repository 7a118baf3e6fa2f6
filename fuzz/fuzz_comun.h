// What every fuzz target shares: the base and graphics libraries started once, the common log kept
// quiet, and one temporary folder per process, removed at exit, where inputs become files the way
// real files arrive. Targets write nowhere else.
#pragma once
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "base/base_inicio.h"
#include "base/files/nom_fitx.h"
#include "base/services/servicios.h"
#include "graphics/graficos_inicio.h"

namespace fuzz {

namespace detalle {
inline void Sin_Log(const char*, bool) {}

inline std::string& Carpeta_Proceso() {
    static std::string carpeta;
    return carpeta;
}

inline void Borra_Carpeta() {
    std::error_code ec;
    if (!Carpeta_Proceso().empty()) std::filesystem::remove_all(Carpeta_Proceso(), ec);
}

constexpr const char* kPrefijo = "quorv_fuzz_";

// The folders of earlier runs that died before their exit handlers (a crash, a hang cut short):
// each name carries its process number, and a folder whose process is gone is removed.
inline void Borra_Huerfanas(const std::string& base) {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(base, ec)) {
        const std::string hoja = e.path().filename().string();
        if (hoja.rfind(kPrefijo, 0) != 0) continue;
        const long pid = std::strtol(hoja.c_str() + std::strlen(kPrefijo), nullptr, 10);
        if (pid <= 0 || pid == getpid() || kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        std::error_code e2;
        std::filesystem::remove_all(e.path(), e2);
    }
}
}  // namespace detalle

// Starts the libraries and makes the folder on the first call.
inline void Inicia() {
    static bool hecho = false;
    if (hecho) return;
    hecho = true;
    Base_Inicia();
    Graficos_Inicia();
    SetRegistraComun(detalle::Sin_Log);
    const char* tmp = std::getenv("TMPDIR");
    const std::string base = tmp && *tmp ? tmp : "/tmp";
    detalle::Borra_Huerfanas(base);
    std::string plantilla = base + "/" + detalle::kPrefijo + std::to_string(getpid()) + "_XXXXXX";
    if (!mkdtemp(plantilla.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    detalle::Carpeta_Proceso() = plantilla;
    std::atexit(detalle::Borra_Carpeta);
    // The program folder is the process folder too: tables and defaults files are read from there.
    TStringNomFitx::Set_this_Path_Exe((plantilla + "/Zelnor").c_str());
}

// The process's folder, without a trailing separator.
inline const std::string& Carpeta() {
    Inicia();
    return detalle::Carpeta_Proceso();
}

inline std::string Ruta(const std::string& hoja) {
    return Carpeta() + "/" + hoja;
}

// Writes the bytes to a file of the folder; its path.
inline std::string Escribe(const std::string& hoja, const uint8_t* datos, size_t n) {
    std::string ruta = Ruta(hoja);
    FILE* f = std::fopen(ruta.c_str(), "wb");
    if (!f || (n && std::fwrite(datos, 1, n, f) != n) || std::fclose(f) != 0) {
        std::perror(ruta.c_str());
        std::abort();
    }
    return ruta;
}

// Empties the folder (the folder itself stays), so that each input starts clean.
inline void Vacia() {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(Carpeta(), ec))
        std::filesystem::remove_all(e.path(), ec);
}

// Little-endian reading of the leading bytes that steer a target; zero past the end.
class TLectorBytes {
  public:
    TLectorBytes(const uint8_t* d, size_t n) : d_(d), n_(n) {}
    uint8_t Byte() { return p_ < n_ ? d_[p_++] : 0; }
    const uint8_t* Resto() const { return d_ + p_; }
    size_t Queda() const { return n_ - p_; }

  private:
    const uint8_t* d_;
    size_t n_;
    size_t p_ = 0;
};

}  // namespace fuzz
