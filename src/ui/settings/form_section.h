#pragma once

#include <QList>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace orvik {

class FormCard;

// One section of a grouped form: an optional header, a card holding the rows one under
// the other with a divider between them, and an optional footer (11 pt, secondary).
class FormSection : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FormSection)

public:
    explicit FormSection(QWidget* parent = nullptr);

    // An empty text shows no header or footer.
    void setHeader(const QString& text);
    // A header of its own making in place of the text (taken over).
    void setHeaderWidget(QWidget* header);
    void setFooter(const QString& text);
    QLabel* headerLabel() const { return header_; }
    QLabel* footerLabel() const { return footer_; }

    // Rows are taken over and padded; a hidden row takes no room.
    void addRow(QWidget* row);
    void insertRow(int index, QWidget* row);
    // Takes the row out at once and deletes it once control returns to the event loop.
    void removeRow(QWidget* row);
    QList<QWidget*> rows() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QVBoxLayout* layout_;
    QLabel* header_;
    QWidget* headerWidget_ = nullptr;
    FormCard* card_;
    QLabel* footer_;
};

}  // namespace orvik
