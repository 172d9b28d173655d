#pragma once

#include <QPointer>

#include "ui/main_window/notice_strip.h"

namespace orvik {

class Defaults;

// The strip that says, while the settings store cannot write, what could not be saved
// (the rename history, or the other settings) with the system's reason beneath. It has no
// Dismiss: it goes away by itself once a write goes through.
class SaveFailureNotice final : public NoticeStrip {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SaveFailureNotice)

public:
    explicit SaveFailureNotice(Defaults& store, QWidget* parent = nullptr);

private:
    void refresh();

    QPointer<Defaults> store_;
};

}  // namespace orvik
