#pragma once

#include <QObject>
#include <QTranslator>

namespace orvik {

// Qt's own texts (the open panel's labels and buttons, a text field's context menu) in the
// interface language, following it when it changes. Without Qt's tables for a language
// they stay in English.
class QtTranslation final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QtTranslation)

public:
    QtTranslation();
    ~QtTranslation() override;

private:
    void apply();

    QTranslator translator_;
    bool installed_ = false;
};

}  // namespace orvik
