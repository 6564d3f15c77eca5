// The labels of the bottom bar: disabled push buttons that show a text and never take the
// focus or a tap.
#pragma once

#include <QPushButton>

#include <memory>
#include <mutex>
#include <string>

#include "wirkpult/Oberflaeche.hpp"

#include "Tor.hpp"

namespace wirkpult {

class Schild : public QPushButton {
public:
    // ausrichtung: Qt::AlignLeft (text 12 units from the left edge) or Qt::AlignHCenter.
    Schild(const QString& text, Qt::Alignment ausrichtung, QWidget* eltern = nullptr);
    // Shows t: the label wants to be as wide as its text plus 24 units, and is 37 high.
    void Zeige(const QString& t);
    // The text shown, as given to Zeige.
    const QString& Klartext() const noexcept { return klartext_; }
    // The label never asks for more than this width as its minimum: a longer text is cut
    // short with "…" (and is the tooltip, up to a length), so a text never widens the window.
    // No limit (the default): the label keeps the width of its text.
    void SetzeHoechstbreite(int b);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    // A disabled button swallows pointer presses; a label lets them through to the bar, where
    // they take the focus away.
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    Qt::Alignment ausrichtung_;
    QString klartext_;
    QString anzeige_; // the part of the text that can ever be seen
    int textbreite_ = 0;
    int hoechstbreite_ = QWIDGETSIZE_MAX;
};

// A label as the board model sees it: SetText from any thread. The GUI thread shows the latest
// text, once per repaint however often it was set; an unchanged text goes nowhere.
class SchildAnbindung : public LabelInterface {
public:
    SchildAnbindung(Schild* schild, std::shared_ptr<Tor> tor);
    std::string Text() const override;
    void SetText(const std::string& s) override;

private:
    struct Stand {
        std::mutex sperre;
        std::string text; // the text last set
    };
    Schild* schild_; // touched on the GUI thread only, through the gate
    std::shared_ptr<Tor> tor_;
    std::shared_ptr<Stand> stand_;
    std::shared_ptr<Anstoss> anstoss_;
};

} // namespace wirkpult
