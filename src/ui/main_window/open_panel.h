#pragma once

#include <QFileDialog>
#include <QStringList>
#include <functional>

class QAccessibleEvent;

class QAbstractItemView;
class QLineEdit;

namespace orvik {

// The process's one open panel, made on first use and kept, so that what it may choose
// lasts between uses. It picks several items at once, filtered by the supported
// extensions, and folders in both modes: a folder selected in the listing is chosen (as a
// file is) rather than entered; a double click still enters it. A typed name: in folder
// mode Return and Open choose the typed folder; in file mode Return enters a typed
// folder and Open chooses what is typed. Begun as a window of its own, not modal, it
// never blocks the event loop nor the window it was begun from. While closed it says
// nothing to assistive tools.
class OpenPanel final : public QFileDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OpenPanel)

public:
    enum class Choosing { filesAndFolders, foldersOnly };

    static OpenPanel& shared();
    static bool exists();

    Choosing choosing() const { return choosing_; }
    void setChoosing(Choosing choosing);

    // Shows the panel over `window`'s window and returns at once; `finished` reports the
    // response (QDialog::Accepted, 1, for OK), `chosenPaths` what was chosen.
    void begin(QWidget* window);
    // The items chosen with the last OK; empty after a cancel.
    QStringList chosenPaths() const { return chosen_; }

    // "*.pdf" and the like, one per supported extension.
    static QStringList nameFilterPatterns();

    // Every accessibility update of the process passes here once the panel exists, on its
    // way to assistive tools (Qt calls it while a tool listens).
    static void deliverAccessibilityUpdate(QAccessibleEvent* event);
    // Tests: hears what passes, in place of the platform's bridge; null gives it to the
    // bridge again.
    static void setAccessibilityListenerForTesting(
        std::function<void(QAccessibleEvent*)> listener);

protected:
    void accept() override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    OpenPanel();

    // The name field holds a name the user typed (not one the listing wrote there).
    bool showsTypedName() const;
    void returnInField();

    Choosing choosing_ = Choosing::filesAndFolders;
    QStringList chosen_;
    bool typed_ = false;
    QLineEdit* field_ = nullptr;
    QAbstractItemView* sidebar_ = nullptr;
};

}  // namespace orvik
