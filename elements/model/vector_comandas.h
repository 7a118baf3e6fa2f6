// The menu under construction that an element's context menu fills: the command lists of the
// settings' menus.
#pragma once
#include "settings/menus/vector_comandas.h"
