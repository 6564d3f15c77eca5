// Small stand-ins for the toolkit and for user code, shared by the model tests.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "wirkpult/Malflaeche.hpp"
#include "wirkpult/Punkt.hpp"
#include "wirkpult/Verschiebbar.hpp"

namespace attrappe {

// Counts refresh requests.
struct Raster : wirkpult::RasterInterface {
    std::atomic<int> auffrischungen{0};
    void Refresh() override { ++auffrischungen; }
    wirkpult::Masse MinSize() const override { return {1, 1}; }
    void Move(wirkpult::Ort) override {}
    wirkpult::Ort Position() const override { return {}; }
    void Resize(wirkpult::Masse) override { ++auffrischungen; }
    wirkpult::Masse Size() const override { return {400, 500}; }
    void Hide() override {}
    void Show() override {}
    bool Visible() const override { return true; }
};

// A label that keeps the last text set; safe from any thread, like the window's.
struct Schild : wirkpult::LabelInterface {
    mutable std::mutex m;
    std::string text;
    explicit Schild(std::string anfang = {}) : text(std::move(anfang)) {}
    std::string Text() const override {
        std::lock_guard l(m);
        return text;
    }
    void SetText(const std::string& s) override {
        std::lock_guard l(m);
        text = s;
    }
};

// Records every key it hears.
struct Hoerer : wirkpult::TastaturInterface {
    std::vector<std::string> tasten;
    void TasteGedrueckt(const std::string& name) override { tasten.push_back(name); }
};

// A filled rectangular hit area of w x h cells from its corner; draws its corner cell.
struct Feld : wirkpult::Punkt {
    std::int64_t w, h;
    Feld(std::int64_t x, std::int64_t y, std::int64_t w_, std::int64_t h_) : Punkt(x, y), w(w_), h(h_) {}
    bool IstEnthalten(std::int64_t x, std::int64_t y) const override {
        return x >= X && x < X + w && y >= Y && y < Y + h;
    }
};

// Records receiver calls as "Angeklickt name x y" and answers as told.
struct Empfaenger : wirkpult::MausInterface {
    std::vector<std::string> anrufe;
    bool angeklickt = true, losgelassen = true, verschoben = true;

    bool MitMausAngeklickt(const std::string& n, std::int64_t x, std::int64_t y) override {
        return merke("Angeklickt", n, x, y), angeklickt;
    }
    bool MitMausLosgelassen(const std::string& n, std::int64_t x, std::int64_t y) override {
        return merke("Losgelassen", n, x, y), losgelassen;
    }
    bool MitMausVerschoben(const std::string& n, std::int64_t x, std::int64_t y) override {
        return merke("Verschoben", n, x, y), verschoben;
    }

private:
    void merke(const char* was, const std::string& n, std::int64_t x, std::int64_t y) {
        anrufe.push_back(std::string(was) + " " + n + " " + std::to_string(x) + " " + std::to_string(y));
    }
};

} // namespace attrappe
