// Storage back-ends of the typed file. A TFicheroKVX never touches the file system itself: it owns
// one back-end, created when it opens and deleted when it closes. Positions are absolute 64-bit
// offsets in the file the back-end opened.
#pragma once
#include <cstdint>
#include <cstdio>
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
    // True only when all n bytes were transferred.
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
    // Takes the bytes before the first stop byte (or the end), appending up to the limit to b;
    // returns how many were taken and the last of them in ultimo. 0 where reading byte by byte is
    // all the back-end offers.
    virtual int Lee_Tramo(const bool* parada, std::string& b, size_t limite, char& ultimo) {
        (void)parada, (void)b, (void)limite, (void)ultimo;
        return 0;
    }

  protected:
    // open(2) flags for the open flags of the file object; false for an invalid combination.
    static bool Calcula_Acces_y_Mode_win32(int flags, int& acceso);
};

// The name of a file as the host sees it: UTF-8 bytes, whatever the code page of the text.
std::string Nombre_Sistema(const DString& nombre);
// The reverse: a name from the host (UTF-8) as a text in the default code page.
DString Nombre_De_Sistema(const std::string& nombre);

// Plain files through C stdio streams.
class TFicheroKVX_stdio : public TFicheroKVX_Base {
  public:
    ~TFicheroKVX_stdio() override;
    bool Abre(const DString& nombre, const int* flags, DString* error) override;
    bool Cierra(DString* error) override;
    bool Abierto() const override { return f_ != nullptr; }
    bool Lee(void* buffer, int64_t n) override;
    bool Escribe(const void* datos, int64_t n) override;
    bool Posiciona(int64_t pos) override;
    bool Fin() const override { return !f_ || pos_ >= tam_; }
    int64_t Posicion() const override { return f_ ? pos_ : 0; }
    int64_t Tamano() const override { return f_ ? tam_ : -1; }
    void Flush() override;
    void* GetFilePointer() override { return f_; }
    bool Sincroniza() override;
    int Lee_Tramo(const bool* parada, std::string& b, size_t limite, char& ultimo) override;

  private:
    // C streams need a seek between a read and a write on an update stream.
    void Cambia_Sentido(int sentido);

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
    bool Fin() const override { return fd_ < 0 || pos_ >= tam_; }
    int64_t Posicion() const override { return fd_ >= 0 ? pos_ : 0; }
    int64_t Tamano() const override { return fd_ >= 0 ? tam_ : -1; }
    void SetEndOfFile() override;
    bool Sincroniza() override;

  private:
    int fd_ = -1;
    int64_t pos_ = 0;
    int64_t tam_ = 0;  // size at open, grown by our own writes
};
