/*
 * Checks documents, folders and web addresses and hands them to xdg-open through one common
 * launcher. The argument travels as a single argv entry, so blanks or quotes in it are not
 * interpreted by a shell. A true result means that the process was started, not that anything was
 * shown.
 */
#include "platform/escritorio.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <strings.h>

#include <cerrno>
#include <cstdio>
#include <thread>
#include <vector>

extern char** environ;

namespace plat {

namespace {

bool Lanza_Xdg_Open(const std::string& argumento_original) {
    std::string programa = "xdg-open";
    std::string argumento = argumento_original;
    std::vector<char*> argv{programa.data(), argumento.data(), nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, programa.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    // The handler may stay up as long as the document is shown: the caller does not wait for it.
    std::thread([pid] {
        // Collects the ended child, which would otherwise stay a zombie; a wait cut short by a
        // signal is repeated.
        int estado = 0;
        while (::waitpid(pid, &estado, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

// The handler would run these rather than show them: launchers, scripts and program images (an
// emulator may be the handler of the latter).
bool Es_Ejecutable_Indirecto(const std::string& fichero) {
    static const char kDesktop[] = ".desktop";
    const size_t n = sizeof kDesktop - 1;
    if (fichero.size() >= n && ::strcasecmp(fichero.c_str() + fichero.size() - n, kDesktop) == 0) return true;
    std::FILE* f = std::fopen(fichero.c_str(), "rb");
    // A file that cannot be read cannot be judged, so it counts as executable and is refused.
    if (!f) return true;
    char inicio[4] = {0, 0, 0, 0};
    const size_t leidos = std::fread(inicio, 1, sizeof inicio, f);
    std::fclose(f);
    if (leidos >= 2 && inicio[0] == '#' && inicio[1] == '!') return true;
    if (leidos >= 2 && inicio[0] == 'M' && inicio[1] == 'Z') return true;
    return leidos == 4 && inicio[0] == 0x7F && inicio[1] == 'E' && inicio[2] == 'L' && inicio[3] == 'F';
}

}  // namespace

bool Abre_Documento(const std::string& fichero) {
    struct stat st {};
    if (::stat(fichero.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // One execute bit, whether of owner, group or others, is enough to refuse.
    if (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) return false;
    if (Es_Ejecutable_Indirecto(fichero)) return false;
    return Lanza_Xdg_Open(fichero);
}

bool Abre_Carpeta(const std::string& carpeta) {
    struct stat st {};
    if (::stat(carpeta.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    return Lanza_Xdg_Open(carpeta);
}

bool Abre_URL(const std::string& url) {
    const bool http = url.compare(0, 7, "http://") == 0 && url.size() > 7;
    const bool https = url.compare(0, 8, "https://") == 0 && url.size() > 8;
    if (!http && !https) return false;
    // The unsigned type matters: as signed char, UTF-8 bytes from 0x80 up would be negative and
    // fall under the blank test.
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7F) return false;
    return Lanza_Xdg_Open(url);
}

}  // namespace plat
