/*
 * Holds the result of reading one file as exactly one of four cases, kept in a variant. Callers
 * build a value through the static factories, since the constructor is private, then check kind()
 * or isContent() before taking the payload. Only content and unreadable carry data.
 */
#pragma once

#include <QString>
#include <variant>

#include "extraction/file_content.h"

namespace orvik {

// The outcome of reading one file.
class Extraction {
public:
    enum class Kind { content, unreadable, noTextFound, notSupportedYet };

    static Extraction content(FileContent c) { return Extraction(std::move(c)); }
    static Extraction unreadable(QString message) {
        return Extraction(Unreadable{std::move(message)});
    }
    static Extraction noTextFound() { return Extraction(NoTextFound{}); }
    static Extraction notSupportedYet() { return Extraction(NotSupportedYet{}); }

    // The variant's index is cast straight to Kind, so both lists must change together: index 1 is
    // Unreadable and Kind::unreadable.
    Kind kind() const { return static_cast<Kind>(value_.index()); }
    bool isContent() const { return kind() == Kind::content; }
    // Only valid for the matching case.
    const FileContent& fileContent() const { return std::get<FileContent>(value_); }
    // Throws std::bad_variant_access for the other three kinds.
    const QString& unreadableMessage() const { return std::get<Unreadable>(value_).message; }

    bool operator==(const Extraction&) const = default;

private:
    struct Unreadable {
        QString message;
        bool operator==(const Unreadable&) const = default;
    };
    struct NoTextFound {
        bool operator==(const NoTextFound&) const = default;
    };
    struct NotSupportedYet {
        bool operator==(const NotSupportedYet&) const = default;
    };
    template <typename T>
    explicit Extraction(T v) : value_(std::move(v)) {}

    // Order matches Kind.
    std::variant<FileContent, Unreadable, NoTextFound, NotSupportedYet> value_;
};

}  // namespace orvik
