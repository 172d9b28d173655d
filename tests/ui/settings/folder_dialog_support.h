#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include "test_support.h"

namespace orvik::test {

// In the open folder chooser, goes to `parent`, types the names of `folders` into the
// name field (quoted, as the panel takes several) and presses the confirm button.
inline void chooseFolders(QFileDialog* dialog, const QString& parent, const QStringList& folders) {
    dialog->setDirectory(parent);
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QString typed;
    for (const QString& folder : folders) typed += QStringLiteral("\"%1\" ").arg(folder);
    // Pasted over what the panel put there (the folder's own name), which needs no focus in
    // the panel's window.
    QGuiApplication::clipboard()->setText(folders.size() == 1 ? folders.first() : typed.trimmed());
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
    auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    QTest::mouseClick(buttons->buttons().first(), Qt::LeftButton);
}

// The label of the chooser's confirm button.
inline QString confirmLabel(QFileDialog* dialog) {
    auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    return buttons->buttons().first()->text();
}

inline void cancel(QFileDialog* dialog) {
    auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
}

// Points the user's Downloads folder at a new folder in the test home for as long as it
// lives (through the XDG user-dirs file, under a home moved into the test home).
class DownloadsFolder {
public:
    DownloadsFolder() : oldHome_(qgetenv("HOME")) {
        qputenv("HOME", testHome().toUtf8());
        path_ = testHome() + QStringLiteral("/Downloads");
        QDir().mkpath(path_);
        const QString config =
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        QDir().mkpath(config);
        QFile file(config + QStringLiteral("/user-dirs.dirs"));
        if (file.open(QIODevice::WriteOnly))
            file.write("XDG_DOWNLOAD_DIR=\"" + path_.toUtf8() + "\"\n");
    }
    ~DownloadsFolder() { qputenv("HOME", oldHome_); }
    QString path() const { return path_; }

private:
    QByteArray oldHome_;
    QString path_;
};

}  // namespace orvik::test
