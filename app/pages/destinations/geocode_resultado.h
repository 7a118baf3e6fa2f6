// What a destination page hands back to the page that opened it: the place it found, read by the
// opener when the page's return command comes with result 1.
#pragma once

class TGeoCode;

class TPaginaConGeocode {
  public:
    virtual ~TPaginaConGeocode() = default;
    virtual TGeoCode& Resultado() = 0;
};

// The place-name map that the engine's POI question and the dispatcher's POI command open without
// category or country.
constexpr const char kMapaNombresLugares[] = "Noms de lieux IGN.vmap";
