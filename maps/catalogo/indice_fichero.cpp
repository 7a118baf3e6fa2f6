// "indexmap.dat": the catalogue between runs. A binary typed file: version 13, the language tag, the
// map entries (encoded path, map record, file date), the date of "borders.dat", the countries and the
// elevation-model entries. Counts are checked against the bytes that remain before anything is
// reserved; the writer saves under a temporary name and deletes the file when a record fails, so a
// half-written catalogue is never read.
#include <cmath>
#include <memory>

#include "base/files/fichero_kvx.h"
#include "base/files/fitx_utils.h"
#include "base/logs/registra.h"
#include "maps/catalogo/indice_mapas.h"

namespace {

constexpr int kModoEscritura = ABRE_ESCRITURA | ABRE_BINARIO | ABRE_SEGURO;  // 274
constexpr int kModoLectura = ABRE_LECTURA | ABRE_BINARIO;                    // 17

// The least bytes one item can take: a text is a 16-bit length, its bytes and a terminating zero
// (3 bytes at least), an int32 4 bytes, a date 28; a record begins with its int32 version.
constexpr int64_t kMinBytesTexto = 3;
constexpr int64_t kMinBytesMapa = kMinBytesTexto + 4 + 28;
constexpr int64_t kMinBytesPais = 3 * kMinBytesTexto + 4 + 4;
constexpr int64_t kMinBytesDem = kMinBytesTexto + 4 + 28;

TStringNomFitx Fichero_Fronteras() {
    TStringNomFitx f("borders.dat");
    f.Set_Path_Exe();
    return f;
}

// The last-write time of "borders.dat"; null when it does not exist.
TTemps Fecha_Fronteras() {
    TTemps t;
    if (!Fichero_Fronteras().Obten_Fecha(t)) t.Set_Nulo();
    return t;
}

TTemps Fecha_Fichero(const TStringNomFitx& f) {
    TTemps t;
    if (!f.Obten_Fecha(t)) t.Set_Nulo();
    return t;
}

int64_t Restantes(TFicheroKVX& f) {
    return f.FileSize64() - f.PosActual64();
}

// A count that the rest of the file can hold, each item taking at least the given bytes.
bool Cuenta_Cabe(TFicheroKVX& f, int32_t n, int64_t minimo) {
    return n >= 0 && int64_t(n) * minimo <= Restantes(f);
}

DString Ruta_Codificada(const TStringNomFitx& n) {
    TStringNomFitx c = n;
    c.CodificaNomFitx();
    return c.d_str();
}

TStringNomFitx Ruta_Descodificada(const DString& t) {
    TStringNomFitx n(t.c_str());
    n.DescodificaNomFitx();
    return n;
}

}  // namespace

void TIndiceMapasDispositivo::Guarda_Fichero_Indice() {
    indexSaved = 0;
    auto f = std::make_unique<TFicheroKVX>();
    if (!f->Abre(indexPath.nom_total(), kModoEscritura, nullptr)) return;
    const TServiciosIndice& s = Servicios_Indice();
    *f << kVersionIndiceMapas << Idioma_Indice() << int32_t(mapEntries.Num_Elem() + demEntries.Num_Elem())
       << int32_t(mapEntries.Num_Elem());
    for (int i = 0; i < mapEntries.Num_Elem(); ++i) {
        TChartIndex& e = mapEntries[i];
        *f << Ruta_Codificada(e.nombre);
        if (!s.guarda_mapa || !s.guarda_mapa(e, *f) || f->Error_Escritura()) {
            f->CierraEx(false, nullptr);
            TFitxUtils::Delete_File(indexPath);
            return;
        }
        e.fecha = TTempsUTC(Fecha_Fichero(e.nombre));
        *f << e.fecha;
    }
    *f << Fecha_Fronteras() << int32_t(countries.Num_Elem());
    for (int i = 0; i < countries.Num_Elem(); ++i) {
        const TPaisIndice& p = countries[i];
        *f << p.nombre << p.fichero.d_str() << p.id1 << p.id2 << p.nombreVisible;
    }
    *f << int32_t(demEntries.Num_Elem());
    for (int i = 0; i < demEntries.Num_Elem(); ++i) {
        TDemIndex& d = demEntries[i];
        *f << Ruta_Codificada(d.nombre);
        d.Gravate_Indice(*f);
        *f << Fecha_Fichero(d.nombre);
    }
    if (f->Error_Escritura()) {
        f->CierraEx(false, nullptr);
        return;
    }
    if (TRegistraGPS* r = RegistroGPS()) r->Escribe("Guarda_Fichero_Indice-6", true);
    // The temporary file is swapped in when it is closed.
    if (f->CierraEx(true, nullptr)) indexSaved = 1;
}

bool TIndiceMapasDispositivo::Lee_Fichero_Indice(DString& error) {
    mapEntries.Vacia(true);
    demEntries.Vacia(true);
    TFicheroKVX f;
    if (!f.Abre(indexPath.nom_total(), kModoLectura, nullptr)) {
        error << "Error opening index file";
        return false;
    }
    int32_t version = 0;
    f >> version;
    if (f.Error_Lectura() || version != kVersionIndiceMapas) return false;
    DString idioma;
    f >> idioma;
    if (f.Error_Lectura() || idioma.Strcmp(Idioma_Indice()) != 0) return false;
    int32_t total = 0, m = 0;
    f >> total >> m;
    if (f.Error_Lectura() || !Cuenta_Cabe(f, m, kMinBytesMapa)) {
        error << " [ fails reading map bin: " << indexPath.nom_total() << " ]";
        return false;
    }
    const TServiciosIndice& s = Servicios_Indice();
    for (int32_t i = 0; i < m; ++i) {
        auto e = std::make_unique<TChartIndex>(this);
        DString ruta;
        f >> ruta;
        e->nombre = Ruta_Descodificada(ruta);
        bool ok = false;
        try {
            ok = !f.Error_Lectura() && s.lee_mapa && s.lee_mapa(*e, f, error) && !f.Error_Lectura();
        } catch (...) {
            ok = false;
        }
        if (ok) {
            DString e_calibracion;
            e->Calcula_Proyecciones(e_calibracion);
            e->Calcula_Matrices();
            if (e->poligono.Num_Puntos() > 0)
                e->Poligono_Pixels_Desde_Coords();
            else
                e->Poligono_Defecto();
        } else {
            error << " [ fails reading map bin: " << e->nombre.nom_total() << " ]";
            return false;
        }
        TTemps fecha;
        f >> fecha;
        if (f.Error_Lectura()) {
            error << " [ fails reading map bin: " << e->nombre.nom_total() << " ]";
            return false;
        }
        e->fecha = TTempsUTC(fecha);
        e->visto = false;
        Inserta_Mapa(e.release());
    }
    TTemps fronteras;
    f >> fronteras;
    const TTemps actual = Fecha_Fronteras();
    if (f.Error_Lectura() || std::fabs((fronteras - actual).segundos) > 60.0) {
        error << " fails in fechaBorders";
        return false;
    }
    int32_t c = 0;
    f >> c;
    if (static_cast<uint32_t>(c) > kMaxPaisesIndice) {
        f.Cierra();
        error << " fails, npaises=" << static_cast<int64_t>(static_cast<uint32_t>(c));
        TFitxUtils::Delete_File(indexPath);
        return false;
    }
    if (f.Error_Lectura() || !Cuenta_Cabe(f, c, kMinBytesPais)) {
        error << " fails, npaises=" << c;
        return false;
    }
    countries.Vacia(true);
    for (int32_t i = 0; i < c; ++i) {
        TPaisIndice p;
        DString fichero;
        f >> p.nombre >> fichero >> p.id1 >> p.id2 >> p.nombreVisible;
        if (f.Error_Lectura()) {
            error << " fails, npaises=" << c;
            return false;
        }
        p.fichero = TStringNomFitx(fichero.c_str());
        p.nombre.SetCodepage(65001);
        p.nombreVisible.SetCodepage(65001);
        Anyade_Pais(p);
    }
    int32_t d = 0;
    f >> d;
    if (f.Error_Lectura() || !Cuenta_Cabe(f, d, kMinBytesDem)) {
        error << " fails reading dem bin: " << indexPath.nom_total();
        return false;
    }
    for (int32_t i = 0; i < d; ++i) {
        auto e = std::make_unique<TDemIndex>(this);
        DString ruta;
        f >> ruta;
        e->nombre = Ruta_Descodificada(ruta);
        bool ok = false;
        try {
            DString e_dem;
            ok = !f.Error_Lectura() && e->Lee_Indice(f, e_dem);
        } catch (...) {
            ok = false;
        }
        TTemps fecha;
        if (ok) f >> fecha;
        if (!ok || f.Error_Lectura()) {
            error << " fails reading dem bin: " << e->nombre.nom_total();
            return false;
        }
        e->visto = false;
        Inserta_Dem(e.release());
    }
    return true;
}
