// The time-zone table "timezones.dat" in the program folder: the list of zones and their fields,
// the user's zone read by number, and the zone offset computed from it. Byte 0 is the zone number
// the settings hold, byte 1 the summer-time setting; the rest is the table.
#include <string>

#include "base/containers/vector_templates.h"
#include "base/dates/temps.h"
#include "base/dates/zona_horaria.h"
#include "base/services/servicios.h"
#include "fuzz/fuzz_comun.h"
#include "platform/zona_horaria.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    fuzz::TLectorBytes l(data, size);
    const int zona = l.Byte();
    const bool verano = l.Byte() & 1;
    fuzz::Escribe(NOMBRE_FICHERO_ZONAS, l.Resto(), l.Queda());
    Config_EscribeInt(SECCION_TIEMPO_REAL, CLAVE_ZONA_ID, zona % 8);
    Config_EscribeBool(SECCION_TIEMPO_REAL, CLAVE_ZONA_AUTO_VERANO, verano);

    Vector<TTimeZonesKVX> lista;
    if (Lee_Lista_Zonas(lista)) {
        for (int i = 0; i < lista.Num_Elem(); ++i) {
            const TTimeZonesKVX& z = lista[i];
            DString nombre = z.Nombre();
            (void)z.Bias();
            (void)z.Bias_Verano();
            (void)z.Fecha_Estandar();
            (void)z.Fecha_Verano();
        }
    }
    uint8_t registro[kTamRegistroZona];
    (void)Lee_Zona_Actual(registro);
    DString error;
    Inicia_Zona_Horaria(&error);
    Actualiza_Diferencia_Horaria();
    Aplica_Horario_Verano();
    TTemps ahora;
    ahora.Set_Ahora();
    DString s;
    ahora.Fecha_Hora_Str(s);
    // The next input starts from the host's zone and empty settings.
    plat::Zona_Horaria_Del_Sistema();
    Config_Memoria_Vacia();
    Set_Diferencia_Horaria(0);
    fuzz::Vacia();
    return 0;
}
