// The zip back-end and the archive operations: the archive listed, its members opened in binary,
// with the read cache and as text, read whole in memory, searched, and extracted into a temporary
// folder; the target aborts when anything appears outside that folder.
#include <string>
#include <vector>

#include "base/containers/vector_templates.h"
#include "base/files/fichero_kvx.h"
#include "base/files/zip_kvx.h"
#include "base/files/zip_utils.h"
#include "fuzz/fuzz_comun.h"
#include "fuzz/zona_extraccion.h"

namespace {

constexpr int kMaxMiembros = 8;
constexpr int kMaxBytesMiembro = 1 << 20;

void Lee_Binario(const std::string& nombre, int flags) {
    TFicheroKVX f;
    DString error;
    if (!f.Abre(nombre.c_str(), flags, &error)) return;
    char b[4096];
    int leidos = 0;
    (void)f.FileSize64();
    while (leidos < kMaxBytesMiembro && f.LeeBytes(b, sizeof(b))) leidos += sizeof(b);
    // Back to the start and a few bytes there, as the readers that check a header first do.
    if (f.Posicionate64(0)) f.LeeBytes(b, 16);
    f.Posicionate64(f.FileSize64() / 2);
    f.LeeBytes(b, 1);
}

void Lee_Texto(const std::string& nombre, int flags) {
    TFicheroKVX f;
    if (!f.Abre(nombre.c_str(), flags)) return;
    f.Lee_BOM();
    DString linea;
    int lineas = 0;
    while (f.get_linea(linea) >= 0 && ++lineas < kMaxBytesMiembro) {
    }
}

void Miembro(void* contexto, const char*, const char*, int32_t tamano, const char* datos) {
    uint32_t suma = 0;
    for (int32_t i = 0; i < tamano; ++i) suma += static_cast<unsigned char>(datos[i]);
    *static_cast<uint32_t*>(contexto) += suma;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    // Each input is a new archive: the directory cache must not answer from the previous one.
    Libera_Cache_Zip();
    Inicia_Cache_Zip();
    const std::string archivo = fuzz::Escribe("a.zip", data, size);

    Vector<DString> nombres(16, 16, true);
    Lista_Zip(archivo.c_str(), nombres);
    std::vector<std::string> miembros;
    for (int i = 0; i < nombres.Num_Elem(); ++i) miembros.emplace_back(nombres[i].c_str());

    int indice = 0;
    DString nombre;
    bool carpeta = false;
    int vistos = 0;
    while (Lista_Entrada_Zip(archivo.c_str(), indice, nombre, carpeta) && vistos++ < 4 * kMaxMiembros) {
    }

    for (size_t i = 0; i < miembros.size() && i < kMaxMiembros; ++i) {
        const std::string m = archivo + "!\\" + miembros[i];
        (void)Existe_En_Zip(m.c_str());
        Lee_Binario(m, ABRE_LECTURA | ABRE_BINARIO);
        Lee_Binario(m, ABRE_LECTURA | ABRE_BINARIO | ABRE_CACHE);
        Lee_Texto(m, ABRE_LECTURA | ABRE_TEXTO);
        Lee_Texto(m, ABRE_LECTURA | ABRE_TEXTO | ABRE_CACHE);
    }

    uint32_t suma = 0;
    Recorre_Zip_Memoria(archivo.c_str(), &suma, Miembro);
    (void)Busca_Texto_En_Zip(archivo.c_str(), "xml", "gpx");
    (void)Zip_En_Cache(archivo.c_str());

    fuzz::TZonaExtraccion zona(archivo);
    zona.Vigila(miembros);
    DString error;
    Desenzipa_Todo(archivo.c_str(), zona.Destino().c_str(), &error, nullptr);
    if (!miembros.empty()) {
        Desenzipa_Fichero(archivo.c_str(), miembros[0].c_str(), (zona.Destino() + "/uno.bin").c_str(), true);
        TDesenzipaTemporal t((archivo + "!\\" + miembros[0]).c_str(), false, true, zona.Destino().c_str());
        TDesenzipaTemporal u((archivo + "!\\" + miembros.back()).c_str(), false, false,
                             zona.Destino().c_str());
    }
    zona.Comprueba();

    fuzz::Vacia();
    return 0;
}
