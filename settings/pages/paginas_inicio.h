// Start and release of the settings parts that sit above the element model: the field definitions
// of "properties.cxml" installed as the elements' definitions hook.
#pragma once

void Paginas_Ajustes_Inicia();
void Paginas_Ajustes_Libera();
