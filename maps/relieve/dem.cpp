#include "maps/relieve/dem.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/files/fichero_kvx.h"
#include "geodesy/datums.h"
#include "geodesy/punto_coord.h"

namespace {

std::atomic<FuncionLeeCabeceraDem> g_lector{nullptr};

constexpr char kDatumDesconocido[] = "ErrorDatumUnknown-";

}  // namespace

void Set_Lector_Cabecera_Dem(FuncionLeeCabeceraDem f) {
    g_lector.store(f);
}

Tdem::Tdem(TElementoGPS* padre) : TElementoGPS(kTipoElementoDem, padre) {}

Tdem::~Tdem() = default;

double Tdem::Resolucion() const {
    const double s = Tamanyo_Celda();
    return s > 0.0001 ? 1.0 / s : 0.0;
}

bool Tdem::Cubre_Punto(const TPuntoCoord& p) const {
    if (!p.Rellenado() || proyeccion.Es_Vacia()) return false;
    TPuntoCoord q = p;
    if (datum >= 0) TPuntoCoord::Cambia_Datum(q, -1, datum);
    double x = 0, y = 0;
    if (!proyeccion.Coord_a_Proy(q, x, y, datum) || !std::isfinite(x) || !std::isfinite(y)) return false;
    const double x0 = std::min(esquina1.x, esquina2.x), x1 = std::max(esquina1.x, esquina2.x);
    const double y0 = std::min(esquina1.y, esquina2.y), y1 = std::max(esquina1.y, esquina2.y);
    return x >= x0 && x <= x1 && y >= y0 && y <= y1;
}

bool Tdem::Guarda_Indice(TFicheroKVX& f) const {
    f << kVersionIndiceDem << columnas << filas << static_cast<double>(celda_x)
      << static_cast<double>(celda_y);
    f << esquina1.x << esquina1.y << esquina2.x << esquina2.y;
    DString def;
    proyeccion.Proyeccion_a_String(def);
    f << def;
    DString nd;
    if (datum >= 0 && datum < ListaDatums().Num_Datums()) ListaDatums().Get_Nombre(nd, datum);
    if (nd.IsEmpty()) {
        nd = kDatumDesconocido;
        nd << datum;
    }
    f << nd << id1 << id2;
    return !f.Error_Escritura();
}

bool Tdem::Lee_Indice(TFicheroKVX& f, DString& error) {
    int32_t version = 0;
    f >> version;
    if (f.Error_Lectura() || version < 1 || version > kVersionIndiceDem) {
        error << "DEM record version " << version;
        return false;
    }
    double cx = 0, cy = 0;
    f >> columnas >> filas >> cx >> cy;
    f >> esquina1.x >> esquina1.y >> esquina2.x >> esquina2.y;
    celda_x = static_cast<float>(cx);
    celda_y = static_cast<float>(cy);
    DString def, nd;
    f >> def >> nd;
    if (version >= 2) f >> id1;
    if (version >= 3) f >> id2;
    if (f.Error_Lectura()) {
        error << "DEM record cut short";
        return false;
    }
    if (!def.IsEmpty() && !proyeccion.String_a_Proyeccion(def.c_str(), error)) return false;
    const size_t n = std::strlen(kDatumDesconocido);
    if (std::strncmp(nd.c_str(), kDatumDesconocido, n) == 0)
        datum = static_cast<int32_t>(std::atoi(nd.c_str() + n));
    else
        datum = ListaDatums().Busca_Datum(nd.c_str());
    return true;
}

bool Tdem::Lee_Cabecera(const TStringNomFitx& fichero, DString& error) {
    nombre = fichero;
    FuncionLeeCabeceraDem f = g_lector.load();
    if (!f) {
        error << "Elevation models cannot be read here: " << fichero.nom_fitx_ext();
        return false;
    }
    return f(*this, fichero, error);
}
