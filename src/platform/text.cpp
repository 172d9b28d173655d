/*
 * Counts, cuts and walks text by grapheme cluster through ICU, and lower-cases, collapses and
 * trims it. The cluster functions work in UTF-16 offsets and share two break iterators per thread,
 * each rebound to new text on every use, so a second use of the same slot ends the walk in
 * progress. Where ICU gives no iterator, each UTF-16 code unit counts as a cluster.
 */
#include "platform/text.h"

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <memory>

namespace orvik::text {
namespace {

struct BreakIteratorCloser {
    void operator()(UBreakIterator* bi) const { ubrk_close(bi); }
};

// One character break iterator per thread: opening one costs far more than a count.
UBreakIterator* characterIterator(QStringView s, int slot = 0) {
    // Slot 1 serves forEachGrapheme, whose visitor may count graphemes itself.
    thread_local std::unique_ptr<UBreakIterator, BreakIteratorCloser> iterators[2];
    auto& iterator = iterators[slot];
    UErrorCode status = U_ZERO_ERROR;
    if (!iterator) {
        iterator.reset(ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status));
        if (U_FAILURE(status)) {
            iterator.reset();
            return nullptr;
        }
    }
    status = U_ZERO_ERROR;
    // ICU keeps a reference to the characters, not a copy, so the iterator may be used only while
    // the text behind `s` lives.
    ubrk_setText(iterator.get(), reinterpret_cast<const UChar*>(s.utf16()),
                 static_cast<int32_t>(s.size()), &status);
    return U_FAILURE(status) ? nullptr : iterator.get();
}

bool isAscii(QStringView s) {
    for (QChar c : s)
        if (c.unicode() >= 0x80) return false;
    return true;
}

}  // namespace

qsizetype graphemeOffset(QStringView s, qsizetype n) {
    if (n <= 0) return 0;
    // ASCII without CR LF pairs is one cluster per code unit.
    if (isAscii(s) && !s.contains(u"\r\n")) return std::min(n, s.size());
    UBreakIterator* bi = characterIterator(s);
    if (!bi) return std::min(n, s.size());
    int32_t pos = ubrk_first(bi);
    for (qsizetype i = 0; i < n; ++i) {
        int32_t next = ubrk_next(bi);
        if (next == UBRK_DONE) return s.size();
        pos = next;
    }
    return pos;
}

qsizetype graphemeCount(QStringView s) {
    // CR LF is one cluster, so "a\r\nb" gives 4 - 1 = 3 without asking ICU.
    if (isAscii(s)) return s.size() - s.count(u"\r\n");
    UBreakIterator* bi = characterIterator(s);
    if (!bi) return s.size();
    qsizetype count = 0;
    ubrk_first(bi);
    while (ubrk_next(bi) != UBRK_DONE) ++count;
    return count;
}

// The visitor may call graphemeCount or graphemeOffset, which use slot 0; a nested forEachGrapheme
// or utf8GraphemePrefix would rebind slot 1 and disturb this walk.
void forEachGrapheme(QStringView s, const std::function<bool(qsizetype, qsizetype)>& visit) {
    UBreakIterator* bi = characterIterator(s, 1);
    if (!bi) {
        for (qsizetype i = 0; i < s.size(); ++i)
            if (!visit(i, i + 1)) return;
        return;
    }
    int32_t begin = ubrk_first(bi);
    for (int32_t end = ubrk_next(bi); end != UBRK_DONE; begin = end, end = ubrk_next(bi))
        if (!visit(begin, end)) return;
}

QString graphemePrefix(QStringView s, qsizetype n) {
    return s.first(graphemeOffset(s, n)).toString();
}

QString utf8GraphemePrefix(QStringView s, qsizetype maxBytes) {
    qsizetype bytes = 0;
    qsizetype end = 0;
    forEachGrapheme(s, [&](qsizetype begin, qsizetype next) {
        bytes += s.sliced(begin, next - begin).toUtf8().size();
        // The cluster that would overrun is left out whole: for "aéb" and 2 bytes the sum goes to
        // 1, then 3, so `end` stays 1 and "a" is returned.
        if (bytes > maxBytes) return false;
        end = next;
        return true;
    });
    return s.first(end).toString();
}

QString lowercased(QStringView s) {
    if (s.isEmpty()) return {};
    QString out(s.size() + 8, Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    int32_t len = u_strToLower(
        reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
        reinterpret_cast<const UChar*>(s.utf16()), static_cast<int32_t>(s.size()), "", &status);
    // The 8 spare units cover a few letters that grow, as İ does from one unit to two; beyond that
    // ICU reports the length it needs and the second pass uses exactly that.
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        out.resize(len);
        status = U_ZERO_ERROR;
        len = u_strToLower(reinterpret_cast<UChar*>(out.data()), len,
                           reinterpret_cast<const UChar*>(s.utf16()),
                           static_cast<int32_t>(s.size()), "", &status);
    }
    if (U_FAILURE(status)) return s.toString().toLower();
    out.resize(len);
    return out;
}

bool isWhiteSpace(char32_t c) { return u_hasBinaryProperty(UChar32(c), UCHAR_WHITE_SPACE); }
bool isAlphabetic(char32_t c) { return u_hasBinaryProperty(UChar32(c), UCHAR_ALPHABETIC); }
bool isSpaceOrTab(char32_t c) { return c == U'\t' || u_charType(UChar32(c)) == U_SPACE_SEPARATOR; }

QString collapseWhiteSpace(QStringView s) {
    QString out;
    out.reserve(s.size());
    bool inRun = false;
    for (qsizetype i = 0; i < s.size();) {
        char32_t c = s[i].unicode();
        qsizetype width = 1;
        // A surrogate pair is tested as one code point and copied whole; an unpaired surrogate
        // goes through as a single unit.
        if (QChar::isHighSurrogate(c) && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(s[i], s[i + 1]);
            width = 2;
        }
        if (isWhiteSpace(c)) {
            // Runs at the ends shrink to one space too and are not removed: "\t a\n\nb" becomes "
            // a b".
            if (!inRun) out.append(u' ');
            inRun = true;
        } else {
            out.append(s.mid(i, width));
            inRun = false;
        }
        i += width;
    }
    return out;
}

QString trimSpacesAndTabs(QStringView s) {
    // Every space separator and the tab are in the BMP, so code units suffice.
    qsizetype begin = 0, end = s.size();
    while (begin < end && isSpaceOrTab(s[begin].unicode())) ++begin;
    while (end > begin && isSpaceOrTab(s[end - 1].unicode())) --end;
    // Line breaks are not space separators, so they stay and stop the trim; text of spaces alone
    // leaves `begin` equal to `end`, which gives an empty string.
    return s.sliced(begin, end - begin).toString();
}

}  // namespace orvik::text
