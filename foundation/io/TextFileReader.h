#pragma once

#include "foundation/io/File.h"
#include "foundation/io/FileReader.h"

#include <cstdio>

namespace llib::io {

// Reads code page 932 text line by line. CR LF or a lone LF ends a line; a
// file that ends with a line end yields one more, empty, line before the end.
// A line longer than 1023 units or holding bytes the code page does not
// define raises IOException, after which the reader is at its end.
class TextFileReader final : public FileReader {
public:
    // FileNotFoundException when the file cannot be opened.
    explicit TextFileReader(const LString& path);
    explicit TextFileReader(const File& file);
    ~TextFileReader() override;
    TextFileReader(const TextFileReader&) = delete;
    TextFileReader& operator=(const TextFileReader&) = delete;

    bool isEOF() override { return atEnd || !stream; }
    std::optional<LString> readLine() override;
    void close() override;

private:
    std::FILE* stream = nullptr;
    bool atEnd = false;
};

// Writes code page 932 text; newLine writes CR LF. Like the stream it stands
// for, it raises nothing: a character outside the code page is written as
// '?', and a text of more than 1023 units arrives as no text.
class TextFileWriter final : public FileWriter {
public:
    explicit TextFileWriter(const File& file);
    ~TextFileWriter() override;
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    void write(const LString& text) override;
    using FileWriter::write;
    void newLine() override;
    void close() override;
    // Whether every write so far reached the file.
    bool good() const { return ok; }

private:
    std::FILE* stream = nullptr;
    bool ok = true;
};

} // namespace llib::io
