/*
 * Turns a byte count into a localized size text using integer arithmetic alone, so no
 * floating-point error can tip a rounding. fileStyle() splits off the sign, handles zero and plain
 * bytes itself, and otherwise tries the units from KB upwards. For each it computes a scaled
 * integer, the value times 10 to the number of decimals, which number() then writes out as digits.
 */
#include "ui/main_window/file_list/byte_count_formatter.h"

#include <array>
#include <cstdint>

#include "ui/shared/ui_language.h"

namespace orvik::ByteCountFormatter {
namespace {

// A unit's text pattern and the largest number of decimals shown with it.
struct Unit {
    TextKey key;
    int decimals;
};

// The order is part of the calculation: fileStyle() derives the power of 1000 from the index, so
// entry 0 must be KB and each next one 1000 times larger.
const std::array<Unit, 6>& units() {
    static const std::array<Unit, 6> table{{
        {QT_TRANSLATE_NOOP3("Orvik", "%@ KB",
                            "File size in kilobytes of 1000 bytes; %@ is the number"),
         0},
        {QT_TRANSLATE_NOOP3("Orvik", "%@ MB", "File size in megabytes; %@ is the number"), 1},
        {QT_TRANSLATE_NOOP3("Orvik", "%@ GB", "File size in gigabytes; %@ is the number"), 2},
        {QT_TRANSLATE_NOOP3("Orvik", "%@ TB", "File size in terabytes; %@ is the number"), 2},
        {QT_TRANSLATE_NOOP3("Orvik", "%@ PB", "File size in petabytes; %@ is the number"), 2},
        {QT_TRANSLATE_NOOP3("Orvik", "%@ EB", "File size in exabytes; %@ is the number"), 2},
    }};
    return table;
}

// A negative exponent gives 1, like 0. The largest one used here is 16, for EB, well within 64
// bits.
std::uint64_t power10(int exponent) {
    std::uint64_t value = 1;
    while (exponent-- > 0) value *= 10;
    return value;
}

// `value` / `divisor`, rounded to the nearest integer and halves to the even one, as the
// platform's number formatting rounds.
std::uint64_t roundedQuotient(std::uint64_t value, std::uint64_t divisor) {
    std::uint64_t q = value / divisor;
    const std::uint64_t r = value % divisor;
    // Comparing the remainder with what is missing to the next multiple avoids doubling it, which
    // could overflow. 2500 / 1000 is a tie and stays at the even 2; 3500 / 1000 goes from 3 to 4.
    const std::uint64_t rest = divisor - r;
    if (r > rest || (r == rest && (q & 1))) ++q;
    return q;
}

QString number(std::uint64_t scaled, int decimals, const QLocale& locale) {
    QLocale plain = locale;
    // The whole part can reach 1000 or more in the last unit, and the fraction is written as an
    // integer too; neither may get a group separator.
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    const std::uint64_t unit = power10(decimals);
    QString text = plain.toString(qulonglong(scaled / unit));
    std::uint64_t fraction = scaled % unit;
    int digits = decimals;
    // Drops trailing zeros: with two decimals 150 becomes 1.5, and 200 becomes 2 without a decimal
    // point.
    while (digits > 0 && fraction % 10 == 0) {
        fraction /= 10;
        --digits;
    }
    if (digits > 0) {
        QString tail = plain.toString(qulonglong(fraction));
        // Puts back leading zeros lost in the integer: 105 leaves a fraction of 5, padded to "05"
        // for 1.05. A locale's zero may take more than one UTF-16 unit, hence the multiplied
        // length.
        const QString zero = plain.zeroDigit();
        while (tail.size() < digits * zero.size()) tail.prepend(zero);
        text += plain.decimalPoint() + tail;
    }
    return text;
}

}  // namespace

QString fileStyle(qint64 byteCount, const QLocale& locale) {
    if (byteCount == 0)
        return UILanguage::text(QT_TRANSLATE_NOOP3(
            "Orvik", "Zero KB", "File size of nothing, as the file-size formatter writes it"));
    const bool negative = byteCount < 0;
    // Safe for the most negative value too.
    const std::uint64_t bytes =
        negative ? std::uint64_t(0) - std::uint64_t(byteCount) : std::uint64_t(byteCount);
    const QString sign = negative ? locale.negativeSign() : QString();

    if (bytes < 1000) {
        QLocale plain = locale;
        plain.setNumberOptions(QLocale::OmitGroupSeparator);
        const TextKey key =
            bytes == 1 ? TextKey(QT_TRANSLATE_NOOP3("Orvik", "%@ byte", "File size of one byte"))
                       : TextKey(QT_TRANSLATE_NOOP3(
                             "Orvik", "%@ bytes", "File size under a kilobyte; %@ is the number"));
        return formatLocalized(UILanguage::text(key), {sign + plain.toString(qulonglong(bytes))});
    }

    // The first unit in which the rounded number stays under 1000.
    for (std::size_t u = 0; u < units().size(); ++u) {
        const int decimals = units()[u].decimals;
        // Dividing by this power leaves the decimals in the integer. For MB it is 6 - 1 = 5, so
        // 1,250,000 bytes give 12 (12.5, tied to even), written 1.2.
        const int exponent = 3 * int(u + 1) - decimals;
        const std::uint64_t scaled = roundedQuotient(bytes, power10(exponent));
        // The test is on the rounded value: 999,500 bytes round to 1000 KB, so the loop moves on
        // and gives 1 MB. The last unit takes whatever is left, so the loop always returns.
        if (scaled < 1000 * power10(decimals) || u + 1 == units().size())
            return formatLocalized(UILanguage::text(units()[u].key),
                                   {sign + number(scaled, decimals, locale)});
    }
    return {};
}

}  // namespace orvik::ByteCountFormatter
