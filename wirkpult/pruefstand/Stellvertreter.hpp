// The bench's stand-ins for the window's parts: the labels of the bottom bar, which keep their
// text, and the zoom field, which calls its change handler as the window's does.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "wirkpult/Oberflaeche.hpp"
#include "wirkpult/pruefstand/Bankuhr.hpp"

namespace wirkpult::bank {

// A label of the bottom bar. The time label also tells the clock when a display loop wrote it.
class BankLabel final : public LabelInterface {
public:
    BankLabel(std::string text, std::shared_ptr<Uhrwerk> uhr) : uhr_(std::move(uhr)), text_(std::move(text)) {}

    std::string Text() const override {
        std::lock_guard l(m_);
        return text_;
    }
    void SetText(const std::string& s) override {
        {
            std::lock_guard l(m_);
            text_ = s;
        }
        if (uhr_) uhr_->labelGeschrieben();
    }

private:
    std::shared_ptr<Uhrwerk> uhr_;
    mutable std::mutex m_;
    std::string text_;
};

// The zoom field: as the window's, a changed text calls the change handler before SetText returns.
class BankZoomfeld final : public ZoomfeldInterface {
public:
    std::string Text() const override {
        std::lock_guard l(m_);
        return text_;
    }
    void SetText(const std::string& s) override {
        {
            std::lock_guard l(m_);
            if (s == text_) return;
            text_ = s;
        }
        if (OnChanged) OnChanged(s);
    }

private:
    mutable std::mutex m_;
    std::string text_;
};

// The bench's hand over board cells at the zoom of one call: the pointer goes to the middle of a

} // namespace wirkpult::bank
