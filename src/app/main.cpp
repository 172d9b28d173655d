/*
 * Runs the event loop around OrvikApp, which is destroyed before the QApplication it needs.
 */
#include <QApplication>

#include "app/orvik_app.h"
#include "platform/process_protection.h"

int main(int argc, char* argv[]) {
    orvik::protectProcessMemory();
    QApplication app(argc, argv);
    orvik::OrvikApp orvik(app);
    return app.exec();
}
