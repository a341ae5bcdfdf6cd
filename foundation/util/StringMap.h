#pragma once

#include <map>
#include <string>

namespace llib::util {

// Names (compared by UTF-16 code units) to pointers. The map does not own
// its values: an owner deletes them with deleteValues().
template <typename T> class StringMap {
public:
    StringMap() = default;
    StringMap(const StringMap&) = delete;
    StringMap& operator=(const StringMap&) = delete;

    // The stored pointer. An absent name is inserted with null first, so it
    // is present from then on (the texture cache relies on this); use lookup()
    // to ask without inserting.
    T* get(std::u16string name) { return entries[std::move(name)]; }

    // The stored pointer, or null; never inserts.
    T* lookup(const std::u16string& name) const {
        const auto it = entries.find(name);
        return it == entries.end() ? nullptr : it->second;
    }

    // Inserts when the name is absent; true when the pointer was stored. A
    // present name keeps its old pointer and the caller still owns the new one.
    bool put(std::u16string name, T* value) {
        return entries.emplace(std::move(name), value).second;
    }

    bool containsKey(const std::u16string& name) const { return entries.count(name) != 0; }

    // Deletes every non-null value in name order, then empties the map.
    void deleteValues() {
        for (auto& entry : entries) {
            delete entry.second;
            entry.second = nullptr;
        }
        entries.clear();
    }

    std::size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }
    void clear() { entries.clear(); }
    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }

private:
    std::map<std::u16string, T*> entries;
};

} // namespace llib::util
