// The login page's parameter text and the password's "/pwd=" form: any text is cut into fields
// without reading past its end, and any password (up to its first NUL) comes back whole from its
// encoded form, which holds no blank and no field marker, even when a reader cuts it at a blank.
#include <cstdint>
#include <cstring>
#include <string>

#include "app/dialogs/page_login.h"
#include "comms/online/proveedores.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string entrada(reinterpret_cast<const char*>(data), size);
    const DString texto(entrada.c_str());
    const TParametrosLogin p = Lee_Parametros_Login(texto);
    if (p.valido && (p.servicio.IsEmpty() || p.comanda < 0)) __builtin_trap();

    const DString codificado = Codifica_Pwd(texto);
    const char* c = codificado.c_str();
    if (std::strchr(c, ' ') || std::strstr(c, "!@") || std::strstr(c, "#@#")) __builtin_trap();
    if (std::strcmp(Decodifica_Pwd(codificado).c_str(), texto.c_str()) != 0) __builtin_trap();
    DString orden = "/pwd=";
    orden << codificado << " /fitx=" << p.fichero << "!@";
    if (std::strcmp(Decodifica_Pwd(orden.GetParam("/pwd=", " ")).c_str(), texto.c_str()) != 0 && !texto.IsEmpty())
        __builtin_trap();
    (void)Decodifica_Pwd(texto);
    (void)Enmascara_Pwd(orden.c_str());
    return 0;
}
