// TPDAUIEngineKeysManager: between the window's key messages and the pages. It remaps keys, follows
// every key from press to release, tells short presses from long ones, turns key gestures into
// command texts from the user-editable key-definition file ("keysDefinitions": keyReplace and
// keyDefinition elements), and otherwise hands the key to the focused element of the top page.
#pragma once
#include "base/containers/vector_templates.h"
#include "base/strings/dstring.h"

class TPDAUIEngine;
class TPDAUIEngineElement;
class TPDAUIEngineElementPage;

// One keyReplace: the code "from" is used as "to".
struct TKeyReplace {
    int from = 0;
    int to = 0;
    DString comments;
};

// Gesture kinds of a key definition ("when").
enum : int {
    kKeyPress = 0,        // "press": the key has just gone down
    kKeyPressed = 1,      // "pressed": while down, at every evaluation
    kKeyShortPressed = 2, // "shortpressed": released within the long-press time, nothing fired yet
    kKeyLongPressed = 3,  // "longpressed": down longer than the long-press time, nothing fired yet
    kKeyUnpress = 4,      // "unpress": released
    kKeyTwoKeysPress = 5, // "twokeyspress": key and key2 both down, nothing fired for either
};

// One keyDefinition.
struct TKeyDefinition {
    int key = 0;
    int key2 = 0;
    int when = kKeyUnpress;
    DString onlyInPages;  // "*", or page names each followed by a comma
    DString command;      // empty: never fires
    DString commandAux;
    bool break_ = false;  // "break": no later definition is looked at once this one fires
    bool editable = false;
    DString comments;
    DString title;
};

// A key that is down.
struct TKeyPressed {
    int key = 0;
    unsigned downTime = 0;
    unsigned lastCommandTime = 0;  // 0: nothing fired for this press yet
    int phase = 0;                 // 0 just pressed, 1 held, 4 released
    bool swallowed = false;        // later characters and the release do not go to elements
};

class TPDAUIEngineKeysManager {
  public:
    // A press held longer than this is long.
    static constexpr unsigned kLongPressMs = 650;

    explicit TPDAUIEngineKeysManager(TPDAUIEngine* engine) : engine_(engine) {}
    virtual ~TPDAUIEngineKeysManager() = default;
    TPDAUIEngineKeysManager(const TPDAUIEngineKeysManager&) = delete;
    TPDAUIEngineKeysManager& operator=(const TPDAUIEngineKeysManager&) = delete;

    // Reads a key-definition file; false when it cannot be opened (the lists then stay).
    bool Load(const char* fichero);
    // Writes the lists as a key-definition file; false when it cannot be created.
    bool Save(const char* fichero);

    // Key events; the code is translated in place. True when consumed.
    virtual bool OnKeyDown(int* key);
    virtual bool OnChar(int* caracter);
    virtual bool OnKeyUp(int* key);
    // Evaluates every definition against the keys that are down (the tick calls it); true when at
    // least one fired.
    virtual bool CheckLongPress();
    // The replacement table, then the screen rotation for the arrow keys.
    void TranslateKey(int* key);
    TKeyPressed* FindPressed(int key);
    // Whether the manager saw the key (as translated) go down and not yet up.
    virtual bool IsPressed(int key) { return FindPressed(key) != nullptr; }
    TPDAUIEngine* Engine() const { return engine_; }

    // The texts of the gesture kinds; null outside 0 to 5.
    static const char* WhenText(int when);

    VectorP<TKeyReplace> replaces{10, 10, true};
    VectorP<TKeyDefinition> definitions{10, 10, true};
    VectorP<TKeyPressed> pressed{10, 10, true};
    bool controlDown = false;
    bool shiftDown = false;

  private:
    TPDAUIEngineElementPage* Pagina();
    bool Bloqueado() const;
    TPDAUIEngine* engine_;
};
