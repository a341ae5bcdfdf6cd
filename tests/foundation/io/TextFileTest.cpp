/*
 * Checks reading and writing of text files in code page 932, one line at a time. The reader hands
 * out lines until it returns no value, and a failed line also moves it to its end, so that a
 * caller's loop finishes. The writer never throws in these tests; its state is asked for through
 * good().
 */
#include "foundation/excp/Exception.h"
#include "foundation/io/TextFileReader.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <vector>

namespace llib::io {
namespace {

// Reads until readLine returns nullopt, then checks that the end flag agrees. Errors pass through
// to the caller.
std::vector<std::u16string> readAll(const char16_t* path) {
    TextFileReader reader{LString(path)};
    std::vector<std::u16string> lines;
    while (auto line = reader.readLine()) {
        lines.push_back(*line);
    }
    EXPECT_TRUE(reader.isEOF());
    return lines;
}

// A line end at the very end of the file yields one more, empty line, and an empty file yields one
// empty line. LF and CR LF both end a line.
TEST(TextFile, LineEndsAndTheFinalEmptyLine) {
    testsupport::TempDir dir;
    struct Case {
        std::string bytes;
        std::vector<std::u16string> lines;
    } cases[] = {
        {"a\r\nb\r\n", {u"a", u"b", u""}},
        {"a\r\nb", {u"a", u"b"}},
        {"a\nb\r\nc", {u"a", u"b", u"c"}},
        {"a\rb\n", {u"a\rb", u""}}, // a lone CR is text
        {"", {u""}},
        {"\x82\xA0\\\x81\x60", {u"あ\\～"}},
    };
    for (const Case& c : cases) {
        dir.write("t.txt", c.bytes);
        EXPECT_EQ(readAll(u"t.txt"), c.lines) << c.bytes;
    }
}

// The first input has a line of 1024 units, one too many; the second has a good line before bytes
// that do not decode. The guard of 10 rounds stops the loop if the reader never reaches its end.
TEST(TextFile, OverlongLinesAndUndecodableBytesRaiseAndEndTheReader) {
    testsupport::TempDir dir;
    for (const std::string& bad :
         {std::string(1024, 'x') + "\r\nnext\r\n", std::string("ok\r\n\x85\x40\r\nmore\r\n")}) {
        dir.write("bad.txt", bad);
        TextFileReader reader{LString(u"bad.txt")};
        bool raised = false;
        // However the caller loops, the reader reaches its end.
        for (int guard = 0; guard < 10 && !reader.isEOF(); ++guard) {
            try {
                (void)reader.readLine();
            } catch (const excp::IOException&) {
                raised = true;
            }
        }
        EXPECT_TRUE(raised);
        EXPECT_TRUE(reader.isEOF());
        EXPECT_EQ(reader.readLine(), std::nullopt);
    }
    // 1023 units is the longest line that is accepted.
    dir.write("limit.txt", std::string(1023, 'x'));
    EXPECT_EQ(readAll(u"limit.txt").at(0).size(), 1023u);
}

TEST(TextFile, MissingFileIsNotFound) {
    testsupport::TempDir dir;
    EXPECT_THROW(TextFileReader{LString(u"missing.txt")}, excp::FileNotFoundException);
}

TEST(TextFile, WriterEncodesCp932WithCrLf) {
    testsupport::TempDir dir;
    {
        TextFileWriter w{File(u"out.txt")};
        w.write(LString(u"あ\\～"));
        w.newLine();
        // The emoji is a surrogate pair in UTF-16, and each of its two units becomes one question
        // mark in the output.
        w.write(u"b\U0001F600");                      // outside the code page
        w.write(LString(std::u16string(1024, u'z'))); // too long: no text
        w.close();
        EXPECT_TRUE(w.good());
    }
    EXPECT_EQ(dir.read("out.txt"), "\x82\xA0\\\x81\x60\r\nb??");
    // Opening in a missing directory raises nothing either; the failure shows only in good().
    TextFileWriter missing{File(u"nodir/out.txt")};
    missing.write(LString(u"x")); // raises nothing
    EXPECT_FALSE(missing.good());
}

} // namespace
} // namespace llib::io
