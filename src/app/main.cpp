#include <QApplication>

#include "app/orvik_app.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    orvik::OrvikApp orvik(app);
    return app.exec();
}
