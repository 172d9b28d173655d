#include "suggestion/sanitize_file_name.h"

#include <algorithm>

#include "platform/text.h"

namespace orvik {
namespace {

constexpr qsizetype kMaxLength = 120;

bool isWhiteSpace(QChar c) { return text::isWhiteSpace(c.unicode()); }

bool isQuote(QChar c) { return c == u'"' || c == u'\'' || c == u'`'; }

bool isForbidden(QChar c) {
    switch (c.unicode()) {
        case u'<':
        case u'>':
        case u':':
        case u'"':
        case u'/':
        case u'\\':
        case u'|':
        case u'?':
        case u'*':
            return true;
        default:
            // Control characters, and the bidirectional embeddings, overrides and isolates,
            // which could make a name show its extension backwards.
            return c.unicode() < 0x20 || (c.unicode() >= 0x202A && c.unicode() <= 0x202E) ||
                   (c.unicode() >= 0x2066 && c.unicode() <= 0x2069);
    }
}

// A name starting with a dot would make a hidden file: leading dots go, with the white
// space each uncovers.
QStringView withoutLeadingDots(QStringView s) {
    qsizetype begin = 0;
    while (begin < s.size() && s[begin] == u'.') {
        ++begin;
        while (begin < s.size() && isWhiteSpace(s[begin])) ++begin;
    }
    return s.sliced(begin);
}

// Every White_Space character is in the BMP, so a code-unit walk finds them all.
QStringView trimmedWhiteSpace(QStringView s) {
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && isWhiteSpace(s[begin])) ++begin;
    while (end > begin && isWhiteSpace(s[end - 1])) --end;
    return s.sliced(begin, end - begin);
}

}  // namespace

QString sanitizeFileName(const QString& name) {
    QStringView s = trimmedWhiteSpace(name);

    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && isQuote(s[begin])) ++begin;
    while (end > begin && isQuote(s[end - 1])) --end;
    s = s.sliced(begin, end - begin);

    QString kept;
    kept.reserve(s.size());
    for (QChar c : s)
        if (!isForbidden(c)) kept.append(c);

    const QString collapsed = text::collapseWhiteSpace(kept);
    return text::graphemePrefix(withoutLeadingDots(trimmedWhiteSpace(collapsed)), kMaxLength);
}

QString fitFileNameBytes(const QString& name, qsizetype maxBytes) {
    if (name.toUtf8().size() <= maxBytes) return name;
    // The cut may leave white space or an opening quote at the end.
    return sanitizeFileName(text::utf8GraphemePrefix(name, std::max<qsizetype>(maxBytes, 0)));
}

}  // namespace orvik
