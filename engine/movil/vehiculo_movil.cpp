// The names, the symbol picture, the property fields and the vehicle text of a mobile.
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <string>

#include "base/monitors/procesos_lentos.h"
#include "base/numeric/numeros.h"
#include "base/services/servicios.h"
#include "elements/campos/val_campo.h"
#include "engine/datos/control_flota.h"
#include "engine/movil/movil_moving_map.h"
#include "graphics/icons/dib_cache.h"
#include "graphics/pictures/dib_format.h"
#include "platform/files.h"
#include "settings/config/config.h"
#include "settings/menus/vector_comandas.h"
#include "settings/pages/campo_config.h"

namespace {

constexpr int kMaxIdLog = 64;

// Builds a path under the program's "symbols" folder; a null or empty sub puts the file directly
// in it.
TStringNomFitx En_Carpeta_Simbolos(const char* sub, const char* nombre) {
    TStringNomFitx f;
    f.Set_Path_y_Fitx(plat::Carpeta_Programa().c_str(), "symbols");
    if (sub && *sub) f.Set_Path_y_Fitx(f.nom_total(), sub);
    f.Set_Path_y_Fitx(f.nom_total(), nombre);
    return f;
}

// A name from outside reduced to its last path component; empty when that is no plain file name.
DString Nombre_Simple(const DString& t) {
    TStringNomFitx f(t);
    DString nombre(f.nom_fitx_ext());
    // Refusing a leading dot also covers "." and "..", which would name folders.
    if (nombre.IsEmpty() || nombre[0] == '.') return DString();
    for (const char* p = nombre.c_str(); *p; ++p)
        if (static_cast<unsigned char>(*p) < 0x20 || *p == ':' || *p == '!') return DString();
    return nombre;
}

// A value as a word of the vehicle text: "*" ends a word, so it cannot be part of a value.
void Anyade_Palabra(DString& out, int campo, const DString& valor) {
    out << "X" << campo << "=";
    for (const char* p = valor.c_str(); *p; ++p)
        if (*p != '*') out << *p;
    out << "*";
}

}  // namespace

// Accepts an id of 1 to 64 characters that can stand as part of a file name. "a.b" passes, but
// "a..b", ".a" and "a/b" do not.
bool Id_Valido_Nombre_Log(const DString& id) {
    const int n = id.strlen();
    if (n == 0 || n > kMaxIdLog || id[0] == '.') return false;
    for (const char* p = id.c_str(); *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':') return false;
        if (c == '.' && p[1] == '.') return false;
    }
    return true;
}

// Turns an id into a key by writing the troublesome characters as "%" and two hex digits, so "a=b
// " becomes "a%3Db%20". Guarda_Vehiculo and Carga_Vehiculo must both go through it, or the stored
// entry would not be found again.
DString Clave_Vehiculo(const DString& id) {
    const char* t = id.c_str();
    // Blanks before the "=" are not part of a key: trailing ones would make two ids one key.
    int fin = id.strlen();
    while (fin > 0 && (t[fin - 1] == ' ' || t[fin - 1] == '\t')) --fin;
    DString clave;
    for (int i = 0; t[i]; ++i) {
        const char c = t[i];
        // "%" is escaped too, so that an id holding the text "%3D" does not share a key with one
        // holding "=". A semicolon matters just in first place, where it could turn the line into
        // a comment.
        if (c == '%' || c == '[' || c == ']' || c == '=' || c == '\r' || c == '\n' || (c == ';' && i == 0) ||
            i >= fin) {
            // Room for "%", two digits and the closing zero.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            clave << hex;
        } else {
            clave << c;
        }
    }
    return clave;
}

// ---- names ------------------------------------------------------------------------------------

bool TDatosMovilMovingMap::Varios_Moviles() {
    TElementoGPS* p = GetPadre();
    return p && p->TieneHijos() > 1;
}

// A fleet vehicle shows its name, or its id when it has none. The own mobile shows "GPS" while it
// is alone and gets the nick once its parent has other children.
void TDatosMovilMovingMap::Nom__Elemento(DString& texto) {
    if (!fleetId.IsEmpty()) {
        texto = vehicleName.IsEmpty() ? fleetId : vehicleName;
        return;
    }
    if (!Varios_Moviles()) {
        texto = "GPS";
        return;
    }
    texto = "MyGPS: ";
    if (TConfig* c = Config()) texto << DString(c->GPRS_Sending_Nick.c_str());
}

// Unlike Nom__Elemento, this ignores how many mobiles there are and tells the simulated source
// apart. A nick "Base" gives "MyGPS:Base", and an empty nick leaves out the colon.
void TDatosMovilMovingMap::Nombre_Movil(DString& texto) {
    if (!fleetId.IsEmpty()) {
        texto = vehicleName.IsEmpty() ? fleetId : vehicleName;
        return;
    }
    texto = sourceKind == 3 ? "Sim" : "MyGPS";
    DString nick;
    if (TConfig* c = Config()) nick = DString(c->GPRS_Sending_Nick.c_str());
    if (!nick.IsEmpty()) texto << ":" << nick;
}

// ---- symbol -----------------------------------------------------------------------------------

DString TDatosMovilMovingMap::Nom_Bitmap() {
    DString nombre;
    if (TConfig* c = Config())
        nombre =
            sourceKind == 3 ? c->Nom_Bitmap_MovingMapAnim.GetValor() : c->Nom_Bitmap_MovingMap2.GetValor();
    // Later assignments win: the vehicle's own symbol replaces the configured one, but just for a
    // mobile with a fleet id. The arrow is used when both leave the name empty.
    if (!fleetId.IsEmpty() && !symbolFile.IsEmpty()) nombre = symbolFile.d_str();
    if (nombre.IsEmpty()) nombre = "arrow.bmp";
    return nombre;
}

TStringNomFitx TDatosMovilMovingMap::Path_Icono3D() {
    DString nombre;
    if (TConfig* c = Config())
        nombre = sourceKind == 3 ? DString(c->Nom_3DIcon_MovingMap_Anim.c_str())
                                 : DString(c->Nom_3DIcon_MovingMap.c_str());
    return En_Carpeta_Simbolos("3D", nombre.c_str());
}

// Tries the chosen picture first and a plainer choice second, and reports an error when both fail.
// Without a cache the mobile is left with no icon, which Pinta_Icono accepts.
void TDatosMovilMovingMap::Carga_Icono() {
    symbolIcon = nullptr;
    DString nombre = Nom_Bitmap();
    // Keeps the name that was asked for, even when the fallback picture ends up being shown.
    iconName = nombre;
    TDibCache* cache = DibCache();
    if (!cache) return;
    symbolIcon = cache->Busca_o_Carga(Icono_MovingMap(nombre).c_str());
    if (symbolIcon) return;
    // Built before the second attempt so that the message names the picture first wanted, not the
    // fallback. It is discarded when the fallback loads.
    DString aviso("Moving map icon not found: ");
    aviso << nombre;
    // The plain mobile's choice: the profile's setting, or the arrow.
    DString simple = TDatosMovilMovingMap::Nom_Bitmap();
    symbolIcon = cache->Busca_o_Carga(Icono_MovingMap(simple).c_str());
    if (symbolIcon) return;
    Avisa_Error_Global(28002, aviso.c_str(), 0);
    RegistraComun(aviso.c_str(), true);
}

// Gives no icon object: the caller gets a null pointer, index -1 and the picture's file name in
// fichero.
TDibIGyMask* TDatosMovilMovingMap::GetIcon(int& indice, TStringNomFitx& fichero) {
    indice = -1;
    fichero = Nom_Bitmap();
    return nullptr;
}

float TDatosMovilMovingMap::Angulo_Icono(float course, float reference) {
    return Diferencia_Angulos(course, reference);
}

// ---- property fields ----------------------------------------------------------------------------

void TDatosMovilMovingMap::Obten_Campos_Props(TCampos& campos) {
    // The fields are added in this sequence, and the conditional ones are put between the two
    // tables and after them to keep their place in the list.
    static const TEnumCampo primeros[] = {605, 904, 903, 907, 905, 906, 908, 46, 606,
                                          19,  41,  65,  21,  306, 323, 72,  79};
    for (TEnumCampo c : primeros) campos.Anyade(c);
    if (!fleetId.IsEmpty()) campos.Anyade(607);
    static const TEnumCampo siguientes[] = {84, 85, 83, 110, 111, 608, 609};
    for (TEnumCampo c : siguientes) campos.Anyade(c);
    if (extraElement) extraElement->Obten_Campos_Props(campos);
    campos.Anyade(170);
    campos.Anyade(87);
}

bool TDatosMovilMovingMap::Campo_Global_Editable(TEnumCampo campo) const {
    switch (campo) {
        case 87:
        case 611:
        case 612:
        case 903:
        case 904:
        case 906:
        case 908:
            return true;
        // These two texts can be edited on the own mobile, but not on a fleet vehicle.
        case 905:
        case 907:
            return fleetId.IsEmpty();
        default:
            return false;
    }
}

namespace {
// Adapter that receives the icons the cache enumerates and appends each one to the caller's list.
// It holds a reference, so it must not outlive that list.
class TListaIconosMovil : public TListaIconosCombo {
  public:
    explicit TListaIconosMovil(VectorP<TValCampo>& l) : l_(l) {}
    void Anyade_Item(double v, const DString& t, TDibIGyMask* icono) override {
        l_.Inserta(new TValCampo(v, t.c_str(), icono));
    }

  private:
    VectorP<TValCampo>& l_;
};
}  // namespace

bool TDatosMovilMovingMap::Get_Lista_Campo(IDCcoord* dc, TEnumCampo campo, VectorP<TValCampo>& lista) {
    if (campo != 903) return TElementoGPS::Get_Lista_Campo(dc, campo, lista);
    TDibCache* cache = DibCache();
    if (!cache) return false;
    TListaIconosMovil l(lista);
    // An enumeration that adds no icons counts as no list.
    return cache->Rellena_Combo_Iconos_MovingMap(l) > 0;
}

void TDatosMovilMovingMap::Lee_Imagen_Extra() {
    // The old picture goes first and the pointer is cleared at once, so an empty name or a failed
    // read leaves null rather than a dangling pointer.
    delete symbolImage;
    symbolImage = nullptr;
    if (extraFile.IsEmpty()) return;
    TStringNomFitx f = extraFile;
    // A bare name is a picture of the symbols folder.
    if (!f.Path_Absoluto()) f = En_Carpeta_Simbolos(nullptr, extraFile.nom_total());
    auto* imagen = new TDibIGformat();
    if (imagen->Lee(f.nom_total(), nullptr))
        symbolImage = imagen;
    else
        delete imagen;
}

// Applies one edited field and returns true even for an id it does not handle. Fields 903, 904,
// 905, 906 and 908 store the vehicle's text at once; 87, 170, 611, 612 and 907 do not, and reach
// the stored text with the next Guarda_Vehiculo.
bool TDatosMovilMovingMap::Modifica_Campo_Global2(TEnumCampo campo, TValCampo& valor, DString& error) {
    const DString& t = valor.texto;
    switch (campo) {
        case 87:
            extraFile = t;
            Lee_Imagen_Extra();
            break;
        case 170:
            if (trackLog) trackLog->Modifica_Campo_Global2(170, valor, error);
            break;
        case 611:
            vehicleText4 = t;
            break;
        case 612:
            vehicleText3 = t;
            break;
        case 903:
            // For the own mobile the choice belongs to the configuration, with separate settings
            // for the receiver (0) and the simulation (3), because Nom_Bitmap ignores symbolFile
            // when there is no fleet id.
            if (TConfig* c = Config(); c && fleetId.IsEmpty()) {
                if (sourceKind == 0)
                    c->Nom_Bitmap_MovingMap2 = t;
                else if (sourceKind == 3)
                    c->Nom_Bitmap_MovingMapAnim = t;
            }
            symbolFile = t;
            // Must follow the assignments above, since the name to load is worked out from them.
            Carga_Icono();
            Guarda_Vehiculo();
            break;
        case 904:
            vehicleName = t;
            // The nick follows the name just when several mobiles exist, the same condition under
            // which Nom__Elemento shows it.
            if (fleetId.IsEmpty() && Varios_Moviles())
                if (TConfig* c = Config()) c->GPRS_Sending_Nick = t;
            if (trackLog) trackLog->Descripcion = t;
            Guarda_Vehiculo();
            break;
        case 905:
            vehicleText1 = t;
            Guarda_Vehiculo();
            break;
        case 906:
            if (trackLog) trackLog->Color = TColorIG(static_cast<uint32_t>(valor.AsInteger()));
            Guarda_Vehiculo();
            break;
        case 907:
            vehicleText2 = t;
            break;
        case 908:
            if (trackLog) trackLog->Set_Flag(bVisible, valor.valor > 0.5);
            Guarda_Vehiculo();
            break;
        default:
            break;
    }
    return true;
}

bool TDatosMovilMovingMap::SetMenuPopup(TVectorComandas& menu, EFlagsContextMenuElemGPS flags, int) {
    if (flags & 128) return false;
    const bool varios = Varios_Moviles();
    // A parent of another type, or no parent, gives null here, and then the mobile does not count
    // as the current one.
    auto* flota = dynamic_cast<TControlFlota*>(GetPadre());
    const bool actual = flota && flota->Movil_Actual() == this;
    // A lone own mobile gets a menu just when flag 2 is set.
    if (!varios && fleetId.IsEmpty() && !(flags & 2)) return false;
    if (varios) menu.Anyade_Comanda(280, !actual);
    menu.Anyade_Comanda(282, actual);
    menu.Anyade_Comanda(247);
    if (!fleetId.IsEmpty()) {
        menu.Anyade_Comanda(281);
        menu.Anyade_Comanda(286);
    }
    return true;
}

// ---- vehicle text -------------------------------------------------------------------------------

DString TDatosMovilMovingMap::Texto_Vehiculo() {
    // The text is "A", the id and "*", followed by one word per property that has a value. Without
    // a track log, id "7" and name "Van" give "A7*X904=Van*". Carga_Vehiculo splits it at the same
    // "*".
    DString t("A");
    for (const char* p = fleetId.c_str(); *p; ++p)
        if (*p != '*') t << *p;
    t << "*";
    if (!vehicleName.IsEmpty()) Anyade_Palabra(t, 904, vehicleName);
    if (!vehicleText1.IsEmpty()) Anyade_Palabra(t, 905, vehicleText1);
    // Written as a signed number, so 0xFF000000 is stored as -16777216; the cast back to uint32_t
    // in Aplica_Propiedad restores the same bits.
    if (trackLog) Anyade_Palabra(t, 906, DString() << static_cast<int32_t>(trackLog->Color.Palabra()));
    if (!vehicleText2.IsEmpty()) Anyade_Palabra(t, 907, vehicleText2);
    // The symbol is stored without its folder, whereas field 87 below keeps the whole name it was
    // given.
    if (!symbolFile.IsEmpty()) Anyade_Palabra(t, 903, DString(symbolFile.nom_fitx_ext()));
    if (trackLog) {
        TValCampo v;
        TParamsRetValCampo p;
        if (trackLog->Retorna_Val_Campo_Global2(170, v, p)) {
            DString nombre(TStringNomFitx(v.texto).nom_fitx_ext());
            if (!nombre.IsEmpty()) Anyade_Palabra(t, 170, nombre);
        }
        Anyade_Palabra(t, 908, DString(trackLog->Flag(bVisible) ? "1" : "0"));
    }
    if (!extraFile.IsEmpty()) Anyade_Palabra(t, 87, extraFile.d_str());
    if (!vehicleText4.IsEmpty()) Anyade_Palabra(t, 611, vehicleText4);
    if (!vehicleText3.IsEmpty()) Anyade_Palabra(t, 612, vehicleText3);
    return t;
}

void TDatosMovilMovingMap::Guarda_Vehiculo() {
    // Without a fleet id there is no key to store under, so the own mobile has no entry in this
    // section.
    if (fleetId.IsEmpty()) return;
    if (TConfig* c = Config())
        c->WritePrivateProfileString2("Vehicles", Clave_Vehiculo(fleetId).c_str(), Texto_Vehiculo().c_str());
}

void TDatosMovilMovingMap::Carga_Vehiculo() {
    if (fleetId.IsEmpty()) return;
    TConfig* c = Config();
    DString texto;
    if (!c || !c->GetPrivateProfileString2(texto, "Vehicles", Clave_Vehiculo(fleetId).c_str())) return;
    const char* p = texto.c_str();
    while (*p) {
        const char* fin = std::strchr(p, '*');
        // A last word with no closing "*" is still taken, up to the end of the text.
        const int n = fin ? static_cast<int>(fin - p) : static_cast<int>(std::strlen(p));
        // The leading "A" and id also pass through here and are ignored, because that piece does
        // not begin with "X". The copy is needed as the word is not zero-terminated inside texto.
        if (n > 0) Aplica_Propiedad(DString(std::string(p, static_cast<size_t>(n)).c_str()), false);
        if (!fin) break;
        p = fin + 1;
    }
}

// Sets one property from a word such as "X904=Van". It does not store the vehicle, so loading the
// stored text does not write it again.
void TDatosMovilMovingMap::Aplica_Propiedad(const DString& word, bool prefixed) {
    // A property word is "X", the field id, "=" and the value; a remote fix carries 6 characters
    // before it.
    const int inicio = prefixed ? 6 : 0;
    // The shortest accepted word is "X1=", with an empty value. The length is tested first so that
    // the index is within the text.
    if (word.strlen() < inicio + 3 || word[inicio] != 'X') return;
    const char* id = word.c_str() + inicio + 1;
    const char* igual = std::strchr(id, '=');
    if (!igual || igual == id) return;
    int campo = 0;
    for (const char* q = id; q < igual; ++q) {
        // Testing before the multiplication bounds campo: from 100000 one more digit gives at most
        // 1000009, and a further digit is rejected, so int cannot overflow.
        if (*q < '0' || *q > '9' || campo > 100000) return;
        campo = campo * 10 + (*q - '0');
    }
    DString t(igual + 1);
    switch (campo) {
        case 87: {
            // From outside only a bare name, a picture of the symbols folder.
            if (prefixed) t = Nombre_Simple(t);
            TValCampo v;
            v.SetString(t.c_str());
            DString error;
            Modifica_Campo_Global2(87, v, error);
            break;
        }
        case 170:
            // Accepted from the stored text alone; a word that came with a fix cannot change this
            // field.
            if (prefixed || !trackLog) break;
            {
                TValCampo v;
                v.SetString(t.c_str());
                DString error;
                trackLog->Modifica_Campo_Global2(170, v, error);
            }
            break;
        case 611:
            vehicleText4 = t;
            break;
        case 612:
            vehicleText3 = t;
            break;
        case 903:
            // Changes the name alone; the icon on show stays until Carga_Icono runs.
            symbolFile = prefixed ? Nombre_Simple(t) : t;
            break;
        case 905:
            vehicleText1 = t;
            break;
        case 907:
            vehicleText2 = t;
            break;
        case 904:
            vehicleName = t;
            // The log's description is kept equal to the vehicle name, as in
            // Modifica_Campo_Global2.
            if (trackLog) trackLog->Descripcion = t;
            break;
        case 906:
            if (trackLog) trackLog->Color = TColorIG(static_cast<uint32_t>(std::atoi(t.c_str())));
            break;
        case 908:
            // Just the lowest bit counts, so "1" shows the track and "0" or "2" hides it.
            if (trackLog) trackLog->Set_Flag(bVisible, (std::atoi(t.c_str()) & 1) != 0);
            break;
        default:
            break;
    }
}

// Keeps the whole fix, then applies its property word with the six-character prefix. An empty
// extra text leaves the previous label in place.
void TDatosMovilMovingMap::Textos_Fix(const TDatosGPSActual& fix) {
    lastFix = fix;
    if (!fix.registro_seguimiento.IsEmpty()) Aplica_Propiedad(fix.registro_seguimiento, true);
    if (!fix.texto_extra1.IsEmpty()) label = fix.texto_extra1;
}

// Returns the heading to draw, in radians: the compass when it has a value, otherwise the bearing,
// replaced by the direction of the route or road when the magnet settings ask for it.
float TDatosMovilMovingMap::Rumbo_Mostrado() {
    // A compass value below -0.1 means there is none; the margin lets a zero with slight rounding
    // below it still count.
    float mostrado = compassHeading >= -0.1f ? compassHeading : bearing;
    TConfig* c = Config();
    if (!c || !(c->OnRoadMagnet_Bearing.GetValor() != 0 && c->OffRoadOnRoadMode.GetValor() == 1))
        return mostrado;
    float candidato;
    if (distToRoute < static_cast<float>(c->OnRoadMagnet_RouteDist.GetValor()) && route) {
        // A negative distance also passes the test above, so it is caught here and the plain
        // heading stays.
        if (distToRoute < 0) return mostrado;
        candidato = routeBearing;
    } else {
        // Without a position snapped to a road, roadBearing has nothing to rest on.
        if (!snappedPosition.Rellenado()) return mostrado;
        candidato = roadBearing;
    }
    if (candidato < 0) return mostrado;
    // A road or route line can be followed either way, so a direction more than 90 degrees off is
    // reversed. With mostrado 3.0 and candidato 0.2 the difference is 2.8, and the result is about
    // -2.94, the same direction as 3.34. The result can therefore be negative.
    if (std::fabs(Diferencia_Angulos(candidato, mostrado)) > 3.14159265358979323846 / 2)
        return candidato - static_cast<float>(3.14159265358979323846);
    return candidato;
}
