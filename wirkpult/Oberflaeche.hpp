// The few things the board model needs from a window toolkit, as interfaces of its own.
// The Qt layer implements them; tests use small fakes. Every operation here may be called
// from any thread and never blocks on the toolkit.
#pragma once

#include <functional>
#include <string>

namespace wirkpult {

struct Masse {
    float W = 0;
    float H = 0;
};
struct Ort {
    float X = 0;
    float Y = 0;
};

// The board picture. Refresh marks it for recomputation; any number of requests between
// two repaints give one recomputation.
class RasterInterface {
public:
    virtual ~RasterInterface() = default;
    virtual void Refresh() = 0;
    virtual Masse MinSize() const = 0;
    virtual void Move(Ort o) = 0;
    virtual Ort Position() const = 0;
    virtual void Resize(Masse m) = 0; // also requests a refresh
    virtual Masse Size() const = 0;
    virtual void Hide() = 0;
    virtual void Show() = 0;
    virtual bool Visible() const = 0;
};

// A single-line text entry with a change handler. SetText behaves as the toolkit's entry does:
// when the new text differs from the old one, OnChanged is called with it, synchronously.
class ZoomfeldInterface {
public:
    virtual ~ZoomfeldInterface() = default;
    virtual std::string Text() const = 0;
    virtual void SetText(const std::string& s) = 0;
    std::function<void(const std::string&)> OnChanged;
};

// A text label of the bottom bar.
class LabelInterface {
public:
    virtual ~LabelInterface() = default;
    virtual std::string Text() const = 0;
    virtual void SetText(const std::string& s) = 0;
};

// The board window, as far as the board object talks to it.
class FensterInterface {
public:
    virtual ~FensterInterface() = default;
    // Recompute the window's whole content at its next repaint (after a zoom change).
    virtual void InhaltAuffrischen() = 0;
};

} // namespace wirkpult
