// The address search with its candidates and keyboard, and the POI details, of the default skin
// against their goldens at 480 x 640 and 800 x 480, on the fake geocoder's fixed data.
#include <gtest/gtest.h>

#include "app/pages/destinations/page_menu_address.h"
#include "app/pages/destinations/page_menu_poi_detail.h"
#include "app/tests/destinos_prueba.h"
#include "settings/units/unidades.h"
#include "app/tests/pantalla_doble.h"

namespace {

using DestinosPantalla = TPantallaDoble<Destinos>;
// Each test of this suite runs once per aspect that Dos_Aspectos gives, and Nombre_Aspecto makes
// the case's name.
INSTANTIATE_TEST_SUITE_P(Dos, DestinosPantalla, Dos_Aspectos(), Nombre_Aspecto);

TEST_P(DestinosPantalla, TheAddressSearchWithItsCandidatesEqualsItsGolden) {
    TGeoCode a = Lugar("MONACO", "", "Monaco"), b = Lugar("MONACO", "", "Monaco"), c = Lugar("MENTON");
    a.distrito = "MONTE-CARLO";
    a.codigo_postal = "98000";
    b.distrito = "LA CONDAMINE";
    b.codigo_postal = "98000";
    c.codigo_postal = "06500";
    // The first two candidates share their name and postcode, so the district alone tells their
    // rows apart. The answer is filed under M and put in place before the page opens and the key
    // is sent.
    M().guion["city:M"] = {{a, b, c}, 14, "AEILO"};
    M().capacidades = 2;
    M().paises = {"Monaco"};
    M().pais_actual = 0;
    UI().ShowPage(new TPageMenuAddress(*app_, DString(), TPageMenuAddress::kIr), nullptr);
    Avanza(50);
    // 77 is the character code of M, the letter the answer above is filed under.
    TPDAUIEngineCommand k(nullptr, "key77");
    UI().TopPage()->OnCommand(k);
    Compara("pageMenuAddress");
}

TEST_P(DestinosPantalla, ThePoiDetailsEqualTheirGolden) {
    // Made only when there is none yet, so an object left by an earlier test in the same process
    // is used again.
    if (!Unidades()) Crea_Unidades();
    M().hay_direccion = true;
    M().direccion.ciudad = "Monaco";
    M().direccion.region = "Monaco";
    M().direccion.calle = "Rue Colonel Bellando de Castro";
    M().direccion.numero = 5;
    M().direccion.codigo_postal = "98000";
    TGeoCode poi;
    poi.nombre_poi = "Palais de Justice";
    poi.tipo_texto = "Courthouse";
    poi.texto_extra = "Monday to Friday, 8:30 to 17:00";
    poi.distancia = 850;
    UI().ShowPage(new TPageMenuPOIDetail(*app_, poi, TGeoCode(), false), nullptr);
    Compara("pageMenuPOIDetail");
}

}  // namespace
