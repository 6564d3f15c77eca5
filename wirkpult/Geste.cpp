/*
 * Turns button and movement calls into ordered event lists, with flags carried from press to
 * release deciding between tap and drag end.
 */
#include "Geste.hpp"

namespace wirkpult {

std::vector<Geste::Folge> Geste::Druck(Knopf k, bool drueber) {
    if (k == Knopf::Anderer) return {};
    // Overwritten on each press, so one off the board rules out a tap even if the release is over
    // it.
    if (k == Knopf::Primaer) primaerDrueber_ = drueber;
    if (k == Knopf::Sekundaer) sekundaerDrueber_ = drueber;
    return {Folge::Druck};
}

std::vector<Geste::Folge> Geste::Bewegung(bool gehalten) {
    if (!gehalten) return {Folge::Bewegung};
    gezogen_ = true;
    return {Folge::Bewegung, Folge::Zieh};
}

std::vector<Geste::Folge> Geste::Loslassen(Knopf k, bool drueber) {
    std::vector<Folge> f;
    if (k == Knopf::Anderer) return f;
    f.push_back(Folge::Los);
    // Copied before the reset because both the drag's end and the secondary tap test below need
    // the old value.
    const bool nachZug = gezogen_;
    gezogen_ = false;
    if (nachZug) f.push_back(Folge::ZiehEnde);
    if (k == Knopf::Primaer && primaerDrueber_ && drueber) f.push_back(Folge::Tap);
    if (!nachZug && k == Knopf::Sekundaer && sekundaerDrueber_ && drueber) f.push_back(Folge::TapSekundaer);
    // A second release without a new press then gives no tap.
    if (k == Knopf::Primaer) primaerDrueber_ = false;
    if (k == Knopf::Sekundaer) sekundaerDrueber_ = false;
    return f;
}

const char* knopfname(Geste::Knopf k) noexcept {
    switch (k) {
    case Geste::Knopf::Primaer: return "Links";
    case Geste::Knopf::Sekundaer: return "Rechts";
    case Geste::Knopf::Mitte: return "Mitte";
    case Geste::Knopf::Anderer: break;
    }
    return "";
}

} // namespace wirkpult
