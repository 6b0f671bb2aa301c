/*
 * Turns a caught exception into its demangled dynamic type name plus its message.
 */
#include "game/save/FailureText.h"

#include <typeinfo>

#include <boost/core/demangle.hpp>

namespace Zorel::Save {

std::string FailureText(const std::exception& failure) {
    return boost::core::demangle(typeid(failure).name()) + ": " + failure.what();
}

std::string CurrentFailureText() {
    try {
        // Rethrows the exception being handled; with none active, this calls std::terminate.
        throw;
    } catch (const std::exception& failure) {
        return FailureText(failure);
    } catch (...) {
        return "unknown failure: a thrown value that is not an exception";
    }
}

}  // namespace Zorel::Save
