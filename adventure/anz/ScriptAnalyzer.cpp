/*
 * Reads a whole story script before the scene runs, queues its non-empty lines in lower case and
 * loads the sounds and pictures they name into shared tables and caches. setFile() has to come
 * first, and the queue, tables, caches, device and sound manager must be set too, because they are
 * used here without a null test. Control goes line by line from analyze() through preload() to a
 * sound or picture loader, and an exception from one of these ends the pass.
 */
#include "adventure/anz/ScriptAnalyzer.h"

#include "foundation/excp/Exception.h"
#include "foundation/io/ByteFileReader.h"
#include "foundation/io/TextFileReader.h"
#include "foundation/security/PasswordStore.h"
#include "foundation/string/StringTokenizer.h"

#include <memory>

namespace lae::adv::anz {

using llib::LString;
using llib::excp::FileNotFoundException;
using llib::excp::IOException;

namespace {

LString joined(const char16_t* text, const LString& name) {
    LString message(text);
    message.append(name);
    return message;
}

} // namespace

void ScriptAnalyzer::setFile(const std::optional<LString>& path) {
    scriptFile.assign(llib::io::File(path.value_or(LString())));
}

void ScriptAnalyzer::analyze() {
    const LString name = scriptFile.getName();
    if (!scriptFile.exists || !scriptFile.isFile) {
        throw FileNotFoundException(joined(u"ファイルが存在しません。：", name));
    }
    // The lower-case copy serves only the ending test, so "A.TXT" is read as text; the error text
    // for an unsupported ending shows this copy too.
    const LString lower = name.toLowerCase();
    std::unique_ptr<llib::io::FileReader> reader;
    const bool text = lower.endsWith("txt");
    if (text) {
        reader = std::make_unique<llib::io::TextFileReader>(scriptFile);
    } else if (lower.endsWith("dat")) {
        auto records = std::make_unique<llib::io::ByteFileReader>(scriptFile);
        records->intKey = 0;
        records->stringKey = llib::security::PasswordStore::get("dat");
        reader = std::move(records);
    } else {
        throw IOException(joined(u"ファイルが対応していません。：", lower));
    }
    while (!reader->isEOF()) {
        std::optional<LString> line = reader->readLine();
        if (!line) {
            // A text reader that can no longer deliver lines is not at its
            // end; stop rather than ask forever. (A record reader hands on
            // an over-long record as no text and moves past it.)
            if (text && !reader->isEOF()) {
                reader->close();
                throw IOException(joined(u"ファイルが読み込めません。：", name));
            }
            continue;
        }
        // This also lowers the file names inside the line, so the keys stored by preload() equal
        // the names the statement handlers later look up.
        const LString statement = line->toLowerCase();
        if (statement.empty()) {
            continue;
        }
        // Queued before the preload: if that throws, the queue still holds the statements read so
        // far, this one included.
        statementQueue->push(statement);
        preload(statement);
    }
    reader->close();
}

void ScriptAnalyzer::preload(const LString& line) {
    llib::util::StringTokenizer tokens(line, u": ,()");
    const LString command = tokens.nextToken();
    if (command.equals(u"bgm") || command.equals(u"se")) {
        preloadSound(tokens.nextToken(), command.equals(u"bgm"));
    } else if (command.equals(u"face")) {
        preloadPicture(*faceCache, tokens.nextToken(), u"フェイスファイルが存在しません。：");
    } else if (command.equals(u"charaset")) {
        preloadPicture(*charaCache, tokens.nextToken(), u"立ち絵ファイルが存在しません。：");
    } else if (command.equals(u"charachange")) {
        tokens.nextToken(); // the slot
        const LString file = tokens.nextToken();
        if (!file.equals(u"null") && !charaCache->contains(file)) {
            // No existence test here: a missing file fails in the reader.
            auto picture = port::readPicture(device, file);
            // The cache owns the picture only after add() returns true; otherwise the unique_ptr
            // keeps it and deletes it at the end of the block.
            if (charaCache->add(file, picture.get())) {
                picture.release();
            }
        }
    } else if (command.equals(u"back")) {
        tokens.nextToken(); // backgrounds are read when their statement runs
    }
}

// The table is checked first, so a name used by several statements is fetched once. "stop" is an
// order to the player, not a file, and must not reach the sound manager.
void ScriptAnalyzer::preloadSound(const LString& name, bool music) {
    auto& table = music ? *bgmMap : *seMap;
    if (name.equals(u"stop") || table.containsKey(name)) {
        return;
    }
    llib::sound::ISound* sound = music ? soundManager->getBGM(name) : soundManager->getSE(name);
    if (sound == nullptr) {
        throw FileNotFoundException(joined(
            music ? u"BGMファイルが存在しません。：" : u"SEファイルが存在しません。：", name));
    }
    table.put(name, sound);
}

// Loads a picture once per cache. "null" stands for no picture and is skipped, and missingText
// lets faces and characters report an absent file in their own words.
void ScriptAnalyzer::preloadPicture(llib::dxt::material::TextureCache& cache, const LString& name,
                                    const char16_t* missingText) {
    if (name.equals(u"null") || cache.contains(name)) {
        return;
    }
    if (const llib::io::File picture(name); !picture.exists || !picture.isFile) {
        throw FileNotFoundException(joined(missingText, name));
    }
    auto picture = port::readPicture(device, name);
    if (cache.add(name, picture.get())) {
        picture.release();
    }
}

} // namespace lae::adv::anz
