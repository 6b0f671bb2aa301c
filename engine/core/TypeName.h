// Type names as they are declared in the source, for log lines, created object names and stored keys.
// They come from the compiler's pretty function signature, which prints the declared name on both GCC
// and Clang, so a name is stable between runs and compilers (unlike typeid's mangled names).
#pragma once

#include <string>
#include <string_view>

namespace Engine {
namespace Detail {

template <class T>
constexpr std::string_view PrettyName() {
#if defined(__clang__) || defined(__GNUC__)
    std::string_view sig = __PRETTY_FUNCTION__;
    // GCC: "... PrettyName() [with T = Ns::Type; std::string_view = ...]", Clang: "... [T = Ns::Type]".
    auto start = sig.find("T = ") + 4;
    auto end = sig.find_first_of(";]", start);
    return sig.substr(start, end - start);
#else
#error "TypeName needs a compiler that names template arguments in __PRETTY_FUNCTION__"
#endif
}

/// "Ns::Outer::Name<A, B<C>>" -> "Name`2": the last component of the name outside template arguments,
/// with a grave accent and the number of type arguments for a template.
std::string ShortName(std::string_view declared);

}  // namespace Detail

/// The type's full declared name, with namespaces ("Zorel::GameController").
template <class T>
std::string FullTypeName() {
    return std::string(Detail::PrettyName<T>());
}

/// The type's name without namespaces; a template gives its name, "`" and its number of arguments.
template <class T>
const std::string& ShortTypeName() {
    static const std::string name = Detail::ShortName(Detail::PrettyName<T>());
    return name;
}

}  // namespace Engine
