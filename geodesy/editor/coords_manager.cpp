/*
 * Edits one position through fields, in whichever coordinate system and datum the user picks. The
 * target stays in the configured datum; copia_ holds the same position in the editing datum, and
 * rejilla_ holds it as a grid point of the current projection. Reading goes from target to copy to
 * grid to text, and an edit goes back the same way, except that latitude, longitude and height
 * change the copy directly. A single shared editor serves each target in turn, so Prepara has to
 * be called before its fields are used. When the owner of the target is destroyed,
 * Elemento_Destruido cuts the link.
 */
#include "geodesy/editor/coords_manager.h"

#include <cctype>
#include <cmath>

#include "base/numeric/numeros.h"
#include "base/services/servicios.h"
#include "elements/campos/val_campo.h"
#include "geodesy/coord_texto.h"
#include "geodesy/datums.h"
#include "geodesy/lista_proyecciones.h"
#include "geodesy/rect_coord.h"
#include "settings/fields/campos.h"

namespace {

constexpr const char* SECCION = "Coordenadas";

TCoordsManager* g_editor = nullptr;

// The datum choices straight into a field's value list.
class TListaDatumsCampo : public IListaValores {
  public:
    explicit TListaDatumsCampo(VectorP<TValCampo>& l) : l_(l) {}
    void Anyade_Valor(double v, const char* t) override { l_.Inserta(new TValCampo(v, t, nullptr)); }

  private:
    // A reference to the caller's list: the adapter must not outlive it. Get_Lista_Campo makes one
    // on the stack for a single fill.
    VectorP<TValCampo>& l_;
};

void Anyade(VectorP<TValCampo>& l, double v, const DString& t) {
    l.Inserta(new TValCampo(v, t.c_str(), nullptr));
}

// The first of the forms "long|medium|short" of a language line.
DString Forma_Larga(DString t) {
    // "Position|Pos|P" gives "Position"; a line without a bar is returned whole.
    const int p = t.strchr('|');
    if (p >= 0) t = t.SubString(0, p);
    return t;
}

}  // namespace

TCoordsManager::TCoordsManager() : TElementoGPS(TOG_CoordsManager, nullptr) {
    Registra_Instancia_Apuntada(this);
}

TCoordsManager::~TCoordsManager() {
    Desregistra_Instancia_Apuntada(this);
    // Covers an editor deleted by some other route than Libera: the next Prepara then makes a new
    // one instead of using a dead pointer.
    if (g_editor == this) g_editor = nullptr;
}

// Creates the editor on first use and points it at objetivo. The pointer returned is the shared
// one: a later call for another target redirects it for every holder, and Libera is what deletes
// it.
TCoordsManager* TCoordsManager::Prepara(TPuntoCoord* objetivo, TElementoGPS* propietario, bool editable,
                                        bool campo_altura) {
    if (!g_editor) g_editor = new TCoordsManager();
    g_editor->Prepara_Para(objetivo, propietario, editable, campo_altura);
    return g_editor;
}

// Null before the first Prepara and after Libera.
TCoordsManager* TCoordsManager::Compartido() {
    return g_editor;
}

void TCoordsManager::Libera() {
    delete g_editor;
    g_editor = nullptr;
}

// Compares the address of e and does not read through it, so it can be called while e is being
// destroyed. With objetivo_ null, Escribe_Objetivo does nothing from then on.
void TCoordsManager::Elemento_Destruido(const TElementoGPS* e) {
    if (!e || e != padre) return;
    // The target lives in the element that goes: nothing of it may be read or written again.
    padre = nullptr;
    objetivo_ = nullptr;
    copia_ = TPuntoCoord();
    tiene_posicion_ = 0;
}

// ---- set-up ---------------------------------------------------------------------------------------

void TCoordsManager::Prepara_Para(TPuntoCoord* objetivo, TElementoGPS* propietario, bool editable,
                                  bool campo_altura) {
    // The subsystem's start forgets every registration; an editor that outlived it registers again.
    Registra_Instancia_Apuntada(this);
    padre = propietario;
    // The same target again keeps the system, datum and format chosen in the editor and rereads
    // the position, which may have changed outside it.
    if (objetivo == objetivo_) {
        Refresca_Copia();
        return;
    }
    // The zone text is not cleared with the numbers: Prepara_Proyeccion falls back on it for a
    // target that has no position.
    rejilla_.x = rejilla_.y = rejilla_.z = 0;
    objetivo_ = objetivo;
    sistema_ = Config_LeeInt(SECCION, "Sistema", 1);
    datum_display_ = Config_LeeInt(SECCION, "DatumDisplay", 0);
    datum_edicion_ = datum_display_;
    formato_ = Config_LeeInt(SECCION, "Modo_Grados_Min_Seg", 1);
    nombre.Set_nom_total(Forma_Larga(Texto_Idioma(SECCION_DUVIDAZI, 21)));
    editable_ = editable ? 1 : 0;
    campo_altura_ = campo_altura ? 1 : 0;
    texto_x_ = "";
    texto_y_ = "";
    // The projection comes first and looks at the target itself, because copia_ still belongs to
    // the previous target until Elige_Datum_Edicion refreshes it.
    Prepara_Proyeccion();
    Elige_Datum_Edicion();
}

// Fills par with the zone number as a small integer in par[0] and the band letter in par[1]. It is
// not a terminated string.
void TCoordsManager::Par_Zona(char par[2]) const {
    // What the zone text does not name stays as the projection has it: a text of one character
    // names no zone, and a zone 0 would put the grid 183 degrees west.
    proyeccion_.Get_Zona(par);
    TPuntoUTM u;
    u.zona = static_cast<int8_t>(par[0]);
    u.banda = par[1];
    u.String_a_Zona(rejilla_.zona.c_str());
    u.Get_Par_Zona(par);
}

// The zone comes from the target when it has a position, otherwise from the last zone text; with
// neither, the projection keeps the zone it has.
void TCoordsManager::Prepara_Proyeccion() {
    proyeccion_.Set_Tipo(sistema_);
    if (objetivo_ && objetivo_->Rellenado()) {
        proyeccion_.Set_Zona_Punto(*objetivo_);
    } else if (!rejilla_.zona.IsEmpty()) {
        char par[2];
        Par_Zona(par);
        proyeccion_.Set_Zona(par);
    }
}

void TCoordsManager::Elige_Datum_Edicion() {
    TProyeccionVirtual* e = ListaProyecciones().Busca_Numero(sistema_);
    // A projection's preferred datum wins over the displayed one; a negative number means no
    // preference. The copy must then be made again, since its numbers belong to the old editing
    // datum.
    datum_edicion_ = (e && e->datum_preferido >= 0) ? e->datum_preferido : datum_display_;
    Refresca_Copia();
}

// Makes the working copy from the target, moving it from the configured datum (-1) to the editing
// one. Without a target the copy is a default point. Whatever was in the copy is lost, so an edit
// has to reach Escribe_Objetivo before this runs.
void TCoordsManager::Refresca_Copia() {
    copia_ = objetivo_ ? *objetivo_ : TPuntoCoord();
    TPuntoCoord::Cambia_Datum(copia_, -1, datum_edicion_);
}

// Projects the copy into rejilla_ and sets tiene_posicion_, which the field readers consult before
// they trust the grid.
void TCoordsManager::Refresca_Rejilla() {
    tiene_posicion_ = copia_.Rellenado() ? 1 : 0;
    // A position the projection cannot take shows as no position, not as the last grid point.
    if (tiene_posicion_ && !proyeccion_.Coord_a_Rejilla(copia_, rejilla_, datum_edicion_))
        tiene_posicion_ = 0;
}

// Turns the grid point into a position and stores it in the copy and the target.
void TCoordsManager::Aplica_Rejilla() {
    // A UTM grid point without a zone text (nothing typed, no position yet) lies in the
    // projection's zone; left empty it would be read as zone 0.
    if (rejilla_.zona.IsEmpty() && Tiene_Zonas_UTM()) {
        char par[2];
        proyeccion_.Get_Zona(par);
        TPuntoUTM u;
        u.zona = static_cast<int8_t>(par[0]);
        u.banda = par[1];
        rejilla_.zona = u.Zona_a_String();
    }
    TPuntoCoord c;
    // A point the projection refuses leaves copy and target as they were; the typed numbers stay
    // in rejilla_ for the next attempt.
    if (!proyeccion_.Rejilla_a_Coord(rejilla_, c, datum_edicion_)) return;
    copia_ = c;
    Escribe_Objetivo();
}

void TCoordsManager::Escribe_Objetivo() {
    if (!objetivo_) return;
    // The shift is done on a temporary, because copia_ must stay in the editing datum for the next
    // field.
    TPuntoCoord t = copia_;
    TPuntoCoord::Cambia_Datum(t, datum_edicion_, -1);
    *objetivo_ = t;
}

bool TCoordsManager::Con_Referencia_Texto() const {
    TProyeccionVirtual* p = proyeccion_.Get_Proyeccion();
    return p && p->Usa_Referencia_Texto();
}

// A projection written as a reference text gets no zone field, as the text carries the zone;
// Con_Hemisferio leaves out its field in the same case.
bool TCoordsManager::Con_Zona() const {
    TProyeccionVirtual* p = proyeccion_.Get_Proyeccion();
    return p && p->Tiene_Zona() && !p->Usa_Referencia_Texto();
}

// Having a hemisphere is what marks a projection as one with UTM zones. Unlike Con_Hemisferio,
// this also holds for those written as a reference, whose zone still has to be set.
bool TCoordsManager::Tiene_Zonas_UTM() const {
    TProyeccionVirtual* p = proyeccion_.Get_Proyeccion();
    return p && p->Tiene_Hemisferio();
}

bool TCoordsManager::Con_Hemisferio() const {
    TProyeccionVirtual* p = proyeccion_.Get_Proyeccion();
    return p && p->Tiene_Hemisferio() && !p->Usa_Referencia_Texto();
}

DString TCoordsManager::Texto_Hemisferio(bool norte) const {
    DString t(norte ? "N (" : "S (");
    // idioma-lineas: DuvidAZI 130-131
    t << Texto_Idioma(SECCION_DUVIDAZI, norte ? 130 : 131) << ")";
    return t;
}

// Sample text of a degree format; a mode without a case here gives an empty text.
DString TCoordsManager::Nombre_Formato(int modo) {
    DString t;
    switch (modo) {
        case MODO_GRADOS_DECIMALES:
            t = "dd.dddddd";
            break;
        case MODO_GRADOS_MINUTOS:
            t = "dd";
            t << Texto_Idioma(SECCION_DUVIDAZI, 97) << " mm.mmm'";
            break;
        case MODO_GRADOS_MIN_SEG:
            t = "dd";
            t << Texto_Idioma(SECCION_DUVIDAZI, 97) << " mm'ss.s";
            break;
        case MODO_GRADOS_GRADS:
            t = "gr, France Decimal Degrees";
            break;
        default:
            break;
    }
    return t;
}

// ---- fields ---------------------------------------------------------------------------------------

void TCoordsManager::Obten_Campos_Props(TCampos& campos) {
    // System 1 is latitude and longitude; it reads the copy directly and needs no grid.
    if (sistema_ == 1) {
        campos.Anyade(kCampoCoordLatitud);
        campos.Anyade(kCampoCoordLongitud);
    } else if (Con_Referencia_Texto()) {
        campos.Anyade(kCampoCoordReferencia);
    } else {
        // X has to stay ahead of the zone and hemisphere too: they show the grid as X, or the
        // reference, has just refreshed it.
        campos.Anyade(kCampoCoordX);
        campos.Anyade(kCampoCoordY);
    }
    campos.Anyade(kCampoCoordSistema);
    campos.Anyade(kCampoCoordDatum);
    if (sistema_ == 1) campos.Anyade(kCampoCoordFormato);
    if (Con_Zona()) campos.Anyade(kCampoCoordZona);
    if (Con_Hemisferio()) campos.Anyade(kCampoCoordHemisferio);
    if (campo_altura_) campos.Anyade(kCampoCoordAltura);
}

bool TCoordsManager::Campo_Global_Editable(TEnumCampo) const {
    return editable_ != 0;
}

bool TCoordsManager::Retorna_Val_Campo_Global2(TEnumCampo campo, TValCampo& valor, TParamsRetValCampo& p) {
    switch (campo) {
        case kCampoCoordX:
        case kCampoCoordY: {
            // The fields are read in their order: x refreshes the grid for both.
            if (campo == kCampoCoordX) Refresca_Rejilla();
            // Without a position the fields show what was last typed, so an X entered first does
            // not vanish while Y is still missing.
            if (!tiene_posicion_) {
                valor.valor = 0;
                valor.texto = campo == kCampoCoordX ? texto_x_ : texto_y_;
                return true;
            }
            valor.valor = campo == kCampoCoordX ? rejilla_.x : rejilla_.y;
            int decimales = Config_LeeInt(SECCION, "Precision_Display", 0);
            // The setting rounds the text alone; valor.valor keeps the full figure. With 2
            // decimals 431234.567 shows as 431234.57, and with 0 as a whole number.
            if (decimales <= 0) {
                valor.texto = "";
                valor.texto << Redondea_Entero(valor.valor);
            } else {
                if (decimales > 9) decimales = 9;
                valor.texto.Dsprintf("%.*f", decimales, valor.valor);
            }
            return true;
        }
        case kCampoCoordSistema: {
            valor.valor = sistema_;
            TListaProyecciones& l = ListaProyecciones();
            const int pos = l.Busca_Posicion(sistema_);
            valor.texto = pos >= 0 ? l.Get_Nombre(pos) : DString();
            return true;
        }
        case kCampoCoordDatum:
            valor.valor = datum_edicion_;
            ListaDatums().Get_Nombre(valor.texto, datum_edicion_);
            return true;
        case kCampoCoordZona:
            valor.valor = 0;
            valor.texto = tiene_posicion_ ? rejilla_.zona : DString();
            return true;
        case kCampoCoordHemisferio:
            valor.valor = rejilla_.norte;
            valor.texto = Texto_Hemisferio(rejilla_.norte == 1);
            return true;
        case kCampoCoordLatitud:
        case kCampoCoordLongitud: {
            TPuntoGrados g;
            copia_.Coord_a_Grados(g);
            if (campo == kCampoCoordLatitud) {
                valor.valor = g.lat;
                // Just the text falls back to 0 for an invalid point; the value has already been
                // taken.
                if (!g.Es_Valido()) g.lat = 0;
                TPuntoGrados::Lat_a_String(g, valor.texto, formato_);
            } else {
                valor.valor = g.lon;
                TPuntoGrados::Lon_a_String(g, valor.texto, formato_);
            }
            return true;
        }
        case kCampoCoordAltura:
            // The height is read from the target, not from the copy, and is 0 without one.
            valor.valor = objetivo_ ? objetivo_->altura : 0.0;
            Prepara_String_Campo(campo, valor, p);
            return true;
        case kCampoCoordFormato:
            valor.valor = formato_;
            valor.texto = Nombre_Formato(formato_);
            return true;
        case kCampoCoordReferencia:
            Refresca_Rejilla();
            valor.valor = 0;
            // With no position, or one that has no reference, the text last typed is shown.
            if (!tiene_posicion_ || !proyeccion_.Proy_a_Texto(rejilla_, valor.texto)) valor.texto = texto_x_;
            return true;
        default:
            return false;
    }
}

// Applies one edited field. A refused value returns false with a message in error and does not
// reach the target.
bool TCoordsManager::Modifica_Campo_Global2(TEnumCampo campo, TValCampo& valor, DString& error) {
    switch (campo) {
        case kCampoCoordX:
        case kCampoCoordY: {
            DString texto;
            texto.Print_Float_NoZeros(valor.valor);
            if (campo == kCampoCoordX) {
                rejilla_.x = valor.valor;
                texto_x_ = texto;
            } else {
                rejilla_.y = valor.valor;
                texto_y_ = texto;
            }
            // The result is true even if the grid point is not a valid position yet, since X and Y
            // arrive one at a time; texto_x_ and texto_y_ keep the entries on show.
            Aplica_Rejilla();
            return true;
        }
        case kCampoCoordSistema: {
            const int anterior = sistema_;
            sistema_ = valor.AsInteger();
            // The number is tried on a separate projection, so a refusal leaves proyeccion_
            // untouched.
            TProyeccion prueba;
            if (!prueba.Set_Tipo(sistema_)) {
                // A number nothing answers would leave the editor without a projection.
                sistema_ = anterior;
                error << "Unknown coordinate system: " << valor.AsInteger();
                return false;
            }
            // Same order as in Prepara_Para: projection and zone, then the editing datum and the
            // copy.
            Prepara_Proyeccion();
            Elige_Datum_Edicion();
            return true;
        }
        case kCampoCoordDatum:
            // The separator of the list (-1) or a number the list does not hold names no datum:
            // the copy would be labelled with a datum it was never shifted into.
            if (!ListaDatums().Existe_Datum(valor.AsInteger()) || valor.AsInteger() < 0) {
                error << "Unknown datum: " << valor.AsInteger();
                return false;
            }
            // The choice also overrides a projection's preferred datum, until the system is
            // changed. The place does not move: the copy is made again from the target, so the
            // same position shows different numbers.
            datum_display_ = valor.AsInteger();
            datum_edicion_ = datum_display_;
            Refresca_Copia();
            return true;
        case kCampoCoordZona: {
            DString zona = valor.texto;
            zona.Trim();
            const bool utm = Tiene_Zonas_UTM();
            // The zone may come as text or, with an empty text, as a number.
            if (zona.IsEmpty()) {
                // The small addition saves a number just under a whole one: 29.999995 gives 30,
                // not 29.
                const double n = std::trunc(valor.valor + 0.00001);
                // Written as a negated comparison so that NaN is refused as well; it also keeps
                // the conversion to int within range.
                if (!(std::fabs(n) < 100)) {
                    error << "Error in the UTM zome. It must be a value between 1 and 60";
                    return false;
                }
                // Two digits, as the zone reader takes them.
                zona.Dsprintf("%02d", static_cast<int>(n));
            } else if (utm && zona[0] >= '0' && zona[0] <= '9' && !(zona[1] >= '0' && zona[1] <= '9')) {
                // "5T" becomes "05T".
                DString dos("0");
                dos << zona;
                zona = dos;
            }
            // The limits 1 to 60 apply to UTM zones; for other projections the text goes on as it
            // is.
            if (utm) {
                TPuntoUTM u;
                u.String_a_Zona(zona.c_str());
                if (u.zona < 1 || u.zona > 60) {
                    error << "Error in the UTM zome. It must be a value between 1 and 60";
                    return false;
                }
            }
            rejilla_.zona = zona;
            Aplica_Rejilla();
            char par[2];
            // Par_Zona reads rejilla_.zona, so it must come after the new text is stored.
            Par_Zona(par);
            proyeccion_.Set_Zona(par);
            return true;
        }
        case kCampoCoordHemisferio: {
            rejilla_.norte = valor.valor != 0 ? 1 : 0;
            char par[2];
            Par_Zona(par);
            // The zone number alone is carried over; the old band letter may belong to the other
            // hemisphere, so Set_Hemisferio decides it.
            TPuntoUTM u;
            u.zona = static_cast<int8_t>(par[0]);
            u.Set_Hemisferio(rejilla_.norte ? 'N' : 'S');
            u.Get_Par_Zona(par);
            // The projection must have the new zone before Aplica_Rejilla reads the grid through
            // it.
            proyeccion_.Set_Zona(par);
            Aplica_Rejilla();
            return true;
        }
        case kCampoCoordLatitud:
        case kCampoCoordLongitud: {
            const bool latitud = campo == kCampoCoordLatitud;
            double angulo = valor.valor;
            // A text takes precedence over the number, which is used when the text is empty.
            if (!valor.texto.IsEmpty()) {
                bool es_latitud = false;
                if (!Lee_Grados_Texto(valor.texto.c_str(), es_latitud, angulo, error)) return false;
            }
            const double limite = latitud ? 90.0 : 180.0;
            int32_t palabra = 0;
            // The negated test refuses NaN too, while exactly 90 or 180 passes it. Nothing is
            // stored until the conversion to the internal unit has also succeeded.
            if (!(std::fabs(angulo) <= limite) || !Grados_a_Interno(angulo, palabra)) {
                error << (latitud ? "Latitude out of range (-90 to 90): "
                                  : "Longitude out of range (-180 to 180): ");
                if (!valor.texto.IsEmpty())
                    error << valor.texto;
                else
                    error << angulo;
                return false;
            }
            (latitud ? copia_.lat : copia_.lon) = palabra;
            // The grid is not updated here; Refresca_Rejilla rebuilds it from the copy when a grid
            // field is next read.
            Escribe_Objetivo();
            return true;
        }
        case kCampoCoordAltura:
            copia_.altura = static_cast<float>(valor.valor);
            // Writes the whole copy, so its latitude and longitude go to the target along with the
            // height.
            Escribe_Objetivo();
            return true;
        case kCampoCoordFormato:
            // The choice is written for the whole system: a number that is no degree mode would
            // empty every position text.
            if (valor.AsInteger() < MODO_GRADOS_DECIMALES || valor.AsInteger() > MODO_GRADOS_SIGNO) {
                error << "Unknown degree format: " << valor.AsInteger();
                return false;
            }
            formato_ = valor.AsInteger();
            Config_EscribeInt(SECCION, "Modo_Grados_Min_Seg", formato_);
            return true;
        case kCampoCoordReferencia: {
            // Starts from the current grid, so whatever the reader does not set keeps its value,
            // and a text it rejects leaves rejilla_ intact.
            TPuntoProyZona leido = rejilla_;
            if (!proyeccion_.Texto_a_Proy(valor.texto, leido)) {
                error << "Grid reference not recognised: " << valor.texto;
                return false;
            }
            if (Tiene_Zonas_UTM()) {
                // A reference names its own zone and band: the grid is read there, not in the zone
                // the projection had (none, for a new one) nor in the hemisphere of the last point.
                const char* b = valor.texto.c_str();
                while (*b >= '0' && *b <= '9') ++b;
                // Skips the zone digits and takes the letter after them: "30T..." gives T, and a
                // small t does the same.
                const char banda = static_cast<char>(std::toupper(static_cast<unsigned char>(*b)));
                // Band letters rise from south to north and N is the first one north of the
                // equator: T gives 1, while M gives 0.
                leido.norte = banda >= 'N' ? 1 : 0;
                const char par[2] = {static_cast<char>(leido.zona.atoi()), banda};
                proyeccion_.Set_Zona(par);
            }
            // Stored once the projection is in the reference's zone, because Aplica_Rejilla
            // converts with both.
            rejilla_ = leido;
            texto_x_ = valor.texto;
            Aplica_Rejilla();
            return true;
        }
        default:
            return false;
    }
}

// Offers the choices of a field, with the numbers that Modifica_Campo_Global2 takes back as
// values.
bool TCoordsManager::Get_Lista_Campo(IDCcoord*, TEnumCampo campo, VectorP<TValCampo>& lista) {
    switch (campo) {
        case kCampoCoordSistema: {
            TListaProyecciones& l = ListaProyecciones();
            // i is a position in the list, but the value offered is the type number, the one
            // sistema_ holds. Projections that are not selectable are left out.
            for (int i = 0; i < l.Num_Elem(); ++i)
                if (l.Es_Seleccionable(i)) Anyade(lista, l.Get_Tipo(i), l.Get_Nombre(i));
            return true;
        }
        case kCampoCoordDatum: {
            TListaDatumsCampo l(lista);
            ListaDatums().Rellena_Lista(l);
            return true;
        }
        case kCampoCoordHemisferio:
            // 1 is north and 0 south, as in rejilla_.norte.
            Anyade(lista, 1.0, Texto_Hemisferio(true));
            Anyade(lista, 0.0, Texto_Hemisferio(false));
            return true;
        case kCampoCoordFormato:
            // Offers three formats, although Modifica_Campo_Global2 accepts modes up to
            // MODO_GRADOS_SIGNO.
            for (int m = 0; m <= 2; ++m) Anyade(lista, m, Nombre_Formato(m));
            return true;
        default:
            return false;
    }
}

// Grows r to take in the edited position; without a target it returns false and leaves r alone.
bool TCoordsManager::Incre_Extremos(TRectCoord& r) {
    if (!objetivo_) return false;
    // The working copy in the configured datum, without writing it over the target: a query
    // must not put back a copy that the target has since moved away from.
    TPuntoCoord t = copia_;
    TPuntoCoord::Cambia_Datum(t, datum_edicion_, -1);
    r.Crece_Incluyendo(t, 0, true);
    return true;
}
