#pragma once

#include "adventure/anz/Analyzer.h"
#include "foundation/io/File.h"
#include "foundation/util/Queue.h"

#include <optional>

namespace lae::adv::anz {

// The pre-pass: reads a script once, queues every non-empty line in lower
// case, and preloads the sounds, faces and character pictures it names, so
// that a missing file stops the scene at creation.
class ScriptAnalyzer final : public Analyzer {
public:
    // No text names no file (a path too long for the path buffer).
    void setFile(const std::optional<llib::LString>& path);
    // FileNotFoundException / IOException with the reader's texts (see the
    // .cpp), NoSuchElementException for a line without the tokens it needs.
    void analyze() override;

    llib::io::File scriptFile;
    llib::util::Queue<llib::LString>* statementQueue = nullptr;

private:
    void preload(const llib::LString& line);
    void preloadSound(const llib::LString& name, bool music);
    void preloadPicture(llib::dxt::material::TextureCache& cache, const llib::LString& name,
                        const char16_t* missingText);
};

} // namespace lae::adv::anz
