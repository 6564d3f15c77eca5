#include "Meldung.hpp"

#include <cstdio>
#include <mutex>
#include <set>

namespace wirkpult {

namespace {

// Never destroyed: a message may come from a thread that runs on while the process ends.
struct Meldestelle {
    std::mutex m;
    std::set<std::string, std::less<>> gegeben;
    std::function<void(const std::string&)> ziel;
};

Meldestelle& meldestelle() {
    static Meldestelle* const s = new Meldestelle;
    return *s;
}

} // namespace

void melde(std::string_view art, std::string_view text) {
    auto& s = meldestelle();
    std::lock_guard l(s.m);
    if (s.gegeben.contains(art)) return;
    s.gegeben.emplace(art);
    std::string zeile = "wirkpult: ";
    zeile += text;
    if (s.ziel) {
        s.ziel(zeile);
        return;
    }
    zeile += '\n';
    // One write of the whole line, so that lines from several threads do not interleave.
    std::fwrite(zeile.data(), 1, zeile.size(), stderr);
    std::fflush(stderr);
}

std::string nachrichtVon(std::exception_ptr e) {
    if (!e) return "unbekannt";
    try {
        std::rethrow_exception(std::move(e));
    } catch (const std::exception& x) {
        // A learner's own exception class may answer what() with nullptr.
        const char* was = x.what();
        return was ? was : "(ohne Text: what() gab nullptr)";
    } catch (...) {
    }
    return "unbekannt";
}

void leiteMeldungenUm(std::function<void(const std::string&)> ziel) {
    auto& s = meldestelle();
    std::lock_guard l(s.m);
    s.ziel = std::move(ziel);
    s.gegeben.clear();
}

} // namespace wirkpult
