/*
 * Turns RTF bytes into plain text in one forward pass. plainText checks the signature and hands
 * the rest to Reader, whose run loop splits the input into braces, control words, escapes and
 * plain bytes. Braces save and restore a GroupState, which decides whether text is shown, skipped
 * or part of the font table, and which font's code page applies. Bytes that need a code page
 * gather in pendingBytes_ until flushBytes decodes them; this has to happen before the font or the
 * group changes, or they would be read with the wrong code page. The pass ends at the outer
 * closing brace, the end of the input or the length limit.
 */
#include "extraction/rtf_text.h"

#include <unicode/ucnv.h>

#include <QHash>
#include <QList>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "extraction/text_limit.h"

namespace orvik::RtfText {
namespace {

enum class Destination { text, fontTable, skipped };

// Copied onto the stack at an opening brace and taken back at the closing one, so a change to
// these fields lasts until the group ends. What must outlive a group, such as the code pages found
// in the font table, is kept in Reader instead.
struct GroupState {
    Destination destination = Destination::text;
    int unicodeSkip = 1;  // \ucN: fallback characters after each \uN
    int font = -1;
};

struct ConverterDeleter {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterDeleter>;

// Destinations whose content no reader shows.
bool isSkippedDestination(std::string_view word) {
    // Words are matched whole and with their case, and their order does not matter. \fldinst is
    // listed and \fldrslt is not, so a field shows its result and not its instruction.
    static constexpr std::string_view kWords[] = {"annotation",   "atnauthor",
                                                  "atnid",        "atrfend",
                                                  "atrfstart",    "author",
                                                  "bkmkend",      "bkmkstart",
                                                  "blipuid",      "colorschememapping",
                                                  "colortbl",     "comment",
                                                  "datafield",    "datastore",
                                                  "doccomm",      "docvar",
                                                  "fldinst",      "filetbl",
                                                  "footer",       "footerf",
                                                  "footerl",      "footerr",
                                                  "footnote",     "generator",
                                                  "header",       "headerf",
                                                  "headerl",      "headerr",
                                                  "info",         "keywords",
                                                  "latentstyles", "listoverridetable",
                                                  "listpicture",  "listtable",
                                                  "mmathPr",      "nonshppict",
                                                  "objalias",     "objclass",
                                                  "objdata",      "objitem",
                                                  "objname",      "objsect",
                                                  "objtime",      "objtopic",
                                                  "operator",     "password",
                                                  "passwordhash", "pgdsctbl",
                                                  "pict",         "pn",
                                                  "pntxta",       "pntxtb",
                                                  "printim",      "revtbl",
                                                  "rsidtbl",      "rxe",
                                                  "shprslt",      "sn",
                                                  "sp",           "stylesheet",
                                                  "subject",      "sv",
                                                  "tc",           "template",
                                                  "themedata",    "title",
                                                  "txe",          "upr",
                                                  "userprops",    "wgrffmtfilter",
                                                  "xe",           "xmlnstbl",
                                                  "NeXTGraphic"};
    for (std::string_view w : kWords) {
        if (w == word) return true;
    }
    return false;
}

// Turns the number of \fcharsetN into a code page number from which converter() builds a name. A
// result of 0 is not stored for the font, so the document's code page is looked up when the text
// is decoded, and an \ansicpg that follows the font table still counts.
int codePageOfCharset(int charset) {
    switch (charset) {
        case 77:
            return 10000;
        case 128:
            return 932;
        case 129:
            return 949;
        case 130:
            return 1361;
        case 134:
            return 936;
        case 136:
            return 950;
        case 161:
            return 1253;
        case 162:
            return 1254;
        case 163:
            return 1258;
        case 177:
            return 1255;
        case 178:
            return 1256;
        case 186:
            return 1257;
        case 204:
            return 1251;
        case 222:
            return 874;
        case 238:
            return 1250;
        case 254:
            return 437;
        case 255:
            return 850;
        default:
            return 0;  // the document's code page
    }
}

class Reader {
public:
    // Keeps a pointer into the array's data and copies nothing, so that data must stay alive and
    // unchanged until run() returns. A negative stopAfter turns the limit off.
    Reader(const QByteArray& rtf, qsizetype stopAfter)
        : data_(rtf.constData()), size_(rtf.size()), stopAfter_(stopAfter) {}

    // Meant for one call per Reader: position, group stack and output are not reset.
    QString run();

private:
    void controlWord(std::string_view word, bool hasParameter, int parameter);
    void textByte(char byte);
    void pend(char byte);
    void append(QChar c);
    void append(QStringView s);
    void flushBytes();
    bool fallbackConsumed();
    int currentCodePage() const;
    UConverter* converter(int codePage);
    bool shows() const { return state_.destination == Destination::text; }

    const char* data_;
    qsizetype size_;
    qsizetype pos_ = 0;
    qsizetype stopAfter_;
    // The length of out_, in UTF-16 units, at which the limit is next tested. It doubles each
    // time, 16384, 32768, 65536 and so on, so a long text is tested a few times rather than at
    // every character. A limit below 16384 does not end the pass before that length.
    qsizetype nextCheck_ = 16384;
    // Plain text after an escaped byte such as \'e9 joins the same pending run. From this many
    // bytes on, pend() looks for a place to cut it, and at 16 times as many, 65536, it cuts
    // anywhere.
    static constexpr qsizetype kPendingRun = 4096;
    bool done_ = false;

    QString out_;
    QByteArray pendingBytes_;  // \'hh and 8-bit bytes, decoded together (double-byte code pages)
    GroupState state_;
    QList<GroupState> stack_;
    int skipCount_ = 0;  // fallback characters still to drop after a \uN
    // Set by \* and used up by the next control word; a brace clears it too.
    bool starPending_ = false;

    int documentCodePage_ = 1252;
    int defaultFont_ = -1;
    int fontEntry_ = -1;  // the font being defined in the font table
    QHash<int, int> fontCodePages_;
    // For lookup only. Several code pages may share the converter for 1252, and a null entry
    // records that none could be opened, so ownership is kept apart in ownedConverters_, which
    // closes each converter once.
    QHash<int, UConverter*> converters_;
    std::vector<Converter> ownedConverters_;
};

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

QString Reader::run() {
    while (pos_ < size_ && !done_) {
        const char c = data_[pos_];
        if (c == '{') {
            ++pos_;
            flushBytes();
            skipCount_ = 0;
            stack_.append(state_);
            starPending_ = false;
        } else if (c == '}') {
            ++pos_;
            flushBytes();
            skipCount_ = 0;
            starPending_ = false;
            if (stack_.isEmpty()) break;  // end of the document
            state_ = stack_.takeLast();
        } else if (c == '\\') {
            ++pos_;
            if (pos_ >= size_) break;
            const char next = data_[pos_];
            if (isLetter(next)) {
                // At most 32 letters are taken as the word; letters after that are read as text.
                const qsizetype start = pos_;
                while (pos_ < size_ && isLetter(data_[pos_]) && pos_ - start < 32) ++pos_;
                const std::string_view word(data_ + start, size_t(pos_ - start));
                bool negative = false;
                bool hasParameter = false;
                long long value = 0;
                // A hyphen is a sign only when a digit follows. In \emdash-x it stays in the input
                // and is shown as text.
                if (pos_ < size_ && data_[pos_] == '-' && pos_ + 1 < size_ &&
                    isDigit(data_[pos_ + 1])) {
                    negative = true;
                    ++pos_;
                }
                int digits = 0;
                while (pos_ < size_ && isDigit(data_[pos_])) {
                    // Ten digits at most are added up, so value cannot overflow: 99999999999 is
                    // read as 9999999999 and then limited to 2147483647. The remaining digits are
                    // still passed over, or they would appear as text.
                    if (digits < 10) value = value * 10 + (data_[pos_] - '0');
                    ++digits;
                    ++pos_;
                    hasParameter = true;
                }
                if (pos_ < size_ && data_[pos_] == ' ')
                    ++pos_;  // the delimiter belongs to the word
                if (value > 0x7fffffff) value = 0x7fffffff;
                const int parameter = int(negative ? -value : value);
                // pos_ must already stand past the delimiter here, because \bin counts its data
                // from there and moves pos_ itself.
                controlWord(word, hasParameter, parameter);
            } else if (next == '\'') {
                ++pos_;
                int byte = -1;
                if (pos_ + 1 < size_ + 0 && pos_ + 2 <= size_) {
                    const int high = hexValue(data_[pos_]);
                    const int low = hexValue(data_[pos_ + 1]);
                    if (high >= 0 && low >= 0) {
                        byte = high * 16 + low;
                        pos_ += 2;
                    }
                }
                if (byte < 0) continue;  // a broken escape is dropped
                if (fallbackConsumed()) continue;
                // Escapes in a row do not flush, so \'82\'a0 reaches the converter as one pair and
                // becomes the single character U+3042 in code page 932.
                if (shows()) pend(char(byte));
            } else {
                ++pos_;
                flushBytes();
                // \* only marks the next word and is no character, so it leaves the fallback count
                // alone.
                if (next == '*') {
                    starPending_ = true;
                    continue;
                }
                if (fallbackConsumed()) continue;
                if (!shows()) continue;
                switch (next) {
                    case '\\':
                    case '{':
                    case '}':
                        append(QChar(next));
                        break;
                    case '~':
                        append(QChar(0x00A0));
                        break;
                    case '_':
                        append(QChar(0x2011));
                        break;
                    case '\n':
                    case '\r':
                        append(QChar(u'\n'));
                        break;  // same as \par
                    case '\t':
                        append(QChar(u'\t'));
                        break;
                    default:
                        break;  // \- optional hyphen, \| and \: index marks
                }
            }
        } else if (c == '\r' || c == '\n') {
            // Pending bytes are not flushed here, so a double-byte character whose two escapes
            // stand on different source lines is still decoded as one.
            ++pos_;  // line breaks in the source carry no meaning
        } else {
            ++pos_;
            textByte(c);
        }
    }
    // Every way out of the loop leads here, so a document that is cut off still yields the text
    // read so far, including the bytes not yet decoded.
    flushBytes();
    return out_;
}

// Drops one character of a \uN fallback; answers whether it did.
bool Reader::fallbackConsumed() {
    if (skipCount_ <= 0) return false;
    --skipCount_;
    return true;
}

void Reader::textByte(char byte) {
    if (fallbackConsumed()) return;
    if (state_.destination == Destination::fontTable) {
        // Font names are dropped. The semicolon closes the entry, so a later \fcharset without an
        // \fN of its own cannot alter the font just defined.
        if (byte == ';') fontEntry_ = -1;
        return;
    }
    if (!shows()) return;
    // Bytes that follow a pending 8-bit byte may be the trail of a double-byte
    // character, so they are decoded together.
    if (uchar(byte) >= 0x80 || !pendingBytes_.isEmpty()) {
        pend(byte);
        return;
    }
    append(QChar(uchar(byte)));
}

void Reader::pend(char byte) {
    pendingBytes_.append(byte);
    if (pendingBytes_.size() < kPendingRun) return;
    // A long run, such as plain text after one escaped byte, is decoded as it goes, so it
    // neither piles up nor escapes the limit. It is cut after a byte below 0x80: the
    // lead bytes of the double-byte code pages are all 0x80 or above, so no character
    // spans the cut. A run with no such byte at all is cut where it is.
    if (uchar(byte) < 0x80 || pendingBytes_.size() >= 16 * kPendingRun) flushBytes();
}

void Reader::controlWord(std::string_view word, bool hasParameter, int parameter) {
    flushBytes();
    const bool starred = starPending_;
    starPending_ = false;

    // The bytes after \bin are raw. Read as RTF, a brace among them would open or close a group
    // and upset the stack, even within a skipped picture.
    if (word == "bin") {
        // Raw binary data of the given length follows; it is never text.
        const qsizetype length = hasParameter && parameter > 0 ? parameter : 0;
        // A length beyond the input moves pos_ to the end: \bin900 with 100 bytes left ends the
        // pass.
        pos_ = length > size_ - pos_ ? size_ : pos_ + length;
        // The whole block counts as one fallback character.
        fallbackConsumed();
        return;
    }
    if (word == "ud" && state_.destination == Destination::skipped) {
        // The Unicode half of a \upr pair is the one to show.
        if (!stack_.isEmpty()) state_.destination = stack_.last().destination;
        if (state_.destination == Destination::skipped) state_.destination = Destination::text;
        return;
    }
    if (state_.destination == Destination::skipped) return;

    if (state_.destination == Destination::fontTable) {
        // Inside the font table \f names the font being defined and leaves state_.font alone. In
        // {\f2\fcharset204 ...;} it sets fontEntry_ to 2, and \fcharset204 then stores 1251 for
        // font 2. A \cpg after that replaces the stored value.
        if (word == "f" && hasParameter) {
            fontEntry_ = parameter;
        } else if (word == "fcharset" && fontEntry_ >= 0) {
            const int page = codePageOfCharset(parameter);
            if (page != 0) fontCodePages_.insert(fontEntry_, page);
        } else if (word == "cpg" && fontEntry_ >= 0 && parameter > 0) {
            fontCodePages_.insert(fontEntry_, parameter);
        } else if (starred || isSkippedDestination(word)) {
            state_.destination = Destination::skipped;  // e.g. \panose, alternative names
        }
        return;
    }

    if (word == "fonttbl") {
        state_.destination = Destination::fontTable;
        return;
    }
    if (isSkippedDestination(word)) {
        state_.destination = Destination::skipped;
        return;
    }
    if (starred && word != "shpinst") {
        // An ignorable destination this reader does not know. A shape's instructions
        // hold its text box, shown in place of the plain fallback (\shprslt).
        state_.destination = Destination::skipped;
        return;
    }

    if (word == "u") {
        if (fallbackConsumed()) return;
        int value = parameter;
        if (value < 0) value += 65536;  // written as signed 16-bit
        if (value >= 0 && value <= 0xFFFF) append(QChar(char16_t(value)));
        skipCount_ = state_.unicodeSkip;
        return;
    }
    if (fallbackConsumed()) return;

    if (word == "uc") {
        state_.unicodeSkip = hasParameter && parameter >= 0 ? std::min(parameter, 16) : 1;
    } else if (word == "ansicpg") {
        if (parameter > 0) documentCodePage_ = parameter;
    } else if (word == "ansi") {
        documentCodePage_ = 1252;
    } else if (word == "mac") {
        documentCodePage_ = 10000;
    } else if (word == "pc") {
        documentCodePage_ = 437;
    } else if (word == "pca") {
        documentCodePage_ = 850;
    } else if (word == "deff") {
        defaultFont_ = parameter;
        // The outer brace is not on the stack, so size 0 is the document's own level. Setting the
        // font here lets text before the first \f use the default font, and groups opened later
        // inherit it.
        if (stack_.size() <= 1) state_.font = parameter;
    } else if (word == "f") {
        state_.font = parameter;
    } else if (word == "plain") {
        // Without a \deff this is -1, which leads currentCodePage() to the document's code page.
        state_.font = defaultFont_;
    } else if (!shows()) {
        return;
    } else if (word == "par" || word == "line" || word == "sect" || word == "page" ||
               word == "row" || word == "nestrow" || word == "softline") {
        append(QChar(u'\n'));
    } else if (word == "tab" || word == "cell" || word == "nestcell") {
        // With \cell as a tab and \row as a newline, a simple table row comes out as one line of
        // tab-separated cells.
        append(QChar(u'\t'));
    } else if (word == "emdash") {
        append(QChar(0x2014));
    } else if (word == "endash") {
        append(QChar(0x2013));
    } else if (word == "bullet") {
        append(QChar(0x2022));
    } else if (word == "lquote") {
        append(QChar(0x2018));
    } else if (word == "rquote") {
        append(QChar(0x2019));
    } else if (word == "ldblquote") {
        append(QChar(0x201C));
    } else if (word == "rdblquote") {
        append(QChar(0x201D));
    } else if (word == "emspace") {
        append(QChar(0x2003));
    } else if (word == "enspace") {
        append(QChar(0x2002));
    } else if (word == "qmspace") {
        append(QChar(0x2005));
    } else if (word == "zwj") {
        append(QChar(0x200D));
    } else if (word == "zwnj") {
        append(QChar(0x200C));
    } else if (word == "ltrmark") {
        append(QChar(0x200E));
    } else if (word == "rtlmark") {
        append(QChar(0x200F));
    }
}

// The font's own code page wins over the document's. A font that is unset or has no entry in the
// font table gets the document's.
int Reader::currentCodePage() const {
    if (state_.font >= 0) {
        const auto it = fontCodePages_.constFind(state_.font);
        if (it != fontCodePages_.constEnd()) return it.value();
    }
    return documentCodePage_;
}

// Tries up to three spellings of the name and keeps the first that ICU opens, for 1251 starting
// with windows-1251, then cp1251 and ibm-1251. The outcome is remembered, so a code page that
// cannot be opened is not tried again for each run of bytes.
UConverter* Reader::converter(int codePage) {
    const auto it = converters_.constFind(codePage);
    if (it != converters_.constEnd()) return it.value();
    UConverter* result = nullptr;
    const QByteArray number = QByteArray::number(codePage);
    const QByteArray names[] = {
        codePage == 10000 ? QByteArray("macintosh") : QByteArray("windows-") + number,
        QByteArray("cp") + number, QByteArray("ibm-") + number};
    for (const QByteArray& name : names) {
        UErrorCode error = U_ZERO_ERROR;
        UConverter* c = ucnv_open(name.constData(), &error);
        if (U_SUCCESS(error) && c) {
            result = c;
            ownedConverters_.emplace_back(c);
            break;
        }
        if (c) ucnv_close(c);
    }
    // An unknown code page is read as 1252. The test for 1252 ends the recursion when that one
    // cannot be opened either, and the result is then null.
    if (!result && codePage != 1252) result = converter(1252);
    converters_.insert(codePage, result);
    return result;
}

void Reader::flushBytes() {
    if (pendingBytes_.isEmpty()) return;
    QByteArray bytes;
    // The bytes are taken out first, so pendingBytes_ is empty whichever return follows and no
    // byte is decoded twice.
    bytes.swap(pendingBytes_);
    UConverter* c = converter(currentCodePage());
    if (!c) {
        // With no converter at all, each byte becomes the character of the same number.
        append(QString::fromLatin1(bytes));
        return;
    }
    ucnv_reset(c);
    // Room for two UTF-16 units per byte. The buffer starts uninitialised, so it must be cut to
    // the returned length before use.
    QString decoded(bytes.size() * 2 + 2, Qt::Uninitialized);
    UErrorCode error = U_ZERO_ERROR;
    const int32_t length =
        ucnv_toUChars(c, reinterpret_cast<UChar*>(decoded.data()), int32_t(decoded.size()),
                      bytes.constData(), int32_t(bytes.size()), &error);
    // If the conversion fails as a whole, this run of bytes is left out and reading goes on.
    if (U_FAILURE(error) || length < 0) return;
    decoded.truncate(length);
    append(decoded);
}

void Reader::append(QChar c) {
    out_.append(c);
    if (stopAfter_ >= 0 && out_.size() >= nextCheck_) {
        nextCheck_ *= 2;
        // done_ is looked at only by run(), between one piece of input and the next, so a decoded
        // run is still added in full. The result can therefore be longer than the limit; nothing
        // here cuts it.
        if (ContentExtractor::exceedsAfterCleanup(out_, stopAfter_)) done_ = true;
    }
}

void Reader::append(QStringView s) {
    for (QChar c : s) append(c);
}

}  // namespace

// Returns none only when the input does not start as RTF; an RTF document without text gives an
// empty string.
std::optional<QString> plainText(const QByteArray& rtf, qsizetype stopAfter) {
    qsizetype start = 0;
    while (start < rtf.size() &&
           (rtf[start] == ' ' || rtf[start] == '\t' || rtf[start] == '\r' || rtf[start] == '\n')) {
        ++start;
    }
    // The length is tested first, so memcmp never reads past the end of a short input.
    if (rtf.size() - start < 5 || std::memcmp(rtf.constData() + start, "{\\rtf", 5) != 0) {
        return std::nullopt;
    }
    // The outer group's brace is consumed here, so its closing brace ends the document.
    Reader reader(QByteArray::fromRawData(rtf.constData() + start + 1, rtf.size() - start - 1),
                  stopAfter);
    // The temporary array given to Reader is gone by now, but it only wrapped the bytes of rtf, so
    // the pointer Reader kept is still valid.
    return reader.run();
}

}  // namespace orvik::RtfText
