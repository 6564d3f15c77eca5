// How the page's input becomes the board's: the pointer, its buttons, the wheel and the keys,
// in the terms of the page (positions in units relative to the board area, keys by place and
// name, and where a key goes), turned into the surface's events by the model's rules (the
// gesture rule, the event thread, the held keys and pointer, the zoom step of the wheel).
// Everything the browser's events become passes through this one class, on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "wirkpult/Ereignisfaden.hpp"
#include "wirkpult/Geste.hpp"
#include "wirkpult/Malflaeche.hpp"
#include "wirkpult/Oberflaeche.hpp"

namespace wirkpult::web {

class Webeingang {
public:
    // Where a key press goes: to the board (it has the keyboard focus: KeyDown, no repeats),
    // to the window's typed-key hook (nothing has the focus: repeats too), or nowhere (a
    // shortcut, Tab: only the held state).
    enum class Zustellung { Brett, Fenster, Keine };

    Webeingang(std::shared_ptr<Malflaeche> mal, std::shared_ptr<Ereignisfaden> faden);

    void Flaeche(float breite, float hoehe); // the board area in units
    // The pointer at p (units relative to the board area; fenster: in the window).
    void Bewegung(Ort p, Ort fenster);
    void Druck(Geste::Knopf k, Ort p, Ort fenster);
    void Los(Geste::Knopf k, Ort p, Ort fenster);
    // Eighths of a degree (120 a notch), positive away from the user.
    void Rad(int achtelX, int achtelY, bool shift, Ort p, Ort fenster);
    // ort: the key's place (the same at its release); name: its name.
    void TasteRunter(std::uint32_t ort, const std::string& name, bool wiederholung, Zustellung z);
    void TasteHoch(std::uint32_t ort);
    // Every held key up (the keys go elsewhere: the zoom field, another window).
    void AlleTastenLos();

private:
    bool drueber(Ort p) const;
    void schicke(const std::vector<Geste::Folge>& folgen, Ort p, Ort fenster, Geste::Knopf k);
    void melde(const std::string& name, bool unten);

    std::shared_ptr<Malflaeche> mal_;
    std::shared_ptr<Ereignisfaden> faden_;
    Masse flaeche_{400, 500};
    Geste geste_;
    unsigned knoepfe_ = 0; // the three buttons down, one bit each
    Ort letzter_;
    int radRest_ = 0; // eighths of a degree not yet a whole notch
    struct Gehalten {
        std::uint32_t ort;
        std::string name; // as the press named it
    };
    std::vector<Gehalten> gehalten_;
};

} // namespace wirkpult::web
