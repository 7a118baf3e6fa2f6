// The folders of a folder list as they are used, for reports such as the start-up summary.
#pragma once
#include "base/strings/dstring.h"

class TConfig;
class TConfigDirectorios;

// Each folder of the list with its leading path macro expanded, ";" between them.
DString Carpetas_Usadas(TConfig& config, TConfigDirectorios& lista);
