// The names of the keys the window delivers to the keyboard listeners, as plain data: the test
// bench refuses any other name, and for a wrong one it finds those the writer probably meant.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wirkpult::tastenverzeichnis {

// Every name the window can deliver, in the order of the README's list.
const std::vector<std::string>& alle();

// Whether the window ever delivers name (exactly so written: "Space", never "space").
bool gibt(std::string_view name);

// The real names closest to name, best first, at most three: a word a German or English
// writer would use for a key ("Leertaste", "Enter", "Strg") gives the key's name; a name in
// the wrong case gives the right one; anything else the names at the smallest edit distance,
// with case ignored.
std::vector<std::string> naechste(std::string_view name);

// The name of a key by the character it produces without modifiers under the active layout,
// as the window layers name the keys that have no fixed place: a letter (either case) is its
// capital, a digit itself, the punctuation keys of the list their character; none for others.
std::optional<std::string> zeichenname(char32_t c);

// The nearest real names as a learner's message gives them: "\"Space\"", or "\"A\", \"B\"
// oder \"C\"".
std::string vorschlag(std::string_view name);

} // namespace wirkpult::tastenverzeichnis
