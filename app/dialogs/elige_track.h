// The choice among the tracks a receiver lists, for a transfer's report record (its Elige_Track): a
// list page on the window thread whose answer is a track number, -1 for all of them, or -2 to give
// up. The communications thread waits for the answer.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/strings/dstring.h"
#include "ui/elements/page/page.h"

class TPDAUIEngineElementListBox;
class TVectorTracksDisp;
class TZelnorApp;

class TPageEligeTrack : public TPDAUIEngineElementPage {
  public:
    // Row 0 is "all the tracks"; row i + 1 is the receiver's track i.
    TPageEligeTrack(TZelnorApp& app, std::vector<DString> nombres,
                    std::shared_ptr<std::atomic<int32_t>> respuesta);
    // A page closed without an answer gives up, so that the waiting transfer ends.
    ~TPageEligeTrack() override;
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    void OnCommand(TPDAUIEngineCommand& c) override;

  private:
    void Responde(int32_t valor, int cierre);

    TZelnorApp& app_;
    std::vector<DString> nombres_;
    std::shared_ptr<std::atomic<int32_t>> respuesta_;
    TPDAUIEngineElementListBox* lstItems_ = nullptr;
    bool respondida_ = false;
};

// The application's Elige_Track: copies the list during the call and shows the page on the window
// thread; without a window it gives up at once.
void Elige_Track_App(const TVectorTracksDisp& lista, std::shared_ptr<std::atomic<int32_t>> respuesta);
