#pragma once

#include <QString>
#include <QStringList>
#include <QUuid>
#include <optional>

#include "workflow/file_identity.h"

namespace orvik {

// One row of the file list.
struct FileItem {
    class Status {
    public:
        // In the order of the design; only `failed` carries a message.
        enum class Kind {
            failed,
            pending,
            processing,
            suggested,
            renamed,
            alreadyRenamed,
            noTextFound,
            notSupportedYet,
        };

        static Status failed(QString message) { return Status(Kind::failed, std::move(message)); }
        static Status pending() { return Status(Kind::pending); }
        static Status processing() { return Status(Kind::processing); }
        static Status suggested() { return Status(Kind::suggested); }
        static Status renamed() { return Status(Kind::renamed); }
        static Status alreadyRenamed() { return Status(Kind::alreadyRenamed); }
        static Status noTextFound() { return Status(Kind::noTextFound); }
        static Status notSupportedYet() { return Status(Kind::notSupportedYet); }
        // The status of `kind`, as a model's roles give it back; only `failed` keeps the
        // message.
        static Status of(Kind kind, QString message = {}) {
            return Status(kind, kind == Kind::failed ? std::move(message) : QString());
        }

        Kind kind() const { return kind_; }
        bool is(Kind k) const { return kind_ == k; }
        // The failure message; empty for every other case.
        const QString& message() const { return message_; }

        bool operator==(const Status&) const = default;

    private:
        explicit Status(Kind kind, QString message = {})
            : kind_(kind), message_(std::move(message)) {}

        Kind kind_ = Kind::pending;
        QString message_;
    };

    QUuid id;
    QString url;  // absolute local path
    Status status = Status::pending();
    QString suggestedName;
    QStringList suggestedTags;
    std::optional<QString> previousName;
    qint64 byteSize = 0;
    // Whether `url` names the very file that was listed. A name whose bytes are not UTF-8
    // has no such text: its row is refused, and never read, renamed or found by its url.
    bool urlIsExact = true;
    // The folder the file was found in and the file last read there; a rename moves only
    // that file. Taken when the file is listed, and again each time its content is read.
    std::optional<FileIdentity> identity;

    // The symbol drawn as the row's file-kind icon, chosen by the extension.
    QString symbolName() const;

    // The one rule for whether the file may be renamed.
    bool isRenamable() const;

    bool operator==(const FileItem&) const = default;
};

}  // namespace orvik
