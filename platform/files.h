// Files and folders. Names from the system may use '\' or '/' as separators and may differ in case
// from the names on disk (data files and skins were made for a case-blind file system): every call
// turns '\' into '/' and, where the exact name does not exist, matches each component without
// regard to case.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace plat {

// The host path for a system name: separators turned and, where the exact name is missing, each
// existing component found without regard to case. Components that exist nowhere stay as given,
// so the result also serves to create a file.
std::string Ruta_Sistema(const char* nombre);
// Forgets the remembered case-blind matches (after files were renamed behind our back).
void Olvida_Nombres();

// open(2) and fopen(3) on a system name. O_CLOEXEC is always added.
int Abre(const char* nombre, int flags, int modo = 0644);
FILE* Abre_Stream(const char* nombre, const char* modo);

struct TAtributos {
    bool carpeta = false;
    bool solo_lectura = false;  // no write bit for the owner
    bool oculto = false;        // a leading dot
    uint64_t tamano = 0;
    int64_t modificado = 0;     // seconds since 1970, UTC
    int64_t modificado_ns = 0;  // and nanoseconds within that second
    uint64_t identidad = 0;     // the file's own number: a file written anew under the name has another
    bool enlace = false;        // a symbolic link; the rest describes its target
};
bool Atributos(const char* nombre, TAtributos& a);
bool Existe(const char* nombre);
bool Es_Carpeta(const char* nombre);
// Read-only clears or restores the write bits; hidden is a name property and cannot be set here.
bool Set_Solo_Lectura(const char* nombre, bool solo_lectura);
// Readable and writable by its owner only (mode 0600), for files that hold settings or secrets.
bool Set_Solo_Propietario(const char* nombre);

bool Borra(const char* nombre);
// Moves without replacing: fails when the target exists.
bool Mueve(const char* de, const char* a);
// Renames over an existing target (atomic on one file system).
bool Reemplaza(const char* de, const char* a);
// Copies a file; with falla_si_existe an existing target makes it fail.
bool Copia(const char* de, const char* a, bool falla_si_existe);
bool Crea_Carpeta(const char* nombre);
bool Borra_Carpeta(const char* nombre);
// Flushes a file's data to disk.
bool Sincroniza(int fd);

// Free and total bytes of the file system that holds the name.
bool Espacio_Libre(const char* nombre, uint64_t& libre_usuario, uint64_t& total, uint64_t& libre_total);

struct TEntradaCarpeta {
    std::string nombre;  // the leaf name as on disk
    TAtributos atributos;
};
// The entries of a folder without "." and "..".
bool Lista_Carpeta(const char* carpeta, std::vector<TEntradaCarpeta>& entradas);
// A leaf name against a folder-search pattern as the device's file search takes it: '*' any run of
// characters (dots included), '?' one character, letters without regard to case; a trailing ".*"
// also matches names without extension, so "*.*" matches every name.
bool Coincide_Patron(const char* patron, const char* nombre);

// Creates a new empty file, exclusively and readable only by its owner, in the folder (which must
// exist), named prefijo, six unpredictable characters, then sufijo. The name made is returned.
bool Crea_Temporal(const char* carpeta, const char* prefijo, const char* sufijo, std::string& nombre);
// The same for a new folder (prefijo and six unpredictable characters), readable only by its owner.
bool Crea_Carpeta_Temporal(const char* carpeta, const char* prefijo, std::string& nombre);

// The program folder: the executable's folder, unless moved (tests move it). Ends without '/'.
std::string Carpeta_Programa();
void Set_Carpeta_Programa(const char* carpeta);

// errno of the last failed call of this thread, and its text.
int Ultimo_Error();
std::string Texto_Error(int codigo);

}  // namespace plat
