// How the surface calls user code and answers a learner's mistakes: its input handlers, the
// listeners and receivers they call, the shapes it hands back.
#pragma once

#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

#include "wirkpult/Verschiebbar.hpp"
#include "wirkpult/flaeche/Innen.hpp"

namespace wirkpult {
namespace flaeche {

// How deep the calling thread is in the surface's input handlers. A listener or receiver runs
// inside one, and a placing started from there would wait for input that its own thread has
// to deliver.
extern thread_local int eingabeTiefe;

struct ImEingang {
    ImEingang() { ++eingabeTiefe; }
    ~ImEingang() { --eingabeTiefe; }
    ImEingang(const ImEingang&) = delete;
    ImEingang& operator=(const ImEingang&) = delete;
};

// The message for an operation called with nullptr.
void meldeNull(const char* op);

// The span of the outermost input handler on the calling thread, told to the surface.
class Eingabespanne {
public:
    explicit Eingabespanne(Malflaeche::Innen& m) : m_(eingabeTiefe == 1 ? &m : nullptr) {
        if (m_) m_->eingabeBeginnt();
    }
    ~Eingabespanne() {
        if (m_) m_->eingabeEndet();
    }
    Eingabespanne(const Eingabespanne&) = delete;
    Eingabespanne& operator=(const Eingabespanne&) = delete;

private:
    Malflaeche::Innen* m_;
};

// Runs an input handler's body. An exception from a shape's own operations (a learner's Geo)
// ends the handler; it is reported, and the input goes on with the next event.
template <class F>
void alsEingabe(Malflaeche::Innen& m, F&& f) {
    ImEingang im;
    Eingabespanne spanne(m);
    try {
        f();
    } catch (...) {
        m.meldeAusnahme("einer Form", std::current_exception());
    }
}

// Calls a listener or receiver. An exception it throws is reported under its name, and the
// call then counts as refused.
template <class F>
bool ruf(const Malflaeche::Innen& m, const char* wo, F&& f) {
    Aufpasser::Ruf aufgepasst(m.aufpasser_, wo);
    try {
        if constexpr (std::is_void_v<decltype(f())>) {
            f();
            return true;
        } else {
            return f();
        }
    } catch (...) {
        m.meldeAusnahme(wo, std::current_exception());
        return false;
    }
}

// Hands the shape back once it is on the board.
template <class T>
std::shared_ptr<T> gelegt(std::shared_ptr<T> form, bool ok) {
    return ok ? std::move(form) : nullptr;
}

// An entry of the clickable list that can take part in the pointer's routing.
inline bool gueltig(const std::shared_ptr<Verschiebbar>& v) { return v && v->Objekt && v->Empfaenger; }

} // namespace flaeche
} // namespace wirkpult
