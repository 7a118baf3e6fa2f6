// Zip archives read as folders: the back-end of TFicheroKVX that reads one member of a zip, apk or
// kmz archive, and the cache of archive directories that makes opening a member of a large archive
// a binary search instead of a walk of its central directory.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/containers/vector_templates.h"
#include "base/files/fichero_kvx_base.h"
#include "base/files/nom_fitx.h"
#include "base/strings/dstring.h"

// The archive's extension is zip, apk or kmz (case-blind).
bool Es_Archivo_Zip(const char* nombre);

// Archives through the platform's file layer (case-blind names): minizip handles, null on failure.
void* Abre_Zip_Lectura(const DString& archivo);
void* Crea_Zip_Escritura(const DString& archivo);

// What the archive operations need of the current entry.
struct TInfoEntradaZip {
    uint64_t tamano = 0;  // uncompressed
    uint64_t comprimido = 0;
    uint32_t crc = 0;
    uint32_t metodo = 0;
    uint32_t flag = 0;
};
// The current entry's name as the program's text: UTF-8 when the archive marks it so, else the
// archive's code page of names converted to the global default. False when it cannot be read.
bool Lee_Entrada_Zip(void* handle, DString& nombre, TInfoEntradaZip* info = nullptr);
// Places the handle on the entry of that name (case-blind, either separator), walking the central
// directory; false when there is none.
bool Localiza_En_Zip(void* handle, const char* miembro);
// Whether an entry's sizes can be true of an archive file of the given size: a stored member is as
// long as its data, and deflate expands no byte into more than 1032.
bool Tamanos_Posibles_Zip(const TInfoEntradaZip& info, uint64_t tam_archivo);

// One archive's directory.
class TListaFileInZip3 {
  public:
    struct TFileInZip3 {
        DString nombre;              // as stored, '/'-separated
        DString nombre_may;          // the sort key
        int32_t entrada = 0;         // ordinal in the central directory, folder entries counted
        int64_t pos_directorio = 0;  // minizip's position of the entry's directory record

        bool operator<(const TFileInZip3& o) const {
            return std::strcmp(nombre_may.c_str(), o.nombre_may.c_str()) < 0;
        }
        bool operator>(const TFileInZip3& o) const {
            return std::strcmp(nombre_may.c_str(), o.nombre_may.c_str()) > 0;
        }
        bool operator==(const TFileInZip3& o) const {
            return std::strcmp(nombre_may.c_str(), o.nombre_may.c_str()) == 0;
        }
    };

    // Walks the central directory of the open archive; false when a record cannot be read.
    bool Lee(void* handle, const TStringNomFitx& archivo);
    // The slot of the member (case-blind, either separator), -1 when absent.
    int Busca(const char* miembro) const;
    // Entries in sorted order, then the folders; false after the last. The index advances by one.
    bool Siguiente_Entrada(int& indice, DString& nombre, bool& es_carpeta) const;
    const TFileInZip3& operator[](int i) const { return entradas[i]; }
    int Num_Entradas() const { return entradas.Num_Elem(); }

    TStringNomFitx archivo;  // the archive's host path
    VectorPO<TFileInZip3> entradas{64, 64, true};
    Vector<DString> carpetas{16, 16, true};
    // The file as it was read: a change on disk makes the directory stale.
    uint64_t tamano_fichero = 0;
    int64_t modificado = 0;
};

// The zip directory cache: created and released with the base library's global objects.
void Inicia_Cache_Zip();
void Libera_Cache_Zip();
// Creates the cache and installs the back-end in the typed file (which releases the cache).
void Instala_Backend_Zip();

// Whether the archive's directory is in the cache now.
bool Zip_En_Cache(const char* archivo);

// Whether the member named "archive.zip!\member" (or "archive.zip\member") exists.
bool Existe_En_Zip(const char* nombre);
// Listing of an archive: entries, then the folders that hold files; false after the last.
bool Lista_Entrada_Zip(const char* archivo, int& indice, DString& nombre, bool& es_carpeta);

// The back-end of zip members: reading only.
class TFicheroKVX_zip : public TFicheroKVX_Base {
  public:
    ~TFicheroKVX_zip() override;
    bool Abre(const DString& nombre, const int* flags, DString* error) override;
    bool Cierra(DString* error) override;
    bool Abierto() const override { return zip_ != nullptr; }
    bool Lee(void* buffer, int64_t n) override;
    bool Escribe(const void*, int64_t) override { return false; }
    bool Posiciona(int64_t pos) override;
    bool Fin() const override;
    int64_t Posicion() const override;
    int64_t Tamano() const override { return zip_ ? tamano_ : 0; }
    bool AceptasRandomPos() const override { return directo_ != nullptr; }

    static TFicheroKVX_Base* Crea() { return new TFicheroKVX_zip; }

  private:
    void* zip_ = nullptr;       // minizip's handle, placed on the member
    FILE* directo_ = nullptr;   // the archive file, once a stored member was positioned freely
    int64_t offset_datos_ = 0;  // where the member's bytes begin in the archive file
    bool intentado_ = false;    // the switch to direct reading was attempted
    bool guardado_ = false;     // stored without compression or encryption
    int64_t tamano_ = 0;
    int64_t pos_directo_ = 0;
    DString archivo_;
};
