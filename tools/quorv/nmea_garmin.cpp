// quorv nmea decode --protocol Garmin FILE: a recorded Garmin binary stream (packets 51 and 114,
// after any leading comment lines) through the protocol's own receive and PVT readers.
#include <iterator>

#include "comms/garmin/protocolo_garmin.h"
#include "tools/quorv/nmea_garmin.h"

int Decode_Garmin(std::istream& in, FuncionLineaFijo linea) {
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t pos = 0;
    while (pos < bytes.size() && bytes[pos] == '#') {
        const size_t fin = bytes.find('\n', pos);
        pos = fin == std::string::npos ? bytes.size() : fin + 1;
    }
    TPuertoBuffer port(bytes.substr(pos), 64);
    TErrorPr e;
    TConfigPuerto ajustes(nullptr);
    if (!port.Conecta(9600, kPuertoBuffer, 9600, e, ajustes)) return 1;
    TDatosGPSActual fijo;
    const DString tipo("PVT");
    std::string out;
    while (!port.Agotado()) {
        TPaqueteRx p;
        if (!TProtocoloGarmin::Recibe(port, p, e, 1)) continue;
        try {
            if (p.id == 114) {
                TProtocoloGarmin::Lee_PVT(TRegistroGarmin(kTipoSatelites, p.datos), fijo);
            } else if (p.id == 51) {
                TProtocoloGarmin::Lee_PVT(TRegistroGarmin(800, p.datos), fijo);
                linea(tipo, fijo, out);
            }
        } catch (TErrorPr&) {
            // A damaged record gives no line; the stream goes on.
        }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}
