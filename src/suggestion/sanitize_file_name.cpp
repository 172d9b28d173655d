#include "suggestion/sanitize_file_name.h"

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
            return c.unicode() < 0x20;
    }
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
    return text::graphemePrefix(trimmedWhiteSpace(collapsed), kMaxLength);
}

}  // namespace orvik
