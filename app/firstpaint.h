// The start shows the main window before it builds the other windows.
#pragma once

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace quorlet {

// Shows `window` and runs the event loop until its first paint has reached the screen (or a
// short time has passed), handling no keyboard or mouse input: what the player does meanwhile
// waits for the caller's own event loop.
void ShowAndAwaitFirstPaint(QWidget* window);

// From the main window's first paint to the end of the start, while the player may already
// type and click on it: the start's messages (ShowMessageBox) wait, for a box would block the
// main window and its keys and clicks would be lost. End() takes the window manager's focus
// first (a key handled before it would miss its shortcut), then shows the messages, with no game
// clock running behind them, and hands on what the player did on `window` meanwhile, in order,
// once they are answered: a click made as the window appeared must not start a game behind a
// box. What reaches the window while a box opens, before it is in front, is handed on with it.
// Without messages the input is handed on at once; without End() the messages are dropped.
class TStartupMessageHold {
  public:
    // `window`, when given, is the one the player types and clicks on (else what the player did
    // before End() is handled before the messages show).
    explicit TStartupMessageHold(QWidget* window = nullptr);
    ~TStartupMessageHold();
    TStartupMessageHold(const TStartupMessageHold&) = delete;
    TStartupMessageHold& operator=(const TStartupMessageHold&) = delete;

    // `stillOpen` tells whether the main window is still there once the input has been handed
    // on: a player who closed it meanwhile gets no message (one hidden by the boss key does).
    void End(const std::function<bool()>& stillOpen);

  private:
    QWidget* window_;
    std::function<void(const std::string&)> show_;
    std::vector<std::string> held_;
    bool ended_ = false;
};

} // namespace quorlet
