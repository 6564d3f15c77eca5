// The board window: the board above the bottom bar. While none of its widgets holds the
// keyboard focus, the window itself takes the keys (the key filter, Tastatur, hands them on).
#pragma once

#include <QWidget>

#include <memory>

#include "wirkpult/Oberflaeche.hpp"

#include "Brettansicht.hpp"
#include "Eingabe.hpp"
#include "Tor.hpp"

namespace wirkpult {

class Fenster : public QWidget {
public:
    Fenster(std::shared_ptr<Tor> tor, std::shared_ptr<Umschalter> umschalter);
    // Closes the gate first, so no other thread reaches the widgets while they go.
    ~Fenster() override;

    // Whether a widget of the window holds the keyboard focus (the window itself holding it
    // stands for none).
    bool HatFokusWidget() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void fokusWeg();

    std::shared_ptr<Tor> tor_;
    std::shared_ptr<Umschalter> umschalter_;
};

// The window as the board object sees it.
class FensterAnbindung : public FensterInterface {
public:
    FensterAnbindung(Fenster* fenster, std::shared_ptr<Tor> tor, std::shared_ptr<Ansichtslage> brett);
    // Any thread; never blocks; requests between two repaints give one.
    void InhaltAuffrischen() override;

private:
    std::shared_ptr<Ansichtslage> brett_;
    std::shared_ptr<Anstoss> anstoss_;
};

} // namespace wirkpult
