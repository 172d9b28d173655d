#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

namespace orvik {

// The date and time texts of the history window, in the system's locale (not the
// interface language: they follow how the user's system writes dates).
namespace HistoryDates {

// "Today", "Yesterday" (in the interface language), or the day in the abbreviated date
// style ("Mar 1, 2025").
QString dayTitle(const QDate& day, const QDate& today);

// `day` in the abbreviated date style of `locale`, without a time.
QString abbreviatedDate(const QDate& day, const QLocale& locale = QLocale::system());

// The local time of `date` in the short time style of `locale` ("3:04 PM", "15:04").
QString shortTime(const QDateTime& date, const QLocale& locale = QLocale::system());

}  // namespace HistoryDates
}  // namespace orvik
