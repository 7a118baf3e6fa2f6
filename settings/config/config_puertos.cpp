#include "settings/config/config_puertos.h"

#include <atomic>
#include <cstdlib>
#include <vector>

#include "base/services/servicios.h"
#include "base/services/texto_formato.h"

namespace {

std::atomic<FuncionNombreProtocolo> g_nombre_protocolo{nullptr};

constexpr const char* kSeccionCom = "Com";

DString Clave_Entrada(int i) {
    DString k("config");
    k << i;
    return k;
}

}  // namespace

void Set_Nombre_Protocolo(FuncionNombreProtocolo f) {
    g_nombre_protocolo.store(f);
}

DString Nombre_Protocolo(int indice) {
    FuncionNombreProtocolo f = g_nombre_protocolo.load();
    return f ? f(indice) : DString();
}

// ---- TConfigPuerto ------------------------------------------------------------------------------

TConfigPuerto::TConfigPuerto(TConfiguracion* c) : config(c), nombre_protocolo("NMEA") {}

bool TConfigPuerto::Lee(int indice) {
    const DString clave = Clave_Entrada(indice);
    DString t;
    {
        // Read through a registered setting of its own, which leaves the list when the read ends.
        TstringConfig s(true, kSeccionCom, clave.c_str(), config, "");
        t = s.Valor();
    }
    if (t.IsEmpty()) return false;
    Vector<DString> p(12, 12);
    t.Separa_En_Palabras(",", p, -1, false);
    if (p.Num_Elem() < 8) return false;
    puerto = std::atoi(p[1].c_str());
    protocolo = std::atoi(p[2].c_str());
    baudios = std::atoi(p[3].c_str());
    reservado_a = std::atoi(p[4].c_str());
    reservado_b = std::atoi(p[5].c_str());
    datum = std::atoi(p[6].c_str());
    puerto_trabajo = puerto;
    reservado_num = p[7].atof(true);
    if (p.Num_Elem() >= 10) {
        nombre_protocolo = p[8];
        altura_elipsoidal = std::atoi(p[9].c_str()) != 0;
        protocolo = 0;
    }
    if (p.Num_Elem() >= 11) extra = std::atoi(p[10].c_str());
    return true;
}

DString TConfigPuerto::Texto_Guardado() const {
    DString t("1,");
    t << puerto << ',' << protocolo << ',' << baudios << ',' << reservado_a << ',' << reservado_b << ','
      << datum << ',';
    DString n;
    n.SetPrecision_Floats(1);
    n << reservado_num;
    t << n << ',' << nombre_protocolo << ',' << (altura_elipsoidal ? 1 : 0);
    return t;
}

void TConfigPuerto::Guarda(int indice) {
    const DString clave = Clave_Entrada(indice);
    TstringConfig s(true, kSeccionCom, clave.c_str(), config, "");
    s = Texto_Guardado();
}

void TConfigPuerto::Descripcion(DString& out) const {
    const DString protocolo_texto =
        nombre_protocolo.IsEmpty() ? Nombre_Protocolo(protocolo) : nombre_protocolo;
    // The language text is a format from outside: filled, never printf-formatted.
    out = Formatea_Texto(Texto_Idioma("Comunicaciones", 25).c_str(), {protocolo_texto});
    out << ' ';
    if (puerto == kPuertoUSB)
        out << "USB";
    else if (puerto == kPuertoTextoIdioma)
        out << Texto_Idioma(SECCION_DUVIDAZI, 100);
    else if (puerto == kPuertoInternet)
        out << "Internet";
    else
        out << "COM" << (puerto + 1);
}

// ---- TConfigPuertos -----------------------------------------------------------------------------

TConfigPuertos::TConfigPuertos(TConfiguracion* config)
    : ConfigReadOnly(true, kSeccionCom, "ConfigReadOnly", config, false),
      config_(config),
      total_puertos(true, kSeccionCom, "total_puertos", config, 1),
      puertos_(5, 5, true) {}

int TConfigPuertos::Total_Puertos() {
    return total_puertos.GetValor();
}

int TConfigPuertos::Num_Entradas() {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    return puertos_.Num_Elem();
}

TConfigPuerto& TConfigPuertos::Puerto(int indice) {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    if (!puertos_.Hay_Elem(indice)) {
        if (indice < 0) indice = 0;
        // A hole is filled in place; beyond the end the list grows to the position.
        puertos_.Inserta(new TConfigPuerto(config_), indice);
    }
    return *puertos_.Elem(indice);
}

void TConfigPuertos::Lee() {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    int total = total_puertos.GetValor();
    if (total > kMaxPuertos) {
        total_puertos = kMaxPuertos;
        total = kMaxPuertos;
    }
    puertos_.Vacia();
    for (int i = 0; i < total; ++i) {
        TConfigPuerto* p = new TConfigPuerto(config_);
        if (p->Lee(i))
            puertos_.Inserta(p, i);
        else
            delete p;
    }
    if (!puertos_.Hay_Elem(0)) puertos_.Inserta(new TConfigPuerto(config_), 0);
}

void TConfigPuertos::Guarda() {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    int total = puertos_.Num_Elem();
    if (total > kMaxPuertos) total = kMaxPuertos;
    total_puertos = total;
    for (int i = 0; i < total; ++i) {
        if (puertos_.Hay_Elem(i)) {
            TConfigPuerto* p = puertos_.Elem(i);
            p->config = config_;
            p->Guarda(i);
        } else {
            // The setting keeps the key's text: it must outlive it.
            const DString clave = Clave_Entrada(i);
            TstringConfig s(true, kSeccionCom, clave.c_str(), config_, "");
            s = "";
        }
    }
}

void TConfigPuertos::Inserta(const TConfigPuerto& p, int indice) {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    // The entries from the position on move up, holes included.
    std::vector<TConfigPuerto*> v;
    for (int i = 0; i < puertos_.Num_Elem(); ++i)
        v.push_back(puertos_.Hay_Elem(i) ? puertos_.Elem(i) : nullptr);
    if (indice < 0 || indice > static_cast<int>(v.size())) indice = static_cast<int>(v.size());
    v.insert(v.begin() + indice, new TConfigPuerto(p));
    puertos_.Vacia(false);
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i]) puertos_.Inserta(v[i], static_cast<int>(i));
    Guarda();
}
