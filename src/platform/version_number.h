#pragma once

#include <QList>
#include <QString>
#include <compare>
#include <optional>

namespace orvik {

// A release version as the update feed and the build write it: one or more decimal
// numbers joined by dots ("1.4", "2.0.11"). Missing trailing parts count as 0, so 1.4
// and 1.4.0 are the same version.
class VersionNumber {
public:
    // Absent for anything else: empty parts, signs, letters, spaces, or a part too long
    // to be a real version number.
    static std::optional<VersionNumber> parse(const QString& text);

    QString toString() const;
    const QList<quint32>& parts() const { return parts_; }

    std::strong_ordering operator<=>(const VersionNumber& other) const;
    bool operator==(const VersionNumber& other) const {
        return (*this <=> other) == std::strong_ordering::equal;
    }

private:
    QList<quint32> parts_;
};

}  // namespace orvik
