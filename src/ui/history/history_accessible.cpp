/*
 * Presents the history list to assistive tools as a list with one child per entry. install()
 * registers a factory through which QAccessible gets a ListInterface for a HistoryListView; that
 * object maps child indexes to model rows and makes a RowInterface when a child is asked for. Rows
 * keep no copy of texts or states but read them from the view and model on each call. When the
 * model's rows change, the cached children and the index map are dropped together, since both
 * depend on row numbers.
 */
#include "ui/history/history_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QKeySequence>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <memory>

#include "ui/history/history_list_view.h"
#include "workflow/history_list_model.h"

namespace orvik::HistoryAccessible {
namespace {

using Kind = HistoryListModel::RowKind;

// One row of the list. It remembers which entry it stands for, so that a tool holding
// on to it across a change of the list never acts on another entry.
class RowInterface final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    RowInterface(HistoryListView* view, int row, QString entryID)
        : view_(view), row_(row), entryID_(std::move(entryID)) {}

    // The row number alone proves nothing: once an entry is inserted above row 3, row 3 holds
    // another ID and this object turns invalid instead of speaking for the newcomer. The view and
    // range checks come first because index() uses the view unchecked.
    bool isValid() const override {
        if (!view_ || row_ < 0 || row_ >= view_->model()->rowCount()) return false;
        return index().data(HistoryListModel::EntryIDRole).toString() == entryID_;
    }
    // A row has no QObject behind it, which is why ListInterface registers and finds rows by
    // accessible ID.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return view_ && view_->window() ? view_->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return view_ ? QAccessible::queryAccessibleInterface(view_) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        if (!isValid()) return {};
        switch (t) {
            case QAccessible::Name:
                return view_->accessibleName(index());
            case QAccessible::Description:
                return view_->accessibleDescription(index());
            default:
                return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!isValid()) return {};
        const QRect local = view_->visualRect(index());
        // visualRect() is in viewport coordinates, while accessibility wants screen coordinates.
        return QRect(view_->viewport()->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override {
        // isEntry() is also false for a row that is no longer valid, so such a row answers
        // Heading; state() is what marks it invalid.
        return isEntry() ? QAccessible::ListItem : QAccessible::Heading;
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const QRect shown = view_->visualRect(index());
        // A row counts as shown as soon as part of it is inside the viewport.
        state.invisible = state.offscreen = !view_->viewport()->rect().intersects(shown);
        if (!isEntry()) {
            state.readOnly = true;
            return state;
        }
        state.focusable = true;
        state.focused = view_->hasFocus() && view_->currentIndex().row() == row_;
        // A reverted entry can still take the focus, but it is not checkable and actionNames()
        // offers nothing for it.
        const bool standing = !index().data(HistoryListModel::IsRevertedRole).toBool();
        state.checkable = standing;
        // This is the model's own selection, told both as checked and as selected; the view's
        // current row only decides the focus.
        state.checked = state.selected = index().data(HistoryListModel::IsSelectedRole).toBool();
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        // The caller turns the void pointer straight back into an action interface. That base sits
        // at another address than the first one, so the cast must come before the type is lost.
        if (type == QAccessible::ActionInterface && isEntry())
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    QStringList actionNames() const override {
        if (!isValid() || !isEntry() || index().data(HistoryListModel::IsRevertedRole).toBool())
            return {};
        return {revertAction, toggleAction()};
    }
    QString localizedActionName(const QString& name) const override {
        if (name == revertAction && view_) return view_->revertText();
        return QAccessibleActionInterface::localizedActionName(name);
    }
    void doAction(const QString& name) override {
        // A tool may act on a name it read earlier. Asking again refuses it if the entry has since
        // been reverted or the row now holds another one, and guarantees a valid index below.
        if (!actionNames().contains(name)) return;
        if (name == revertAction)
            view_->revertRow(index());
        else
            view_->toggleRow(index());
    }
    // Only reports the keys for a tool to announce; no key press is handled here.
    QStringList keyBindingsForAction(const QString& name) const override {
        if (name == revertAction) return {QKeySequence(Qt::Key_Return).toString()};
        if (name == toggleAction()) return {QKeySequence(Qt::Key_Space).toString()};
        return {};
    }

private:
    // Needs a live view: callers go through isValid() first.
    QModelIndex index() const { return view_->model()->index(row_, 0); }
    bool isEntry() const {
        return isValid() && Kind(index().data(HistoryListModel::KindRole).toInt()) == Kind::entry;
    }

    QPointer<HistoryListView> view_;
    int row_;
    QString entryID_;
};

// The list: its children are the entries of the model (the day headings are not rows of
// their own: an entry says its day), made on demand and dropped when the rows are laid out
// anew.
class ListInterface final : public QAccessibleWidget {
public:
    // This class is not a QObject, so guard_ serves as the context of the connections. They end
    // when it is destroyed, and no lambda runs on a deleted list.
    explicit ListInterface(HistoryListView* view)
        : QAccessibleWidget(view, QAccessible::List), guard_(std::make_unique<QObject>()) {
        QAbstractItemModel* model = view->model();
        QObject::connect(model, &QAbstractItemModel::modelReset, guard_.get(), [this] {
            // Dropped before the event goes out, as a tool may ask for the children while handling
            // it and must get the new ones. Inside the lambda, this-> is needed because the
            // constructor's parameter hides the method view().
            dropChildren();
            if (HistoryListView* list = this->view()) {
                QAccessibleEvent event(list, QAccessible::ObjectReorder);
                QAccessible::updateAccessibility(&event);
            }
        });
        for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
            QObject::connect(model, signal, guard_.get(), [this] { dropChildren(); });
        QObject::connect(model, &QAbstractItemModel::layoutChanged, guard_.get(),
                         [this] { dropChildren(); });
        // A toggled selection is heard: the item's checked state changed.
        QObject::connect(model, &QAbstractItemModel::dataChanged, guard_.get(),
                         [this](const QModelIndex& first, const QModelIndex& last) {
                             announceChecked(first.row(), last.row());
                         });
    }
    // The registered children belong to QAccessible's cache and would outlive the list if they
    // were not deleted by ID.
    ~ListInterface() override { dropChildren(); }

    int childCount() const override { return int(entryRows().size()); }
    QAccessibleInterface* child(int index) const override {
        HistoryListView* list = view();
        const QList<int>& rows = entryRows();
        if (!list || index < 0 || index >= rows.size()) return nullptr;
        return rowInterface(rows[index]);
    }
    // Searches only the children made so far; an interface from elsewhere gives -1.
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (auto it = children_.cbegin(); it != children_.cend(); ++it)
            if (QAccessible::accessibleInterface(it.value()) == child)
                return int(entryRows().indexOf(it.key()));
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        HistoryListView* list = view();
        if (!list) return nullptr;
        const QModelIndex index = list->indexAt(list->viewport()->mapFromGlobal(QPoint(x, y)));
        // On a day heading indexOf() gives -1, which child() answers with null.
        return index.isValid() ? child(int(entryRows().indexOf(index.row()))) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        HistoryListView* list = view();
        if (!list || !list->hasFocus() || !list->currentIndex().isValid()) return nullptr;
        // Null also when the current row is a heading, by way of index -1.
        return child(entryIndex(list->currentIndex().row()));
    }

    // The child index of the entry in model row `row`, or -1 for a heading.
    int entryIndex(int row) const { return int(entryRows().indexOf(row)); }

private:
    // Null once the view is gone, so callers check it.
    HistoryListView* view() const { return qobject_cast<HistoryListView*>(object()); }

    // Model rows of the entries, in order. With rows heading, entry, entry, heading, entry it
    // holds 1, 2, 4, so child 2 is model row 4. Built on first use and kept until dropChildren().
    const QList<int>& entryRows() const {
        if (!entryRowsKnown_) {
            entryRows_.clear();
            if (HistoryListView* list = view()) {
                const QAbstractItemModel* model = list->model();
                for (int row = 0; row < model->rowCount(); ++row)
                    if (Kind(model->index(row, 0).data(HistoryListModel::KindRole).toInt()) ==
                        Kind::entry)
                        entryRows_.append(row);
            }
            entryRowsKnown_ = true;
        }
        return entryRows_;
    }

    // Needs a live view and an entry's row, both checked by child().
    QAccessibleInterface* rowInterface(int row) const {
        HistoryListView* list = view();
        // 0 means the row has no child yet. If the ID no longer leads to an interface, a new one
        // is made and replaces it.
        if (const QAccessible::Id id = children_.value(row))
            if (QAccessibleInterface* made = QAccessible::accessibleInterface(id)) return made;
        auto* made = new RowInterface(
            list, row, list->model()->index(row, 0).data(HistoryListModel::EntryIDRole).toString());
        children_.insert(row, QAccessible::registerAccessibleInterface(made));
        // The starting point against which announceChecked() tells a real change.
        checked_.insert(row, made->state().checked);
        return made;
    }

    void announceChecked(int first, int last) {
        for (int row = first; row <= last; ++row) {
            // Rows no tool has asked for have no ID and are skipped rather than made for the
            // purpose.
            const QAccessible::Id id = children_.value(row);
            QAccessibleInterface* item = id ? QAccessible::accessibleInterface(id) : nullptr;
            if (!item || !item->isValid()) continue;
            const bool checked = item->state().checked;
            // dataChanged also comes for other roles; without this check a tool would hear a
            // change that did not happen.
            if (checked_.value(row) == checked) continue;
            checked_.insert(row, checked);
            QAccessible::State changed;
            // Marks which flag changed, not its new value: it is true for unchecking as well, and
            // the tool reads the value from the item.
            changed.checked = true;
            QAccessibleStateChangeEvent event(item, changed);
            QAccessible::updateAccessibility(&event);
        }
    }

    void dropChildren() {
        for (const QAccessible::Id id : std::as_const(children_))
            QAccessible::deleteAccessibleInterface(id);
        children_.clear();
        checked_.clear();
        // The row map goes with the children, or child indexes would point at rows of the old
        // layout.
        entryRowsKnown_ = false;
    }

    // Mutable because the const queries of QAccessibleInterface fill these caches.
    mutable QHash<int, QAccessible::Id> children_;
    mutable QHash<int, bool> checked_;
    mutable QList<int> entryRows_;
    mutable bool entryRowsKnown_ = false;
    std::unique_ptr<QObject> guard_;
};

QAccessibleInterface* factory(const QString&, QObject* object) {
    if (auto* view = qobject_cast<HistoryListView*>(object)) return new ListInterface(view);
    // Null says this factory has nothing for the object, so QAccessible looks further.
    return nullptr;
}

}  // namespace

int childIndexOfRow(HistoryListView* view, int row) {
    // The cast fails, giving -1, when the view's interface did not come from factory() above; a
    // heading row gives -1 too.
    auto* list = dynamic_cast<ListInterface*>(QAccessible::queryAccessibleInterface(view));
    return list ? list->entryIndex(row) : -1;
}

void install() {
    // The static's initialiser runs once however often install() is called. The call must come
    // before a view is first queried, as QAccessible keeps the interface it made then.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
}

}  // namespace orvik::HistoryAccessible
