#pragma once

#include "foundation/io/File.h"

#include <map>
#include <string>

namespace llib::io {

// A small table of single-word keys and values kept in a file, one entry per
// line: "[", key, "] = ", value. A name whose extension is "txt" or "ini" is
// code page 932 text; every other name is a record file.
class KeyValueFile {
public:
    // Works on the working directory until load() names a file.
    KeyValueFile() = default;
    explicit KeyValueFile(const LString& path) { (void)load(path); }
    virtual ~KeyValueFile() = default;

    // Reads the file into a fresh table: true when it was read, false when it
    // was missing (it is then created empty, when that is possible).
    // NoSuchElementException for a key without a value.
    bool load(const LString& path);
    bool parse();
    // Writes every entry in key order. The new contents go to a temporary file
    // beside the file (a symbolic link is followed to it), are synced to the
    // disk and then replace the old file in one rename, with its permission
    // bits: a crash or a failed save at any point leaves the old file or the
    // new one, whole. IllegalArgumentException, before anything is written,
    // for an entry the loader would not read back (an empty key or value, one
    // holding a delimiter or a line break, a line too long to read);
    // FileNotFoundException when the file cannot be written, IOException when
    // a write fails.
    void save();

    // The value, or the empty string for an absent key.
    std::u16string getValue(const std::u16string& key) const;
    bool containsKey(const std::u16string& key) const { return entries.count(key) != 0; }
    // Inserts only when the key is absent.
    void put(const std::u16string& key, const std::u16string& value);
    // Inserts or replaces.
    void set(const std::u16string& key, const std::u16string& value);

    const std::map<std::u16string, std::u16string>& getEntries() const { return entries; }
    const File& getFile() const { return file; }
    bool isRecordForm() const { return recordForm; }

private:
    bool recordForm = true;
    File file;
    std::map<std::u16string, std::u16string> entries;
};

} // namespace llib::io
