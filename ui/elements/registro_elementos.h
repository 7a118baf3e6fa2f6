// The element library's classes in the process-wide element factory, by layout tag. The harness and
// the application's start-up call it once before any layout is read; each family of widgets adds
// its own tags here.
#pragma once

void RegistraElementosUI();
