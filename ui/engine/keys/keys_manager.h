// TPDAUIEngineKeysManager: the hardware keys as the engine hands them on. The key definitions and
// their commands are not here yet: the manager consumes no key and holds no pressed key.
#pragma once

class TPDAUIEngine;

class TPDAUIEngineKeysManager {
  public:
    explicit TPDAUIEngineKeysManager(TPDAUIEngine* engine) : engine_(engine) {}
    virtual ~TPDAUIEngineKeysManager() = default;
    // Whether the key or character was consumed.
    virtual bool OnKeyDown(int key) {
        (void)key;
        return false;
    }
    virtual bool OnChar(int caracter) {
        (void)caracter;
        return false;
    }
    virtual bool OnKeyUp(int key) {
        (void)key;
        return false;
    }
    // A key held long enough raises its long-press command (the tick asks).
    virtual void CheckLongPress() {}
    // Whether the manager saw the key go down and not yet up.
    virtual bool IsPressed(int key) {
        (void)key;
        return false;
    }
    TPDAUIEngine* Engine() const { return engine_; }

  private:
    TPDAUIEngine* engine_;
};
