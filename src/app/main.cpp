#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvik"));
    QApplication::setOrganizationName(QStringLiteral("orvik"));

    QWidget window;
    window.setWindowTitle(QStringLiteral("Orvik"));
    window.resize(1080, 720);
    window.show();
    return app.exec();
}
