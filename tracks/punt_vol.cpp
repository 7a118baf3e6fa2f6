/*
 * Holds one track point with its optional extras and moves it to and from numbered fields, streams
 * and IGC columns. A point owns up to two heap objects, a container of attachments and a segment
 * record, made on first need; copies build their own and moves take them over. A note is an icon
 * attachment in that container. TCampoPuntVol describes the columns of one extension field and
 * must be filled before values are read or written through it. TPuntVolPromedio adds points up
 * until its weight reaches 32 and then turns the sums into a mean.
 */
#include "tracks/punt_vol.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "base/dates/temps.h"
#include "base/files/fichero_kvx.h"
#include "elements/campos/val_campo.h"
#include "elements/contenedor/contenedor.h"
#include "elements/model/fichero_stream_elemento.h"
#include "geodesy/rect_coord.h"
#include "platform/files.h"

// ---- the segment record -------------------------------------------------------------------------

TDatosTramoTrack::~TDatosTramoTrack() {
    delete extremos;
    delete contenedor;
}

// An estimate from fixed sizes, so it does not follow the record when members are added.
unsigned int TDatosTramoTrack::MemoriaUsada() {
    unsigned int m = 32 + static_cast<unsigned int>(nombre.strlen());
    if (extremos) m += 56;
    if (contenedor) m += contenedor->MemoriaUsada();
    return m;
}

// The ends and the container are left out on purpose: each record deletes its own, and a copied
// pointer would be deleted twice.
void TDatosTramoTrack::Copia_Atributos(const TDatosTramoTrack& o) {
    color = o.color;
    nombre = o.nombre;
    grosor = o.grosor;
    grosor_metros = o.grosor_metros;
    estilo = o.estilo;
}

// ---- the point ----------------------------------------------------------------------------------

void TPuntVol::Inicializa() {
    // "Unknown" has its own mark in several members: -1 satellites, a heading of 255, outside the
    // 0..179 that Modifica_Campo stores, and distances of -1. The owned pointers are not touched
    // here.
    coord = TPuntoCoord();
    coord.altura = kSinAltitud;
    flags = 0xFF;
    satelites = -1;
    rumbo = 255;
    tiempo = 0;
    x_pantalla = y_pantalla = 0;
    x_proy = y_proy = 0;
    color = TColorIG(0u);
    distancia = -1.0f;
    distancia2 = -1.0f;
}

TPuntVol::~TPuntVol() {
    delete contenedor;
    delete tramo;
}

TPuntVol::TPuntVol(const TPuntVol& o) {
    Inicializa();
    *this = o;
}

// The source is left with null pointers, so its destructor frees nothing that now belongs here.
TPuntVol::TPuntVol(TPuntVol&& o) noexcept {
    Copia_Valores(o);
    contenedor = std::exchange(o.contenedor, nullptr);
    tramo = std::exchange(o.tramo, nullptr);
}

TPuntVol& TPuntVol::operator=(TPuntVol&& o) noexcept {
    // Without this test, moving a point onto itself would delete the container and then keep the
    // dead pointer.
    if (this == &o) return *this;
    Copia_Valores(o);
    delete contenedor;
    delete tramo;
    contenedor = std::exchange(o.contenedor, nullptr);
    tramo = std::exchange(o.tramo, nullptr);
    return *this;
}

// Both assignments and the move constructor copy the plain members through here, so a new member
// has to be added to this list or it is lost on the way. The owned pointers are left to the
// callers.
void TPuntVol::Copia_Valores(const TPuntVol& o) {
    coord = o.coord;
    flags = o.flags;
    satelites = o.satelites;
    rumbo = o.rumbo;
    tiempo = o.tiempo;
    x_pantalla = o.x_pantalla;
    y_pantalla = o.y_pantalla;
    x_proy = o.x_proy;
    y_proy = o.y_proy;
    color = o.color;
    distancia = o.distancia;
    distancia2 = o.distancia2;
}

// An existing segment record or container is reused and overwritten, not replaced. A segment
// record passes on its attributes only, not its ends or its container.
TPuntVol& TPuntVol::operator=(const TPuntVol& o) {
    if (this == &o) return *this;
    Copia_Valores(o);
    if (o.tramo)
        CreateTramo()->Copia_Atributos(*o.tramo);
    else
        Borra_Tramo();
    if (o.contenedor)
        CreateContenedor(o.contenedor->GetPadre())->Copia(*o.contenedor);
    else
        Borra_Contenedor();
    return *this;
}

// The parent counts only when a container is made; an existing one keeps the parent it has.
TContenedor* TPuntVol::CreateContenedor(TElementoGPS* padre) {
    if (!contenedor) contenedor = new TContenedor(padre);
    return contenedor;
}

TDatosTramoTrack* TPuntVol::CreateTramo() {
    if (!tramo) tramo = new TDatosTramoTrack();
    return tramo;
}

void TPuntVol::Borra_Contenedor() {
    delete contenedor;
    contenedor = nullptr;
}

void TPuntVol::Borra_Tramo() {
    delete tramo;
    tramo = nullptr;
}

bool TPuntVol::Lee_Linea_Adjunto_TRK(const char* linea, bool segmento, TElementoGPS* padre) {
    // A pointer to the owning member, so that making and deleting below work alike for the point's
    // container and the segment's.
    TContenedor** destino = &contenedor;
    if (segmento) {
        // A segment line for a point without a segment record is passed over and is no error.
        if (!tramo) return true;
        destino = &tramo->contenedor;
    }
    // Remembered so that a bad line removes only a container made for it, never one that already
    // held attachments.
    const bool nuevo = *destino == nullptr;
    if (nuevo) *destino = new TContenedor(padre);
    const bool ok = (*destino)->Lee_Linea_L(linea);
    // A container made for this line goes again when the line brought nothing into it.
    if (nuevo && (!ok || (*destino)->adjuntos.Num_Elem() == 0)) {
        delete *destino;
        *destino = nullptr;
    }
    return ok;
}

bool TPuntVol::GetIcon(int& indice, TStringNomFitx& fichero) {
    // The default index, which stands when the point has no container.
    indice = 19;
    if (!contenedor) return false;
    return contenedor->GetIcon(indice, fichero) != nullptr;
}

unsigned int TPuntVol::MemoriaUsada() const {
    unsigned int m = kBytesPuntVol;
    if (contenedor) m += contenedor->MemoriaUsada();
    if (tramo) m += tramo->MemoriaUsada();
    return m;
}

// An altitude at or below the limit means none, and defecto takes its place.
void TPuntVol::Set_Altitud(float altitud, float defecto) {
    coord.altura = altitud > kSinAltitudLimite ? altitud : defecto;
}

void TPuntVol::Cambia_Datum(int de, int a) { TPuntoCoord::Cambia_Datum(coord, de, a); }

// Only clears the valid flag: a point marked bad stays so even when its position is good again.
bool TPuntVol::Valida_Posicion() {
    const bool ok = coord.Es_Valido();
    if (!ok) flags &= static_cast<uint8_t>(~kPuntoValido);
    return ok;
}

// 'A' needs the valid flag, both fix bits and an altitude, for which one altitude bit or a value
// above -100 is enough. A valid point with a single fix bit gives 'V'.
char TPuntVol::Letra_Validez_IGC(double altitud) const {
    const bool valido = (flags & kPuntoValido) != 0;
    const bool con_altitud = (flags & (kPuntoAltitud1 | kPuntoAltitud2)) != 0 || altitud > -100.0;
    const bool fix = (flags & (kPuntoFix1 | kPuntoFix2)) == (kPuntoFix1 | kPuntoFix2);
    return valido && con_altitud && fix ? 'A' : 'V';
}

bool TPuntVol::Tiene_Nota() const {
    return contenedor && contenedor->GetFitxCont_Tipo(kAdjuntoIcono, false) != nullptr;
}

// Returns true for unknown fields too and leaves valor as it came, so the result does not tell
// whether the field exists.
bool TPuntVol::Retorna_Val_Campo(TEnumCampo campo, TValCampo& valor) {
    switch (campo) {
        case 6:
            valor.SetDouble(coord.altura);
            break;
        case 13:
            valor.SetDouble(satelites);
            // A negative count means unknown and shows as "-" instead of a number.
            if (satelites < 0)
                valor.texto = "-";
            else {
                valor.texto = "";
                valor.texto << static_cast<int>(satelites);
            }
            break;
        case 24:
            valor.dato = this;
            valor.texto = "";
            coord.Coord_a_String(valor.texto, false, -1);
            break;
        case 43:
        case 44:
            // Unlike field 6, which gives the raw altitude, these two never go below the limit.
            valor.SetDouble(coord.altura < kSinAltitudLimite ? kSinAltitudLimite : coord.altura);
            break;
        case 2706:
            valor.SetDouble(MemoriaUsada());
            valor.texto = "";
            valor.texto << static_cast<int>(MemoriaUsada());
            break;
        default:
            break;
    }
    return true;
}

namespace {

// The time of day of t (seconds since 1970) kept, the date taken from d.
double Cambia_Fecha(double t, const TTemps& d) {
    TTemps actual;
    actual.Set_Segundos1970(t);
    TTemps nuevo = d;
    nuevo.hora = actual.hora;
    nuevo.minuto = actual.minuto;
    nuevo.segundos = actual.segundos;
    return nuevo.Segundos1970();
}

}  // namespace

// Returns true in every case. A date or time that cannot be read leaves the point as it was, and
// so does an unknown field.
bool TPuntVol::Modifica_Campo(TEnumCampo campo, TValCampo& valor) {
    switch (campo) {
        case 1: {
            // Without text the new date comes from the number, as seconds since 1970; with text
            // only the text counts.
            if (valor.texto.IsEmpty()) {
                if (valor.valor > 1.0) {
                    TTemps d;
                    d.Set_Segundos1970(valor.valor);
                    if (!d.Es_Nulo()) tiempo = Cambia_Fecha(tiempo, d);
                }
            } else {
                TTemps d;
                if (d.Lee_Fecha_Auto(valor.texto.c_str()) && d.Es_Valida()) tiempo = Cambia_Fecha(tiempo, d);
            }
            break;
        }
        case 2: {
            TTemps t;
            t.Set_Segundos1970(tiempo);
            TTemps h;
            if (h.Lee_Hora(valor.texto.c_str())) {
                // 10:30:00 on a point without a date is stored as 10 * 3600 + 30 * 60 = 37800.
                t.hora = h.hora;
                t.minuto = h.minuto;
                t.segundos = h.segundos;
                // A point without a date keeps the time of day on the first day.
                tiempo = t.Es_Nulo() ? h.hora * 3600.0 + h.minuto * 60.0 + h.segundos : t.Segundos1970();
            }
            break;
        }
        case 5:
            Set_Continua((static_cast<uint32_t>(valor.AsInteger()) & 1u) != 0);
            break;
        case 6:
        case 43:
        case 336:
            coord.altura = static_cast<float>(valor.valor);
            break;
        case 13:
            satelites = static_cast<int8_t>(valor.AsInteger());
            break;
        case 16: {
            // Degrees into 0..359 first, so that the byte holds 0..179.
            double g = std::fmod(valor.valor, 360.0);
            if (g != g) g = 0;
            if (g < 0) g += 360.0;
            rumbo = static_cast<uint8_t>(static_cast<unsigned int>(g * 0.5) % 180u);
            break;
        }
        case 38:
            flags = (static_cast<uint32_t>(valor.AsInteger()) & 1u) ? (flags | kPuntoValido)
                                                                     : (flags & ~kPuntoValido);
            break;
        case 97: {
            // The icon's file is read first because Set_Nota writes file and text together, and
            // the text alone would wipe the file. With no file and an empty text the note is
            // removed.
            DString fichero;
            if (contenedor)
                if (TFitxCont* a = contenedor->GetFitxCont_Tipo(kAdjuntoIcono, false)) fichero = a->nombre.nom_total();
            Set_Nota(fichero.c_str(), valor.texto.c_str());
            break;
        }
        case 331:
        case 332: {
            const int tipo = campo == 331 ? kAdjuntoIcono : kAdjuntoImagenPequenya;
            TContenedor* c = CreateContenedor(nullptr);
            // An attachment of this type is renamed if there is one; a second is not added.
            TFitxCont* a = c->GetFitxCont_Tipo(tipo, false);
            if (!a) a = c->Anyade_Fichero(nullptr, nullptr, tipo);
            a->nombre.Set_nom_total(valor.texto);
            break;
        }
        case 717: {
            // The point takes over the container in valor.dato, which must come from new or be
            // null; null just removes the old one. Handing back the same pointer changes nothing,
            // where deleting first would leave it dead.
            auto* nuevo = static_cast<TContenedor*>(valor.dato);
            // The point owns one container: an old one goes when another is handed over.
            if (nuevo != contenedor) {
                delete contenedor;
                contenedor = nuevo;
            }
            break;
        }
        default:
            break;
    }
    return true;
}

// With neither file nor text the note is removed, and otherwise it is created or overwritten. Null
// and "" count the same for both arguments.
void TPuntVol::Set_Nota(const char* fichero, const char* texto) {
    const bool vacio = (!fichero || !*fichero) && (!texto || !*texto);
    if (vacio) {
        if (!contenedor) return;
        if (TFitxCont* a = contenedor->GetFitxCont_Tipo(kAdjuntoIcono, false)) contenedor->adjuntos.Elimina_Ptr(a);
        // The container goes with the note only when it holds no other attachments, notices or
        // extensions.
        if (contenedor->adjuntos.Num_Elem() == 0 && contenedor->avisos.Num_Elem() == 0 &&
            contenedor->Num_Extensiones() == 0)
            Borra_Contenedor();
        return;
    }
    TContenedor* c = CreateContenedor(nullptr);
    TFitxCont* a = c->GetFitxCont_Tipo(kAdjuntoIcono, false);
    if (!a) a = c->Anyade_Fichero(nullptr, nullptr, kAdjuntoIcono);
    a->nombre.Set_nom_total(fichero ? fichero : "");
    a->descripcion = texto ? texto : "";
}

// The icon "flag" in the subfolder "a" gives "symbols/a/flag.bmp" below the program folder.
// Without an icon the path stays empty and the note has its text alone.
void TPuntVol::Set_Nota_Icono(const char* subcarpeta, const char* icono, const char* texto) {
    DString fichero;
    if (icono && *icono) {
        fichero = plat::Carpeta_Programa().c_str();
        if (!fichero.IsEmpty() && fichero[fichero.strlen() - 1] != '/') fichero << "/";
        fichero << "symbols/";
        if (subcarpeta && *subcarpeta) fichero << subcarpeta << "/";
        fichero << icono << ".bmp";
    }
    Set_Nota(fichero.c_str(), texto);
}

bool TPuntVol::LeeStream(TFicheroStreamElementoGPS& s) {
    if (s.tipo != kStreamBinario || !s.fichero) return false;
    TFicheroKVX& f = *s.fichero;
    int32_t lon = 0, lat = 0;
    float alt = 0;
    double t = 0;
    char adjuntos = 0;
    // This order is the stored layout; the last byte tells whether a container follows. Nothing
    // goes into the point until the whole group has been read.
    f >> lon >> lat >> alt >> t >> adjuntos;
    if (f.Error_Lectura()) return false;
    coord.Set_LonLat_Internos(lon, lat);
    coord.altura = alt;
    tiempo = t;
    // The stored integers are in the stream's datum, so the change comes after both are set.
    TPuntoCoord::Cambia_Datum(coord, s.datum, -1);
    if (adjuntos == 0) return true;
    // Read into a new container first, so a failure keeps the old one, although the position and
    // time are already the new ones.
    auto* c = new TContenedor(nullptr);
    if (!c->LeeStream(s)) {
        delete c;
        return false;
    }
    delete contenedor;
    contenedor = c;
    return true;
}

// ---- extension fields ---------------------------------------------------------------------------

void Anyade_Campo_Declarado_IGC(const char* linea, TCampos& campos) {
    campos.Anyade(Lee_Linea_IGC_Campo(linea ? linea : ""));
}

namespace {

// The second character is looked at only when the first is a digit, so a text that ends early is
// not read past its closing zero.
bool Dos_Digitos(const char* s, int32_t& v) {
    if (s[0] < '0' || s[0] > '9' || s[1] < '0' || s[1] > '9') return false;
    v = (s[0] - '0') * 10 + (s[1] - '0');
    return true;
}

}  // namespace

// Takes an entry such as "3638FXA": first column 36, last column 38, code FXA. The members change
// only when both numbers are good; characters after the seventh are ignored.
bool TCampoPuntVol::Lee(const char* entrada) {
    if (!entrada || std::strlen(entrada) < 7) return false;
    int32_t a = 0, b = 0;
    if (!Dos_Digitos(entrada, a) || !Dos_Digitos(entrada + 2, b)) return false;
    char codigo[4] = {entrada[4], entrada[5], entrada[6], 0};
    primera = a;
    ultima = b;
    campo = Campo_De_Codigo_IGC(codigo);
    return true;
}

void TCampoPuntVol::Escribe(DString& out, const char* sustituto) const {
    char cols[16];
    // The remainder keeps each column number to two digits, the width Lee expects.
    std::snprintf(cols, sizeof cols, "%02d%02d", primera % 100, ultima % 100);
    out << cols;
    DString codigo;
    Codigo_IGC_De_Campo(campo, codigo);
    // "XXX" is what a field without an IGC code of its own yields here, and sustituto then takes
    // its place.
    if (codigo == "XXX" && sustituto && *sustituto)
        out << sustituto;
    else
        out << codigo;
}

// Columns count from 1, so column 36 is linea[35]. Every failure gives 0, which a caller cannot
// tell from a true 0.
double TCampoPuntVol::Lee_Valor(const char* linea) const {
    if (campo < 0 || !linea || primera < 1 || ultima < primera) return 0;
    const int largo = static_cast<int>(std::strlen(linea));
    if (largo < primera) return 0;
    // Up to 60 columns fit in the buffer of 64 with the closing zero; Escribe_Valor keeps the same
    // limit.
    if (ultima - primera + 1 > 60) return 0;
    // Only the columns the line holds are read.
    const int fin = ultima < largo ? ultima : largo;
    char texto[64];
    // For columns 36 to 38 in a line of 37 characters, fin is 37 and two characters are read.
    const int n = fin - primera + 1;
    std::memcpy(texto, linea + primera - 1, static_cast<size_t>(n));
    texto[n] = 0;
    double v = std::strtod(texto, nullptr);
    if (v != v || std::isinf(v)) return 0;
    const TEnumTipoMagnitudes m = Magnitud_Campo(campo);
    if (TUnidades* u = Unidades()) v = u->Convierte(v, m, u->Unidad_Standard_IGC(m), u->Unidad_Internacional(m));
    // Vertical speed is stored in tenths, so -015 reads as -1.5. Escribe_Valor does the reverse
    // steps, with its factor of 10 also after the unit change.
    if (m == kMagVario) v *= 0.1;
    return v;
}

void TCampoPuntVol::Escribe_Valor(double valor, DString& linea) const {
    if (primera < 1 || ultima < primera || ultima - primera + 1 > 60) return;
    const TEnumTipoMagnitudes m = Magnitud_Campo(campo);
    double v = valor;
    if (campo != 14)
        if (TUnidades* u = Unidades()) v = u->Convierte(v, m, u->Unidad_Internacional(m), u->Unidad_Standard_IGC(m));
    if (v != v) v = 0;
    const int ancho = ultima - primera + 1;
    char texto[96];
    // Clamps before the cast, because converting a double outside the integer's range is
    // undefined.
    auto entero = [](double x) {
        if (x >= 2147483647.0) return static_cast<long long>(2147483647);
        if (x <= -2147483648.0) return static_cast<long long>(-2147483647 - 1);
        return static_cast<long long>(x);
    };
    if (m == kMagVario) {
        v *= 10;
        const long long a = entero(std::fabs(v));
        // The sign takes one column of the width: 1.5 in four columns becomes 15 and is written
        // "+015".
        std::snprintf(texto, sizeof texto, "%c%0*lld", v >= 0 ? '+' : '-', ancho - 1, a);
    } else {
        // Zeros fill the width and fractions are cut off: 47.8 in three columns gives "047".
        std::snprintf(texto, sizeof texto, "%0*lld", ancho, entero(v));
    }
    // The value stays inside its columns.
    texto[ancho] = 0;
    std::string l(linea.c_str());
    // A short line is filled with blanks up to the field: for column 36, a line of 30 characters
    // gets 5. A longer one is cut there, so fields must be written in rising column order or
    // earlier ones vanish.
    if (static_cast<int>(l.size()) < primera - 1) l.append(static_cast<size_t>(primera - 1) - l.size(), ' ');
    l.resize(static_cast<size_t>(primera - 1));
    l += texto;
    linea = l.c_str();
}

// In "I023638FXA3940SIU" the two digits after the letter give n = 2, and the entries start at 3
// and 10. The old content of campos is dropped even when the text is null or too short.
void Lee_Campos_IGC(Vector<TCampoPuntVol>& campos, const char* texto, const VectorI<TEnumCampo>* ids) {
    campos.Vacia();
    if (!texto) return;
    const int largo = static_cast<int>(std::strlen(texto));
    int32_t n = 0;
    if (largo < 3 || !Dos_Digitos(texto + 1, n)) return;
    for (int i = 0; i < n; ++i) {
        const int ini = 3 + 7 * i;
        // The count may promise more than the text holds; reading stops at the last whole entry.
        if (ini + 7 > largo) break;
        TCampoPuntVol c;
        if (!c.Lee(texto + ini)) continue;
        if (texto[ini + 4] == '>' && ids) {
            // The index is the entry's own two characters after ">".
            int k = 0;
            // ">05" gives k = 5. An index outside ids leaves the field at -1, for which Lee_Valor
            // returns 0.
            for (int j = ini + 5; j < ini + 7 && texto[j] >= '0' && texto[j] <= '9'; ++j) k = k * 10 + (texto[j] - '0');
            c.campo = ids->Hay_Elem(k) ? *ids->Elem(k) : -1;
        }
        campos.Anyade(c);
    }
}

// ---- the averaging point ------------------------------------------------------------------------

void TPuntVolPromedio::Reinicia() {
    // At level 0 a single point weighs the full 32, so the first one added completes the mean.
    nivel = 0;
    paso = 32;
    peso = 0;
    sin_altitud = 0;
    ultima_altitud = kSinAltitud;
}

// Flags, colour and other members come from the first point; only the members used as sums are
// cleared.
void TPuntVolPromedio::Inicia_Desde(const TPuntVol& p) {
    TPuntVol::operator=(p);
    coord.lon = 0;
    coord.lat = 0;
    coord.altura = 0;
    suma_tiempos = 0;
}

// The level can only rise, to 5 at most. Positions are added already divided and stay as they are,
// while times and altitudes are whole sums divided at the end, so those gathered so far are
// doubled for each level gained: from 1 to 3 they grow by 4.
void TPuntVolPromedio::Set_Nivel(int a) {
    if (a < nivel || a > 5) return;
    const int d = a - nivel;
    // The shift is done unsigned because shifting a negative value left was undefined before
    // C++20.
    suma_tiempos = static_cast<int64_t>(static_cast<uint64_t>(suma_tiempos) << d);
    const int alt = static_cast<int>(coord.altura);
    if (alt >= -999) coord.altura = static_cast<float>(alt * (1 << d));
    nivel = a;
    // At level 3 each point weighs 4, so eight points reach the 32.
    paso = 32 >> a;
}

void TPuntVolPromedio::Anyade(const TPuntVol& p) {
    // A finished mean takes no more points until Reinicia clears the weight.
    if (peso >= 32) return;
    const bool primero = peso == 0;
    if (primero) Inicia_Desde(p);
    // Each position is divided before it is added, so the sum of 2^nivel points stays within 32
    // bits.
    coord.lon = static_cast<int32_t>(static_cast<int64_t>(coord.lon) + (p.coord.lon >> nivel));
    coord.lat = static_cast<int32_t>(static_cast<int64_t>(coord.lat) + (p.coord.lat >> nivel));
    suma_tiempos = static_cast<int64_t>(static_cast<double>(suma_tiempos) + p.tiempo);
    // The heading is not averaged: the last one that is not 0 stays.
    if (p.rumbo != 0) rumbo = p.rumbo;
    if (p.coord.altura > kSinAltitudLimite || primero) {
        // If the first point had no altitude, its marker value is thrown away here before the
        // first real altitude is added.
        if (coord.altura < kSinAltitudLimite) coord.altura = 0;
        coord.altura += p.coord.altura;
        ultima_altitud = p.coord.altura;
    }
    if (p.coord.altura < kSinAltitudLimite) ++sin_altitud;
    peso += paso;
    if (peso >= 32) {
        tiempo = static_cast<double>(suma_tiempos >> nivel);
        // Points without altitude count with the last one known. At level 2, the altitudes 100,
        // none, 104 and 108 sum to 312; adding 108 gives 420, and 420 >> 2 is 105.
        if (sin_altitud > 0 && ultima_altitud > kSinAltitudLimite)
            coord.altura = (coord.altura > kSinAltitudLimite ? coord.altura : 0) + sin_altitud * ultima_altitud;
        coord.altura = static_cast<float>(static_cast<int>(coord.altura) >> nivel);
    }
}
