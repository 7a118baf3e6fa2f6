// The projection of maps and elevation models made by other programs: a name in an image header,
// the projection lines of an OziExplorer map file, and a key-per-line projection file (".prj").
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/files/fichero_kvx.h"
#include "base/files/fichero_kvx_datos.h"
#include "base/services/servicios.h"
#include "base/strings/palabras.h"
#include "geodesy/datums.h"
#include "geodesy/proyeccion_handle.h"

namespace {

// A whole value as a finite plain decimal number, point as the decimal mark.
bool Numero_Valor(const DString& t, double& v) {
    const char* s = t.c_str();
    if (!*s) return false;
    char* fin = nullptr;
    v = std::strtod(s, &fin);
    return fin != s && *fin == 0 && std::isfinite(v);
}

// Key and value of a line: split at the first tab, or at the first blank when it has none.
void Clave_Valor(const DString& linea, DString& clave, DString& valor) {
    int corte = linea.strchr('\t');
    if (corte < 0) {
        int blanco = linea.strchr(' ');
        corte = blanco;
    }
    if (corte < 0) {
        clave = linea;
        valor = "";
    } else {
        clave = linea.SubString(0, corte);
        valor = linea.SubString(corte + 1);
    }
    clave.Saca_EspaciosTabs_AntesDespues();
    valor.Saca_EspaciosTabs_AntesDespues();
}

}  // namespace

bool TProyeccion::Lee_Proyeccion_ECW(DString& nombre, DString& error) {
    // The image header's MERCATOR is the ellipsoidal one; other names keep their words.
    if (nombre == "MERCATOR") nombre = "Elliptical Mercator";
    if (Reconoce_Proyeccion(nombre.c_str())) {
        error = "";
        return true;
    }
    error = "Error reading ECW, projection not accepted: ";
    error << nombre;
    return false;
}

bool TProyeccion::Lee_Proyeccion_DEM(const char* nombre, DString& error) {
    if (Reconoce_Proyeccion(nombre)) return true;
    error = "Error reading DEM, projection not accepted: ";
    error << (nombre ? nombre : "");
    return false;
}

bool TProyeccion::Lee_Proyeccion_MAP(const char* linea_proyeccion, const char* linea_parametros, DString& error) {
    DString lp;
    lp = linea_proyeccion ? linea_proyeccion : "";
    TPalabrasStr w(lp, ",");
    if (w.Numero() < 2 || w[1].IsEmpty()) {
        Libera();
        error = "Error reading MAP file.";
        return false;
    }
    DString nombre;
    nombre = w[1].c_str();
    if (!Reconoce_Proyeccion(nombre.c_str())) {
        error = "Error reading MAP file: projection not compatible with Quorv-GPS: ";
        error << nombre;
        return false;
    }
    DString ls;
    ls = linea_parametros ? linea_parametros : "";
    TPalabrasStr p(ls, ",", -1, true);
    proyeccion_->unidades.En_Uso = false;
    if (!proyeccion_->String_a_Parametros_Alt(p)) {
        // Missing or unusable parameters leave no half-set projection behind.
        Libera();
        error = "Error reading MAP file.";
        return false;
    }
    return true;
}

bool TProyeccion::Lee_PRJ(const char* fichero, DString& error, int& datum) {
    TFicheroKVX f;
    if (!f.Abre(fichero, ABRE_LECTURA | ABRE_TEXTO, &error)) return false;
    bool ok = Lee_PRJ(f, error, datum);
    f.Cierra();
    return ok;
}

bool TProyeccion::Lee_PRJ(TFicheroKVX& f, DString& error, int& datum) {
    int posicion = f.PosActual();
    DString primera;
    f.get_linea_CR(primera);
    f.Posicionate(posicion);
    // A bracketed projection text of another kind ("PROJCS[...").
    if (primera.strchr('[') > 0) return false;
    return Lee_PRJ_Claves(f, error, datum);
}

bool TProyeccion::Lee_PRJ_Texto(const char* texto, DString& error, int& datum) {
    const char* t = texto ? texto : "";
    TFicheroKVXdatos f(ABRE_LECTURA | ABRE_TEXTO, t, static_cast<int>(std::strlen(t)));
    DString e;
    if (!Lee_PRJ(f, e, datum)) {
        error = e.IsEmpty() ? DString("Data not found in PRJ file.") : e;
        return false;
    }
    return true;
}

bool TProyeccion::Lee_PRJ_Claves(TFicheroKVX& f, DString& error, int& datum) {
    bool proyeccion_leida = false, datum_leido = false;
    DString linea, clave, valor;
    // Every line is read, the last one also when no line end follows it.
    while (f.get_linea_CR(linea)) {
        Clave_Valor(linea, clave, valor);
        if (valor.IsEmpty()) continue;
        if (clave == "Projection") {
            DString error_linea;
            bool ok = Lee_Proyeccion_DEM(valor.c_str(), error_linea);
            if (!ok && valor.strchr(',') >= 0) {
                error_linea = "";
                ok = String_a_Proyeccion(valor.c_str(), error_linea);
            }
            if (!ok) {
                error = error_linea;
                return false;
            }
            proyeccion_leida = true;
        } else if (clave == "Datum") {
            datum = ListaDatums().Busca_Datum(valor.c_str());
            if (datum < 0) {
                error = Texto_Idioma(SECCION_DUVIDAZI, 56);
                if (!error.IsEmpty() && error.Ultimo_Caracter() != ' ') error << " ";
                error << valor;
                return false;
            }
            datum_leido = true;
        } else if (clave == "Zone" || clave == "Xshift" || clave == "Yshift") {
            double v;
            // A number that is not one refuses the file rather than shifting the map by a guess.
            bool entero = clave != "Zone" || (Numero_Valor(valor, v) && v == std::floor(v));
            if (!Numero_Valor(valor, v) || !entero || std::fabs(v) > 1e12) {
                error = "Data not found in PRJ file.";
                return false;
            }
            if (!proyeccion_) continue;
            if (clave == "Zone") {
                if (v < 0 || v > 60) {
                    error = "Data not found in PRJ file.";
                    return false;
                }
                const char par[2] = {static_cast<char>(static_cast<int>(v)), 0};
                Set_Zona(par);
            } else if (clave == "Xshift") {
                proyeccion_->unidades.Desplazamiento.x = v;
            } else {
                proyeccion_->unidades.Desplazamiento.y = v;
            }
        }
    }
    if (proyeccion_leida && datum_leido && proyeccion_) {
        proyeccion_->unidades.En_Uso = proyeccion_->unidades.Calcula_En_Uso();
        return true;
    }
    error = "Data not found in PRJ file.";
    return false;
}
