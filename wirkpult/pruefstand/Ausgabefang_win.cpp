// Windows has no capture of standard output: a bench's Ausgabe() stays empty there.
// Ausgabefang_posix.cpp is the capture of the other systems.
#include "wirkpult/pruefstand/Ausgabefang.hpp"

namespace wirkpult {

std::int64_t Ausgabefang::an() { return -1; }
std::int64_t Ausgabefang::stelle() { return -1; }
std::string Ausgabefang::lies(std::int64_t, std::int64_t) { return {}; }
void Ausgabefang::ab() {}
void Ausgabefang::erlaube(bool speicher, bool dateien) {
    std::lock_guard l(m_);
    speicher_ = speicher;
    dateien_ = dateien;
}

} // namespace wirkpult
