#pragma once

#include <QEasingCurve>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QTimer>
#include <optional>
#include <vector>

#include "workflow/file_item.h"

class QAbstractItemModel;

namespace orvik {

// Which status each row of the file list showed last, and the 0.2 s ease-in-out fade of
// the rows whose status changed. The list only ever grows at its end or is emptied, so
// rows are tracked by their number.
class StatusFades final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StatusFades)

public:
    using Kind = FileItem::Status::Kind;

    static constexpr int kDurationMs = 200;

    struct Fade {
        Kind from;
        Kind to;
        qreal progress;  // eased, 0 to 1
    };

    // `kindRole` is the model role that gives a row's status kind as an int.
    StatusFades(QAbstractItemModel& model, int kindRole, QObject* parent = nullptr);

    // The fade the row is in, if any.
    std::optional<Fade> fadeOf(int row) const;
    bool isFading() const { return !fades_.isEmpty(); }

signals:
    // These rows need painting again.
    void rowsNeedPaint(const QList<int>& rows);

private:
    void rowsChanged(int first, int last);
    void tick();
    Kind kindAt(int row) const;

    QAbstractItemModel& model_;
    int kindRole_;
    std::vector<Kind> shown_;
    struct Running {
        Kind from;
        qint64 startMs;
    };
    QHash<int, Running> fades_;
    QElapsedTimer clock_;
    QTimer timer_;
    QEasingCurve curve_;
};

}  // namespace orvik
