#pragma once

#include "foundation/manager/Singleton.h"

#include <cstdint>
#include <map>
#include <string>

namespace llib::security {

// The scrambling value of every file with a given extension (without its
// dot, compared exactly). Only the value's low byte is used, as an XOR byte;
// it hides content from casual viewing and protects nothing.
class PasswordStore final : public manager::Singleton<PasswordStore> {
public:
    static void put(const std::string& extension, std::int32_t value);
    // 0 for an extension that has no value.
    static std::int32_t get(const std::string& extension);

private:
    friend manager::Singleton<PasswordStore>;
    PasswordStore() = default;

    std::map<std::string, std::int32_t> values;
};

} // namespace llib::security
