#pragma once

#include <QObject>
#include <memory>

class QApplication;

namespace orvik {

class MainWindow;
class QtTranslation;

// The application: the light look for everything, the shared update model (so the update
// checker starts with the application), and the one main window. There is no other
// window, no document handling and no shutdown step: closing the window ends the process.
class OrvikApp final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrvikApp)

public:
    // The desktop entry and icon the window belongs to.
    static constexpr const char* kApplicationID = "com.orvik.Orvik";

    explicit OrvikApp(QApplication& app);
    ~OrvikApp() override;

    MainWindow& window() const { return *window_; }

private:
    std::unique_ptr<QtTranslation> qtTranslation_;
    std::unique_ptr<MainWindow> window_;
};

}  // namespace orvik
