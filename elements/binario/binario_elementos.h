// Binary element files: GPS elements as compact binary records. The file is a multi-file
// container whose member "main.data" holds the stream (a plain stream file reads the same): a
// header (magic, record version, four reserved floats, announced count, content kind, block size
// limit), then blocks of records compressed with zlib, each introduced by marker 2, and marker 1 at
// the end. Waypoint files (".bwpt") and track files (".btrk") share this framing; every record is
// read and written by its element's own stream operations.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "base/containers/vector_templates.h"
#include "base/files/fichero_kvx_datos.h"
#include "base/files/nom_fitx.h"
#include "base/strings/dstring.h"
#include "elements/model/fichero_stream_elemento.h"

class TElementoGPS;
class TEscritorBinarioElementos;

constexpr const char* kMagicBinarioElementos = "QuorvGPS.BWPT";
constexpr uint32_t kVersionBinarioElementos = 9;
constexpr const char* kMiembroBinarioElementos = "main.data";
// The most stored bytes one block may hold.
constexpr uint32_t kMaxBytesBloqueBinario = 300000;
// The writer's block size limit.
constexpr uint32_t kBloqueBinarioDefecto = 65536;
constexpr uint32_t kMarcaFinBinario = 1;
constexpr uint32_t kMarcaBloqueBinario = 2;
constexpr const char* kErrorBloqueBinario = "Error reading BWPT file";

// The stream record of a writer: the files its records name are kept in the writer's list.
class TFicheroStreamElementoGPS_BFP : public TFicheroStreamElementoGPS {
  public:
    TFicheroStreamElementoGPS_BFP(TFicheroKVX& f, TEscritorBinarioElementos* w)
        : TFicheroStreamElementoGPS(f), escritor(w) {}
    void Anota_Fichero(const char* nombre) override;
    TEscritorBinarioElementos* escritor;
};

// A record reader or writer working on the stream record of one record.
using FuncionRegistroBinario = std::function<bool(TFicheroStreamElementoGPS&)>;

class TLectorBinarioElementos {
  public:
    TLectorBinarioElementos() = default;
    ~TLectorBinarioElementos();
    TLectorBinarioElementos(const TLectorBinarioElementos&) = delete;
    TLectorBinarioElementos& operator=(const TLectorBinarioElementos&) = delete;

    // Opens the container's member "main.data", else the file itself.
    bool Abre(const TStringNomFitx& fichero, DString& error);
    // Reads and checks the stream header; the announced count goes to the caller.
    bool Lee_Cabecera(TElementoGPS* elemento, DString& error, uint32_t& cuenta);
    // Reads the next record into the element. False at the end (error empty) or on a failure.
    bool Lee_Elemento(TElementoGPS& elemento, DString& error);
    // The same for a record read by another reader (track points).
    bool Lee_Registro(const FuncionRegistroBinario& lector, DString& error);
    // Makes the next block current when none is; false at the end (error empty) or on a bad block.
    bool Siguiente_Bloque(DString& error);
    // Reads one block: 1 a block, 0 the end, -1 an error.
    int Lee_Bloque(char*& datos, int& tamano, int& registros);
    // One record of the current block was read; the last one ends the block.
    void Fin_Registro();
    // The bytes of the stream: for the room a reader reserves from the announced count.
    int64_t Tamano_Fichero();

    uint32_t version = 0;
    int registros_quedan = 0;
    uint32_t limite_bloque = 0;
    int tamano_bloque = 0;
    int datum = 0;
    TStringNomFitx nombre;

  private:
    void Libera_Bloque();
    char* bloque_ = nullptr;
    TFicheroKVXdatos* stream_bloque_ = nullptr;
    TFicheroKVX fichero_;
};

class TEscritorBinarioElementos {
  public:
    // Over a file open for writing in binary mode (not owned).
    TEscritorBinarioElementos(TFicheroKVX& f, uint32_t version = kVersionBinarioElementos,
                              uint32_t limite = kBloqueBinarioDefecto);
    ~TEscritorBinarioElementos();
    TEscritorBinarioElementos(const TEscritorBinarioElementos&) = delete;
    TEscritorBinarioElementos& operator=(const TEscritorBinarioElementos&) = delete;

    bool Escribe_Cabecera(uint32_t cuenta);
    bool Escribe_Elemento(TElementoGPS& elemento, DString& error);
    bool Escribe_Registro(const FuncionRegistroBinario& escritor, DString& error);
    // Writes the records as one block.
    bool Escribe_Bloque(const char* datos, int n, int registros);
    // The pending block and the end marker.
    bool Cierra();
    // The name is kept unless an equal one is already there.
    void Anota_Fichero(const char* nombre);

    uint32_t version;
    int pendientes_bytes = 0;
    std::string pendiente;
    int pendientes_registros = 0;
    uint32_t limite_bloque;
    int datum = 0;
    TFicheroKVX& fichero;
    VectorP<TStringNomFitx> adjuntos{10, 100, true};
};
