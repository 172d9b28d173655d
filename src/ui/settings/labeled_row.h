#pragma once

#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace orvik {

// The label of a form row: a title and, under it, an optional subtitle.
struct RowLabel {
    QString title;
    QString subtitle;  // empty: none
};

// The two-line row label: the title over the subtitle, both already looked up.
inline RowLabel settingsRowLabel(QString title, QString subtitle) {
    return {std::move(title), std::move(subtitle)};
}

// A form row: the label on the leading side, the control on the trailing side.
class LabeledRow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LabeledRow)

public:
    explicit LabeledRow(QWidget* control = nullptr, QWidget* parent = nullptr);

    void setLabel(const RowLabel& label);
    void setTitle(const QString& title);
    void setSubtitle(const QString& subtitle);
    // A subtitle of its own making (a path, for one) in place of the text; taken over.
    void setSubtitleWidget(QWidget* subtitle);

    QLabel* titleLabel() const { return title_; }
    QLabel* subtitleLabel() const { return subtitle_; }
    QWidget* subtitleWidget() const { return subtitleWidget_; }

    // How the control sits on the trailing side: at its own size, or taking all the room
    // the label leaves.
    enum class Placement { natural, fill };

    // Replaces the control; the old one is deleted once control returns to the event loop.
    void setControl(QWidget* control, Placement placement = Placement::natural);
    QWidget* control() const { return control_; }

private:
    void nameControl();

    QHBoxLayout* layout_;
    QVBoxLayout* labels_;
    QLabel* title_;
    QLabel* subtitle_;
    QWidget* subtitleWidget_ = nullptr;
    QWidget* control_ = nullptr;
};

}  // namespace orvik
