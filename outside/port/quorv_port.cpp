/*
 * Turns a command line into an absolute UTF-8 path and hands it to the program instance already
 * running. The text is trimmed and unquoted first, then joined to the working folder, then
 * converted, and only then measured and sent. The receiver is found by a name built from a fixed
 * class and the folder this library was loaded from, so the library must lie in the program's own
 * folder. No state is kept between calls.
 */
#include "outside/port/quorv_port.h"

#include <dlfcn.h>
#include <iconv.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>

#include "platform/instancia.h"

namespace {

// The running instance's main-window class.
constexpr const char* kClase = "DOVUVOVUDAVOVURI";

// Checks lead bytes and the continuation bytes they call for; plain ASCII and an empty text pass.
bool Es_UTF8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t n;
        if (c < 0x80)
            n = 0;
        else if (c >= 0xC2 && c <= 0xDF)
            n = 1;
        else if ((c & 0xF0) == 0xE0)
            n = 2;
        else if (c >= 0xF0 && c <= 0xF4)
            n = 3;
        else
            return false;
        // A sequence cut off by the end of the text is refused before its missing bytes are read.
        if (i + n >= s.size()) return false;
        for (size_t k = 1; k <= n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n + 1;
    }
    return true;
}

bool A_UTF8(std::string& s) {
    if (Es_UTF8(s)) return true;
    iconv_t cd = iconv_open("UTF-8", "WINDOWS-1252");
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    // A Windows-1252 character takes at most three bytes in UTF-8, as the euro sign does, so the
    // output cannot run out of room.
    std::string out(s.size() * 3 + 4, '\0');
    char* in = s.data();
    size_t n_in = s.size();
    char* o = out.data();
    size_t n_out = out.size();
    const size_t r = iconv(cd, &in, &n_in, &o, &n_out);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1)) return false;
    out.resize(out.size() - n_out);
    s.swap(out);
    return true;
}

// The running instance's name: the class in the program folder, which is the folder this library
// was loaded from.
std::string Clase_Programa() {
    // The address of a function in this library lets dladdr name the file it came from; the
    // working folder stands in when that fails.
    Dl_info info{};
    std::string carpeta = ".";
    if (dladdr(reinterpret_cast<void*>(&QuorvGPSPort_OpenFile), &info) && info.dli_fname) {
        carpeta = info.dli_fname;
        const size_t barra = carpeta.find_last_of('/');
        carpeta = barra == std::string::npos ? "." : barra == 0 ? "/" : carpeta.substr(0, barra);
    }
    return plat::Clase_Carpeta(kClase, carpeta);
}

}  // namespace

int QuorvGPSPort_Init(void) {
    return 1;
}

int QuorvGPSPort_OpenFile(const char* linea) {
    if (!linea) return 0;
    std::string ruta(linea);
    while (!ruta.empty() && (ruta.back() == ' ' || ruta.back() == '\t')) ruta.pop_back();
    size_t i = 0;
    while (i < ruta.size() && (ruta[i] == ' ' || ruta[i] == '\t')) ++i;
    ruta.erase(0, i);
    // Blanks outside the quotes are already gone, those inside stay. A lone quote is too short for
    // the first branch, becomes empty in the second and answers 0.
    if (ruta.size() >= 2 && ruta.front() == '"' && ruta.back() == '"')
        ruta = ruta.substr(1, ruta.size() - 2);
    else if (!ruta.empty() && ruta.front() == '"')
        ruta.erase(0, 1);
    if (ruta.empty()) return 0;
    if (ruta[0] != '/') {
        char cwd[PATH_MAX];
        if (!getcwd(cwd, sizeof cwd)) return 0;
        ruta = std::string(cwd) + (std::strcmp(cwd, "/") == 0 ? "" : "/") + ruta;
    }
    if (!A_UTF8(ruta) || ruta.size() > PATH_MAX) return 0;
    plat::TTramaInstancia t;
    t.tipo = plat::TRAMA_ABRE_FICHERO;
    t.datos = ruta;
    std::string error;
    return plat::Envia_Tramas_Instancia(Clase_Programa().c_str(), {t}, error) ? 1 : 0;
}
