/*
 * Converts between code page 932 lines and LString over a C stream. The reader gathers raw bytes
 * up to a line feed and decodes them together; a failure sets atEnd before throwing, so isEOF()
 * loops stop. The writer throws nothing itself and gathers failures in one flag, which is complete
 * only after close().
 */
#include "foundation/io/TextFileReader.h"

#include "foundation/excp/Exception.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/FileWriting.h"
#include "platform/text/TextCodec.h"

#include <string>

namespace llib::io {

namespace {

// No line of at most 1023 units needs more bytes than this in code page 932.
constexpr std::size_t kMaxLineBytes = 2 * LString::kBufferLimit + 1;

} // namespace

TextFileReader::TextFileReader(const LString& path) : TextFileReader(File(path)) {}

TextFileReader::TextFileReader(const File& file) {
    stream = platform::fs::open(file.getPath(), "rb");
    if (!stream) {
        throw excp::FileNotFoundException::forPath(file.getPath());
    }
}

TextFileReader::~TextFileReader() {
    close();
}

void TextFileReader::close() {
    if (stream) {
        std::fclose(stream);
        stream = nullptr;
    }
}

std::optional<LString> TextFileReader::readLine() {
    if (isEOF()) {
        return std::nullopt;
    }
    std::string bytes;
    bool ended = false;
    for (int c; (c = std::fgetc(stream)) != EOF;) {
        if (c == '\n') {
            ended = true;
            break;
        }
        // Stops a file without line feeds from filling memory; the limit allows two bytes per unit
        // and the CR.
        if (bytes.size() > kMaxLineBytes) {
            atEnd = true;
            throw excp::IOException();
        }
        bytes.push_back(static_cast<char>(c));
    }
    // End of file is noticed only here, so "a\n" gives "a" and then an empty line, and an empty
    // file gives one empty line.
    if (!ended) {
        atEnd = true;
    }
    // A CR that ends the file without a line feed stays in the text.
    if (ended && !bytes.empty() && bytes.back() == '\r') {
        bytes.pop_back();
    }
    auto text = platform::decodeCp932(bytes);
    if (!text || text->size() > LString::kBufferLimit) {
        atEnd = true;
        throw excp::IOException();
    }
    // The text ends at its first zero, as a terminated line buffer would.
    text->resize(std::u16string::traits_type::length(text->c_str()));
    return LString(std::move(*text));
}

TextFileWriter::TextFileWriter(const File& file) {
    stream = platform::fs::openForWriting(file.getPath(), "wb");
    ok = stream != nullptr;
}

TextFileWriter::~TextFileWriter() {
    close();
}

void TextFileWriter::write(const LString& text) {
    if (!stream || !text.toBuffer()) {
        return;
    }
    std::string bytes;
    if (auto whole = platform::encodeCp932(text)) {
        bytes = std::move(*whole);
    } else {
        // Encoding unit by unit keeps everything that has a code and replaces only the rest.
        for (char16_t unit : text) {
            const auto encoded = platform::encodeCp932(std::u16string_view(&unit, 1));
            bytes += encoded ? *encoded : "?";
        }
    }
    // The old flag comes last, so the write is still tried after a failure, yet the flag never
    // turns true again.
    ok = platform::fs::write(stream, bytes.data(), bytes.size()) == bytes.size() && ok;
}

void TextFileWriter::newLine() {
    if (!stream) {
        return;
    }
    ok = platform::fs::write(stream, "\r\n", 2) == 2 && std::fflush(stream) == 0 && ok;
}

void TextFileWriter::close() {
    if (stream) {
        ok = platform::fs::closeSynced(stream) && ok;
        stream = nullptr;
    }
}

} // namespace llib::io
