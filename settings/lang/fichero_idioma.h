// TFicheroIdioma: the tokenizer of the language file "idioma.def", a UTF-16 little-endian text with
// its byte-order mark. One token is one physical line's content up to a comment (";" not behind a
// backslash); blank and comment-only lines carry none.
#pragma once
#include <cstdint>

#include "base/files/fichero_kvx.h"
#include "base/strings/dstring.h"

class TFicheroIdioma : public TFicheroKVX {
  public:
    // A token keeps at most this many characters; the rest of its line is read and dropped.
    static constexpr int kMaxToken = 1999;
    // An entry holds at most 33 language columns before its "FINIDIOMA".
    static constexpr int kMaxColumnas = 34;

    TFicheroIdioma();
    ~TFicheroIdioma() override;

    // Opens for binary reading and checks the mark; the error text is set on failure.
    bool Abre(const char* nombre, DString& error);
    // The next 16-bit character, 0 at the end of the data.
    char16_t Lee_Caracter();
    // The next token, converted into the text's code page (its own, else the global default).
    void Lee_Linea(DString& texto);
    // The next token cut at the first separator (of Separadores) outside double quotes; the rest is
    // pushed back. With the empty set of this reader it is the whole token.
    void Lee_Palabra(DString& texto);
    // The text of column c of the next entry (the first column when c is absent or empty).
    bool Lee_Textos(DString& texto, int columna, DString& error);
    // Pushes a token back: the next Lee_Linea delivers it unchanged.
    void Devuelve(const DString& token);

    // Tokens delivered since the file was opened (a pushed-back one counts again).
    int Tokens() const { return tokens_; }
    bool Unicode() const { return unicode_; }
    // The file has no data left and no token is pushed back.
    bool Fin() { return !hay_devuelto_ && eof(); }

  private:
    bool unicode_ = false;
    char16_t* buffer_;
    int32_t tokens_ = 0;
    DString devuelto_;
    bool hay_devuelto_ = false;
};
