#pragma once

#include "foundation/excp/Exception.h"

#include <cstdint>
#include <vector>

namespace llib::util {

// Deletes every element, first to last; each is out of the vector when it is
// deleted. ArrayIndexOutOfBoundsException(0) should a deletion empty the
// vector early.
template <typename T> void deleteAll(std::vector<T*>& elements) {
    const std::size_t count = elements.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (elements.empty()) {
            throw excp::ArrayIndexOutOfBoundsException(0);
        }
        T* first = elements.front();
        elements.erase(elements.begin());
        delete first;
    }
}

// Takes the pointer at the position out of the vector without deleting it.
// ArrayIndexOutOfBoundsException with the position when it is outside.
template <typename T> T* removeAt(std::vector<T*>& elements, std::int32_t position) {
    if (position < 0 || static_cast<std::size_t>(position) >= elements.size()) {
        throw excp::ArrayIndexOutOfBoundsException(position);
    }
    T* taken = elements[static_cast<std::size_t>(position)];
    elements.erase(elements.begin() + position);
    return taken;
}

// Inserts so that the pointer ends at the position; a position beyond the end
// (or a negative one) appends.
template <typename T> void insertAt(std::vector<T*>& elements, std::int32_t position, T* element) {
    if (position < 0 || static_cast<std::size_t>(position) >= elements.size()) {
        elements.push_back(element);
    } else {
        elements.insert(elements.begin() + position, element);
    }
}

} // namespace llib::util
