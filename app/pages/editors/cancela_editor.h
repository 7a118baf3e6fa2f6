// The editors' cancel: without a change the page closes with 0; after one the user is asked first
// (the application's non-modal yes/no box) and a yes closes it.
#pragma once

class TZelnorApp;
class TPDAUIEngineElementPage;
class TPDAUIEngineCommand;

// Handles "cancel", "showCancelAdvice" and "showCancelAdviceEnd"; false for any other command.
bool Cancela_Editor(TPDAUIEngineElementPage& pagina, TZelnorApp& app, TPDAUIEngineCommand& c,
                    bool modificado);
