// Shapes placed with the mouse: a routine's call waits for the placing, the surface's input
// feeds it (Platzierung has the gesture's rules) and shows it as it goes.
#include "wirkpult/Kreis.hpp"
#include "wirkpult/Linie.hpp"
#include "wirkpult/Punkt.hpp"
#include "wirkpult/Rechteck.hpp"
#include "wirkpult/Text.hpp"
#include "wirkpult/flaeche/Aufruf.hpp"
#include "wirkpult/flaeche/Formindex.hpp"
#include "wirkpult/flaeche/Innen.hpp"
#include "wirkpult/flaeche/Platzierung.hpp"
#include "wirkpult/flaeche/Wache.hpp"

namespace wirkpult {

using namespace flaeche;

void Malflaeche::Innen::platzWeiter(Wache& w) {
    const Bereich vorher = vorschau_;
    ++stand_;
    if (platz_->Fertig()) {
        const std::shared_ptr<Geo> form = platz_->Form();
        const bool passte = indexPasst();
        m.Objekte.push_back(form);
        if (passte) {
            plaetzeObjekte_.push_back(index_->fuege(form, rahmen(*form)));
        }
        platz_.reset(); // the waiting call holds the placing and takes the shape from it
        platzWartet_.store(false);
        platzWecker_.notify_all();
        vorschau_ = rahmen(*form);
    } else {
        const Geo* g = platz_->Vorschau();
        vorschau_ = g ? rahmen(*g) : Bereich{};
    }
    // Shown whatever the drawing switch says: the user has to see what they place. (With
    // drawing off the index is out of date, and the whole picture is rebuilt from everything
    // recorded.)
    bereichNeu(w, vorher.mit(vorschau_), true);
    if (!platz_) vorschau_ = Bereich{};
    w.lass();
    auffrischen();
}

template <class T>
std::shared_ptr<T> Malflaeche::Innen::platziere(Platzart art, const char* op) {
    if (eingabeTiefe > 0) {
        melde(std::string("Platzieren:") + op,
              std::string(op) + " in einem Tasten- oder Maus-Empfaenger gibt nullptr: die Form wartet auf die "
                                "Maus, deren Eingabe erst nach diesem Empfaenger kommt. Ruf sie in lauf auf.");
        return nullptr;
    }
    auto p = std::make_shared<Platzierung>(art);
    Wache w(*this, op);
    if (!w) return nullptr;
    platzWecker_.wait(w.sperre(), [&] { return !platz_; }); // one placing at a time
    platz_ = p;
    platzWartet_.store(true);
    platzWecker_.wait(w.sperre(), [&] { return p->Fertig(); });
    return std::static_pointer_cast<T>(p->Form());
}

bool Malflaeche::WartetAufPlatzierung() const { return innen_->platzWartet_.load(); }

std::shared_ptr<Punkt> Malflaeche::NeuerPunktInteraktiv() {
    return innen_->platziere<Punkt>(Platzart::Punkt, "NeuerPunktInteraktiv");
}

std::shared_ptr<Linie> Malflaeche::NeueLinieInteraktiv() {
    return innen_->platziere<Linie>(Platzart::Linie, "NeueLinieInteraktiv");
}

std::shared_ptr<Kreis> Malflaeche::NeuerKreisInteraktiv() {
    return innen_->platziere<Kreis>(Platzart::Kreis, "NeuerKreisInteraktiv");
}

std::shared_ptr<Rechteck> Malflaeche::NeuesRechteckInteraktiv() {
    return innen_->platziere<Rechteck>(Platzart::Rechteck, "NeuesRechteckInteraktiv");
}

std::shared_ptr<Text> Malflaeche::NeuerTextInteraktiv() {
    return innen_->platziere<Text>(Platzart::Text, "NeuerTextInteraktiv");
}

} // namespace wirkpult
