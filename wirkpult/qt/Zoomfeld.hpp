// The zoom field of the bottom bar: a single-line entry whose every text change goes to the
// board's zoom handler.
#pragma once

#include <QLineEdit>
#include <QMenu>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "wirkpult/Oberflaeche.hpp"

#include "Tor.hpp"

namespace wirkpult {

// Typing or pasting over a selection is two changes, the erasure and then the insertion at
// the selection's start, so that the zoom handler judges each text on its own; that holds for
// every way of pasting (the keys, the context menu). After an edit that the handler rejected
// (the text is what it was before), the cursor stands where it stood before the edit. Enter
// does nothing.
class Zoomfeld : public QLineEdit {
public:
    explicit Zoomfeld(QWidget* eltern = nullptr);
    // The context menu, as a right click opens it (the caller owns it).
    QMenu* Menue();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    // The focus goes to what lies under the pointer at the release.
    void mouseReleaseEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    // Pastes the clipboard, over the selection in two changes.
    void einfuegen();
    // Runs an edit; when the text is what it was before, the cursor goes back to where it was.
    template <class F>
    void bearbeite(F&& f);

    std::uint64_t aenderungen_ = 0; // the field's text changes so far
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
