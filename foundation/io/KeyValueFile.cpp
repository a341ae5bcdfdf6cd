#include "foundation/io/KeyValueFile.h"

#include "foundation/excp/Exception.h"
#include "foundation/io/ByteFileReader.h"
#include "foundation/io/ByteFileWriter.h"
#include "foundation/io/TextFileReader.h"
#include "foundation/string/StringTokenizer.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/FileWriting.h"

#include <memory>

namespace llib::io {

namespace {

const char16_t kDelimiters[] = u"[], =";

// What the loader reads back as the same entry: a key and a value that are
// single tokens (not empty, no delimiter, no line break) on a line short
// enough to be read at all. Anything else would be lost or rejected, fatally
// at the next start-up.
void checkWritable(const std::u16string& key, const std::u16string& value) {
    const std::u16string_view refused = u"[], =\r\n";
    const auto bad = [&](const std::u16string& token) {
        return token.empty() || token.find_first_of(refused) != std::u16string::npos;
    };
    const std::size_t lineLength = key.size() + value.size() + 5; // "[" key "] = " value
    if (bad(key) || bad(value) || lineLength > LString::kBufferLimit) {
        throw excp::IllegalArgumentException(u"KeyValueFile::save()",
                                             LString(u"：[").append(LString(key)).append(u"]"));
    }
}

bool hasLineBreak(const std::u16string& token) {
    return token.find_first_of(u"\r\n") != std::u16string::npos;
}

std::unique_ptr<FileReader> openReader(const File& file, bool recordForm) {
    if (recordForm) {
        return std::make_unique<ByteFileReader>(file);
    }
    return std::make_unique<TextFileReader>(file);
}

} // namespace

bool KeyValueFile::load(const LString& path) {
    recordForm = !(path.endsWith("txt") || path.endsWith("ini"));
    file = File(path);
    entries.clear();
    return parse();
}

bool KeyValueFile::parse() {
    if (!file.exists || !file.isFile) {
        (void)file.createNewFile(); // a failure shows when the file is saved
        return false;
    }
    const auto reader = openReader(file, recordForm);
    while (!reader->isEOF()) {
        const std::optional<LString> line = reader->readLine();
        if (!line || line->empty()) {
            break; // the first empty line ends the table
        }
        util::StringTokenizer tokens(*line, kDelimiters);
        const LString key = tokens.nextToken();
        const LString value = tokens.nextToken();
        // A record can hold a line break, which no line of the file can:
        // such an entry is damage, and keeping it would make every later
        // save refuse the whole table.
        if (!hasLineBreak(key) && !hasLineBreak(value)) {
            put(key, value);
        }
    }
    reader->close();
    return true;
}

void KeyValueFile::save() {
    for (const auto& [key, value] : entries) {
        checkWritable(key, value);
    }
    // Beside the file a symbolic link names, so the link stays a link.
    const File temporary(LString(platform::fs::replacementPath(file.getPath())));
    try {
        std::unique_ptr<FileWriter> writer;
        if (recordForm) {
            writer = std::make_unique<ByteFileWriter>(temporary);
        } else {
            auto text = std::make_unique<TextFileWriter>(temporary);
            if (!text->good()) {
                throw excp::FileNotFoundException::forPath(file.getPath());
            }
            writer = std::move(text);
        }
        for (const auto& [key, value] : entries) {
            LString line(u"[");
            line.append(LString(key)).append(u"] = ").append(LString(value));
            writer->write(line);
            writer->newLine();
        }
        writer->close();
        if (!recordForm && !static_cast<TextFileWriter&>(*writer).good()) {
            throw excp::IOException();
        }
    } catch (const excp::FileNotFoundException&) {
        platform::fs::remove(temporary.getPath());
        throw excp::FileNotFoundException::forPath(file.getPath());
    } catch (const excp::Exception&) {
        platform::fs::remove(temporary.getPath());
        throw;
    }
    if (!platform::fs::replace(temporary.getPath(), file.getPath())) {
        platform::fs::remove(temporary.getPath());
        throw excp::IOException();
    }
}

std::u16string KeyValueFile::getValue(const std::u16string& key) const {
    const auto it = entries.find(key);
    return it == entries.end() ? std::u16string() : it->second;
}

void KeyValueFile::put(const std::u16string& key, const std::u16string& value) {
    entries.emplace(key, value);
}

void KeyValueFile::set(const std::u16string& key, const std::u16string& value) {
    entries.insert_or_assign(key, value);
}

} // namespace llib::io
