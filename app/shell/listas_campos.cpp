#include "app/shell/listas_campos.h"

#include <cstring>
#include <string>

#include "base/services/servicios.h"
#include "settings/config/config.h"

namespace {

bool Numero(const std::string& t, int32_t& v) {
    if (t.empty() || t.size() > 11) return false;
    size_t i = t[0] == '-' ? 1 : 0;
    if (i == t.size()) return false;
    int64_t n = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9') return false;
        n = n * 10 + (t[i] - '0');
    }
    if (t[0] == '-') n = -n;
    if (n < INT32_MIN || n > INT32_MAX) return false;
    v = static_cast<int32_t>(n);
    return true;
}

}  // namespace

std::vector<std::vector<int32_t>> Lee_Lista_Campos(const char* texto) {
    std::vector<std::vector<int32_t>> grupos(1);
    std::string palabra;
    auto cierra = [&]() {
        int32_t v = 0;
        if (Numero(palabra, v)) grupos.back().push_back(v);
        palabra.clear();
    };
    for (const char* p = texto ? texto : "";; ++p) {
        if (*p == ',' || *p == ';' || *p == '\0') {
            cierra();
            if (*p == ';') grupos.emplace_back();
            if (!*p) break;
        } else if (*p != ' ') {
            palabra += *p;
        }
    }
    return grupos;
}

DString Escribe_Lista_Campos(const std::vector<std::vector<int32_t>>& grupos) {
    DString t;
    for (size_t g = 0; g < grupos.size(); ++g) {
        if (g) t << ";";
        for (size_t i = 0; i < grupos[g].size(); ++i) {
            if (i) t << ",";
            t << grupos[g][i];
        }
    }
    return t;
}

DString Quita_Campo_Lista(const char* texto, int32_t b) {
    // Field by field inside each panel; the headers stay as they are.
    std::vector<DString> paneles = Parte_Texto(texto, ';');
    for (size_t g = 0; g < paneles.size(); ++g) {
        TPanelDatos p = Lee_Panel(paneles[g].c_str());
        std::vector<int32_t> v = Lee_Lista_Campos(p.campos.c_str())[0];
        const size_t antes = v.size();
        std::erase(v, b);
        const bool medio = g > 0 && g + 1 < paneles.size();
        if (v.empty() && antes > 0 && medio) v.push_back(kCampoVacio);
        p.campos = Escribe_Lista_Campos({v});
        paneles[g] = Escribe_Panel(p);
    }
    return Une_Textos(paneles, ';');
}

TPanelDatos Lee_Panel(const char* panel) {
    TPanelDatos p;
    const std::string t(panel ? panel : "");
    const size_t dos = t.find(':');
    if (dos == std::string::npos) {
        p.campos = t.c_str();
    } else {
        p.con_cabecera = true;
        p.cabecera = t.substr(0, dos).c_str();
        p.campos = t.substr(dos + 1).c_str();
    }
    return p;
}

DString Escribe_Panel(const TPanelDatos& p) {
    DString t;
    if (p.con_cabecera || !p.cabecera.IsEmpty()) t << p.cabecera << ":";
    t << p.campos;
    return t;
}

std::vector<DString> Parte_Texto(const char* texto, char separador) {
    std::vector<DString> r;
    const std::string t(texto ? texto : "");
    for (size_t i = 0;;) {
        const size_t j = t.find(separador, i);
        r.emplace_back(t.substr(i, j == std::string::npos ? std::string::npos : j - i).c_str());
        if (j == std::string::npos) break;
        i = j + 1;
    }
    return r;
}

DString Une_Textos(const std::vector<DString>& partes, char separador) {
    DString t;
    const char s[2] = {separador, 0};
    for (size_t i = 0; i < partes.size(); ++i) {
        if (i) t << s;
        t << partes[i];
    }
    return t;
}

DString Titulo_Panel(const DString& cabecera) {
    const std::string t(cabecera.c_str());
    return DString(t.substr(0, t.find('_')).c_str());
}

int Plantilla_Panel(const DString& cabecera, int sin_guion) {
    const std::string t(cabecera.c_str());
    const size_t g = t.find('_');
    if (g == std::string::npos) return sin_guion;
    // The leading digits, as a C reading of the number takes them.
    int32_t v = 0;
    size_t fin = g + 1;
    if (fin < t.size() && t[fin] == '-') ++fin;
    while (fin < t.size() && fin - g <= 9 && t[fin] >= '0' && t[fin] <= '9') ++fin;
    return Numero(t.substr(g + 1, fin - g - 1), v) ? v : 0;
}

int Huecos_Plantilla(int plantilla) {
    static const int kHuecos[] = {5, 8, 7, 5, 4};
    return plantilla >= 0 && plantilla <= 4 ? kHuecos[plantilla] : 8;
}

bool Lee_Entrada(const char* entrada, int32_t& v) { return Numero(entrada ? entrada : "", v); }

int32_t Campo_Entrada(const char* entrada) {
    std::string t;
    for (const char* p = entrada ? entrada : ""; *p; ++p)
        if (*p != ' ') t += *p;
    int32_t v = 0;
    return Numero(t, v) ? v : 0;
}

DString Limpia_Titulo(const char* titulo) {
    std::string t(titulo ? titulo : "");
    for (char& c : t)
        if (std::strchr(":;,=_|\r\n", c)) c = ' ';
    const size_t a = t.find_first_not_of(" \t");
    if (a == std::string::npos) return DString();
    return DString(t.substr(a, t.find_last_not_of(" \t") - a + 1).c_str());
}

namespace {
bool Con_ANT() { return Config_LeeBool("General", "IsANTPlus", false); }
const char* Clave_Paneles() {
    return Con_ANT() ? "Campos_Status_MovingMap_OnOffRoadANTPlus7" : "Campos_Status_MovingMap_OnOffRoad7";
}
}  // namespace

DString Lee_Lista_Paneles() {
    if (TConfig* c = Config())
        return Con_ANT() ? c->Campos_Status_MovingMap_OnOffRoadANTPlus7.GetValor()
                         : c->Campos_Status_MovingMap_OnOffRoad7.GetValor();
    // Without the settings table the stored text holds every profile: the first is taken.
    const DString t = Config_LeeString("TiempoReal", Clave_Paneles(), "");
    const int barra = t.strstr("|");
    return barra >= 0 ? DString(std::string(t.c_str(), barra).c_str()) : t;
}

void Escribe_Lista_Paneles(const DString& texto) {
    TConfig* c = Config();
    if (c && Con_ANT()) c->Campos_Status_MovingMap_OnOffRoadANTPlus7 = texto;
    else if (c) c->Campos_Status_MovingMap_OnOffRoad7 = texto;
    else {
        // Only the first profile's value changes; the others' stay as stored.
        const DString t = Config_LeeString("TiempoReal", Clave_Paneles(), "");
        std::vector<DString> perfiles = Parte_Texto(t.c_str(), '|');
        perfiles[0] = texto;
        Config_EscribeString("TiempoReal", Clave_Paneles(), Une_Textos(perfiles, '|').c_str());
    }
}

bool Reemplaza_Campo(const char* lista, int codigo, int32_t viejo, int32_t nuevo, DString& salida) {
    std::vector<DString> paneles = Parte_Texto(lista, ';');
    const int panel_codigo = codigo / 256, posicion = codigo % 256;
    if (codigo < 0 || (codigo != 0 && posicion == 0)) return false;
    DString viejo_texto, nuevo_texto;
    viejo_texto << viejo;
    nuevo_texto << nuevo;
    for (size_t i = 0; i < paneles.size() && i < static_cast<size_t>(kMaxPaneles); ++i) {
        if (codigo != 0 && static_cast<int>(i) != panel_codigo) continue;
        TPanelDatos p = Lee_Panel(paneles[i].c_str());
        std::vector<DString> entradas = p.campos.IsEmpty() ? std::vector<DString>() : Parte_Texto(p.campos.c_str(), ',');
        bool hecho = false;
        if (codigo == 0) {
            for (DString& e : entradas)
                if (e == viejo_texto) {
                    e = nuevo_texto;
                    hecho = true;
                    break;
                }
        } else {
            while (static_cast<int>(entradas.size()) < posicion) entradas.emplace_back("-1");
            entradas[static_cast<size_t>(posicion - 1)] = nuevo_texto;
            hecho = true;
        }
        if (!hecho) continue;
        p.campos = Une_Textos(entradas, ',');
        paneles[i] = Escribe_Panel(p);
        salida = Une_Textos(paneles, ';');
        return true;
    }
    return false;
}

DString Escribe_Paneles_Editados(const char* original, const std::vector<DString>& cabeceras,
                                 const std::vector<DString>& campos) {
    const std::vector<DString> antes = Parte_Texto(original, ';');
    std::vector<DString> paneles;
    for (size_t i = 0; i < cabeceras.size() && i < campos.size(); ++i) {
        // A panel the editor left as it was keeps its stored text (a panel without a header stays so).
        if (i < antes.size()) {
            const TPanelDatos o = Lee_Panel(antes[i].c_str());
            if (o.cabecera == cabeceras[i] && o.campos == campos[i] && !campos[i].IsEmpty()) {
                paneles.push_back(antes[i]);
                continue;
            }
        }
        TPanelDatos p;
        p.cabecera = cabeceras[i];
        p.con_cabecera = true;
        p.campos = campos[i];
        if (p.campos.IsEmpty()) p.campos << kCampoVacio;
        paneles.push_back(Escribe_Panel(p));
    }
    for (size_t i = kMaxPaneles; i < antes.size(); ++i) paneles.push_back(antes[i]);
    return Une_Textos(paneles, ';');
}
