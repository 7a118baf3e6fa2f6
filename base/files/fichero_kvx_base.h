// Storage back-ends of the typed file. A TFicheroKVX never touches the file system itself: it owns
// one back-end, created when it opens and deleted when it closes. Positions are absolute 64-bit
// offsets in the file the back-end opened.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "base/strings/dstring.h"

class TFicheroKVX_Base {
  public:
    virtual ~TFicheroKVX_Base() = default;
    // flags points at the open flags of the file object (ABRE_*); the back-end writes its message
    // into the error text on failure.
    virtual bool Abre(const DString& nombre, const int* flags, DString* error) = 0;
    virtual bool Cierra(DString* error) = 0;
    virtual bool Abierto() const = 0;
    // True only when all n bytes were transferred. A read that fails other than at the end of the
    // data (damaged compressed data, a device error) sets the back-end's fault.
    virtual bool Lee(void* buffer, int64_t n) = 0;
    virtual bool Escribe(const void* datos, int64_t n) = 0;
    virtual bool Posiciona(int64_t pos) = 0;
    // True once the position reaches the size.
    virtual bool Fin() const = 0;
    virtual int64_t Posicion() const = 0;
    virtual int64_t Tamano() const = 0;
    virtual void Flush() {}
    virtual void* GetFilePointer() { return nullptr; }
    virtual void SetEndOfFile() {}
    // False when the data can only be read forwards (a compressed archive member).
    virtual bool AceptasRandomPos() const { return true; }
    // Writes everything buffered and makes the file's data durable on disk.
    virtual bool Sincroniza() { return true; }
    // The bytes read ahead at the position, the read-ahead filled first when it is empty: the
    // count, with their start in datos. 0 at the end, after a fault, or where the back-end reads
    // nothing ahead.
    virtual int64_t Anticipados(const char*& datos) {
        datos = nullptr;
        return 0;
    }
    // Takes n of the bytes Anticipados gave.
    virtual void Toma(int64_t n) { (void)n; }

    // A read failed other than at the end of the data; it stays so until the back-end is deleted,
    // and every later read fails.
    bool Fallo() const { return fallo_; }
    // What failed, for the message of the file object.
    const DString& Texto_Fallo() const { return texto_fallo_; }

  protected:
    void Marca_Fallo(const char* detalle);
    // open(2) flags for the open flags of the file object; false for an invalid combination.
    static bool Calcula_Acces_y_Mode_win32(int flags, int& acceso);

  private:
    bool fallo_ = false;
    DString texto_fallo_;
};

// The name of a file as the host sees it: UTF-8 bytes, whatever the code page of the text.
std::string Nombre_Sistema(const DString& nombre);
// The reverse: a name from the host (UTF-8) as a text in the default code page.
DString Nombre_De_Sistema(const std::string& nombre);

// Plain files through C stdio streams. Reading goes through a read-ahead of its own, so that text
// readers scan whole blocks; writing, and any seek outside the read-ahead, drop it.
class TFicheroKVX_stdio : public TFicheroKVX_Base {
  public:
    ~TFicheroKVX_stdio() override;
    bool Abre(const DString& nombre, const int* flags, DString* error) override;
    bool Cierra(DString* error) override;
    bool Abierto() const override { return f_ != nullptr; }
    bool Lee(void* buffer, int64_t n) override;
    bool Escribe(const void* datos, int64_t n) override;
    bool Posiciona(int64_t pos) override;
    bool Fin() const override { return !f_ || Fallo() || pos_ >= tam_; }
    int64_t Posicion() const override { return f_ ? pos_ : 0; }
    int64_t Tamano() const override { return f_ ? tam_ : -1; }
    void Flush() override;
    // The stream stands after the read-ahead, not at the position, while one is held.
    void* GetFilePointer() override { return f_; }
    bool Sincroniza() override;
    int64_t Anticipados(const char*& datos) override;
    void Toma(int64_t n) override { pos_ += n; }

  private:
    // C streams need a seek between a read and a write on an update stream.
    void Cambia_Sentido(int sentido);
    // Bytes of the read-ahead from the position on.
    int64_t Disponibles() const { return sentido_ == 1 && lec_n_ > 0 ? lec_base_ + lec_n_ - pos_ : 0; }
    // Reads the next block at the position into the read-ahead; false at the end or on a fault.
    bool Llena();

    static constexpr int kAnticipo = 32768;
    std::unique_ptr<char[]> lec_;
    int64_t lec_base_ = 0;  // file offset of the read-ahead's first byte; the stream stands at its end
    int64_t lec_n_ = 0;     // bytes held, 0 when there is no read-ahead
    FILE* f_ = nullptr;
    int64_t pos_ = 0;  // tracked, so that position and end tests need no system call
    int64_t tam_ = 0;
    bool anyadir_ = false;  // every write goes to the end
    int sentido_ = 0;       // 1 reading, 2 writing
};

// Plain files through the system's file calls, with 64-bit positions.
class TFicheroKVX_win64 : public TFicheroKVX_Base {
  public:
    ~TFicheroKVX_win64() override;
    bool Abre(const DString& nombre, const int* flags, DString* error) override;
    bool Cierra(DString* error) override;
    bool Abierto() const override { return fd_ >= 0; }
    bool Lee(void* buffer, int64_t n) override;
    bool Escribe(const void* datos, int64_t n) override;
    bool Posiciona(int64_t pos) override;
    bool Fin() const override { return fd_ < 0 || Fallo() || pos_ >= tam_; }
    int64_t Posicion() const override { return fd_ >= 0 ? pos_ : 0; }
    int64_t Tamano() const override { return fd_ >= 0 ? tam_ : -1; }
    void SetEndOfFile() override;
    bool Sincroniza() override;

  private:
    int fd_ = -1;
    int64_t pos_ = 0;
    int64_t tam_ = 0;  // size at open, grown by our own writes
};
