// The writer of a vector map's address index section (versions 3 to 8) and of its POI section:
// areas with names, boxes, parents and postcodes, the city name tree, the street blocks with their
// house-number segments, and the POI records with their name tree. The map writer and the tests'
// fixtures use it; the program only reads.
//
// Values the format leaves open, as this writer sets them:
// - the reserved header words are 16 and 0, the compression kind 1;
// - trees are built by median insertion over the sorted keys, each node's equal subtree written
//   right after it, then its low and high subtrees;
// - new-style leaves (version 7 on) are packed when they hold more than one value;
// - a descriptor's bytes 8 to 15 are 1, so that no block reads as an empty one;
// - streets are ordered by their area, own names before other names, then by name, and cut into
//   blocks of at most `calles_bloque` records, never mixing areas;
// - the area tree's keys are COUNTRY#NAME in capitals with simplified accents, and, for a name of
//   several words, COUNTRY#WORD for each later word (found by its second word);
// - POI positions are packed from the south-west corner of all POIs with no shift;
// - from version 4, a street record may carry after its name's zero the house numbers that are
//   more than a number ("12b", "3/1", "12-14"): for each, uint16 segment index, uint16 fraction of
//   that segment's arc from its node (x 65535), uint8 side, then the text zero-terminated. A reader
//   that cuts the name at its zero passes over them, and a record without them is as before.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct TAreaIndice {
    std::string nombre;
    std::vector<std::string> idiomas;  // other names: more keys of the area tree, not shown
    int32_t tipo = 8;               // 0 country, 1..7 between, 8 city, above 8 a part of a city
    int32_t padre = -1;             // area index, -1 for none
    double caja[4] = {0, 0, 0, 0};  // west, south, east, north (degrees)
    std::vector<std::string> postales;
};

struct TSegmentoIndice {
    uint32_t arco = 0xFFFFFF;
    uint32_t nodo = 0;
    int16_t numeros[4] = {0, 0, 0, 0};  // side 1 first, last; side 2 first, last
};

// A house number written as a text, at a fraction of one of its street's segments.
struct TNumeroTextoIndice {
    uint16_t segmento = 0;  // index in the street's segments
    float fraccion = 0;     // 0 to 1 along the segment's arc from its node
    uint8_t lado = 1;       // 1 or 2
    std::string texto;      // as the extract writes it, "12b"
};

struct TCalleIndice {
    int32_t area = 0;  // the city (or city part) index
    int16_t prefijo = -1, sufijo = -1;
    std::string nombre;  // without prefix and suffix
    std::vector<TSegmentoIndice> segmentos;
    std::vector<TNumeroTextoIndice> textos;  // versions 4 on
    // Another name of a street of the same segments (its name in another language): written after
    // every own name of its area, so that a position's street, read from the first record that holds
    // its arc, is named by its own name.
    bool otro_nombre = false;
};

struct TPOIIndice {
    std::string nombre;
    int32_t categoria = 0;                             // 16 bits: category, subcategory
    std::vector<std::pair<int32_t, int32_t>> lugares;  // internal units, lon then lat
};

struct TIndiceEscritura {
    int32_t version = 8;
    int32_t codepage = 65001;  // of every text
    std::vector<std::string> prefijos, sufijos;
    std::vector<TAreaIndice> areas;
    std::vector<TCalleIndice> calles;
    std::u16string teclado;
    int32_t calles_bloque = 200;
    // POIs: a section is written when there is at least one, or when con_pois is set.
    std::vector<TPOIIndice> pois;
    bool con_pois = false;
    bool categorias = true;  // keys begin with the category's four hexadecimal digits
};

// The text in capitals with accents simplified, in the writer's code page, as the searches
// normalise what is typed.
std::string Clave_Indice(const std::string& texto, int32_t codepage);

// A keyboard layouts text for the map's names: base's views, each letters view given the capitals
// outside A to Z of the letters that the UTF-8 names hold, in code point order, so that every letter
// a search offers as a next character has a key. A typewriter view (rows split by spaces) takes each
// on its shortest row.
std::u16string Teclado_Nombres(const std::u16string& base, const std::vector<std::string>& nombres);

// Appends the address index section and, after it, the POI section to out. base is the absolute
// file position of out's first byte. pos_pois receives the POI section's absolute position, -1
// when none is written. False with a text for data the format cannot hold.
bool Escribe_Indice(const TIndiceEscritura& d, int64_t base, std::vector<uint8_t>& out, int32_t& pos_pois,
                    std::string& error);

// Reads a gazetteer: one record a line, fields separated by "|", "#" starting a comment.
//   prefix|TEXT                 suffix|TEXT
//   area|KIND|PARENT|NAME|W,S,E,N[|POSTCODE,...]      PARENT: an earlier area's name, or "-"
//   street|CITY|PREFIX|NAME|ARC,NODE,A1,B1,A2,B2;...  PREFIX: an index of the prefix list, or "-"
//   poi|CATEGORY|NAME|LON,LAT;...[|COUNT|STEP]        CATEGORY in hexadecimal; COUNT places from the
//                                                     first, STEP degrees apart eastwards
// The file's texts are UTF-8; they are written in codepage (65001 or 1252). False with the line.
bool Lee_Gazetteer(const std::string& texto, int32_t codepage, TIndiceEscritura& d, std::string& error);
