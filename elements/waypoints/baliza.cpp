// The waypoint record, its packed texts, its compact numbers and the element operations it
// replaces.
#include "elements/waypoints/baliza.h"

#include <cmath>
#include <cstring>
#include <string>

#include "base/services/servicios.h"
#include "base/xml/item_xml.h"
#include "base/xml/parser_xml.h"
#include "elements/contenedor/contenedor.h"
#include "geodesy/datums.h"
#include "geodesy/desplaza_desde.h"
#include "geodesy/rect_coord.h"

namespace {
// A text of the record read at most the bounded length.
DString Texto_Registro(const char* p, int codepage) {
    // A null pointer gives an empty text. The code page is set after the bytes are in, so it
    // describes what was just read.
    DString s;
    if (!p) return s;
    s.strncpy(p, QUORV_MAX_TEXTO_REGISTRO);
    s.SetCodepage(codepage, -1);
    return s;
}
}  // namespace

// ---- compact decimal ------------------------------------------------------------------------------

Decimal16 Float_a_Decimal16(float v) {
    // Zero and infinity must leave here: multiplying by 10 or by 0.1 never changes them, so one of
    // the loops below would not end. NaN would pass both loops and reach the cast to int.
    if (!std::isfinite(v) || std::fabs(static_cast<double>(v)) < 1e-7) return 0;
    const bool negativo = v < 0;
    float a = std::fabs(v);
    int e = 0;
    // Brings the value into the range of a signed 12-bit mantissa. 25000 becomes 2500, then 250
    // with e = -2. The lower bound of 204 lies just under 2047 / 10, so a value scaled down here
    // is not scaled up again by the next loop.
    while (a > 2047.0f) {
        a = a * 0.1f;
        --e;
    }
    while (a < 204.0f) {
        a = a * 10.0f;
        ++e;
    }
    // The mantissa is cut, not rounded: 2049 becomes 204.9, is stored as 204 with e = -1 and reads
    // back as 2040. Expect three to four significant digits.
    int m = static_cast<int>(a);
    if (negativo) m = -m;
    if (e > 7) e = 7;
    if (e < -7) e = -7;
    // Exponent in the top four bits, mantissa in the low twelve, both in two's complement. 50
    // becomes 500 with e = 1, giving 0x11F4; -1 becomes -1000 with e = 3, giving 0x3C18, which is
    // kDecimal16_Menos1.
    return static_cast<Decimal16>((m & 0xFFF) | ((e & 0xF) << 12));
}

namespace {
// Undoes the packing and restores both signs by hand: mantissa 0xC18 is 3096, minus 4096 gives
// -1000, and exponent 0xE is 14, minus 16 gives -2.
void Partes_Decimal16(Decimal16 d, int& m, int& e) {
    const uint16_t w = static_cast<uint16_t>(d);
    m = w & 0xFFF;
    if (m & 0x800) m -= 0x1000;
    e = (w >> 12) & 0xF;
    if (e & 0x8) e -= 0x10;
}
}  // namespace

float Decimal16_a_Float(Decimal16 d) {
    if (d == 0) return 0.0f;
    // -1 is answered directly so that callers can compare with it exactly; three multiplications
    // by 0.1f could leave a rounding error.
    if (d == kDecimal16_Menos1) return -1.0f;
    int m, e;
    Partes_Decimal16(d, m, e);
    float v = static_cast<float>(m);
    // At most one of the two loops runs, depending on the sign of e. A positive e divides by ten,
    // a negative one multiplies.
    for (int i = 0; i < e; ++i) v = v * 0.1f;
    for (int i = 0; i < -e; ++i) v = v * 10.0f;
    return v;
}

int Decimal16_a_Int(Decimal16 d) {
    if (d == 0) return 0;
    if (d == kDecimal16_Menos1) return -1;
    int m, e;
    Partes_Decimal16(d, m, e);
    double v = m;
    // The fraction is dropped after each step, not once at the end: mantissa 255 with e = 2 goes
    // to 25 and then to 2.
    for (int i = 0; i < e; ++i) v = std::trunc(v * 0.1);
    for (int i = 0; i < -e; ++i) v = std::trunc(v * 10.0);
    return static_cast<int>(v);
}

// ---- colours --------------------------------------------------------------------------------------

uint16_t Color_a_RGB565(uint32_t c) {
    // Red is in the low byte of the 32-bit colour but ends up in the top five bits of the 16-bit
    // one. 255, pure red, becomes 0xF800.
    const uint32_t r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

uint32_t RGB565_a_Color(uint16_t c) {
    // The lost low bits come back as zeros, so white returns as 0xF8FCF8. Converting that again
    // gives the same 16 bits, so repeated round trips do not drift.
    const uint32_t r = ((c >> 11) & 0x1F) << 3, g = ((c >> 5) & 0x3F) << 2, b = (c & 0x1F) << 3;
    return r | (g << 8) | (b << 16);
}

// ---- construction ---------------------------------------------------------------------------------

uint32_t TBaliza::Atributos_Defecto() {
    // A negative setting, which is also the fallback, selects the built-in presentation; otherwise
    // only the low byte is kept, so it cannot spill into the direction bits.
    int p = Config_LeeInt("Balizas", "PresentationMode", -1);
    const uint32_t presentacion = p < 0 ? kPresentacionDefecto : static_cast<uint32_t>(p) & 0xFF;
    // Direction 255 stands for no direction (see Direccion_Radianes) and the two background bits
    // start at 3. With no settings stored, the finished word is 0xC8FF27.
    uint32_t a = presentacion | (255u << 8) | (3u << 22);
    if (Config_LeeBool("Balizas", "Texto_Transp", true)) a |= bitTransparente;
    return a;
}

// Reads every setting anew on each call, which is why the constructor taking a ready aspect exists
// for bulk creation.
TAspectoBaliza TAspectoBaliza::De_Config() {
    TAspectoBaliza a;
    a.atributos = TBaliza::Atributos_Defecto();
    a.color_fondo = Color_a_RGB565(static_cast<uint32_t>(Config_LeeInt("Balizas", "Color_Fondo", 0xFFFFFF)));
    a.color = Color_a_RGB565(static_cast<uint32_t>(Config_LeeInt("Balizas", "Color", 255)));
    return a;
}

TBaliza::TBaliza(TElementoGPS* padre) : TBaliza(padre, TAspectoBaliza::De_Config()) {}

TBaliza::TBaliza(TElementoGPS* padre, const TAspectoBaliza& aspecto) : TElementoGPS(TOG_Baliza, padre) {
    // -9999 marks a missing altitude; Desplaza_a treats anything below -999 that way.
    coord.altura = -9999.0f;
    atributos = aspecto.atributos;
    color_fondo = aspecto.color_fondo;
    color = aspecto.color;
}

// The leg, the container and the text block belong to the waypoint. The icon pointer does not, so
// it is not freed here.
TBaliza::~TBaliza() {
    delete polilinea;
    delete contenedor;
    delete[] textos_;
}

// ---- packed texts ---------------------------------------------------------------------------------

CDString TBaliza::GetSubString(int i) const {
    // The block is a count byte followed by that many zero-terminated texts in index order. With
    // name "A", no description and symbol "B" it holds 3, "A", an empty text and "B", six bytes in
    // all. An index past the count is an empty text, not an error.
    if (!textos_ || i < 0 || i >= 5) return CDString("");
    const int n = static_cast<uint8_t>(textos_[0]);
    if (i >= n) return CDString("");
    const char* p = textos_ + 1;
    for (int k = 0; k < i; ++k) p += std::strlen(p) + 1;
    return CDString(p);
}

void TBaliza::Libera_Textos() {
    delete[] textos_;
    textos_ = nullptr;
    tam_textos_ = 0;
}

void TBaliza::Reconstruye_Textos(const DString t[5]) {
    int n = 0;
    // Finds the last text in use. Empty texts after it are not stored, while those before it keep
    // their lone zero byte so the indexes stay right. If all five are empty there is no block at
    // all.
    for (int i = 0; i < 5; ++i)
        if (!t[i].IsEmpty()) n = i + 1;
    delete[] textos_;
    textos_ = nullptr;
    tam_textos_ = 0;
    if (n == 0) return;
    size_t tam = 1;
    for (int i = 0; i < n; ++i) tam += static_cast<size_t>(t[i].strlen()) + 1;
    if (tam > 0xFFFF) return;  // never: each text is a line of a file
    textos_ = new char[tam];
    tam_textos_ = static_cast<uint16_t>(tam);
    textos_[0] = static_cast<char>(n);
    char* p = textos_ + 1;
    for (int i = 0; i < n; ++i) {
        const size_t l = static_cast<size_t>(t[i].strlen());
        std::memcpy(p, t[i].c_str(), l);
        p[l] = 0;
        p += l + 1;
    }
}

void TBaliza::SetSubString(int i, const char* texto) {
    if (i < 0 || i >= 5) return;
    DString t[5];
    // All five texts are taken out first because Reconstruye_Textos frees the old block before it
    // fills the new one.
    for (int k = 0; k < 5; ++k) t[k] = GetSubString(k).c_str();
    t[i] = texto ? texto : "";
    // No text may grow the block beyond its 16-bit size.
    int total = 1;
    for (int k = 0; k < 5; ++k) total += t[k].strlen() + 1;
    if (total > 0xFFFF) {
        // Only the text being set is shortened, by exactly the excess. A text of 70000 bytes with
        // the other four empty makes a total of 70006, so 4471 bytes go and 65529 stay, filling
        // the block to 65535.
        const std::string copia(t[i].c_str(), static_cast<size_t>(t[i].strlen() - (total - 0xFFFF)));
        t[i] = copia.c_str();
    }
    Reconstruye_Textos(t);
}

namespace {
DString Mayus_Ascii(CDString t) {
    DString s;
    for (const char* p = t.c_str(); *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        // Bytes outside ASCII are dropped, not converted, so the result can be shorter than the
        // text: "Café 1" gives "CAF 1".
        if (c >= 128) continue;
        s += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    }
    return s;
}
}  // namespace

DString TBaliza::GetNombreMayus() const { return Mayus_Ascii(GetSubString(TEXTO_NOMBRE)); }
DString TBaliza::GetDescripcionMayus() const { return Mayus_Ascii(GetSubString(TEXTO_DESCRIPCION)); }

// ---- copying --------------------------------------------------------------------------------------

void TBaliza::Copia(const TBaliza& o) {
    Set_Flag(bSoloLectura, o.Flag(bSoloLectura));
    Set_Flag(bBaliza80, o.Flag(bBaliza80));
    // Copying onto itself must stop before the text block is freed, as source and target are the
    // same block.
    if (&o == this) return;
    delete[] textos_;
    textos_ = nullptr;
    tam_textos_ = o.tam_textos_;
    if (o.textos_) {
        textos_ = new char[tam_textos_];
        std::memcpy(textos_, o.textos_, tam_textos_);
    }
    coord = o.coord;
    tiempo = o.tiempo;
    num_icono = o.num_icono;
    num_icono2 = o.num_icono2;
    escala_limite = o.escala_limite;
    color_fondo = o.color_fondo;
    color = o.color;
    // The icon pointer and the failed look-up mark are not carried over, so this waypoint finds
    // its icon for itself. indice_track is not copied either and keeps its own value.
    atributos = o.atributos & ~bitIconoFallido;
    radio_proximidad = o.radio_proximidad;
    icono = nullptr;
    if (o.contenedor) {
        // An existing container is reused, and a new one gets this waypoint as its parent. When
        // the source has none, the old one is deleted so no attachments survive from before.
        if (!contenedor) contenedor = new TContenedor(this);
        contenedor->Copia(*o.contenedor);
    } else {
        Borra_Contenedor();
    }
    if (o.polilinea) {
        if (!polilinea) polilinea = new TPolilineaCoords(this);
        polilinea->Copia_De(*o.polilinea);
    } else {
        Borra_Polilinea();
    }
}

// Applies the look of a template while name and position stay. Of the attribute word only
// presentation and direction are taken; transparency, text position and background mode remain. A
// description is filled in only where there was none, and a template without a container leaves
// the present one alone.
void TBaliza::Copia_Plantilla(const TBaliza& p) {
    num_icono = p.num_icono;
    SetSubString(TEXTO_SIMBOLO, p.GetSubString(TEXTO_SIMBOLO));
    escala_limite = p.escala_limite;
    color_fondo = p.color_fondo;
    color = p.color;
    Set_Presentacion(p.Presentacion());
    Set_Direccion(p.Direccion());
    radio_proximidad = p.radio_proximidad;
    tiempo = p.tiempo;
    if (GetSubString(TEXTO_DESCRIPCION).IsEmpty())
        SetSubString(TEXTO_DESCRIPCION, p.GetSubString(TEXTO_DESCRIPCION));
    if (p.contenedor) {
        if (!contenedor) contenedor = new TContenedor(this);
        contenedor->Copia(*p.contenedor);
    }
    icono = nullptr;
    atributos &= ~bitIconoFallido;
}

void TBaliza::Asigna_GeoCode(const IGeoCode& g) {
    DString t;
    g.A_StrCurt(t);
    SetSubString(TEXTO_NOMBRE, t);
    coord = g.Posicion();
}

bool TBaliza::Asigna_Registro_Externo(const TRegistroBalizaExterno& r, int codepage) {
    TPuntoGrados g(r.lon, r.lat, static_cast<float>(r.alt));
    // All the checks that can refuse the record come before the first change, so a false result
    // leaves the waypoint as it was.
    if (!std::isfinite(r.lon) || !std::isfinite(r.lat)) return false;
    // The record is in datum 0 and the waypoint keeps datum -1; Rellena_Registro_Externo makes the
    // opposite change.
    if (!Transforma_Grados_Datum(g, 0, -1, nullptr)) return false;
    TPuntoCoord p;
    p.Grados_a_Coord(g);
    if (!p.Rellenado()) return false;
    coord = p;
    coord.altura = std::isfinite(r.alt) ? static_cast<float>(r.alt) : -9999.0f;
    DString comentario = Texto_Registro(r.comentario, codepage);
    // A null symbol keeps the current one. The symbol must be stored before the test that follows,
    // because that test reads it back from the packed texts.
    if (r.simbolo) {
        SetSubString(TEXTO_SIMBOLO, Texto_Registro(r.simbolo, codepage));
        icono = nullptr;
        atributos &= ~bitIconoFallido;
    }
    if (EsSimboloNavionics(false)) {
        Set_Flag(bSoloLectura, true);
        CreateContenedor();
        TItemXML raiz;
        TParserXML lector;
        DString error;
        if (!comentario.IsEmpty() && lector.Lee_Str(comentario, raiz, &error)) {
            // The POI data are kept as an extension record of the container, in memory.
            if (!contenedor->extensiones) contenedor->extensiones = new VectorP<TExtensionGPXcont>(4, 4, true);
            contenedor->extensiones->Inserta(new TExtensionGPXcont(&raiz, "navionics", -1, -1));
        }
        // For these symbols the comment is data, so it never becomes the description, even when it
        // could not be parsed.
        comentario = "";
    }
    DString nombre_t = Texto_Registro(r.nombre, codepage);
    nombre_t.Trim();
    comentario.Trim();
    SetSubString(TEXTO_NOMBRE, nombre_t);
    SetSubString(TEXTO_DESCRIPCION, comentario);
    radio_proximidad = Float_a_Decimal16(static_cast<float>(r.radio));
    return true;
}

bool TBaliza::Rellena_Registro_Externo(TRegistroBalizaExterno& r, DString& n, DString& c, DString& s) const {
    TPuntoGrados g;
    // Works on a copy, since the datum change is made in place and must not reach the waypoint's
    // own position.
    TPuntoCoord p = coord;
    TPuntoCoord::Cambia_Datum(p, -1, 0);
    p.Coord_a_Grados(g);
    r.lon = g.lon;
    r.lat = g.lat;
    r.alt = coord.altura;
    std::memset(r.reservado, 0, sizeof r.reservado);
    n = GetSubString(TEXTO_NOMBRE).c_str();
    c = GetSubString(TEXTO_DESCRIPCION).c_str();
    s = GetSubString(TEXTO_SIMBOLO).c_str();
    // The record only points into n, c and s, so the caller must keep those three alive and
    // unchanged for as long as it uses the record.
    r.nombre = n.c_str();
    r.comentario = c.c_str();
    r.simbolo = s.c_str();
    r.radio = static_cast<int32_t>(Decimal16_a_Float(radio_proximidad));
    return true;
}

// ---- tests ----------------------------------------------------------------------------------------

bool TBaliza::EsGeocache() {
    if (contenedor && (contenedor->Busca_Extension_Nombre("groundspeak:cache") ||
                       contenedor->Busca_Extension_Nombre("cache")))
        return true;
    CDString s = GetSubString(TEXTO_SIMBOLO);
    return std::strcmp(s.c_str(), "Closed Box") == 0 || std::strcmp(s.c_str(), "traditional cache") == 0;
}

bool TBaliza::EsSimboloNavionics(bool cero) const {
    // Compares a prefix only, 13 characters with the final zero or 12 without, so whatever follows
    // in the symbol text is ignored.
    return GetSubString(TEXTO_SIMBOLO).strncmp(cero ? "WPTNavionics0" : "WPTNavionics", cero ? 13 : 12) == 0;
}

float TBaliza::Direccion_Radianes() const {
    const int d = Direccion();
    if (d == 255) return -1.0f;
    // The byte counts steps of two degrees: 45 means 90 degrees, about 1.5708 radians.
    return static_cast<float>(d * 2) * 0.017453292f;
}

float TBaliza::Radio_Proximidad() {
    if (!(atributos & bitCirculo)) return 0;
    const float r = Decimal16_a_Float(radio_proximidad);
    if (r > 0.1f) return r;
    if (contenedor) return static_cast<float>(Config_LeeDouble("Rutas", "Radio_Default_Balizas_Ruta", 50));
    return 0;
}

void TBaliza::Borra_Contenedor() {
    delete contenedor;
    // The pointer must be cleared, as other methods and the destructor test or delete it later.
    contenedor = nullptr;
}

void TBaliza::Borra_Polilinea() {
    delete polilinea;
    polilinea = nullptr;
}

bool TBaliza::Anyade_Linea_Adjunto(const char* linea) {
    // The container reads the text after the kind letter and its blank.
    if (!linea || std::strlen(linea) < 2) return false;
    linea += 2;
    const bool creado = contenedor == nullptr;
    if (creado) contenedor = new TContenedor(this);
    if (contenedor->Lee_Linea_Adjunto(linea)) return true;
    // Removes only a container made for this line. Its mere presence has effects, such as the
    // default radius in Radio_Proximidad, so a failed line must not leave an empty one behind.
    if (creado) Borra_Contenedor();
    return false;
}

// ---- element operations ---------------------------------------------------------------------------

void TBaliza::Nom__Elemento(DString& texto) {
    // The container's main field, when it has text, takes precedence over the waypoint's own name.
    if (contenedor && !contenedor->texto_campo_principal.IsEmpty()) {
        texto = contenedor->texto_campo_principal;
        return;
    }
    texto = GetSubString(TEXTO_NOMBRE).c_str();
}

TContenedor* TBaliza::GetContenedor(int i) {
    if (contenedor) return contenedor;
    // Without a container of its own, the waypoint answers with its parent's, so the result may be
    // shared with other elements.
    return padre ? padre->GetContenedor(i) : nullptr;
}

bool TBaliza::CreateContenedor() {
    if (!contenedor) contenedor = new TContenedor(this);
    return true;
}

// Clears the texts and the icon number only; position, colours, container and leg stay.
void TBaliza::Vacia() {
    delete[] textos_;
    textos_ = nullptr;
    tam_textos_ = 0;
    num_icono = -1;
}

bool TBaliza::Valida(DString& error) {
    if (coord.Rellenado()) return true;
    error = "Error in Coordinates";
    return false;
}

void TBaliza::Cambia_Datums_Todo(int de, int a) {
    TPuntoCoord::Cambia_Datum(coord, de, a);
    if (polilinea) polilinea->Cambia_Datums_Todo(de, a);
}

bool TBaliza::Incre_Extremos(TRectCoord& r) {
    double radio = Decimal16_a_Float(radio_proximidad);
    // Unlike Radio_Proximidad, this ignores the circle bit and the container: a radius of 0 or the
    // -1 mark takes the default, so the extent may be wider than what is shown.
    if (radio <= 0) radio = Config_LeeDouble("Rutas", "Radio_Default_Balizas_Ruta", 50);
    // The circle by its four extreme points: growing by a margin goes through UTM, which does not
    // hold for a list that spans zones.
    if (!coord.Es_Valido()) return true;
    r.Crece_Incluyendo(coord, 0, true);
    const TDesplazaDesde desde(coord);
    for (int i = 0; i < 4; ++i) {
        TPuntoCoord q;
        // Steps of a quarter turn, in radians, give the four points; one that falls outside the
        // valid range is left out.
        desde.Desplaza(q, i * 1.5707963267948966, radio);
        if (q.Es_Valido()) r.Crece_Incluyendo(q, 0, true);
    }
    return true;
}

bool TBaliza::Clonate(TTipoObjetoGPS t, void* destino) const {
    if (t != TOG_Baliza || !destino) return false;
    // The type argument is the only guard for this cast, so destino must really point to a
    // TBaliza.
    static_cast<TBaliza*>(destino)->Copia(*this);
    return true;
}

int TBaliza::ObtenHijos_Adv(VectorP<TElementoGPS>& out, TObtenHijosParams* params) {
    if (!contenedor) return 0;
    const bool solo_ficheros = params && (params->flags & 1);
    for (int i = 0; i < contenedor->adjuntos.Num_Elem(); ++i) {
        TFitxCont* f = contenedor->adjuntos.Elem(i);
        if (!f) continue;
        if (solo_ficheros && (f->Tipo() == 3 || f->Tipo() == 8)) continue;
        out.Inserta(f);
    }
    // Counts everything in out, including what the caller had put there before.
    return out.Num_Elem();
}

int TBaliza::TieneHijos() const { return contenedor ? contenedor->adjuntos.Num_Elem() : 0; }

int TBaliza::Dragable(int, int) const { return Fija() ? 0 : 3; }

bool TBaliza::Aceptas_Drag(TElementoGPS& e, bool flag) {
    return flag && (e.Tipo_Obj() == 36 || e.Tipo_Obj() == 50);
}

void TBaliza::Desplaza_a(TPuntoCoord& p, int) {
    const float vieja = coord.altura;
    coord = p;
    // A target point without altitude keeps the old one if that was 0 or more: a waypoint at 350 m
    // moved to a point with -9999 stays at 350 m.
    if (vieja >= 0 && p.altura < -999) coord.altura = vieja;
    TeModifique(nullptr);
}

bool TBaliza::Inserta_Hijo(TElementoGPS& hijo, TPosInsertaHijo posicion, DString&) {
    if (posicion.modo == 0 && hijo.Tipo_Obj() == 36) {
        CreateContenedor();
        contenedor->Anyade_Fichero(hijo.nombre.nom_total(), "", 0);
        TeModifique(nullptr);
    }
    return false;
}

int TBaliza::PuedeCopiarCortarPegarBorrar() { return 11; }
bool TBaliza::PuedePredeterminar() const { return true; }

// Stores this waypoint's look under the settings that De_Config reads for new ones. The colours
// are written in their 32-bit form and convert back to the same 16 bits.
void TBaliza::Predeterminar() {
    Config_EscribeString("Balizas", "Simbolo", GetSubString(TEXTO_SIMBOLO).c_str());
    Config_EscribeBool("Balizas", "Texto_Transp", Transparente());
    Config_EscribeInt("Balizas", "Color_Fondo", static_cast<int>(Color_Fondo()));
    Config_EscribeInt("Balizas", "Color", static_cast<int>(Color()));
    if (Modo_Fondo() != 3) Config_EscribeInt("Balizas", "WptBackgroundMode", Modo_Fondo());
    Config_EscribeInt("Balizas", "PresentationMode", Presentacion());
    if (Pos_Texto() != 0) Config_EscribeInt("Balizas", "TextPos", Pos_Texto());
}

TPuntoCoord* TBaliza::CoordPtr(int) { return &coord; }

bool TBaliza::GetCoordsView(int, TPuntoCoord& p, float& a, bool& b, float& c, int& d, int, float&) {
    p = coord;
    a = -10.0f;
    b = true;
    c = -1.0f;
    d = 2;
    return true;
}

bool TBaliza::GetTitulo(DString& texto) {
    Nom__Elemento(texto);
    TElementoGPS::GetTitulo(texto);
    return true;
}

unsigned int TBaliza::MemoriaUsada() {
    unsigned int m = tam_textos_ + sizeof(TBaliza);
    if (polilinea) m += polilinea->MemoriaUsada();
    if (contenedor) m += contenedor->MemoriaUsada();
    return m;
}
