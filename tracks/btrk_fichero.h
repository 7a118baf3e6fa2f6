// The ".btrk" files over the binary element files' framing; Tracks_Inicia installs it.
#pragma once
#include "tracks/vol_gps.h"

IFicherosBTRK& Ficheros_BTRK_Binarios();
