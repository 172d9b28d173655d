#pragma once

#include <QWidget>

namespace orvik {

// The wrapper every window root, sheet and popover puts around its content: it gives the
// content the locale of the chosen interface language (UILanguage) and keeps it in step
// with the setting "uiLanguage", so that everything inside switches at once. The texts
// themselves are set through UILanguage::retranslate (see ui_language.h).
class UILocaleRoot : public QWidget {
    Q_OBJECT

public:
    // Takes `content` into a margin-free layout and keeps it.
    explicit UILocaleRoot(QWidget* content, QWidget* parent = nullptr);

    QWidget* content() const { return content_; }

private:
    QWidget* content_;
};

}  // namespace orvik
