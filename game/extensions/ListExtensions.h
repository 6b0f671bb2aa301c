// ListExtensions: small list helpers. Random picks come from the engine's global generator, so a seeded
// run repeats them. Index errors (an empty list, a negative id) are std::out_of_range for the caller.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"

namespace Zorel {

class ListExtensions {
  public:
    /// Appends the value unless an equal one is already there.
    template <class T>
    static void ZoAdd(std::vector<T>& list, const T& value) {
        if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
    }

    /// Removes the first equal value, if any.
    template <class T>
    static void ZoRemove(std::vector<T>& list, const T& value) {
        auto it = std::find(list.begin(), list.end(), value);
        if (it != list.end()) list.erase(it);
    }

    /// The element at `id`, or the last one when `id` is at or past the end (only the upper end is clamped).
    template <class T>
    static const T& ZoReturnToMaxLimit(const std::vector<T>& list, int id) {
        const auto count = static_cast<long long>(list.size());
        long long index = id >= count ? count - 1 : id;
        if (index < 0) throw std::out_of_range("index " + std::to_string(index) + " is outside the list");
        return list.at(static_cast<std::size_t>(index));
    }

    template <class T>
    static const T& ZoGetRandomValue(const std::vector<T>& list) {
        return list.at(static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(list.size()))));
    }

    /// Fisher-Yates, in place, over anything indexable with a size.
    template <class List>
    static void Shuffle(List& list) {
        for (int n = static_cast<int>(std::size(list)) - 1; n >= 1; --n) {
            int k = Engine::Random::Range(0, n + 1);
            using std::swap;
            swap(list[static_cast<std::size_t>(n)], list[static_cast<std::size_t>(k)]);
        }
    }

    /// The scene object nearest to `target` among those whose squared distance is below 1000 (a distance
    /// under about 31.62), the first of equals; none when there is no such object. The elements are scene
    /// objects (pointers or handles); a missing or destroyed one throws Engine::MissingReferenceError.
    template <class Range>
    static Engine::GameObject* ZoGetClosest(const Range& items, glm::vec3 target) {
        using Element = std::remove_cvref_t<decltype(*std::begin(items))>;
        static_assert(std::is_convertible_v<Element, Engine::Handle<Engine::GameObject>>,
                      "ZoGetClosest looks at scene objects");
        Engine::GameObject* result = nullptr;
        float best = 1000.0f;
        for (const auto& item : items) {
            Engine::Handle<Engine::GameObject> object(item);
            glm::vec3 offset = object->GetTransform().Position() - target;
            float squared = glm::dot(offset, offset);
            if (squared < best) {
                best = squared;
                result = object.Get();
            }
        }
        return result;
    }
};

}  // namespace Zorel
