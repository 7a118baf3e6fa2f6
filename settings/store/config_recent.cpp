/*
 * Stores a fixed number of texts in one comma-separated setting and builds the recent-file lists
 * on top of it. TVecConfig<DString> turns the entries into text and back, reading on first use.
 * TConfigRecent works on its own vector, newest first, and copies it slot by slot into the stored
 * list before writing. TConfigRecentArchivos decides which file names enter that list and which
 * also become the last track or last map. Public calls nest while holding the settings lock, so
 * that lock has to be re-entrant.
 */
#include "settings/store/config_recent.h"

#include <cstring>

#include "base/files/fitx_utils.h"
#include "base/files/nom_fitx.h"

namespace {

// Characters compared and then skipped when reading, so it must equal the length of
// kMarcaListaEscapada.
constexpr int kLargoMarca = 5;

}  // namespace

// ---- TVecConfig<DString> ------------------------------------------------------------------------

TVecConfig<DString>::TVecConfig(bool, const char* seccion, const char* clave, TConfiguracion* config,
                                int cuenta, const char* defecto)
    : defecto_(defecto),
      cuenta_(cuenta > 0 ? cuenta : 0),
      seccion_(seccion),
      clave_(clave),
      config_(config) {}

TVecConfig<DString>::~TVecConfig() {
    delete[] entradas_;
}

// Chooses between a plain join and a marked, escaped one. The marked form is used when an entry
// holds a comma, or when the first entry itself begins like the marker and would be misread. For
// example "a,b" and "c" become the marker followed by "a\,b,c". Backslashes are doubled only in
// the marked form, so ordinary paths are stored unchanged.
DString TVecConfig<DString>::Texto_Lista(const DString* entradas, int cuenta) {
    bool marca = cuenta > 0 && entradas[0].strncmp(kMarcaListaEscapada, kLargoMarca) == 0;
    for (int i = 0; i < cuenta && !marca; ++i) marca = entradas[i].strchr(',') >= 0;
    // The plain form drops empty entries, so an empty entry before a filled one needs the marked form
    // for the list to read back in its places.
    for (int i = 1; i < cuenta && !marca; ++i) marca = entradas[i - 1].IsEmpty() && !entradas[i].IsEmpty();
    DString t;
    if (marca) t << kMarcaListaEscapada;
    for (int i = 0; i < cuenta; ++i) {
        if (i > 0) t << ',';
        if (!marca) {
            t << entradas[i];
            continue;
        }
        for (const char* p = entradas[i].c_str(); *p; ++p) {
            if (*p == ',' || *p == '\\') t << '\\';
            t << *p;
        }
    }
    return t;
}

// Inverse of Texto_Lista. Every slot is blanked first, so a short or null text leaves the
// remaining entries empty.
void TVecConfig<DString>::Lee_Texto_Lista(const char* texto, DString* entradas, int cuenta) {
    for (int i = 0; i < cuenta; ++i) entradas[i] = "";
    if (cuenta <= 0) return;
    const char* t = texto ? texto : "";
    if (std::strncmp(t, kMarcaListaEscapada, kLargoMarca) == 0) {
        // Escaped commas and backslashes; entries beyond the count are not ours.
        int i = 0;
        DString actual;
        for (const char* p = t + kLargoMarca;; ++p) {
            // A backslash takes the next character literally; one at the very end of the text has
            // nothing to escape and is kept as it is.
            if (*p == '\\' && p[1]) {
                actual << *++p;
            } else if (*p == ',' || !*p) {
                // The end of the text closes the last entry just as a comma does, so the loop may
                // stop only after storing it.
                if (i < cuenta) entradas[i++] = actual;
                actual = "";
                if (!*p) break;
            } else {
                actual << *p;
            }
        }
        return;
    }
    Vector<DString> palabras(cuenta, 10);
    CDString(t).Separa_En_Palabras(",", palabras, cuenta, false, GetCodepageGlobal());
    // An all-empty list's text splits into one comma.
    if (palabras.Num_Elem() == 1 && palabras[0] == ",") return;
    // Empty entries were dropped: the rest fill the list from its head.
    for (int i = 0; i < palabras.Num_Elem() && i < cuenta; ++i)
        if (palabras.Hay_Elem(i)) entradas[i] = palabras[i];
}

// Rereads unconditionally, discarding unsaved changes to the entries. The default is used only
// when there is no configuration or the key is not found.
void TVecConfig<DString>::Lee() {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    delete[] entradas_;
    entradas_ = new DString[cuenta_ > 0 ? cuenta_ : 1];
    DString texto;
    if (!config_ || !config_->GetPrivateProfileString2(texto, seccion_, clave_)) texto = defecto_;
    Lee_Texto_Lista(texto.c_str(), entradas_, cuenta_);
    leido_ = true;
}

void TVecConfig<DString>::Guarda() {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    // Loads the stored entries before writing, so that saving an untouched list does not replace
    // them with blanks.
    if (!leido_) Lee();
    if (config_)
        config_->WritePrivateProfileString2(seccion_, clave_, Texto_Lista(entradas_, cuenta_).c_str());
}

DString TVecConfig<DString>::Elemento(int i) {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    if (!leido_) Lee();
    return i >= 0 && i < cuenta_ ? entradas_[i] : DString();
}

// An index outside the list is ignored and writes nothing, even when guarda is true.
void TVecConfig<DString>::Pon_Elemento(int i, const char* texto, bool guarda) {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    if (!leido_) Lee();
    if (i < 0 || i >= cuenta_) return;
    entradas_[i] = texto;
    if (guarda) Guarda();
}

// ---- TConfigRecent ------------------------------------------------------------------------------

TConfigRecent::TConfigRecent(bool registra, const char* clave, TConfiguracion* config, const char* defecto,
                             char letra)
    : lista_(10, 5),
      guardada_(registra, "Files", clave, config, kEntradas, defecto ? defecto : ""),
      letra_(letra) {}

// Fills the vector once, with exactly kEntradas slots, blank ones included. The other methods rely
// on that fixed size when they shift entries. It takes no lock itself; the callers here already
// hold it.
void TConfigRecent::ReadRecents2() {
    if (guardada_.Leido()) return;
    guardada_.Lee();
    lista_.Vacia();
    for (int i = 0; i < kEntradas; ++i) lista_.Anyade(guardada_.Elemento(i));
}

void TConfigRecent::ReadRecents() {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    ReadRecents2();
}

// Counts slots rather than names, so blank ones are included; ItemVisible tells whether a slot is
// filled.
int TConfigRecent::Numero() {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    ReadRecents2();
    return lista_.Num_Elem();
}

DString TConfigRecent::operator[](int i) {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    ReadRecents2();
    return lista_[i];
}

bool TConfigRecent::ItemVisible(int i) {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    ReadRecents2();
    return lista_.Hay_Elem(i) && !lista_[i].IsEmpty();
}

void TConfigRecent::Guarda_Lista() {
    ReadRecents2();
    // The entries first, then the stored text once.
    for (int i = 0; i < kEntradas; ++i)
        guardada_.Pon_Elemento(i, lista_.Hay_Elem(i) ? lista_[i].c_str() : "", false);
    guardada_.Guarda();
}

// Rotates entry i to the head and moves those before it down one: with i = 2, A B C D becomes C A
// B D. Index 0 or one past the end changes nothing.
void TConfigRecent::Pon_Delante(int i) {
    if (i <= 0 || i >= lista_.Num_Elem()) return;
    DString d = lista_[i];
    for (int k = i; k > 0; --k) lista_[k] = lista_[k - 1];
    lista_[0] = d;
}

// A name already listed moves to the front and keeps its stored spelling, so it never appears
// twice. The codepage is converted first so that the comparison and the stored text use the global
// one.
void TConfigRecent::Nuevo_Archivo(const DString& nombre) {
    DString n(nombre);
    if (!n.IsEmpty() && n.GetCodepage() != GetCodepageGlobal()) n.ChangeCodepage(GetCodepageGlobal());
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    ReadRecents2();
    for (int i = 0; i < lista_.Num_Elem(); ++i) {
        if (Dstrcmpi(lista_[i].c_str(), n.c_str()) == 0) {
            Pon_Delante(i);
            Actu_Menu();
            Guarda_Lista();
            return;
        }
    }
    // Shifts from the tail so no entry is overwritten before it is copied; the oldest one drops
    // out.
    for (int k = kEntradas - 1; k > 0; --k) lista_[k] = lista_[k - 1];
    lista_[0] = n;
    Guarda_Lista();
    Actu_Menu();
}

void TConfigRecent::Saca_Archivo(const char* nombre) {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    ReadRecents2();
    for (int i = lista_.Num_Elem() - 1; i >= 0; --i) {
        if (Dstrcmpi(lista_[i].c_str(), nombre ? nombre : "") == 0) {
            lista_.Elimina(i);
            // A blank slot at the end makes up for the removed one and keeps the size at
            // kEntradas.
            lista_.Anyade(DString());
            Guarda_Lista();
            return;
        }
    }
}

void TConfigRecent::Clear() {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    ReadRecents2();
    // Blanks the slots instead of emptying the vector, since ReadRecents2 would not fill it again.
    for (int i = 0; i < lista_.Num_Elem(); ++i) lista_[i] = "";
    Guarda_Lista();
}

// Nuevo_Archivo calls this with the settings lock held, so the callback must not wait for another
// thread that needs the settings.
void TConfigRecent::Actu_Menu() {
    if (cambio) cambio(contexto, this);
}

// ---- TConfigRecentArchivos ----------------------------------------------------------------------

TConfigRecentArchivos::TConfigRecentArchivos(TConfiguracion* config)
    : Recent(true, "Recent", config, nullptr, 0),
      Last_Track(true, "Files", "Last_Track", config, ""),
      Last_Maps(true, "Files", "Last_Maps", config, "") {}

// Files without an extension, with a listed one, or inside the temporary folder are skipped
// entirely, leaving Last_Track and Last_Maps as they were. Otherwise a TRK file enters Recent and
// Last_Track, and an MPV file Recent and Last_Maps.
void TConfigRecentArchivos::Nuevo_Archivo(const char* nombre) {
    if (!nombre || !*nombre) return;
    TStringNomFitx n(nombre);
    static const char* const kSinLista[] = {"",    "ICO", "JPG",  "BMP", "PNG", "XML",      "MDB", "GZ",
                                            "ZIP", "FBK", "OLC",  "TXT", "CSV", "DWG",      "DTM", "HTML",
                                            "HTM", "3di", "3ds",  "EXE", "AVI", "RAS",      "RS",  "WAV",
                                            "TAB", "MIF", "CKEY", "POL", "DBF", "hipcolrs", "clay"};
    const char* ext = n.extension();
    for (const char* x : kSinLista)
        if (Dstrcmpi(ext, x) == 0) return;
    // The folder test works on its own copy, because ext was obtained from n and is still needed
    // below.
    TStringNomFitx dentro(nombre);
    const DString temporal = TFitxUtils::Carpeta_Temporal();
    if (!temporal.IsEmpty() && dentro.Resta_Path(temporal.c_str())) return;
    Recent.Nuevo_Archivo(nombre);
    if (Dstrcmpi(ext, "TRK") == 0) Last_Track = nombre;
    if (Dstrcmpi(ext, "MAP") == 0 || Dstrcmpi(ext, "IMP") == 0 || Dstrcmpi(ext, "MPV") == 0 ||
        Dstrcmpi(ext, "MPR") == 0)
        Last_Maps = nombre;
}
