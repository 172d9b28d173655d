#pragma once

#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QUuid>
#include <optional>

namespace orvik {

class FileListView;

// What assistive tools see of the file list: a list whose items are the files, each
// named by its file name and described by its status, its suggested name (with the
// extension) and a failure message. Each item offers the actions of its row: "Rename"
// (its Rename button, while the file is renamable) and "Edit Name" (opens its name
// field, which is then the item's one child and takes the typed text).
class FileListAccessible : public QAccessibleWidget {
public:
    // Makes the file list use this interface; once per process is enough.
    static void install();

    // The rows' names or statuses changed (between `first` and `last`).
    static void rowsChanged(FileListView* view, int first, int last);
    // The list was emptied: the items made for its rows go.
    static void rowsCleared(FileListView* view);
    // Says a row's name and description (after something was done to it).
    static void announceRow(FileListView* view, int row);
    // What is said of a row: its name, then its description.
    static QString rowWords(QAccessibleInterface* row);

    explicit FileListAccessible(FileListView* view);
    ~FileListAccessible() override;

    QAccessible::Role role() const override { return QAccessible::List; }
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    FileListView* view() const;
    // The item of a row, if one was made.
    QAccessibleInterface* existingRow(int row) const;

private:
    void forgetRows();

    mutable QHash<QUuid, QAccessible::Id> rows_;
    // What was last said of each focused row, so that a repaint says nothing new.
    QHash<QUuid, QString> spoken_;
};

// One file of the list.
class FileRowAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    static QString renameAction();
    static QString editNameAction();

    FileRowAccessible(FileListView* view, const QUuid& id);

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    QString localizedActionName(const QString& name) const override;
    QString localizedActionDescription(const QString& name) const override;
    void doAction(const QString& name) override;
    QStringList keyBindingsForAction(const QString& name) const override;

    QUuid id() const { return id_; }
    // The row the file is in now.
    std::optional<int> row() const;

private:
    QPointer<FileListView> view_;
    QUuid id_;
};

}  // namespace orvik
