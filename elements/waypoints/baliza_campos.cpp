// The waypoint's fields: their values and texts, their edits with the clamps of the record, the
// fields of its property sheet and lists, the value lists it offers and its context menu.
#include <cmath>
#include <cstring>

#include "base/dates/temps.h"
#include "base/services/servicios.h"
#include "elements/campos/val_campo.h"
#include "elements/contenedor/contenedor.h"
#include "elements/model/servicios_elementos.h"
#include "elements/model/vector_comandas.h"
#include "elements/waypoints/baliza.h"
#include "elements/waypoints/servicios_baliza.h"
#include "graphics/icons/dib_cache.h"
#include "geodesy/editor/coords_manager.h"
#include "settings/units/unidades.h"

namespace {

// The shared coordinate editor of the coordinate subsystem, aimed at the waypoint's position.
TElementoGPS* Editor_Coordenadas_Compartido(TPuntoCoord& posicion, TElementoGPS* propietario, bool editable,
                                            bool con_altura) {
    // Passes the address of the caller's position, not a copy, so the position has to outlive the
    // editor's use of it.
    return TCoordsManager::Prepara(&posicion, propietario, editable, con_altura);
}

// Starts on the shared editor, and Set_Editor_Coordenadas turns a null into it again, so the
// setters cannot leave this hook empty.
FuncionEditorCoordenadas g_editor_coordenadas = Editor_Coordenadas_Compartido;
// The three hooks below start null. Until they are set, the group fields and 717 yield no element,
// and the note fields 738 to 740 yield no value.
FuncionSubCampos g_sub_campos = nullptr;
FuncionGestorAdjuntos g_gestor_adjuntos = nullptr;
INotasGeocache* g_notas = nullptr;

constexpr const char* SECCION_BALIZAS = "Balizas";

// The unit marker of a value already in metric units.
constexpr int32_t kUnidadYaMetrica = 10;

// Altitude edits stay within what a waypoint can be.
constexpr double kAltitudMinima = -500.0;
constexpr double kAltitudMaxima = 12000.0;
constexpr double kRadioMaximo = 1000000.0;
// The speed limit is four bits of 10 km/h steps; an edit stops at the last one that fits.
constexpr int kPasosVelocidadMax = 15;

// Field numbers whose value is a number that the element's text form writes.
bool Formatea_Numero(TEnumCampo f) {
    // Lists the cases of Retorna_Val_Campo_Global2 that leave its switch with only a number in the
    // value. A new numeric case that ends in break must be added here too, or its text stays
    // empty.
    switch (f) {
        case 706:
        case 707:
        case 708:
        case 713:
        case 718:
        case 719:
        case 720:
        case 721:
        case 723:
        case 724:
        case 727:
        case 728:
        case 741:
        case 1401:
            return true;
        default:
            return false;
    }
}

// The attribute bit that each presentation field shows.
int Bit_Presentacion(TEnumCampo f) {
    // The order is not a plain count: 720 is bit 3 and 721 is bit 2. The -1 for other fields must
    // not reach a shift, so callers use this only inside the six cases named here.
    switch (f) {
        case 718: return 0;
        case 719: return 1;
        case 720: return 3;
        case 721: return 2;
        case 723: return 4;
        case 724: return 5;
        default: return -1;
    }
}

// A value in the user's unit of a magnitude, unless it says it is metric already, in metres.
double A_Metros(const TValCampo& v, TEnumTipoMagnitudes m) {
    // The marker has to be tested before converting, or a metric value would be converted twice.
    // With no units service the number is taken as metric.
    if (v.unidad == kUnidadYaMetrica) return v.valor;
    const TUnidades* u = Unidades();
    return u ? u->Convierte_a_Metrico(v.valor, m) : v.valor;
}

// Needs min <= max. An altitude of 13000 with the limits -500 and 12000 gives 12000, and -800
// gives -500.
double Acota(double v, double min, double max) {
    if (!(v >= min)) return min;  // also a value that is no number
    return v > max ? max : v;
}

// The value list of the icon cache's fillers, as field values the list owns.
class TListaValores : public TListaIconosCombo {
  public:
    // Keeps a reference to the caller's list, so the adapter must not outlive it.
    explicit TListaValores(VectorP<TValCampo>& l) : lista_(l) {}
    void Anyade_Item(double valor, const DString& texto, TDibIGyMask* icono) override {
        lista_.Inserta(new TValCampo(valor, texto.c_str(), icono));
    }

  private:
    VectorP<TValCampo>& lista_;
};

// The number stored here is the one the field itself uses, and the option carries no icon.
void Anyade_Opcion(VectorP<TValCampo>& lista, int valor, const DString& texto) {
    lista.Inserta(new TValCampo(valor, texto.c_str(), nullptr));
}

// The extension type of a waypoint's container (its first GPX extension), for the field definitions.
DString Tipo_Extension(TContenedor* c) {
    // An empty result covers a missing container, one with no extensions and an empty first slot
    // alike. Callers pass it on to the field definitions as it is.
    if (c && c->Num_Extensiones() > 0 && c->Extension(0)) return c->Extension(0)->nombre;
    return DString();
}

// The two conversions undo each other as long as the time difference stays the same. With a
// difference of -3600 seconds, UTC 7200 reads as local 10800, and the edit turns 10800 back into
// 7200.
double Segundos_Locales(double utc) { return utc - Get_Diferencia_Horaria().segundos; }
double Segundos_UTC(double local) { return local + Get_Diferencia_Horaria().segundos; }

}  // namespace

// ---- hooks ----------------------------------------------------------------------------------------

void Set_Editor_Coordenadas(FuncionEditorCoordenadas f) {
    // A null restores the default instead of switching the editor off.
    g_editor_coordenadas = f ? f : Editor_Coordenadas_Compartido;
}
FuncionEditorCoordenadas Editor_Coordenadas() { return g_editor_coordenadas; }
void Set_Sub_Campos(FuncionSubCampos f) { g_sub_campos = f; }
FuncionSubCampos Sub_Campos() { return g_sub_campos; }
void Set_Gestor_Adjuntos(FuncionGestorAdjuntos f) { g_gestor_adjuntos = f; }
FuncionGestorAdjuntos Gestor_Adjuntos() { return g_gestor_adjuntos; }
void Set_Notas_Geocache(INotasGeocache* n) { g_notas = n; }
INotasGeocache* Notas_Geocache() { return g_notas; }

// Puts the hooks back to their starting values. Nothing is deleted: the notes object is only
// forgotten here, so whoever set it keeps its ownership.
void Libera_Servicios_Baliza() {
    g_editor_coordenadas = Editor_Coordenadas_Compartido;
    g_sub_campos = nullptr;
    g_gestor_adjuntos = nullptr;
    g_notas = nullptr;
}

// ---- values ---------------------------------------------------------------------------------------

bool TBaliza::Retorna_Val_Campo_Global2(TEnumCampo f, TValCampo& v, TParamsRetValCampo& p) {
    // Only text and number are cleared; type, unit, icon and data keep what the caller had unless
    // a case sets them. A case that returns has finished its own text, while a case that breaks
    // goes on to the formatting after the switch.
    v.texto = "";
    v.valor = 0;
    try {
        switch (f) {
            case 314:
            case 319: {
                // An attached picture wins over the symbol. Field 314 looks for one attachment
                // type and 319 for the other, and only when none is found does the waypoint's own
                // icon answer.
                TContenedor* c = GetContenedor(0);
                TFitxCont* a = c ? c->GetFitxCont_Tipo(f == 314 ? kAdjuntoPrograma : kAdjuntoImagenPequenya, false)
                                 : nullptr;
                if (a) {
                    v.texto = a->nombre.nom_total();
                    v.icono = DibCache() ? DibCache()->Busca_o_Carga(v.texto.c_str()) : nullptr;
                } else if (Resuelve_Icono()) {
                    v.icono = icono;
                    v.texto = icono->nombre.nom_total();
                }
                if (num_icono == 801 || num_icono == 802) v.valor = -1;
                return true;
            }
            case 701:
            case 2707:
                Nom__Elemento(v.texto);
                return true;
            case 702:
                v.texto = GetSubString(TEXTO_DESCRIPCION).c_str();
                return true;
            case 703:
                v.tipo = kValIcono;
                if (Resuelve_Icono()) {
                    v.icono = icono;
                    v.texto = icono->nombre.nom_total();
                } else {
                    // With no picture the symbol's name still goes out as text, so the reader can
                    // see which symbol was asked for.
                    v.icono = nullptr;
                    v.texto = GetSubString(TEXTO_SIMBOLO).c_str();
                }
                return true;
            case 704:
                v.texto = GetSubString(TEXTO_SIMBOLO).c_str();
                return true;
            case 705:
                coord.Coord_a_String(v.texto, false, -1);
                v.dato = &coord;
                return true;
            case 706: {
                // The limit is stored as one hundred times the number a user types, so 25 is held
                // as about 2500 and comes back as 25. Practically zero means no limit and shows a
                // fixed text.
                const float l = Decimal16_a_Float(escala_limite);
                if (l < 0.0001f) {
                    v.texto = Texto_Idioma(SECCION_DUVIDAZI, 143);
                    return true;
                }
                v.valor = l * 0.01;
                break;
            }
            case 707:
                // An altitude this low stands for none: the text stays empty and the value 0, and
                // the call still succeeds.
                if (coord.altura < -9990.0f) return true;
                v.valor = coord.altura;
                break;
            case 708:
                v.tipo = kValEntero;
                v.valor = Color();
                break;
            case 709:
                v.tipo = kValEntero;
                // Transparency has no colour to show, so it is told by -1 and a fixed text. The
                // edit of this field compares with that same text.
                if (Transparente()) {
                    v.valor = -1;
                    v.texto = Texto_Idioma(SECCION_DUVIDAZI, 54);
                    return true;
                }
                v.valor = Color_Fondo();
                // Formatted here because 709 is not among the fields that Formatea_Numero accepts.
                Prepara_String_Campo(f, v, p);
                return true;
            case 710:
                v.valor = Modo_Fondo();
                GetValorStringCampo(f, v);
                return true;
            case 711:
                v.valor = Pos_Texto();
                GetValorStringCampo(f, v);
                return true;
            case 713:
            case 741: {
                TPuntoCoord centro;
                // Distance and bearing need a proximity centre; without one the field has no
                // value. Both are measured from the centre to the waypoint.
                if (!GetCoordProximityCenter(centro)) return false;
                if (f == 713) {
                    v.unidad = kUnidadMetro;
                    v.valor = TPuntoCoord::Distancia(centro, coord, 1);
                } else {
                    v.valor = TPuntoCoord::Rumbo_a(centro, coord, false);
                }
                break;
            }
            case 714:
                TPuntoCoord::X_a_String_Campo(coord, v.texto);
                return false;
            case 715:
                TPuntoCoord::Y_a_String_Campo(coord, v.texto);
                return false;
            case 717:
                if (contenedor) {
                    v.texto = contenedor->Texto_Adjuntos();
                    // Carries the waypoint's own container, not a copy. The edit of 717 relies on
                    // this when it compares pointers.
                    v.dato = contenedor;
                }
                return true;
            case 718:
            case 719:
            case 720:
            case 721:
            case 723:
            case 724:
                v.tipo = kValEntero;
                // Moves the field's bit down to position 0 and drops the rest: for 720, attributes
                // of binary 1010 shifted by 3 leave 1.
                v.valor = (atributos >> Bit_Presentacion(f)) & 1;
                break;
            case 722:
                v.texto = GetSubString(TEXTO_LINK).c_str();
                return true;
            case 725:
            case 730:
            case 731: {
                // A waypoint without a time shows none rather than the first day of 1970.
                if (tiempo < 1.0) return true;
                // The number handed out is local time as well, and the edits of 730 and 731 expect
                // local seconds back.
                const double local = Segundos_Locales(tiempo);
                TTemps t;
                t.Set_Segundos1970(local);
                if (f == 725)
                    t.Fecha_Hora_ISO(v.texto);
                else if (f == 730)
                    t.Fecha_Str(v.texto);
                else
                    t.Hora_Str(v.texto);
                v.valor = local;
                return true;
            }
            case 727:
                // The byte 255 marks a waypoint with no direction. It goes out as -1, which the
                // edit reads as none again.
                if (Direccion() == 255) {
                    v.valor = -1;
                    return true;
                }
                v.valor = Direccion_Radianes();
                break;
            case 728:
                // Zero steps mean no speed limit, shown as an empty text.
                if (Velocidad_Pasos() == 0) return true;
                // Steps of 10 km/h become metres per second: 9 steps are 90 km/h, which is 25 m/s.
                v.valor = Velocidad_Pasos() * 10 / 3.6;
                break;
            case 729:
                v.valor = (atributos & bitMarca) ? 1 : 0;
                v.texto << static_cast<int>(v.valor);
                return true;
            case 738:
            case 739:
            case 740:
                // Notes are looked up by the waypoint's name, so a renamed waypoint asks for them
                // under its new name.
                if (!g_notas) return false;
                return g_notas->Get_Campo(GetSubString(TEXTO_NOMBRE).c_str(), f, v);
            case 742:
                // Unlike 717, this field has a value only when the container holds an attachment
                // of the small image type.
                if (!contenedor || contenedor->adjuntos.Num_Elem() < 1 ||
                    !contenedor->GetFitxCont_Tipo(kAdjuntoImagenPequenya, false))
                    return false;
                v.texto = contenedor->Texto_Adjuntos();
                v.dato = contenedor;
                return true;
            case 1301:
            case 1302:
            case 1303:
            case 1304:
            case 1307: {
                // These fields depend on the point's place among its siblings, so the parent
                // computes them from its index. A waypoint with no parent, or one the parent does
                // not list, has no value.
                if (!padre) return false;
                const int i = padre->Indice_Subobjeto(this);
                if (i < 0) return false;
                return padre->Retorna_Val_Campo_Punto(f, i, v, p);
            }
            case 1401:
                v.tipo = kValNumero;
                v.unidad = kUnidadMetro;
                v.valor = Decimal16_a_Float(radio_proximidad);
                break;
            case 2706:
                v.valor = MemoriaUsada();
                v.texto << static_cast<int64_t>(v.valor);
                return true;
            case 2711:
                if (padre) v.texto = padre->nombre.nom_fitx_ext();
                return true;
            case 2870:
                return contenedor ? contenedor->Retorna_Val_Campo_Global2(f, v, p) : false;
            case 732:
            case 733:
                return false;
            default:
                // Fields not named above may belong to an extension, which only the container
                // knows.
                return contenedor ? contenedor->Valor_Extension(f, v, nullptr) : false;
        }
        // Reached only by the cases that broke out of the switch; the others have returned with
        // their text ready.
        if (Formatea_Numero(f)) Prepara_String_Campo(f, v, p);
        return true;
    } catch (...) {
        // An exception thrown by a case or by the formatting ends here as a text and a false
        // result, so it does not reach the caller.
        v.texto = "Undef. error in TBaliza::Retorna_Val_Campo_Global2";
        return false;
    }
}

TElementoGPS* TBaliza::Retorna_Val_Campo_Elemento(TEnumCampo f) {
    // A group has no value of its own. Its field list is built first, and the hook turns it into
    // an element that stands for the group.
    if (f >= 732 && f <= 736) {
        if (!g_sub_campos) return nullptr;
        TCampos campos;
        Campos_Grupo(f, campos);
        return g_sub_campos(this, f, campos);
    }
    if (f == 705) {
        if (!g_editor_coordenadas) return nullptr;
        // The editor also opens on a read-only or fixed waypoint, but not for editing. The
        // altitude is offered only when the position has one.
        return g_editor_coordenadas(coord, this, !EsSoloLectura() && !Fija(), coord.altura > -9999.0f);
    }
    // Hands over the address of the container pointer, because a waypoint without attachments may
    // have no container yet.
    if (f == 717) return g_gestor_adjuntos ? g_gestor_adjuntos(&contenedor, this, !EsSoloLectura()) : nullptr;
    return nullptr;
}

// ---- field lists ----------------------------------------------------------------------------------

bool TBaliza::Campos_Grupo(TEnumCampo grupo, TCampos& campos) {
    // Leaves the list untouched for anything outside the five groups.
    if (grupo < 732 || grupo > 736) return false;
    const DString ext = Tipo_Extension(contenedor);
    TCampos definidos;
    // Fields defined for the waypoint's extension type replace the built-in ones below. An empty
    // definition counts as none, so a group does not end up blank.
    if (CamposXML().Obten_SubCampos(grupo, definidos, kTipoWaypoint, 0, ext.c_str()) && definidos.Numero() > 0) {
        for (int i = 0; i < definidos.Num_Elem(); ++i)
            if (definidos.Hay_Elem(i)) campos.Anyade(definidos.Elem(i)->id);
        return true;
    }
    static const TEnumCampo k732[] = {701, 702, 722};
    static const TEnumCampo k733[] = {707, 713, 741, 1401, 727};
    static const TEnumCampo k734[] = {703, 708, 709, 711, 710};
    static const TEnumCampo k735[] = {718, 719, 720, 721, 724};
    static const TEnumCampo k736[] = {728, 729};
    auto anyade = [&campos](const TEnumCampo* l, size_t n) {
        // Appends without looking for duplicates, so fields already in the caller's list stay and
        // may appear twice.
        for (size_t i = 0; i < n; ++i) campos.Anyade(l[i]);
    };
    switch (grupo) {
        case 732: anyade(k732, std::size(k732)); break;
        case 733: anyade(k733, std::size(k733)); break;
        case 734: anyade(k734, std::size(k734)); break;
        case 735: anyade(k735, std::size(k735)); break;
        // Can only be 736, since the range was checked on entry.
        default: anyade(k736, std::size(k736)); break;
    }
    return true;
}

namespace {

// Walks the definition tree to its full depth, adding the children of a field before the field
// itself. Only names starting with "EXT/" are taken, and the search in the result keeps a field
// defined twice from being listed twice.
void Anyade_Extension(const TCampos& definidos, TCampos& campos) {
    for (int i = 0; i < definidos.Num_Elem(); ++i) {
        if (!definidos.Hay_Elem(i)) continue;
        const TDatosCampo& d = *definidos.Elem(i);
        if (d.Hijos()) Anyade_Extension(*d.Hijos(), campos);
        const char* n = Nombre_Campo_Registrado(d.id);
        if (n && std::strncmp(n, "EXT/", 4) == 0 && campos.Busca(d.id) < 0) campos.Anyade(d.id);
    }
}

}  // namespace

void TBaliza::Campos_Extension(TCampos& campos) {
    // With no container there is no extension data to show, so the list stays as it came.
    if (!contenedor) return;
    const DString ext = Tipo_Extension(contenedor);
    TCampos definidos;
    if (CamposXML().Obten_Campos(definidos, kTipoWaypoint, 0, ext.c_str())) Anyade_Extension(definidos, campos);
}

void TBaliza::Obten_Campos_Props(TCampos& campos) {
    // Points of these two parent types get a short fixed sheet, whatever the definitions say.
    if (padre && (padre->Tipo_Obj() == TOG_Track || padre->Tipo_Obj() == TOG_Tipo33)) {
        for (TEnumCampo f : {701, 703, 707, 314}) campos.Anyade(f);
        return;
    }
    // A reduced waypoint shows the fields of the first group and its icon. The icon is searched
    // for first because the definitions may already have put it in that group.
    if (atributos & bitReducida) {
        Campos_Grupo(732, campos);
        if (campos.Busca(703) < 0) campos.Anyade(703);
        return;
    }
    const DString ext = Tipo_Extension(contenedor);
    TCampos definidos;
    if (CamposXML().Obten_Campos(definidos, kTipoWaypoint, 0, ext.c_str()) && definidos.Numero() > 0) {
        // Looked up once, before the loop. It can be negative when the name is not registered,
        // which the test in the loop allows for.
        const TEnumCampo logs = Id_Campo_Registrado("WPT:logs");
        const bool geocache = EsGeocache();
        for (int i = 0; i < definidos.Num_Elem(); ++i) {
            if (!definidos.Hay_Elem(i)) continue;
            const TEnumCampo f = definidos.Elem(i)->id;
            // The logs field makes sense only for a geocache, so other waypoints skip it even when
            // it is defined.
            if (f == logs && logs >= 0 && !geocache) continue;
            campos.Anyade(f);
        }
        return;
    }
    // Fallback when no definitions apply: mostly groups, whose members come from Campos_Grupo,
    // with the position and the attachments between them.
    for (TEnumCampo f : {732, 705, 733, 734, 735, 717, 736}) campos.Anyade(f);
}

void TBaliza::Obten_Campos_Listas(TCampos& campos) {
    // Points of a track or route are told apart by their place in it, so their lists use fields
    // the parent computes.
    if (padre && (padre->Tipo_Obj() == TOG_Track || padre->Tipo_Obj() == TOG_Ruta)) {
        campos.Anyade(1301);
        campos.Anyade(1302);
        return;
    }
    campos.Anyade(701);
    if (padre && padre->Tipo_Obj() > 1) campos.Anyade(702);
}

TEnumTipoMagnitudes TBaliza::Magnitud_Campo(TEnumCampo f) {
    // Position and attachments open an editor element instead of holding one plain value, so they
    // count as groups. The other fields ask the global function of the same name.
    if (f == 705 || f == 717) return kMagnitudGrupo;
    return ::Magnitud_Campo(f);
}

bool TBaliza::Campo_Global_Editable(TEnumCampo f) const {
    // Tested before the read-only flag, so that these can still be opened on a read-only waypoint.
    // For 705 and 717, Retorna_Val_Campo_Elemento then tells the editor whether changes are
    // allowed.
    if (f == 705 || f == 717 || f == 738 || f == 740 || ::Magnitud_Campo(f) == kMagnitudGrupo) return true;
    if (Flag(bSoloLectura)) return false;
    if ((f >= 701 && f <= 703) || (f >= 705 && f <= 711) || (f >= 716 && f <= 724) || (f >= 727 && f <= 731) ||
        f == 1401 || f == 2508 || f == 2509 || f == 2514 || f == 2707 || f == 2711)
        return true;
    // The combined date and time is only for display; its two halves, 730 and 731, are edited
    // separately.
    if (f == 725) return false;
    return f == Id_Campo_Registrado("Wpt:View");
}

// ---- edits ----------------------------------------------------------------------------------------

bool TBaliza::Modifica_Campo_Global2(TEnumCampo f, TValCampo& v, DString&) {
    // Cases that end in break go on to TeModifique, which marks the change. Cases that return skip
    // it, so a new case has to choose its way out with care.
    switch (f) {
        case 701:
        case 2707:
            SetSubString(TEXTO_NOMBRE, v.texto.c_str());
            break;
        case 702:
            SetSubString(TEXTO_DESCRIPCION, v.texto.c_str());
            break;
        case 703:
        case 704:
            // The fixed text of the list stands for no symbol and must not be stored as if it were
            // a symbol's name.
            if (v.texto == Texto_Idioma(SECCION_BALIZAS, 26)) {
                SetSubString(TEXTO_SIMBOLO, "");
            } else {
                const TStringNomFitx n(v.texto);
                SetSubString(TEXTO_SIMBOLO, DString(n.nom_fitx_sinext()).c_str());
            }
            // Both the cached icon and the failure mark must go before the new search.
            // Resuelve_Icono returns at once on either, and the old picture or the old failure
            // would stay.
            icono = nullptr;
            atributos &= ~bitIconoFallido;
            Resuelve_Icono();
            break;
        case 706:
            // Reads the typed text, not the number of the value, and stores it times one hundred,
            // as the read of this field expects.
            escala_limite = Float_a_Decimal16(static_cast<float>(CDString(v.texto.c_str()).atof() * 100.0));
            break;
        case 707:
            // Converts first and clamps after, because the limits are in metres.
            coord.altura = static_cast<float>(Acota(A_Metros(v, kMagAltura), kAltitudMinima, kAltitudMaxima));
            break;
        case 708:
            Set_Color(static_cast<uint32_t>(v.AsInteger()));
            break;
        case 709:
            if (v.texto == Texto_Idioma(SECCION_DUVIDAZI, 54)) {
                Set_Transparente(true);
            } else {
                // Choosing a colour also ends transparency; otherwise the new colour would be
                // stored but the field would still read as transparent.
                Set_Transparente(false);
                Set_Color_Fondo(static_cast<uint32_t>(v.AsInteger()));
            }
            break;
        case 710:
            // The mode lives in bits 22 and 23. The old pair is cleared before the new one goes
            // in, and the mask keeps a larger number from spilling into other attributes: mode 2
            // sets bit 23 alone.
            atributos = (atributos & ~(3u << 22)) | ((static_cast<uint32_t>(v.AsInteger()) & 3u) << 22);
            break;
        case 711:
            // idioma-lineas: Balizas 18-22
            for (int i = 0; i < 5; ++i)
                if (v.texto == Texto_Idioma(SECCION_BALIZAS, 18 + i)) Set_Pos_Texto(i);
            break;
        case 717:
            // The attachment manager hands back the container it edited: its content becomes the
            // waypoint's own, so that no container is owned twice.
            if (v.dato) {
                // The value carries a bare pointer, so the sender must have put a TContenedor
                // there.
                auto* otro = static_cast<TContenedor*>(v.dato);
                // The same pointer means the container was edited in place, and there is nothing
                // to copy.
                if (otro != contenedor) {
                    // The waypoint may not have a container yet, and the copy needs one to write
                    // into.
                    CreateContenedor();
                    contenedor->Copia(*otro);
                }
            } else {
                // An empty value means that the attachments were removed.
                Borra_Contenedor();
            }
            break;
        case 718:
        case 719:
        case 720:
        case 721:
        case 723:
        case 724: {
            const uint32_t bit = 1u << Bit_Presentacion(f);
            // Only the lowest bit of the number counts, so 1 sets the attribute and 0 clears it.
            atributos = (v.AsInteger() & 1) ? atributos | bit : atributos & ~bit;
            break;
        }
        case 722:
            SetSubString(TEXTO_LINK, v.texto.c_str());
            break;
        case 727:
            // Small negatives from rounding still count as north; anything lower, or a value that
            // is no number, means no direction.
            if (v.valor >= -0.5) {
                // Taken modulo a full turn: the byte holds two-degree steps below 180.
                double grados = std::fmod(v.valor, 360.0);
                // The remainder keeps the sign of its input, so -0.3 would still be negative here.
                if (grados < 0) grados = 0;
                // Half the angle fits the byte and stays clear of 255: 90 gives 45, 359 gives 179,
                // and 360 has already become 0.
                Set_Direccion(static_cast<uint8_t>(static_cast<int>(grados * 0.5)));
            } else {
                Set_Direccion(255);
            }
            break;
        case 728: {
            // From metres per second to steps of 10 km/h: 25 m/s times 0.36 is 9 steps. A value of
            // 50 would be 18 and stops at 15, and negative ones become 0.
            const double pasos = v.valor * 0.36;
            int n = pasos >= kPasosVelocidadMax ? kPasosVelocidadMax : (pasos > 0 ? static_cast<int>(pasos) : 0);
            Set_Velocidad_Pasos(n);
            // Drops the cached icon along with the failure mark, so the next call to
            // Resuelve_Icono searches again.
            icono = nullptr;
            atributos &= ~bitIconoFallido;
            break;
        }
        case 729:
            atributos = (v.AsInteger() != 0) ? atributos | bitMarca : atributos & ~bitMarca;
            break;
        case 730: {
            // Only day, month and year are taken from the edited value; the stored time of day
            // stays.
            TTemps nuevo, actual;
            nuevo.Set_Segundos1970(Segundos_UTC(v.valor));
            actual.Set_Segundos1970(tiempo);
            actual.dia = nuevo.dia;
            actual.mes = nuevo.mes;
            actual.anyo = nuevo.anyo;
            tiempo = actual.Segundos1970();
            break;
        }
        case 731:
            tiempo = Segundos_UTC(v.valor);
            break;
        case 738:
        case 739:
        case 740:
            if (g_notas) g_notas->Set_Campo(GetSubString(TEXTO_NOMBRE).c_str(), f, v);
            // The notes hold these values, not the waypoint, so it is not marked as modified.
            return true;
        case 1401: {
            // A negative radius, or one that is no number, becomes 0, and nothing above 1,000,000
            // metres is stored.
            const double r = Acota(A_Metros(v, Magnitud_Campo(f)), 0.0, kRadioMaximo);
            radio_proximidad = Float_a_Decimal16(static_cast<float>(r));
            break;
        }
        case 2711: {
            // The small addition keeps a number that arrives a little low from losing a unit: 4.99
            // becomes 5.09 and is cut to 5.
            TElementoGPS* destino = Resuelve_Campo_Hermano(std::trunc(v.valor + 0.1));
            if (!destino) return false;
            return ChangeParent(*destino);
        }
        case 2870:
            if (contenedor) {
                DString error;
                return contenedor->Modifica_Campo_Global2(f, v, error);
            }
            break;
        default:
            break;
    }
    TeModifique(nullptr);
    return true;
}

// ---- value lists ----------------------------------------------------------------------------------

bool TBaliza::Get_Lista_Campo(IDCcoord* dc, TEnumCampo f, VectorP<TValCampo>& lista) {
    switch (f) {
        case 703: {
            if (!DibCache()) return false;
            // The icon cache fills the caller's list through this adapter, one entry for each icon
            // it offers.
            TListaValores l(lista);
            DibCache()->Rellena_Combo_Iconos_Balizas(l);
            return true;
        }
        case 710:
            // The numbers are those the edit packs into two bits. The last, 3, means the
            // configured mode, which Fondo_Icono looks up when drawing.
            Anyade_Opcion(lista, 0, Texto_Idioma(SECCION_MENU, 582));
            Anyade_Opcion(lista, 1, Texto_Idioma(SECCION_MENU, 583));
            Anyade_Opcion(lista, 2, Texto_Idioma(SECCION_MENU, 584));
            Anyade_Opcion(lista, 3, Texto_Idioma(SECCION_BALIZAS, 18));
            return true;
        case 711:
            // idioma-lineas: Balizas 18-22
            for (int i = 0; i < 5; ++i) Anyade_Opcion(lista, i, Texto_Idioma(SECCION_BALIZAS, 18 + i));
            return true;
        case 738:
            if (!g_notas) return false;
            g_notas->Lista_Estados(lista);
            return true;
        default:
            return TElementoGPS::Get_Lista_Campo(dc, f, lista);
    }
}

bool TBaliza::Hay_Lista_Campo(TEnumCampo f) {
    return Magnitud_Campo(f) == 14 || f == 703 || f == 710 || f == 711;
}

bool TBaliza::Geocache_Sin_Nota() {
    if (!g_notas) return false;
    TValCampo v;
    // Preset to -1 so that an answer which leaves the number alone is not mistaken for state 0,
    // the one this method looks for.
    v.valor = -1;
    if (!g_notas->Get_Campo(GetSubString(TEXTO_NOMBRE).c_str(), 738, v)) return false;
    return v.valor == 0;
}

// ---- context menu ---------------------------------------------------------------------------------

bool TBaliza::SetMenuPopup(TVectorComandas& menu, EFlagsContextMenuElemGPS flags, int) {
    // The -1 stands for no parent and matches neither of the types compared below.
    const int tipo_padre = padre ? padre->Tipo_Obj() : -1;
    const bool en_track = tipo_padre == TOG_Track;
    // The waypoint's own sheet (0x80) and the data lists (0x40) are where a person deletes it.
    const bool borrable = !EsSoloLectura() && !en_track;
    // The three special menus are tested in this order and each returns, so when several bits are
    // set the first match decides.
    if (flags & 0x80) {
        menu.Anyade_Comanda(453);
        menu.Anyade_Comanda(157);
        if (borrable) menu.Anyade_Comanda(452);
        return true;
    }
    if (flags & 8) {
        menu.Anyade_Comanda(EsGeocache() ? 451 : 453);
        menu.Anyade_Comanda(157);
        return true;
    }
    if (flags & 0x40) {
        menu.Anyade_Comanda(451);
        menu.Anyade_Comanda(408);
        menu.Anyade_Comanda(157);
        if (borrable) menu.Anyade_Comanda(452);
        return true;
    }
    const bool en_ruta = tipo_padre == TOG_Ruta;
    const bool navionics = EsSimboloNavionics(false);
    menu.Anyade_Comanda(451, true);
    // These two commands are left out for points that belong to a route or track.
    if (!en_ruta && !en_track && !navionics) {
        menu.Anyade_Comanda(406);
        menu.Anyade_Comanda(403);
    }
    if (borrable) menu.Anyade_Comanda(452);
    if (!GetSubString(TEXTO_LINK).IsEmpty()) menu.Anyade_Comanda(583, true);
    // The attachment entries appear only when at least one attachment is of the 3D model type.
    if (contenedor && !en_track && contenedor->GetFitxCont_Tipo(kAdjuntoModelo3D, false)) {
        VectorP<TFitxCont>& a = contenedor->adjuntos;
        // A single attachment gets a direct entry that names it and carries its full path. With
        // more, the plain entry is followed by a submenu with one line for each.
        if (a.Num_Elem() == 1 && a.Hay_Elem(0)) {
            DString t = Texto_Idioma(SECCION_DUVIDAZI, 137);
            t << " " << a.Elem(0)->nombre.nom_fitx_ext();
            menu.Anyade_Comanda(150, true, t.c_str(), a.Elem(0)->nombre.nom_total());
        } else {
            menu.Anyade_Comanda(150, true, Texto_Idioma(SECCION_DUVIDAZI, 269).c_str());
            auto* sub = new TVectorComandas();
            // Lists all the attachments, not only the models; empty slots in the list are passed
            // over.
            for (int i = 0; i < a.Num_Elem(); ++i) {
                if (!a.Hay_Elem(i)) continue;
                TFitxCont* fc = a.Elem(i);
                sub->Anyade_Comanda(150, false, DString(fc->nombre.nom_fitx_ext()).c_str(), fc->nombre.nom_total());
            }
            // The submenu is handed to the menu and not deleted here.
            menu.Anyade_Popup(Texto_Idioma(SECCION_DUVIDAZI, 137).c_str(), sub, kComandaSubmenu);
        }
    }
    menu.Anyade_Comanda(kComandaSeparador);
    menu.Anyade_Comanda(455);
    if (flags & 2) menu.Anyade_Comanda(157);
    menu.Anyade_Comanda(kComandaSeparador);
    // This submenu needs bit 2 set, bit 4 clear and a waypoint that can be changed.
    if (!(flags & 4) && !EsSoloLectura() && (flags & 2)) {
        auto* sub = new TVectorComandas();
        sub->Anyade_Comanda(454);
        sub->Anyade_Comanda(2619);
        menu.Anyade_Popup(Texto_Idioma(SECCION_DUVIDAZI, 96).c_str(), sub, kComandaSubmenu);
    }
    if (!(flags & 4)) menu.Anyade_Comanda(453);
    // Commands for a point as part of its route, so they need the route as parent besides the
    // flag.
    if ((flags & 2) && en_ruta) {
        menu.Anyade_Comanda(2601);
        menu.Anyade_Comanda(2602);
    }
    if (!navionics) menu.Anyade_Comanda(461);
    return true;
}
