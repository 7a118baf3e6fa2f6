// The registry of code-page tables, loaded at start-up from the table files "codepage*.dat" in
// the folder "codepages" of the program folder, and the conversions and byte rules built on it.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/containers/vector_templates.h"
#include "base/strings/dstring.h"

// One loaded table.
struct TCodePageQuorv {
    static constexpr int kMaxEntradas = 641;
    int32_t codepage = 0;
    // Blocks of 128 entries in the Unicode table: 1 plain, 5 Arabic with contextual forms.
    int32_t tipo = 1;
    // Block 0: the character of the bytes 128 to 255; blocks 1 to 4 of an Arabic table: the
    // isolated, initial, medial and final forms of the letter of each byte.
    uint16_t unicode[kMaxEntradas] = {};
    unsigned char simplifica_laxa[256] = {};
    unsigned char simplifica_estricta[256] = {};
    unsigned char mayusculas[256] = {};
    unsigned char minusculas[256] = {};

    int Entradas() const { return 128 * tipo + 1; }
    // The byte of a character outside ASCII, -1 when the page has none: the byte of the last
    // table entry that holds it.
    int Byte_De(uint32_t c) const;
    // Builds the sorted index that Byte_De uses once the Unicode table is complete.
    void Indexa();

    // Characters with their bytes, sorted by character (empty until Indexa).
    struct TInverso {
        uint16_t caracter;
        uint8_t byte;
    };
    std::vector<TInverso> inverso;
    // The table decoder and encoder (the converters' convention, unicode.h).
    int Decodifica(const char* bytes, int n, char16_t* out, int out_units) const;
    int Codifica(const char16_t* u, int n, char* out, int out_bytes) const;
};

// Signature of the table files.
constexpr const char* FIRMA_CODEPAGE = "QuorvGPS-codepage table file";

class TRegistroCodePages {
  public:
    TRegistroCodePages();
    TRegistroCodePages(const TRegistroCodePages&) = delete;
    TRegistroCodePages& operator=(const TRegistroCodePages&) = delete;

    // Loads every "codepage*.dat" of the folder (by default "codepages" in the program folder);
    // a file that is rejected is left out. Returns the number of tables loaded.
    int Carga_CodePages();
    int Carga_CodePages(const char* carpeta);
    // Reads one table file into the entry; false (with a message) when it does not open or fails
    // a check.
    static bool Lee_Fichero_CodePage(TCodePageQuorv& e, const char* nombre, DString* error = nullptr);
    // The same from the bytes of a file.
    static bool Lee_Datos_CodePage(TCodePageQuorv& e, const unsigned char* datos, size_t n,
                                   DString* error = nullptr);

    // Index of the table of the code page, -1 when none; 0 and 1 mean 1252.
    int Busca(int cp) const;
    const TCodePageQuorv* Tabla(int cp) const;
    int Numero() const { return tablas_.Num_Elem(); }
    const TCodePageQuorv& operator[](int i) const { return tablas_[i]; }
    int Anyade(std::unique_ptr<TCodePageQuorv> t);
    void Elimina(int i);
    void Vacia();

    // Conversion chains: tables, the own UTF-8 codec, the system, then widening or narrowing.
    int CodePage_a_UTF16(int cp, const char* bytes, int n, char16_t* out, int out_units) const;
    int UTF16_a_CodePage(int cp, const char16_t* u, int n, char* out, int out_bytes) const;

    // Byte rules: the loaded table when there is one, else the built-in rule of the page.
    unsigned char Simplifica(unsigned char b, int cp, bool estricta) const;
    unsigned char Mayuscula(unsigned char b, int cp, bool extendida) const;
    unsigned char Minuscula(unsigned char b, int cp, bool extendida) const;

  private:
    void Olvida() const { recordado_.store(kNada, std::memory_order_relaxed); }
    static constexpr uint64_t kNada = ~uint64_t(0);

    // Owns its tables; growth step 10, base index 0.
    Vector<TCodePageQuorv> tablas_{0, 10, true};
    // The code page last looked up and its index, as one value so threads always see a pair.
    mutable std::atomic<uint64_t> recordado_{kNada};
};

// The global registry, present from library load.
TRegistroCodePages& RegistroCodePages();
// The start-up step: loads the tables of the program folder into the global registry.
int Carga_CodePages();
