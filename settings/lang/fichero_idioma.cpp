#include "settings/lang/fichero_idioma.h"

#include <cstring>

TFicheroIdioma::TFicheroIdioma() : buffer_(new char16_t[kMaxToken + 1]) {
    Separadores = "";
}

TFicheroIdioma::~TFicheroIdioma() {
    delete[] buffer_;
    Cierra();
}

bool TFicheroIdioma::Abre(const char* nombre, DString& error) {
    unicode_ = false;
    tokens_ = 0;
    hay_devuelto_ = false;
    devuelto_ = "";
    TStringNomFitx n(nombre);
    if (!TFicheroKVX::Abre(nombre, ABRE_LECTURA | ABRE_BINARIO | ABRE_CACHE, nullptr)) {
        error = "File idioma.def not found!";
        error << n.nom_total();
        return false;
    }
    unsigned char bom[2] = {0, 0};
    bool leido = LeeTokenBin(bom, 2);
    if (!leido || bom[0] != 0xFF || bom[1] != 0xFE) {
        Cierra();
        error = "File idioma.def should be in unicode format";
        return false;
    }
    unicode_ = true;
    return true;
}

char16_t TFicheroIdioma::Lee_Caracter() {
    if (!unicode_) return static_cast<unsigned char>(fgetc_dir());
    // A byte-order mark inside the text (files joined together) is skipped once.
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        unsigned char b[2];
        if (!LeeTokenBin(b, 2)) {
            // A last odd byte is no character: it is consumed so that the end is reached.
            while (!eof()) fgetc_dir();
            return 0;
        }
        char16_t c = static_cast<char16_t>(b[0] | (b[1] << 8));
        if (vuelta == 0 && (c == 0xFEFF || c == 0xFFFE)) continue;
        return c;
    }
    return 0;
}

void TFicheroIdioma::Devuelve(const DString& token) {
    devuelto_ = token;
    hay_devuelto_ = true;
}

namespace {
bool Es_Blanco(char16_t c) {
    return c == 9 || c == 10 || c == 13 || c == 32;
}
}  // namespace

void TFicheroIdioma::Lee_Linea(DString& texto) {
    if (hay_devuelto_) {
        hay_devuelto_ = false;
        int cp = texto.f_codepageC();
        texto = devuelto_;
        if (cp) texto.SetCodepage(cp);
        devuelto_ = "";
        ++tokens_;
        return;
    }
    int n = 0;
    bool punto_coma = false;
    while (true) {
        char16_t c;
        do {
            c = Lee_Caracter();
            if (c == '@') c = Lee_Caracter();
        } while (Es_Blanco(c) && !eof());
        char16_t anterior = 0;
        while (true) {
            if (c == 10 || c == 13 || c == 0) break;
            if (c == ';') {
                if (anterior != '\\') {
                    punto_coma = true;
                    break;
                }
                // "\;" is a plain ";": it takes the place of the stored backslash.
                if (n > 0 && buffer_[n - 1] == '\\') buffer_[n - 1] = ';';
            } else if (n < kMaxToken) {
                buffer_[n++] = c;
            }
            if (eof()) break;
            anterior = c;
            c = Lee_Caracter();
        }
        if (punto_coma) {
            // The comment runs to the end of the physical line.
            char16_t d;
            do {
                d = Lee_Caracter();
            } while (d != 10 && d != 13 && !eof());
            punto_coma = false;
        }
        if (n > 0 || eof()) break;
    }
    buffer_[n] = 0;
    if (unicode_) {
        texto.Lee_Unicode(buffer_, n);
        if (n > 0 && buffer_[n - 1] == '"' && texto.Ultimo_Caracter() != '"') texto.Ultimo_Caracter() = '"';
    } else {
        DString t;
        for (int i = 0; i < n; ++i) t << static_cast<char>(buffer_[i] & 0xFF);
        int cp = texto.f_codepageC();
        texto = t;
        if (cp) texto.SetCodepage(cp);
    }
    // Trailing blanks and tabs go, never the first character.
    int len = texto.strlen();
    while (len > 1 && (texto[len - 1] == ' ' || texto[len - 1] == '\t')) --len;
    if (len < texto.strlen()) texto[len] = 0;
    if (texto == "VOID") texto = "";
    ++tokens_;
}

void TFicheroIdioma::Lee_Palabra(DString& texto) {
    Lee_Linea(texto);
    if (Separadores.IsEmpty()) return;
    int p = -1;
    bool comillas = false;
    for (int i = 0; i < texto.strlen(); ++i) {
        char c = texto[i];
        if (c == '"') comillas = !comillas;
        if (!comillas && std::strchr(Separadores.c_str(), c)) {
            p = i;
            break;
        }
    }
    if (p < 0) return;
    DString resto = texto.SubString(p + 1);
    texto[p] = 0;
    if (!resto.IsEmpty()) {
        Devuelve(resto);
        --tokens_;
    }
}

bool TFicheroIdioma::Lee_Textos(DString& texto, int columna, DString& error) {
    texto = "";
    DString primero;
    Lee_Linea(primero);
    DString token(primero);
    int cuenta = 0;
    while (token != "FINIDIOMA") {
        DString t(token);
        bool comillas = t.Saca_Comillas();
        if (!comillas && !t.IsEmpty()) {
            error = "Error en IDIOMA.DEF: Línea ";
            error << tokens_ << " '" << token << "' debería tener comillas. ¿Falta el FINIDIOMA?\r\n\r\n";
            // Twelve more tokens are read; the first seven show where the file went wrong.
            for (int i = 0; i < 12; ++i) {
                DString siguiente;
                Lee_Linea(siguiente);
                if (i < 7) {
                    if (i > 0) error << "\r\n";
                    error << siguiente;
                }
            }
            return false;
        }
        if (cuenta == columna) texto = t;
        Lee_Linea(token);
        if (++cuenta == kMaxColumnas) {
            error = "Error en IDIOMA: No hay FINIDIOMA";
            return false;
        }
    }
    if (texto.IsEmpty()) {
        texto = primero;
        texto.Saca_Comillas();
    }
    return true;
}
