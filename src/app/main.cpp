#include <QApplication>

#include "app/orvik_app.h"
#include "app/process_end.h"
#include "platform/process_protection.h"

int main(int argc, char* argv[]) {
    orvik::protectProcessMemory();
    QApplication app(argc, argv);
    orvik::OrvikApp orvik(app);
    const int code = app.exec();
    orvik::storeAndBoundTeardown(code);
    return code;
}
