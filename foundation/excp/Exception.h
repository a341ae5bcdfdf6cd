#pragma once

#include "foundation/string/LString.h"

#include <cstdint>

namespace llib::excp {

// Base of the library's exceptions. Each owns its message by value.
// A message is a class's default text, a text given by the thrower, or a
// prefix (usually the thrower's location) and a text joined with no
// separator; a join is cut at 1023 code units like the original's format
// buffer.
class Exception {
public:
    Exception();
    explicit Exception(const LString& text);
    Exception(const LString& prefix, const LString& text);
    virtual ~Exception() = default;

    const LString& getMessage() const { return message; }

protected:
    struct Default {};
    Exception(Default, const char16_t* text) : message(text) {}

private:
    LString message;
};

#define LLIB_EXCEPTION_CLASS(Name, Base, defaultText)                                              \
    class Name : public Base {                                                                     \
    public:                                                                                        \
        Name() : Base(Default{}, defaultText) {}                                                   \
        explicit Name(const LString& text) : Base(text) {}                                         \
        Name(const LString& prefix, const LString& text) : Base(prefix, text) {}                   \
                                                                                                   \
    protected:                                                                                     \
        using Base::Base;                                                                          \
    }

LLIB_EXCEPTION_CLASS(IOException, Exception,
                     u"IOException::ファイル入出力の際に何か失敗しました。");
LLIB_EXCEPTION_CLASS(EOFException, Exception, u"EOFException::ファイルの終端に来ています。");
LLIB_EXCEPTION_CLASS(NullPointerException, Exception,
                     u"NullPointerException::参照先がありません。");
LLIB_EXCEPTION_CLASS(EmptyException, Exception,
                     u"EmptyException::空のデータ構造にアクセスされました。");
LLIB_EXCEPTION_CLASS(NoSuchElementException, Exception,
                     u"NoSuchElementException::値が取得できません。");
LLIB_EXCEPTION_CLASS(IllegalArgumentException, Exception,
                     u"IllegalArgumentException::不当な引数が指定されました。");
LLIB_EXCEPTION_CLASS(ValueFormatException, Exception,
                     u"ValueFormatException::値変換中に例外が発生しました。");
LLIB_EXCEPTION_CLASS(NumberFormatException, ValueFormatException,
                     u"NumberFormatException::値変換中に例外が発生しました。");

#undef LLIB_EXCEPTION_CLASS

// A file that is missing or cannot be opened. Made from a path, the message
// is the default sentence, a line feed, "：" and the path; the story reader
// gives its own complete texts instead.
class FileNotFoundException : public Exception {
public:
    FileNotFoundException();
    static FileNotFoundException forPath(const LString& path);
    explicit FileNotFoundException(const LString& text) : Exception(text) {}
    FileNotFoundException(const LString& prefix, const LString& text) : Exception(prefix, text) {}
};

// A bad index: the default sentence followed by the index in decimal.
class ArrayIndexOutOfBoundsException : public Exception {
public:
    ArrayIndexOutOfBoundsException();
    explicit ArrayIndexOutOfBoundsException(std::int32_t index);
};

// A device that cannot be set up; the thrower always gives the text.
class CanNotConnectException : public Exception {
public:
    explicit CanNotConnectException(const LString& text) : Exception(text) {}
};

} // namespace llib::excp
