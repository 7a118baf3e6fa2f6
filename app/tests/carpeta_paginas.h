// A program folder of its own for the page and control tests: the shipped symbols and the picture
// plug-in copied into a temporary folder, set as the program folder with the maps and the plug-ins
// started; and the way back.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "base/strings/dstring.h"
#include "maps/mapas_inicio.h"
#include "maps/plugins/plugins_inicio.h"
#include "platform/files.h"

inline bool Prepara_Carpeta_Paginas(const char* prefijo, std::string& carpeta, std::string& anterior) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(QUORV_TEST_OUT, ec);
    if (!plat::Crea_Carpeta_Temporal(QUORV_TEST_OUT, prefijo, carpeta)) return false;
    fs::copy(fs::path(QUORV_DIST) / "symbols", fs::path(carpeta) / "symbols", fs::copy_options::recursive, ec);
    // The picture reader is the program folder's plug-in.
    fs::copy(fs::path(QUORV_DIST) / "QuorvPlugIn_PNG.so", fs::path(carpeta) / "QuorvPlugIn_PNG.so", ec);
    anterior = plat::Carpeta_Programa();
    plat::Set_Carpeta_Programa(carpeta.c_str());
    Mapas_Inicia();
    DString errores;
    PlugIns_Inicia(errores);
    return true;
}

inline void Libera_Carpeta_Paginas(const std::string& carpeta, const std::string& anterior) {
    PlugIns_Libera();
    Mapas_Libera();
    plat::Set_Carpeta_Programa(anterior.c_str());
    std::error_code ec;
    std::filesystem::remove_all(carpeta, ec);
}

inline uint16_t Rgb565(uint32_t rgb) {
    const uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}
