/*
 * Keeps one fixed list of key names and answers questions about it: whether a name is in it, which
 * names lie nearest to a wrong one, and which name a character has. The list is built at its first
 * use and only read afterwards. A wrong name is looked up among everyday words first; only without
 * a hit there is it ranked by edit distance against the whole list, and the result is quoted and
 * joined for a message. The character mapping doesn't consult the list but repeats its
 * one-character names, so the two must change together.
 */
#include "Tastenverzeichnis.hpp"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace wirkpult::tastenverzeichnis {

namespace {

std::vector<std::string> bauListe() {
    std::vector<std::string> n;
    for (char c = 'A'; c <= 'Z'; ++c) n.emplace_back(1, c);
    for (char c = '0'; c <= '9'; ++c) n.emplace_back(1, c);
    for (const char* s : {"Space", "Return", "KP_Enter", "Tab", "BackSpace", "Escape", "Insert", "Delete", "Up", "Down",
                          "Left", "Right", "Prior", "Next", "Home", "End"})
        n.emplace_back(s);
    // Appended rather than put in front ("F" + ...), which GCC 12 at -O3 takes for an overlapping
    // copy (a false -Wrestrict inside the standard library).
    for (int i = 1; i <= 12; ++i) n.push_back(std::string("F").append(std::to_string(i)));
    for (const char* s : {"LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt", "LeftSuper",
                          "RightSuper", "Menu", "PrintScreen", "CapsLock"})
        n.emplace_back(s);
    // The string_view ends before the literal's terminating zero, which a loop over the bare array
    // would add as a name.
    for (char c : std::string_view("',-./*`;+=[\\]")) n.emplace_back(1, c);
    return n;
}

// ASCII only and independent of the locale: the bytes of a UTF-8 umlaut pass unchanged.
char klein(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string klein(std::string_view s) {
    std::string k(s);
    std::transform(k.begin(), k.end(), k.begin(), [](char c) { return klein(c); });
    return k;
}

// Words people use for a key, in lower case and without blanks, hyphens and underscores
// (so "Bild auf" and "page_up" are found too).
constexpr std::pair<const char*, const char*> woerter[] = {
    {"leertaste", "Space"},
    {"leer", "Space"},
    {" ", "Space"},
    {"enter", "Return"},
    {"eingabe", "Return"},
    {"eingabetaste", "Return"},
    {"\n", "Return"},
    {"\r", "Return"},
    {"\t", "Tab"},
    {"entf", "Delete"},
    {"entfernen", "Delete"},
    {"del", "Delete"},
    {"einfg", "Insert"},
    {"einfuegen", "Insert"},
    {"ins", "Insert"},
    {"rueck", "BackSpace"},
    {"ruecktaste", "BackSpace"},
    {"esc", "Escape"},
    {"pos1", "Home"},
    {"ende", "End"},
    {"bildauf", "Prior"},
    {"bildab", "Next"},
    {"pageup", "Prior"},
    {"pagedown", "Next"},
    {"umschalt", "LeftShift"},
    {"shift", "LeftShift"},
    {"strg", "LeftControl"},
    {"ctrl", "LeftControl"},
    {"control", "LeftControl"},
    {"alt", "LeftAlt"},
    {"altgr", "RightAlt"},
    {"hoch", "Up"},
    {"oben", "Up"},
    {"runter", "Down"},
    {"unten", "Down"},
    {"links", "Left"},
    {"rechts", "Right"},
    {"druck", "PrintScreen"},
    {"feststell", "CapsLock"},
    {"super", "LeftSuper"},
    {"windows", "LeftSuper"},
};

// A single character is kept even if it is a separator; otherwise " " would become empty and miss
// its entry in woerter.
std::string ohneTrenner(std::string_view s) {
    std::string k;
    for (char c : s)
        if (s.size() == 1 || (c != ' ' && c != '-' && c != '_')) k += klein(c);
    return k;
}

// The edit distance between a and b (insertions, deletions and replacements of one character).
std::size_t abstand(std::string_view a, std::string_view b) {
    // One row of the distance table, overwritten for each character of a: zeile[j] is the distance
    // from the part of a read so far to b's first j characters.
    std::vector<std::size_t> zeile(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) zeile[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // The previous row's value one column to the left, saved before it is overwritten. For
        // "up" and "ip" the row goes 0 1 2, then 1 1 2, then 2 2 1: distance 1.
        std::size_t diagonal = zeile[0];
        zeile[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t oben = zeile[j];
            zeile[j] = std::min({oben + 1, zeile[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = oben;
        }
    }
    return zeile[b.size()];
}

} // namespace

const std::vector<std::string>& alle() {
    // Never deleted, so the reference stays valid even for threads still running while static
    // objects are destroyed.
    static const auto* const n = new std::vector<std::string>(bauListe());
    return *n;
}

// Exact, case included: "D" is found, "d" is not.
bool gibt(std::string_view name) {
    const auto& n = alle();
    return std::find(n.begin(), n.end(), name) != n.end();
}

std::vector<std::string> naechste(std::string_view name) {
    const std::string wort = ohneTrenner(name);
    for (const auto& [w, taste] : woerter)
        if (wort == w) return {taste};
    // Case costs no distance here, but separators count again: "d" gives just "D", at distance 0.
    const std::string gesucht = klein(name);
    std::vector<std::pair<std::size_t, std::string>> rang;
    for (const std::string& n : alle()) rang.emplace_back(abstand(gesucht, klein(n)), n);
    // Stable: among equally near names the list's order decides.
    std::stable_sort(rang.begin(), rang.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Only names at the smallest distance, at most three. An empty name is one insertion from
    // every one-character name, so it gives "A", "B" and "C".
    std::vector<std::string> beste;
    for (const auto& [d, n] : rang)
        if (d == rang.front().first && beste.size() < 3) beste.push_back(n);
    return beste;
}

// Letters come out in upper case, as the list has them; a blank, a control character or an umlaut
// gives nullopt.
std::optional<std::string> zeichenname(char32_t c) {
    if (c >= U'a' && c <= U'z') c = c - U'a' + U'A';
    if ((c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9')) return std::string(1, static_cast<char>(c));
    switch (c) {
    case U'\'':
    case U',':
    case U'-':
    case U'.':
    case U'/':
    case U'*':
    case U'`':
    case U';':
    case U'+':
    case U'=':
    case U'[':
    case U'\\':
    case U']': return std::string(1, static_cast<char>(c));
    default: return std::nullopt;
    }
}

std::string vorschlag(std::string_view name) {
    const std::vector<std::string> namen = naechste(name);
    std::string s;
    for (std::size_t i = 0; i < namen.size(); ++i) {
        // Three names read "A", "B" oder "C"; a single one stands alone.
        if (i > 0) s += i + 1 == namen.size() ? " oder " : ", ";
        s += '"' + namen[i] + '"';
    }
    return s;
}

} // namespace wirkpult::tastenverzeichnis
