// The XML reader and writer. The reader is tolerant and fast rather than complete: elements,
// attributes, text, CDATA sections, processing instructions, comments and declarations, the
// predefined entities and numeric character references, and the document's code page from its
// declaration. No namespaces, no DTD processing, no validation; entities defined elsewhere are never
// fetched. Large documents can be streamed element by element through callbacks.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/files/fichero_kvx.h"
#include "base/monitors/monitor_proc.h"
#include "base/strings/dstring.h"
#include "base/xml/item_xml.h"

// Bytes read one at a time with push-back. The reader's core takes its characters here, filled in
// blocks from the typed file, rather than through the file's per-character calls.
class TEntradaXML {
  public:
    explicit TEntradaXML(const char* nombre) : nombre_(nombre ? nombre : "") {}
    virtual ~TEntradaXML() = default;

    // The next byte, or -1 at the end.
    int Getc() {
        if (npend_) return pend_[--npend_];
        if (p_ == fin_ && !Rellena()) return -1;
        return *p_++;
    }
    void Ungetc(int c) {
        if (c >= 0 && npend_ < kMaxPend) pend_[npend_++] = c;
    }
    int64_t Posicion() const { return base_ + (p_ - bloque_) - npend_; }
    // The unread bytes of the block, when no pushed-back byte comes before them: scans run over
    // them in place and then move past what they took.
    bool Tramo(const unsigned char*& p, const unsigned char*& fin) const {
        if (npend_) return false;
        p = p_;
        fin = fin_;
        return p < fin;
    }
    void Avanza(const unsigned char* p) { p_ = p; }
    virtual int64_t Tamanyo() const = 0;
    const DString& Nombre() const { return nombre_; }

  protected:
    // Makes bloque_..fin_ the next block; false at the end.
    virtual bool Rellena() = 0;
    const unsigned char* bloque_ = nullptr;
    const unsigned char* p_ = nullptr;
    const unsigned char* fin_ = nullptr;
    int64_t base_ = 0;  // file position of bloque_

  private:
    static constexpr int kMaxPend = 8;
    int pend_[kMaxPend];
    int npend_ = 0;
    DString nombre_;
};

// Where the writer puts its bytes.
class TSalidaXML {
  public:
    virtual ~TSalidaXML() = default;
    virtual bool Escribe(const char* bytes, int n) = 0;
    bool Escribe(const DString& s) { return Escribe(s.c_str(), s.strlen()); }
};

class TParserXML {
  public:
    // Called when an element's name has been read, before its attributes; returns the element's cookie.
    using FuncionInicio = int32_t (*)(void* usuario, int32_t cookie_padre, TItemXML* nodo);
    // Receives the attributes and completed children of an element whose cookie is non-zero. Leaving
    // 'libre' true lets the reader delete the node; clearing it hands the node over.
    using FuncionHecho = void (*)(void* usuario, int32_t cookie, TItemXML* nodo, bool& libre, int64_t pos_ini,
                                  int64_t pos_fin);
    // Told that an element with its own non-zero cookie has ended.
    using FuncionCierre = void (*)(void* usuario, int32_t cookie);

    // Deeper documents are refused: nesting is recursion here.
    static constexpr int kMaxProfundidad = 1000;

    TParserXML() = default;

    // The three are set together (or all null: the whole document becomes a tree).
    void Set_Callbacks(void* usuario, FuncionInicio inicio, FuncionHecho hecho, FuncionCierre cierre);
    void Set_Cabecera(bool escribir) { cabecera_ = escribir; }
    int Codepage() const { return codepage_; }

    bool Lee_Fichero(const char* nombre, TItemXML& raiz, DString* error, TMonitorProc* monitor = nullptr);
    bool Lee_Str(const DString& texto, TItemXML& raiz, DString* error, TMonitorProc* monitor = nullptr);
    // Reads the document's root element into the root node; processing instructions before it are
    // read and dropped, and the file is left just behind the root's end. A monitor gets the size,
    // then the position before each token, and its cancellation stops the read.
    bool Lee(TFicheroKVX& f, TItemXML& raiz, DString* error, TMonitorProc* monitor = nullptr);

    // Safe save: the old file stays until the new one is complete.
    bool Guarda_Fichero(const char* nombre, const TItemXML& raiz, DString* error);
    void Guarda_Str(const TItemXML& raiz, DString& texto);
    // The declaration line when the header flag is set, then the tree; false when a write failed.
    bool Escribe(TFicheroKVX& f, const TItemXML& raiz);

    // The code page of an encoding name; 0 when unknown.
    static int Lee_Codificacion(const char* nombre);

  private:
    struct TToken {
        DString texto;
        int64_t inicio = 0;
        bool cdata = false;
    };

    bool Lee(TEntradaXML& f, TItemXML& raiz, DString* error, TMonitorProc* monitor);
    bool Escribe(TSalidaXML& f, const TItemXML& raiz);
    bool Lee_Token(TEntradaXML& f, DString& tok, int modo, DString* error);
    bool Lee_Corchetes(TEntradaXML& f, DString& tok, DString* error);
    void Devuelve_Token(const char* tok, int64_t inicio);
    void Libera_Trabajo();
    bool Salta_Comentario(TEntradaXML& f, bool& era, DString* error);
    // An element's start; 'nombre_leido' is the name when the parent has already read "<" and it.
    bool Lee_Etiqueta(TEntradaXML& f, TItemXML& nodo, bool& vacio, DString* error, int32_t cookie_padre,
                      const DString* nombre_leido);
    bool Lee_Nombre(TEntradaXML& f, TItemXML& nodo, const DString& nombre, bool cdata, bool instruccion,
                    bool& vacio, DString* error, int32_t cookie_padre);
    bool Lee_Atributos(TEntradaXML& f, TItemXML& nodo, bool& vacio, DString* error);
    void Nuevo_Atributo(TItemXML& nodo, const char* nombre, const char* valor);
    bool Cierre_Directo(TEntradaXML& f, const DString& nombre);
    bool Lee_Item(TEntradaXML& f, TItemXML& nodo, DString* error, int32_t cookie_padre, int profundidad,
                  const DString* nombre_leido = nullptr);
    bool Salta_Declaracion(TEntradaXML& f, DString* error);
    bool Error_Fin(TEntradaXML& f, DString* error);
    bool Error_Sintaxis(TEntradaXML& f, int codigo, DString* error);
    void Escribe_Nodo(TSalidaXML& f, const TItemXML& nodo, int profundidad, bool& ok);

    void* usuario_ = nullptr;
    FuncionInicio inicio_ = nullptr;
    FuncionHecho hecho_ = nullptr;
    FuncionCierre cierre_ = nullptr;
    bool cabecera_ = true;
    TMonitorProc* monitor_ = nullptr;
    int codepage_ = 65001;
    // Tokens pushed back, the last one first out; the slots keep their texts' buffers.
    std::vector<TToken> pendientes_;
    size_t n_pendientes_ = 0;
    // Scratch texts of the token loops, kept for the whole read so that tokens cost no allocation.
    // No loop needs one of them across the read of a child element.
    DString tok_, sig_, nombre_, valor_, texto_;
    std::string palabra_;
    int64_t inicio_token_ = 0;  // where the last token read began
    bool cdata_ = false;        // the last token was the content of a CDATA section
};
