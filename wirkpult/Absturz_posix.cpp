// The crash report on POSIX systems: a handler for the crash signals (a bad pointer, a bad
// instruction or division, abort) and one for std::terminate (an exception that nothing
// catches). Absturz_win.cpp is the Windows half.
//
// The signal handler keeps to async-signal-safe calls as far as a report can: everything it
// needs is made at the start (the symbolizer's state, the program's address range, the
// handlers, a signal stack per thread of the library's), its text is built in static buffers
// and written with write(2), the symbolizer reads with mmap and never mallocs. One report per
// process: a second crashing thread waits for the first one's end; a crash inside the report
// itself, and a report that takes longer than a few seconds (a lock it meets is held for ever),
// write the message without its place. Then the handler from before this one gets the signal
// (the default one: the process ends as the signal says, status 128 + its number in a shell).
#include "Absturz.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <iterator>
#include <mutex>
#include <signal.h>
#include <string>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>
#if __has_include(<link.h>)
#include <link.h>
#define WIRKPULT_PROGRAMMBEREICH 1
#endif

#include "Meldung.hpp"

namespace wirkpult::absturz {

namespace {

// ---- what is made at the start ------------------------------------------------------------------

constexpr int signale[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
struct sigaction vorherige[std::size(signale)];

// The program's own code: from the lowest to past the highest of its loaded segments.
std::uintptr_t programmVon = 0, programmBis = 0;

bool imProgramm(std::uintptr_t pc) { return pc >= programmVon && pc < programmBis; }

#if WIRKPULT_PROGRAMMBEREICH
int merkeProgramm(dl_phdr_info* info, std::size_t, void*) {
    // The first module is the program itself.
    std::uintptr_t von = UINTPTR_MAX, bis = 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const auto& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_LOAD) continue;
        von = std::min<std::uintptr_t>(von, info->dlpi_addr + ph.p_vaddr);
        bis = std::max<std::uintptr_t>(bis, info->dlpi_addr + ph.p_vaddr + ph.p_memsz);
    }
    if (von < bis) {
        programmVon = von;
        programmBis = bis;
    }
    return 1;
}
#endif

// ---- one report -----------------------------------------------------------------------------------

static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free, "the handler uses them");
std::atomic<bool> belegt{false};         // a report is under way (or written)
thread_local bool berichtetHier = false; // on this thread
std::atomic<bool> geschrieben{false};    // its message is out
std::atomic<int> absturzSignal{0};       // the signal the report ends with
// The message without its place, ready before the symbolizer starts; and the whole one.
Zeile ohneOrt;
Zeile mitOrt;
Ortswahl wahl;
constexpr std::size_t meisteFrames = 128;
std::uintptr_t pcs[meisteFrames];

void schreibe(const Zeile& z) noexcept {
    if (geschrieben.exchange(true)) return;
    const std::string_view t = z.text();
    for (std::size_t ab = 0; ab < t.size();) {
        const auto n = ::write(2, t.data() + ab, t.size() - ab);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        ab += static_cast<std::size_t>(n);
    }
}

// Hands the signal on to the handler from before this one (the default one where that was
// none or ignored it) and raises it again: delivered at once or when the handler returns (a
// fault's instruction faults again); the default one ends the process.
void gibWeiter(int sig) noexcept {
    for (std::size_t i = 0; i < std::size(signale); ++i) {
        if (signale[i] != sig) continue;
        struct sigaction alt = vorherige[i];
        if (!(alt.sa_flags & SA_SIGINFO) && alt.sa_handler == SIG_IGN) alt.sa_handler = SIG_DFL;
        ::sigaction(sig, &alt, nullptr);
    }
    ::raise(sig);
}

[[noreturn]] void endeJetzt(int sig) noexcept {
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    ::sigaction(sig, &standard, nullptr);
    sigset_t nur;
    sigemptyset(&nur);
    sigaddset(&nur, sig);
    ::pthread_sigmask(SIG_UNBLOCK, &nur, nullptr);
    ::raise(sig);
    ::_exit(128 + sig);
}

// The report took too long: the message without its place, and the end.
void beimWecker(int) {
    schreibe(ohneOrt);
    endeJetzt(absturzSignal.load());
}

// Takes the report for this thread: true when it is to make it now, false when it made it
// already (std::terminate told it, and abort followed). When another thread's report is under
// way this one waits for the end; a crash inside this thread's own report ends the process with
// the message without its place.
bool nimmBericht(int sig) noexcept {
    if (!belegt.exchange(true)) {
        berichtetHier = true;
        absturzSignal.store(sig);
        return true;
    }
    if (berichtetHier) {
        if (geschrieben.load()) return false;
        schreibe(ohneOrt);
        endeJetzt(absturzSignal.load());
    }
    for (;;) ::pause();
}

// The place, looked up within a few seconds, then the message.
void berichte(Art art, std::string_view zusatz) noexcept {
    ohneOrt.leere();
    schreibeMeldung(ohneOrt, art, zusatz, nullptr);
    ohneOrt << "\n";
    struct sigaction wecker {};
    wecker.sa_handler = beimWecker;
    sigemptyset(&wecker.sa_mask);
    ::sigaction(SIGALRM, &wecker, nullptr);
    ::alarm(5);
    const int n = symbolisiert() ? stapel(pcs, meisteFrames) : 0;
    suche(pcs, static_cast<std::size_t>(std::max(n, 0)), 0, imProgramm, wahl);
    mitOrt.leere();
    schreibeMeldung(mitOrt, art, zusatz, &wahl);
    mitOrt << "\n";
    ::alarm(0);
    schreibe(mitOrt);
}

Art artVon(int sig, const siginfo_t* info, const void* kontext) noexcept {
    switch (sig) {
    case SIGFPE: return Art::Division;
    case SIGILL: return Art::Befehl;
    case SIGABRT: return Art::Abbruch;
    default: break;
    }
    // A stack that ran over faults next to where its pointer stands (guard pages lie below
    // every stack); any other bad address lies far from it, a nullptr's near 0.
    std::uintptr_t sp = 0;
#if defined(__x86_64__)
    sp = static_cast<std::uintptr_t>(static_cast<const ucontext_t*>(kontext)->uc_mcontext.gregs[REG_RSP]);
#elif defined(__aarch64__)
    sp = static_cast<std::uintptr_t>(static_cast<const ucontext_t*>(kontext)->uc_mcontext.sp);
#else
    (void)kontext;
#endif
    const auto adresse = reinterpret_cast<std::uintptr_t>(info->si_addr);
    constexpr std::uintptr_t naehe = 1 << 20;
    if (sp != 0 && adresse + naehe >= sp && adresse <= sp + naehe) return Art::Stapel;
    return Art::Speicher;
}

void beiSignal(int sig, siginfo_t* info, void* kontext) {
    const int fehler = errno;
    if (nimmBericht(sig)) berichte(artVon(sig, info, kontext), {});
    errno = fehler;
    gibWeiter(sig);
}

// An exception that nothing catches (on a thread of the learner's own, in main): told with its
// text and the place it was thrown from (the runtime calls this before it unwinds anything),
// then abort as the runtime would. Without an exception (std::terminate called as it is) abort
// tells it.
[[noreturn]] void beiTerminate() {
    const std::exception_ptr e = std::current_exception();
    if (e && nimmBericht(SIGABRT)) {
        // Not in a signal handler: its text may use the heap.
        static const std::string was = nachrichtVon(e);
        berichte(Art::Ausnahme, was);
    }
    std::abort();
}

// ---- the stacks -----------------------------------------------------------------------------------

// Room for the report: the symbolizer reads the line tables on the crashed thread, deeper than
// a small signal stack allows. Mapped, not touched: pages it never uses cost nothing.
constexpr std::size_t notstapelGroesse = 256 * 1024;

class Notstapel {
public:
    Notstapel() {
        stack_t jetzt{};
        if (::sigaltstack(nullptr, &jetzt) != 0 || !(jetzt.ss_flags & SS_DISABLE)) return;
        const std::size_t groesse = std::max(notstapelGroesse, static_cast<std::size_t>(SIGSTKSZ));
        void* p = ::mmap(nullptr, groesse, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (p == MAP_FAILED) return;
        stack_t neu{};
        neu.ss_sp = p;
        neu.ss_size = groesse;
        if (::sigaltstack(&neu, nullptr) != 0) {
            ::munmap(p, groesse);
            return;
        }
        speicher_ = p;
        groesse_ = groesse;
    }
    ~Notstapel() {
        stack_t jetzt{};
        if (!speicher_ || ::sigaltstack(nullptr, &jetzt) != 0) return; // unknown: it may still be in use
        if (jetzt.ss_sp == speicher_) {
            stack_t aus{};
            aus.ss_flags = SS_DISABLE;
            ::sigaltstack(&aus, nullptr);
        }
        ::munmap(speicher_, groesse_);
    }
    Notstapel(const Notstapel&) = delete;
    Notstapel& operator=(const Notstapel&) = delete;

private:
    void* speicher_ = nullptr;
    std::size_t groesse_ = 0;
};

} // namespace

void gibNotstapel() {
    thread_local Notstapel stapel;
    (void)stapel;
}

void fangeAb() {
    static std::once_flag einmal;
    std::call_once(einmal, [] {
        if (unterSanitizer()) return;
        bereiteSymboleVor(nullptr);
#if WIRKPULT_PROGRAMMBEREICH
        ::dl_iterate_phdr(merkeProgramm, nullptr);
#endif
        // The unwinder's first walk, here rather than in the handler.
        stapel(pcs, meisteFrames);
        struct sigaction neu {};
        neu.sa_sigaction = beiSignal;
        sigemptyset(&neu.sa_mask);
        // On the thread's Notstapel; a crash inside the report reaches the handler again.
        neu.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
        for (std::size_t i = 0; i < std::size(signale); ++i) {
            ::sigaction(signale[i], nullptr, &vorherige[i]); // first: the handler may come at once
            ::sigaction(signale[i], &neu, nullptr);
        }
        std::set_terminate(beiTerminate);
    });
    gibNotstapel();
}

} // namespace wirkpult::absturz
