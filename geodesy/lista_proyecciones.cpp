/*
 * Builds the table of projections and answers look-ups in it by type number, name or position.
 * Loading empties the table, adds the built-in classes, then turns two sets of text files into
 * user projections numbered from 100. A general file is split into KEY=value lines, gathered in a
 * TDefProy with a bit mask of the keys present, and applied to a clone of the projection it names.
 * Anyade derives the constants as it adds an entry, so the parameters must be final by then. The
 * table owns its entries: pointers from look-ups last until the next load or Libera.
 */
#include "geodesy/lista_proyecciones.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/files/fichero_kvx.h"
#include "base/files/iterador_fitx.h"
#include "base/files/nom_fitx.h"
#include "base/services/servicios.h"
#include "geodesy/coord_texto.h"
#include "geodesy/datums.h"
#include "geodesy/estereo_policonica.h"
#include "geodesy/igual_area.h"
#include "geodesy/lambert.h"
#include "geodesy/mgrs.h"
#include "geodesy/proyecciones.h"
#include "geodesy/rejillas.h"
#include "geodesy/suiza.h"

// ---- definition lines ---------------------------------------------------------------------------

void Lineas_Definicion(const DString& texto, Vector<DString>& lineas) {
    const char* s = texto.c_str();
    int n = texto.strlen();
    int inicio = 0;
    // The loop runs one step past the last character so that the end of the text closes a line
    // too. In "A=1\r\nB=2" the CR closes "A=1", the LF finds nothing after the CR and adds no
    // line, and i = 8 closes "B=2".
    for (int i = 0; i <= n; ++i) {
        if (i < n && s[i] != '\r' && s[i] != '\n') continue;
        if (i > inicio) {
            DString l = texto.Mid(inicio, i - inicio);
            lineas.Anyade(&l);
        }
        inicio = i + 1;
    }
}

bool Clave_Valor_Definicion(const DString& linea, DString& clave, DString& valor) {
    int k = linea.strchr('=');
    if (k <= 0) return false;
    // Nothing is trimmed: "FE =1" gives the key "FE " with its space, which Lee_Texto does not
    // know.
    clave = linea.Mid(0, k);
    clave.A_Mayusculas(false);
    valor = linea.Mid(k + 1, linea.strlen() - k - 1);
    return true;
}

bool Numero_Definicion(const DString& valor, double& v) {
    // v is written even when the answer is false, so Lee_Texto reads into a local and copies it to
    // the record only on success.
    v = valor.atof(true);
    // Outside bytes: a value that overflows is refused rather than carried into the constants.
    return std::isfinite(v);
}

namespace {

// An angle: degrees, minutes and seconds with a hemisphere letter, else a plain number.
bool Angulo_Definicion(const DString& valor, double& v) {
    bool latitud = false;
    DString error;
    if (Lee_Grados_Texto(valor.c_str(), latitud, v, error) && std::isfinite(v)) return true;
    // Whatever a failed first attempt left in v is replaced by this reading.
    return Numero_Definicion(valor, v);
}

bool Lee_Fichero_Texto(const char* fichero, DString& texto) {
    TFicheroKVX f;
    if (!f.Abre(fichero, ABRE_LECTURA | ABRE_BINARIO, nullptr)) return false;
    f.Lee_Todo_Str(texto);
    f.Cierra();
    return true;
}

}  // namespace

// ---- general definition files -------------------------------------------------------------------

bool TDefProy::Lee(const char* fichero) {
    DString texto;
    if (!fichero || !Lee_Fichero_Texto(fichero, texto)) return false;
    return Lee_Texto(texto);
}

// Stops with false at the first bad line, keeping the fields already set. Only the mask is cleared
// at the start, so a record used before keeps its old values; Carga_De takes a new one for each
// file. A repeated key overwrites the earlier value, except OTHER_NAMES, which accumulates. An
// empty text gives true with mask 0: required keys are not checked here.
bool TDefProy::Lee_Texto(const DString& texto) {
    Vector<DString> lineas(20, 20, true);
    Lineas_Definicion(texto, lineas);
    mascara = 0;
    for (int i = 0; i < lineas.Num_Elem(); ++i) {
        DString clave, valor;
        if (!Clave_Valor_Definicion(*lineas.Elem(i), clave, valor)) return false;
        double v = 0;
        if (clave == "VERSION") {
            if (valor.atoi() != 1) return false;
            mascara |= DEF_VERSION;
        } else if (clave == "PROJECTION") {
            proyeccion = valor;
            mascara |= DEF_PROJECTION;
        } else if (clave == "NAME") {
            nombre = valor;
            mascara |= DEF_NAME;
        } else if (clave == "LON_ORIGIN") {
            if (!Angulo_Definicion(valor, v)) return false;
            lon0 = v;
            mascara |= DEF_LON_ORIGIN;
        } else if (clave == "LAT_ORIGIN") {
            if (!Angulo_Definicion(valor, v)) return false;
            lat0 = v;
            mascara |= DEF_LAT_ORIGIN;
        } else if (clave == "SCALE_FACTOR") {
            if (!Numero_Definicion(valor, v)) return false;
            escala = v;
            mascara |= DEF_SCALE_FACTOR;
        } else if (clave == "FN") {
            if (!Numero_Definicion(valor, v)) return false;
            falso_norte = v;
            mascara |= DEF_FN;
        } else if (clave == "FE") {
            if (!Numero_Definicion(valor, v)) return false;
            falso_este = v;
            mascara |= DEF_FE;
        } else if (clave == "PREFERED_DATUM") {
            // This key, like OTHER_NAMES, VERIF_POINT and UNIT, sets no bit, so the mask cannot
            // tell whether it was present.
            datum_preferido = ListaDatums().Busca_Datum(valor.c_str());
        } else if (clave == "OTHER_NAMES") {
            // Two lines with "A" and "B" leave "A;B;", the text in which Busca_Nombre looks for a
            // part.
            otros_nombres << valor << ";";
        } else if (clave == "VERIF_POINT") {
        } else if (clave == "LAT1") {
            if (!Angulo_Definicion(valor, v)) return false;
            lat1 = v;
            mascara |= DEF_LAT1;
        } else if (clave == "LAT2") {
            if (!Angulo_Definicion(valor, v)) return false;
            lat2 = v;
            mascara |= DEF_LAT2;
        } else if (clave == "UNIT") {
            unidad = valor.Strcmpi("FEET") == 0 ? kUnidadPie : kUnidadMetro;
        } else {
            // An unknown key refuses the whole file; the empty VERIF_POINT branch above lets that
            // key through unused.
            return false;
        }
    }
    return true;
}

// ---- the list -----------------------------------------------------------------------------------

TListaProyecciones::~TListaProyecciones() = default;

// Created empty on the first call; look-ups find nothing until Carga or Carga_De has run.
TListaProyecciones& ListaProyecciones() {
    static TListaProyecciones lista;
    return lista;
}

namespace {

// Asks the global list, whichever object Carga_De was called on.
TProyeccionVirtual* Busca_En_Lista(int tipo) {
    return ListaProyecciones().Busca_Numero(tipo);
}

// The files of a folder matching a pattern, in name order (case-blind), so that the user numbers
// do not depend on the order the file system keeps.
std::vector<std::string> Ficheros_Ordenados(const char* carpeta, const char* patron) {
    std::vector<std::string> v;
    DString p;
    p << carpeta << "/" << patron;
    TIteradorFitx it{TStringNomFitx(p)};
    while (it.Siguiente())
        if (!it.Es_Carpeta) v.emplace_back(it.Fitx_Actual.nom_total());
    std::sort(v.begin(), v.end(), [](const std::string& a, const std::string& b) {
        int c = Strcmpi_C(a.c_str(), b.c_str());
        // Names that differ only in case compare equal above; the exact comparison fixes their
        // order, so the numbering stays repeatable.
        return c != 0 ? c < 0 : a < b;
    });
    return v;
}

}  // namespace

void TListaProyecciones::Anyade(TProyeccionVirtual* p) {
    // An entry is shared by every caller: its constants are derived once here, so that a look-up
    // never finds it half computed.
    p->Calcula_Constantes();
    lista_.Inserta(p);
}

bool TListaProyecciones::Carga(DString&) {
    TStringNomFitx carpeta("projections");
    carpeta.Set_Path_Exe();
    return Carga_De(carpeta.nom_total());
}

bool TListaProyecciones::Carga_De(const char* carpeta) {
    Libera();
    Anyade(new TProyeccionDefault());
    Anyade(new TProyeccionUTM(0, true));
    Anyade(new TProyeccionLatLon());
    Anyade(new TProyeccionMercator());
    Anyade(new TProyeccionTransversalMercator());
    Anyade(new TProyeccionLambert_2SP());
    Anyade(new TProyeccionLambert_1SP());
    Anyade(new TProyeccion_TM_BNG());
    Anyade(new TProyeccion_TM_Irish());
    Anyade(new TProyeccionLambert_I());
    Anyade(new TProyeccionLambert_II());
    Anyade(new TProyeccionLambert_III());
    Anyade(new TProyeccionLambert_IV());
    Anyade(new TProyeccionLambert_II_etendu());
    Anyade(new TProyeccionLambert_93());
    Anyade(new TProyeccionSuiza());
    Anyade(new TProyeccionPolyconic());
    Anyade(new TProyeccionAlbers());
    Anyade(new TProyeccionLambert_AzimuthalEqualArea());
    Anyade(new TProyeccionEquirectangular());
    Anyade(new TProyeccionObliqueStereographic());
    Anyade(new TProyeccionMGRS());
    Anyade(new TProyeccionMercatorElliptical());
    // Set before the early return below, so it is in place also when no folder is given.
    Set_Busca_Proyeccion_Lista(Busca_En_Lista);

    // Two good TM files and one good general file get 100, 101 and 102. A refused file uses no
    // number. Adding or removing a file shifts the numbers after it, which matters to Get_Sistema,
    // since it looks up a stored number.
    int siguiente = 100;
    if (!carpeta || !*carpeta) return true;
    for (const std::string& f : Ficheros_Ordenados(carpeta, "QuorvTMProy_*.dat")) {
        auto* p = new TProyeccion_TM_File(siguiente);
        if (p->Lee(f.c_str())) {
            Anyade(p);
            ++siguiente;
            continue;
        }
        delete p;
        DString linea;
        linea << "Error reading TM proy: " << " " << TStringNomFitx(f.c_str()).nom_fitx_ext();
        RegistraComun(linea.c_str(), false);
    }
    for (const std::string& f : Ficheros_Ordenados(carpeta, "QuorvProy_*.dat")) {
        TDefProy def;
        if (!def.Lee(f.c_str())) continue;
        // The search covers all entries added so far: built-in ones, TM files and earlier general
        // files.
        TProyeccionVirtual* base = Busca_Nombre(def.proyeccion.c_str());
        if (!base) continue;
        // The clone takes the definition; the base entry, shared by its callers, stays as it is.
        TProyeccionVirtual* p = Clona_Proyeccion(base);
        if (!p) continue;
        // The projection decides whether the keys suffice: Lambert 2SP takes only all ten (mask
        // 1023), Lambert 1SP only the eight base ones (255).
        if (!p->Set_DefProy(def, siguiente)) {
            delete p;
            continue;
        }
        p->unidades.Unidad = def.unidad;
        // Derived from the unit, so it has to follow the line above.
        p->unidades.En_Uso = p->unidades.Calcula_En_Uso();
        p->nombre2 = TStringNomFitx(f.c_str()).nom_fitx_ext();
        Anyade(p);
        ++siguiente;
    }
    return true;
}

TProyeccionVirtual* TListaProyecciones::Busca_Numero(int tipo) {
    int k = Busca_Posicion(tipo);
    return k >= 0 ? lista_.Elem(k) : nullptr;
}

int TListaProyecciones::Busca_Posicion(int tipo) {
    for (int i = 0; i < lista_.Num_Elem(); ++i)
        if (lista_.Hay_Elem(i) && lista_.Elem(i)->tipo == tipo) return i;
    return -1;
}

// Entries are tried in list order, each by short name, long name and then other names, so a
// partial match in an earlier entry wins over a full name further on.
TProyeccionVirtual* TListaProyecciones::Busca_Nombre(const char* nombre) {
    if (!nombre || !*nombre) return nullptr;
    DString plegado;
    plegado = nombre;
    // The folded copy serves only the search in the other names; the short and long names are
    // compared with the text as given.
    plegado.SimplificaAcentosEnyesEtc();
    plegado.A_Mayusculas();
    for (int i = 0; i < lista_.Num_Elem(); ++i) {
        if (!lista_.Hay_Elem(i)) continue;
        TProyeccionVirtual* p = lista_.Elem(i);
        if (p->Nombre_Corto().Strcmpi(nombre) == 0 || p->Nombre_Largo().Strcmpi(nombre) == 0) return p;
        if (!p->otros_nombres.IsEmpty() && p->otros_nombres.strstrpos(plegado.c_str(), 0, false, true, true) >= 0)
            return p;
    }
    return nullptr;
}

DString TListaProyecciones::Get_Nombre(int pos) {
    return lista_.Elem(pos)->Nombre_Largo();
}

int TListaProyecciones::Get_Tipo(int pos) {
    return lista_.Elem(pos)->tipo;
}

bool TListaProyecciones::Es_Seleccionable(int pos) {
    return lista_.Elem(pos)->Es_Sistema_Coordenadas();
}

// Reads the setting at each call, taking 1 when it is missing. A stored user number whose file is
// gone gives null.
TProyeccionVirtual* TListaProyecciones::Get_Sistema() {
    return Busca_Numero(Config_LeeInt("Coordenadas", "Sistema", 1));
}

void TListaProyecciones::Libera() {
    lista_.Vacia();
}
