// The editors' cancel: without a change the page closes with 0; after one the user is asked first
// (the application's non-modal yes/no box) and a yes closes it.
#pragma once

class TZelnorApp;
class TPDAUIEngine;
class TPDAUIEngineElement;
class TPDAUIEngineElementBox;
class TPDAUIEngineElementPage;
class TPDAUIEngineCommand;
class TPDAUIEngineXml;
class TFicheroKVX;

// Handles "cancel", "showCancelAdvice" and "showCancelAdviceEnd"; false for any other command.
bool Cancela_Editor(TPDAUIEngineElementPage& pagina, TZelnorApp& app, TPDAUIEngineCommand& c,
                    bool modificado);

// The parts a row editor (the key page, the toolbar editor) binds at load: the box its rows go into,
// the hidden row template they are cloned from, and OK.
struct TPartesEditor {
    TPDAUIEngineElementBox* filas = nullptr;
    TPDAUIEngineElement* plantilla = nullptr;
    TPDAUIEngineElement* ok = nullptr;
};

// Loads a row editor: from the XML node or compiled stream when one is given, as any page (false,
// nothing bound); otherwise from its layout, named after the page, with its parts bound and the
// template hidden. A layout without them is a skin the editor cannot run on: the program ends.
bool Carga_Editor(TPDAUIEngineElementPage& pagina, TPDAUIEngine* e, TPDAUIEngineElementPage* p,
                  TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo, TFicheroKVX* flujo, const char* layout,
                  const char* filas, const char* plantilla, TPartesEditor& partes);
