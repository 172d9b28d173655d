#pragma once

#include <QWidget>

namespace orvik {

// The wrapper every window root, sheet and popover puts around its content: it gives the
// content the locale of the chosen interface language (UILanguage) and keeps it in step
// with the setting "uiLanguage", so that everything inside switches at once. The texts
// themselves are set through UILanguage::retranslate (see ui_language.h).
//
// The window root and every sheet ask for the accent tint (Look::tinted): the content's
// highlight and link colours become Palette::accent. Popovers use Look::plain, their
// white background being drawn by the popover itself. No look draws a focus ring: the
// custom-painted controls have none.
class UILocaleRoot final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UILocaleRoot)

public:
    enum class Look { plain, tinted };

    // Takes `content` into a margin-free layout and keeps it.
    explicit UILocaleRoot(QWidget* content, QWidget* parent = nullptr, Look look = Look::plain);

    QWidget* content() const { return content_; }

private:
    QWidget* content_;
};

}  // namespace orvik
