#include "platform/libreria.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/files.h"

namespace plat {

namespace {

thread_local std::string t_error;

bool Termina_En_Dll(const std::string& s) {
    if (s.size() < 4) return false;
    std::string e = s.substr(s.size() - 4);
    for (char& c : e) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return e == ".dll";
}

void* Abre(const std::string& ruta) {
    void* h = dlopen(ruta.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        const char* e = dlerror();
        t_error = e ? e : "";
    }
    return h;
}

}  // namespace

void* Libreria_Carga(const char* nombre) {
    t_error.clear();
    if (!nombre || !*nombre) {
        t_error = "empty library name";
        return nullptr;
    }
    std::string n(nombre);
    for (char& c : n)
        if (c == '\\') c = '/';
    if (Termina_En_Dll(n)) n = n.substr(0, n.size() - 4) + ".so";
    if (n.find('/') != std::string::npos) return Abre(Ruta_Sistema(n.c_str()));
    std::string en_programa = Carpeta_Programa() + "/" + n;
    if (Existe(en_programa.c_str())) return Abre(Ruta_Sistema(en_programa.c_str()));
    return Abre(n);
}

bool Libreria_Fiable(const char* ruta) {
    t_error.clear();
    struct stat st {};
    if (!ruta || ::stat(Ruta_Sistema(ruta).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        t_error = "not a regular file";
        return false;
    }
    if (st.st_uid != ::geteuid() && st.st_uid != 0) {
        t_error = "owned by another user";
        return false;
    }
    if (st.st_mode & (S_IWGRP | S_IWOTH)) {
        t_error = "writable by other users";
        return false;
    }
    return true;
}

void* Libreria_Funcion(void* libreria, const char* nombre) {
    t_error.clear();
    if (!libreria || !nombre) return nullptr;
    dlerror();
    void* f = dlsym(libreria, nombre);
    if (!f) {
        const char* e = dlerror();
        t_error = e ? e : "";
    }
    return f;
}

void Libreria_Libera(void* libreria) {
    if (libreria) dlclose(libreria);
}

std::vector<std::string> Librerias_Cargadas() {
    std::vector<std::string> r;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* datos) {
            if (info->dlpi_name && *info->dlpi_name)
                static_cast<std::vector<std::string>*>(datos)->emplace_back(info->dlpi_name);
            return 0;
        },
        &r);
    return r;
}

bool Libreria_Retiene(const char* ruta) {
    t_error.clear();
    if (!ruta || !*ruta) {
        t_error = "empty library name";
        return false;
    }
    // The handle is kept on purpose: with it the library's count never falls to zero.
    if (dlopen(ruta, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE)) return true;
    const char* e = dlerror();
    t_error = e ? e : "not loaded";
    return false;
}

const char* Libreria_Error() {
    return t_error.c_str();
}

}  // namespace plat
