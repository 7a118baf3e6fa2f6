// HTTP answers as they arrive on the socket path, in pieces whose sizes the input's first byte
// picks, and the header readers over the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "comms/web/cliente_http.h"
#include "comms/web/respuesta_http.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 20)) return 0;
    int trozo = 1 + data[0];
    const char* p = reinterpret_cast<const char*>(data + 1);
    int n = static_cast<int>(size - 1);
    int64_t cuerpo = 0;
    TLectorRespuestaHTTP lector([&](const char*, int k, DString*) {
        cuerpo += k;
        return true;
    });
    DString error;
    bool ok = true;
    for (int i = 0; i < n && ok && !lector.Completa(); i += trozo)
        ok = lector.Anyade(p + i, n - i < trozo ? n - i : trozo, &error);
    if (ok && !lector.Completa()) lector.Cierre(&error);
    std::string texto(p, static_cast<size_t>(n));
    const char* c = texto.c_str();
    (void)TClienteHTTP::Lee_Codigo_Estado(c);
    (void)TClienteHTTP::Lee_Nombre_Fichero(c);
    (void)TClienteHTTP::Lee_Tipo_Contenido(c);
    (void)TClienteHTTP::Lee_Longitud_Contenido(c);
    (void)TClienteHTTP::URL_Para_Registro(c);
    return 0;
}
