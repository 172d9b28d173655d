#pragma once

#include <QAbstractListModel>
#include <QPointer>

#include "workflow/renamer_view_model.h"

namespace orvik {

// The file list of a RenamerViewModel as a Qt list model: one row per file, in list
// order. Every change of the view model arrives as the smallest model change (one row's
// dataChanged for a status change, one insertion per intake), so large lists stay smooth.
class FileListModel final : public QAbstractListModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FileListModel)

public:
    // What the rows' painter and their accessible items read (Qt::DisplayRole is the
    // file name).
    enum Role {
        IdRole = Qt::UserRole + 1,
        UrlRole,
        StatusKindRole,  // int of FileItem::Status::Kind
        StatusMessageRole,
        SuggestedNameRole,  // editable
        SuggestedTagsRole,
        PreviousNameRole,  // QString, or an invalid QVariant when absent
        UrlIsExactRole,    // bool: whether the url names the very file listed
    };

    explicit FileListModel(RenamerViewModel* viewModel, QObject* parent = nullptr);

    RenamerViewModel* viewModel() const { return viewModel_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QPointer<RenamerViewModel> viewModel_;
};

}  // namespace orvik
