/*
 * Turns dotted version texts into lists of numbers, prints them back and orders them part by part.
 */
#include "platform/version_number.h"

#include <QStringList>

namespace orvik {

std::optional<VersionNumber> VersionNumber::parse(const QString& text) {
    if (text.isEmpty()) return std::nullopt;
    VersionNumber version;
    // Empty parts are kept by the split, so "1..2" and "1." are rejected below.
    for (const QString& part : text.split(QLatin1Char('.'))) {
        // Nine digits always fit; nobody numbers releases beyond that.
        if (part.isEmpty() || part.size() > 9) return std::nullopt;
        for (QChar c : part)
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        version.parts_.append(part.toUInt());
    }
    return version;
}

QString VersionNumber::toString() const {
    QStringList texts;
    for (quint32 part : parts_) texts.append(QString::number(part));
    return texts.join(QLatin1Char('.'));
}

std::strong_ordering VersionNumber::operator<=>(const VersionNumber& other) const {
    const qsizetype count = std::max(parts_.size(), other.parts_.size());
    for (qsizetype i = 0; i < count; ++i) {
        // A missing part counts as zero, so 1.4 ranks equal to 1.4.0, and parts compare as
        // numbers, so 1.10 is above 1.9.
        const quint32 mine = i < parts_.size() ? parts_[i] : 0;
        const quint32 theirs = i < other.parts_.size() ? other.parts_[i] : 0;
        if (mine != theirs) return mine <=> theirs;
    }
    return std::strong_ordering::equal;
}

}  // namespace orvik
