#include "comms/online/servidores_online.h"

#include <cstring>

#include "base/services/servicios.h"
#include "settings/config/config.h"

namespace {

bool Falla(DString* error, const char* texto) {
    if (error) *error = texto;
    return false;
}

// No blank, control character, query or fragment: the text goes into request lines as it is.
bool Texto_Limpio(const char* s, const char* prohibidos) {
    for (const char* p = s; *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c <= ' ' || c == 0x7F || std::strchr(prohibidos, c)) return false;
    }
    return true;
}

bool Lee_Servidor(const char* seccion, const char* clave, const DString& valor, TServidorOnline& s,
                  DString* error) {
    if (valor.IsEmpty()) {
        if (error) {
            *error = "No server set in ";
            *error << seccion << "/" << clave;
        }
        return false;
    }
    return s.Lee(valor.c_str(), error);
}

}  // namespace

bool TServidorOnline::Lee(const char* url, DString* error) {
    *this = TServidorOnline();
    if (!url || !*url) return Falla(error, "Error: empty server address");
    const char* resto = nullptr;
    if (Dstrncmpi(url, "http://", 7) == 0) {
        esquema = "http";
        resto = url + 7;
        puerto = 80;
    } else if (Dstrncmpi(url, "https://", 8) == 0) {
        esquema = "https";
        resto = url + 8;
        puerto = 443;
    } else {
        return Falla(error, "Error: the server address must begin with http:// or https://");
    }
    const char* barra = std::strchr(resto, '/');
    DString autoridad = barra ? DString(resto).SubString(0, static_cast<int>(barra - resto)) : DString(resto);
    DString ruta = barra ? DString(barra) : DString();
    while (!ruta.IsEmpty() && ruta.Ultimo_Caracter() == '/') ruta.Elimina_Ultimo();
    if (!Texto_Limpio(autoridad.c_str(), "@?#\\") || !Texto_Limpio(ruta.c_str(), "?#\\"))
        return Falla(error, "Error: bad server address");
    DString nombre = autoridad;
    DString texto_puerto;
    if (autoridad.c_str()[0] == '[') {
        const int cierre = autoridad.strchr(']');
        if (cierre < 2) return Falla(error, "Error: bad server address");
        nombre = autoridad.SubString(1, cierre);
        DString tras = autoridad.SubString(cierre + 1);
        if (!tras.IsEmpty()) {
            if (tras.c_str()[0] != ':') return Falla(error, "Error: bad server address");
            texto_puerto = tras.SubString(1);
            if (texto_puerto.IsEmpty()) return Falla(error, "Error: bad server port");
        }
    } else {
        const int dos_puntos = autoridad.strchr(':');
        if (dos_puntos >= 0) {
            nombre = autoridad.SubString(0, dos_puntos);
            texto_puerto = autoridad.SubString(dos_puntos + 1);
            if (texto_puerto.IsEmpty()) return Falla(error, "Error: bad server port");
        }
    }
    if (nombre.IsEmpty()) return Falla(error, "Error: bad server address");
    if (!texto_puerto.IsEmpty()) {
        int64_t p = 0;
        for (const char* c = texto_puerto.c_str(); *c; ++c) {
            if (*c < '0' || *c > '9' || p > 65535) return Falla(error, "Error: bad server port");
            p = p * 10 + (*c - '0');
        }
        if (p < 1 || p > 65535) return Falla(error, "Error: bad server port");
        puerto = static_cast<int32_t>(p);
    }
    host = nombre;
    base = esquema;
    base << "://" << autoridad << ruta;
    return true;
}

DString TServidorOnline::URL(const char* ruta) const {
    DString u = base;
    u << (ruta ? ruta : "");
    return u;
}

bool Servidor_Broadcast(TServidorOnline& servidor, DString* error) {
    // The engine's configuration holds it once started; before that the settings store answers.
    const DString valor =
        Config() ? Config()->Broadcast_Host : Config_LeeString("GPRS", "Broadcast_Host", "");
    return Lee_Servidor("GPRS", "Broadcast_Host", valor, servidor, error);
}

bool Servidor_Seguimiento(TServidorOnline& servidor, DString* error) {
    return Lee_Servidor("GPRS", "JHW_Host", Config_LeeString("GPRS", "JHW_Host", ""), servidor, error);
}

bool Servidor_Web(TServidorOnline& servidor, DString* error) {
    return Lee_Servidor("Internet", "Web_Host", Config_LeeString("Internet", "Web_Host", ""), servidor,
                        error);
}

int32_t Puerto_MLP() {
    const int p = Config_LeeInt("GPRS", "Broadcast_MLP_Port", kPuertoMLPDefecto);
    return p >= 1 && p <= 65535 ? p : kPuertoMLPDefecto;
}
