/*
 * Shows the view model's file list to Qt views without keeping a copy: rows and values are read
 * from the view model at each call. Its signals drive the model's notifications, in pairs around
 * an insertion or a clearing, so that the begin call comes before the matching end call. Edits go
 * the other way, through setData to the view model. Once the view model is destroyed, the list is
 * empty.
 */
#include "workflow/file_list_model.h"

#include "workflow/path_parts.h"

namespace orvik {

FileListModel::FileListModel(RenamerViewModel* viewModel, QObject* parent)
    : QAbstractListModel(parent), viewModel_(viewModel) {
    connect(viewModel, &RenamerViewModel::filesAboutToBeInserted, this,
            [this](int first, int last) { beginInsertRows({}, first, last); });
    connect(viewModel, &RenamerViewModel::filesInserted, this, [this] { endInsertRows(); });
    // The last row is taken from the list as it stands, so this signal has to come while the files
    // are still there: three files give rows 0 to 2.
    connect(viewModel, &RenamerViewModel::filesAboutToBeCleared, this,
            [this] { beginRemoveRows({}, 0, int(viewModel_->files().size()) - 1); });
    connect(viewModel, &RenamerViewModel::filesCleared, this, [this] { endRemoveRows(); });
    connect(viewModel, &RenamerViewModel::fileChanged, this, [this](int row) {
        const QModelIndex i = index(row);
        emit dataChanged(i, i);
    });
    // QPointer is already null when destroyed is emitted, so rowCount gives 0 from here on; the
    // reset makes views drop the rows they still hold.
    connect(viewModel, &QObject::destroyed, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

int FileListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a file's row, and in a flat list that has no children.
    if (parent.isValid() || !viewModel_) return 0;
    return int(viewModel_->files().size());
}

QVariant FileListModel::data(const QModelIndex& index, int role) const {
    // Asked several times of every row whenever the list is laid out: a bounds check, not
    // checkIndex's walk.
    if (!viewModel_ || index.model() != this || index.row() < 0 ||
        index.row() >= viewModel_->files().size() || index.column() != 0)
        return {};
    const FileItem& f = viewModel_->files().at(index.row());
    switch (role) {
        case Qt::DisplayRole:
            return PathParts::lastComponent(f.url);
        case Qt::EditRole:
        case SuggestedNameRole:
            return f.suggestedName;
        case IdRole:
            return f.id;
        case UrlRole:
            return f.url;
        case StatusKindRole:
            return int(f.status.kind());
        case StatusMessageRole:
            return f.status.message();
        case SuggestedTagsRole:
            return f.suggestedTags;
        case PreviousNameRole:
            return f.previousName ? QVariant(*f.previousName) : QVariant();
        case UrlIsExactRole:
            return f.urlIsExact;
        default:
            return {};
    }
}

bool FileListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Unlike data, this runs the full checkIndex, since edits are rare; it also refuses a row past
    // the end of the list.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) ||
        !viewModel_ || (role != Qt::EditRole && role != SuggestedNameRole)) {
        return false;
    }
    // The row edits the name as typed: the renamers clean it.
    viewModel_->setSuggestedName(index.row(), value.toString());
    // No dataChanged is emitted here: views hear of a change only through fileChanged.
    return true;
}

Qt::ItemFlags FileListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemNeverHasChildren;
}

QHash<int, QByteArray> FileListModel::roleNames() const {
    // Starting from the inherited names keeps those of the standard roles, such as display and
    // edit.
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(IdRole, "id");
    names.insert(UrlRole, "url");
    names.insert(StatusKindRole, "statusKind");
    names.insert(StatusMessageRole, "statusMessage");
    names.insert(SuggestedNameRole, "suggestedName");
    names.insert(SuggestedTagsRole, "suggestedTags");
    names.insert(PreviousNameRole, "previousName");
    names.insert(UrlIsExactRole, "urlIsExact");
    return names;
}

}  // namespace orvik
