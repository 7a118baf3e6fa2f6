// Start and release of the base library's global objects, in one explicit order.
#pragma once

// Records the calling thread as the user-interface thread and makes the global objects serve.
void Base_Inicia();
// Releases the global objects (the string pool among them); strings work on with plain allocation.
void Base_Libera();
