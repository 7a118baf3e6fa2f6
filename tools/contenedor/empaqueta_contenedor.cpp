// Writes a multi-file container (compiled skins, test packs): the header, the members in the order
// given, then the index.
//
//   empaqueta_contenedor OUTPUT MEMBER[=FILE]...
//
// A member given without "=FILE" is the file of that name, stored under its file name.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "base/files/archivo_multiple.h"

namespace {

// offset is where the member's own record starts, not its data; tamano counts the data bytes
// alone.
struct TMiembro {
    std::string nombre;
    std::string fichero;
    int64_t offset = 0;
    int64_t tamano = 0;
};

void Pon_U16(std::ostream& o, uint16_t v) {
    char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
    o.write(b, 2);
}
void Pon_U32(std::ostream& o, uint32_t v) {
    char b[4];
    for (int i = 0; i < 4; ++i) b[i] = static_cast<char>(v >> (8 * i));
    o.write(b, 4);
}
void Pon_I64(std::ostream& o, int64_t v) {
    uint64_t u = static_cast<uint64_t>(v);
    char b[8];
    for (int i = 0; i < 8; ++i) b[i] = static_cast<char>(u >> (8 * i));
    o.write(b, 8);
}

// Cuts at either kind of slash. A path ending in one yields an empty name, which main refuses.
std::string Hoja(const std::string& ruta) {
    size_t p = ruta.find_last_of("/\\");
    return p == std::string::npos ? ruta : ruta.substr(p + 1);
}

// The reader finds members without regard to case: two names that differ only so are one.
std::string Clave(const std::string& s) {
    std::string k(s);
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF.
    for (char& c : k) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return k;
}

int Falla(const std::string& texto) {
    std::fprintf(stderr, "empaqueta_contenedor: %s\n", texto.c_str());
    return 1;
}

}  // namespace

// Arguments are all checked before the output is opened, so a bad or repeated name leaves an
// existing file untouched. With no members the result is a header and an empty index.
int main(int argc, char** argv) {
    if (argc < 2) return Falla("usage: empaqueta_contenedor OUTPUT MEMBER[=FILE]...");
    std::vector<TMiembro> miembros;
    std::set<std::string> claves;
    for (int i = 2; i < argc; ++i) {
        std::string a(argv[i]);
        TMiembro m;
        // The first "=" splits the argument: "a=b=c" stores file "b=c" as member "a".
        size_t igual = a.find('=');
        if (igual == std::string::npos) {
            m.fichero = a;
            m.nombre = Hoja(a);
        } else {
            m.nombre = a.substr(0, igual);
            m.fichero = a.substr(igual + 1);
        }
        // The index keeps name lengths in 16 bits, hence the upper limit.
        if (m.nombre.empty() || m.nombre.size() > 0xFFFF) return Falla("bad member name: " + a);
        if (!claves.insert(Clave(m.nombre)).second) return Falla("member given twice: " + m.nombre);
        miembros.push_back(m);
    }

    std::ofstream o(argv[1], std::ios::binary | std::ios::trunc);
    if (!o) return Falla(std::string("cannot create ") + argv[1]);
    std::string magic(MAGIC_ARCHIVO_MULTIPLE);
    // Pads with zeros or cuts, so that the magic fills its fixed length.
    magic.resize(LONG_MAGIC_ARCHIVO_MULTIPLE, '\0');
    o.write(magic.data(), LONG_MAGIC_ARCHIVO_MULTIPLE);
    Pon_U32(o, VERSION_ARCHIVO_MULTIPLE);
    const std::streamoff pos_indice = o.tellp();
    Pon_I64(o, 0);  // the index offset, known at the end

    std::vector<char> buf(1 << 16);
    for (TMiembro& m : miembros) {
        // Opening at the end lets tellg give the size before the rewind.
        std::ifstream f(m.fichero, std::ios::binary | std::ios::ate);
        if (!f) return Falla("cannot read " + m.fichero);
        m.tamano = static_cast<int64_t>(f.tellg());
        f.seekg(0);
        // Taken before the record is written. A member "a.txt" of 10 bytes uses 8 + 4 + 5 + 10 =
        // 27 bytes, with its data starting 17 past this offset.
        m.offset = static_cast<int64_t>(o.tellp());
        Pon_I64(o, m.tamano);
        Pon_U32(o, static_cast<uint32_t>(m.nombre.size()));
        o.write(m.nombre.data(), static_cast<std::streamsize>(m.nombre.size()));
        // Copies in pieces of at most 65536 bytes: 100000 bytes go as 65536 and 34464. An empty
        // member skips the loop, and a file that shrinks meanwhile fails the read.
        for (int64_t hecho = 0; hecho < m.tamano;) {
            std::streamsize n = static_cast<std::streamsize>(std::min<int64_t>(m.tamano - hecho, buf.size()));
            if (!f.read(buf.data(), n)) return Falla("cannot read " + m.fichero);
            o.write(buf.data(), n);
            hecho += n;
        }
    }

    const int64_t indice = static_cast<int64_t>(o.tellp());
    Pon_U32(o, MARCA_INDICE_ARCHIVO_MULTIPLE);
    Pon_U32(o, static_cast<uint32_t>(miembros.size()));
    for (const TMiembro& m : miembros) {
        // Names here have a 16-bit length and a closing zero that it does not count, unlike the
        // 32-bit length in the member records.
        Pon_U16(o, static_cast<uint16_t>(m.nombre.size()));
        o.write(m.nombre.data(), static_cast<std::streamsize>(m.nombre.size()));
        o.put('\0');
        Pon_I64(o, m.offset);
        Pon_I64(o, m.tamano);
    }
    // Returns to the eight bytes reserved in the header, now that the index position is known.
    o.seekp(pos_indice);
    Pon_I64(o, indice);
    o.close();
    // Stream errors persist, so this one test after close covers the earlier writes as well as the
    // last flush.
    if (!o) return Falla(std::string("cannot write ") + argv[1]);
    return 0;
}
