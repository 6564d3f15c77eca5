/*
 * Creates a new, separately owned mouse receiver on each call.
 */
#include "Ziehbar.hpp"

namespace wirkpult {

std::shared_ptr<Ziehbar> NewZiehbar() { return std::make_shared<Ziehbar>(); }

} // namespace wirkpult
