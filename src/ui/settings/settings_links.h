#pragma once

#include <QString>

namespace orvik {

// The web and mail addresses the settings window opens, fixed when the application is
// configured (the CMake cache variables ORVIK_DOCUMENTATION_URL, ORVIK_WEBSITE_URL,
// ORVIK_WEBSITE_LABEL and ORVIK_SUPPORT_EMAIL).
namespace SettingsLinks {

QString documentationURL();
QString websiteURL();
// The website as shown to the user ("orvik.app").
QString websiteLabel();
QString supportEmail();

}  // namespace SettingsLinks
}  // namespace orvik
