/*
 * Keeps each ini file as one text plus an index of offsets into it, so that comments, blank lines
 * and order survive a save. Loading fills both through Lee_Texto and Lee_Linea; Busca turns a
 * section and key into the offsets of the value, which Lee_Valor cuts out and Escribe_Valor
 * replaces. Any edit of the text must be followed by a shift of the offsets behind it, or later
 * look-ups would read the wrong place. Public methods call one another with the lock held, so the
 * lock has to be re-entrant.
 */
#include "base/ini/ini_manager.h"

#include <cstring>
#include <string>

#include "base/files/fichero_kvx.h"
#include "base/files/fitx_utils.h"
#include "base/files/nom_fitx.h"
#include "platform/clock.h"

namespace {

constexpr const char* kMarcaEscape = "~esc~";
// Must equal the length of the mark, since both the comparison and the skip over it use this
// count.
constexpr int kLargoMarca = 5;

bool Es_Fin_Linea(char c) {
    return c == '\r' || c == '\n';
}
bool Es_Blanco(char c) {
    return c == ' ' || c == '\t';
}

// A value that would break its line (or could be taken for an escaped one) is written escaped.
DString Codifica(const char* v) {
    // A value that already begins with the mark must be escaped too, or reading would decode it.
    // Backslashes alone need nothing: a path such as C:\new is stored as it is, because Decodifica
    // leaves unmarked values untouched.
    bool escapa = std::strncmp(v, kMarcaEscape, kLargoMarca) == 0;
    for (const char* p = v; *p && !escapa; ++p) escapa = Es_Fin_Linea(*p);
    if (!escapa) return DString(v);
    DString r(kMarcaEscape);
    for (const char* p = v; *p; ++p) {
        if (*p == '\\')
            r << "\\\\";
        else if (*p == '\r')
            r << "\\r";
        else if (*p == '\n')
            r << "\\n";
        else
            r << *p;
    }
    return r;
}

DString Decodifica(const DString& crudo) {
    const char* v = crudo.c_str();
    if (std::strncmp(v, kMarcaEscape, kLargoMarca) != 0) return crudo;
    DString r;
    for (const char* p = v + kLargoMarca; *p; ++p) {
        // An unknown escape or a lone backslash at the end is kept literally; looking at p[1] is
        // valid there because it is the terminator.
        if (*p == '\\' && (p[1] == 'r' || p[1] == 'n' || p[1] == '\\')) {
            ++p;
            r << (*p == 'r' ? '\r' : *p == 'n' ? '\n' : '\\');
        } else {
            r << *p;
        }
    }
    return r;
}

// Offset of the end of the line starting at p: its first CR or LF, or the end of the text.
int Fin_De_Linea(const char* t, int p) {
    while (t[p] && !Es_Fin_Linea(t[p])) ++p;
    return p;
}

}  // namespace

// The interval counts from construction, so changes made in the first ten seconds wait.
TIniManager::TIniManager() : ultimo_guardado_ms_(plat::Tick_Ms64()) {}

TIniManager::~TIniManager() {
    // An exception leaving a destructor would end the program, so a failing last save is dropped
    // silently.
    try {
        Flush();
    } catch (...) {
    }
}

// Leaves the name, the memory mode and the time of the last save alone. Changes not yet flushed
// are lost here, so call Flush before opening again.
void TIniManager::Vacia() {
    abierto_ = false;
    sin_marca_ = false;
    secciones_.Vacia();
    texto_ = "";
    secciones_defecto_.Vacia();
    texto_defecto_ = "";
    modificado_ = false;
}

// Tells whether the settings file itself could be opened at load; it stays false when the text
// came from the alternative file or the file was just created.
bool TIniManager::Abierto() const {
    TCriticalSectionKVXEntra e(lock_);
    return abierto_;
}

bool TIniManager::Modificado() const {
    TCriticalSectionKVXEntra e(lock_);
    return modificado_;
}

DString TIniManager::Texto() const {
    TCriticalSectionKVXEntra e(lock_);
    return texto_;
}

// ---- loading ------------------------------------------------------------------------------------

bool TIniManager::Abre(const char* nombre, const char* alternativo) {
    TCriticalSectionKVXEntra e(lock_);
    en_memoria_ = false;
    return Abre_Texto(nombre, alternativo);
}

bool TIniManager::Abre_En_Memoria(const char* nombre) {
    TCriticalSectionKVXEntra e(lock_);
    // Set before loading, because Abre_Texto consults it before creating a missing file; it holds
    // until the next Abre.
    en_memoria_ = true;
    return Abre_Texto(nombre, nullptr);
}

bool TIniManager::Abre_Texto(const char* nombre, const char* alternativo) {
    Vacia();
    nombre_ = nombre ? nombre : "";
    TStringNomFitx defecto(nombre_);
    defecto.Cambia_Ext("default");
    defecto.Set_Path_Exe();

    TFicheroKVX fd;
    const bool hay_defecto = fd.Abre(defecto.nom_total(), ABRE_LECTURA | ABRE_TEXTO);
    TFicheroKVX f;
    abierto_ = !nombre_.IsEmpty() && f.Abre(nombre_.c_str(), ABRE_LECTURA | ABRE_TEXTO);
    if (!abierto_ && !nombre_.IsEmpty()) {
        if (alternativo && *alternativo && f.Abre(alternativo, ABRE_LECTURA | ABRE_TEXTO)) {
            // Saved under the settings name with the next save.
            modificado_ = true;
        } else if (!en_memoria_) {
            TFicheroKVX nuevo;
            if (nuevo.Abre(nombre_.c_str(), ABRE_ESCRITURA | ABRE_TEXTO | ABRE_PRIVADO)) nuevo.Cierra();
        }
    }
    // A file written without a byte-order mark is saved without one again while its text stays plain
    // ASCII, so that a changed value changes only its line; other text is held in UTF-8 and says so.
    sin_marca_ = f.Abierto() && f.Codepage_Fitx == 1 && f.FileSize64() > 0;
    // Cut line ends at the end of the file count as a change, so the shortened text reaches the
    // disk with the next save.
    if (f.Abierto() && Lee_Texto(f, texto_, secciones_)) modificado_ = true;
    // An unwritable settings place still gives the shipped defaults.
    if (hay_defecto) Lee_Texto(fd, texto_defecto_, secciones_defecto_);
    return true;
}

bool TIniManager::Borra_y_Abre(const char* nombre, const char* alternativo) {
    // Held across the deletion and the load, so no other thread can save the old text in between.
    TCriticalSectionKVXEntra e(lock_);
    TStringNomFitx n(nombre);
    if (TFitxUtils::Existe_Fichero(n)) TFitxUtils::Delete_File(n);
    return Abre(nombre, alternativo);
}

bool TIniManager::Lee_Texto(TFicheroKVX& f, DString& texto, Vector<TSeccionIni>& secciones) {
    DString todo;
    f.Lee_Todo_Str(todo);
    const char* in = todo.c_str();
    const int n = todo.strlen();
    std::string out;
    // The output is never longer than the input plus the final CR LF added below.
    out.reserve(static_cast<size_t>(n) + 2);
    bool cortado = false;
    for (int i = 0; i < n;) {
        int j = i;
        while (j < n && !Es_Fin_Linea(in[j])) ++j;
        if (j > i) {
            // Offsets refer to the output, which falls behind the input once a run of line ends
            // has been shortened.
            int inicio = static_cast<int>(out.size());
            out.append(in + i, static_cast<size_t>(j - i));
            Lee_Linea(out.c_str(), inicio, j - i, secciones);
        }
        int k = j;
        while (k < n && Es_Fin_Linea(in[k])) ++k;
        int run = k - j;
        // At most four line-end characters survive: four CR LF pairs become two, one ending the
        // line and one blank line. Only a cut at the end of the text is reported to the caller.
        if (run > 4) {
            if (k >= n) cortado = true;
            run = 4;
        }
        out.append(in + j, static_cast<size_t>(run));
        i = k;
    }
    // Escribe_Valor appends at the end of the text and relies on the last line being closed.
    if (!out.empty() && !Es_Fin_Linea(out.back())) out += "\r\n";
    texto = out.c_str();
    return cortado;
}

void TIniManager::Lee_Linea(const char* texto, int inicio, int largo, Vector<TSeccionIni>& secciones) {
    const char* l = texto + inicio;
    if (l[0] == ';') return;
    if (l[0] == '[') {
        const void* cierra = std::memchr(l + 1, ']', static_cast<size_t>(largo - 1));
        // A bracket never closed starts no section, so the keys below it go to the section before.
        if (!cierra) return;
        TSeccionIni s;
        s.nombre.strncpy(l + 1, static_cast<int>(static_cast<const char*>(cierra) - (l + 1)));
        s.inicio = inicio;
        secciones.Anyade(s);
        return;
    }
    // Lines before the first section belong to none.
    if (secciones.Num_Elem() > 0) secciones.Ultimo()->claves.push_back(inicio);
}

// ---- look-ups -----------------------------------------------------------------------------------

bool TIniManager::Busca(const DString& texto, const Vector<TSeccionIni>& secciones, const char* seccion,
                        const char* clave, int& seccion_hallada, int& linea, int& valor, int& fin_linea) {
    // On failure seccion_hallada still tells the two cases apart: -1 when the section is missing,
    // its index when only the key is. Escribe_Valor chooses its kind of insertion by it.
    seccion_hallada = -1;
    linea = -1;
    const char* t = texto.c_str();
    const size_t lc = std::strlen(clave);
    for (int i = 0; i < secciones.Num_Elem(); ++i) {
        const TSeccionIni& s = secciones[i];
        if (!(s.nombre == seccion)) continue;
        seccion_hallada = i;
        for (int32_t k : s.claves) {
            if (std::strncmp(t + k, clave, lc) != 0) continue;
            int p = k + static_cast<int>(lc);
            while (Es_Blanco(t[p])) ++p;
            // The comparison above matches a prefix, so a search for "Ancho" also stops at
            // "AnchoMax=3"; requiring '=' after optional blanks rejects it.
            if (t[p] != '=') continue;
            ++p;
            while (Es_Blanco(t[p])) ++p;
            linea = k;
            valor = p;
            fin_linea = Fin_De_Linea(t, p);
            return true;
        }
        // The first section of a name decides; a later one with the same name is not searched.
        return false;
    }
    return false;
}

// A key present with an empty value counts as found and hides the default. When neither text has
// the key, valor keeps what it held.
bool TIniManager::Lee_Valor(DString& valor, const char* seccion, const char* clave) {
    if (!seccion || !clave || !*clave) return false;
    TCriticalSectionKVXEntra e(lock_);
    int s, linea, v, fin;
    if (Busca(texto_, secciones_, seccion, clave, s, linea, v, fin)) {
        valor = Decodifica(texto_.Mid(v, fin - v));
        return true;
    }
    if (Busca(texto_defecto_, secciones_defecto_, seccion, clave, s, linea, v, fin)) {
        valor = Decodifica(texto_defecto_.Mid(v, fin - v));
        return true;
    }
    return false;
}

// ---- writing ------------------------------------------------------------------------------------

void TIniManager::Desplaza(int desde, int distancia) {
    if (distancia == 0) return;
    for (int i = 0; i < secciones_.Num_Elem(); ++i) {
        TSeccionIni& s = secciones_[i];
        if (s.inicio >= desde) s.inicio += distancia;
        for (int32_t& k : s.claves)
            if (k >= desde) k += distancia;
    }
}

void TIniManager::Escribe_Valor(const char* seccion, const char* clave, const char* valor) {
    if (!seccion || !clave || !*clave) return;
    // Names come from the program, but one that would break the file's structure is refused.
    for (const char* p = seccion; *p; ++p)
        if (Es_Fin_Linea(*p) || *p == ']') return;
    for (const char* p = clave; *p; ++p)
        if (Es_Fin_Linea(*p) || *p == '=') return;
    // Such a line would be read back as a section or a comment instead of a key.
    if (clave[0] == '[' || clave[0] == ';') return;

    TCriticalSectionKVXEntra e(lock_);
    DString linea_nueva(clave);
    linea_nueva << '=' << Codifica(valor ? valor : "") << "\r\n";
    int s, linea, v, fin;
    if (Busca(texto_, secciones_, seccion, clave, s, linea, v, fin)) {
        DString nuevo = Codifica(valor ? valor : "");
        // Writing the same value again neither marks the text as modified nor starts a save.
        if (texto_.Mid(v, fin - v) == nuevo && fin - v == nuevo.strlen()) return;
        const char* t = texto_.c_str();
        // The old line end is replaced too, whether CR LF, a single character or none, as
        // linea_nueva brings its own.
        int fin_total = fin;
        if (t[fin_total] == '\r' && t[fin_total + 1] == '\n')
            fin_total += 2;
        else if (Es_Fin_Linea(t[fin_total]))
            fin_total += 1;
        const int viejo = fin_total - linea;
        texto_.Elimina(linea, viejo);
        texto_.Inserta(linea_nueva.c_str(), linea);
        // Starts one past the line so that its own offset stays. Replacing "a=1" by "a=100" moves
        // all that follows by 2.
        Desplaza(linea + 1, linea_nueva.strlen() - viejo);
    } else if (s >= 0) {
        // A new key goes right before the next section's '[', or at the end of the text after the
        // last section.
        const bool hay_siguiente = s + 1 < secciones_.Num_Elem();
        const int pos = hay_siguiente ? secciones_[s + 1].inicio : texto_.strlen();
        texto_.Inserta(linea_nueva.c_str(), pos);
        Desplaza(pos, linea_nueva.strlen());
        // Added after the shift, which would otherwise move the new key's own offset as well.
        secciones_[s].claves.push_back(pos);
    } else {
        TSeccionIni sec;
        sec.nombre = seccion;
        // Taken before the text grows. With 20 characters held, "[Red]" and its CR LF take 7, so
        // the key line starts at 27.
        sec.inicio = texto_.strlen();
        DString cabecera("[");
        cabecera << seccion << "]\r\n";
        sec.claves.push_back(sec.inicio + cabecera.strlen());
        texto_ << cabecera << linea_nueva;
        secciones_.Anyade(sec);
    }
    Marca_Modificado();
}

// Called with the lock held. No timer runs: a change inside the interval waits for a later write,
// Flush or destruction.
void TIniManager::Marca_Modificado() {
    modificado_ = true;
    if (plat::Tick_Ms64() - ultimo_guardado_ms_ > kIntervaloGuardado_ms) Flush();
}

bool TIniManager::Flush() {
    TCriticalSectionKVXEntra e(lock_);
    // In memory mode this reports success without saving, and the modified flag stays set.
    if (!modificado_ || en_memoria_) return true;
    if (nombre_.IsEmpty()) return false;
    TFicheroKVX f;
    bool ascii = true;
    for (const char* p = texto_.c_str(); *p && ascii; ++p) ascii = static_cast<unsigned char>(*p) < 0x80;
    // Settings files may hold secrets: they, their temporaries and backups are the owner's only.
    const int marca = sin_marca_ && ascii ? ABRE_SIN_BOM : 0;
    if (!f.Abre(nombre_.c_str(), ABRE_ESCRITURA | ABRE_TEXTO | ABRE_SEGURO | ABRE_PRIVADO | marca)) return false;
    f.Separador = 0;
    f << texto_;
    // A save that did not reach the disk whole keeps the old file and the changes in memory.
    if (!f.CierraEx(true, nullptr)) return false;
    modificado_ = false;
    // Moved only by a successful save, so after a failure past the interval the next change tries
    // again at once.
    ultimo_guardado_ms_ = plat::Tick_Ms64();
    return true;
}
