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
    // Shows t; the label is as wide as its text plus 24 units and 37 high.
    void Zeige(const QString& t);
    // The text shown, as given to Zeige.
    const QString& Klartext() const noexcept { return klartext_; }

protected:
    // A disabled button swallows pointer presses; a label lets them through to the bar, where
    // they take the focus away.
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    Qt::Alignment ausrichtung_;
    QString klartext_;
};

// A label as the board model sees it: SetText from any thread, handed to the GUI thread.
class SchildAnbindung : public LabelInterface {
public:
    SchildAnbindung(Schild* schild, std::shared_ptr<Tor> tor);
    std::string Text() const override;
    void SetText(const std::string& s) override;

private:
    Schild* schild_; // touched on the GUI thread only, through the gate
    std::shared_ptr<Tor> tor_;
    mutable std::mutex sperre_;
    std::string text_; // the text last set
};

} // namespace wirkpult
