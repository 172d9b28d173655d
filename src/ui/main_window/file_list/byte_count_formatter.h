#pragma once

#include <QLocale>
#include <QString>

namespace orvik {

// Sizes written the way the platform's file-size formatter writes them: decimal units
// (1 KB is 1000 bytes), bytes and kilobytes whole, megabytes with one decimal and
// gigabytes and above with two, trailing zeros dropped, "Zero KB" for nothing.
namespace ByteCountFormatter {

// The words come from the interface language; the number is written for `locale`.
QString fileStyle(qint64 byteCount, const QLocale& locale);

}  // namespace ByteCountFormatter
}  // namespace orvik
