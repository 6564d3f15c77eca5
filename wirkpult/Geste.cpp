#include "Geste.hpp"

#include "Malflaeche.hpp"

namespace wirkpult {

void Geste::Druck(Knopf k, bool drueber) {
    if (k == Knopf::Primaer) primaerDrueber_ = drueber;
    if (k == Knopf::Sekundaer) sekundaerDrueber_ = drueber;
}

std::vector<Geste::Folge> Geste::Bewegung(bool gehalten) {
    if (!gehalten) return {};
    gezogen_ = true;
    return {Folge::Zieh};
}

std::vector<Geste::Folge> Geste::Loslassen(Knopf k, bool drueber) {
    std::vector<Folge> f;
    if (k == Knopf::Anderer) return f;
    const bool nachZug = gezogen_;
    gezogen_ = false;
    if (nachZug) f.push_back(Folge::ZiehEnde);
    if (k == Knopf::Primaer && primaerDrueber_ && drueber) f.push_back(Folge::Tap);
    if (!nachZug && k == Knopf::Sekundaer && sekundaerDrueber_ && drueber) f.push_back(Folge::TapSekundaer);
    if (k == Knopf::Primaer) primaerDrueber_ = false;
    if (k == Knopf::Sekundaer) sekundaerDrueber_ = false;
    return f;
}

void meldeFolge(Malflaeche& mal, Geste::Folge f, const ZiehEreignis& z) {
    switch (f) {
    case Geste::Folge::Tap:
        mal.Tapped(z);
        break;
    case Geste::Folge::TapSekundaer:
        mal.TappedSecondary(z);
        break;
    case Geste::Folge::Zieh:
        mal.Dragged(z);
        break;
    case Geste::Folge::ZiehEnde:
        mal.DragEnd();
        break;
    }
}

} // namespace wirkpult
