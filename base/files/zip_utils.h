// Compression glue: blocks compressed and decompressed in memory with zlib, and the archive
// operations built on minizip (extracting, listing, searching and creating zip archives) and on
// zlib's gzip reader (unpacking tar.gz packs).
//
// Extraction never writes outside its target folder: a member named with "..", an absolute path
// or a drive is refused and said in the common log.
#pragma once
#include <cstdint>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "base/containers/vector_templates.h"
#include "base/files/nom_fitx.h"
#include "base/files/zip_kvx.h"
#include "base/strings/dstring.h"

class TMonitorProc;

// ---- blocks in memory ---------------------------------------------------------------------------
// Inflates a zlib block; the destination length is the room on entry and the data length on
// return, and stays as it was on failure.
bool Desenzipa_MEM_MEM(const void* origen, int32_t lon_origen, void* destino, int32_t& lon_destino);
// The same; the kind of block is not used.
bool Desenzipa_MEM_MEM_Tipo(int tipo, const void* origen, int32_t lon_origen, void* destino,
                            int32_t& lon_destino);
// Deflates a block into a new buffer (freed by the caller with delete[]); null on failure.
char* Enzipa_MEM_MEM(const void* origen, int32_t lon_origen, int32_t& lon_comprimida);
char* Enzipa_MEM_MEM_Tipo(int tipo, const void* origen, int32_t lon_origen, int32_t& lon_comprimida);

// ---- archives -----------------------------------------------------------------------------------
// Whether a member's name stays inside the folder it is extracted to: no "..", no absolute path,
// no drive.
bool Nombre_Miembro_Seguro(const char* nombre);

// Extracts one member (case-blind, either separator) to a file; with primero, the first entry
// when the member is missing. The data's CRC is checked.
bool Desenzipa_Fichero(const char* archivo, const char* miembro, const char* destino, bool primero);

// Extracts the member that a name designates into a temporary file, deleted on destruction.
//   "x\pack.zip!\dir\a.png": the member dir\a.png of x\pack.zip;
//   "icons\pack\x.bmp": the member x.bmp of icons\pack.zip (with probar_zip the ".zip" is added).
class TDesenzipaTemporal {
  public:
    TDesenzipaTemporal(const char* nombre, bool probar_zip, bool mantener_nombre, const char* carpeta);
    ~TDesenzipaTemporal();
    TDesenzipaTemporal(const TDesenzipaTemporal&) = delete;
    TDesenzipaTemporal& operator=(const TDesenzipaTemporal&) = delete;

    bool hecho = false;
    bool borrar = true;
    TStringNomFitx temporal;   // the extracted file
    TStringNomFitx resultado;  // the archive, a backslash and the member
    DString archivo_nombre;    // the archive's file name
};

// Calls the callback with every member of 1 to 999,999 bytes read whole into memory; the number
// of members passed.
using TFuncMiembroZip = void (*)(void* contexto, const char* archivo, const char* miembro, int32_t tamano,
                                 const char* datos);
int Recorre_Zip_Memoria(const char* archivo, void* contexto, TFuncMiembroZip funcion);
// Whether a non-empty member with the extension holds the text in its first 256,000 bytes.
bool Busca_Texto_En_Zip(const char* archivo, const char* extension, const char* texto);
// Appends the names of every entry, folders included.
bool Lista_Zip(const char* archivo, Vector<DString>& nombres);
// Creates under the folder every folder that the entries' paths need.
bool Crea_Carpetas_Zip(const char* carpeta, void* handle);
// Extracts every entry into the folder with progress; "Operation canceled" when the monitor asks
// to stop. A refused member is left out and makes the result false.
bool Desenzipa_Todo(const char* archivo, const char* carpeta, DString* error, TMonitorProc* monitor);
// Creates an archive of the files under the member names (the two lists pair up).
bool Enzipa_Ficheros(const char* archivo, const Vector<DString>& miembros, const Vector<DString>& fuentes);
// Creates an archive of the byte blocks under the member names, every member dated fecha, so that the
// same blocks give the same archive.
bool Enzipa_Memoria(const char* archivo, const std::vector<std::pair<std::string, std::string>>& miembros,
                    time_t fecha);
// Unpacks the regular files of a tar.gz stream into one folder, without their paths.
bool Desenzipa_TarGz(const char* archivo, const char* carpeta);
