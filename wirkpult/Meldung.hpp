// What the library tells a learner who made a mistake: one German line on standard error,
// "wirkpult: ...", once per kind of mistake, so that a loop repeating it does not flood the
// console.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace wirkpult {

// Writes "wirkpult: " + text and a line end to standard error, the first time a message of
// this kind is given in the process; later ones of the same kind are dropped. Any thread.
void melde(std::string_view art, std::string_view text);

// The message of an exception: what() of a std::exception ("(ohne Text: what() gab nullptr)"
// where that is nullptr), "unbekannt" for anything else.
std::string nachrichtVon(std::exception_ptr e);

// Where the messages go instead of standard error (tests); an empty function restores it.
// Also forgets which kinds were given, so each kind is told once more.
void leiteMeldungenUm(std::function<void(const std::string& zeile)> ziel);

} // namespace wirkpult
