// TCjtoFitxPerfil: a workspace, the set of open maps and data files and the part of the map shown,
// kept in a text file ("CJT" or "PRF", one item per line) so that the user can reopen the same set
// later: "start.cjt" at start-up, "default.cjt" and the per-mode profiles "prof.cjt".
//
// The file, item by item (lines end in "\r\n"; "VOID" stands for an empty text; a list is a line
// with its count, then one line per entry; a position is three lines, UTM easting, northing and
// zone, the zone "%02d" and the band letter, empty when both are 0):
//   1 "VOID" (an old file may hold a map name here)  2 tracks  3 elevation models  4 the version, 10
//   5 the two corners of the view rectangle          6 routes (from version 2)  7 maps (3)
//   8 texts A and B (4)  9 waypoint files (a list from version 7, a single line in versions 4 to 6)
//  10 an empty text (5)  11 list E (6)  12 text C (8)
//  13 the view mode (9); when not 0: value 1, value 2, position 1, its altitude, position 2, its altitude
//  14 list F (10)
// Names inside the application folder are written with the macro "$(QuorvGPSApp)", names inside
// the workspace's folder relative to it; reading puts both back.
#pragma once
#include "base/containers/vector_templates.h"
#include "base/files/nom_fitx.h"
#include "base/strings/dstring.h"
#include "geodesy/punto_coord.h"
#include "geodesy/rect_coord.h"

// One map of a workspace; only the name is stored in the file.
struct TFitxPerfil {
    DString nombre;
    bool activo = true;
    double factor = 1.0;
};

class TCjtoFitxPerfil {
  public:
    // The version the writer writes; files of a later version are refused.
    static constexpr int kVersion = 10;

    TCjtoFitxPerfil() = default;
    TCjtoFitxPerfil(const TCjtoFitxPerfil&) = delete;
    TCjtoFitxPerfil& operator=(const TCjtoFitxPerfil&) = delete;

    // Drops the maps and files that no longer exist (maps named "http://" or "ecwp://" stay), then
    // writes the workspace through a temporary file swapped in at the end. False with the reason.
    bool Guarda(const TStringNomFitx& fichero, DString& error);
    // Reads a workspace of any version up to kVersion; names come back absolute where the file
    // or the folder they name can be found, relative otherwise.
    bool Lee(const TStringNomFitx& fichero, DString& error);

    // Whether the name has a workspace extension ("CJT" or "PRF", case-blind).
    static bool Es_Fichero_Perfil(const TStringNomFitx& fichero);

    TStringNomFitx path;
    VectorP<TFitxPerfil> mapas{10, 10, true};
    TRectCoord rect_vista;
    bool rect_vista_valido = false;
    TPuntoCoord pos_vista1, pos_vista2;
    // 0: the view is the rectangle alone; otherwise a view mode of the viewer that also takes the
    // two positions and the two values.
    int modo_vista = 0;
    float valor_vista2 = 0, valor_vista1 = 0;
    VectorP<TStringNomFitx> tracks{10, 10, true};
    VectorP<TStringNomFitx> balizas{10, 10, true};
    VectorP<TStringNomFitx> relieves{10, 10, true};
    VectorP<TStringNomFitx> rutas{10, 10, true};
    // Kept as read and written back; the engine neither fills nor uses them.
    DString texto_a, texto_b;
    VectorP<DString> lista_e{10, 10, true};
    DString texto_c;
    VectorP<DString> lista_f{10, 10, true};
};
