#pragma once

#include <QDateTime>
#include <QListView>
#include <QPointer>
#include <functional>

namespace orvik {

class HistoryListModel;
class HistoryRowDelegate;

// The history's list: a QListView over HistoryListModel, painted by HistoryRowDelegate.
// A click on an entry row toggles its selection (its checkbox), a click on its "Revert"
// button reverts it; Space toggles the current row. Assistive tools see one list item per
// row, with the names and the state of its entry and the actions "Revert" and "Toggle".
class HistoryListView final : public QListView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HistoryListView)

public:
    using Clock = std::function<QDateTime()>;

    explicit HistoryListView(HistoryListModel* model, QWidget* parent = nullptr);

    HistoryListModel* historyModel() const { return model_; }

    // Where "today" comes from (the system clock unless replaced, as tests do).
    void setClock(Clock clock);
    QDate today() const;

    // The title of a day-header row.
    QString dayTitle(const QModelIndex& index) const;
    // The texts assistive tools read for a row.
    QString accessibleName(const QModelIndex& index) const;
    QString accessibleDescription(const QModelIndex& index) const;

    // The row's parts, in the viewport's coordinates (empty for a header).
    QRect checkboxRect(const QModelIndex& index) const;
    QRect revertButtonRect(const QModelIndex& index) const;

    // The entry whose Revert button is held down, if any.
    QString pressedID() const { return pressedInside_ ? pressedID_ : QString(); }

    // The row's actions, as a click or an assistive tool does them.
    void toggleRow(const QModelIndex& index);
    void revertRow(const QModelIndex& index);

    // Interface texts the rows show, in the interface language.
    QString revertText() const { return revertText_; }
    QString revertedText() const { return revertedText_; }
    QString wasText() const { return wasText_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class Part { none, row, revert };
    Part partAt(const QPoint& pos, QModelIndex* index) const;

    HistoryListModel* model_;
    HistoryRowDelegate* delegate_;
    Clock clock_;
    QString revertText_, revertedText_, wasText_;
    Part pressedPart_ = Part::none;
    QString pressedID_;
    bool pressedInside_ = false;
};

}  // namespace orvik
