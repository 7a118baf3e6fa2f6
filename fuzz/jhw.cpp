// The live-tracking service's answers to its client: one answer given to the login, then to a poll
// (with its retries and a renewed session), whose words are read into records.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/services/servicios.h"
#include "comms/online/envio_mlp.h"
#include "comms/online/protocolo_jhw.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > static_cast<size_t>(kMaxRespuestaMLP)) return 0;
    static const bool preparado = [] {
        Config_EscribeString("GPRS", "JHW_Host", "http://jhw.invalid");
        return true;
    }();
    (void)preparado;
    const std::string respuesta(reinterpret_cast<const char*>(data), size);
    TProtocolo_JHW p;
    p.Pon_Transporte([&](const char*, const char*, DString& r, DString&, TContextoComm&) {
        r = respuesta.c_str();
        return true;
    });
    TInformeComm ctx;
    DString error;
    p.Login(error, ctx);
    DString texto;
    std::vector<DString> palabras;
    if (p.Consulta("http://jhw.invalid/gete.php", "sid=x&fecha=0&channel=", texto, palabras, ctx, error)) {
        TListaDatosGPS l;
        p.Interpreta(palabras, l, error);
    }
    return 0;
}
