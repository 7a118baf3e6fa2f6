// The geocode record: reset, copies, merge, its texts and the line of a geocode list file.
#include "elements/geocode/geocode.h"

#include <cstdio>

#include "base/services/servicios.h"
#include "base/strings/palabras.h"
#include "geodesy/rect_coord.h"
#include "graphics/icons/dib_cache.h"
#include "graphics/icons/dib_ig_mask.h"

namespace {

// The symbol field's marker that the look-up found nothing.
TDibIGyMask& Marca_Sin_Simbolo() {
    static TDibIGyMask marca;
    return marca;
}

// A text of a list line: a "|" or a line end inside it would split the line into other columns when
// it is read again, so they are written as blanks.
void Anyade_Campo(DString& out, const DString& t) {
    DString limpio = t;
    limpio.Sustituye('|', ' ');
    limpio.Sustituye('\r', ' ');
    limpio.Sustituye('\n', ' ');
    out << limpio << "|";
}

DString Recortado(CDString t) {
    DString s = t.c_str();
    s.Saca_EspaciosTabs_AntesDespues();
    return s;
}

}  // namespace

TGeoCode::TGeoCode() : TElementoGPS(TOG_GeoCode, nullptr) { Resetea(); }

TGeoCode::TGeoCode(const TGeoCode& o) : TElementoGPS(TOG_Ninguno, nullptr), IGeoCode() {
    Resetea();
    *this = o;
}

TGeoCode::~TGeoCode() = default;

void TGeoCode::Resetea() {
    posicion.Vacia();
    tipo_geocode = kGeoCodeLugar;
    pais = "";
    ciudad = "";
    region = "";
    distrito = "";
    calle = "";
    prefijo_calle = "";
    nombre_calle = "";
    sufijo_calle = "";
    nombre_poi = "";
    fichero = "";
    nombre_lugar = "";
    tipo_texto = "";
    calle_cruce = "";
    id_arco = -1;
    id_area = -1;
    kilometro = -1;
    numero = -1;
    texto_numero = "";
    numero_minimo = 0;
    numero_maximo = 0;
    metros = -1.0f;
    distancia = -1.0;
    tiempo = -1;
    simbolo_ = nullptr;
    categoria_poi = -1;
    cuenta_poi = -1;
    recalcular = 0;
    velocidad_maxima = -1.0;
    direccion = -1;
    id_capa = -1;
    nombre_capa = "";
    sentido_unico = 0;
    estilo_flecha = 0;
    num_icono = -1;
    segundo_texto = "";
    texto_busqueda = "";
    carretera = 0;
    elemento.Set(nullptr);
}

void TGeoCode::Vacia() { Resetea(); }

TGeoCode& TGeoCode::operator=(const TGeoCode& o) {
    if (this == &o) return *this;
    const int32_t t = tiempo;
    posicion = o.posicion;
    tipo_geocode = o.tipo_geocode;
    pais = o.pais;
    ciudad = o.ciudad;
    region = o.region;
    distrito = o.distrito;
    calle = o.calle;
    codigo_postal = o.codigo_postal;
    prefijo_calle = o.prefijo_calle;
    nombre_calle = o.nombre_calle;
    sufijo_calle = o.sufijo_calle;
    nombre_poi = o.nombre_poi;
    texto_extra = o.texto_extra;
    fichero = o.fichero;
    nombre_lugar = o.nombre_lugar;
    nombre_baliza = o.nombre_baliza;
    tipo_texto = o.tipo_texto;
    calle_cruce = o.calle_cruce;
    id_arco = o.id_arco;
    id_area = o.id_area;
    kilometro = o.kilometro;
    numero = o.numero;
    texto_numero = o.texto_numero;
    numero_minimo = o.numero_minimo;
    numero_maximo = o.numero_maximo;
    metros = o.metros;
    distancia = o.distancia;
    simbolo_ = o.simbolo_;
    categoria_poi = o.categoria_poi;
    cuenta_poi = o.cuenta_poi;
    recalcular = o.recalcular;
    velocidad_maxima = o.velocidad_maxima;
    direccion = o.direccion;
    id_capa = o.id_capa;
    nombre_capa = o.nombre_capa;
    sentido_unico = o.sentido_unico;
    estilo_flecha = o.estilo_flecha;
    num_icono = o.num_icono;
    segundo_texto = o.segundo_texto;
    texto_busqueda = o.texto_busqueda;
    carretera = o.carretera;
    elemento = o.elemento;
    tiempo = t;
    return *this;
}

TGeoCode& TGeoCode::operator=(TBaliza& b) {
    nombre_baliza = b.GetSubString(TBaliza::TEXTO_NOMBRE).c_str();
    nombre_lugar = nombre_baliza;
    const CDString desc = b.GetSubString(TBaliza::TEXTO_DESCRIPCION);
    if (!desc.IsEmpty()) nombre_lugar << " " << desc.c_str();
    posicion = b.coord;
    tipo_geocode = kGeoCodeBaliza;
    if (b.GetPadre()) fichero = b.GetPadre()->nombre.nom_total();
    return *this;
}

void TGeoCode::Completa_Con(const TGeoCode& o) {
    DString* mios[] = {&pais,        &ciudad,        &region,       &distrito,   &calle,
                       &codigo_postal, &prefijo_calle, &nombre_calle, &sufijo_calle, &nombre_poi,
                       &texto_extra, &fichero,       &nombre_lugar, &tipo_texto};
    const DString* suyos[] = {&o.pais,          &o.ciudad,        &o.region,       &o.distrito,
                              &o.calle,         &o.codigo_postal, &o.prefijo_calle, &o.nombre_calle,
                              &o.sufijo_calle,  &o.nombre_poi,    &o.texto_extra,   &o.fichero,
                              &o.nombre_lugar,  &o.tipo_texto};
    for (size_t i = 0; i < std::size(mios); ++i)
        if (!suyos[i]->IsEmpty()) *mios[i] = *suyos[i];
    if (o.id_arco > 0) id_arco = o.id_arco;
    if (o.id_area > 0) id_area = o.id_area;
    if (o.kilometro > 0) kilometro = o.kilometro;
    if (o.numero > 0) {
        numero = o.numero;
        texto_numero = o.texto_numero;
    }
}

// ---- element operations ---------------------------------------------------------------------------

void TGeoCode::Nom__Elemento(DString& texto) {
    texto = tipo_geocode == kGeoCodeCasa ? Texto_Idioma("MovingMap", 109) : nombre_lugar;
}

void TGeoCode::Hint_Elemento(DString& texto, int64_t, TPuntoCoord*, int64_t) { Nom__Elemento(texto); }

bool TGeoCode::Incre_Extremos(TRectCoord& r) {
    r.Crece_Incluyendo(posicion, 0, true);
    return true;
}

TDibIG* TGeoCode::CalculaSimbolo() {
    if (simbolo_ == &Marca_Sin_Simbolo()) return nullptr;
    if (simbolo_) return &simbolo_->Dib();
    const char* nombre = tipo_geocode == kGeoCodeReciente ? "Historic.png"
                         : tipo_geocode == kGeoCodeCasa   ? "Home.png"
                                                          : "favorites.png";
    TDibIGyMask* hallado = nullptr;
    if (TDibCache* c = DibCache()) {
        TStringNomFitx n = Nom_Paquete_Simbolos("geocodes.zip");
        DString completo = n.nom_total();
        completo << "/" << nombre;
        hallado = c->Busca_o_Carga(completo.c_str());
    }
    simbolo_ = hallado ? hallado : &Marca_Sin_Simbolo();
    return hallado ? &hallado->Dib() : nullptr;
}

TDibIGyMask* TGeoCode::GetIcon(int&, TStringNomFitx&) {
    return CalculaSimbolo() ? simbolo_ : nullptr;
}

// ---- texts ----------------------------------------------------------------------------------------

void TGeoCode::GetCompleteStreet(DString& texto) const {
    texto = calle;
    if (!texto.IsEmpty()) return;
    if (!prefijo_calle.IsEmpty()) texto << prefijo_calle << " ";
    texto << nombre_calle;
    if (!sufijo_calle.IsEmpty()) texto << " " << sufijo_calle;
}

bool TGeoCode::A_StrPk(DString& texto) const {
    texto = "";
    if (static_cast<double>(kilometro) > 1e-5) {
        char m[16];
        std::snprintf(m, sizeof m, "%03d", static_cast<int>(metros));
        texto << kilometro << "+" << m;
        return true;
    }
    if (metros > 1e-4f) {
        texto << (metros * 0.001f);
        return true;
    }
    return false;
}

bool TGeoCode::A_StrTot(DString& texto, bool largo) const {
    texto = "";
    if (!pais.IsEmpty()) texto << pais << "  ";
    if (!ciudad.IsEmpty()) texto << ciudad << "  ";
    DString c;
    GetCompleteStreet(c);
    if (!c.IsEmpty()) texto << c << "  ";
    if (numero > 0 && !texto_numero.IsEmpty()) {
        texto << texto_numero << "  ";
    } else if (numero > 0) {
        texto << numero << "  ";
    } else if (largo && numero_minimo > 0) {
        texto << "[" << numero_minimo << "-" << numero_maximo << "]  ";
    }
    if ((kilometro >= 0 || metros > -0.5f) && !c.IsEmpty()) {
        DString pk;
        A_StrPk(pk);
        texto << pk;
    }
    if (!nombre_poi.IsEmpty()) {
        if (!texto.IsEmpty()) texto << " ";
        texto << nombre_poi;
    }
    if (texto.IsEmpty()) texto = nombre_lugar;
    if (texto.IsEmpty() && posicion.Rellenado()) posicion.Coord_a_String(texto, false, -1);
    return !texto.IsEmpty();
}

void TGeoCode::A_StrCurt(DString& texto) const { A_StrTot(texto, false); }

bool TGeoCode::A_StrLinea(DString& texto) const {
    texto = "";
    auto anyade = [&](const DString& t) {
        if (t.IsEmpty()) return;
        if (!texto.IsEmpty()) texto << ", ";
        texto << t;
    };
    anyade(nombre_poi);
    DString c;
    GetCompleteStreet(c);
    if (!c.IsEmpty() && numero > 0) {
        if (texto_numero.IsEmpty())
            c << " " << numero;
        else
            c << " " << texto_numero;
    }
    anyade(c);
    anyade(ciudad.IsEmpty() ? pais : ciudad);
    if (texto.IsEmpty()) return A_StrTot(texto, false);
    return true;
}

bool TGeoCode::ParseString(const char* t) {
    if (!t || !*t) return false;
    DString copia = t;
    TPalabrasStr w(copia, "|;,\r\n", -1, true);
    if (w.Numero() < 1) return false;
    pais = "ESPA\xC3\x91" "A";
    pais.SetCodepage(65001, -1);
    ciudad = Recortado(w[0]);
    if (w.Numero() >= 2) {
        calle = Recortado(w[1]);
        if (w.Numero() >= 3) numero = w[2].atoi();
        tipo_geocode = kGeoCodeTexto;
    }
    return true;
}

void TGeoCode::Lee_StrParams(const char* t) {
    Vacia();
    VectorP<TItemDicc> d(10, 10, true);
    Lee_Diccionario_Str(d, DString(t ? t : ""), ";\r\n");
    pais = Valor_Diccionario(d, "country");
    ciudad = Valor_Diccionario(d, "city");
    codigo_postal = Valor_Diccionario(d, "postcode");
    calle = Valor_Diccionario(d, "street");
    prefijo_calle = Valor_Diccionario(d, "prefix");
    nombre_calle = Valor_Diccionario(d, "street_short");
    sufijo_calle = Valor_Diccionario(d, "suffix");
    const DString pk = Valor_Diccionario(d, "pk");
    if (!pk.IsEmpty()) {
        const double k = CDString(pk.c_str()).atof();
        kilometro = k >= 2147483647.0 ? INT32_MAX : (k <= -2147483648.0 ? INT32_MIN : static_cast<int32_t>(k));
    }
    numero = CDString(Valor_Diccionario(d, "streetnum").c_str()).atoi();
}

void TGeoCode::Guarda_Str_wptg(DString& out) const {
    DString p;
    TPuntoCoord::Coord_a_String_Fitx(posicion, p, " ", 1);
    Anyade_Campo(out, p);
    out << tipo_geocode << "|";
    Anyade_Campo(out, pais);
    Anyade_Campo(out, ciudad);
    Anyade_Campo(out, nombre_calle.IsEmpty() ? calle : DString());
    Anyade_Campo(out, prefijo_calle);
    Anyade_Campo(out, nombre_calle);
    Anyade_Campo(out, sufijo_calle);
    Anyade_Campo(out, codigo_postal);
    Anyade_Campo(out, nombre_poi);
    Anyade_Campo(out, texto_extra);
    out << numero << "|";
    Anyade_Campo(out, nombre_lugar);
    Anyade_Campo(out, fichero);
    Anyade_Campo(out, nombre_baliza);
}

bool TGeoCode::Lee_Str_wptg(const char* linea) {
    if (!linea) return false;
    DString copia = linea;
    TPalabrasStr w(copia, "|\r\n", -1, true);
    if (w.Numero() <= 12) return false;
    TPuntoCoord p;
    if (TPuntoCoord::String_a_Coord(p, w[0].c_str(), " ", 1))
        posicion = p;
    else
        posicion.Vacia();
    tipo_geocode = w[1].atoi();
    pais = w[2].c_str();
    ciudad = w[3].c_str();
    calle = w[4].c_str();
    prefijo_calle = w[5].c_str();
    nombre_calle = w[6].c_str();
    sufijo_calle = w[7].c_str();
    codigo_postal = w[8].c_str();
    nombre_poi = w[9].c_str();
    texto_extra = w[10].c_str();
    numero = w[11].atoi();
    nombre_lugar = w[12].c_str();
    if (calle.IsEmpty() && !nombre_calle.IsEmpty()) {
        DString c;
        GetCompleteStreet(c);
        calle = c;
    }
    if (w.Numero() > 13) fichero = w[13].c_str();
    if (w.Numero() > 14) nombre_baliza = w[14].c_str();
    return true;
}
