// The application's user-control factory: the class for a "usercontrol/STEM" tag, from one table;
// null for a tag the application has no class for.
#pragma once

class TPDAUIEngineElement;
class TZelnorApp;

TPDAUIEngineElement* CreateUserControl(TZelnorApp& app, const char* tag);
// The form the UI engine's callback table takes; usuario is the application.
TPDAUIEngineElement* Crea_Control_Usuario_App(void* usuario, const char* tag);
