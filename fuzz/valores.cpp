// Typed-file values: the input is a file read as a run of typed values, tokens and lines, in text or
// binary mode, through every back-end (C stream, system calls, the read cache, a member window of a
// plain file as containers use it, a zip member, the memory file). What was read is written to a
// memory file in the same mode and read again: integers, booleans and (in binary) strings and the
// bits of floating values must come back unchanged. Dates read are shown, as the program shows them.
//
// Byte 0 chooses the back-end, byte 1 the mode and where the cycle of reads starts; the rest is the
// file.
#include <cstdlib>
#include <cstring>
#include <string>
#include <variant>
#include <vector>

#include "base/containers/vector_templates.h"
#include "base/dates/temps.h"
#include "base/files/fichero_kvx.h"
#include "base/files/fichero_kvx_datos.h"
#include "base/files/zip_kvx.h"
#include "base/files/zip_utils.h"
#include "fuzz/fuzz_comun.h"

namespace {

constexpr int kPasos = 2048;
constexpr int kOperaciones = 18;

// One value read and what the second reading must give.
struct TValor {
    int op = 0;
    int64_t entero = 0;
    std::string bytes;
};

void Muestra(const TTemps& t) {
    DString s;
    t.Hora_Str(s);
    t.Fecha_Str(s);
    t.Fecha_Hora_Str(s);
    TFicheroKVXdatos m(ABRE_ESCRITURA | ABRE_TEXTO, 64);
    m << t;
}

template <class T>
bool Lee_Entero(TFicheroKVX& f, int64_t& v) {
    T x{};
    f >> x;
    v = static_cast<int64_t>(x);
    return true;
}

template <class T>
std::string Bits(T x) {
    std::string s(sizeof(T), '\0');
    std::memcpy(s.data(), &x, sizeof(T));
    return s;
}

// One read of the cycle; the value is kept when the operation gives one to compare.
void Lee_Uno(TFicheroKVX& f, int op, bool binario, std::vector<TValor>* valores) {
    TValor v;
    v.op = op;
    bool guarda = false;
    switch (op) {
        case 0:
            guarda = Lee_Entero<int32_t>(f, v.entero);
            break;
        case 1:
            guarda = Lee_Entero<uint16_t>(f, v.entero);
            break;
        case 2:
            guarda = Lee_Entero<int16_t>(f, v.entero);
            break;
        case 3:
            guarda = Lee_Entero<uint32_t>(f, v.entero);
            break;
        case 4:
            guarda = Lee_Entero<int64_t>(f, v.entero);
            break;
        case 5:
            guarda = Lee_Entero<bool>(f, v.entero);
            break;
        case 6: {
            double d = 0;
            f >> d;
            v.bytes = Bits(d);
            guarda = binario;
            break;
        }
        case 7: {
            float d = 0;
            f >> d;
            v.bytes = Bits(d);
            guarda = binario;
            break;
        }
        case 8: {
            DString s;
            f >> s;
            v.bytes = s.c_str();
            // A binary string's bytes behind a zero are not compared: the text ends there.
            guarda = binario;
            break;
        }
        case 9: {
            TTemps t;
            f >> t;
            Muestra(t);
            break;
        }
        case 10: {
            TDifTemps t;
            f >> t;
            break;
        }
        case 11: {
            char c = 0;
            unsigned char u = 0;
            f >> c >> u;
            break;
        }
        case 12: {
            DString s;
            f.get_linea(s, op & 1 ? 0 : 40);
            break;
        }
        case 13: {
            DString s;
            f.get_linea_CR(s);
            break;
        }
        case 14: {
            DString s;
            f.Lee_Str_Hasta(s, ',');
            break;
        }
        case 15: {
            DString s;
            char hallado = 0;
            f.Lee_Str_Hasta_alguno(s, ";:\n", hallado);
            break;
        }
        case 16: {
            f.Skip(" \t\r\n");
            char c = f.fgetc();
            if (c) f.Unget(c);
            break;
        }
        case 17: {
            char b[7];
            f.LeeBytes(b, sizeof(b));
            break;
        }
    }
    if (guarda && valores) valores->push_back(v);
}

void Escribe_Valor(TFicheroKVX& m, const TValor& v) {
    switch (v.op) {
        case 0:
            m << static_cast<int32_t>(v.entero);
            break;
        case 1:
            m << static_cast<uint16_t>(v.entero);
            break;
        case 2:
            m << static_cast<int16_t>(v.entero);
            break;
        case 3:
            m << static_cast<uint32_t>(v.entero);
            break;
        case 4:
            m << v.entero;
            break;
        case 5:
            m << (v.entero != 0);
            break;
        case 6: {
            double d;
            std::memcpy(&d, v.bytes.data(), sizeof d);
            m << d;
            break;
        }
        case 7: {
            float d;
            std::memcpy(&d, v.bytes.data(), sizeof d);
            m << d;
            break;
        }
        case 8:
            m << v.bytes.c_str();
            break;
    }
}

void Compara(std::vector<TValor>& valores, int flags) {
    TFicheroKVXdatos m(ABRE_ESCRITURA | (flags & (ABRE_TEXTO | ABRE_BINARIO)), 256);
    for (const TValor& v : valores) Escribe_Valor(m, v);
    int longitud = 0;
    char* datos = m.Cierra_Retornando_Ptr(longitud);
    TFicheroKVXdatos r(ABRE_LECTURA | (flags & (ABRE_TEXTO | ABRE_BINARIO)), datos, longitud);
    std::vector<TValor> otra;
    for (const TValor& v : valores) Lee_Uno(r, v.op, (flags & ABRE_BINARIO) != 0, &otra);
    for (size_t i = 0; i < valores.size(); ++i) {
        if (otra[i].entero != valores[i].entero || otra[i].bytes != valores[i].bytes) {
            std::fprintf(stderr, "value %zu (operation %d) written and read again differs\n", i,
                         valores[i].op);
            std::abort();
        }
    }
    delete[] datos;
}

void Lee_Valores(TFicheroKVX& f, int flags, int inicio) {
    const bool binario = (flags & ABRE_BINARIO) != 0;
    if (!binario) f.Lee_BOM();
    std::vector<TValor> valores;
    for (int k = 0; k < kPasos && !f.eof(); ++k) Lee_Uno(f, (inicio + k) % kOperaciones, binario, &valores);
    if (!f.Error_Lectura()) Compara(valores, flags);
    // The rest at once, from the start, as the readers of small files do.
    if (f.Posicionate64(0)) {
        DString todo;
        f.Lee_Todo_Str(todo);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    fuzz::TLectorBytes l(data, size);
    const int backend = l.Byte() % 6;
    const uint8_t modo = l.Byte();
    int flags = ABRE_LECTURA | ((modo & 1) ? ABRE_BINARIO : ABRE_TEXTO);
    if (modo & 2) flags |= ABRE_VERSION;
    const int inicio = (modo >> 2) % kOperaciones;
    const uint8_t* contenido = l.Resto();
    const size_t n = l.Queda();
    if (n >= (1u << 30)) return 0;

    if (backend == 5) {
        TFicheroKVXdatos m(flags, contenido, static_cast<int>(n));
        Lee_Valores(m, flags, inicio);
    } else {
        std::string nombre = fuzz::Escribe("v.dat", contenido, n);
        int64_t ventana = 0;
        if (backend == 1) flags |= ABRE_SISTEMA;
        if (backend == 2) flags |= ABRE_CACHE;
        if (backend == 3) ventana = n / 3 + 1;
        if (backend == 4) {
            Libera_Cache_Zip();
            Inicia_Cache_Zip();
            Vector<DString> miembros, fuentes;
            miembros.Anyade(DString("v.dat"));
            fuentes.Anyade(DString(nombre.c_str()));
            const std::string zip = fuzz::Ruta("v.zip");
            if (!Enzipa_Ficheros(zip.c_str(), miembros, fuentes)) std::abort();
            nombre = zip + "!\\v.dat";
        }
        TFicheroKVX f;
        if (f.Abre(nombre.c_str(), flags)) {
            if (ventana > 0 && static_cast<size_t>(ventana) <= n) {
                // A member window as a container gives it: the bytes behind a header of its own.
                f.SetOffsets(ventana, static_cast<int64_t>(n) - ventana);
                f.Posicionate64(0);
            }
            Lee_Valores(f, flags, inicio);
        }
    }
    fuzz::Vacia();
    return 0;
}
