// The element lines of a page: what `quorv ui tree` prints, the layout tests read and a running
// program writes for the tests that tap it as a person would.
#pragma once
#include <string>
#include <vector>

class TPDAUIEngineElementPage;

// One line per element of the page, depth first: "DEPTH TAG ID X Y W H V" in screen pixels ("-" for
// an element without id, V 1 or 0); a scroll bar adds "POS MAX PAGE". With detalle every line then
// gives the name of the bitmap it shows (or "-") and, when it has one, its text in double quotes (a
// text box's value, unless it hides it behind asterisks), so
// that an element a page builds in code (a menu's icon) can be found; a list box's rows in its
// bounds follow it as "item" children, and the page's open popups follow the page at depth 1.
std::vector<std::string> Lineas_Elementos(TPDAUIEngineElementPage& pagina, bool detalle);
