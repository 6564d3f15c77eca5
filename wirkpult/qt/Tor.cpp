#include "Tor.hpp"

#include <QMetaObject>

namespace wirkpult {

std::shared_ptr<Tor> Tor::Neu() { return std::shared_ptr<Tor>(new Tor); }

bool Tor::offen() const {
    std::lock_guard l(sperre_);
    return offen_;
}

void Tor::reiche(QObject* ziel, std::function<void()> f) {
    if (imGuiFaden()) {
        // The gate is only ever closed on this thread, so it cannot close while f runs; f may
        // hand in more work itself (a text change that triggers the next one).
        if (offen()) f();
        return;
    }
    stelle(ziel, std::move(f));
}

void Tor::stelle(QObject* ziel, std::function<void()> f) {
    std::lock_guard l(sperre_);
    if (!offen_) return;
    // The lock is held across the posting: closing waits for it, and Qt's event posting never
    // waits for the GUI thread.
    QMetaObject::invokeMethod(
        ziel,
        [tor = shared_from_this(), f = std::move(f)] {
            if (tor->offen()) f();
        },
        Qt::QueuedConnection);
}

void Tor::schliesse() {
    std::lock_guard l(sperre_);
    offen_ = false;
}

std::shared_ptr<Anstoss> Anstoss::Neu(std::shared_ptr<Tor> tor, QObject* ziel, std::function<void()> arbeit) {
    return std::shared_ptr<Anstoss>(new Anstoss(std::move(tor), ziel, std::move(arbeit)));
}

Anstoss::Anstoss(std::shared_ptr<Tor> tor, QObject* ziel, std::function<void()> arbeit)
    : tor_(std::move(tor)), ziel_(ziel), arbeit_(std::move(arbeit)) {}

void Anstoss::Stosse() {
    if (anstehend_.exchange(true)) return; // one is on its way and will see this request
    tor_->stelle(ziel_, [selbst = shared_from_this()] { selbst->Jetzt(); });
}

void Anstoss::Jetzt() {
    // Cleared before the work, so a request made while it runs posts a new one.
    if (tor_->offen() && anstehend_.exchange(false)) arbeit_();
}

} // namespace wirkpult
