/*
 * Turns stored settings into fields that a settings page can show, list and change. One kind of
 * field is driven by data (a section, a key and a type number), the other by a type number with
 * its own code for each setting; both fix their field id in the constructor. After that,
 * Retorna_Valor reads the setting into a number and a text, Get_Lista offers the choices, and
 * Modifica_Valor takes a changed value back to its stored form. The fields keep little themselves:
 * the state is in the shared configuration, units, language, datum and projection services,
 * several of which are tested for null before use.
 */
#include "settings/pages/campo_config.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/dates/temps.h"
#include "base/dates/zona_horaria.h"
#include "base/files/iterador_fitx.h"
#include "base/files/nom_fitx.h"
#include "base/xml/item_xml.h"
#include "elements/model/elemento_gps.h"
#include "geodesy/datums.h"
#include "graphics/icons/dib_cache.h"
#include "geodesy/lista_proyecciones.h"
#include "geodesy/proyeccion.h"
#include "settings/commands/comandas.h"
#include "settings/config/config.h"
#include "base/services/servicios.h"
#include "settings/lang/idioma_gps.h"
#include "settings/menus/condiciones.h"
#include "settings/pages/servicios_paginas.h"
#include "settings/store/config_rtng.h"
#include "settings/store/var_config.h"
#include "settings/units/unidades.h"

namespace {

// Option ids are compared as doubles read from text, so equality has a tolerance: a stored
// 0.1000001 still matches the option 0.1, while 0.10001 does not.
constexpr double kEpsilonOpcion = 0.000001;

// Gives a default-built unit table when the units service is absent, so readers need no null test.
// It is const and shared; a change of default unit has to go through Unidades() itself.
const TUnidades& Servicio_Unidades() {
    static const TUnidades defecto;
    const TUnidades* u = Unidades();
    return u ? *u : defecto;
}

// Works in place; without a language service the text keeps its ids.
void Traduce(DString& t) {
    if (TIdiomaDefGPS* d = IdiomaGPS()) d->Sustituye_Id_Idioma(t);
}

// An absent configuration gives an empty text, the same as a setting stored empty.
DString Texto_Ajuste(const char* seccion, const char* clave) {
    DString t;
    if (TConfig* c = Config()) c->GetValorStr(seccion, clave, t);
    return t;
}

DString Numero_Sin_Ceros(double v) {
    DString t;
    t.Print_Float_NoZeros(v);
    return t;
}

DString Con_Decimales(double v, int decimales) {
    char b[64];
    std::snprintf(b, sizeof b, "%.*f", decimales, v);
    return DString(b);
}

// The name of a language, as UTF-8, cut at the first "|" and without "&" marks.
DString Nombre_Idioma(int n) {
    DString t;
    TIdiomaDefGPS* d = IdiomaGPS();
    // An index outside the language table gives an empty name, which the language list in
    // Get_Lista leaves out.
    if (!d || n < 0 || n >= d->Numero_Idiomas()) return t;
    t = d->Nombre_Idioma(n);
    // The cut comes first, then the marks go: "&English|en" becomes "&English" and then "English".
    int p = t.strchr('|');
    if (p >= 0) t = t.SubString(0, p);
    t.Elimina_Umpersand();
    return t;
}

void Anyade(VectorP<TValCampo>& l, double n, const char* t) {
    l.Inserta(new TValCampo(n, t, nullptr));
}

// Adapter between the datum table, which hands out its entries one by one through an interface,
// and a field's list. It keeps only a reference, so the list must outlive it.
class TListaDatumsValores : public IListaValores {
  public:
    explicit TListaDatumsValores(VectorP<TValCampo>& l) : l_(l) {}
    void Anyade_Valor(double v, const char* t) override { Anyade(l_, v, t); }

  private:
    VectorP<TValCampo>& l_;
};

// The value of an entry is the projection's type number, not its position, because that number is
// what gets stored and what Busca_Numero later looks up.
void Lista_Proyecciones(VectorP<TValCampo>& l) {
    TListaProyecciones& p = ListaProyecciones();
    for (int i = 0; i < p.Num_Elem(); ++i)
        if (p.Es_Seleccionable(i)) Anyade(l, p.Get_Tipo(i), p.Elem(i)->Nombre_Largo().c_str());
}

DString Nombre_Proyeccion(int tipo) {
    TProyeccionVirtual* p = ListaProyecciones().Busca_Numero(tipo);
    return p ? p->Nombre_Largo() : DString();
}

// Files of a pattern in a folder, sorted by name as the iterator gives them.
void Lista_Ficheros(const TStringNomFitx& carpeta, const char* patron, VectorP<TValCampo>& l) {
    TStringNomFitx p;
    p.Set_Path_y_Fitx(carpeta.nom_total(), patron);
    TIteradorFitx it(p);
    std::vector<std::string> nombres;
    while (it.Siguiente())
        if (!it.Es_Carpeta) nombres.push_back(it.Fitx_Actual.nom_fitx_ext());
    std::sort(nombres.begin(), nombres.end());
    // The value is the position after sorting, so it shifts when a file is added or removed. The
    // settings that use these lists therefore store the file name, and Retorna_Valor finds the
    // position again.
    int n = 0;
    for (const std::string& s : nombres) Anyade(l, n++, s.c_str());
}

// The comparison is exact; -1 means the text is not in the list, for instance a stored file name
// whose file is gone.
int Posicion_En(const VectorP<TValCampo>& l, const DString& t) {
    for (int i = 0; i < l.Num_Elem(); ++i)
        if (l.Elem(i)->texto == t) return i;
    return -1;
}

// The same adapter idea as for the datums, but the icon pointer travels with the value, passed on
// just as it was received.
class TListaIconosValores : public TListaIconosCombo {
  public:
    explicit TListaIconosValores(VectorP<TValCampo>& l) : l_(l) {}
    void Anyade_Item(double v, const DString& t, TDibIGyMask* icono) override {
        l_.Inserta(new TValCampo(v, t.c_str(), icono));
    }

  private:
    VectorP<TValCampo>& l_;
};


// The face name of a stored font text: between its first two double quotes ("@" is the built-in
// font, Arial).
DString Cara_Fuente(const DString& t) {
    const char* s = t.c_str();
    if (std::strcmp(s, "@") == 0 || *s == 0) return DString("Arial");
    // For a text such as 12,"Verdana",0 the two searches find the quotes around Verdana and the
    // part between is returned. With fewer than two quotes the whole text is taken as the face
    // name.
    const char* a = std::strchr(s, '"');
    const char* b = a ? std::strchr(a + 1, '"') : nullptr;
    if (!a || !b) return DString(s);
    return DString(std::string(a + 1, b).c_str());
}

// Maps the subindex of a folder field to its list: 2 and 7 have their own, and other numbers fall
// to Maps2. The pointer leads into the configuration and is null only when there is none, so code
// that has already tested Config() uses it directly.
TConfigDirectorios* Lista_Carpetas(int sub) {
    TConfig* c = Config();
    if (!c) return nullptr;
    if (sub == 2) return &c->Data;
    if (sub == 7) return &c->Fotos;
    return &c->Maps2;
}

}  // namespace

// Makes a full path from a stored icon name. "car" first becomes "car.bmp" and then, being
// relative, a path inside movingmap.zip in the "symbols" folder beside the program. An absolute
// path is kept, and an empty name stays empty.
DString Icono_MovingMap(const DString& nombre) {
    TStringNomFitx f(nombre);
    if (nombre.IsEmpty()) return DString();
    if (*f.extension() == 0) f.Cambia_Ext("bmp");
    if (!f.Path_Absoluto()) {
        // This name serves only to obtain the program's folder; the archive's real path is put
        // together in r.
        TStringNomFitx zip("movingmap.zip");
        zip.Set_Path_Exe();
        DString carpeta = zip.npath();
        TStringNomFitx r;
        r.Set_Path_y_Fitx(carpeta.c_str(), "symbols");
        r.Set_Path_y_Fitx(r.nom_total(), "movingmap.zip!");
        r.Set_Path_y_Fitx(r.nom_total(), f.nom_total());
        return r.d_str();
    }
    return f.d_str();
}

// ---- TCampoConfigBase ------------------------------------------------------------------------------

TCampoConfigBase::TCampoConfigBase(IVisorAjustes* visor) : visor_(visor) {}

// Resolved at each call, so a field built with a null viewer uses the default one.
IVisorAjustes& TCampoConfigBase::Visor() {
    return visor_ ? *visor_ : Visor_Ajustes_Defecto();
}
// Defaults of the base: no list of choices, editable, visible and not removable. A derived field
// overrides only what differs.
bool TCampoConfigBase::Get_Lista(VectorP<TValCampo>&) {
    return false;
}
bool TCampoConfigBase::Editable() {
    return true;
}
bool TCampoConfigBase::Visible(TCampoConfigBase*) {
    return true;
}
bool TCampoConfigBase::Borrable() {
    return false;
}
// Answered from the field registry by id, so it means something only after the derived constructor
// has set campo.
TEnumTipoMagnitudes TCampoConfigBase::Magnitud() {
    return Magnitud_Campo(campo);
}
int TCampoConfigBase::Comanda(DString& parametro) {
    parametro = parametro_comanda;
    return comanda;
}
void TCampoConfigBase::Predeterminar() {}

// ---- TCampoConfigAdv -------------------------------------------------------------------------------

namespace {
// Consulted only when the constructor was given magnitude 0. Types without an entry stay at 0,
// which Modifica_Valor stores as plain text. For type 7 the magnitude is the subject of the field,
// so it is returned unchanged.
int Magnitud_Defecto(int tipo, int mag) {
    switch (tipo) {
        case 1:
        case 4: return 20;
        case 6: return 22;
        case 7: return mag;
        case 8: return 28;
        case 9: return 29;
        case 10: return 36;
        case 11: return 14;
        case 13: return 102;
        default: return 0;
    }
}
}  // namespace

// Builds the name under which the field is registered, and that name is its identity. Section
// "Mapa", key "Zoom" and command text "711,abc" give "CnfA::Mapa/Zoom/c=711,abc", with comanda 711
// and parametro_comanda "abc". An empty label is replaced by the command's name before
// registering, as the label is registered too.
TCampoConfigAdv::TCampoConfigAdv(const char* etiqueta, int tipo, const char* seccion, const char* clave,
                                 const char* subclave, int magnitud, const char* texto_comanda, IVisorAjustes* visor)
    : TCampoConfigBase(visor), tipo_(tipo), seccion_(seccion), clave_(clave), magnitud_(magnitud) {
    if (magnitud_ == 0) magnitud_ = Magnitud_Defecto(tipo, magnitud);
    DString label = etiqueta ? etiqueta : "";
    DString tc = texto_comanda ? texto_comanda : "";
    if (!tc.IsEmpty()) {
        int coma = tc.strchr(',');
        comanda = CDString((coma >= 0 ? tc.SubString(0, coma) : tc).c_str()).atoi();
        if (coma >= 0) parametro_comanda = tc.SubString(coma + 1);
        if (label.IsEmpty()) NomComanda(comanda, label);
    }
    DString nombre;
    // A field of type 7 chooses the default unit of a magnitude, so the magnitude alone names it:
    // 20 gives "CnfU::20".
    if (tipo_ == 7) {
        nombre = "CnfU::";
        nombre << magnitud_;
    } else {
        nombre = "CnfA::";
        nombre += seccion_;
        nombre += "/";
        nombre += clave_;
        if (subclave && *subclave) {
            nombre += "/";
            nombre += subclave;
        }
    }
    // The command is part of the name so that two fields on the same setting with different
    // commands get different names.
    if (!tc.IsEmpty()) {
        nombre += "/c=";
        nombre += tc;
    }
    campo = Registra_Campo(nombre.c_str(), label.c_str(), magnitud_, -1);
}

// Looked up afresh at each use and null when there is no configuration. The dynamic_casts in
// Fuente, Texto and Cifrado turn a null pointer into null, so they need no test of their own.
TvarConfig* TCampoConfigAdv::Ajuste() {
    TConfig* c = Config();
    return c ? c->Busca(seccion_.c_str(), clave_.c_str()) : nullptr;
}

TFontConfig* TCampoConfigAdv::Fuente() {
    return dynamic_cast<TFontConfig*>(Ajuste());
}

DString TCampoConfigAdv::Texto() {
    // A decimal per routing profile gives its text with one decimal; its value is read instead, to
    // the digits a float holds.
    if (auto* f = dynamic_cast<TfloatConfigRtng*>(Ajuste())) {
        char b[32];
        std::snprintf(b, sizeof b, "%.7g", static_cast<double>(f->GetValor()));
        return DString(b);
    }
    return Texto_Ajuste(seccion_.c_str(), clave_.c_str());
}

// Decided by the class of the stored setting, not by the field's type number, so a field of
// another type on such a setting is masked as well.
bool TCampoConfigAdv::Cifrado() {
    return dynamic_cast<TCryptStringConfig*>(Ajuste()) != nullptr;
}

// Adds one option to the field. An option whose conditions fail, or that lacks its id or its text,
// is left out without an error. The text is kept untranslated, since translation is done when it
// is shown.
void TCampoConfigAdv::Lee_Valor_XML(const TItemXML& nodo) {
    if (!Cumple_Condiciones(nodo)) return;
    CDString id = nodo.Valor_Hijo("id");
    CDString texto = nodo.Valor_Hijo("Text");
    if (id.IsEmpty() || texto.IsEmpty()) return;
    opciones_.Inserta(new TValCampo(id.atof(), texto.c_str(), nullptr));
}

// The order of the steps matters: unit fields and enciphered settings leave first, then the text
// is turned into a number, then the options are searched by that number, and only a value without
// an option reaches the formatting by magnitude.
bool TCampoConfigAdv::Retorna_Valor(TValCampo& valor, bool formato) {
    const TUnidades& u = Servicio_Unidades();
    // Only the text is filled in here, with the name of the current default unit; the number in
    // valor is left as the caller passed it.
    if (tipo_ == 7) {
        valor.texto = u.Nombre_Unidad(u.Unidad_Por_Defecto(magnitud_), true);
        return true;
    }
    if (Cifrado()) {
        // An enciphered setting is never shown: a mask stands for a stored value.
        DString t = Texto_Ajuste(seccion_.c_str(), clave_.c_str());
        // The number is cleared too, since the conversion below would otherwise give away the
        // leading digits of the stored text.
        valor.valor = 0;
        valor.texto = t.IsEmpty() ? "" : "********";
        return true;
    }
    DString t = Texto();
    valor.texto = t;
    valor.valor = CDString(t.c_str()).atof();
    if (tipo_ == 2) valor.texto.Print_Float_NoZeros(valor.valor);
    // Durations and dates become seconds before the option search, because options are matched by
    // number and not by text.
    if (magnitud_ == 15) {
        TDifTemps d;
        d.Lee_Str(t.c_str());
        valor.valor = d.segundos;
    } else if (magnitud_ == 16) {
        // A date setting answers its date, "@" resolved to its default; a plain text is read.
        TTemps f;
        bool leida = false;
        if (auto* fecha = dynamic_cast<TTempsConfig*>(Ajuste())) {
            f = fecha->ReadValT();
            leida = true;
        } else {
            leida = f.Lee_Fecha_Hora_Mes(t.c_str());
        }
        if (leida) {
            valor.valor = f.Segundos1970();
            // No date given shows empty, not as fields of zero.
            if (f.Es_Nulo()) valor.texto = "";
            else f.Fecha_Str(valor.texto);
        }
    }
    // A matching option replaces the text with its label, translated in the caller's copy, and
    // returns before any unit or number formatting. The number stays as it was read.
    for (int i = 0; i < opciones_.Num_Elem(); ++i) {
        if (std::fabs(opciones_.Elem(i)->valor - valor.valor) < kEpsilonOpcion) {
            valor.texto = opciones_.Elem(i)->texto;
            Traduce(valor.texto);
            return true;
        }
    }
    switch (magnitud_) {
        // For these magnitudes the number is the whole answer, so the text is cleared. A stored
        // "2.7" keeps its decimals under 20 but is cut to 2 under 22.
        case 20:
            valor.valor = CDString(t.c_str()).atof();
            valor.texto = "";
            break;
        case 14:
        case 22:
            valor.valor = CDString(t.c_str()).atoi();
            valor.texto = "";
            break;
        case 37:
            // A font: the stored text stays, and the value carries the font description when the
            // setting is a font setting.
            if (TFontConfig* f = Fuente()) valor.dato = &f->f2();
            break;
        case 102: valor.texto = " "; break;
        // The remaining magnitudes use the general field formatter, which converts and prints by
        // magnitude; formato decides whether the unit is asked for in the text.
        default: {
            TParamsRetValCampo p;
            p.ConUnidad = formato;
            TElementoGPS::Prepara_String_Campo_S(campo, valor, p, magnitud_);
        }
    }
    return true;
}

// Turns the value, given in the user's default unit, into the text form the setting is stored in.
// A magnitude without a case returns false before anything is written.
bool TCampoConfigAdv::Modifica_Valor(TValCampo& valor) {
    TUnidades* um = Unidades();
    const TUnidades& u = Servicio_Unidades();
    if (tipo_ == 7) {
        if (!um) return false;
        // The unit is found by its name, because the numbers in Get_Lista are only positions in
        // that list. The change applies to the default unit of the magnitude, and so reaches
        // beyond this one field.
        TEnumUnidades n = u.Busca_Unidad(valor.texto.c_str());
        if (n < 0) return false;
        um->Cambia_Default_Unit(magnitud_, n);
        return true;
    }
    TEnumUnidades unidad = u.Unidad_Por_Defecto(magnitud_);
    // The caller's value also receives the unit that its number was taken to be in.
    valor.unidad = unidad;
    DString t;
    // Skips the conversion when the magnitude has no unit (0) or its default is already the
    // international one, so the typed number is then stored as it is.
    auto metrico = [&](double v) {
        if (unidad == 0 || unidad == u.Unidad_Internacional(magnitud_)) return v;
        return u.Convierte_a_Metrico(v, magnitud_, unidad);
    };
    switch (magnitud_) {
        case 0:
        case 28:
        case 29:
        case 101: t = valor.texto; break;
        case 1:
        case 2:
        case 3:
        case 6:
        case 46: t = Con_Decimales(metrico(valor.valor), 7); break;
        case 8:
        case 31: t = Con_Decimales(metrico(valor.valor), 6); break;
        case 14: {
            char b[16];
            // The value goes through a 64-bit integer first: a number above the range of int, such
            // as 4278190080, still gives 0xFF000000, and -1 wraps to 0xFFFFFFFF instead of being
            // converted from double straight to unsigned. 255 gives 0x000000FF.
            std::snprintf(b, sizeof b, "0x%08X", static_cast<unsigned>(static_cast<int64_t>(valor.valor)));
            t = b;
            break;
        }
        case 15: TDifTemps(valor.valor).A_String(t); break;
        case 16: {
            // An emptied date is stored as the null date, not as the first second of 1970.
            TTemps f;
            // Both tests are needed: an empty text with 86400 seconds is still a date, 2 January
            // 1970, and only an empty text together with 0 stands for no date.
            if (valor.texto.IsEmpty() && valor.valor == 0) f.Set_Nulo();
            else f.Set_Segundos1970(valor.valor);
            f.Fecha_Hora_Mes_Str(t);
            break;
        }
        case 20:
        case 22:
        case 36: t = Numero_Sin_Ceros(valor.valor); break;
        case 37:
            // A font is stored in its text form: from the description the value carries, else the
            // value's text, which is already that form. The font setting rebuilds its record from it.
            if (valor.dato && Fuente())
                t = TFontConfig::Texto_Fuente(static_cast<TFontIG*>(valor.dato)->lf);
            else
                t = valor.texto;
            // An empty font text is refused, which leaves the stored font in place.
            if (t.IsEmpty()) return false;
            break;
        default: return false;
    }
    if (Cifrado()) {
        // Stored through the setting, which enciphers it; the text goes to no log.
        TConfig* c = Config();
        return c && c->SetValorStr(seccion_.c_str(), clave_.c_str(), t.c_str());
    }
    return Visor().Set_Config_Str(seccion_.c_str(), clave_.c_str(), t.c_str());
}

bool TCampoConfigAdv::Get_Lista(VectorP<TValCampo>& lista) {
    if (tipo_ == 7) {
        Vector<DString> nombres;
        Servicio_Unidades().Rellena_Lista_Combo(nombres, magnitud_);
        for (int i = 0; i < nombres.Num_Elem(); ++i) Anyade(lista, i, nombres[i].c_str());
    } else {
        for (int i = 0; i < opciones_.Num_Elem(); ++i) {
            // A copy is translated, so opciones_ keeps its language ids and the next call follows
            // a change of language.
            auto* v = new TValCampo(*opciones_.Elem(i));
            Traduce(v->texto);
            lista.Inserta(v);
        }
    }
    return lista.Num_Elem() > 0;
}

void TCampoConfigAdv::Predeterminar() {
    if (TConfig* c = Config()) c->SetValorDefault(seccion_.c_str(), clave_.c_str());
}

// ---- TCampoConfigRaro ------------------------------------------------------------------------------

namespace {
// The route parameters' bit of the roads an option avoids: toll roads (class 6), unpaved roads
// (class 7).
int Bit_Evitable(int tipo) {
    // Anything other than 107 gives the second bit, so callers pass only 107 or 108.
    return tipo == 107 ? 0x01 : 0x10;
}
}  // namespace

// Used when a field is registered; the magnitude chosen here is what the registry keeps for it.
// Types not listed get 0.
int TCampoConfigRaro::Magnitud_Tipo(int tipo) {
    switch (tipo) {
        case 33:
        case 45: return 19;
        case 34:
        case 46:
        case 51:
        case 67:
        case 69:
        case 72:
        case 73:
        case 74:
        case 75:
        case 90:
        case 105:
        case 107:
        case 108: return 22;
        case 47:
        case 281:
        case 282:
        case 283:
        case 284: return 28;
        case 53:
        case 103: return 20;
        case 54: return 37;
        case 59: return 45;
        default: return 0;
    }
}

TCampoConfigRaro::TCampoConfigRaro(int tipo, int subindice, const char* etiqueta, TEnumCampo id,
                                   IVisorAjustes* visor)
    : TCampoConfigBase(visor), tipo_(tipo), subindice_(subindice) {
    // A positive id ties the field to one that is already registered, and nothing new is
    // registered.
    if (id > 0) {
        campo = id;
        return;
    }
    DString nombre = "CnfR::";
    // The subindex follows the type directly and is left out when 0: type 24 gives "CnfR::24", and
    // with subindex 2 "CnfR::242".
    nombre << tipo_;
    if (subindice_ != 0) nombre << subindice_;
    campo = Registra_Campo(nombre.c_str(), etiqueta ? etiqueta : "", Magnitud_Tipo(tipo_), -1);
}

// Reduces a name to three or four characters: the listed signs are dropped, a short rest is filled
// up with Y to three, and a long one is cut to four. "A-B" gives "ABY", "Pilot_1" gives "Pilo",
// and a null or empty text gives "YYY".
DString TCampoConfigRaro::Limpia_Nombre_IGC(const char* texto) {
    static const char* const kQuitar[] = {"-", "+", "*", "!", "\"", "|", "\\", "\xC2\xAA", "\xC2\xB7", "#",
                                          "$", "%", "&", "/", "(", ")", "=", "?", "'", "\xC2\xBF",
                                          "\xC2\xA1", "[", "]", "{", "}", "\xC2\xA8", "_",
                                          // the same characters in the single-byte code page
                                          "\xAA", "\xB7", "\xBF", "\xA1", "\xA8"};
    std::string s = texto ? texto : "";
    std::string r;
    // Characters, not bytes: a UTF-8 sequence is kept or dropped whole.
    for (size_t i = 0; i < s.size();) {
        size_t n = 1;
        unsigned char c = static_cast<unsigned char>(s[i]);
        // A lead byte takes its sequence along only when all the continuation bytes are there.
        // Otherwise the byte stands alone, which is how text in a single-byte code page can match
        // the last row of the table.
        if (c >= 0xC2 && c <= 0xF4) {
            size_t largo = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
            bool ok = i + largo <= s.size();
            for (size_t k = 1; ok && k < largo; ++k) ok = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
            if (ok) n = largo;
        }
        std::string car = s.substr(i, n);
        bool quita = false;
        for (const char* q : kQuitar)
            if (car == q) quita = true;
        if (!quita) r += car;
        i += n;
    }
    // Returns the length in bytes of the first max characters and sets cuenta to how many there
    // were. For "ñab", four bytes long, a max of 2 gives 3 bytes. The final min guards against a
    // sequence cut off at the end of the text.
    auto caracteres = [](const std::string& t, size_t max, size_t& cuenta) {
        size_t i = 0;
        cuenta = 0;
        while (i < t.size() && cuenta < max) {
            unsigned char c = static_cast<unsigned char>(t[i]);
            size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 1;
            i += n;
            ++cuenta;
        }
        return std::min(i, t.size());
    };
    size_t cuenta = 0;
    // Called here only for the count; SIZE_MAX lets it run through the whole text.
    caracteres(r, SIZE_MAX, cuenta);
    if (cuenta < 3) {
        r += "YYYYY";
        r = r.substr(0, caracteres(r, 3, cuenta));
    }
    r = r.substr(0, caracteres(r, 4, cuenta));
    return DString(r.c_str());
}

// These two types show text worked out elsewhere, and Modifica_Valor has no case for them.
bool TCampoConfigRaro::Editable() {
    return tipo_ != 50 && tipo_ != 56;
}

bool TCampoConfigRaro::Visible(TCampoConfigBase* anterior) {
    // The second to fourth folder slots appear one after another: each needs the field before it
    // to have a text, so an empty slot hides the next one.
    if (tipo_ >= 282 && tipo_ <= 284) {
        if (!anterior) return false;
        TValCampo v;
        anterior->Retorna_Valor(v, false);
        return !v.texto.IsEmpty();
    }
    if (tipo_ == 51) {
        TConfig* c = Config();
        // Hidden only when the setting holds -1; without a configuration the field stays visible.
        return !c || static_cast<int>(c->UseStaticNavigation_p) != -1;
    }
    return true;
}

bool TCampoConfigRaro::Borrable() {
    if (tipo_ >= 282 && tipo_ <= 284) {
        TConfigDirectorios* d = Lista_Carpetas(subindice_);
        if (!d) return false;
        d->Lee_Lista(true);
        // A slot can be removed only if it holds a folder. With two folders in the list, 282
        // (position 1) can be removed and 283 (position 2) cannot. The list is read again first so
        // that the count is current.
        return d->Num_Carpetas() > tipo_ - 281;
    }
    return false;
}

// Text and number are cleared before anything else, so a case that finds nothing to show leaves
// them empty and 0. The format flag is not used by these fields.
bool TCampoConfigRaro::Retorna_Valor(TValCampo& valor, bool) {
    TConfig* c = Config();
    valor.texto = "";
    valor.valor = 0;
    if (!c) return false;
    auto puerto = [&]() -> TConfigPuerto& { return c->Puertos.Puerto(subindice_); };
    switch (tipo_) {
        case 24: {
            if (!puertos_leidos_) puertos_leidos_ = true;
            std::vector<TEntradaLista> l;
            Servicios_Puertos_Ajustes().Puertos_Serie(l);
            int n = puerto().puerto;
            valor.valor = n;
            for (const TEntradaLista& e : l)
                if (static_cast<int>(e.numero) == n) valor.texto = e.texto;
            // A configured port that is not in the current list still gets a name. The number
            // counts from 0, so 4 shows as "COM5".
            if (valor.texto.IsEmpty()) {
                valor.texto = "COM";
                valor.texto << n + 1;
            }
            return true;
        }
        case 25: valor.texto = puerto().nombre_protocolo; return true;
        case 26: {
            std::vector<TProtocoloAjustes> l;
            Servicios_Puertos_Ajustes().Protocolos(l);
            const TConfigPuerto& p = puerto();
            for (const TProtocoloAjustes& pr : l) {
                if (strcasecmp(pr.nombre.c_str(), p.nombre_protocolo.c_str()) != 0) continue;
                // The configured speed is shown only if the protocol offers it, otherwise the
                // protocol's default. With 9600 stored, 4800 and 38400 offered and 4800 as
                // default, 4800 is shown; the stored speed is not changed. An unknown protocol
                // leaves the value empty.
                bool ofrecida = false;
                for (int v : pr.velocidades) ofrecida = ofrecida || v == p.baudios;
                int v = p.baudios > 0 && ofrecida ? p.baudios : pr.velocidad_defecto;
                if (v > 0) {
                    valor.valor = v;
                    valor.texto << v;
                }
            }
            return true;
        }
        case 27: {
            int d = puerto().datum;
            if (ListaDatums().Existe_Datum(d)) {
                valor.valor = d;
                valor.texto = ListaDatums().Get_Datum(d)->nombre;
            }
            return true;
        }
        case 29:
            valor.valor = static_cast<int>(c->Sistema);
            valor.texto = Nombre_Proyeccion(static_cast<int>(c->Sistema));
            return true;
        case 30:
            valor.valor = static_cast<int>(c->DatumDisplay);
            valor.texto = ListaDatums().Nombre_Datum_Display();
            return true;
        case 31:
            valor.valor = static_cast<int>(c->num_idioma);
            valor.texto = Nombre_Idioma(static_cast<int>(c->num_idioma));
            return true;
        case 32: valor.texto = "Voces!!!"; return true;
        case 33: valor.texto = Icono_MovingMap(c->Nom_Bitmap_MovingMap2.GetValor()); return true;
        case 45: valor.texto = Icono_MovingMap(c->Nom_Bitmap_MovingMapAnim.GetValor()); return true;
        case 53: valor.valor = c->Fuente_Balizas.GetFontSize(); return true;
        // One value carries three parts: the face name as text, the colour as number and the font
        // description as data. Modifica_Valor takes the colour and the description back from the
        // same places.
        case 54:
            valor.texto = Cara_Fuente(c->Fuente_Balizas.Valor());
            valor.valor = c->Color.AsInt();
            // The value carries the font description.
            valor.dato = &c->Fuente_Balizas.f2();
            return true;
        case 34: valor.valor = puerto().altura_elipsoidal ? 1 : 0; return true;
        case 42: {
            Vector<TTimeZonesKVX> l;
            // The zone's record is looked up in the table; an unknown number leaves no text.
            if (Lee_Lista_Zonas(l)) {
                int z = c->TimeZoneID;
                for (int i = 0; i < l.Num_Elem(); ++i)
                    if (l[i].numero == z) valor.texto = l[i].Nombre();
                valor.valor = z;
            }
            return true;
        }
        case 44:
            valor.valor = Texto_Ajuste("Coordenadas", "Datum").atoi();
            valor.texto = ListaDatums().Nombre_Datum_Actual();
            return true;
        case 46: valor.valor = static_cast<bool>(c->TimeZoneAutoSummer) ? 1 : 0; return true;
        case 47: {
            // The path is shortened for display, and Modifica_Valor expands it again before
            // storing; the two calls belong together.
            TStringNomFitx f(c->Data.Primera());
            f.ReducePathMyDocs();
            valor.texto = f.d_str();
            return true;
        }
        case 50: {
            // The value comes from the viewer by field id, so the id given to the constructor
            // matters here. For field 98 a negative number is replaced by a message.
            bool ok = Visor().Valor_Campo(campo, valor);
            if (campo == 98 && valor.valor < 0) valor.texto = Texto_Idioma("DuvidAZI", 245);
            return ok;
        }
        case 51: valor.valor = static_cast<int>(c->UseStaticNavigation_p); return true;
        // Avoiding toll or unpaved roads: the current profile's route parameters without the bit
        // that lets a search take them.
        case 107:
        // The bit means that such roads are allowed, so the answer is inverted: for type 107,
        // parameters of 0x11 give 0 and 0x10 gives 1.
        case 108: valor.valor = (c->Params_Shortest_Route.GetValor() & Bit_Evitable(tipo_)) == 0 ? 1 : 0; return true;
        case 52:
        case 106: return true;
        case 55:
        case 57: {
            VectorP<TValCampo> l;
            Get_Lista(l);
            // The text has to be set before the search, which looks for it in the file list; a
            // file no longer there gives position -1.
            valor.texto = tipo_ == 55 ? c->IconosBalizas_Combo_2.Valor() : c->Hypsometric_Colors.Valor();
            valor.valor = Posicion_En(l, valor.texto);
            return true;
        }
        case 56: {
            DString limpio = Limpia_Nombre_IGC(c->Default_IGC_Name.c_str());
            // Reading this field can write the setting: the stored name is brought to its cleaned
            // form before the sample is asked for. The comparison avoids storing a name that is
            // already in that form.
            if (limpio != c->Default_IGC_Name.Valor()) c->Default_IGC_Name = limpio;
            Servicios_Tracks_Ajustes().Nombre_IGC_Muestra(valor.texto);
            return true;
        }
        case 58: {
            int n = CDString(c->PrimaryProjection.c_str()).atoi();
            valor.valor = n;
            valor.texto = Nombre_Proyeccion(n);
            return true;
        }
        case 59: valor.texto = c->Nom_3DIcon_MovingMap_Anim.Valor(); return true;
        case 100: {
            // -2 is replaced by the program's current language and stored at the first reading, so
            // a later change of language does not move the filter. -1 is the entry that Get_Lista
            // puts first.
            if (static_cast<int>(c->Filtro_Categoria_Idioma) == -2)
                c->Filtro_Categoria_Idioma = static_cast<int>(c->num_idioma);
            int f = c->Filtro_Categoria_Idioma;
            valor.valor = f;
            valor.texto = f == -1 ? Texto_Idioma("Vuelos", 253) : Nombre_Idioma(f);
            return true;
        }
        case 101:
        case 102: {
            int f = tipo_ == 101 ? static_cast<int>(c->Filtro_Categoria_Actividad)
                                 : static_cast<int>(c->Filtro_Categoria_Dificultad);
            valor.valor = f;
            if (f == -1)
                valor.texto = Texto_Idioma("Vuelos", 253);
            else
                Servicios_Tracks_Ajustes().Texto_Categoria(tipo_ == 101 ? 403 : 402, f, valor.texto);
            return true;
        }
        case 103: {
            valor.valor = static_cast<int>(c->Colorear);
            VectorP<TValCampo> l;
            Get_Lista(l);
            // The label is searched in the offered list by whole number; a stored number that is
            // not offered leaves the text empty.
            for (int i = 0; i < l.Num_Elem(); ++i)
                if (static_cast<int>(l.Elem(i)->valor) == static_cast<int>(valor.valor)) valor.texto = l.Elem(i)->texto;
            return true;
        }
        case 104: {
            // Called for its effect alone, since the text it may fill in is cleared right after.
            Visor().Hook_Texto(1, valor.texto);
            valor.valor = -1;
            valor.texto = "";
            return true;
        }
        case 281:
        case 282:
        case 283:
        case 284: {
            TConfigDirectorios* d = Lista_Carpetas(subindice_);
            d->Lee_Lista(true);
            int i = tipo_ - 281;
            // A slot past the end of the list stays empty but still counts as read; Visible relies
            // on that empty text.
            if (i < d->Num_Carpetas()) {
                TStringNomFitx f(d->Carpeta(i));
                f.ReducePathMyDocs();
                valor.texto = f.d_str();
            }
            return true;
        }
        default: return false;
    }
}

// Fills the list with number and text pairs. Which of the two is stored depends on the type, so a
// change here has to be matched by the same case in Modifica_Valor. Returns false when there is
// nothing to choose from.
bool TCampoConfigRaro::Get_Lista(VectorP<TValCampo>& lista) {
    TConfig* c = Config();
    switch (tipo_) {
        case 24: {
            std::vector<TEntradaLista> l;
            Servicios_Puertos_Ajustes().Puertos_Serie(l);
            puertos_leidos_ = true;
            for (const TEntradaLista& e : l) Anyade(lista, e.numero, e.texto.c_str());
            break;
        }
        case 25: {
            std::vector<TProtocoloAjustes> l;
            Servicios_Puertos_Ajustes().Protocolos(l);
            for (size_t i = 0; i < l.size(); ++i)
                if (l[i].disponible) Anyade(lista, static_cast<double>(i), l[i].nombre.c_str());
            break;
        }
        case 26: {
            if (!c) break;
            std::vector<TProtocoloAjustes> l;
            Servicios_Puertos_Ajustes().Protocolos(l);
            const DString& nombre = c->Puertos.Puerto(subindice_).nombre_protocolo;
            for (const TProtocoloAjustes& p : l) {
                // The speeds depend on the protocol now set for the port, so this list has to be
                // asked for again after the protocol changes.
                if (strcasecmp(p.nombre.c_str(), nombre.c_str()) != 0) continue;
                for (int v : p.velocidades) {
                    DString t;
                    t << v;
                    Anyade(lista, v, t.c_str());
                }
                break;
            }
            break;
        }
        case 27:
        case 30:
        case 44: {
            TListaDatumsValores l(lista);
            ListaDatums().Rellena_Lista(l);
            break;
        }
        case 29:
        case 58: Lista_Proyecciones(lista); break;
        case 33:
        case 45:
            if (TDibCache* d = DibCache()) {
                TListaIconosValores l(lista);
                d->Rellena_Combo_Iconos_MovingMap(l);
            }
            break;
        case 31:
        case 100: {
            // Only the filter gets the extra entry -1; the language setting itself must name a
            // real language.
            if (tipo_ == 100) Anyade(lista, -1, Texto_Idioma("Vuelos", 253).c_str());
            TIdiomaDefGPS* d = IdiomaGPS();
            for (int i = 0; d && i < d->Numero_Idiomas(); ++i) {
                DString n = Nombre_Idioma(i);
                if (!n.IsEmpty()) Anyade(lista, i, n.c_str());
            }
            break;
        }
        case 42: {
            Vector<TTimeZonesKVX> l;
            if (Lee_Lista_Zonas(l))
                for (int i = 0; i < l.Num_Elem(); ++i) Anyade(lista, l[i].numero, l[i].Nombre().c_str());
            break;
        }
        case 55: {
            TStringNomFitx f("symbols");
            f.Set_Path_Exe();
            Lista_Ficheros(f, "*.zip", lista);
            break;
        }
        case 57: {
            // The name "x" is a placeholder: just the folder part of the resulting path is used.
            TStringNomFitx f("x");
            f.Set_Path_AppData();
            Lista_Ficheros(TStringNomFitx(f.npath()), "*.hipcolrs", lista);
            break;
        }
        case 101:
        case 102: {
            Anyade(lista, -1, Texto_Idioma("Vuelos", 253).c_str());
            std::vector<TEntradaLista> l;
            Servicios_Tracks_Ajustes().Lista_Categorias(tipo_ == 101 ? 403 : 402, l);
            for (const TEntradaLista& e : l) Anyade(lista, e.numero, e.texto.c_str());
            break;
        }
        case 103: {
            std::vector<TEntradaLista> l;
            Servicios_Tracks_Ajustes().Lista_Colorear(l);
            for (const TEntradaLista& e : l) Anyade(lista, e.numero, e.texto.c_str());
            break;
        }
        default: break;
    }
    return lista.Num_Elem() > 0;
}

// Stores a chosen value. Some cases use the number, others the text, matching how Get_Lista fills
// its entries. A type without a case, or a missing configuration, returns false with nothing
// written.
bool TCampoConfigRaro::Modifica_Valor(TValCampo& valor) {
    TConfig* c = Config();
    if (!c) return false;
    IVisorAjustes& v = Visor();
    // Decimals are cut off, so 2.9 counts as 2.
    const int n = static_cast<int>(valor.valor);
    auto numero = [](int x) {
        DString t;
        t << x;
        return t;
    };
    auto recientes = [&](const DString& nombre) {
        // The chosen datum goes to the front of the recent datums.
        DString t = nombre;
        // Rebuilds the comma-separated list without repeats or empty entries: choosing WGS84 with
        // "ED50,WGS84,NAD27" stored gives "WGS84,ED50,NAD27". The text is complete before it is
        // stored, because the loop still reads the old list.
        for (int i = 0; i < c->Recent_Datums.Numero(); ++i) {
            DString r = c->Recent_Datums[i];
            if (r == nombre || r.IsEmpty()) continue;
            t += ",";
            t += r;
        }
        v.Set_Config_Str("Files", "Recent_Datums", t.c_str());
    };
    switch (tipo_) {
        case 24:
            // Port fields are changed in the port's record and then saved by Guarda; the other
            // port cases follow the same two steps.
            c->Puertos.Puerto(subindice_).puerto = n;
            c->Puertos.Guarda();
            return true;
        case 25:
            c->Puertos.Puerto(subindice_).nombre_protocolo = valor.texto;
            c->Puertos.Guarda();
            return true;
        case 26:
            c->Puertos.Puerto(subindice_).baudios = n;
            c->Puertos.Guarda();
            return true;
        case 27: {
            // The datum is found by its name, and an unknown name is refused before the port or
            // the recent list is touched.
            int d = ListaDatums().Busca_Datum(valor.texto.c_str());
            if (d < 0) return false;
            c->Puertos.Puerto(subindice_).datum = d;
            c->Puertos.Guarda();
            recientes(valor.texto);
            return true;
        }
        case 29: {
            v.Set_Config_Str("Coordenadas", "Sistema", numero(n).c_str());
            // A new coordinate system also brings its preferred datum for display. A negative
            // preference is raised to 0, so -1 is stored as "0"; for an unknown projection the
            // display datum stays as it was.
            if (TProyeccionVirtual* p = ListaProyecciones().Busca_Numero(n))
                v.Set_Config_Str("Coordenadas", "DatumDisplay", numero(std::max(0, static_cast<int>(p->datum_preferido))).c_str());
            return true;
        }
        case 30: {
            int d = ListaDatums().Busca_Datum(valor.texto.c_str());
            if (d < 0) return false;
            v.Set_Config_Str("Coordenadas", "DatumDisplay", numero(d).c_str());
            recientes(valor.texto);
            return true;
        }
        case 31:
            // Choosing the language already in use writes nothing.
            if (n != static_cast<int>(c->num_idioma)) v.Set_Config_Str("General", "num_idioma", numero(n).c_str());
            return true;
        case 33:
        case 45: {
            TStringNomFitx f(valor.texto);
            // Only the file name with its extension is stored; Retorna_Valor rebuilds the path
            // through Icono_MovingMap.
            DString nombre = f.nom_fitx_ext();
            if (tipo_ == 33)
                c->Nom_Bitmap_MovingMap2 = nombre;
            else
                c->Nom_Bitmap_MovingMapAnim = nombre;
            return true;
        }
        case 53: c->Fuente_Balizas.SetFontSize(n); return true;
        case 54: {
            // The font changes only when the value carries a description, while the colour is
            // written in either case.
            if (valor.dato) c->Fuente_Balizas = static_cast<TFontIG*>(valor.dato)->lf;
            char b[16];
            std::snprintf(b, sizeof b, "0x%08X", static_cast<unsigned>(static_cast<int64_t>(valor.valor)));
            v.Set_Config_Str("Balizas", "Color", b);
            return true;
        }
        case 34:
            c->Puertos.Puerto(subindice_).altura_elipsoidal = n != 0;
            c->Puertos.Guarda();
            // The flag is kept in two places, the port's own record and this general setting,
            // which ends up with the choice made last on whichever port.
            v.Set_Config_Str("Com", "Usa_Altura_Elipsoidal", n != 0 ? "1" : "0");
            return true;
        case 42: Set_Zona_Horaria(n); return true;
        case 44: return true;
        case 46:
            // The flag is stored before the summer time is applied, as the call takes no argument
            // to tell it the new state.
            v.Set_Config_Str("TiempoReal", "TimeZoneAutoSummer", valor.valor > 0.05 ? "1" : "0");
            Aplica_Horario_Verano();
            return true;
        case 47:
        case 281:
        case 282:
        case 283:
        case 284: {
            TConfigDirectorios* d = tipo_ == 47 ? &c->Data : Lista_Carpetas(subindice_);
            d->Lee_Lista(true);
            TStringNomFitx f(valor.texto);
            f.ExpandePathMyDocs();
            // A slot inside the list is replaced, and one past its end is appended: with two
            // folders, 282 (position 1) overwrites the second and 283 (position 2) adds a third.
            // Type 47 is always the first entry of Data.
            int i = tipo_ == 47 ? 0 : tipo_ - 281;
            if (i < d->lista.Num_Elem())
                d->lista[i] = f.d_str();
            else
                d->Anyade(f.nom_total());
            d->Guarda_Lista();
            return true;
        }
        case 51: c->UseStaticNavigation_p = n; return true;
        case 107:
        case 108: {
            const int p = c->Params_Shortest_Route.GetValor(), bit = Bit_Evitable(tipo_);
            // Avoiding a road clears its bit and allowing it sets it, with the other bits kept:
            // for type 107, 0x11 becomes 0x10 when n is 1 and returns to 0x11 when n is 0.
            c->Params_Shortest_Route = n != 0 ? (p & ~bit) : (p | bit);
            return true;
        }
        case 55: v.Set_Config_Str("Directorios", "IconosBalizas_Combo_2", valor.texto.c_str()); return true;
        case 57: v.Set_Config_Str("Colores", "Hypsometric_Colors", valor.texto.c_str()); return true;
        case 58: v.Set_Config_Str("Mapa", "PrimaryProjection", numero(n).c_str()); return true;
        case 59: {
            TStringNomFitx f(valor.texto);
            v.Set_Config_Str("TiempoReal", "Nom_3DIcon_MovingMap_Anim", f.nom_fitx_ext());
            return true;
        }
        case 100:
            if (n != static_cast<int>(c->Filtro_Categoria_Idioma))
                v.Set_Config_Str("Tracks", "Filtro_Categoria_Idioma", numero(n).c_str());
            return true;
        case 101:
        case 102: {
            const char* clave = tipo_ == 101 ? "Filtro_Categoria_Actividad" : "Filtro_Categoria_Dificultad";
            int actual = tipo_ == 101 ? static_cast<int>(c->Filtro_Categoria_Actividad)
                                      : static_cast<int>(c->Filtro_Categoria_Dificultad);
            if (n != actual) v.Set_Config_Str("Tracks", clave, numero(n).c_str());
            return true;
        }
        case 103:
            v.Set_Config_Str("Campos", "Colorear", numero(n).c_str());
            // The command runs after the new colouring is stored, so that whatever it reads from
            // the setting is already the new choice.
            v.Ejecuta_Comanda(711);
            return true;
        case 104: return true;
        case 106: return true;
        default: return false;
    }
}
