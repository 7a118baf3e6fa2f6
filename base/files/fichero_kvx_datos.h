// TFicheroKVXdatos: a typed file whose content is a block of memory. Every typed operator, token
// and line reader of TFicheroKVX works on it unchanged; it is used to parse data already in memory
// and to serialise records into a growing buffer.
#pragma once
#include <cstdint>

#include "base/files/fichero_kvx.h"

class TFicheroKVXdatos : public TFicheroKVX {
  public:
    // A writable memory file: an owned buffer of 1,000 bytes that grows by need plus incremento.
    TFicheroKVXdatos(int flags, int incremento);
    // Over the caller's block, which is not owned and cannot be written.
    TFicheroKVXdatos(int flags, const void* datos, int longitud);
    ~TFicheroKVXdatos() override;

    char fgetc_dir() override;
    bool Posicionate(int pos) override;
    bool Posicionate64(int64_t pos) override;
    int PosActual() override;
    int64_t PosActual64() override;
    uint32_t FileSize() override { return static_cast<uint32_t>(longitud_); }
    int64_t FileSize64() override { return longitud_; }
    bool eof() override;
    bool PonTokenBin(const void* datos, int n, TMonitorProc* monitor = nullptr, int chunk = 0) override;
    bool LeeTokenBin(void* buffer, int n, TMonitorProc* monitor = nullptr, int chunk = 0) override;
    bool Abierto() const override { return true; }

    // Replaces the content; an owned block (from new[]) is freed by the memory file.
    void Set_Datos_Lectura(const void* datos, int longitud, bool propietario);
    // Hands the data to the caller, who frees it with delete[]; the memory file forgets it.
    char* Cierra_Retornando_Ptr(int& longitud);
    // The data and its length; the file becomes empty but keeps the buffer, so the pointer is
    // valid until the next write or the destruction.
    char* Vacia_Retornando_Ptr(int& longitud);
    void Vacia();
    void Rebobina();
    int Len() const { return longitud_; }
    int LenQueda() const { return longitud_ - posicion_; }
    char* cPtr() { return datos_ + posicion_; }

  protected:
    bool Tramo(const char*& datos, int64_t& n) override;
    void Toma(int64_t n) override { posicion_ += static_cast<int32_t>(n); }

  private:
    void ActuLenMax(int64_t necesario);
    void Libera();

    int32_t capacidad_ = 0;
    int32_t longitud_ = 0;
    int32_t posicion_ = 0;
    char* datos_ = nullptr;
    bool propietario_ = false;
    int32_t incremento_ = 0;
};
