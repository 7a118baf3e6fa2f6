/*
 * Holds three process-wide hooks and a register of memory blocks, and makes temporary files. The
 * hooks are atomic pointers that start null, so one thread may install them while others read, and
 * a reader must test what it gets. A picture block goes in through Registra, which draws a token
 * and builds the name; Resuelve parses that name back and looks the token up, and Quita drops it.
 * The map is shared under one mutex, while the parsing works on local data before the lock is
 * taken.
 */
#include "graphics/pictures/servicios_imagen.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <random>

#include <stdlib.h>
#include <unistd.h>

#include "base/services/servicios.h"
#include "graphics/pictures/grandes_bitmaps.h"
#include "platform/files.h"

namespace {

std::atomic<FuncionDescargaFichero> g_descarga{nullptr};
std::atomic<FuncionColoreaDem> g_colorea{nullptr};
std::atomic<TFuentesImagen*> g_fuentes{nullptr};

struct TBloqueRegistrado {
    const uint8_t* datos;
    int longitud;
};

// Plug-ins may resolve names on their own threads.
std::mutex g_cerrojo_registro;
std::map<uint64_t, TBloqueRegistrado> g_registro;

// Call with g_cerrojo_registro held: the static generator and the map are used here without a
// lock. Zero and tokens already registered are drawn again.
uint64_t Token_Nuevo() {
    static std::mt19937_64 generador{std::random_device{}()};
    uint64_t t;
    do t = generador();
    while (t == 0 || g_registro.count(t));
    return t;
}

// "rmap:" token "," length "." extension: the token and the length, or false.
bool Analiza_Nombre(const char* nombre, uint64_t& token, int& longitud) {
    if (!nombre || std::strncmp(nombre, "rmap:", 5) != 0) return false;
    char* fin = nullptr;
    const char* p = nombre + 5;
    // strtoull skips blanks and takes a sign, so the first character is checked by hand.
    if (!((*p >= '0' && *p <= '9') || (*p >= 'a' && *p <= 'f'))) return false;
    token = std::strtoull(p, &fin, 16);
    if (!fin || *fin != ',') return false;
    p = fin + 1;
    if (*p < '0' || *p > '9') return false;
    unsigned long long n = std::strtoull(p, &fin, 10);
    // The limit keeps the cast to int exact; a number too long for strtoull comes back as its
    // maximum and is refused here too.
    if (!fin || *fin != '.' || n > 0x7FFFFFFFull) return false;
    longitud = static_cast<int>(n);
    return true;
}

}  // namespace

void SetDescargaFichero(FuncionDescargaFichero f) { g_descarga.store(f); }
FuncionDescargaFichero DescargaFichero() { return g_descarga.load(); }
void SetColoreaDibDem(FuncionColoreaDem f) { g_colorea.store(f); }
FuncionColoreaDem ColoreaDibDem() { return g_colorea.load(); }
void SetFuentesImagen(TFuentesImagen* fuentes) { g_fuentes.store(fuentes); }
TFuentesImagen* FuentesImagen() { return g_fuentes.load(); }

std::string Crea_Fichero_Temporal(const char* extension) {
    std::string carpeta;
    DString c = Config_LeeString("Directorios", "Temporal", "");
    if (!c.IsEmpty() && plat::Es_Carpeta(c.c_str())) {
        carpeta = plat::Ruta_Sistema(c.c_str());
    } else {
        const char* t = std::getenv("TMPDIR");
        carpeta = (t && *t) ? t : "/tmp";
    }
    std::string sufijo;
    // Stops at the first other character, so no path separator enters the name: "tar.gz" gives
    // ".tar".
    for (const char* p = extension ? extension : ""; *p && sufijo.size() < 8; ++p) {
        char ch = *p;
        if (!((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9'))) break;
        sufijo += ch;
    }
    if (!sufijo.empty()) sufijo = "." + sufijo;
    std::string plantilla = carpeta + "/quorv_tmp_XXXXXX" + sufijo;
    // mkstemps replaces the X's in place and needs the suffix length to find them.
    int fd = mkstemps(plantilla.data(), static_cast<int>(sufijo.size()));
    if (fd < 0) return std::string();
    close(fd);
    return plantilla;
}

DString TRegistroMemoriaImagen::Registra(const uint8_t* datos, int longitud, const char* extension) {
    std::lock_guard<std::mutex> l(g_cerrojo_registro);
    uint64_t token = Token_Nuevo();
    // The map keeps the bare pointer, not a copy: the block must live until Quita.
    g_registro[token] = TBloqueRegistrado{datos, longitud};
    char texto[64];
    std::snprintf(texto, sizeof texto, "rmap:%016llx,%d.", static_cast<unsigned long long>(token), longitud);
    DString nombre(texto);
    nombre += extension;
    return nombre;
}

void TRegistroMemoriaImagen::Quita(const DString& nombre) {
    uint64_t token;
    int longitud;
    if (!Analiza_Nombre(nombre.c_str(), token, longitud)) return;
    std::lock_guard<std::mutex> l(g_cerrojo_registro);
    g_registro.erase(token);
}

bool TRegistroMemoriaImagen::Resuelve(const char* nombre, const uint8_t*& datos, int& longitud) {
    uint64_t token;
    int n;
    if (!Analiza_Nombre(nombre, token, n)) return false;
    std::lock_guard<std::mutex> l(g_cerrojo_registro);
    auto it = g_registro.find(token);
    // A known token with another length is refused, so the caller never gets a length that was not
    // registered.
    if (it == g_registro.end() || it->second.longitud != n) return false;
    datos = it->second.datos;
    longitud = n;
    return true;
}
