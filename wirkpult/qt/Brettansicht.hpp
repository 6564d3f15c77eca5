// The board widget: shows the surface's picture and tells the board's way in (Eingang) of the
// pointer and the wheel over it.
#pragma once

#include <QImage>
#include <QRegion>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "wirkpult/Bildrechnung.hpp"
#include "wirkpult/Eingang.hpp"
#include "wirkpult/Malflaeche.hpp"
#include "wirkpult/flaeche/Innen.hpp"
#include "wirkpult/Oberflaeche.hpp"

#include "Eingabe.hpp"
#include "Tor.hpp"

namespace wirkpult {

// What other threads may touch of the board widget; it outlives the widget.
struct Ansichtslage {
    std::atomic<bool> verlangt{true}; // the picture is to be computed anew
    std::atomic<bool> ganz{true};     // ... all of it, not only where cells changed
    std::shared_ptr<Anstoss> anstoss; // one queued repaint for any number of requests

    mutable std::mutex sperre; // for the geometry below, as last seen on the GUI thread
    Masse groesse;
    Ort ort;
    bool sichtbar = false;

    // Marks the picture for computation where the surface's cells changed (Auffrischen) or
    // everywhere (AllesAuffrischen: a new zoom, a new size), and asks for a repaint. Any thread;
    // never blocks.
    void Auffrischen() {
        verlangt.store(true);
        if (anstoss) anstoss->Stosse();
    }
    void AllesAuffrischen() {
        ganz.store(true);
        Auffrischen();
    }
};

class Brettansicht : public QWidget {
public:
    Brettansicht(std::shared_ptr<Malflaeche> mal, std::shared_ptr<Tor> tor, std::shared_ptr<Eingang> eingang,
                 std::shared_ptr<Umschalter> umschalter, QWidget* eltern = nullptr);
    // The window's keys, which tell whether a Tab on the board repeats.
    void KenneTastatur(std::shared_ptr<Tastatur> t) { tastatur_ = std::move(t); }

    const std::shared_ptr<Ansichtslage>& Lage() const noexcept { return lage_; }
    // How often the picture has been computed so far.
    std::uint64_t Berechnungen() const noexcept { return berechnungen_.load(); }
    // The picture last computed, as it is painted (GUI thread only).
    const QImage& Bild() const noexcept { return bild_; }
    // For tests: called on the GUI thread after each computation of the picture from a new
    // moment of the surface, with the picture that the paints show from then on and the zoom
    // it was computed at. A picture recomputed from the moment taken before (the surface was
    // busy and a new size asked for all pixels) is not reported: it shows nothing new.
    void BeobachteBilder(std::function<void(const QImage&, float)> f) { beobachter_ = std::move(f); }

    QSize sizeHint() const override { return {static_cast<int>(Breite), static_cast<int>(Hoehe)}; }
    QSize minimumSizeHint() const override { return {1, 1}; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    // Computes the picture, all of it or where the cells changed; the part of the widget that
    // then differs from what the paint in progress shows (outside zeigt) is asked to repaint, or
    // with sofort repainted and sent to the window system at once.
    void berechne(int breite, int hoehe, qreal dpr, bool ganz, const QRegion& zeigt, bool sofort = false);
    // A refresh request on the GUI thread: repaint where the cells changed, or everything.
    void aktualisiere();
    // The widget's rectangle that device pixels p cover.
    QRect rechteckVon(const Bildrechnung::Pixel& p, qreal dpr) const;
    void merkeGeometrie();
    bool drueber(QPointF p) const;

    std::shared_ptr<Malflaeche> mal_;
    std::shared_ptr<Tor> tor_;
    std::shared_ptr<Eingang> eingang_; // GUI thread only
    std::shared_ptr<Umschalter> umschalter_;
    std::shared_ptr<Tastatur> tastatur_;
    std::shared_ptr<Ansichtslage> lage_;

    std::atomic<std::uint64_t> berechnungen_{0};
    Bildrechnung rechnung_; // the snapshot of each recomputation and the plans for the image
    QImage bild_;
    float bildZoom_ = 0;    // the zoom bild_ was computed at
    bool synchron_ = false; // rechnung_ holds all cells: later snapshots take the changes alone
    bool gemalt_ = false;   // a first picture has been painted
    // Since when refresh requests wait for an input handler to finish, and whether a look after
    // the patience is due (aktualisiere).
    std::optional<std::chrono::steady_clock::time_point> wartetSeit_;
    bool nachschau_ = false;
    std::function<void(const QImage&, float)> beobachter_;
};

// The surface's raster: the board widget, reached through the window's gate. Answers from the
// geometry last seen, so it never waits for the GUI thread.
class AnsichtRaster : public RasterInterface {
public:
    AnsichtRaster(Brettansicht* brett, std::shared_ptr<Tor> tor)
        : brett_(brett), tor_(std::move(tor)), lage_(brett->Lage()) {}
    void Refresh() override { lage_->Auffrischen(); }
    Masse MinSize() const override { return {1, 1}; }
    void Move(Ort o) override;
    Ort Position() const override;
    void Resize(Masse m) override;
    Masse Size() const override;
    void Hide() override;
    void Show() override;
    bool Visible() const override;

private:
    Brettansicht* brett_; // touched on the GUI thread only, through the gate
    std::shared_ptr<Tor> tor_;
    std::shared_ptr<Ansichtslage> lage_;
};

// A coordinate in units as a whole number of units for Qt: rounded half up, NaN as 0, and
// held within Qt's widget range, so that any float has a defined result.
int ganzeEinheiten(float v) noexcept;

// A size in units as device pixels: times the pixel ratio, rounded half up (Qt's widget
// range keeps the product far inside int).
int geraetepunkte(int einheiten, qreal dpr) noexcept;

} // namespace wirkpult
