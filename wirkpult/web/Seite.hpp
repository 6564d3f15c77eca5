// The board window as a web page: the board a canvas, the bottom bar page elements (the time
// label, the text label, "Zoom:", the zoom field). The page's main thread owns them: it paints
// the canvas and sets the elements' texts; the other threads hand their requests over to it
// and never wait for it. (seite.js builds the elements and hears their events.)
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "wirkpult/Bildrechnung.hpp"
#include "wirkpult/Malflaeche.hpp"
#include "wirkpult/Oberflaeche.hpp"

namespace wirkpult::web {

// Runs f on the page's main thread, later: from another thread as soon as the main thread is
// free, from the main thread itself after the running event. Never blocks.
void imHauptfaden(std::function<void()> f);
bool istHauptfaden();

// One pending run of f on the main thread for any number of requests made before it runs.
class Anstoss {
public:
    explicit Anstoss(std::function<void()> f) : f_(std::move(f)) {}
    void Stosse() {
        if (faellig_.exchange(true)) return;
        imHauptfaden([this] {
            faellig_.store(false);
            f_();
        });
    }

private:
    std::function<void()> f_;
    std::atomic<bool> faellig_{false};
};

// The canvas: the surface's picture, pixel for pixel as the render rule gives it, computed in
// bulk (Bildrechnung) on the main thread after refresh requests. The canvas holds one device
// pixel per unit.
class Brettansicht {
public:
    explicit Brettansicht(std::shared_ptr<Malflaeche> mal);
    Brettansicht(const Brettansicht&) = delete;
    Brettansicht& operator=(const Brettansicht&) = delete;

    // Any thread; never blocks. Where cells changed, or (Alles) everywhere: a new zoom or size.
    void Auffrischen();
    void AllesAuffrischen();

    // The board area in units, as last set (any thread).
    Masse Groesse() const;
    Ort Lage() const;
    bool Sichtbar() const;
    void SetzeGroesse(Masse m);
    void SetzeLage(Ort o);
    void SetzeSichtbar(bool an);

private:
    void male(); // main thread
    // The pixels of teil into the canvas.
    void zeige(const Bildrechnung::Pixel& teil);

    std::shared_ptr<Malflaeche> mal_;
    Anstoss anstoss_;
    std::atomic<bool> verlangt_{true};
    std::atomic<bool> ganz_{true};

    mutable std::mutex sperre_; // the geometry
    Masse groesse_{400, 500};
    Ort lage_{4, 4};
    bool sichtbar_ = true;

    // Main thread only.
    Bildrechnung rechnung_;
    std::vector<std::uint32_t> bild_;
    int breite_ = 0, hoehe_ = 0; // of bild_ and the canvas
    float bildZoom_ = 0;
    bool synchron_ = false; // rechnung_ holds all cells: later snapshots take the changes alone
    bool gemalt_ = false;
};

class AnsichtRaster : public RasterInterface {
public:
    explicit AnsichtRaster(std::shared_ptr<Brettansicht> b) : b_(std::move(b)) {}
    void Refresh() override { b_->Auffrischen(); }
    Masse MinSize() const override { return {1, 1}; }
    void Move(Ort o) override { b_->SetzeLage(o); }
    Ort Position() const override { return b_->Lage(); }
    void Resize(Masse m) override { b_->SetzeGroesse(m); }
    Masse Size() const override { return b_->Groesse(); }
    void Hide() override { b_->SetzeSichtbar(false); }
    void Show() override { b_->SetzeSichtbar(true); }
    bool Visible() const override { return b_->Sichtbar(); }

private:
    std::shared_ptr<Brettansicht> b_;
};

// A label of the bar (welches: 0 the time label, 1 the text label). SetText from any thread;
// the main thread shows the latest text once however often it was set.
class SchildAnbindung : public LabelInterface {
public:
    SchildAnbindung(int welches, std::string anfang);
    std::string Text() const override;
    void SetText(const std::string& s) override;

private:
    void zeige(); // main thread
    int welches_;
    mutable std::mutex sperre_;
    std::string text_;
    Anstoss anstoss_;
};

// The zoom field. SetText behaves as the desktop's field: on the main thread at once, and a
// text that differs from the field's calls OnChanged with it before SetText returns; the
// cursor stays where it was (at most at the end).
class ZoomfeldAnbindung : public ZoomfeldInterface {
public:
    std::string Text() const override;
    void SetText(const std::string& s) override;
    // The field's text changed (typing, on the main thread, or SetText).
    void Geaendert(const std::string& s);

private:
    mutable std::mutex sperre_;
    std::string text_;
};

class FensterAnbindung : public FensterInterface {
public:
    explicit FensterAnbindung(std::shared_ptr<Brettansicht> b) : b_(std::move(b)) {}
    void InhaltAuffrischen() override { b_->AllesAuffrischen(); }

private:
    std::shared_ptr<Brettansicht> b_;
};

} // namespace wirkpult::web
