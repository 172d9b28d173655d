#include "ui/history/history_dates.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <map>
#include <memory>
#include <utility>

#include "ui/shared/ui_language.h"

namespace orvik::HistoryDates {
namespace {

enum class Kind { date, time };

// The wall-clock date and time as Qt sees them, formatted by ICU in UTC so that ICU's
// own idea of the time zone cannot shift them.
QString format(Kind kind, const QDate& day, const QTime& time, const QLocale& locale) {
    // Made once per locale and kind; the views run on the main thread only.
    static std::map<std::pair<QString, Kind>, std::unique_ptr<icu::DateFormat>> formats;
    auto& slot = formats[{locale.name(), kind}];
    if (!slot) {
        const icu::Locale icuLocale(locale.name().toUtf8().constData());
        slot.reset(kind == Kind::date
                       ? icu::DateFormat::createDateInstance(icu::DateFormat::kMedium, icuLocale)
                       : icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, icuLocale));
        if (slot) slot->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString("UTC")));
    }
    if (!slot)
        return kind == Kind::date ? locale.toString(day, QLocale::ShortFormat)
                                  : locale.toString(time, QLocale::ShortFormat);
    const UDate when = UDate(QDateTime(day, time, Qt::UTC).toMSecsSinceEpoch());
    icu::UnicodeString text;
    slot->format(when, text);
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

}  // namespace

QString dayTitle(const QDate& day, const QDate& today) {
    if (day == today)
        return UILanguage::text(QT_TRANSLATE_NOOP3(
            "Orvik", "Today", "History: title of the section of today's renames"));
    if (day == today.addDays(-1))
        return UILanguage::text(QT_TRANSLATE_NOOP3(
            "Orvik", "Yesterday", "History: title of the section of yesterday's renames"));
    return abbreviatedDate(day);
}

QString abbreviatedDate(const QDate& day, const QLocale& locale) {
    return format(Kind::date, day, QTime(12, 0), locale);
}

QString shortTime(const QDateTime& date, const QLocale& locale) {
    const QDateTime local = date.toLocalTime();
    return format(Kind::time, local.date(), local.time(), locale);
}

}  // namespace orvik::HistoryDates
