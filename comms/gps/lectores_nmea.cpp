// The readers of the NMEA sentence types: each works on the words of the sentence last read.
#include <cmath>
#include <cstring>

#include "comms/gps/mensaje_nmea.h"
#include "geodesy/datums.h"

namespace {

constexpr double kNudoMs = 1852.0 / 3600.0;
constexpr double kPie = 0.3048;
constexpr double kGradRad = M_PI / 180.0;

bool Empieza(const char* s, char a, char b = 0) {
    return s && (s[0] == a || (b && s[0] == b));
}

void Hora_Actual_Si_Nula(TTempsUTC& t) {
    if (t.Es_Nulo()) t.Set_Ahora();
}

}  // namespace

bool TMensajeNMEA::Lee_GGA(TDatosGPSActual& f, const TConexionNMEA& c) {
    const int n = Num_Palabras();
    if (n < 7) return false;
    Hora_Actual_Si_Nula(f.hora);
    f.sentencia_posicion = texto;
    Lee_Hora(f.hora, Palabra(1), nullptr);
    f.valido = Palabra(6) != "0";
    f.diferencial = Palabra(6) == "2";
    if (n > 7) {
        f.satelites = Ent(7);
        if (f.valido && c.ajustes.min_satelites > 0) f.valido = f.satelites >= c.ajustes.min_satelites;
    }
    if (f.valido && Palabra(2).strlen() > 2) {
        if (!Lee_Posicion(f.punto, Palabra(2), Palabra(3), Palabra(4), Palabra(5), c.datum)) return false;
        f.etiqueta = "";
        f.punto.altura = -9999.0f;
        if (n > 10) {
            f.hdop = static_cast<float>(Num(8));
            double h = Num(9);
            if (std::fabs(h) >= 0.001) {
                double g = Num(11);
                if (Empieza(Palabra(10), 'f', 'F')) {
                    h *= kPie;
                    g *= kPie;
                }
                double alt = c.offset_altura + h;
                // Word 9 is above the geoid already when the receiver gives the separation; when
                // it gives none the model's separation is taken off.
                if (c.corrige_geoide && std::fabs(g) < 0.001) alt -= Altura_Geoide(f.punto);
                f.punto.altura = static_cast<float>(alt);
            }
        }
        f.valido = true;
    } else {
        f.valido = false;
    }
    return true;
}

bool TMensajeNMEA::Lee_RMC(TDatosGPSActual& f, const TConexionNMEA& c) {
    const int n = Num_Palabras();
    if (n < 7) return false;
    f.sentencia_posicion = texto;
    DString fecha;
    if (n < 10)
        f.hora.Set_Ahora();
    else
        fecha = Palabra(9);
    Lee_Hora(f.hora, Palabra(1), fecha.IsEmpty() ? nullptr : fecha.c_str());
    f.valido = Palabra(2) == "A";
    if (f.valido && c.ajustes.min_satelites > 0) f.valido = f.satelites >= c.ajustes.min_satelites;
    if (f.valido && Palabra(3).strlen() > 2) {
        if (!Lee_Posicion(f.punto, Palabra(3), Palabra(4), Palabra(5), Palabra(6), c.datum)) return false;
        f.valido = true;
        f.punto.altura = -9999.0f;
    } else {
        f.valido = false;
    }
    if (n > 7) f.velocidad = static_cast<float>(Num(7) * kNudoMs);
    if (n > 8) f.rumbo = static_cast<float>(Num(8) * kGradRad);
    if (n < 12) {
        f.rumbo_variacion = -1.0f;
    } else {
        double v = Num(10);
        if (Empieza(Palabra(11), 'W', 'w')) v = -v;
        f.rumbo_variacion = static_cast<float>(v * kGradRad + f.rumbo);
    }
    return true;
}

bool TMensajeNMEA::Lee_GLL(TDatosGPSActual& f, const TConexionNMEA& c) {
    const int n = Num_Palabras();
    if (n < 5) return false;
    f.sentencia_posicion = texto;
    if (n > 6) f.valido = Empieza(Palabra(6), 'A', 'a');
    if (f.valido && Palabra(1).strlen() > 2) {
        if (!Lee_Posicion(f.punto, Palabra(1), Palabra(2), Palabra(3), Palabra(4), c.datum)) return false;
        f.valido = true;
        f.punto.altura = -9999.0f;
    } else {
        f.valido = false;
    }
    f.hora.Set_Ahora();
    f.hora_receptor = false;
    if (n > 5 && !Palabra(5).IsEmpty()) {
        Lee_Hora(f.hora, Palabra(5), nullptr);
        f.hora_receptor = true;
    }
    return true;
}

bool TMensajeNMEA::Lee_GGAM(TDatosGPSActual& f, const TConexionNMEA& c) {
    const int n = Num_Palabras();
    if (n < 13) return false;
    if (!checksum_valido && c.ajustes.usa_checksum) return false;
    f.hora.Set_Ahora();
    f.sentencia_posicion = texto;
    Lee_Hora(f.hora, Palabra(1), nullptr);
    f.valido = Palabra(6) != "0";
    f.estado_datos = 1;
    f.satelites = Ent(7);
    if (f.valido && Palabra(2).strlen() >= 3) {
        if (!Lee_Posicion(f.punto, Palabra(2), Palabra(3), Palabra(4), Palabra(5), c.datum)) return false;
        f.hdop = static_cast<float>(Num(8));
        f.punto.altura = static_cast<float>(Lee_Altitud_GGAM(Palabra(9), Palabra(10), Palabra(11), Palabra(12)));
        f.valido = true;
        auto hay = [&](int i) { return i < n && !Palabra(i).IsEmpty(); };
        if (hay(15)) f.velocidad = static_cast<float>(Num(15));
        if (hay(16)) f.rumbo = static_cast<float>(Num(16));
        if (hay(17)) f.etiqueta = Palabra(17);
        if (hay(18)) f.texto_extra1 = Palabra(18);
        if (hay(19)) f.hora.Set_Ahora();
        if (hay(20)) f.texto_extra2 = Palabra(20);
        if (f.velocidad >= -0.5f) f.velocidad = static_cast<float>(f.velocidad * kNudoMs);
        if (f.rumbo >= -0.5f) f.rumbo = static_cast<float>(f.rumbo * kGradRad);
    } else {
        f.valido = false;
        f.velocidad = -1.0f;
        f.rumbo = -1.0f;
    }
    return true;
}

bool TMensajeNMEA::Lee_WPL(TPuntoCoord& p, DString& nombre, const TConexionNMEA& c) {
    if (Num_Palabras() < 6) return false;
    if (!Lee_Posicion(p, Palabra(1), Palabra(2), Palabra(3), Palabra(4), c.datum)) return false;
    nombre = Palabra(5);
    return true;
}

void TMensajeNMEA::Lee_WPL_DatosGPS(TDatosGPSActual& f, const TConexionNMEA& c) {
    if (Num_Palabras() < 6) return;
    f.hora.Set_Ahora();
    f.valido = Lee_WPL(f.punto, f.etiqueta, c);
}

bool TMensajeNMEA::Lee_DBT(double& profundidad) {
    if (Num_Palabras() < 3) return false;
    // The depth is a decimal: 12.5 stays 12.5.
    double d = Num(1);
    if (Empieza(Palabra(2), 'f', 'F')) d *= kPie;
    profundidad = d;
    return true;
}

bool TMensajeNMEA::Lee_VTG(float& velocidad, float& rumbo) {
    if (Num_Palabras() < 7) return false;
    rumbo = static_cast<float>(Num(1) * kGradRad);
    velocidad = static_cast<float>(Num(5) * kNudoMs);
    return true;
}

bool TMensajeNMEA::Lee_Viento(float& velocidad, float& angulo) {
    if (Num_Palabras() < 5) return false;
    double a = Num(1) * kGradRad;
    if (Empieza(Palabra(2), 'L')) a = -a;
    if (a < 0) a += 2 * M_PI;
    angulo = static_cast<float>(a);
    velocidad = static_cast<float>(Num(3) * kNudoMs);
    return true;
}

bool TMensajeNMEA::Lee_MTW(float& temperatura) {
    if (Num_Palabras() < 3) return false;
    temperatura = static_cast<float>(Num(1) + 273.15);
    return true;
}

bool TMensajeNMEA::Lee_VHW(float& velocidad) {
    if (Num_Palabras() < 7) return false;
    velocidad = static_cast<float>(Num(5) * kNudoMs);
    return true;
}

bool TMensajeNMEA::Lee_HDT(float& rumbo) {
    if (Num_Palabras() < 3) return false;
    rumbo = static_cast<float>(Num(1) * kGradRad);
    return true;
}

bool TMensajeNMEA::Lee_D(TDatosGPSActual& f) {
    if (Num_Palabras() < 13) return false;
    auto hay = [&](int i) { return !Palabra(i).IsEmpty(); };
    float* v = f.Instrumentos;
    bool* p = f.Presente;
    if (hay(1)) {
        v[0] = static_cast<float>(Num(1) * 0.1);
        p[0] = true;
    }
    if (hay(2)) {
        v[2] = static_cast<float>(Altitud_Presion(Num(2) * 0.01));
        p[2] = true;
    }
    v[3] = static_cast<float>(Num(3));
    if (hay(4)) {
        v[4] = static_cast<float>(Num(4));
        p[3] = true;
    }
    if (hay(5)) {
        v[5] = static_cast<float>(Num(5) + 273.15);
        p[4] = true;
    }
    v[6] = static_cast<float>(Num(6));
    v[7] = static_cast<float>(Num(7) / 3.6);
    v[8] = static_cast<float>(Num(8));
    if (hay(9)) {
        v[9] = static_cast<float>(Num(9) / 3.6);
        v[10] = static_cast<float>(Num(10));
        p[6] = true;
    }
    if (hay(12)) {
        v[12] = static_cast<float>(Num(12) / 3.6);
        p[8] = true;
    }
    return true;
}

bool TMensajeNMEA::Lee_d(TDatosGPSActual& f) {
    if (Num_Palabras() < 2) return false;
    f.Presente[0] = !Palabra(1).IsEmpty();
    if (f.Presente[0]) f.Instrumentos[0] = static_cast<float>(Num(1) * 0.1);
    return f.Presente[0];
}

bool TMensajeNMEA::Lee_VABD(TDatosGPSActual& f) {
    const int n = Num_Palabras();
    if (n < 13) return false;
    f.punto.altura = static_cast<float>(Num(1));
    f.Instrumentos[2] = static_cast<float>(Num(3));
    f.Instrumentos[0] = static_cast<float>(Num(5));
    f.Instrumentos[4] = static_cast<float>(Num(9));
    f.Instrumentos[5] = static_cast<float>(Num(11) + 273.15);
    if (n > 13) {
        f.Instrumentos[11] = static_cast<float>(Num(13));
        f.Presente[7] = false;
    }
    f.Presente[0] = f.Presente[2] = f.Presente[3] = f.Presente[4] = true;
    return true;
}

bool TMensajeNMEA::Lee_Datos_Posicion(TDatosGPSActual& f, const TConexionNMEA& c, const char* anterior) {
    if (tipo == "GGA" && (c.ajustes.comanda.IsEmpty() || c.ajustes.comanda == "GGA")) return Lee_GGA(f, c);
    if (tipo == "RMC" && (c.ajustes.comanda.IsEmpty() || c.ajustes.comanda == "RMC")) return Lee_RMC(f, c);
    if (tipo == "GGAM") return Lee_GGAM(f, c);
    if (tipo == "GSV") {
        if (!anterior || std::strcmp(anterior, "GSV") != 0) f.texto_satelites = "";
        f.texto_satelites << '$' << texto;
    } else if (tipo == "GSA") {
        f.texto_gsa = "$";
        f.texto_gsa << texto;
    }
    return false;
}
