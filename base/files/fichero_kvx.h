// TFicheroKVX: the one file object of the system. One interface over plain files (C streams or
// system calls), members of archives and containers, and memory (TFicheroKVXdatos); on top of the
// storage a text mode and a binary mode with the same typed operators, tokens and lines, byte-order
// marks, safe saving under a temporary name, a 64 KB read cache and a member window.
#pragma once
#include <cstdint>
#include <string>

#include "base/files/nom_fitx.h"
#include "base/strings/dstring.h"

// Open flags of Abre, combined as bits.
constexpr int ABRE_LECTURA = 0x0001;     // read an existing file
constexpr int ABRE_ESCRITURA = 0x0002;   // create or empty
constexpr int ABRE_ANYADIR = 0x0004;     // append; create when missing
constexpr int ABRE_TEXTO = 0x0008;       // typed values as text tokens; byte-order marks
constexpr int ABRE_BINARIO = 0x0010;     // typed values as little-endian binary
constexpr int ABRE_BAK_EXT = 0x0020;     // before writing, copy the old file to its name with extension BAK
constexpr int ABRE_VERSION = 0x0040;     // a 32-bit version follows the byte-order mark
constexpr int ABRE_ACTUALIZA = 0x0080;   // readable and writable
constexpr int ABRE_SEGURO = 0x0100;      // safe save: write under name + ".$$$", swap on close
constexpr int ABRE_BAK_ANYADE = 0x0200;  // before writing, copy the old file to name + ".BAK"
constexpr int ABRE_SISTEMA = 0x0400;     // system-call back-end with 64-bit positions
constexpr int ABRE_CACHE = 0x1000;       // system-call back-end; read cache when only reading
constexpr int ABRE_SIN_BOM = 0x4000;     // no byte-order mark when a text file is written
constexpr int ABRE_PRIVADO = 0x8000;     // written files (safe-save temporary and .BAK too) are 0600

class TFicheroKVX;
class TFicheroKVX_Base;
class TMonitorProc;
class TTemps;
class TDifTemps;
template <class T>
class Vector;

// The container hook: multi-file containers plug in here so that their members open like files.
class TVirtualFatMultipleFiles {
  public:
    virtual ~TVirtualFatMultipleFiles() = default;
    // Whether the name is a container this hook serves.
    virtual bool Smell(const char* nombre) = 0;
    // Finds a member in the container that the file has open: its window inside the container.
    virtual bool Lee_Posiciones(TFicheroKVX* fichero, const char* contenedor, const char* miembro,
                                int64_t& offset, int64_t& tamano, DString* error) = 0;
    // Makes the file read the member from an already open container; on false, fatal says whether
    // to give up or to let the file open the container itself and call Lee_Posiciones.
    virtual bool OpenCachedFile(const char* contenedor, const char* miembro, TFicheroKVX* fichero,
                                bool& fatal, DString* error) = 0;
    // A file that shared a container's back-end closed.
    virtual void CloseDuplicate(const char* contenedor) = 0;
    virtual bool Verifica_Existencia_Archivo_2(const char* nombre) = 0;
    // Lists the members of the container that the file has open, as names inside the container.
    virtual bool GetFileList(TFicheroKVX* fichero, const char* contenedor, Vector<TStringNomFitx>& lista) = 0;
};

// Makes the back-end that reads members of zip archives; none until archive reading is installed.
using TCreaBackendZip = TFicheroKVX_Base* (*)();
// Releases what the zip back-end keeps between files (its directory cache).
using TLiberaGlobalesZip = void (*)();

class TFicheroKVX {
  public:
    TFicheroKVX();
    // Opens at once; throws "Error al abrir archivo" when it cannot.
    TFicheroKVX(const char* nombre, int flags);
    virtual ~TFicheroKVX();
    TFicheroKVX(const TFicheroKVX&) = delete;
    TFicheroKVX& operator=(const TFicheroKVX&) = delete;

    // ---- storage operations, replaced by the memory file -------------------------------------
    // One byte past the pushed-back characters; 0 when nothing could be read.
    virtual char fgetc_dir();
    virtual bool Posicionate(int pos);
    virtual int PosActual();
    virtual int64_t PosActual64();
    virtual uint32_t FileSize();
    // True once the position reaches the size and no pushed-back character is left.
    virtual bool eof();
    virtual bool PonTokenBin(const void* datos, int n, TMonitorProc* monitor = nullptr, int chunk = 0);
    // True when all n bytes were read; otherwise the buffer is zero-filled and the position stays.
    virtual bool LeeTokenBin(void* buffer, int n, TMonitorProc* monitor = nullptr, int chunk = 0);

    // ---- life cycle ------------------------------------------------------------------------------
    bool Abre(const char* nombre, int flags, DString* error = nullptr);
    // Closes; a pending safe save is committed (commit true) or abandoned.
    bool CierraEx(bool commit, DString* error = nullptr);
    bool Cierra() { return CierraEx(true, nullptr); }
    virtual bool Abierto() const;
    bool IsFilePersistent() const { return !nombre_.IsEmpty(); }
    TStringNomFitx NomOriginal() const { return nombre_; }
    int Flags() const { return flags_; }
    bool Modo_Texto() const { return (flags_ & ABRE_TEXTO) != 0; }
    bool Modo_Binario() const { return (flags_ & ABRE_BINARIO) != 0; }
    // A write has failed since the file was opened (a safe save is then not committed).
    bool Error_Escritura() const { return error_escritura_; }
    // A typed read found no value, too few bytes or a length beyond the data since the file opened.
    bool Error_Lectura() const { return error_lectura_; }
    // Reading the storage failed other than at its end since the file opened (damaged compressed
    // data, a device error): from then on every read answers as at the end of the file, the end
    // test is true and Error_Lectura is set too.
    bool Error_Datos() const { return error_datos_; }
    // The message of that failure ("Error reading <name>: <what failed>"), empty while there is none.
    const DString& Texto_Error_Datos() const { return texto_error_datos_; }

    // ---- positions (relative to the member window when one is set) ------------------------------
    // Pushed-back characters are dropped: they belong to the old position.
    virtual bool Posicionate64(int64_t pos);
    virtual int64_t FileSize64();
    void Skip(int64_t n);
    void Skip(int n) { Skip(static_cast<int64_t>(n)); }
    void SetOffsets(int64_t offset, int64_t tamano);
    void Flush();
    void SetEndOfFile();
    void SetCache(bool on);
    bool Cache_Activa() const { return cache_ != nullptr; }

    // ---- raw blocks ------------------------------------------------------------------------------
    bool LeeBytes(void* buffer, int n, TMonitorProc* monitor = nullptr, int chunk = 0) {
        return LeeTokenBin(buffer, n, monitor, chunk);
    }
    bool GuardaBytes(const void* datos, int n, TMonitorProc* monitor = nullptr, int chunk = 0) {
        return PonTokenBin(datos, n, monitor, chunk);
    }
    bool LeeBytesPos(int64_t pos, void* buffer, int n);
    // Copies n bytes from the current position to the current position of another open file.
    bool CopyFileData(TFicheroKVX& destino, int64_t n, TMonitorProc* monitor = nullptr, bool grande = false);
    // Moves the bytes of [desde, fin) by a signed distance; fin below 0 means the file size.
    bool MoveBytesEnd(int64_t desde, int64_t distancia, int chunk, int64_t fin = -1);

    // ---- containers and sharing ------------------------------------------------------------------
    // Opens the member of a container; the name becomes the container's name, the result is the
    // member's offset inside it (-1 when no hook serves the name). The file stays open.
    int64_t GetMultipleFilePos(TStringNomFitx& nombre, int64_t& tamano);
    // The members of a container that the hook serves; false when none serves the name.
    static bool GetMultipleFileList(const char* contenedor, Vector<TStringNomFitx>& lista);
    // Shares the other file's back-end (not owned) under the given name; fails when this is open.
    bool CreateDuplicate(TFicheroKVX& otro, const char* nombre);
    // As CreateDuplicate, then the block (taken over, freed with delete[]) is the whole content.
    bool CreateDuplicateWithData(TFicheroKVX& otro, const char* nombre, char* datos, int longitud);

    static void SetContainerHook(TVirtualFatMultipleFiles* hook);
    static TVirtualFatMultipleFiles* GetContainerHook();
    static void SetCreadorZip(TCreaBackendZip creador, TLiberaGlobalesZip libera = nullptr);
    // The formats of "file not found" and "error writing" messages; "%s" stands for the name.
    static void SetErrMsgs(const char* no_encontrado, const char* escritura);
    // Sets the error text to the writing or not-found format applied to the name, then a blank
    // and the detail when one is given.
    static void ComposeStringError(DString* error, bool escritura, const char* nombre, const char* detalle);
    // At engine end: empties the zip back-end's directory cache.
    static void DeleteGlobals();

    // ---- typed values: text tokens or little-endian binary, as the file was opened --------------
    TFicheroKVX& operator<<(char v);
    TFicheroKVX& operator<<(unsigned char v);
    TFicheroKVX& operator<<(int16_t v);
    TFicheroKVX& operator<<(uint16_t v);
    TFicheroKVX& operator<<(int32_t v);
    TFicheroKVX& operator<<(uint32_t v);
    TFicheroKVX& operator<<(int64_t v);
    TFicheroKVX& operator<<(double v);
    TFicheroKVX& operator<<(float v);
    TFicheroKVX& operator<<(bool v);
    TFicheroKVX& operator<<(const char* v);
    TFicheroKVX& operator<<(const DString& v) { return *this << v.c_str(); }
    // Text: "24-DEC-2007 08:05:03". Binary: 28 bytes, a reserved word, five int32 fields and the
    // seconds as a float.
    TFicheroKVX& operator<<(const TTemps& v);
    TFicheroKVX& operator<<(const TDifTemps& v);

    TFicheroKVX& operator>>(char& v);
    TFicheroKVX& operator>>(unsigned char& v);
    TFicheroKVX& operator>>(int16_t& v);
    TFicheroKVX& operator>>(uint16_t& v);
    TFicheroKVX& operator>>(int32_t& v);
    TFicheroKVX& operator>>(uint32_t& v);
    TFicheroKVX& operator>>(int64_t& v);
    TFicheroKVX& operator>>(double& v);
    TFicheroKVX& operator>>(float& v);
    TFicheroKVX& operator>>(bool& v);
    // Text: the token is appended to the string. Binary: the string is replaced.
    TFicheroKVX& operator>>(DString& v);
    TFicheroKVX& operator>>(TTemps& v);
    TFicheroKVX& operator>>(TDifTemps& v);

    void SetVersion(uint32_t v);

    // ---- characters, tokens and lines -----------------------------------------------------------
    char fgetc();
    void Unget(char c);
    void Unget(const char* texto);
    // Reads characters while they belong to the set; the first other one is pushed back.
    void Skip(const char* conjunto);
    // Appends characters up to c (not included) or the end; true when c was found.
    bool Lee_Str_Hasta(DString& s, char c);
    bool Lee_Str_Hasta_alguno(DString& s, const char* conjunto, char& hallado);
    // The next non-empty line without comment (behind ';') and trailing blanks: its length, or -1
    // at the end of the file. Linea_Leida then gives its zero-based line number.
    int get_linea(DString& s, int maximo = 0);
    int Linea_Leida() const { return linea_leida_; }
    // One physical line, trimmed at both ends; false at the end of the file with nothing read.
    bool get_linea_CR(DString& s);
    int fprintf(const char* formato, ...) __attribute__((format(printf, 2, 3)));
    void Lee_Todo_Str(DString& s);
    bool Lee_BOM();
    void Guarda_BOM(int codepage);
    // Converts a text read from the file into the default code page when the file's differs.
    void TransformStrCodepage(DString& s) const;

    // ---- members used by the readers -------------------------------------------------------------
    char Separador = ' ';  // written after every text token; 0 writes nothing
    uint32_t Version = 0;
    int32_t Codepage_Fitx = -1;    // -1 unknown, 65001 UTF-8 mark, 0 UTF-16 mark, 1 no mark
    DString Separadores;           // input separators between tokens
    int32_t NumLinea = 0;          // line ends counted by get_linea
    bool Modo_Codificado = false;  // the content is stored scrambled (set by container readers)

  protected:
    // A character really read, or false at the end or on a failure (tells a 0 byte from the end).
    bool Lee_Caracter(char& c);
    // The bytes at the position that can be taken without a further transfer (the read cache, the
    // back-end's read-ahead, the memory file's block): false when there are none, with pushed-back
    // characters pending, at the end, or where the storage is read byte by byte.
    virtual bool Tramo(const char*& datos, int64_t& n);
    // Takes n of the bytes Tramo gave.
    virtual void Toma(int64_t n);
    // Reads a text token into s (appended); false when no token was found.
    bool get_dato_texto(DString& s);
    bool Legible_Texto() const;
    // Takes the bytes before the first stop byte that Tramo holds, appending up to the limit to b
    // (the rest is dropped); returns how many were taken and the last of them in ultimo.
    int Toma_Tramo(const bool* parada, std::string& b, size_t limite, char& ultimo);
    // Records the back-end's failure, once, in the file's error state.
    void Nota_Fallo();
    bool Escribe_Token(const char* texto, int n);
    // One line of get_linea read character by character, where it does not lie within one Tramo.
    // Returns its length, -1 at the end, -2 for a line with nothing to return.
    int Linea_Por_Caracteres(DString& s, int limite);
    // TransformStrCodepage for a text whose plainness is known; in line, as it runs once per line.
    void Aplica_Codepage(DString& s, bool ascii) const {
        if (Codepage_Fitx < 0 || s.IsEmpty()) return;
        const int global = GetCodepageGlobal();
        if (Codepage_Fitx == global) return;
        // Plain ASCII reads the same in every code page: only the tag changes.
        if (ascii)
            s.SetCodepage(global);
        else
            s.SetCodepage(Codepage_Fitx, global);
    }
    void Marca_Error_Escritura() { error_escritura_ = true; }

    int32_t anchura_longitud_ = 2;  // bytes of the length prefix of binary strings
    int32_t flags_ = 0;
    std::string pila_;  // pushed-back characters, top at the end
    bool error_lectura_ = false;
    bool error_datos_ = false;
    DString texto_error_datos_;

  private:
    // Tramo and Toma with the read cache served inline: the text readers call them once per token.
    bool Tramo_Rapido(const char*& datos, int64_t& n) {
        if (cache_ && pila_.empty() && cache_pos_ >= cache_ini_ && cache_pos_ < cache_fin_) {
            datos = cache_ + (cache_pos_ - cache_ini_);
            n = cache_fin_ - cache_pos_;
            return true;
        }
        return Tramo(datos, n);
    }
    void Toma_Rapido(int64_t n) {
        if (cache_)
            cache_pos_ += n;
        else
            Toma(n);
    }
    bool Lee_Backend(void* buffer, int64_t n);
    bool LoadCache(int64_t p);
    bool PosicionateCache(int64_t p);
    bool Lee_Cache(void* buffer, int n);
    bool Escribe_Cache(const void* datos, int n);
    bool Transfiere_Monitor(void* buffer, int n, TMonitorProc* monitor, int chunk, bool leer);
    // A window starts above 0; an empty member is a window of size 0, never the whole container.
    bool Ventana() const { return ventana_offset_ > 0; }
    int64_t Pos_Cruda() const;  // position without the pushed-back characters
    void Libera_Backend();

    TFicheroKVX_Base* backend_ = nullptr;
    char anterior_ = 0;  // previous character of get_linea
    bool seguro_pendiente_ = false;
    TStringNomFitx nombre_;
    int64_t ventana_offset_ = 0;
    int64_t ventana_tam_ = 0;
    bool duplicado_ = false;
    bool error_escritura_ = false;
    int32_t linea_leida_ = 0;
    DString token_;          // scratch text of the token readers
    std::string linea_;      // scratch of get_linea
    std::string tramo_;      // scratch of the token reader
    std::string sep_texto_;  // the separator set the table was built from
    bool sep_tabla_[256] = {};
    bool sep_listo_ = false;

    char* cache_ = nullptr;
    int64_t cache_tam_fichero_ = 0;
    int32_t cache_capacidad_ = 0;
    int64_t cache_pos_ = 0;
    int64_t cache_ini_ = 0, cache_fin_ = 0;
    int64_t cache_limite_ = 0;
    bool cache_fallo_ = false;
    bool cache_datos_ = false;  // the buffer is the whole content (CreateDuplicateWithData)
};
