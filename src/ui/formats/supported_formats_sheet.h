#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QAbstractButton;
class QVBoxLayout;

namespace orvik {

// The sheet listing, by group, every extension the application reads (taken from the
// extraction's own extension sets) and the groups announced as coming soon.
class SupportedFormatsSheet final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SupportedFormatsSheet)

public:
    static constexpr int kWidth = 460;
    static constexpr int kHeight = 520;

    struct FormatGroup {
        QString title;           // in the interface language
        QStringList extensions;  // lower case, without the dot, in display order
        bool comingSoon = false;

        bool operator==(const FormatGroup&) const = default;
    };

    // Documents, Images, Text & data (read today, sorted), then Video and Audio (coming
    // soon, as listed).
    static QList<FormatGroup> groups();

    explicit SupportedFormatsSheet(QWidget* parent = nullptr);

    QAbstractButton* closeButton() const { return closeButton_; }

    QSize sizeHint() const override;

signals:
    // The close button was pressed; the presenter closes the sheet.
    void dismissRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuildGroups();

    QAbstractButton* closeButton_;
    QWidget* groupsHolder_ = nullptr;
    QVBoxLayout* groupsLayout_ = nullptr;
};

}  // namespace orvik
