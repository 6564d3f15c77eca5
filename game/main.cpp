// placeholder until the game lands
#include <wirkpult/Wirkpult.hpp>
int main() { wirkpult::NewWirkpult([](wirkpult::Wirkpult*) {}); }
