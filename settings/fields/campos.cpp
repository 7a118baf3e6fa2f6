#include "settings/fields/campos.h"

#include <cstring>
#include <memory>
#include <shared_mutex>

#include "base/services/servicios.h"
#include "settings/config/config.h"
#include "settings/lang/fuente_texto.h"

namespace {
#include "settings/campos_tablas.inc"

// The distances to the next point of interest of the chosen types.
constexpr TEnumCampo kPrimerDistPoi = 367;
constexpr TEnumCampo kUltimoDistPoi = 371;
// The attached files of an element, named 1 to 11.
constexpr TEnumCampo kPrimerAdjunto = 2851;
constexpr TEnumCampo kUltimoAdjunto = 2861;
constexpr TEnumCampo kCampoSonido = 3107;

bool Es_Posicion(TEnumCampo id) {
    return id >= 2501 && id <= 2516;
}

// The units service, or one of defaults before the engine makes it.
const TUnidades& Servicio_Unidades() {
    static const TUnidades defecto;
    const TUnidades* u = Unidades();
    return u ? *u : defecto;
}

// ---- registry ------------------------------------------------------------------------------------
struct TCampoRegistrado {
    TEnumCampo id;
    DString nombre;
    DString etiqueta;
    DString fuente_etiqueta;
    int tipo;
    int tipo_elemento;
};

struct TRegistro {
    std::shared_mutex mtx;
    VectorP<TCampoRegistrado> campos{0, 10, true};
};

TRegistro& Registro() {
    static TRegistro r;
    return r;
}

// Under a lock held by the caller.
TCampoRegistrado* Busca_Id(TEnumCampo id) {
    VectorP<TCampoRegistrado>& v = Registro().campos;
    int i = id - kPrimerCampoRegistrado;
    return i >= 0 && i < v.Num_Elem() ? v.Elem(i) : nullptr;
}

TCampoRegistrado* Busca_Nombre(const char* nombre) {
    VectorP<TCampoRegistrado>& v = Registro().campos;
    for (int i = 0; i < v.Num_Elem(); ++i)
        if (std::strcmp(v.Elem(i)->nombre.c_str(), nombre) == 0) return v.Elem(i);
    return nullptr;
}

void Traduce(DString& t) {
    if (TIdiomaDefGPS* d = IdiomaGPS()) d->Sustituye_Id_Idioma(t);
}

DString Etiqueta_Registrada(TEnumCampo id) {
    std::shared_lock<std::shared_mutex> l(Registro().mtx);
    TCampoRegistrado* c = Busca_Id(id);
    return c ? c->etiqueta : DString();
}

// The part of t selected by the option, from its long|medium|short forms.
void Forma(DString& t, int opcion) {
    int a = t.strchr('|');
    if (a < 0) return;
    int b = t.strchr(a + 1, '|');
    if (b < 0 || b >= t.strlen()) {
        t = opcion == 2 ? t.SubString(a + 1) : t.SubString(0, a);
        return;
    }
    if (opcion == 1) {
        t = t.SubString(a + 1, b);
    } else if (opcion == 2) {
        int c = t.strchr(b + 1, '|');
        t = t.SubString(b + 1, c < 0 || c >= t.strlen() ? t.strlen() : c);
    } else {
        t = t.SubString(0, a);
    }
}

}  // namespace

// ---- vocabulary -----------------------------------------------------------------------------------

void Nombre_Campo(TEnumCampo id, DString& texto, int opcion) {
    texto = "";
    const TFuenteTexto* f = Fuente_Nombre_Tabla(id);
    bool entrada = f != nullptr;
    if (f) Anyade_Texto_Fuente(*f, texto);
    if (id >= kPrimerDistPoi && id <= kUltimoDistPoi) {
        TConfig* c = Config();
        if (c) c->DistToNext_Poi_Types.Lee_Lista();
        if (c && c->DistToNext_Poi_Types.Num_Elem() > id - kPrimerDistPoi) {
            texto = "DistTo: ";
            texto += c->DistToNext_Poi_Types.Elemento(id - kPrimerDistPoi);
            entrada = true;
        }
    } else if (id >= kPrimerAdjunto && id <= kUltimoAdjunto) {
        texto.itoa(id - kPrimerAdjunto + 1);
        entrada = true;
    }
    if (!entrada || (texto.IsEmpty() && (id < 600 || Es_Posicion(id)))) {
        texto = Etiqueta_Registrada(id);
        if (texto.IsEmpty()) {
            texto = "Error (";
            texto << static_cast<int>(id);
            texto += ")";
        }
    }
    texto.Elimina_Umpersand();
    Forma(texto, opcion);
}

void Abreviacion_Campo(TEnumCampo id, DString& texto) {
    texto = "";
    if (const TFuenteTexto* f = Fuente_Abreviacion_Tabla(id))
        Anyade_Texto_Fuente(*f, texto);
    else
        Nombre_Campo(id, texto, 1);
}

TEnumTipoMagnitudes Magnitud_Campo(TEnumCampo id) {
    int m = Magnitud_Tabla(id);
    if (m >= 0) return m;
    std::shared_lock<std::shared_mutex> l(Registro().mtx);
    TCampoRegistrado* c = Busca_Id(id);
    return c ? c->tipo : 0;
}

TEnumUnidades Unidad_Campo(TEnumCampo id) {
    int u = Unidad_Fija_Tabla(id);
    return u >= 0 ? u : Servicio_Unidades().Unidad_Por_Defecto(Magnitud_Campo(id));
}

const char* Str_Unidad_Campo(TEnumCampo id) {
    return Servicio_Unidades().Nombre_Unidad(Unidad_Campo(id));
}

int Tipo_Fichero_Campo(TEnumCampo id) {
    if (id >= kPrimerAdjunto && id <= kUltimoAdjunto) return 58;
    if (id == kCampoSonido) return 48;
    std::shared_lock<std::shared_mutex> l(Registro().mtx);
    if (TCampoRegistrado* c = Busca_Id(id)) {
        // The option field of the alarm sound file names its section and key.
        int s = c->nombre.strstr("TiempoReal"), k = c->nombre.strstr("Nombre_Fitx_Alarma2");
        if (s > 0 && k > 0) return 48;
    }
    return 45;
}

int Num_Campos_Con_Nombre() {
    return static_cast<int>(sizeof kCamposConNombre / sizeof kCamposConNombre[0]);
}
TEnumCampo Campo_Con_Nombre(int i) {
    return i >= 0 && i < Num_Campos_Con_Nombre() ? kCamposConNombre[i] : -1;
}
int Num_Campos_Con_Magnitud() {
    return static_cast<int>(sizeof kCamposConMagnitud / sizeof kCamposConMagnitud[0]);
}
TEnumCampo Campo_Con_Magnitud(int i) {
    return i >= 0 && i < Num_Campos_Con_Magnitud() ? kCamposConMagnitud[i] : -1;
}

// ---- registry -------------------------------------------------------------------------------------

TEnumCampo Registra_Campo(const char* nombre, const char* etiqueta, int tipo, int tipo_elemento) {
    DString n(nombre ? nombre : ""), e(etiqueta ? etiqueta : "");
    n.Sustituye(',', ' ');
    e.Sustituye(',', ' ');
    std::unique_lock<std::shared_mutex> l(Registro().mtx);
    if (TCampoRegistrado* c = Busca_Nombre(n.c_str())) {
        c->tipo = tipo;
        return c->id;
    }
    auto c = std::make_unique<TCampoRegistrado>();
    c->id = kPrimerCampoRegistrado + Registro().campos.Num_Elem();
    c->nombre = n;
    c->tipo = tipo;
    c->tipo_elemento = tipo_elemento;
    c->etiqueta = e;
    if (e[0] == '{') {
        c->fuente_etiqueta = e;
        Traduce(c->etiqueta);
    }
    int dos = n.strchr(':');
    if (dos > 0 && dos < n.strlen()) {
        DString prefijo = n.SubString(0, dos);
        if (prefijo == "TrkPnt")
            c->tipo_elemento = kTipoPuntoTrack;
        else if (prefijo == "Wpt")
            c->tipo_elemento = kTipoWaypoint;
        else if (prefijo == "Trk")
            c->tipo_elemento = kTipoTrack;
    }
    TEnumCampo id = c->id;
    Registro().campos.Inserta(c.release());
    return id;
}

const char* Nombre_Campo_Registrado(TEnumCampo id) {
    std::shared_lock<std::shared_mutex> l(Registro().mtx);
    TCampoRegistrado* c = Busca_Id(id);
    return c ? c->nombre.c_str() : nullptr;
}

TEnumCampo Id_Campo_Registrado(const char* texto) {
    if (!texto) return -1;
    if (texto[0] >= '0' && texto[0] <= '9') return CDString(texto).atoi();
    std::shared_lock<std::shared_mutex> l(Registro().mtx);
    TCampoRegistrado* c = Busca_Nombre(texto);
    return c ? c->id : -1;
}

bool Datos_Campo_Registrado(TEnumCampo id, DString& nombre, DString& etiqueta, int& tipo,
                            int& tipo_elemento) {
    std::shared_lock<std::shared_mutex> l(Registro().mtx);
    TCampoRegistrado* c = Busca_Id(id);
    if (!c) return false;
    nombre = c->nombre;
    etiqueta = c->etiqueta;
    tipo = c->tipo;
    tipo_elemento = c->tipo_elemento;
    return true;
}

void Retraduce_Campos_Registrados() {
    std::unique_lock<std::shared_mutex> l(Registro().mtx);
    VectorP<TCampoRegistrado>& v = Registro().campos;
    for (int i = 0; i < v.Num_Elem(); ++i) {
        TCampoRegistrado* c = v.Elem(i);
        if (c->fuente_etiqueta.IsEmpty()) continue;
        // A new text in place of the old: the old label's buffer may be in a reader's copy only.
        DString t(c->fuente_etiqueta);
        Traduce(t);
        c->etiqueta = t;
    }
}

void Libera_Campos_Registrados() {
    std::unique_lock<std::shared_mutex> l(Registro().mtx);
    Registro().campos.Vacia();
}

int Num_Campos_Registrados() {
    std::shared_lock<std::shared_mutex> l(Registro().mtx);
    return Registro().campos.Num_Elem();
}

// ---- flight-log codes and lines -------------------------------------------------------------------

TEnumCampo Campo_De_Codigo_IGC(const char* codigo) {
    if (!codigo) return -1;
    for (const TCodigoIGC& c : kCodigosIGC)
        if (std::strcmp(c.codigo, codigo) == 0) return c.campo;
    return -1;
}

void Codigo_IGC_De_Campo(TEnumCampo id, DString& texto) {
    const char* c = Codigo_IGC_Tabla(id);
    texto = c ? c : "XXX";
}

namespace {
constexpr const char kMarcaIGC[] = "LXQV FIELD:";
constexpr int kLargoMarcaIGC = sizeof kMarcaIGC - 1;
}  // namespace

void Linea_IGC_Campo(TEnumCampo id, DString& texto) {
    texto = kMarcaIGC;
    const char* n = Nombre_Campo_Registrado(id);
    if (n) texto += n;
    DString largo;
    Nombre_Campo(id, largo, 0);
    texto += ",";
    texto += largo;
    texto += ",";
    texto << static_cast<int>(Magnitud_Campo(id));
}

TEnumCampo Lee_Linea_IGC_Campo(const char* linea) {
    if (!linea || std::strlen(linea) < static_cast<size_t>(kLargoMarcaIGC)) return -1;
    CDString resto(linea + kLargoMarcaIGC);
    Vector<DString> todas(0, 10), w(0, 10);
    // Every word, then the empty ones dropped: the split's own dropping keeps a leading separator.
    resto.Separa_En_Palabras(",", todas, -1, true, GetCodepageGlobal());
    for (int i = 0; i < todas.Num_Elem(); ++i)
        if (todas.Hay_Elem(i) && !todas[i].IsEmpty()) w.Anyade(todas[i]);
    if (w.Num_Elem() < 3) return -1;
    return Registra_Campo(w[0].c_str(), w[1].c_str(), w[2].atoi(), -1);
}
