// The multi-file container: one file holding many named members (compiled skins "cskin", binary
// tracks "btrk", binary waypoints "bwpt", "hmap" packs). The reader plugs into the typed file as
// its container hook, so that "\skins\day.cskin\page.cpage" opens the member page.cpage.
//
// Format, little-endian:
//   0   26  "QuorvGPS File Packet file" and a zero byte
//   26  4   uint32 version: 1
//   30  8   int64 index offset (at least 10)
//   ... members, each: int64 size, uint32 name length, the name's bytes, size bytes of data
//   index: uint32 marker 0x5234AABB, uint32 count, then per entry the name as a binary string
//          (uint16 length, the bytes, a zero byte), int64 member offset, int64 member size.
// Member names keep their case; the index is searched without regard to case.
#pragma once
#include <cstdint>

#include "base/containers/vector_templates.h"
#include "base/files/fichero_kvx.h"
#include "base/files/nom_fitx.h"
#include "base/strings/dstring.h"

constexpr const char* MAGIC_ARCHIVO_MULTIPLE = "QuorvGPS File Packet file";
constexpr int LONG_MAGIC_ARCHIVO_MULTIPLE = 26;
constexpr uint32_t VERSION_ARCHIVO_MULTIPLE = 1;
constexpr uint32_t MARCA_INDICE_ARCHIVO_MULTIPLE = 0x5234AABB;
// Header of a member before its name: int64 size and uint32 name length.
constexpr int CABECERA_MIEMBRO_MULTIPLE = 12;

class TArchivoMultipleRead : public TVirtualFatMultipleFiles {
  public:
    struct TEntrada {
        DString nombre_may;  // the sort key
        DString nombre2;
        int64_t offset = 0;  // of the member's header
        int64_t tamano = 0;  // of the member's data

        bool operator<(const TEntrada& o) const {
            return std::strcmp(nombre_may.c_str(), o.nombre_may.c_str()) < 0;
        }
        bool operator>(const TEntrada& o) const {
            return std::strcmp(nombre_may.c_str(), o.nombre_may.c_str()) > 0;
        }
        bool operator==(const TEntrada& o) const {
            return std::strcmp(nombre_may.c_str(), o.nombre_may.c_str()) == 0;
        }
    };

    TArchivoMultipleRead() = default;
    ~TArchivoMultipleRead() override;

    // ---- the container hook ------------------------------------------------------------------------
    bool Smell(const char* nombre) override;
    bool Lee_Posiciones(TFicheroKVX* fichero, const char* contenedor, const char* miembro, int64_t& offset,
                        int64_t& tamano, DString* error) override;
    bool OpenCachedFile(const char* contenedor, const char* miembro, TFicheroKVX* fichero, bool& fatal,
                        DString* error) override;
    void CloseDuplicate(const char* contenedor) override;
    bool Verifica_Existencia_Archivo_2(const char* nombre) override;
    bool GetFileList(TFicheroKVX* fichero, const char* contenedor, Vector<TStringNomFitx>& lista) override;

    // ---- one container ----------------------------------------------------------------------------
    // Reads and checks the header and the index of the open file.
    bool Open(TFicheroKVX& fichero, DString* error = nullptr);
    // Opens the container file and reads it; on failure the file is closed.
    bool OpenMainCacheFile(const char* contenedor, DString* error = nullptr);
    // The member's data window; with a file, the member's header there is checked too.
    bool Calcula_Offsets(TFicheroKVX* fichero, const char* miembro, int64_t& offset, int64_t& tamano,
                         DString* error);
    // Closes the container file when it serves no member.
    bool CloseFile2();
    const TStringNomFitx& Get_nom_cache() const { return nom_cache_; }
    int Num_Entradas() const { return entradas_.Num_Elem(); }
    uint32_t Version() const { return version_; }

    // Closes and removes every cached container.
    static void Vacia_Cache();

  private:
    // Under the cache lock: the cached container of that name, opened and added when missing.
    static TArchivoMultipleRead* Busca_o_Anyade(const char* contenedor, DString* error);
    static TArchivoMultipleRead* Busca_En_Cache(const char* contenedor);

    int64_t index_offset_ = 0;
    VectorPO<TEntrada> entradas_{16, 64, true};
    TFicheroKVX fichero_;
    TStringNomFitx nom_cache_;
    int32_t duplicados_ = 0;
    int64_t pos_guardada_ = 0;
    uint32_t version_ = 0;
    std::string ruta_;   // the host path: one container, whatever the case of its name
    // The file as it was opened: a container rewritten at its path is read anew.
    uint64_t tamano_fichero_ = 0, identidad_ = 0;
    int64_t modificado_ = 0, modificado_ns_ = 0;
    bool Cambiado() const;
    uint64_t hilo_ = 0;  // the thread its served members belong to
};

// Installs itself as the typed file's container hook for its lifetime.
class TArchivoMultipleReadR : public TArchivoMultipleRead {
  public:
    TArchivoMultipleReadR();
    ~TArchivoMultipleReadR() override;
};

// The base library's start and release of the hook and of the opened-container cache.
void Crea_Hook_Contenedores();
void Libera_Hook_Contenedores();
