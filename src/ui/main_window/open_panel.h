#pragma once

#include <QFileDialog>
#include <QStringList>

namespace orvik {

// The process's one open panel, made on first use and kept, so that what it may choose
// lasts between uses. It picks several items at once, filtered by the supported
// extensions, and folders in both modes: a folder selected in the listing is chosen (as a
// file is) rather than entered; a double click, or its name typed, still enters it.
// Begun as a window of its own, it never blocks the event loop.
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

protected:
    void accept() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    OpenPanel();

    Choosing choosing_ = Choosing::filesAndFolders;
    QStringList chosen_;
    bool typed_ = false;
};

}  // namespace orvik
