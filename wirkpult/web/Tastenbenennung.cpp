#include "Tastenbenennung.hpp"

#include <array>
#include <cstdint>
#include <utility>

#include "wirkpult/Tastenverzeichnis.hpp"

namespace wirkpult::web {

namespace {

using Paar = std::pair<std::string_view, std::string_view>;

// The keys named by their place.
constexpr std::array lagenamen{
    Paar{"Escape", "Escape"},
    Paar{"Enter", "Return"},
    Paar{"NumpadEnter", "KP_Enter"},
    Paar{"Tab", "Tab"},
    Paar{"Backspace", "BackSpace"},
    Paar{"Insert", "Insert"},
    Paar{"Delete", "Delete"},
    Paar{"ArrowUp", "Up"},
    Paar{"ArrowDown", "Down"},
    Paar{"ArrowLeft", "Left"},
    Paar{"ArrowRight", "Right"},
    Paar{"PageUp", "Prior"},
    Paar{"PageDown", "Next"},
    Paar{"Home", "Home"},
    Paar{"End", "End"},
    Paar{"Space", "Space"},
    Paar{"ShiftLeft", "LeftShift"},
    Paar{"ShiftRight", "RightShift"},
    Paar{"ControlLeft", "LeftControl"},
    Paar{"ControlRight", "RightControl"},
    Paar{"AltLeft", "LeftAlt"},
    Paar{"AltRight", "RightAlt"},
    Paar{"MetaLeft", "LeftSuper"},
    Paar{"MetaRight", "RightSuper"},
    Paar{"OSLeft", "LeftSuper"},
    Paar{"OSRight", "RightSuper"},
    Paar{"ContextMenu", "Menu"},
    Paar{"PrintScreen", "PrintScreen"},
    Paar{"CapsLock", "CapsLock"},
};

// What the other keys give on a US keyboard, for a key whose character is unknown.
constexpr std::array usZeichen{
    Paar{"Minus", "-"},       Paar{"Equal", "="},          Paar{"BracketLeft", "["},  Paar{"BracketRight", "]"},
    Paar{"Backslash", "\\"},  Paar{"Semicolon", ";"},      Paar{"Quote", "'"},        Paar{"Backquote", "`"},
    Paar{"Comma", ","},       Paar{"Period", "."},         Paar{"Slash", "/"},        Paar{"NumpadMultiply", "*"},
    Paar{"NumpadAdd", "+"},   Paar{"NumpadSubtract", "-"}, Paar{"NumpadDivide", "/"}, Paar{"NumpadDecimal", "."},
    Paar{"NumpadEqual", "="},
};

template <std::size_t N>
std::optional<std::string_view> suche(const std::array<Paar, N>& tafel, std::string_view code) {
    for (const auto& [c, n] : tafel)
        if (c == code) return n;
    return std::nullopt;
}

bool beginntMit(std::string_view s, std::string_view vorn) { return s.substr(0, vorn.size()) == vorn; }

// "F1" .. "F12"; F13 and above have no name.
std::optional<std::string> funktionstaste(std::string_view code) {
    if (code.size() < 2 || code.size() > 3 || code[0] != 'F') return std::nullopt;
    int n = 0;
    for (char c : code.substr(1)) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n < 1 || n > 12 || code[1] == '0') return std::nullopt;
    return std::string(code);
}

} // namespace

std::optional<std::string> tastenname(std::string_view code, char32_t zeichen) {
    if (auto n = suche(lagenamen, code)) return std::string(*n);
    if (auto f = funktionstaste(code)) return f;
    // The digits of both blocks by their place: Shift+1 is still "1", and so is keypad 1
    // whatever Num Lock.
    for (std::string_view vorn : {std::string_view("Digit"), std::string_view("Numpad")}) {
        if (beginntMit(code, vorn) && code.size() == vorn.size() + 1 && code.back() >= '0' && code.back() <= '9')
            return std::string(1, code.back());
    }
    if (zeichen != 0) return tastenverzeichnis::zeichenname(zeichen);
    // No character known: the key's place on a US keyboard.
    if (beginntMit(code, "Key") && code.size() == 4 && code[3] >= 'A' && code[3] <= 'Z') return std::string(1, code[3]);
    if (auto z = suche(usZeichen, code)) return std::string(*z);
    return std::nullopt;
}

unsigned tastenort(std::string_view code) noexcept {
    // FNV-1a over the code's bytes: two places never share a code, and a clash of two of the
    // few hundred codes in 32 bits would only join their held states.
    std::uint32_t h = 2166136261u;
    for (unsigned char c : code) h = (h ^ c) * 16777619u;
    return h;
}

} // namespace wirkpult::web
