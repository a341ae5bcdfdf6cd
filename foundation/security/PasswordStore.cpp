/*
 * Holds one value per extension in the singleton's map; a later put replaces the earlier value,
 * and get never inserts.
 */
#include "foundation/security/PasswordStore.h"

namespace llib::security {

void PasswordStore::put(const std::string& extension, std::int32_t value) {
    getInstance().values[extension] = value;
}

std::int32_t PasswordStore::get(const std::string& extension) {
    const auto& values = getInstance().values;
    const auto it = values.find(extension);
    return it == values.end() ? 0 : it->second;
}

} // namespace llib::security
