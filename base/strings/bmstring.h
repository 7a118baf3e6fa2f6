// A Boyer-Moore pattern prepared once for repeated searches (DString::search).
#pragma once
#include <cstdint>

class BMString {
  public:
    BMString() = default;
    explicit BMString(const char* t) { Init(t); }
    ~BMString();
    // The tables belong to one pattern; copies would share them.
    BMString(const BMString&) = delete;
    BMString& operator=(const BMString&) = delete;

    // Prepares the pattern; the text is not copied and must outlive the pattern.
    void Init(const char* t);
    // First position of the pattern in the n bytes of the text, -1 when absent.
    int Busca(const char* texto, int n) const;

    int Longitud() const { return m_; }
    const char* Patron() const { return patron_; }
    int Salto(int i) const { return salto_[i]; }
    int Ultima(unsigned char b) const { return ultima_ ? ultima_[b] : -1; }

  private:
    void Libera();

    int32_t m_ = 0;
    const char* patron_ = nullptr;
    int32_t* salto_ = nullptr;   // one entry per pattern position
    int32_t* ultima_ = nullptr;  // last position of each byte value, the last byte left out
};
