/*
 * Builds heap matrices from one constant-initialised grid, usable even during static
 * initialisation.
 */
#include "Matrix.hpp"

namespace wirkpult {

const Matrix basis{};

std::shared_ptr<Matrix> NewMatrix() { return std::make_shared<Matrix>(basis); }

} // namespace wirkpult
