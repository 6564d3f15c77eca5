// The zoom field of the bottom bar: a single-line entry whose every text change goes to the
// board's zoom handler.
#pragma once

#include <QLineEdit>

#include <memory>
#include <mutex>
#include <string>

#include "wirkpult/Oberflaeche.hpp"

#include "Tor.hpp"

namespace wirkpult {

class Zoomfeld : public QLineEdit {
public:
    explicit Zoomfeld(QWidget* eltern = nullptr);

protected:
    // Typing over a selection is two changes, the erasure and then the insertion, so that the
    // zoom handler judges each text on its own; Enter does nothing.
    void keyPressEvent(QKeyEvent* e) override;
    // The focus goes to what lies under the pointer at the release.
    void mouseReleaseEvent(QMouseEvent* e) override;
};

// The field as the board model sees it. SetText keeps the cursor where it was, so that the
// handler's rewriting of "2" as "2.0" leaves the cursor after the 2.
class ZoomfeldAnbindung : public ZoomfeldInterface {
public:
    ZoomfeldAnbindung(Zoomfeld* feld, std::shared_ptr<Tor> tor);
    std::string Text() const override;
    void SetText(const std::string& s) override;

private:
    Zoomfeld* feld_; // touched on the GUI thread only, through the gate
    std::shared_ptr<Tor> tor_;
    mutable std::mutex sperre_;
    std::string text_; // the field's text as last seen on the GUI thread
};

} // namespace wirkpult
