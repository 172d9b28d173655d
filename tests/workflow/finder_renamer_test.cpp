/*
 * Checks renaming through Finder without a Finder: the text of the AppleScript, the way its
 * outcome becomes a path or an exception, and the permission status. FinderRenamer::rename cleans
 * the name, builds the script with makeScript and hands it to a ScriptRunner, for which a fake
 * stands in that records the script and returns a prepared outcome. The permission tests cover the
 * mapping of status codes and the asynchronous request, whose answer needs a running event loop.
 */
#include "workflow/finder_renamer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include "platform/script_runner.h"
#include "workflow/file_renamer.h"
#include "workflow/finder_permission.h"

namespace orvik {
namespace {

// The part of the script that is the same for every file. It tries the plain name, then "Invoice
// 2", "Invoice 3" and so on. The comparison with the current name comes before the existence
// check, since otherwise the file would be in its own way and get a number. These 24 lines follow
// the three that set the values.
const QStringList kFixedLines = {
    R"(tell application "Finder")",
    R"(    set theItem to (POSIX file posixPath) as alias)",
    R"(    set theContainer to (container of theItem))",
    R"(    set containerPath to POSIX path of (theContainer as alias))",
    R"(    set currentName to (name of theItem) as text)",
    R"(    set counter to 0)",
    R"(    repeat)",
    R"(        set counter to counter + 1)",
    R"(        if counter is 1 then)",
    R"(            set candidate to theBase)",
    R"(        else)",
    R"(            set candidate to theBase & " " & counter)",
    R"(        end if)",
    R"(        if theExt is not "" then set candidate to candidate & "." & theExt)",
    R"(        if candidate is currentName then)",
    R"(            return posixPath)",
    R"(        end if)",
    R"(        if not (exists item candidate of theContainer) then)",
    R"(            set name of theItem to candidate)",
    R"(            return containerPath & candidate)",
    R"(        end if)",
    R"(        if counter > 99 then error "Too many files with this name.")",
    R"(    end repeat)",
    R"(end tell)",
};

TEST(FinderRenamerScript, IsTheTwentySevenLinesWithEscapedValues) {
    struct Case {
        QString path, base, ext;
        QStringList head;
    };
    const Case cases[] = {
        {"/Users/a/scan.pdf",
         "Invoice",
         "pdf",
         {R"(set posixPath to "/Users/a/scan.pdf")", R"(set theBase to "Invoice")",
          R"(set theExt to "pdf")"}},
        {R"(/tmp/say "hi"\x.txt)",
         R"(A "quoted" \ name)",
         "",
         {R"(set posixPath to "/tmp/say \"hi\"\\x.txt")",
          R"(set theBase to "A \"quoted\" \\ name")", R"(set theExt to "")"}},
        // A backslash before a quote: the backslash is doubled first, then the quote escaped.
        {R"(/a\"b)",
         "x",
         "e",
         {R"(set posixPath to "/a\\\"b")", R"(set theBase to "x")", R"(set theExt to "e")"}},
    };
    for (const Case& c : cases) {
        const QString script = FinderRenamer::makeScript(c.path, c.base, c.ext);
        // A newline at the end would give the split below a 28th, empty line.
        EXPECT_FALSE(script.endsWith(u'\n'));
        const QStringList lines = script.split(u'\n');
        ASSERT_EQ(lines.size(), 27);
        EXPECT_EQ(lines.mid(0, 3), c.head);
        EXPECT_EQ(lines.mid(3), kFixedLines);
    }
}

// Stands in for the script engine: it keeps each source it is given and answers with the outcome
// set by the test. An empty outcome means that the script could not be run at all.
class FakeRunner : public ScriptRunner {
public:
    std::optional<ScriptOutcome> outcome;
    QStringList scripts;
    std::optional<ScriptOutcome> run(const QString& source) override {
        scripts.append(source);
        return outcome;
    }
};

// Number and message are optional variants, so a test can leave either out or give it the wrong
// type, such as a number as text.
ScriptOutcome failure(std::optional<QVariant> number, std::optional<QVariant> message) {
    ScriptOutcome o;
    o.failed = true;
    o.errorNumber = std::move(number);
    o.errorMessage = std::move(message);
    return o;
}

// The failed flag keeps its default here; a missing value stands for a script that ended without
// returning text.
ScriptOutcome success(std::optional<QString> value) {
    ScriptOutcome o;
    o.stringValue = std::move(value);
    return o;
}

TEST(FinderRenamer, MapsTheScriptOutcome) {
    const QString fallback = QStringLiteral("Finder could not rename the file.");
    const QString denied =
        QStringLiteral("Allow Orvik to control Finder to rename here (Settings ▸ Folders).");
    struct Case {
        std::optional<ScriptOutcome> outcome;
        // Empty when the rename is expected to return a path.
        std::optional<FinderRenameError::Kind> error;
        QString expected;  // the description of the error, or the returned path
    };
    // The number is looked at first: -1743 and -1744 give the permission error whatever the
    // message says. For other failures the message is used if it is text and not empty, so 42 and
    // an empty string both end in the fallback. A success without a path gets one put together
    // from the folder, the cleaned name and the old extension: "/docs/" with "Invoice" and ".pdf".
    const Case cases[] = {
        {std::nullopt, FinderRenameError::finder, fallback},
        {failure(-1743, QStringLiteral("Not authorised")), FinderRenameError::automationDenied,
         denied},
        {failure(qlonglong(-1744), std::nullopt), FinderRenameError::automationDenied, denied},
        {failure(-1728, QStringLiteral("Too many files with this name.")),
         FinderRenameError::finder, QStringLiteral("Too many files with this name.")},
        // A number that is not an integer does not count as the permission error.
        {failure(QStringLiteral("-1743"), QStringLiteral("odd")), FinderRenameError::finder,
         QStringLiteral("odd")},
        {failure(std::nullopt, std::nullopt), FinderRenameError::finder, fallback},
        {failure(12, 42), FinderRenameError::finder, fallback},
        {failure(12, QString()), FinderRenameError::finder, fallback},
        {success(QStringLiteral("/docs/Invoice 3.pdf")), std::nullopt,
         QStringLiteral("/docs/Invoice 3.pdf")},
        {success(QString()), std::nullopt, QStringLiteral("/docs/Invoice.pdf")},
        {success(std::nullopt), std::nullopt, QStringLiteral("/docs/Invoice.pdf")},
    };
    for (const Case& c : cases) {
        FakeRunner runner;
        runner.outcome = c.outcome;
        try {
            const QString result = FinderRenamer::rename(QStringLiteral("/docs/scan.pdf"),
                                                         QStringLiteral("Invoice"), runner);
            // Reached only without an exception, so a row that expects an error fails here.
            EXPECT_FALSE(c.error.has_value()) << c.expected.toStdString();
            EXPECT_EQ(result, c.expected);
        } catch (const FinderRenameError& error) {
            // This has to stop the test, because the next check dereferences the expected kind.
            ASSERT_TRUE(c.error.has_value()) << c.expected.toStdString();
            EXPECT_EQ(error.kind(), *c.error);
            EXPECT_EQ(error.localizedDescription(), c.expected);
        }
        // One script for each rename, also after a failure: nothing is tried a second time.
        ASSERT_EQ(runner.scripts.size(), 1);
        EXPECT_EQ(runner.scripts[0],
                  FinderRenamer::makeScript(QStringLiteral("/docs/scan.pdf"),
                                            QStringLiteral("Invoice"), QStringLiteral("pdf")));
    }
}

TEST(FinderRenamer, CleansTheNameAndRefusesAnEmptyOne) {
    FakeRunner runner;
    runner.outcome = success(std::nullopt);
    // The outer spaces and quotes go and the double space becomes one. The source has no
    // extension, so the path returned ends without a dot.
    EXPECT_EQ(FinderRenamer::rename(QStringLiteral("/docs/notes"), QStringLiteral(" 'Tax  2024' "),
                                    runner),
              QStringLiteral("/docs/Tax 2024"));
    EXPECT_TRUE(runner.scripts[0].contains(QStringLiteral("set theExt to \"\"")));
    try {
        // Nothing is left of this name after cleaning, so the exception must come before a script
        // is run; the count at the end, still one from the first call, shows it.
        FinderRenamer::rename(QStringLiteral("/docs/scan.pdf"), QStringLiteral("\"/\""), runner);
        ADD_FAILURE() << "renamed";
    } catch (const RenameError& error) {
        EXPECT_EQ(error.kind(), RenameError::invalidName);
    }
    EXPECT_EQ(runner.scripts.size(), 1);
}

TEST(FinderRenamer, TheStandardRunnerCreatesNoScriptHere) {
    try {
        // Without a runner argument the standard one is used. It gives no outcome here, which ends
        // in the same fallback as the first row of the table above.
        FinderRenamer::rename(QStringLiteral("/docs/scan.pdf"), QStringLiteral("Invoice"));
        ADD_FAILURE() << "renamed";
    } catch (const FinderRenameError& error) {
        EXPECT_EQ(error.kind(), FinderRenameError::finder);
        EXPECT_EQ(error.localizedDescription(),
                  QStringLiteral("Finder could not rename the file."));
    }
}

TEST(FinderPermission, MapsTheStatusCodes) {
    EXPECT_EQ(FinderPermission::fromOSStatus(0), FinderPermission::granted);
    // The permission query keeps this code apart as not yet decided, while a rename that fails
    // with it reports access as denied.
    EXPECT_EQ(FinderPermission::fromOSStatus(-1744), FinderPermission::notDetermined);
    // Denied is the answer for the other codes tried, positive ones included, so an unfamiliar
    // status does not pass as granted.
    for (int status : {-1743, -600, 1, -1})
        EXPECT_EQ(FinderPermission::fromOSStatus(status), FinderPermission::denied) << status;
}

TEST(FinderPermission, IsDeniedWithoutFinderAndTheRequestAnswersOnTheMainThread) {
    EXPECT_EQ(FinderPermission::determine(FinderPermission::Prompt::never),
              FinderPermission::denied);
    // Permission to prompt makes no difference when there is no Finder to ask about.
    EXPECT_EQ(FinderPermission::determine(FinderPermission::Prompt::ifNeeded),
              FinderPermission::denied);
    std::optional<FinderPermission::Status> answer;
    QThread* answeredOn = nullptr;
    // The callback writes to locals by reference, so the test has to wait for it before they go
    // out of scope.
    FinderPermission::request([&](FinderPermission::Status status) {
        answer = status;
        answeredOn = QThread::currentThread();
    });
    EXPECT_FALSE(answer.has_value());  // never answered inside the call
    // Waiting this way keeps the event loop running, without which an answer posted to the main
    // thread would not be delivered.
    EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 5000));
    EXPECT_EQ(answer, FinderPermission::denied);
    EXPECT_EQ(answeredOn, QCoreApplication::instance()->thread());
}

}  // namespace
}  // namespace orvik
