/*
 * Sets the application's identity, look and Qt translation first, so that the main window is
 * created with all of them in place.
 */
#include "app/orvik_app.h"

#include <QApplication>

#include "app/app_icon.h"
#include "app/light_look.h"
#include "app/logging.h"
#include "app/main_window.h"
#include "app/qt_translation.h"
#include "platform/build_info.h"
#include "platform/updater_model.h"

namespace orvik {

OrvikApp::OrvikApp(QApplication& app) {
    QApplication::setApplicationName(QStringLiteral("Orvik"));
    QApplication::setApplicationVersion(BuildInfo::version());
    QApplication::setOrganizationName(QStringLiteral("orvik"));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kApplicationID));
    QApplication::setWindowIcon(AppIcon::icon());
    LightLook::install(app);
    qtTranslation_ = std::make_unique<QtTranslation>();

    // Declared after qtTranslation_ and so destroyed before it: the window never outlives the
    // translator.
    window_ = std::make_unique<MainWindow>(UpdaterModel::shared());
    window_->show();
    qCDebug(appLog).noquote() << "Orvik" << BuildInfo::version() << "started";
}

OrvikApp::~OrvikApp() { qCDebug(appLog) << "Orvik ends"; }

}  // namespace orvik
