// The gate through which the board's other threads reach the window's widgets.
//
// Qt widgets may only be touched on the GUI thread. Work handed to the gate from that thread
// runs at once; from any other thread it is queued to the GUI thread and the caller never
// waits. Once the gate is closed (the window is gone) everything handed in is dropped, so no
// thread calls into Qt after the event loop has ended.
#pragma once

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace wirkpult {

class Tor : public std::enable_shared_from_this<Tor> {
public:
    // The calling thread becomes the GUI thread of the gate.
    static std::shared_ptr<Tor> Neu();

    bool imGuiFaden() const noexcept { return std::this_thread::get_id() == gui_; }
    bool offen() const;

    // Runs f on the GUI thread, with ziel as context (f is dropped with ziel): directly when
    // called there, queued otherwise. Nothing once the gate is closed.
    void reiche(QObject* ziel, std::function<void()> f);
    // Always queued, also from the GUI thread.
    void stelle(QObject* ziel, std::function<void()> f);

    // Closes the gate. Waits for a hand-over that is under way on another thread, so after
    // the return no other thread is inside Qt on the gate's behalf. Call it on the GUI thread.
    void schliesse();

private:
    Tor() = default;
    mutable std::mutex sperre_;
    bool offen_ = true;
    std::thread::id gui_ = std::this_thread::get_id();
};

// A coalescing request: any number of Stoesse between two runs of the GUI-thread work give
// one run. Used for the refresh requests, which may come from any thread at any rate. The
// work runs on the GUI thread with ziel as context, so it may touch ziel; the request itself
// may outlive ziel.
class Anstoss : public std::enable_shared_from_this<Anstoss> {
public:
    static std::shared_ptr<Anstoss> Neu(std::shared_ptr<Tor> tor, QObject* ziel, std::function<void()> arbeit);
    void Stosse();
    // On the GUI thread: the work of a request on its way done now, ahead of the events queued
    // before it; the queued call then finds the request taken and does nothing.
    void Jetzt();

private:
    Anstoss(std::shared_ptr<Tor> tor, QObject* ziel, std::function<void()> arbeit);
    std::shared_ptr<Tor> tor_;
    QObject* ziel_;
    std::function<void()> arbeit_;
    std::atomic<bool> anstehend_{false};
};

} // namespace wirkpult
