// The crash report on Windows: the unhandled-exception filter (a bad pointer, a bad instruction
// or division, a stack that ran over), the C runtime's SIGABRT (abort) and std::terminate (an
// exception that nothing catches). Absturz_posix.cpp is the POSIX half.
//
// The filter walks the crashed thread's frames from the exception's context with the system's
// own unwinder (RtlVirtualUnwind, on the unwind tables every x64 program carries), then looks
// them up on a thread of its own, with a whole stack (the crashed one may have none left) and
// for a few seconds at most (libbacktrace uses the heap on Windows, whose lock a crash may hold):
// after that the message goes out without its place. Then the process ends with the
// exception's code, as Windows would end it.
#include "Absturz.hpp"

#include <windows.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <string>

#include "Meldung.hpp"

namespace wirkpult::absturz {

namespace {

LPTOP_LEVEL_EXCEPTION_FILTER vorheriger = nullptr;

// The program's file for the symbolizer, and where the program lies: its image in memory, and
// how far that lies from where its line tables say (the loader may place it elsewhere).
char programm[4 * MAX_PATH];
std::uintptr_t programmVon = 0, programmBis = 0, versatz = 0;

bool imProgramm(std::uintptr_t pc) { return pc >= programmVon && pc < programmBis; }

// The image base the program's file asks for; 0 where it cannot be read.
std::uintptr_t gewuenschteBasis() {
    HANDLE f = ::CreateFileA(programm, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return 0;
    std::uintptr_t basis = 0;
    IMAGE_DOS_HEADER dos{};
    IMAGE_NT_HEADERS64 nt{};
    DWORD n = 0;
    if (::ReadFile(f, &dos, sizeof dos, &n, nullptr) && n == sizeof dos && dos.e_magic == IMAGE_DOS_SIGNATURE &&
        ::SetFilePointer(f, dos.e_lfanew, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER &&
        ::ReadFile(f, &nt, sizeof nt, &n, nullptr) && n == sizeof nt && nt.Signature == IMAGE_NT_SIGNATURE &&
        nt.OptionalHeader.Magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC)
        basis = static_cast<std::uintptr_t>(nt.OptionalHeader.ImageBase);
    ::CloseHandle(f);
    return basis;
}

void merkeProgramm() {
    const DWORD n = ::GetModuleFileNameA(nullptr, programm, sizeof programm);
    if (n == 0 || n >= sizeof programm) programm[0] = 0;
    const auto* basis = reinterpret_cast<const unsigned char*>(::GetModuleHandleA(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(basis);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(basis + dos->e_lfanew);
    programmVon = reinterpret_cast<std::uintptr_t>(basis);
    programmBis = programmVon + nt->OptionalHeader.SizeOfImage;
    const std::uintptr_t gewuenscht = programm[0] ? gewuenschteBasis() : 0;
    versatz = gewuenscht ? programmVon - gewuenscht : 0;
}

// ---- one report -----------------------------------------------------------------------------------

std::atomic<bool> belegt{false};
std::atomic<DWORD> berichter{0};
std::atomic<bool> geschrieben{false};
Zeile ohneOrt;
Zeile mitOrt;
Ortswahl wahl;
constexpr std::size_t meisteFrames = 128;
std::uintptr_t pcs[meisteFrames];
std::size_t anzahl = 0;
Art berichtArt = Art::Speicher;
std::string_view berichtZusatz;

void schreibe(const Zeile& z) {
    if (geschrieben.exchange(true)) return;
    const std::string_view t = z.text();
    DWORD n = 0;
    ::WriteFile(::GetStdHandle(STD_ERROR_HANDLE), t.data(), static_cast<DWORD>(t.size()), &n, nullptr);
}

// Takes the report for this thread; another thread's report under way: this one waits for the
// end, and the same thread again (a crash inside its report): the message without its place.
void nimmBericht(UINT code) {
    const DWORD ich = ::GetCurrentThreadId();
    if (!belegt.exchange(true)) {
        berichter.store(ich);
        return;
    }
    if (berichter.load() == ich) {
        schreibe(ohneOrt);
        ::TerminateProcess(::GetCurrentProcess(), code);
    }
    for (;;) ::Sleep(INFINITE);
}

// The frames from a context: the first at its instruction, every further one at its return
// address less one (the call's last byte, inside the calling function).
void walk(CONTEXT k) {
    anzahl = 0;
    while (anzahl < meisteFrames && k.Rip != 0) {
        const DWORD64 pc = anzahl == 0 ? k.Rip : k.Rip - 1;
        pcs[anzahl++] = static_cast<std::uintptr_t>(pc);
        DWORD64 basis = 0;
        PRUNTIME_FUNCTION f = ::RtlLookupFunctionEntry(pc, &basis, nullptr);
        const DWORD64 rsp = k.Rsp;
        if (f) {
            PVOID daten = nullptr;
            DWORD64 rahmen = 0;
            ::RtlVirtualUnwind(UNW_FLAG_NHANDLER, basis, pc, f, &k, &daten, &rahmen, nullptr);
        } else {
            // A leaf function: its return address is where the stack stands.
            k.Rip = *reinterpret_cast<const DWORD64*>(k.Rsp);
            k.Rsp += 8;
        }
        if (k.Rsp <= rsp) break; // no progress: the walk ends here
    }
}

// Looks the frames up and writes the message.
DWORD WINAPI schlageNach(LPVOID) {
    suche(pcs, anzahl, versatz, imProgramm, wahl);
    mitOrt.leere();
    schreibeMeldung(mitOrt, berichtArt, berichtZusatz, &wahl);
    mitOrt << "\n";
    schreibe(mitOrt);
    return 0;
}

// The whole report for the frames of k, the place looked up on a thread of its own, for five
// seconds at most; then the end with code.
[[noreturn]] void berichte(Art art, std::string_view zusatz, const CONTEXT& k, UINT code) {
    berichtArt = art;
    berichtZusatz = zusatz;
    ohneOrt.leere();
    schreibeMeldung(ohneOrt, art, zusatz, nullptr);
    ohneOrt << "\n";
    walk(k);
    HANDLE faden = ::CreateThread(nullptr, 1 << 20, schlageNach, nullptr, 0, nullptr);
    if (faden) ::WaitForSingleObject(faden, 5000);
    schreibe(ohneOrt); // unless the look-up wrote the whole one
    ::TerminateProcess(::GetCurrentProcess(), code);
    for (;;) ::Sleep(INFINITE);
}

bool artVon(DWORD code, Art& art) {
    switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_IN_PAGE_ERROR:
    case EXCEPTION_DATATYPE_MISALIGNMENT:
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED: art = Art::Speicher; return true;
    case EXCEPTION_STACK_OVERFLOW: art = Art::Stapel; return true;
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_OVERFLOW:
    case EXCEPTION_FLT_DIVIDE_BY_ZERO:
    case EXCEPTION_FLT_INVALID_OPERATION:
    case EXCEPTION_FLT_OVERFLOW: art = Art::Division; return true;
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_PRIV_INSTRUCTION: art = Art::Befehl; return true;
    default: return false;
    }
}

LONG WINAPI beiAusnahme(EXCEPTION_POINTERS* info) {
    const DWORD code = info->ExceptionRecord->ExceptionCode;
    Art art{};
    if (!artVon(code, art)) {
        // Not a crash of ours to tell: a C++ exception that GCC's runtime raises to look for its
        // handler (it calls std::terminate when the search fails), or another system's own.
        if (vorheriger) return vorheriger(info);
        constexpr DWORD gccAusnahme = 0x20474343; // "GCC", as MinGW's runtime checks it
        if ((code & 0x20ffffff) == gccAusnahme && !(info->ExceptionRecord->ExceptionFlags & EXCEPTION_NONCONTINUABLE))
            return EXCEPTION_CONTINUE_EXECUTION;
        return EXCEPTION_CONTINUE_SEARCH;
    }
    nimmBericht(code);
    berichte(art, {}, *info->ContextRecord, code);
}

// The end of a report made where the program still runs normally (abort, std::terminate).
[[noreturn]] void berichteHier(Art art, std::string_view zusatz) {
    CONTEXT k{};
    ::RtlCaptureContext(&k);
    berichte(art, zusatz, k, 3); // the C runtime's status for abort
}

void beiAbbruch(int) {
    nimmBericht(3);
    berichteHier(Art::Abbruch, {});
}

[[noreturn]] void beiTerminate() {
    const std::exception_ptr e = std::current_exception();
    if (!e) std::abort();
    nimmBericht(3);
    static const std::string was = nachrichtVon(e);
    berichteHier(Art::Ausnahme, was);
}

} // namespace

void gibNotstapel() {
    // What the filter may still use of a stack that ran over.
    ULONG groesse = 64 * 1024;
    ::SetThreadStackGuarantee(&groesse);
}

void fangeAb() {
    static std::once_flag einmal;
    std::call_once(einmal, [] {
        merkeProgramm();
        bereiteSymboleVor(programm[0] ? programm : nullptr);
        vorheriger = ::SetUnhandledExceptionFilter(beiAusnahme);
        std::signal(SIGABRT, beiAbbruch);
        std::set_terminate(beiTerminate);
    });
    gibNotstapel();
}

} // namespace wirkpult::absturz
