// What the destination pages' tests share: a fake seam whose geocoder answers from a script of
// fixed candidates, totals and next characters, and records what the pages ask of the engine.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "app/tests/listas_prueba.h"
#include "elements/geocode/geocode.h"

// One scripted answer of the geocoder.
struct TRespuestaGeocoder {
    std::vector<TGeoCode> candidatos;
    int total = 0;
    std::string siguientes;
};

// Geocoder queries are noted in consultas and the other recorded calls in the inherited llamadas,
// so a test can check or clear one without the other. A test fills guion and the flags before the
// page asks.
class TMotorDestinos : public TMotorListas {
  public:
    // The script's key of a query: the part being asked and its text ("city:M", "street:RUE D",
    // "cross: ", "poi:Palais").
    static std::string Clave(const TGeoCode& q) {
        // The most specific part wins, so the order of the tests matters: a query with a city, a
        // street and a crossing is keyed by its crossing. A crossing of one space is not empty and
        // gives "cross: ". A street without a city falls through to the "city:" key.
        if (!q.calle_cruce.IsEmpty()) return std::string("cross:") + q.calle_cruce.c_str();
        if (!q.nombre_poi.IsEmpty()) return std::string("poi:") + q.nombre_poi.c_str();
        if (!q.ciudad.IsEmpty() && !q.calle.IsEmpty()) return std::string("street:") + q.calle.c_str();
        return std::string("city:") + q.ciudad.c_str();
    }
    int Geocode_a_Coords(const TGeoCode& q, VectorP<TGeoCode>& r, int flags, int limite, DString& sig) override {
        // Noted before the lookup, so a query with no script entry is seen too. An example is
        // "city:M flags 0 limit 10 in France"; the last part is left out when the query has no
        // country.
        consultas.push_back(Clave(q) + " flags " + std::to_string(flags) + " limit " + std::to_string(limite) +
                            (q.pais.IsEmpty() ? "" : std::string(" in ") + q.pais.c_str()));
        const auto i = guion.find(Clave(q));
        // An unscripted query finds nothing and leaves r and sig as the caller passed them.
        if (i == guion.end()) return 0;
        // New copies go out, so the script stays whole and can answer the same query again.
        for (const TGeoCode& g : i->second.candidatos) r.Inserta(new TGeoCode(g));
        sig = i->second.siguientes.c_str();
        // The total is scripted apart from the candidates, so a script can report 40 matches and
        // hand over two.
        return i->second.total;
    }
    bool Coords_a_Geocode(const TPuntoCoord&, float radio, TGeoCode& g, int tipo, uint16_t, float, float) override {
        // std::to_string writes a float with six decimals, so an expected line reads like
        // "Coords_a_Geocode 50.000000 6".
        llamadas.push_back("Coords_a_Geocode " + std::to_string(radio) + " " + std::to_string(tipo));
        if (!hay_direccion) return false;
        g = direccion;
        return true;
    }
    int GetAdvGeocodingCaps() override { return capacidades; }
    bool GetCountryList(Vector<DString>& n, int& elegido) override {
        for (const std::string& p : paises) n.Anyade(DString(p.c_str()));
        elegido = pais_actual;
        return !paises.empty();
    }
    DString GetCountryMapKeyboard() override { return DString(teclados.c_str()); }
    bool SetDefaultCountry(const DString& p) override {
        llamadas.push_back(std::string("SetDefaultCountry ") + p.c_str());
        // Accepting does not move pais_actual; a test that wants GetCountryList to show the new
        // country sets it itself.
        return acepta_pais;
    }
    bool ReCalcula_Coord_Geocode(TGeoCode& g) override {
        llamadas.push_back(std::string("ReCalcula ") + g.ciudad.c_str());
        return true;
    }
    static std::string Describe(const TGeoCode& g) {
        return "kind " + std::to_string(g.tipo_geocode) + " " + g.pais.c_str() + "|" + g.ciudad.c_str() + "|" +
               g.calle.c_str() + "|" + std::to_string(g.numero);
    }
    void Moving_Map_Goto_Geocode(const TGeoCode& g) override { llamadas.push_back("Goto " + Describe(g)); }
    void SetHomePosition(const TGeoCode& g, bool f) override {
        llamadas.push_back("SetHomePosition " + Describe(g) + (f ? " 1" : " 0"));
    }
    void EndAskGeoCode(int r, TGeoCode& g) override { llamadas.push_back("EndAskGeoCode " + std::to_string(r) + " " + Describe(g)); }
    void ClearGeocodeCache() override { llamadas.push_back("ClearGeocodeCache"); }
    bool Carga_Mapa_Vectorial_Routing(int, const char*) override { return mapa_routing; }
    TElementoGPS* Elemento_Actual() override { return actual; }

    std::map<std::string, TRespuestaGeocoder> guion;
    std::vector<std::string> consultas;
    int capacidades = 0;
    std::vector<std::string> paises;
    int pais_actual = -1;
    bool acepta_pais = true;
    std::string teclados = "@QWERTYUIOP ASDFGHJKLÉ ZXCVBNM|#7894561230+-";
    bool hay_direccion = false;
    TGeoCode direccion;
    bool mapa_routing = true;
};

// A city, street or POI candidate.
inline TGeoCode Lugar(const char* ciudad, const char* calle = "", const char* pais = "") {
    TGeoCode g;
    g.ciudad = ciudad;
    g.calle = calle;
    g.pais = pais;
    return g;
}

class Destinos : public Listas {
  protected:
    std::unique_ptr<TMotorDialogos> Crea_Motor() override {
        auto m = std::make_unique<TMotorDestinos>();
        // The raw pointer is taken before m is moved into the returned base pointer.
        motor_listas_ = m.get();
        return m;
    }
    TMotorDestinos& M() { return *static_cast<TMotorDestinos*>(motor_dlg_); }
    void Orden(const char* comando) {
        TPDAUIEngineCommand c(nullptr, comando);
        UI().TopPage()->OnCommand(c);
        Avanza(20);
    }
    // Counts whole-line matches, so the text must include the arguments as they were recorded.
    int Cuenta_Llamadas(const std::string& l) {
        return static_cast<int>(std::count(M().llamadas.begin(), M().llamadas.end(), l));
    }
};
