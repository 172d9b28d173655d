#include <QSet>

#include "platform/text.h"
#include "suggestion/claude_name_suggester.h"
#include "suggestion/name_suggestion_error.h"
#include "suggestion/sanitize_file_name.h"

namespace orvik {
namespace {

constexpr qsizetype kMaxRawNameLength = 90;
constexpr qsizetype kMaxTagLength = 30;
constexpr qsizetype kMaxTags = 5;

QString trimmedWhiteSpace(QStringView s) {
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && text::isWhiteSpace(s[begin].unicode())) ++begin;
    while (end > begin && text::isWhiteSpace(s[end - 1].unicode())) --end;
    return s.sliced(begin, end - begin).toString();
}

}  // namespace

NameSuggestion ClaudeNameSuggester::parseReply(const QString& reply, bool includeTags) {
    const QString trimmed = trimmedWhiteSpace(reply);
    // A reply that names something and also says NO_CONTENT is a no-content answer.
    if (trimmed.contains(QLatin1String("NO_CONTENT")))
        throw NameSuggestionError::noReadableContent();

    QString name = trimmed;
    QStringList tags;
    if (includeTags) {
        const qsizetype marker = trimmed.indexOf(QLatin1String("TAGS:"), 0, Qt::CaseInsensitive);
        if (marker >= 0) {
            tags = parseTags(trimmed.sliced(marker + 5));
            name = trimmedWhiteSpace(QStringView(trimmed).first(marker));
        }
    }

    // Judged before sanitising: an over-long answer is not what was asked for, even
    // though the cut would make it fit.
    if (text::graphemeCount(name) > kMaxRawNameLength) throw NameSuggestionError::invalidResponse();
    QString sanitized = sanitizeFileName(name);
    if (sanitized.isEmpty()) throw NameSuggestionError::invalidResponse();
    return NameSuggestion{std::move(sanitized), std::move(tags)};
}

QStringList ClaudeNameSuggester::parseTags(const QString& text) {
    QStringList tags;
    // Canonically equivalent spellings count as the same tag.
    QSet<QString> seen;
    const QStringList pieces = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& piece : pieces) {
        const QString tag = text::lowercased(trimmedWhiteSpace(piece));
        if (tag.isEmpty() || text::graphemeCount(tag) > kMaxTagLength) continue;
        const QString key = tag.normalized(QString::NormalizationForm_C);
        if (seen.contains(key)) continue;
        seen.insert(key);
        tags.append(tag);
        if (tags.size() == kMaxTags) break;
    }
    return tags;
}

}  // namespace orvik
