/*
 * Claims the single instance before building the window, then runs the event loop. A launch that
 * hands over exits with 0, one that gets no answer with 1.
 */
#include <QApplication>

#include "app/main_window.h"
#include "app/orvik_app.h"
#include "app/single_instance.h"
#include "app/process_end.h"
#include "platform/process_protection.h"

int main(int argc, char* argv[]) {
    orvik::protectProcessMemory();
    QApplication app(argc, argv);
    // A second launch hands over to the one running, before it reads any setting.
    orvik::SingleInstance instance;
    switch (instance.claim()) {
        case orvik::SingleInstance::Claim::first:
            break;
        case orvik::SingleInstance::Claim::handedOver:
            return 0;
        case orvik::SingleInstance::Claim::unanswered:
            return 1;
    }
    orvik::OrvikApp orvik(app);
    instance.setWindow(&orvik.window());
    const int code = app.exec();
    // Called while the window still exists, so the time limit also covers the destructors run on
    // return.
    orvik::storeAndBoundTeardown(code);
    return code;
}
