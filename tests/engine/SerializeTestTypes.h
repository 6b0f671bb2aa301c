// Described types shared by the serialiser tests: one of every supported kind, a derived struct, a
// template, and types that cannot be serialised.
#pragma once

#include <boost/describe.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace SerializeTest {

enum class Colour { Red, Green, Blue };
// The description is a separate list: an enumerator missing here would have no name to reflection.
BOOST_DESCRIBE_ENUM(Colour, Red, Green, Blue)

enum class Plain : std::uint8_t { A = 1, B = 200 };  // no description: written as a number

struct Inner {
    int A = 0;
    std::string B;
    bool operator==(const Inner&) const = default;
};
BOOST_DESCRIBE_STRUCT(Inner, (), (A, B))

struct Everything {
    bool Flag = false;
    std::int8_t Small = 0;
    std::uint8_t Byte = 0;
    std::int64_t Negative = 0;
    // Above 2^53 not every integer fits a double, so a path through double could change this
    // value.
    std::uint64_t Big = 0;
    float Single = 0;
    double Double = 0;
    std::string Name;
    Colour Hue = Colour::Red;
    Plain Code = Plain::A;
    char16_t Unit = 0;
    std::vector<int> Numbers;
    std::vector<Inner> Inners;
    // Its elements are proxy objects, not bool references, which generic element code has to allow
    // for.
    std::vector<bool> Bits;
    std::vector<std::optional<int>> Holes;
    std::vector<std::vector<std::string>> Grid;
    std::optional<int> Maybe;
    std::optional<std::string> Missing;
    Inner Nested;
    bool operator==(const Everything&) const = default;
};
// operator== picks up a new member by itself, but this list does not; add it here too.
BOOST_DESCRIBE_STRUCT(Everything, (),
                      (Flag, Small, Byte, Negative, Big, Single, Double, Name, Hue, Code, Unit, Numbers,
                       Inners, Bits, Holes, Grid, Maybe, Missing, Nested))

struct Base {
    int Id = 0;
};
BOOST_DESCRIBE_STRUCT(Base, (), (Id))

struct Derived : Base {
    std::string Extra;
};
// Id is reached through the listed base, so only Extra is named as Derived's own.
BOOST_DESCRIBE_STRUCT(Derived, (Base), (Extra))

template <class T>
struct Box {
    T Value{};
    // Placed inside the template so that each Box<T> carries its own description.
    BOOST_DESCRIBE_CLASS(Box, (), (Value), (), ())
};

struct Undescribed {
    int X = 0;
};

// Described itself, but its vector's element type is not, so the obstacle lies one level down.
struct HoldsUndescribed {
    int Fine = 0;
    std::vector<Undescribed> Items;
};
BOOST_DESCRIBE_STRUCT(HoldsUndescribed, (), (Fine, Items))

}  // namespace SerializeTest
