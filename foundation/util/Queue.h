#pragma once

#include "foundation/excp/Exception.h"

#include <cstdint>
#include <deque>

namespace llib::util {

// First in, first out, with an optional bound: once more than maxSize
// elements are held, the oldest is dropped. 0 or less means unbounded.
template <typename T> class Queue {
public:
    explicit Queue(std::int32_t maxSize = -1) : maxSize(maxSize) {}

    void push(T element) {
        elements.push_back(std::move(element));
        if (maxSize > 0 && elements.size() > static_cast<std::size_t>(maxSize)) {
            elements.pop_front();
        }
    }

    // EmptyException on an empty queue.
    T pop() {
        if (elements.empty()) {
            throw excp::EmptyException();
        }
        T front = std::move(elements.front());
        elements.pop_front();
        return front;
    }

    void clear() { elements.clear(); }
    std::size_t size() const { return elements.size(); }
    bool empty() const { return elements.empty(); }
    const T& front() const { return elements.front(); }
    auto begin() const { return elements.begin(); }
    auto end() const { return elements.end(); }

private:
    std::deque<T> elements;
    std::int32_t maxSize;
};

} // namespace llib::util
