// Rows whose suggestion failed on the network, in each interface language: the row says
// what happened in the user's words, never in curl's. Writes screenshots of the list.
#include "file_list_test_support.h"
#include "platform/http_client.h"
#include "ui/main_window/file_list/file_list_view.h"
#include "workflow/file_list_model.h"

namespace orvik {
namespace {

using Kind = TransportError::Kind;

// The parameter is the code of the interface language, so the whole list of failures is gone
// through once for each language.
class NetworkFailureRows : public test::FileListFixture,
                           public ::testing::WithParamInterface<const char*> {};

TEST_P(NetworkFailureRows, EachFailureShowsItsShortMessage) {
    setLanguage(QString::fromLatin1(GetParam()));
    // The order matters: files are added in it, and failures[row] is later taken as the failure
    // behind that row.
    const std::vector<std::pair<QString, Kind>> failures{
        {QStringLiteral("timeout"), Kind::timedOut},
        {QStringLiteral("no-such-host"), Kind::cannotFindHost},
        {QStringLiteral("refused"), Kind::cannotConnect},
        {QStringLiteral("dropped"), Kind::connectionLost},
        {QStringLiteral("handshake"), Kind::secureConnectionFailed},
        {QStringLiteral("certificate"), Kind::untrustedCertificate},
        {QStringLiteral("huge-answer"), Kind::responseTooLarge},
        {QStringLiteral("garbled"), Kind::badServerResponse},
        {QStringLiteral("bad-address"), Kind::unsupportedAddress},
        {QStringLiteral("other"), Kind::failed},
    };
    QStringList names;
    for (const auto& [name, kind] : failures) names << name + QStringLiteral(".txt");
    // Captures failures by reference, which holds because the run is over before the test returns.
    // The names come without .txt and so match the first column.
    suggester_->setAnswer([&](const FileContent&, const QString& name) -> NameSuggestion {
        for (const auto& [failing, kind] : failures)
            if (failing == name)
                throw TransportError(kind, QStringLiteral("curl: technical text for ") + name);
        return {};
    });
    // Called before the run starts, so no answer is held back and the run ends by itself.
    suggester_->releaseAll();
    addFiles(names);
    vm_->suggestAll();
    ASSERT_TRUE(test::processEventsUntil([&] { return !vm_->isSuggesting(); }));

    auto* view = show(new FileListView(*vm_), {760, 860});
    QCoreApplication::processEvents();
    const QAbstractItemModel* model = view->model();
    // Stops the test on a mismatch, which keeps failures[row] below within range.
    ASSERT_EQ(model->rowCount(), int(failures.size()));
    for (int row = 0; row < model->rowCount(); ++row) {
        const QString message =
            model->index(row, 0).data(FileListModel::StatusMessageRole).toString();
        // Built with an empty technical text, while the thrown error carried one with curl in it.
        // The two can only be equal if the description depends on the kind and the language alone.
        const TransportError expected(failures[row].second, {});
        EXPECT_EQ(message, expected.localizedDescription()) << row;
        EXPECT_FALSE(message.contains(QStringLiteral("curl")));
    }
    // The language code is part of the name, so the three runs do not overwrite each other's
    // pictures.
    EXPECT_TRUE(test::saveScreenshots(
        *view, QStringLiteral("file_list_network_failures_%1").arg(QLatin1String(GetParam()))));
}

// Uses the code itself as the suffix of the test name, which GoogleTest allows because it is made
// of letters only.
INSTANTIATE_TEST_SUITE_P(Languages, NetworkFailureRows, ::testing::Values("en", "nl", "es"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace orvik
