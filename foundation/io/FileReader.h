#pragma once

#include "foundation/string/LString.h"

#include <optional>

namespace llib::io {

// A source of lines: text lines or records.
class FileReader {
public:
    virtual ~FileReader() = default;
    // True at the end, and also once the source can no longer be read, so a
    // loop "while not at the end" always finishes.
    virtual bool isEOF() = 0;
    // The next line; nothing at the end (and, for records, for a record too
    // long to be a line).
    virtual std::optional<LString> readLine() = 0;
    virtual void close() = 0;
};

// A sink of lines.
class FileWriter {
public:
    virtual ~FileWriter() = default;
    virtual void write(const LString& text) = 0;
    virtual void write(const char16_t* text) { write(LString(text)); }
    virtual void newLine() = 0;
    virtual void close() = 0;
};

} // namespace llib::io
