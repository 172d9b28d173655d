#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QWidget>

namespace orvik {

class RenamerViewModel;

// The list header's capsule of figures: processed/total files, the total size and, after
// a run, how long the run took. Digits keep one width, so the figures do not jump as
// they count.
class StatisticsCapsule final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StatisticsCapsule)

public:
    struct Item {
        QString symbolName;
        QString value;
        bool operator==(const Item&) const = default;
    };

    explicit StatisticsCapsule(RenamerViewModel& viewModel, QWidget* parent = nullptr);

    // A run's duration as shown: one decimal, a point, then "s" (12.34 gives "12.3s").
    static QString secondsText(double seconds);

    // What the capsule shows now, in order.
    const QList<Item>& items() const { return items_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    // The advance of `text` with every digit one width.
    qreal valueWidth(const QString& text) const;
    void paintValue(QPainter& painter, qreal x, qreal centerY, const QString& text) const;
    QSizeF contentSize() const;

    RenamerViewModel& viewModel_;
    QList<Item> items_;
    QFont valueFont_;
    QFontMetricsF valueMetrics_;
    qreal digitWidth_ = 0;
};

}  // namespace orvik
