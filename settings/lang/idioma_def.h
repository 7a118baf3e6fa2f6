// The language definition: every text of the current language as sections of numbered lines, read
// from the language file "idioma.def" (TFicheroIdioma) or from its binary cache "idioma.fst".
//
// Threads: any thread may fetch texts while one thread reads another language. A reading fills new
// storage and publishes it when complete; the storage it replaces stays allocated until the
// definition (its sections) is destroyed, so a text fetched before a language change never dangles.
// Operations that change texts take the definition's writing lock.
#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/files/nom_fitx.h"
#include "base/strings/dstring.h"

class TFicheroIdioma;
class TIdiomaDef;

// One text.
class TIdiomaLinea {
  public:
    TIdiomaLinea() = default;
    explicit TIdiomaLinea(const char* texto) : texto_(texto) {}
    virtual ~TIdiomaLinea() = default;
    TIdiomaLinea(const TIdiomaLinea&) = delete;
    TIdiomaLinea& operator=(const TIdiomaLinea&) = delete;

    const char* cc_str() const { return texto_.c_str(); }
    operator const char*() const { return texto_.c_str(); }
    const DString& d_str() const { return texto_; }
    DString& d_str() { return texto_; }

    // Reads one entry: an optional label, then the columns up to "FINIDIOMA".
    bool Lee(TFicheroIdioma& f, int columna, DString& error);
    // Every occurrence of viejo becomes nuevo.
    void Sustituye(const char* viejo, const char* nuevo);
    // Resolves the variants "<d/text>" (sub-language d) and "<//text>" (the default).
    void Sustituye_SubIdioma(int primario, int secundario);

  private:
    DString texto_;
};

// The lines of a section as one reading left them, with the extras of the languages section.
struct TBloqueLineas {
    std::deque<TIdiomaLinea> lineas;
    // Languages section only.
    DString codigo{"eng"};
    int32_t codepage = 0;
    bool derecha_izquierda = false;
    DString teclado;           // UTF-8
    std::u16string teclado_u;  // its wide form, made when the block is published
};

class TIdiomaSeccion {
  public:
    TIdiomaSeccion(const char* titulo, char letra);
    virtual ~TIdiomaSeccion();
    TIdiomaSeccion(const TIdiomaSeccion&) = delete;
    TIdiomaSeccion& operator=(const TIdiomaSeccion&) = delete;

    // Reads the section's part of the file: title, "numero=" count and one entry per line.
    virtual bool Lee(TFicheroIdioma& f, int columna, bool anyade, DString& error);
    bool Lee_Titulo(TFicheroIdioma& f, DString& error);

    // The line's text; for a missing line the error is reported and the text is "_???_".
    const DString& operator[](int n) const;
    bool Existe(int n) const;
    int Numero_Lineas() const;
    // Replaces an existing line's text; a missing line is reported as by operator[].
    void Modifica_Linea(int n, const char* texto);
    // Marks every line's text with the code page.
    void SetCodepage(int cp);

    const char* Titulo() const { return titulo_.c_str(); }
    char Letra() const { return letra_; }
    void Set_Letra(char l) { letra_ = l; }
    TIdiomaDef* Owner() const { return owner_; }
    void Set_Owner(TIdiomaDef* d) { owner_ = d; }

    // ---- the steps of a reading (under the definition's writing lock) -------------------------
    // New storage for a reading: as many empty lines as the section holds now.
    void Prepara_Lectura();
    // The storage being filled; outside a reading, a copy of the current texts.
    TBloqueLineas& Escritura();
    bool En_Lectura() const { return nuevo_ != nullptr; }
    // Makes the filled storage current; the old one is kept until the section goes.
    void Publica();
    void Descarta();

  protected:
    void Error_Idioma(int n) const;
    const TBloqueLineas& Actual() const { return *actual_.load(std::memory_order_acquire); }
    // Runs f on the storage being filled, or on a copy that is published at once.
    template <class F>
    void Cambia(F&& f);

    DString titulo_;
    char letra_;
    TIdiomaDef* owner_ = nullptr;

  private:
    std::atomic<TBloqueLineas*> actual_;
    std::unique_ptr<TBloqueLineas> nuevo_;
    std::vector<std::unique_ptr<TBloqueLineas>> retirados_;
};

// Section A: one line per language holding the name shown in lists (empty for a hidden language).
class TIdiomaIdiomas : public TIdiomaSeccion {
  public:
    TIdiomaIdiomas();
    bool Lee(TFicheroIdioma& f, int columna, bool anyade, DString& error) override;
    // Hides every language whose character of the mask is not "1"; an empty mask hides none.
    void Activa_Idiomas(const char* mascara);

    DString Codigo() const { return Actual().codigo; }
    int Codepage() const { return Actual().codepage; }
    bool Derecha_Izquierda() const { return Actual().derecha_izquierda; }
    DString Teclado() const { return Actual().teclado; }
    // Empty when the language has no layouts of its own.
    const char16_t* Teclado_Unicode() const;

    // 0: none forced; else every text is held in this code page.
    int codepage_forzada = 0;
};

// Section B: the button words of dialogs.
class TIdiomaWindows : public TIdiomaSeccion {
  public:
    TIdiomaWindows();
    const DString& Aceptar() const { return (*this)[0]; }
    const DString& Cancelar() const { return (*this)[1]; }
    const DString& Nuevo() const { return (*this)[2]; }
    const DString& Modificar() const { return (*this)[3]; }
    const DString& Cerrar() const { return (*this)[4]; }
    const DString& Copiar() const { return (*this)[5]; }
    const DString& Eliminar() const { return (*this)[6]; }
    const DString& Si() const { return (*this)[7]; }
    const DString& No() const { return (*this)[8]; }
    const DString& Siguiente() const { return (*this)[9]; }
    const DString& Atras() const { return (*this)[10]; }
    const DString& Terminar() const { return (*this)[11]; }
    const DString& Parar() const { return (*this)[12]; }
    const DString& Explorar() const { return (*this)[13]; }
    const DString& Agregar() const { return (*this)[14]; }
    const DString& Quitar() const { return (*this)[15]; }
    const DString& SelectUnselect() const { return (*this)[16]; }
    static constexpr int kLineas = 17;
};

class TIdiomaPrinter : public TIdiomaSeccion {
  public:
    TIdiomaPrinter() : TIdiomaSeccion("Printer", 'C') {}
};

// Macro names and their values, applied to every line of a reading of the language file.
class TMacrosIdiomaDef {
  public:
    void Pon_Macro(const char* nombre, const char* valor);
    int Numero() const { return static_cast<int>(macros_.size()); }
    const DString& Nombre(int i) const { return macros_[i].first; }
    const DString& Valor(int i) const { return macros_[i].second; }

  private:
    std::vector<std::pair<DString, DString>> macros_;
};

// The first language error of a run is shown through this hook (the user interface installs it).
using TCajaMensajeIdioma = void (*)(void* ventana, const char* texto, const char* caption);

class TIdiomaDef {
  public:
    // References expand to this depth: a text whose references lead back to itself still returns.
    static constexpr int kMaxSustituciones = 64;
    static constexpr int kMaxLongitudSustituida = 32766;

    explicit TIdiomaDef(const char* fichero);
    virtual ~TIdiomaDef();
    TIdiomaDef(const TIdiomaDef&) = delete;
    TIdiomaDef& operator=(const TIdiomaDef&) = delete;

    // Stores the language and the two sub-languages; subclasses register sections and read.
    virtual bool Init2(int idioma, DString& error, int primario, int secundario);
    // Reads the texts into new storage (cache or file); Lee_Publica makes them current.
    virtual bool Lee(DString& error, bool anyade);
    virtual const char* NomCurtIdioma2(int idioma);
    virtual void Revisa_Macros(TMacrosIdiomaDef& macros);
    virtual void Error_Idioma(const char* mensaje);

    bool Loaded() const { return !secciones_.empty(); }
    // Forgets the registered sections (they are not deleted).
    void Fin();
    int Numero_Idiomas() const { return seccion_A.Numero_Lineas(); }
    const DString& Nombre_Idioma(int n) const { return seccion_A[n]; }
    int Idioma() const { return idioma_.load(); }
    // Reads another language; the texts of the current one stay when the reading fails.
    bool Cambia_Idioma(int idioma);
    bool Cambia_Idioma(int idioma, const char* mascara);
    bool IsRightToLeft() const { return seccion_A.Derecha_Izquierda(); }
    const char16_t* GetKeyboard() const;
    static const char16_t* GetStaticCountryKeyboard();

    // Replaces the references in place: "{", a section letter, a line number and "}"; "{#}" is the
    // language number.
    void Sustituye_Id_Idioma(DString& texto) const;
    // The text of the first reference, or null.
    const char* Sustituye_Id_Idioma_Fast(const char* texto) const;

    static void Set_hWnd(void* ventana);
    static void Set_Caja_Mensaje(TCajaMensajeIdioma caja);
    // A new run for the first-error box (tests).
    static void Reinicia_Error_Mostrado();

    void secciones_Anyade(TIdiomaSeccion& s);
    int Numero_Secciones() const { return static_cast<int>(secciones_.size()); }
    TIdiomaSeccion* Seccion(int i) const;
    TIdiomaSeccion* Seccion_Letra(char letra) const { return Seccion(letra - 'A'); }
    TIdiomaSeccion* Busca_Seccion(const char* titulo) const;

    const TStringNomFitx& Fichero() const { return fichero_; }
    // The cache "idioma.fst" in the application-data folder.
    static TStringNomFitx Nombre_Cache();

    std::recursive_mutex& Lock_Escritura() { return escritura_; }

    TIdiomaIdiomas seccion_A;

  protected:
    // Lee, then publishes what was read (also when only writing the cache failed).
    bool Lee_Publica(DString& error, bool anyade);
    bool Lee_Fast(bool sin_comprobar);
    bool Grava_Fast(DString& error);
    void Sustituye_Macros();
    void Sustituye_SubIdioma();
    void Prepara_Lectura();
    void Publica();
    void Descarta();

    std::vector<TIdiomaSeccion*> secciones_;
    int32_t primario_ = 0;
    int32_t secundario_ = -1;
    std::atomic<int32_t> idioma_{0};
    TStringNomFitx fichero_;
    // Set by Lee when the texts were read, even if the cache could not be written.
    bool textos_leidos_ = false;

  public:
    bool Textos_Leidos() const { return textos_leidos_; }

  protected:
    std::recursive_mutex escritura_;
};
