// The layer element: its styles, visibility by scale, names, icon and fields.
#include "elements/capas/capa_polilineas.h"

#include <atomic>
#include <cmath>
#include <cstring>

#include "base/numeric/numeros.h"
#include "base/services/servicios.h"
#include "elements/campos/val_campo.h"
#include "graphics/icons/dib_cache.h"
#include "settings/config/config.h"
#include "settings/lang/idioma_gps.h"

namespace {

// Null until Set_Mapa_Con_Cuentas installs a function. While it is null, HideElement keeps showing
// the empty layers of a map.
std::atomic<FuncionMapaConCuentas> g_mapa_con_cuentas{nullptr};

constexpr const char* SECCION_CAPAS = "Layers";

// The default names by id: the line of section "Layers".
struct TNombreDefecto {
    int32_t id;
    int linea;
};
constexpr TNombreDefecto kNombresDefecto[] = {
    {101, 1},    {1000, 0},   {3000, 2},   {3001, 3},   {3002, 4},   {3010, 5},   {3020, 6},
    {3030, 7},   {3040, 9},   {3050, 10},  {3060, 11},  {3070, 12},  {3090, 8},   {4000, 13},
    {5000, 14},  {6000, 15},  {7000, 16},  {8001, 17},  {9000, 18},  {10000, 19}, {10010, 20},
    {10020, 21}, {10031, 22}, {10032, 23}, {10033, 24}, {10034, 25}, {10040, 26}, {10050, 27},
    {10060, 28}, {11000, 29}, {12000, 30}, {13000, 31}, {15000, 32}, {16000, 33},
};

// The drawing layer's fill styles (the hatch patterns) and pen styles, by index.
constexpr const char* kEstilosRelleno[] = {"Solid",    "Clear",          "Horizontal", "Vertical",
                                           "Diagonal", "Reverse diagonal", "Cross",     "Diagonal cross"};
constexpr const char* kEstilosLinea[] = {"Solid", "Dash", "Dot"};
// Taken from the arrays, so a style added there widens both the bounds check when a field is read
// and the choices of Get_Lista_Campo.
constexpr int kNumRelleno = sizeof(kEstilosRelleno) / sizeof(kEstilosRelleno[0]);
constexpr int kNumLinea = sizeof(kEstilosLinea) / sizeof(kEstilosLinea[0]);

constexpr const char* kClasesRuta[] = {"Not used in routing", "Road / Street", "Highways", "Roundabouts",
                                       "Ferry",               "Walking",       "Toll",     "Backroad"};

bool Vision_Nocturna() {
    // Asked again on each call, so a change of the setting shows up at the next style or icon
    // query. Without a Config object the stored setting is read, with 0 as its default.
    return (Config() ? Config()->Vision_Nocturna.GetValor() : Config_LeeInt("Windows", "Vision_Nocturna", 0)) != 0;
}

void Estilo_Defecto(TEstiloPolilinea& e) {
    e = TEstiloPolilinea();
    e.Estilo_Pluma = 0;
    e.Ancho_Pluma = 1;
    e.Ancho_Metros = 0.0f;
}

void Anyade_Opcion(VectorP<TValCampo>& lista, int valor, const char* texto) {
    lista.Inserta(new TValCampo(valor, texto, nullptr));
}

// 2 to the power of the level, 0 from 32 on; 1 for level 0.
float Factor_Nivel(int nivel) {
    if (nivel == 0) return 1.0f;
    if (nivel >= 32) return 0.0f;
    // A shift needs a count of zero or more, so negative levels go through ldexp: -2 gives 0.25,
    // while level 3 gives 8 by the shift below.
    if (nivel < 0) return std::ldexp(1.0f, nivel);
    return static_cast<float>(uint64_t{1} << nivel);
}

}  // namespace

void Set_Mapa_Con_Cuentas(FuncionMapaConCuentas f) {
    g_mapa_con_cuentas.store(f);
}

// ---- life cycle -----------------------------------------------------------------------------------

TCapaPolilineas::TCapaPolilineas() : TCapaPolilineas(nullptr, 0) {}

// Day and night start with equal styles, and the layer starts visible. The scale limits are worked
// out later, by Recalcula_Escalas.
TCapaPolilineas::TCapaPolilineas(TElementoGPS* padre, uint8_t p) : TElementoGPS(TOG_Capa, padre), poi(p) {
    Estilo_Defecto(dia);
    Estilo_Defecto(noche);
    flags |= bVisible;
}

// The sublayer list, the brush and the pen belong to the layer. The icons do not and are left
// alone.
TCapaPolilineas::~TCapaPolilineas() {
    delete subcapas;
    delete brocha_;
    delete pluma_;
}

// ---- styles ----------------------------------------------------------------------------------------

const TEstiloPolilinea* TCapaPolilineas::GetEstilo_DiaNoche() {
    return &Estilo_Actual();
}

// Returns a reference into the layer, so an edit through it changes the day or the night style,
// whichever is current, and leaves the other as it was.
TEstiloPolilinea& TCapaPolilineas::Estilo_Actual() {
    return Vision_Nocturna() ? noche : dia;
}

TDibIGyMask*& TCapaPolilineas::Icono_Actual() {
    return Vision_Nocturna() ? icono_noche : icono_dia;
}

bool TCapaPolilineas::Etiquetas_Visibles() {
    return atributo_1118 != 0;
}

// Keeps the icon pointers and the image pointers inside both styles in step. A null icon clears
// all four.
void TCapaPolilineas::Pon_Icono(TDibIGyMask* icono) {
    icono_dia = icono_noche = icono;
    dia.Icono = noche.Icono = icono ? &icono->Dib() : nullptr;
}

float TCapaPolilineas::Ancho_Metros(TCapaPolilineas* capa, bool heredar) {
    // Climbs until a layer has a width of at least 0.1. With a width of 0 here and 2.5 in the
    // parent the result is 2.5, or -1 when heredar is false, since the loop then ends after the
    // first layer.
    for (TCapaPolilineas* c = capa; c; c = heredar ? c->Capa_Padre() : nullptr) {
        const float w = c->Estilo_Actual().Ancho_Metros;
        if (w >= 0.1f) return w;
    }
    return -1.0f;
}

// ---- visibility -------------------------------------------------------------------------------------

void TCapaPolilineas::Recalcula_Escalas() {
    // Must run after any change to escala_min or escala_max, because the visibility tests use the
    // flags, inverses and thresholds derived here. A limit of 0.00001 or less counts as not set.
    min_activa = escala_min > 0.00001f;
    max_activa = escala_max > 0.00001f;
    inv_min = min_activa ? 1.0f / escala_min : 0.0f;
    inv_max = max_activa ? 1.0f / escala_max : 0.0f;
    con_limite = min_activa || max_activa;
    // The thresholds below are computed for level 16, hence the factor 65536. With escala_max at 4
    // the inverse is 0.25 and umbral_max is 16384.
    nivel_cache = 16;
    // A scale from a file may be as small as it likes: the thresholds saturate.
    umbral_min = min_activa ? Trunca_Int32(65536.0 * double(inv_min)) : 0;
    umbral_max = max_activa ? Trunca_Int32(65536.0 * double(inv_max)) : 0;
}

// Tests this layer alone; the callers climb to the parents. A zoom is the inverse of a scale, so
// the comparisons turn round: at level 0 with escala_max at 4, a scale above 4 fails, and so does
// a zoom below 0.25. A value equal to a limit passes.
bool TCapaPolilineas::Paso_Visible(float v, int nivel, bool zoom) const {
    if (!(flags & bVisible) || !mostrada) return false;
    if (!con_limite) return true;
    const float f = Factor_Nivel(nivel);
    if (zoom) {
        if (max_activa && v < f * inv_max) return false;
        if (min_activa && v > f * inv_min) return false;
    } else {
        if (max_activa && v > f * escala_max) return false;
        if (min_activa && v < f * escala_min) return false;
    }
    return true;
}

bool TCapaPolilineas::Visible_Escala(float escala, int nivel) {
    // Each ancestor has to pass too, so hiding a layer or narrowing its scales takes its whole
    // subtree with it.
    for (TCapaPolilineas* c = this; c; c = c->Capa_Padre())
        if (!c->Paso_Visible(escala, nivel, false)) return false;
    return true;
}

bool TCapaPolilineas::Visible_Zoom(float zoom, int nivel) {
    for (TCapaPolilineas* c = this; c; c = c->Capa_Padre())
        if (!c->Paso_Visible(zoom, nivel, true)) return false;
    return true;
}

// The integer counterpart of Visible_Zoom, which avoids computing the factor while the level stays
// the same. With escala_max at 4 and level 10 the threshold is 1024 * 0.25 = 256: a zoom of 255
// fails and 256 passes.
bool TCapaPolilineas::Visible_Nivel(int zoom, int nivel) {
    for (TCapaPolilineas* c = this; c; c = c->Capa_Padre()) {
        if (!(c->flags & bVisible) || !c->mostrada) return false;
        if (!c->con_limite) continue;
        if (nivel != c->nivel_cache) {
            // Each layer on the way up remembers its own last level, so the call writes to the
            // ancestors as well as to this layer.
            c->nivel_cache = nivel;
            const float f = Factor_Nivel(nivel);
            c->umbral_min = static_cast<int32_t>(f * c->inv_min);
            c->umbral_max = static_cast<int32_t>(f * c->inv_max);
        }
        if (c->max_activa && zoom < c->umbral_max) return false;
        if (c->min_activa && zoom > c->umbral_min) return false;
    }
    return true;
}

// ---- the tree ---------------------------------------------------------------------------------------

TCapaPolilineas* TCapaPolilineas::Capa_Padre() const {
    // A layer's direct parent is the list that holds it, and the layer above is that list's
    // parent. Null at the top, where the list is missing or belongs to something other than a
    // layer; that ends the climbing loops.
    const TElementoGPS* lista = padre;
    if (!lista || lista->Tipo_Obj() != TOG_ListaCapas) return nullptr;
    TElementoGPS* p = const_cast<TElementoGPS*>(lista->GetPadre());
    return p && p->Tipo_Obj() == TOG_Capa ? static_cast<TCapaPolilineas*>(p) : nullptr;
}

// The layer itself counts, so its own id gives true.
bool TCapaPolilineas::Es_O_Dentro_De(int32_t i) const {
    for (const TCapaPolilineas* c = this; c; c = c->Capa_Padre())
        if (c->id == i) return true;
    return false;
}

TCapasPolilineas& TCapaPolilineas::Crea_Subcapas() {
    // Created on first use with this layer as parent and the same poi value. Later calls return
    // the same list, which the destructor deletes.
    if (!subcapas) subcapas = new TCapasPolilineas(this, poi);
    return *subcapas;
}

void TCapaPolilineas::Copia_Valores(const TCapaPolilineas& o) {
    id = o.id;
    nombre = o.nombre;
    nombre_raw = o.nombre_raw;
    dia = o.dia;
    noche = o.noche;
    icono_dia = o.icono_dia;
    icono_noche = o.icono_noche;
    seleccionada = o.seleccionada;
    escala_min = o.escala_min;
    escala_max = o.escala_max;
    velocidad_ruta = o.velocidad_ruta;
    clase_ruta = o.clase_ruta;
    fichero_icono = o.fichero_icono;
    atributo_1118 = o.atributo_1118;
    atributo_1128 = o.atributo_1128;
    // Only the visible bit is taken over; the other flags of this layer stay as they are.
    Set_Flag(bVisible, o.Flag(bVisible));
    atributo_1117 = o.atributo_1117;
    mostrar_subcapas = o.mostrar_subcapas;
    atributo_1120 = o.atributo_1120;
    // The derived limits are not copied but rebuilt from the copied scales. The sublayers are left
    // to Copia.
    Recalcula_Escalas();
}

void TCapaPolilineas::Copia(const TCapaPolilineas& o) {
    Copia_Valores(o);
    // The old subtree goes first, so the result has exactly the sublayers of the source, or no
    // list at all when the source has none.
    delete subcapas;
    subcapas = nullptr;
    if (o.subcapas) Crea_Subcapas().Copia_De(*o.subcapas);
}

// ---- names ------------------------------------------------------------------------------------------

void TCapaPolilineas::Nombre_Por_Defecto(int32_t i, DString& texto) {
    // An id that is not in the table leaves the text empty.
    texto = "";
    for (const TNombreDefecto& n : kNombresDefecto)
        if (n.id == i) {
            // idioma-lineas: Layers 0-33
            texto = Texto_Idioma(SECCION_CAPAS, n.linea);
            return;
        }
}

DString TCapaPolilineas::Nombre_Mostrado() const {
    // Works on a copy, so the default name or the language substitution never reaches the stored
    // name. A name of its own wins over the default for the id.
    DString t(nombre.d_str());
    if (t.IsEmpty()) {
        Nombre_Por_Defecto(id, t);
        return t;
    }
    if (const TIdiomaDefGPS* d = IdiomaGPS()) d->Sustituye_Id_Idioma(t);
    return t;
}

void TCapaPolilineas::Nom__Elemento(DString& texto) {
    texto = Nombre_Mostrado();
}

const char* TCapaPolilineas::StrForComparations() const {
    // The text lives in a member so that the returned pointer outlasts the call. The next call on
    // the same layer overwrites it, so two results from one layer cannot be held at once.
    nombre_cmp_ = Nombre_Mostrado();
    return nombre_cmp_.c_str();
}

// ---- icon -------------------------------------------------------------------------------------------

void TCapaPolilineas::Carga_Icono(const char* p) {
    DString n(fichero_icono);
    n.Trim();
    // Without an icon name or a cache the current icons stay as they are.
    if (n.IsEmpty() || !DibCache()) return;
    TDibIGyMask* icono = nullptr;
    // With a path, the icon name replaces the file name in it and the image is looked up there.
    // Without one, the cache searches by the name alone.
    if (p && *p) {
        TStringNomFitx f(p);
        f.Set_nom_fitx_ext(n.c_str());
        icono = DibCache()->Busca_o_Carga(f.nom_total());
    } else {
        icono = DibCache()->Busca_Icono_Str(n.c_str());
    }
    Pon_Icono(icono);
}

TDibIGyMask* TCapaPolilineas::GetIcon(int& indice, TStringNomFitx& fichero) {
    // The index matters when the layer has no icon of its own: 12 if selected, 6 if not. With an
    // icon it becomes -1 and the file name is given instead.
    indice = seleccionada ? 12 : 6;
    fichero.Vacia();
    TDibIGyMask* icono = Icono_Actual();
    if (!icono) return nullptr;
    indice = -1;
    fichero = icono->nombre;
    return icono;
}

// ---- the tree of the data pages --------------------------------------------------------------------

int TCapaPolilineas::ObtenHijos_Adv(VectorP<TElementoGPS>& out, TObtenHijosParams* params) {
    if (!subcapas || !mostrar_subcapas) return out.Num_Elem();
    // The output may already hold elements of others, so only the part added here is sorted, and
    // only if it has two or more. With 3 present and 2 added, positions 3 to 4 are ordered.
    const int primero = out.Num_Elem();
    subcapas->ObtenHijos_Adv(out, params);
    if (out.Num_Elem() > primero + 1) Ordena_Por_Visible_Nombre(out, primero, out.Num_Elem() - 1);
    return out.Num_Elem();
}

int TCapaPolilineas::TieneHijos() const {
    // Has to use the same condition as ObtenHijos_Adv, or a layer would announce children that it
    // does not deliver.
    return subcapas && mostrar_subcapas ? subcapas->Num_Capas() : 0;
}

bool TCapaPolilineas::HideElement() {
    if (GetPadreTipo(TOG_CjtoBalizas)) return false;
    // With sublayers the answer depends on them alone: one that has to be shown keeps this layer
    // shown, and the layer's own element count is not looked at.
    if (subcapas && subcapas->Num_Capas() > 0) {
        for (int i = 0; i < subcapas->Num_Capas(); ++i) {
            TCapaPolilineas* c = subcapas->Capa(i);
            if (c && !c->HideElement()) return false;
        }
        return true;
    }
    if (num_elementos != 0) return false;
    // Under a map, a count of 0 hides the layer only if the installed function confirms it for
    // that map.
    if (TElementoGPS* mapa = GetPadreTipo(TOG_Mapa)) {
        FuncionMapaConCuentas f = g_mapa_con_cuentas.load();
        if (!f || !f(*mapa)) return false;
    }
    return true;
}

void TCapaPolilineas::TeModifique(TeModifiqueParam* param) {
    // The parent gets the first chance to save the layer. Only when it does not take it on does
    // the change follow the base path.
    if (padre && padre->SaveElement(this)) return;
    TElementoGPS::TeModifique(param);
}

unsigned int TCapaPolilineas::MemoriaUsada() {
    unsigned int m = sizeof(*this) + static_cast<unsigned int>(nombre.d_str().strlen() + nombre_raw.strlen() +
                                                               fichero_icono.strlen());
    if (subcapas) m += subcapas->MemoriaUsada();
    return m;
}

// ---- fields -----------------------------------------------------------------------------------------

void TCapaPolilineas::Obten_Campos_Props(TCampos& c) {
    c.Anyade(1102);
    c.Anyade(1101);
    c.Anyade(1105);
    // Layers with poi set offer just five fields: name, id, visibility and the two scale limits.
    // The rest depend on poi being 0, and 1119 also needs at least one sublayer.
    if (!poi) {
        c.Anyade(1117);
        c.Anyade(1103);
        c.Anyade(1104);
    }
    c.Anyade(1106);
    c.Anyade(1112);
    if (poi) return;
    for (TEnumCampo f : {1107, 1108, 1110, 2319, 1115, 1118, 1125}) c.Anyade(f);
    if (subcapas && subcapas->Num_Capas() > 0) c.Anyade(1119);
    for (TEnumCampo f : {1120, 1121, 1122, 1123, 1124, 1128}) c.Anyade(f);
}

bool TCapaPolilineas::Retorna_Val_Campo_Global2(TEnumCampo f, TValCampo& v, TParamsRetValCampo& p) {
    try {
        // Set by Retorna_Val_Campo_ when it has already written the final text. Otherwise
        // Prepara_String_Campo builds the text from the value, so false here does not by itself
        // mean a failure.
        bool propio = false;
        if (!Retorna_Val_Campo_(f, v, p, propio)) {
            v.texto = "Internal Error";
            return false;
        }
        if (propio) return true;
        Prepara_String_Campo(f, v, p);
        return false;
    } catch (...) {
        v.texto = "Undef. error in TCapaPolilineas::Retorna_Val_Campo_Global2";
        return false;
    }
}

bool TCapaPolilineas::Retorna_Val_Campo_(TEnumCampo f, TValCampo& v, TParamsRetValCampo&, bool& propio) {
    const TEstiloPolilinea& e = Estilo_Actual();
    auto escala = [&](float s) {
        v.SetDouble(s);
        // Practically no limit: the text is the one that heads the list of Lista_Escalas_Mapa,
        // where it stands for the value 0.
        if (s < 0.0001f) {
            v.texto = Texto_Idioma(SECCION_DUVIDAZI, 143);
            propio = true;
        }
    };
    switch (f) {
        case 1101: v.SetInteger(id); return true;
        case 1102: v.SetString(Nombre_Mostrado().c_str()); return true;
        // A double holds each 32-bit colour word exactly, so the colour survives the way out and
        // back through Modifica_Campo_Global2.
        case 1103: v.SetDouble(e.Color_Linea.Palabra()); return true;
        case 1104: v.SetDouble(e.Color_Relleno.Palabra()); return true;
        case 1105: v.SetInteger(Flag(bVisible) ? 1 : 0); return true;
        case 1106: escala(escala_max); return true;
        case 1107: v.SetInteger(e.Ancho_Pluma); return true;
        case 1108: v.SetDouble(e.Ancho_Metros); return true;
        case 1109: v.SetInteger(e.Alpha_Relleno); return true;
        case 1110: {
            // Read as unsigned, a negative style becomes a large index (-1 gives 255), so the
            // single upper check is enough.
            const int s = static_cast<uint8_t>(e.Estilo_Relleno);
            v.SetInteger(s);
            if (s < kNumRelleno) {
                v.texto = kEstilosRelleno[s];
                propio = true;
            }
            return true;
        }
        case 1111: {
            const int s = e.Estilo_Pluma;
            v.SetInteger(s);
            propio = true;
            // A pen style without a name is shown as its number.
            if (s >= 0 && s < kNumLinea)
                v.texto = kEstilosLinea[s];
            else {
                v.texto = "";
                v.texto << s;
            }
            return true;
        }
        case 1112: escala(escala_min); return true;
        case 1114:
            v.SetInteger(clase_ruta);
            if (clase_ruta < 8) {
                v.texto = kClasesRuta[clase_ruta];
                propio = true;
            }
            return true;
        case 1116: v.SetDouble(velocidad_ruta); return true;
        case 1117:
            v.SetInteger(atributo_1117);
            v.texto = "";
            v.texto << atributo_1117;
            propio = true;
            return true;
        case 1118: v.SetInteger(atributo_1118); return true;
        case 1119: v.SetInteger(mostrar_subcapas ? 1 : 0); return true;
        case 1120: v.SetInteger(atributo_1120); return true;
        case 1121: v.SetDouble(atributo_1121); return true;
        case 1122: v.SetString(""); return true;
        case 1123: v.SetInteger(atributo_1123); return true;
        case 1124: v.SetDouble(atributo_1124); return true;
        case 1125: v.SetDouble(altura); return true;
        case 1126: v.SetString(nombre_raw.c_str()); return true;
        case 1128: v.SetInteger(atributo_1128); return true;
        case 2319: {
            TDibIGyMask* icono = Icono_Actual();
            if (icono)
                v.SetString(icono->nombre.nom_fitx_sinext().c_str());
            else
                v.SetString(Texto_Idioma(SECCION_ICONOS_BALIZAS, 26).c_str());
            v.icono = icono;
            propio = true;
            return true;
        }
        case 2706: v.SetInteger(static_cast<int>(MemoriaUsada())); return true;
        default: return false;
    }
}

bool TCapaPolilineas::Campo_Global_Editable(TEnumCampo f) const {
    return f != 1115;
}

bool TCapaPolilineas::Modifica_Campo_Global2(TEnumCampo f, TValCampo& v, DString&) {
    // Style fields change only the style in use, day or night. An unknown field returns false
    // before TeModifique is reached, so nothing is marked as changed.
    TEstiloPolilinea& e = Estilo_Actual();
    bool brocha = false;
    switch (f) {
        case 1102:
            nombre = v.texto;
            nombre_raw = "";
            break;
        case 1126: nombre_raw = v.texto; break;
        // Going through int64 keeps negative values defined: -1 wraps to 0xFFFFFFFF, whereas a
        // direct conversion of a negative double to an unsigned type is undefined.
        case 1103: e.Color_Linea = TColorIG(static_cast<uint32_t>(static_cast<int64_t>(v.valor))); break;
        case 1104:
            e.Color_Relleno = TColorIG(static_cast<uint32_t>(static_cast<int64_t>(v.valor)));
            brocha = true;
            break;
        case 1105: Set_Flag(bVisible, v.AsInteger() != 0); break;
        case 1106:
            escala_max = static_cast<float>(v.valor);
            Recalcula_Escalas();
            break;
        case 1112:
            escala_min = static_cast<float>(v.valor);
            Recalcula_Escalas();
            break;
        case 1107: e.Ancho_Pluma = v.AsInteger(); break;
        case 1108: e.Ancho_Metros = static_cast<float>(v.valor); break;
        case 1109: e.Alpha_Relleno = static_cast<int16_t>(v.AsInteger()); break;
        case 1110:
            e.Estilo_Relleno = static_cast<int8_t>(v.AsInteger());
            brocha = true;
            break;
        case 1111: e.Estilo_Pluma = static_cast<int16_t>(v.AsInteger()); break;
        case 1114: clase_ruta = static_cast<uint8_t>(v.AsInteger()); break;
        case 1116: velocidad_ruta = static_cast<float>(v.valor); break;
        // Parsed from the text, not from the number, matching how the field is read out. "12"
        // gives 12, and a text without leading digits gives 0.
        case 1117: atributo_1117 = static_cast<int32_t>(std::strtol(v.texto.c_str(), nullptr, 10)); break;
        case 1118: atributo_1118 = static_cast<uint8_t>(v.AsInteger()); break;
        case 1119: mostrar_subcapas = v.AsInteger() != 0; break;
        case 1120: atributo_1120 = v.AsInteger(); break;
        case 1121: atributo_1121 = static_cast<int16_t>(v.AsInteger()); break;
        case 1122: break;
        case 1123: atributo_1123 = static_cast<uint8_t>(v.AsInteger()); break;
        case 1124: atributo_1124 = static_cast<int16_t>(v.AsInteger()); break;
        case 1125: altura = static_cast<float>(v.valor); break;
        case 2319: {
            TDibIGyMask*& icono = Icono_Actual();
            // The text that reading the field gives for "no icon" is recognised here and clears
            // the icon, so writing a read value back keeps that state.
            if (v.texto == Texto_Idioma(SECCION_ICONOS_BALIZAS, 26)) {
                icono = nullptr;
                e.Icono = nullptr;
                fichero_icono = "";
            } else {
                icono = DibCache() ? DibCache()->Busca_o_Carga(v.texto.c_str()) : nullptr;
                e.Icono = icono ? &icono->Dib() : nullptr;
                // The icon changes only for the current day or night mode, but the file name is
                // shared by both, and Carga_Icono later sets both from it.
                fichero_icono = TStringNomFitx(v.texto).nom_fitx_sinext();
            }
            break;
        }
        default: return false;
    }
    // A brush that already exists would keep the old colour or pattern, so it is updated in place.
    // Without one there is nothing to refresh.
    if (brocha && brocha_) brocha_->Set(e.Color_Relleno, static_cast<uint8_t>(e.Estilo_Relleno));
    TeModifique(nullptr);
    return true;
}

bool TCapaPolilineas::Get_Lista_Campo(IDCcoord* dc, TEnumCampo f, VectorP<TValCampo>& lista) {
    switch (f) {
        case 1110:
            // The value of each choice is its index, the same number that Modifica_Campo_Global2
            // stores. The choices are appended without emptying the list.
            for (int i = 0; i < kNumRelleno; ++i) Anyade_Opcion(lista, i, kEstilosRelleno[i]);
            return true;
        case 1111:
            for (int i = 0; i < kNumLinea; ++i) Anyade_Opcion(lista, i, kEstilosLinea[i]);
            return true;
        case 1114:
            for (int i = 0; i < 8; ++i) Anyade_Opcion(lista, i, kClasesRuta[i]);
            return true;
        default: return TElementoGPS::Get_Lista_Campo(dc, f, lista);
    }
}
