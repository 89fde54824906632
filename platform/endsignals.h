// The signals that end a desktop session's programs (SIGTERM from a logout, systemd or a
// shutdown; SIGHUP when the terminal goes; SIGINT for Ctrl+C), handed to the event loop: the
// handler only writes the signal's number into a pipe the loop reads, so nothing but a write
// runs inside the handler.
#pragma once

#include <QObject>

#include <functional>
#include <string>

class QSocketNotifier;

namespace quorlet {

class TEndSignals : public QObject {
  public:
    // From here on the three signals call `onSignal` on this thread, from the event loop, once
    // per signal received. One at a time in a process; the handlers that were there before come
    // back when it goes.
    explicit TEndSignals(std::function<void(int signal)> onSignal, QObject* parent = nullptr);
    ~TEndSignals() override;
    TEndSignals(const TEndSignals&) = delete;
    TEndSignals& operator=(const TEndSignals&) = delete;

    // False when the pipe or a handler could not be set up (the signals keep their old action).
    bool Installed() const { return installed_; }

    // "SIGTERM", "SIGHUP", "SIGINT" or "signal <n>".
    static std::string Name(int signal);

  private:
    void ReadPipe();

    std::function<void(int)> onSignal_;
    QSocketNotifier* notifier_ = nullptr;
    bool installed_ = false;
};

} // namespace quorlet
