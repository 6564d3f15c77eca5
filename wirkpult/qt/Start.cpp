// placeholder, replaced by the window work
#include "wirkpult/Wirkpult.hpp"
#include <QApplication>
namespace wirkpult {
Wirkpult* NewWirkpult(std::function<void(Wirkpult*)>) { return nullptr; }
}
