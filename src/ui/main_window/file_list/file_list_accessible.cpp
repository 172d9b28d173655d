/*
 * Presents the file list to assistive tools as a list with one child per file. Once install() has
 * registered the factory, Qt creates a FileListAccessible for a view on request, and child()
 * creates the row objects as they are asked for. Rows are cached by file id, and each looks up its
 * current position whenever it is used, so they survive reordering. The view reports changes
 * through the static functions, which share spoken_, a record of the last words said for each
 * file, to avoid repeating them.
 */
#include "ui/main_window/file_list/file_list_accessible.h"

#include <QKeySequence>
#include <QWindow>

#include "ui/main_window/file_list/file_list_view.h"
#include "ui/main_window/file_list/file_row_delegate.h"
#include "ui/main_window/file_list/file_row_layout.h"
#include "ui/main_window/file_list/name_editor.h"
#include "ui/main_window/file_list/status_pill_painter.h"
#include "ui/shared/announcer.h"
#include "ui/shared/ui_language.h"
#include "workflow/file_list_model.h"
#include "workflow/path_parts.h"
#include "workflow/renamer_view_model.h"

namespace orvik {
namespace {

// Lets the static functions find a view's interface without creating one. The constructor adds the
// entry and the destructor removes it; the map owns neither side.
QHash<const FileListView*, FileListAccessible*>& instances() {
    static QHash<const FileListView*, FileListAccessible*> map;
    return map;
}

QAccessibleInterface* makeInterface(const QString& className, QObject* object) {
    // Qt tries the class name and then those of its base classes, so this name test is what makes
    // the cast below valid. A null result lets Qt go on to other factories.
    if (className == QLatin1String(FileListView::staticMetaObject.className()) && object &&
        object->isWidgetType())
        return new FileListAccessible(static_cast<FileListView*>(object));
    return nullptr;
}

}  // namespace

void FileListAccessible::install() {
    // The static initializer runs once, so further calls do nothing. The first must come before
    // anything asks for a list's interface, as Qt keeps the interface it has once made for an
    // object.
    static const bool installed = [] {
        QAccessible::installFactory(&makeInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

FileListAccessible::FileListAccessible(FileListView* view)
    : QAccessibleWidget(view, QAccessible::List) {
    instances().insert(view, this);
}

FileListAccessible::~FileListAccessible() {
    // Searched by value, because the widget may already be gone and view() would then give no key
    // to look up.
    for (auto it = instances().begin(); it != instances().end(); ++it) {
        if (it.value() == this) {
            instances().erase(it);
            break;
        }
    }
    forgetRows();
}

FileListView* FileListAccessible::view() const { return static_cast<FileListView*>(widget()); }

void FileListAccessible::forgetRows() {
    // The ids are copied and both tables emptied before anything is deleted, so code that runs
    // during a deletion finds no entry for a dying row. Qt owns the registered interfaces, which
    // is why they are deleted through their ids.
    const QList<QAccessible::Id> ids = rows_.values();
    rows_.clear();
    spoken_.clear();
    for (QAccessible::Id id : ids) QAccessible::deleteAccessibleInterface(id);
}

void FileListAccessible::rowsCleared(FileListView* view) {
    if (FileListAccessible* list = instances().value(view)) list->forgetRows();
}

// Unlike child(), creates nothing: null means the row is out of range or no one has asked for it
// yet.
QAccessibleInterface* FileListAccessible::existingRow(int row) const {
    const FileListView* v = view();
    if (!v || row < 0 || row >= v->viewModel().fileCount()) return nullptr;
    const auto it =
        rows_.constFind(v->fileListModel()->index(row).data(FileListModel::IdRole).toUuid());
    return it == rows_.constEnd() ? nullptr : QAccessible::accessibleInterface(*it);
}

QString FileListAccessible::rowWords(QAccessibleInterface* row) {
    if (!row) return {};
    const QString name = row->text(QAccessible::Name);
    const QString description = row->text(QAccessible::Description);
    // Gives "name, description", or the name alone without a dangling comma.
    return description.isEmpty() ? name : name + QStringLiteral(", ") + description;
}

void FileListAccessible::rowsChanged(FileListView* view, int first, int last) {
    FileListAccessible* list = instances().value(view);
    // If no row has been handed out, there is nothing a tool could hold outdated words for, and
    // the loop is skipped.
    if (!list || list->rows_.isEmpty()) return;
    // Without focus or a current row this is -1, which matches no row, so every known row in the
    // range takes the event path below.
    const int focused =
        view->hasFocus() && view->currentIndex().isValid() ? view->currentIndex().row() : -1;
    for (int row = first; row <= last; ++row) {
        QAccessibleInterface* item = list->existingRow(row);
        if (!item) continue;
        if (row == focused) {
            // Screen readers speak a change of the focused item's name or description
            // with the words the event carries, and Qt 6.4 puts the item there instead of
            // its text: the row's new words are said instead, once for each change.
            const QString words = rowWords(item);
            const QUuid id = static_cast<FileRowAccessible*>(item)->id();
            // A file can change several times without its words changing. Comparing with the last
            // words spoken keeps the reader from repeating itself.
            if (list->spoken_.value(id) == words) continue;
            list->spoken_.insert(id, words);
            Announcer::announce(view, words);
            continue;
        }
        for (QAccessible::Event type :
             {QAccessible::NameChanged, QAccessible::DescriptionChanged}) {
            QAccessibleEvent event(item, type);
            QAccessible::updateAccessibility(&event);
        }
    }
}

// Speaks a row on demand. In contrast to rowsChanged(), it creates the list and row objects if
// they don't exist, and speaks even if the words are the same as last time.
void FileListAccessible::announceRow(FileListView* view, int row) {
    FileListAccessible* list = instances().value(view);
    // The cast relies on install() having been called, since only its factory gives this view a
    // FileListAccessible.
    if (!list) list = static_cast<FileListAccessible*>(QAccessible::queryAccessibleInterface(view));
    if (!list) return;
    QAccessibleInterface* item = list->child(row);
    if (!item) return;
    const QString words = rowWords(item);
    // Remembered, so that a rowsChanged() which brings no new words stays silent.
    list->spoken_.insert(static_cast<FileRowAccessible*>(item)->id(), words);
    Announcer::announce(view, words);
}

int FileListAccessible::childCount() const {
    const FileListView* v = view();
    return v ? v->viewModel().fileCount() : 0;
}

QAccessibleInterface* FileListAccessible::child(int index) const {
    FileListView* v = view();
    if (!v || index < 0 || index >= v->viewModel().fileCount()) return nullptr;
    const QUuid id = v->fileListModel()->index(index).data(FileListModel::IdRole).toUuid();
    // The same file gets the same object back even after moving to another row, so references held
    // by a tool stay good.
    if (const auto it = rows_.constFind(id); it != rows_.constEnd())
        return QAccessible::accessibleInterface(*it);
    auto* item = new FileRowAccessible(v, id);
    // Registering hands the object over to Qt; only its id is kept here, and forgetRows() uses
    // that to delete it.
    rows_.insert(id, QAccessible::registerAccessibleInterface(item));
    return item;
}

int FileListAccessible::indexOfChild(const QAccessibleInterface* child) const {
    // Anything that isn't a row gives -1, and so does a row whose file has left the list.
    const auto* item = dynamic_cast<const FileRowAccessible*>(child);
    if (!item) return -1;
    return item->row().value_or(-1);
}

QAccessibleInterface* FileListAccessible::childAt(int x, int y) const {
    const FileListView* v = view();
    if (!v) return nullptr;
    // Tools pass screen coordinates, while indexAt() expects those of the viewport, without the
    // view's frame.
    const QModelIndex index = v->indexAt(v->viewport()->mapFromGlobal(QPoint(x, y)));
    return index.isValid() ? child(index.row()) : nullptr;
}

QAccessibleInterface* FileListAccessible::focusChild() const {
    const FileListView* v = view();
    if (!v) return nullptr;
    // Asked first, because while a name is being edited the editor has the keyboard focus and the
    // view itself doesn't, so the test below would miss it.
    if (NameEditor* editor = v->nameEditor(); editor && editor->hasFocus())
        return QAccessible::queryAccessibleInterface(editor);
    if (v->hasFocus() && v->currentIndex().isValid()) return child(v->currentIndex().row());
    return nullptr;
}

// MARK: one row

QString FileRowAccessible::renameAction() { return QStringLiteral("Rename"); }
QString FileRowAccessible::editNameAction() { return QStringLiteral("Edit Name"); }

// Keeps the file's id and not its row number, which would go stale as soon as files are added,
// removed or moved.
FileRowAccessible::FileRowAccessible(FileListView* view, const QUuid& id) : view_(view), id_(id) {}

// The other methods build on this lookup. If a file is at row 4 and row 1 is removed, the next
// call gives 3; with the file or the view gone, it gives nothing.
std::optional<int> FileRowAccessible::row() const {
    if (!view_) return std::nullopt;
    return view_->viewModel().indexOfID(id_);
}

// A removed file's object can live on in the cache until forgetRows(), so tools need this to tell
// that it no longer stands for anything.
bool FileRowAccessible::isValid() const { return row().has_value(); }

QWindow* FileRowAccessible::window() const {
    return view_ && view_->window() ? view_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* FileRowAccessible::parent() const {
    return view_ ? QAccessible::queryAccessibleInterface(view_.data()) : nullptr;
}

int FileRowAccessible::childCount() const {
    const std::optional<int> r = row();
    // A row has one child, the name editor, and only while that row is being edited. Testing r
    // first also proves that view_ is still there.
    return r && view_->nameEditor() && view_->editingRow() == *r ? 1 : 0;
}

QAccessibleInterface* FileRowAccessible::child(int index) const {
    // The childCount() test guarantees an editor in this row; without it other rows would claim
    // the same editor.
    if (index != 0 || childCount() != 1) return nullptr;
    return QAccessible::queryAccessibleInterface(view_->nameEditor());
}

int FileRowAccessible::indexOfChild(const QAccessibleInterface* child) const {
    return child && childCount() == 1 && child->object() == view_->nameEditor() ? 0 : -1;
}

QAccessibleInterface* FileRowAccessible::childAt(int x, int y) const {
    QAccessibleInterface* field = child(0);
    return field && field->rect().contains(x, y) ? field : nullptr;
}

// The name is the model's display text. The description is put together in reading order: status,
// then suggested or previous name, failure message, and tags.
QString FileRowAccessible::text(QAccessible::Text t) const {
    const std::optional<int> r = row();
    if (!r) return {};
    const QModelIndex index = view_->fileListModel()->index(*r);
    if (t == QAccessible::Name) return index.data(Qt::DisplayRole).toString();
    if (t != QAccessible::Description) return {};
    const FileItem item = FileRowDelegate::itemAt(index);
    QStringList parts{StatusPillPainter::label(item.status.kind())};
    switch (FileRowLayout::namesFor(item)) {
        case FileRowLayout::Names::nameBox: {
            if (item.suggestedName.isEmpty()) break;
            // The suggestion is stored without its extension, so the file's own is added:
            // "Invoice" for a .pdf is read as "Invoice.pdf".
            QString name = item.suggestedName;
            const QString extension = PathParts::extension(item.url);
            if (!extension.isEmpty()) name += u'.' + extension;
            parts << formatLocalized(
                UILanguage::text(QT_TRANSLATE_NOOP3(
                    "Orvik", "Suggested name: %@",
                    "Read out for a file row: its suggested name; %@ is the name")),
                {name});
            break;
        }
        // previousName is dereferenced unchecked, so namesFor() may choose this case only when the
        // file has one.
        case FileRowLayout::Names::renamedWithPrevious:
            parts << formatLocalized(
                UILanguage::text(QT_TRANSLATE_NOOP3(
                    "Orvik", "Previous name: %@",
                    "Read out for a renamed file row: its name before; %@ is the name")),
                {*item.previousName});
            break;
        case FileRowLayout::Names::fileName:
            break;
    }
    if (item.status.is(FileItem::Status::Kind::failed) && !item.status.message().isEmpty())
        parts << item.status.message();
    if (!item.suggestedTags.isEmpty()) parts << item.suggestedTags.join(QStringLiteral(" · "));
    return parts.join(QStringLiteral(", "));
}

QRect FileRowAccessible::rect() const {
    const std::optional<int> r = row();
    if (!r) return {};
    // visualRect() is in viewport coordinates and tools expect screen ones. Only the corner is
    // mapped, as the size stays the same.
    const QRect local = view_->visualRect(view_->fileListModel()->index(*r));
    return QRect(view_->viewport()->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::State FileRowAccessible::state() const {
    QAccessible::State s;
    const std::optional<int> r = row();
    if (!r) {
        s.invalid = true;
        return s;
    }
    s.focusable = true;
    // Without a current index row() is -1, which can't equal a valid row, so no extra check is
    // needed.
    s.focused = view_->hasFocus() && view_->currentIndex().row() == *r;
    const QRect local = view_->visualRect(view_->fileListModel()->index(*r));
    // Rows scrolled out of sight are still children of the list; this tells tools that they can't
    // be seen at the moment.
    if (!view_->viewport()->rect().intersects(local)) s.offscreen = true;
    return s;
}

void* FileRowAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The result is a void pointer, so the cast to the action base has to happen here. That base
    // may lie at another address within the object than this.
    if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

// Offers just what the file's state allows now, so the list has to be asked for again after a
// change. Setting the focus is possible for every existing row.
QStringList FileRowAccessible::actionNames() const {
    const std::optional<int> r = row();
    if (!r) return {};
    const FileItem item = FileRowDelegate::itemAt(view_->fileListModel()->index(*r));
    QStringList names;
    if (item.isRenamable()) names << renameAction();
    if (FileRowLayout::showsNameBox(item)) names << editNameAction();
    names << setFocusAction();
    return names;
}

QString FileRowAccessible::localizedActionName(const QString& name) const {
    // The action names are fixed keys that doAction() compares, and only this text for the user is
    // translated. Translating the keys would break that match.
    if (name == renameAction())
        return UILanguage::text(
            QT_TRANSLATE_NOOP3("Orvik", "Rename", "Tooltip of a file row's rename button"));
    if (name == editNameAction())
        return UILanguage::text(QT_TRANSLATE_NOOP3(
            "Orvik", "Edit Name", "Action read out for a file row: open its suggested-name field"));
    // The focus action is one of Qt's own, so its base class supplies the words.
    return QAccessibleActionInterface::localizedActionName(name);
}

QString FileRowAccessible::localizedActionDescription(const QString& name) const {
    if (name == renameAction() || name == editNameAction()) return localizedActionName(name);
    return QAccessibleActionInterface::localizedActionDescription(name);
}

void FileRowAccessible::doAction(const QString& name) {
    if (!isValid()) return;
    FileListView* view = view_;
    // Copied, because this object may be deleted before the queued call runs. The lambda therefore
    // captures the view and the id, not this.
    const QUuid id = id_;
    // Later, as a button press is: a rename may open the folder-access panel, and the
    // tool that asked waits for its answer.
    auto later = [view, id](void (*action)(FileListView*, int)) {
        QMetaObject::invokeMethod(
            view,
            [view, id, action] {
                // The row is looked up again on arrival, since the list may have changed while the
                // call was waiting. If the file is gone, nothing happens.
                if (const auto row = view->viewModel().indexOfID(id)) action(view, *row);
            },
            Qt::QueuedConnection);
    };
    if (name == renameAction()) {
        later([](FileListView* v, int row) { v->renameRow(row); });
    } else if (name == editNameAction()) {
        later([](FileListView* v, int row) { v->beginEditing(row); });
    } else if (name == setFocusAction()) {
        // Focusing opens no panel, so it is done at once. The validity check at the top is what
        // allows row() to be dereferenced below.
        view->setFocus(Qt::OtherFocusReason);
        view->setCurrentIndex(view->fileListModel()->index(*row()));
    }
}

// Only tells tools which keys to mention, in the platform's notation. Nothing is bound here, so
// these must be kept in step with the keys the list handles.
QStringList FileRowAccessible::keyBindingsForAction(const QString& name) const {
    if (name == renameAction())
        return {QKeySequence(Qt::CTRL | Qt::Key_Return).toString(QKeySequence::NativeText)};
    if (name == editNameAction())
        return {QKeySequence(Qt::Key_F2).toString(QKeySequence::NativeText)};
    return {};
}

}  // namespace orvik
