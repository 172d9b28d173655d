#pragma once

#include <QWidget>

class QLabel;

namespace orvik {

class StyledButton;

// The drop zone that fills the window while the list is empty: the drop symbol, the
// title and explanation, "Add Files…" and "Select Folder…", and the supported-types
// footnote with "View all". While a drag hovers over the window its card carries the
// accent outline.
class EmptyState final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EmptyState)

public:
    static constexpr int kPadding = 16;
    static constexpr qreal kCornerRadius = 16;
    static constexpr qreal kOutlineWidth = 2;

    explicit EmptyState(QWidget* parent = nullptr);

    bool showsOutline() const { return outlined_; }
    void setOutlined(bool outlined);

    // The card, inside the padding.
    QRect cardRect() const;

    QLabel* titleLabel() const { return title_; }
    QLabel* explanationLabel() const { return explanation_; }
    QLabel* footnoteLabel() const { return footnote_; }
    StyledButton* addFilesButton() const { return addFiles_; }
    StyledButton* selectFolderButton() const { return selectFolder_; }
    StyledButton* viewAllButton() const { return viewAll_; }

    // "Orvik supports %lld+ file types" with the count, in the interface language.
    static QString supportedTypesText(int count);

signals:
    void addFilesRequested();
    void selectFolderRequested();
    void viewAllRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool outlined_ = false;
    QLabel* title_;
    QLabel* explanation_;
    QLabel* footnote_;
    StyledButton* addFiles_;
    StyledButton* selectFolder_;
    StyledButton* viewAll_;
};

}  // namespace orvik
