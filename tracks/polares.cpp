/*
 * Reads a wing's measured points from a text file, sorts them by speed and fits a least-squares
 * parabola, from which minimum sink and best glide follow. Lee runs these steps in that order, and
 * GravateComo writes only the points back, so the fitted values are worked out again at the next
 * read. Code that changes puntos must call Ajusta_Formula itself, or the formula stays that of the
 * old points. One polar is shared behind a mutex and built at the first request that allows it.
 */
#include "tracks/polares.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <mutex>

#include "base/files/fichero_kvx.h"
#include "base/services/servicios.h"
#include "platform/files.h"

// ---- formulas -------------------------------------------------------------------------------------

double TFormulaParabolica::Punto_Tangente(double p, double q) const {
    // Setting the slope 2Ax + B equal to that of the line from (-q, -p) gives x² + 2qx + (Bq - C -
    // p)/A = 0, and this is its larger root. With p = q = 0 it becomes sqrt(C/A), the best glide
    // speed of Ajusta_Formula. A must not be 0.
    const double m = q * q - (B * q - C - p) / A;
    // A negative value means that no real tangent passes through the point.
    if (m < 0) return 0;
    return std::sqrt(m) - q;
}

double TFormulaCubica::Evalua(double x) const {
    // b / x has no value at 0 and grows without limit near it, so a fixed result stands in there.
    if (std::fabs(x) < 0.0001) return -100.0;
    return a * x * x * x + b / x;
}

// ---- the polar ------------------------------------------------------------------------------------

TPolar::TPolar() : TElementoGPS(TOG_Polar, nullptr) {}

TPolar::~TPolar() {
    delete formula_;
    formula_ = nullptr;
}

DString Carpeta_Polares() {
    DString d(plat::Carpeta_Programa().c_str());
    if (!d.IsEmpty() && d.Ultimo_Caracter() != '/') d << "/";
    d << "polars/";
    return d;
}

namespace {

// A name in the "polars" folder regardless of case: the file whose name matches without regard to
// case, or the name as given.
std::string Busca_Sin_Mayusculas(const std::string& carpeta, const std::string& nombre) {
    // With ec, a folder that cannot be opened gives an empty walk instead of an exception, and the
    // name comes back as given.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(carpeta, ec)) {
        const std::string f = e.path().filename().string();
        // Equal lengths are needed before the loop indexes both names with the same i.
        if (f.size() != nombre.size()) continue;
        bool igual = true;
        for (size_t i = 0; i < f.size() && igual; ++i)
            igual = std::tolower(static_cast<unsigned char>(f[i])) == std::tolower(static_cast<unsigned char>(nombre[i]));
        if (igual) return carpeta + f;
    }
    return carpeta + nombre;
}

}  // namespace

void TPolar::Set_Default_New_Name() {
    DString patron = Carpeta_Polares();
    patron << "polar%d.pol";
    SetNewNameAutoNumeric(TStringNomFitx(patron));
}

void TPolar::Ordena_Puntos() {
    const int n = puntos.Num_Elem();
    for (int i = 0; i + 1 < n; ++i) {
        int m = i;
        for (int k = i + 1; k < n; ++k)
            if (puntos[k].velocidad < puntos[m].velocidad) m = k;
        if (m != i) std::swap(puntos[i], puntos[m]);
    }
}

// Formula() is null after this with fewer than three points or when no usable parabola comes out,
// so callers must test it.
void TPolar::Ajusta_Formula() {
    delete formula_;
    formula_ = nullptr;
    const int n = puntos.Num_Elem();
    if (n < 3) return;
    // Normal equations of y = A x^2 + B x + C.
    double s0 = n, s1 = 0, s2 = 0, s3 = 0, s4 = 0, t0 = 0, t1 = 0, t2 = 0;
    for (int i = 0; i < n; ++i) {
        const double x = puntos[i].velocidad, y = puntos[i].sink;
        const double x2 = x * x;
        s1 += x;
        s2 += x2;
        s3 += x2 * x;
        s4 += x2 * x2;
        t0 += y;
        t1 += x * y;
        t2 += x2 * y;
    }
    // The columns are the factors of A, B and C, then the right-hand side.
    double m[3][4] = {{s4, s3, s2, t2}, {s3, s2, s1, t1}, {s2, s1, s0, t0}};
    for (int c = 0; c < 3; ++c) {
        // The row with the largest value in the column is moved up, which avoids dividing by zero
        // or by a tiny number.
        int piv = c;
        for (int r = c + 1; r < 3; ++r)
            if (std::fabs(m[r][c]) > std::fabs(m[piv][c])) piv = r;
        if (std::fabs(m[piv][c]) < 1e-300) return;
        if (piv != c)
            for (int k = 0; k < 4; ++k) std::swap(m[c][k], m[piv][k]);
        // The column is cleared above the pivot as well as below, so one division per row gives
        // each coefficient.
        for (int r = 0; r < 3; ++r) {
            if (r == c) continue;
            const double f = m[r][c] / m[c][c];
            for (int k = c; k < 4; ++k) m[r][k] -= f * m[c][k];
        }
    }
    const double A = m[0][3] / m[0][0], B = m[1][3] / m[1][1], C = m[2][3] / m[2][2];
    if (A == 0 || !std::isfinite(A) || !std::isfinite(B) || !std::isfinite(C)) return;
    auto* f = new TFormulaParabolica(A, B, C);
    // The vertex of the parabola. For y = 0.01x² - 0.6x + 10 it lies at 0.6 / 0.02 = 30, with a
    // sink of 9 - 18 + 10 = 1; best glide is at sqrt(1000), about 31.6.
    velocidad_sink_min = -B / (2 * A);
    sink_min = f->Evalua(velocidad_sink_min);
    if (C / A >= 0) {
        velocidad_planeo = std::sqrt(C / A);
        planeo_max = velocidad_planeo / f->Evalua(velocidad_planeo);
    }
    formula_ = f;
}

bool TPolar::Lee(const TStringNomFitx& fichero, DString& error, TMonitorProc*) {
    nombre = fichero;
    TFicheroKVX f;
    // No error text is asked for yet, since the search in the polars folder may still find the
    // file.
    if (!f.Abre(fichero.nom_total(), ABRE_LECTURA | ABRE_BINARIO)) {
        const std::string otro =
            Busca_Sin_Mayusculas(Carpeta_Polares().c_str(), fichero.nom_fitx_ext());
        if (!f.Abre(otro.c_str(), ABRE_LECTURA | ABRE_BINARIO, &error)) return false;
    }
    // The old points go only once a file is open, so a failed open keeps them.
    puntos.Vacia();
    DString linea;
    // The first line, where GravateComo writes the version, is passed over.
    f.get_linea_CR(linea);
    while (f.get_linea_CR(linea)) {
        int cr;
        while ((cr = linea.strchr('\r')) >= 0 && cr < linea.strlen()) linea = linea.SubString(0, cr);
        // An empty line ends the list; lines without "=" or with another key are merely skipped.
        if (linea.IsEmpty()) break;
        const int igual = linea.strchr('=');
        if (igual < 0 || igual >= linea.strlen()) continue;
        DString clave = linea.SubString(0, igual);
        DString valor = linea.SubString(igual + 1);
        clave.Trim();
        if (clave != "Point") continue;
        Vector<DString> c(4, 4, true);
        valor.Separa_En_Palabras(",", c, -1, true);
        if (c.Num_Elem() < 3) continue;
        TPuntPolar* p = puntos.Anyade_Nuevo();
        p->velocidad = c[0].atof();
        p->sink = c[1].atof();
        p->flag = c[2].atoi() != 0 ? 1 : 0;
    }
    f.Cierra();
    Ordena_Puntos();
    Ajusta_Formula();
    Set_Flag(bNuevo, false);
    return true;
}

bool TPolar::GravateComo(const TStringNomFitx& fichero, DString& error, TMonitorProc*, const char*) {
    TFicheroKVX f;
    if (!f.Abre(fichero.nom_total(), ABRE_ESCRITURA | ABRE_BINARIO | ABRE_SEGURO, &error)) return false;
    DString t("version=1\r\n");
    for (int i = 0; i < puntos.Num_Elem(); ++i) {
        char l[128];
        std::snprintf(l, sizeof l, "Point=%.6f,%.6f,%d\r\n", puntos[i].velocidad, puntos[i].sink,
                      puntos[i].flag ? 1 : 0);
        t << l;
    }
    f.GuardaBytes(t.c_str(), t.strlen());
    const bool ok = !f.Error_Escritura();
    // The file is closed after a write error too, with ok telling CierraEx how it went. The polar
    // takes the new name only when both succeeded.
    if (!f.CierraEx(ok, &error) || !ok) return false;
    nombre = fichero;
    TeGuarde();
    Set_Flag(bNuevo, false);
    return true;
}

// ---- the shared default polar -------------------------------------------------------------------------

namespace {
std::mutex g_mutex_polar;
TPolar* g_polar = nullptr;
}  // namespace

TPolar* GetDefaultPolar(bool crear) {
    // The lock is held during the file read as well, so two threads cannot each build a polar.
    std::lock_guard<std::mutex> l(g_mutex_polar);
    if (g_polar || !crear) return g_polar;
    auto* p = new TPolar();
    // A bare name is enough, because Lee also looks in the polars folder, whatever the case of the
    // letters.
    const DString fichero = Config_LeeString("Tracks", "Default_Polar", "sport2_paraglider.POL");
    DString error;
    if (!p->Lee(TStringNomFitx(fichero), error, nullptr)) {
        delete p;
        return nullptr;
    }
    g_polar = p;
    return g_polar;
}

// Pointers got from GetDefaultPolar must be out of use by now.
void Libera_Default_Polar() {
    std::lock_guard<std::mutex> l(g_mutex_polar);
    delete g_polar;
    g_polar = nullptr;
}
