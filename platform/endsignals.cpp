/*
 * Delivers SIGTERM, SIGHUP and SIGINT to the Qt event loop through a self-pipe. The handler writes
 * the signal number as one byte into a non-blocking socket pair. A QSocketNotifier on the read end
 * then calls ReadPipe, which passes each byte to onSignal_. There is only one watch per process,
 * and the destructor puts back the previous handlers before closing both ends.
 */
#include "platform/endsignals.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <iterator>
#include <string>
#include <utility>

namespace quorlet {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The pipe's write end for the handler; -1 while no watch is installed.
std::atomic<int> gWriteEnd{-1};
int gReadEnd = -1;
// Indexed in parallel with kSignals, so the destructor restores each signal's own previous action.
struct sigaction gPrevious[sizeof kSignals / sizeof kSignals[0]];

static_assert(std::atomic<int>::is_always_lock_free, "the handler reads the write end without a lock");

// Does nothing but a write, and saves errno so the interrupted code sees its own value afterwards.
extern "C" void WriteSignal(int signal) {
    const int saved = errno;
    const int fd = gWriteEnd.load(std::memory_order_relaxed);
    const unsigned char byte = static_cast<unsigned char>(signal);
    if (fd >= 0 && ::write(fd, &byte, 1) < 0) {
        // A full pipe drops the byte: the loop has bytes enough to read already.
    }
    errno = saved;
}

} // namespace

TEndSignals::TEndSignals(std::function<void(int)> onSignal, QObject* parent)
    : QObject(parent), onSignal_(std::move(onSignal)) {
    // A second object returns here with notifier_ null, so its destructor does nothing.
    if (gWriteEnd.load() >= 0) return; // one watch per process
    int fds[2];
    // Non-blocking, so a full buffer makes the handler's write fail instead of blocking, and
    // ReadPipe's loop ends once the pipe is empty.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, fds) != 0) return;
    gReadEnd = fds[0];
    gWriteEnd.store(fds[1]);
    notifier_ = new QSocketNotifier(gReadEnd, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { ReadPipe(); });
    installed_ = true;
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        struct sigaction action {};
        action.sa_handler = WriteSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        // If any sigaction fails, installed_ is false, but handlers set earlier stay in place.
        if (::sigaction(kSignals[i], &action, &gPrevious[i]) != 0) installed_ = false;
    }
}

TEndSignals::~TEndSignals() {
    if (!notifier_) return;
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &gPrevious[i], nullptr);
    delete notifier_;
    // The write end is swapped out for -1 before it is closed, so a late signal finds no
    // descriptor to write to.
    const int writeEnd = gWriteEnd.exchange(-1);
    ::close(writeEnd);
    ::close(gReadEnd);
    gReadEnd = -1;
}

void TEndSignals::ReadPipe() {
    unsigned char bytes[64];
    ssize_t n;
    while ((n = ::read(gReadEnd, bytes, sizeof bytes)) > 0)
        for (ssize_t i = 0; i < n; ++i)
            if (onSignal_) onSignal_(bytes[i]);
}

// Other numbers give, for example, "signal 10".
std::string TEndSignals::Name(int signal) {
    switch (signal) {
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    case SIGINT: return "SIGINT";
    default: return "signal " + std::to_string(signal);
    }
}

} // namespace quorlet
