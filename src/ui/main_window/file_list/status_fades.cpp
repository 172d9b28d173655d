/*
 * Keeps its own copy of each row's status kind, because the model's change signal does not tell
 * the old value. A changed row is noted with its former kind and a start time, and a timer then
 * asks for repaints until the fade has run out. Progress is worked out from the clock when the row
 * asks for it, so late or missed ticks do not slow a fade down.
 */
#include "ui/main_window/file_list/status_fades.h"

#include <QAbstractItemModel>
#include <QPointF>

#include "ui/shared/ease_in_out.h"

namespace orvik {

StatusFades::StatusFades(QAbstractItemModel& model, int kindRole, QObject* parent)
    : QObject(parent), model_(model), kindRole_(kindRole), curve_(easeInOut()) {
    clock_.start();
    timer_.setInterval(16);
    connect(&timer_, &QTimer::timeout, this, &StatusFades::tick);

    connect(&model_, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) {
                // With three rows known, an insertion at 3 is appended; one at 1 would shift the
                // rows behind it, so all kinds are read again.
                if (first != int(shown_.size())) {
                    // Not at the end: start over, without fades.
                    fades_.clear();
                    shown_.clear();
                    first = 0;
                    last = model_.rowCount() - 1;
                }
                shown_.reserve(size_t(last) + 1);
                for (int row = first; row <= last; ++row) shown_.push_back(kindAt(row));
            });
    auto reset = [this] {
        // Removal renumbers the rows that follow, and a fade kept under its old number would show
        // on another row.
        fades_.clear();
        shown_.clear();
        for (int row = 0; row < model_.rowCount(); ++row) shown_.push_back(kindAt(row));
    };
    connect(&model_, &QAbstractItemModel::rowsRemoved, this, reset);
    connect(&model_, &QAbstractItemModel::modelReset, this, reset);
    connect(&model_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                rowsChanged(topLeft.row(), bottomRight.row());
            });
    reset();
}

StatusFades::Kind StatusFades::kindAt(int row) const {
    return Kind(model_.data(model_.index(row, 0), kindRole_).toInt());
}

void StatusFades::rowsChanged(int first, int last) {
    const qint64 now = clock_.elapsed();
    for (int row = std::max(first, 0); row <= last && row < int(shown_.size()); ++row) {
        const Kind kind = kindAt(row);
        const Kind before = shown_[size_t(row)];
        // The signal also comes for other data of the row, which must not start a fade.
        if (kind == before) continue;
        shown_[size_t(row)] = kind;
        // A change in the middle of a fade starts from what is on screen now: the
        // word that was fading in.
        fades_.insert(row, {before, now});
    }
    // The timer runs only while there are fades; tick stops it after the last one.
    if (!fades_.isEmpty() && !timer_.isActive()) timer_.start();
}

std::optional<StatusFades::Fade> StatusFades::fadeOf(int row) const {
    const auto it = fades_.constFind(row);
    if (it == fades_.constEnd()) return std::nullopt;
    // At 50 ms of 200 the linear progress is 0.25, which the curve then eases.
    const qreal t = std::clamp(qreal(clock_.elapsed() - it->startMs) / kDurationMs, 0.0, 1.0);
    // A fade that is over but not yet removed by a tick already counts as none.
    if (t >= 1) return std::nullopt;
    return Fade{it->from, shown_[size_t(row)], curve_.valueForProgress(t)};
}

void StatusFades::tick() {
    const qint64 now = clock_.elapsed();
    QList<int> rows;
    for (auto it = fades_.begin(); it != fades_.end();) {
        // Noted before the fade may be erased, so that a row gets one last paint in its final
        // state.
        rows.append(it.key());
        if (now - it->startMs >= kDurationMs) {
            it = fades_.erase(it);
        } else {
            ++it;
        }
    }
    if (fades_.isEmpty()) timer_.stop();
    if (!rows.isEmpty()) emit rowsNeedPaint(rows);
}

}  // namespace orvik
