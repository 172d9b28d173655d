#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace orvik {

// A notice across the window under the top bar, on the hover surface: a symbol in the
// warning colour, a title and a line beneath it, and room at the end for a button.
class NoticeStrip : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NoticeStrip)

public:
    explicit NoticeStrip(const QString& symbol, QWidget* parent = nullptr);

    QLabel* titleLabel() const { return title_; }
    QLabel* detailLabel() const { return detail_; }

protected:
    // After the texts and the space that follows them.
    void addTrailing(QWidget* widget);
    void paintEvent(QPaintEvent* event) override;

private:
    QHBoxLayout* row_;
    QLabel* title_;
    QLabel* detail_;
};

}  // namespace orvik
